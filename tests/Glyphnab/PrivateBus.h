#pragma once

// A session bus of the test's own, so that owning the app's name never touches the
// desktop's bus. It starts no services: a call to a name nobody owns fails at once instead
// of starting the installed portal, which would outlive the bus.

#include <QDBusConnection>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace PrivateBus {

class Daemon {
public:
    Daemon() {
        const QString config = folder_.filePath(QStringLiteral("bus.conf"));
        QFile file(config);
        if (!folder_.isValid() || !file.open(QIODevice::WriteOnly) || file.write(configuration) < 0)
            return;
        file.close();
        process_.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--config-file=") + config,
                                                       QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        if (!process_.waitForStarted(30000))
            return;
        QElapsedTimer timer;
        timer.start();
        QByteArray line;
        while (!line.contains('\n') && timer.elapsed() < 30000 && process_.state() == QProcess::Running) {
            process_.waitForReadyRead(200);
            line += process_.readAllStandardOutput();
        }
        address_ = QString::fromLatin1(line.trimmed());
    }
    ~Daemon() {
        process_.terminate();
        if (!process_.waitForFinished(3000))
            process_.kill();
        process_.waitForFinished(3000);
    }
    Daemon(const Daemon&) = delete;
    Daemon& operator=(const Daemon&) = delete;

    bool isRunning() const { return !address_.isEmpty(); }
    const QString& address() const { return address_; }

    // A new connection under a name of the test's choosing; disconnect it by that name.
    QDBusConnection connect(const QString& name) const { return QDBusConnection::connectToBus(address_, name); }

private:
    // The session bus's own rules, without its service folders.
    static constexpr const char configuration[] =
        "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
        " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
        "<busconfig><type>session</type><listen>unix:tmpdir=/tmp</listen>"
        "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
        "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n";

    QTemporaryDir folder_;
    QProcess process_;
    QString address_;
};

}  // namespace PrivateBus
