/*
 * Prepares the process for recognition and a clean shutdown. It restarts itself with OpenMP held
 * to one thread, fixes the allocator's trim threshold, and turns SIGTERM and SIGINT into callbacks
 * on the GUI thread through a signalfd watched by a QSocketNotifier. blockTerminationSignals must
 * run before any thread starts, so that every thread inherits the mask and the signals reach only
 * the signalfd.
 */
#include "Glyphnab/shell/ProcessSetup.h"

#include "reading/RecognizeTextRequest.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QThreadPool>

#include <malloc.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sys/signalfd.h>
#include <unistd.h>

namespace Glyphnab {

void ensureSingleThreadedOpenMP(char** argv) {
    // The variable being set marks the restarted process, so the restart happens at most once.
    if (std::getenv("OMP_THREAD_LIMIT") != nullptr)
        return;
    setenv("OMP_THREAD_LIMIT", "1", 1);
    // This starts the same binary again with the same arguments. execv returns only if it fails.
    execv("/proc/self/exe", argv);
    // Could not start again: go on; recognition is only slower.
}

void returnFreedMemoryPromptly() {
    // Fixed, so that the allocator no longer raises it after each large block it frees.
    mallopt(M_TRIM_THRESHOLD, 2 << 20);
}

namespace {
sigset_t terminationSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    return set;
}
}  // namespace

void blockTerminationSignals() {
    const sigset_t set = terminationSignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void quitOnTerminationSignals() { onTerminationSignals([] { QCoreApplication::quit(); }); }

void onTerminationSignals(std::function<void()> act) {
    const sigset_t set = terminationSignals();
    // If signalfd fails, nothing watches the signals.
    const int fd = signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
    if (fd < 0)
        return;
    auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [fd, act = std::move(act)] {
        signalfd_siginfo info{};
        // This drains every queued signal so the notifier stops firing for them. The non-blocking
        // descriptor ends the loop once none are left.
        while (read(fd, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
        }
        act();
    });
}

void exitNowIfReading(int code) {
    if (QThreadPool::globalInstance()->activeThreadCount() == 0 &&
        ZantrelReading::recognitionPool().activeThreadCount() == 0)
        return;
    // _exit skips stdio's flush and all destructors, so buffered output is written out first.
    std::fflush(nullptr);
    ::_exit(code);
}

}  // namespace Glyphnab
