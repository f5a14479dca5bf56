/*
 * Runs GNOME Shell for tests, either headless with one virtual monitor of a given size or nested
 * in an Xvfb display with dummy monitors at given scales; both constructors end in startShell.
 * startShell keeps a strict order: a system bus of its own from a written configuration, the
 * session bus, the shell and its Wayland socket, a shell answering Eval with animations off and
 * its overview closed, then the portal with its GNOME backends, and only then ready. A failing
 * step calls fail and returns, leaving the rest undone. eval runs script in the shell through
 * gdbus and unwraps the printed reply; pressDialogButton builds on it.
 */
#include "tests/support/GnomeSession.h"

#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QStandardPaths>

namespace TestSupport {
namespace {

// gdbus prints "(true, 'text')"; the text is the script's value as JSON.
std::optional<QString> evalResult(const QString& printed) {
    // Matches the whole reply; DotMatchesEverything lets a value with newlines through and the
    // trailing \s* takes the closing newline, while a reply starting "(false" gives nullopt.
    static const QRegularExpression shape(QStringLiteral("^\\(true, '(.*)'\\)\\s*$"),
                                          QRegularExpression::DotMatchesEverythingOption);
    const auto match = shape.match(printed);
    if (!match.hasMatch())
        return std::nullopt;
    QString text = match.captured(1);
    // Undoes gdbus's quoting of backslashes and single quotes, so a printed it\'s comes back as
    // it's; the rest stays JSON, so a string keeps its double quotes while true stays true.
    text.replace(QStringLiteral("\\\\"), QStringLiteral("\\")).replace(QStringLiteral("\\'"), QStringLiteral("'"));
    return text;
}

}  // namespace

GnomeSession::GnomeSession(int width, int height) {
    startShell({QStringLiteral("--headless"), QStringLiteral("--virtual-monitor"), QStringLiteral("%1x%2").arg(width).arg(height)},
               {});
}

GnomeSession::GnomeSession(const QList<int>& monitorScales) {
    // Xvfb picks a free display and writes its number to standard output.
    xserver_ = std::make_unique<QProcess>();
    // -displayfd 1 has Xvfb write its display number to its standard output; the screen is 800 px
    // wide per monitor, 600 high, 24 bits deep, so two monitors give "1600x600x24".
    xserver_->start(QStringLiteral("Xvfb"),
                    {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                     QStringLiteral("%1x600x24").arg(800 * monitorScales.size()), QStringLiteral("-nolisten"),
                     QStringLiteral("tcp")});
    QByteArray number;
    // Ends on a full line or when Xvfb exits; success is judged from the line itself below.
    waitFor(
        [&] {
            xserver_->waitForReadyRead(100);
            number += xserver_->readAllStandardOutput();
            return number.contains('\n') || xserver_->state() == QProcess::NotRunning;
        },
        std::chrono::seconds(30));
    if (!number.contains('\n')) {
        fail(QStringLiteral("Xvfb gave no display (is it installed?)"));
        return;
    }
    QProcessEnvironment nested;
    // A reply of "3\n" gives DISPLAY ":3".
    nested.insert(QStringLiteral("DISPLAY"), QStringLiteral(":") + QString::fromLatin1(number.trimmed()));
    nested.insert(QStringLiteral("MUTTER_DEBUG_NUM_DUMMY_MONITORS"), QString::number(monitorScales.size()));
    QStringList scales;
    for (const int scale : monitorScales)
        scales << QString::number(scale);
    nested.insert(QStringLiteral("MUTTER_DEBUG_DUMMY_MONITOR_SCALES"), scales.join(u','));
    // nested reaches only the shell, so other children still have no DISPLAY.
    startShell({QStringLiteral("--nested")}, nested);
}

void GnomeSession::startShell(const QStringList& shellArguments, const QProcessEnvironment& shellEnvironment) {
    if (!home_.isValid()) {
        fail(QStringLiteral("no temporary folder"));
        return;
    }
    if (QStandardPaths::findExecutable(QStringLiteral("gnome-shell")).isEmpty()) {
        fail(QStringLiteral("gnome-shell is not installed"));
        return;
    }
    // Set before any bus or program starts, so all of them inherit it.
    environment_.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("GNOME"));
    // The shell will not start without a system bus; the machine's is not the test's.
    const QString systemConfig = home_.path() + QStringLiteral("/system-bus.conf");
    {
        QFile file(systemConfig);
        if (!file.open(QIODevice::WriteOnly)) {
            fail(QStringLiteral("cannot write the system bus configuration"));
            return;
        }
        // The system bus listens in a folder under runtime_, with a policy that lets any user own
        // any name and send anywhere.
        file.write(QStringLiteral(
                       "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
                       "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                       "<busconfig><type>system</type><listen>unix:dir=%1</listen><auth>EXTERNAL</auth>"
                       "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                       "<allow eavesdrop=\"true\"/><allow own=\"*\"/><allow user=\"*\"/></policy></busconfig>\n")
                       .arg(runtime_)
                       .toUtf8());
    }
    systemBus_ = std::make_unique<QProcess>();
    const QString system = startSessionBus(*systemBus_, environment_,
                                           {QStringLiteral("--config-file=") + systemConfig, QStringLiteral("--nofork"),
                                            QStringLiteral("--print-address=1")});
    if (system.isEmpty()) {
        fail(QStringLiteral("no system bus of the test's own"));
        return;
    }
    // Set before startBus so the session bus and the shell inherit it; startBus reports its own
    // failure.
    environment_.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), system);
    if (!startBus())
        return;

    shell_ = std::make_unique<QProcess>();
    QProcessEnvironment shell = environment_;
    // The shell's own variables override environment_ where names match.
    shell.insert(shellEnvironment);
    shell_->setProcessEnvironment(shell);
    // Merged so the failure message below carries both output streams.
    shell_->setProcessChannelMode(QProcess::MergedChannels);
    shell_->start(QStringLiteral("gnome-shell"),
                  shellArguments + QStringList{QStringLiteral("--wayland"), QStringLiteral("--no-x11"),
                                               QStringLiteral("--wayland-display"), QStringLiteral("wayland-gn"),
                                               QStringLiteral("--unsafe-mode")});
    const QString socket = runtime_ + QStringLiteral("/wayland-gn");
    // Waits until the socket appears or the shell stops, then checks the socket again, since the
    // wait also ends when the shell dies; the message keeps the last 2000 characters of output.
    if (!shell_->waitForStarted(5000) ||
        !waitFor([&] { return QFile::exists(socket) || shell_->state() != QProcess::Running; }, std::chrono::seconds(30)) ||
        !QFile::exists(socket)) {
        fail(QStringLiteral("GNOME Shell made no socket: %1").arg(QString::fromLocal8Bit(shell_->readAll()).right(2000)));
        return;
    }
    // Set only once the socket exists, so programs started from here on open their windows on this
    // shell through Qt's Wayland platform.
    environment_.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wayland-gn"));
    environment_.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    // The shell starts in its overview, which would take the first window's keyboard.
    if (!waitFor([this] { return eval(QStringLiteral("true")) == u"true"; }, std::chrono::seconds(30))) {
        fail(QStringLiteral("GNOME Shell did not finish starting"));
        return;
    }
    // No window slides or fades in: screenshots show what is there, whole. The overview
    // opens once the shell has started.
    if (!waitFor(
            [this] {
                // Run every round because the overview can be hidden only after startup ends; the
                // last expression is true only when startup is over and the overview is closed.
                return eval(QStringLiteral("Main.messageTray.bannerBlocked = true; "
                                           "imports.gi.St.Settings.get().inhibit_animations(); "
                                           "if (!Main.layoutManager._startingUp) Main.overview.hide(); "
                                           "!Main.layoutManager._startingUp && !Main.overview.visible")) == u"true";
            },
            std::chrono::seconds(60))) {
        fail(QStringLiteral("GNOME Shell kept its overview open"));
        return;
    }
    // The shell asks the user itself (its Access backend), as on a GNOME desktop.
    if (!startPortal({QStringLiteral("gnome-shell"), QStringLiteral("gnome"), QStringLiteral("gtk")},
                     {QStringLiteral("/usr/libexec/xdg-desktop-portal-gnome"),
                      QStringLiteral("/usr/libexec/xdg-desktop-portal-gtk")}))
        return;
    // Reached only when every step above succeeded.
    ready();
}

GnomeSession::~GnomeSession() {
    // The shell stops before the system bus and the X server it runs on.
    if (shell_)
        stopProcess(*shell_);
    if (systemBus_)
        stopProcess(*systemBus_);
    if (xserver_)
        stopProcess(*xserver_);
}

std::optional<QString> GnomeSession::eval(const QString& script) const {
    const CommandResult result =
        run(QStringLiteral("gdbus"),
            {QStringLiteral("call"), QStringLiteral("--session"), QStringLiteral("--dest"), QStringLiteral("org.gnome.Shell"),
             QStringLiteral("--object-path"), QStringLiteral("/org/gnome/Shell"), QStringLiteral("--method"),
             QStringLiteral("org.gnome.Shell.Eval"), script},
            std::chrono::seconds(10));
    if (result.exitCode != 0)
        return std::nullopt;
    return evalResult(result.out);
}

QImage GnomeSession::screenshot() const {
    const QString file = home_.path() + QStringLiteral("/shot.png");
    // Removed first, so a failed call leaves a null image rather than the previous shot.
    QFile::remove(file);
    run(QStringLiteral("gdbus"),
        {QStringLiteral("call"), QStringLiteral("--session"), QStringLiteral("--dest"),
         QStringLiteral("org.gnome.Shell.Screenshot"), QStringLiteral("--object-path"),
         QStringLiteral("/org/gnome/Shell/Screenshot"), QStringLiteral("--method"),
         QStringLiteral("org.gnome.Shell.Screenshot.Screenshot"), QStringLiteral("false"), QStringLiteral("false"), file},
        std::chrono::seconds(20));
    return QImage(file);
}

bool GnomeSession::pressDialogButton(const QString& label) const {
    // The label becomes a JavaScript string literal by JSON-encoding it in a one-item list and
    // cutting off the brackets, so OK turns into "OK" with quotes and escapes. Every button with
    // that label in every modal dialog is clicked, and the script returns how many.
    const auto pressed = eval(QStringLiteral("let n = 0; for (const d of Main.layoutManager.modalDialogGroup.get_children())"
                                             " if (d.buttonLayout) for (const b of d.buttonLayout.get_children())"
                                             " if (b.label === %1) { b.emit('clicked', 1); n++; } n")
                                  .arg(QString::fromUtf8(QJsonDocument::fromVariant(QVariantList{label}).toJson(QJsonDocument::Compact)).mid(1).chopped(1)));
    // True only when the shell answered and at least one button was clicked.
    return pressed && *pressed != u"0";
}

}  // namespace TestSupport
