#pragma once

// Engines running side by side need OpenMP held to one thread. OpenMP reads its limit as the
// process starts, so a program that was started without one starts itself again with it.

#include <cstdlib>

#include <unistd.h>

namespace Bench {

inline void holdOpenMPToOneThread(char** argv) {
    if (std::getenv("OMP_THREAD_LIMIT") != nullptr)
        return;
    setenv("OMP_THREAD_LIMIT", "1", 1);
    execv("/proc/self/exe", argv);
}

}  // namespace Bench
