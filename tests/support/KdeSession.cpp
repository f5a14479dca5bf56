/*
 * Starts a private Plasma desktop and drives it for tests. The constructor runs a copied KWin on
 * virtual outputs, waits for its Wayland socket and its KGlobalAccel service, then starts the KDE
 * portal, and stops at the first step that fails, through fail(). setScale and screenshot work
 * through command-line tools in the session's environment. followWindows loads a KWin script whose
 * printed lines land in KWin's merged output, and windowsAdded drains that output into log_ and
 * parses it.
 */
#include "tests/support/KdeSession.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace TestSupport {

KdeSession::KdeSession(int width, int height, int outputs) {
    if (!home_.isValid()) {
        fail(QStringLiteral("no temporary folder"));
        return;
    }
    const QString packaged = QStandardPaths::findExecutable(QStringLiteral("kwin_wayland"));
    if (packaged.isEmpty()) {
        fail(QStringLiteral("kwin_wayland is not installed"));
        return;
    }
    const QString kwin = home_.path() + QStringLiteral("/kwin_wayland");
    if (!QFile::copy(packaged, kwin)) {
        fail(QStringLiteral("cannot copy kwin_wayland"));
        return;
    }
    // The copy gets only owner read and execute; without execute permission the start below fails.
    QFile::setPermissions(kwin, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    environment_.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("KDE"));
    environment_.insert(QStringLiteral("KDE_FULL_SESSION"), QStringLiteral("true"));
    environment_.insert(QStringLiteral("KDE_SESSION_VERSION"), QStringLiteral("5"));
    if (!startBus())
        return;

    kwin_ = std::make_unique<QProcess>();
    // Test clients may use what KWin keeps for the desktop's own: fake input, its scripts.
    QProcessEnvironment kwinEnvironment = environment_;
    kwinEnvironment.insert(QStringLiteral("KWIN_WAYLAND_NO_PERMISSION_CHECKS"), QStringLiteral("1"));
    // Turns on KWin's scripting debug output, which carries the print() lines of the script that
    // followWindows loads.
    kwinEnvironment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("kwin_scripting.debug=true"));
    kwin_->setProcessEnvironment(kwinEnvironment);
    kwin_->setProcessChannelMode(QProcess::MergedChannels);
    kwin_->start(kwin, {QStringLiteral("--virtual"), QStringLiteral("--no-lockscreen"), QStringLiteral("--width"),
                        QString::number(width), QStringLiteral("--height"), QString::number(height),
                        QStringLiteral("--output-count"), QString::number(outputs),
                        QStringLiteral("--socket"), QStringLiteral("wayland-kde")});
    const QString socket = runtime_ + QStringLiteral("/wayland-kde");
    // Waits up to 30 s for the socket and gives up early if KWin exits, so the socket is checked
    // again afterwards; the failure message carries KWin's merged output.
    if (!kwin_->waitForStarted(30000) ||
        !waitFor([&] { return QFile::exists(socket) || kwin_->state() != QProcess::Running; }, std::chrono::seconds(30)) ||
        !QFile::exists(socket)) {
        fail(QStringLiteral("KWin made no socket: %1").arg(QString::fromLocal8Bit(kwin_->readAll())));
        return;
    }
    // Set only once the socket exists, so processes started from now on connect to this KWin.
    environment_.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wayland-kde"));
    environment_.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    // Polls busctl, 5 s a try and 30 s in all, until the user bus has an owner for
    // org.kde.kglobalaccel.
    const bool accel = waitFor(
        [this] {
            return run(QStringLiteral("busctl"), {QStringLiteral("--user"), QStringLiteral("status"),
                                                  QStringLiteral("org.kde.kglobalaccel")},
                       std::chrono::seconds(5))
                       .exitCode == 0;
        },
        std::chrono::seconds(30));
    if (!accel) {
        fail(QStringLiteral("KWin offers no KGlobalAccel"));
        return;
    }
    if (!startPortal({QStringLiteral("kde")}, {QStringLiteral("/usr/lib/x86_64-linux-gnu/libexec/xdg-desktop-portal-kde")}))
        return;
    ready();
}

KdeSession::~KdeSession() {
    if (kwin_)
        stopProcess(*kwin_);
}

bool KdeSession::setScale(int output, double scale) const {
    // QString::arg formats the scale with %g: output 2 at 1.5 gives "output.2.scale.1.5", and a
    // whole scale such as 2 drops its decimals.
    const QString setting = QStringLiteral("output.%1.scale.%2").arg(output).arg(scale);
    if (run(QStringLiteral("kscreen-doctor"), {setting}, std::chrono::seconds(60)).exitCode != 0)
        return false;
    // A successful command is not enough: the JSON that kscreen-doctor prints is polled for up to
    // 30 s until it shows the same text, "scale": 1.5 in that example.
    return waitFor(
        [&] {
            const QString outputs = run(QStringLiteral("kscreen-doctor"), {QStringLiteral("--json")}, std::chrono::seconds(30)).out;
            return outputs.contains(QStringLiteral("\"scale\": %1").arg(scale));
        },
        std::chrono::seconds(30));
}

bool KdeSession::followWindows() {
    const QString script = home_.path() + QStringLiteral("/follow-windows.js");
    QFile file(script);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Prints one marked line for each new client, with the caption last because it may hold
    // spaces.
    file.write("workspace.clientAdded.connect(function (c) {\n"
               "    print('glyphnab-window ' + c.pid + ' ' + c.x + ' ' + c.y + ' ' + c.width + ' ' + c.height + ' ' + c.caption);\n"
               "});\n");
    file.close();
    const QStringList scripting{QStringLiteral("org.kde.KWin"), QStringLiteral("/Scripting"),
                                QStringLiteral("org.kde.kwin.Scripting")};
    // Loads the script through KWin's Scripting object (two strings: the file and a plugin name),
    // then starts the loaded scripts; false when either call fails.
    if (call(scripting + QStringList{QStringLiteral("loadScript"), QStringLiteral("ss"), script,
                                     QStringLiteral("glyphnab-follow-windows")})
            .exitCode != 0)
        return false;
    return call(scripting + QStringList{QStringLiteral("start")}).exitCode == 0;
}

// Keeps appending KWin's output to log_ until no new output arrives for 50 ms.
QStringList KdeSession::windowsAdded() {
    // Its output is only read while waited for: no event loop runs here.
    do
        log_ += QString::fromLocal8Bit(kwin_->readAll());
    while (kwin_->waitForReadyRead(50));
    // log_ holds everything KWin printed since it started, so each call returns every window noted
    // so far, not only the new ones.
    QStringList windows;
    for (const QString& line : log_.split(u'\n')) {
        // The marker may follow a logging prefix; the 16 characters after `at` are the marker
        // itself, and the rest is the window's description.
        const qsizetype at = line.indexOf(QStringLiteral("glyphnab-window "));
        if (at >= 0)
            windows << line.mid(at + 16);
    }
    return windows;
}

QImage KdeSession::screenshot(const QString& helper) const {
    const QString file = home_.path() + QStringLiteral("/shot.png");
    // Removing the old shot first keeps a stale file from being read.
    QFile::remove(file);
    const CommandResult shot =
        run(helper, {QStringLiteral("portalshot"), file}, std::chrono::seconds(60));
    if (shot.exitCode != 0) {
        qWarning("no screenshot from the portal: %s", qPrintable(shot.err.trimmed()));
        return {};
    }
    return QImage(file);
}

}  // namespace TestSupport
