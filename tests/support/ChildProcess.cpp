#include "tests/support/ChildProcess.h"

#include <QElapsedTimer>

namespace TestSupport {

bool ended(QProcess& process) {
    // A wait of no time reads the pipes that have data and notices the child's end.
    return process.state() == QProcess::NotRunning || process.waitForFinished(0);
}

void drain(QProcess& process) {
    ended(process);
}

std::string errorsOf(QProcess& process) {
    if (!ended(process))
        process.waitForReadyRead(200);
    return process.readAllStandardError().toStdString();
}

bool waitForEnd(QProcess& process, std::chrono::milliseconds limit, QProcess& alongside) {
    QElapsedTimer timer;
    timer.start();
    while (!ended(process)) {
        if (timer.elapsed() >= limit.count())
            return false;
        drain(alongside);
        process.waitForFinished(100);
    }
    return true;
}

}  // namespace TestSupport
