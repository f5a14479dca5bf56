#pragma once

// What a piece of work costs the thread that runs it, in CPU time: a busy machine gives
// the thread fewer turns, not more time of its own, so a cost measured this way does not
// follow the machine's load the way the wall clock does.

#include <time.h>

#include <algorithm>
#include <limits>

namespace TestSupport {

inline double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// The least CPU time `work` took over `runs` runs: the run least disturbed by caches
// other processes filled.
template <class Work>
double leastCpuSeconds(int runs, Work work) {
    double least = std::numeric_limits<double>::infinity();
    for (int run = 0; run < runs; ++run) {
        const double start = threadCpuSeconds();
        work();
        least = std::min(least, threadCpuSeconds() - start);
    }
    return least;
}

}  // namespace TestSupport
