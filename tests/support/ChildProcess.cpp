/*
 * Polls child processes without an event loop: ended makes a zero wait that both reads pending
 * pipe data and notices an end, and drain, errorsOf and waitForEnd build on it. keepCore must be
 * applied before a start; errorsOf adds crashStacks for a child that crashed, which finds the
 * newest core file and has gdb print every thread's stack.
 */
#include "tests/support/ChildProcess.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <sys/resource.h>

namespace TestSupport {

bool ended(QProcess& process) {
    // A wait of no time reads the pipes that have data and notices the child's end.
    return process.state() == QProcess::NotRunning || process.waitForFinished(0);
}

void drain(QProcess& process) {
    ended(process);
}

std::string errorsOf(QProcess& process) {
    // A running child gets up to 200 ms for output still on its way; an ended one is read at once.
    if (!ended(process))
        process.waitForReadyRead(200);
    std::string said = process.readAllStandardError().toStdString();
    // Stacks are added only for a crash; a normal nonzero exit gives its standard error alone.
    if (process.state() == QProcess::NotRunning && process.exitStatus() == QProcess::CrashExit)
        said += "\n" + crashStacks(process);
    return said;
}

void keepCore(QProcess& process) {
    // The modifier runs in the child before it execs, so only the child's soft core limit is
    // raised to its hard limit; the test's own limits stay as they were.
    process.setChildProcessModifier([] {
        rlimit core{};
        if (::getrlimit(RLIMIT_CORE, &core) == 0) {
            core.rlim_cur = core.rlim_max;
            ::setrlimit(RLIMIT_CORE, &core);
        }
    });
}

std::string crashStacks(const QProcess& process) {
    QFile patternFile(QStringLiteral("/proc/sys/kernel/core_pattern"));
    const QString pattern = patternFile.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(patternFile.readAll()).trimmed()
                                                                  : QString();
    // A pattern starting with '|' pipes each core to a program, so no file is left to read.
    if (pattern.startsWith(u'|'))
        return "[no core to read: the kernel hands cores to " + pattern.toStdString() + "]";
    // A pattern with a slash names a folder, e.g. "/var/cores/core.%p" gives "/var/cores";
    // otherwise the core lands in the child's working folder.
    const QString folder = pattern.contains(u'/') ? QFileInfo(pattern).path()
                           : process.workingDirectory().isEmpty() ? QDir::currentPath()
                                                                  : process.workingDirectory();
    // The newest core written in the last minutes: the crash was just noticed.
    const QFileInfoList cores = QDir(folder).entryInfoList({QStringLiteral("core*")}, QDir::Files, QDir::Time);
    // QDir::Time puts the newest file first; one older than 300 s belongs to an earlier crash.
    if (cores.isEmpty() || cores.front().lastModified().secsTo(QDateTime::currentDateTime()) > 300)
        return "[no core in " + folder.toStdString() + "]";
    const QString core = cores.front().absoluteFilePath();
    const QString gdb = QStandardPaths::findExecutable(QStringLiteral("gdb"));
    if (gdb.isEmpty())
        return "[a core is in " + core.toStdString() + "; no gdb to read it]";
    QProcess reader;
    reader.setProcessChannelMode(QProcess::MergedChannels);
    reader.start(gdb, {QStringLiteral("-batch"), QStringLiteral("-nx"), QStringLiteral("-ex"),
                       QStringLiteral("thread apply all bt 30"), process.program(), core});
    reader.waitForFinished(120000);
    QString stacks;
    for (const QString& line : QString::fromLocal8Bit(reader.readAll()).split(u'\n')) {
        if (line.startsWith(u'#') || line.startsWith(QLatin1String("Thread")) ||
            line.startsWith(QLatin1String("Program terminated")))
            stacks += line + u'\n';
    }
    // Removed so that a later crash within 300 s does not find this core again.
    QFile::remove(core);
    return "[the crash, from " + core.toStdString() + "]\n" + stacks.toStdString();
}

bool waitForEnd(QProcess& process, std::chrono::milliseconds limit, QProcess& alongside) {
    QElapsedTimer timer;
    timer.start();
    while (!ended(process)) {
        if (timer.elapsed() >= limit.count())
            return false;
        // Reading alongside between waits of at most 100 ms keeps it from stopping on a full pipe.
        drain(alongside);
        process.waitForFinished(100);
    }
    return true;
}

}  // namespace TestSupport
