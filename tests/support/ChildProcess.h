#pragma once

// Driving the programs a test starts. The tests run no Qt event loop, so a child's end is
// noticed, and its pipes read, only when a wait looks at it; a child whose output pipe
// fills (64 KiB) stops until it is read.

#include <QProcess>

#include <chrono>
#include <string>

namespace TestSupport {

// Whether `process` has ended; reads what it wrote meanwhile.
bool ended(QProcess& process);

// Reads what `process` wrote so far, so that it never stops on a full pipe.
void drain(QProcess& process);

// What `process` wrote to its standard error so far, after a moment's wait for more while
// it runs; for a process that crashed, followed by its threads' stacks where it left a core.
std::string errorsOf(QProcess& process);

// Lets `process`, not yet started, leave a core file when it crashes: a crash seen once on a
// busy machine can then be read from the test's own output.
void keepCore(QProcess& process);

// The stacks of a crashed process's threads, read by gdb from the core it left in its working
// folder; a line saying why there are none otherwise. The core is removed.
std::string crashStacks(const QProcess& process);

// Whether `process` ends within `limit`; what `alongside` writes meanwhile is read.
bool waitForEnd(QProcess& process, std::chrono::milliseconds limit, QProcess& alongside);

}  // namespace TestSupport
