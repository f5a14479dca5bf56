/*
 * Builds and tears down a private sway desktop for tests. The constructor writes sway's
 * configuration and starts sway, as nobody when the test runs as root. It then waits for sway's
 * Wayland and IPC sockets, starts a session bus and, when asked, PipeWire and the desktop portal.
 * It sets running_ only when all of that worked, and otherwise leaves the reason in error_. Each
 * step adds to environment_, which every later child gets through start and run; the queries go
 * through swaymsg, grim and wl-paste, and the destructor stops the children in reverse order.
 */
#include "tests/support/WaylandSession.h"

#include "tests/support/ChildProcess.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace TestSupport {
namespace {

// The windows of a tree node and its children, floating ones included.
void collect(const QJsonObject& node, std::vector<QJsonObject>& out) {
    // Only nodes with a pid count as windows, and only those sway marks visible.
    if (node.contains(QStringLiteral("pid")) && node.value(QStringLiteral("visible")).toBool())
        out.push_back(node);
    for (const char* key : {"nodes", "floating_nodes"})
        for (const QJsonValue& child : node.value(QLatin1StringView(key)).toArray())
            collect(child.toObject(), out);
}

}  // namespace

WaylandSession::WaylandSession(bool portal, int width, int height) {
    if (!home_.isValid()) {
        error_ = QStringLiteral("no temporary folder");
        return;
    }
    // Starts from this process's environment minus the display, sway and bus addresses, so nothing
    // started here reaches another desktop.
    environment_ = QProcessEnvironment::systemEnvironment();
    for (const char* key : {"DISPLAY", "WAYLAND_DISPLAY", "SWAYSOCK", "DBUS_SESSION_BUS_ADDRESS"})
        environment_.remove(QLatin1StringView(key));
    // Sway makes its sockets in this runtime folder, which the loop below scans.
    const QString runtime = usePrivateHome(home_.path(), environment_);
    const QString config = home_.path() + QStringLiteral("/sway.conf");
    {
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly)) {
            error_ = QStringLiteral("cannot write the sway configuration");
            return;
        }
        file.write(QStringLiteral("output HEADLESS-1 resolution %1x%2 position 0 0\ndefault_border none\n")
                       .arg(width)
                       .arg(height)
                       .toUtf8());
        // Readable by all, because under root sway runs as nobody and must read the file.
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadOther | QFileDevice::ReadGroup);
    }

    QStringList command{QStringLiteral("sway"), QStringLiteral("-c"), config};
    if (geteuid() == 0) {
        const passwd* nobody = getpwnam("nobody");
        if (nobody == nullptr) {
            error_ = QStringLiteral("sway cannot run as root, and there is no user nobody");
            return;
        }
        // nobody must own the runtime folder to make sockets there, and must be able to pass
        // through the home folder to reach the configuration.
        if (chown(runtime.toLocal8Bit().constData(), nobody->pw_uid, nobody->pw_gid) != 0 ||
            chmod(home_.path().toLocal8Bit().constData(), 0755) != 0) {
            error_ = QStringLiteral("cannot hand the runtime folder to nobody");
            return;
        }
        // setpriv sets the real and effective user and group IDs to nobody's and drops
        // supplementary groups before it runs sway.
        command = QStringList{QStringLiteral("setpriv"), QStringLiteral("--reuid=%1").arg(nobody->pw_uid),
                              QStringLiteral("--regid=%1").arg(nobody->pw_gid), QStringLiteral("--clear-groups")} +
                  command;
    }

    environment_.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("sway"));
    environment_.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
    environment_.insert(QStringLiteral("OMP_THREAD_LIMIT"), QStringLiteral("1"));
    // wlroots runs with no real display and no input devices, and draws in software.
    environment_.insert(QStringLiteral("WLR_BACKENDS"), QStringLiteral("headless"));
    environment_.insert(QStringLiteral("WLR_LIBINPUT_NO_DEVICES"), QStringLiteral("1"));
    environment_.insert(QStringLiteral("WLR_RENDERER"), QStringLiteral("pixman"));
    // wlroots' own backend and GTK's, as a sway desktop has them; KDE's or GNOME's, when
    // installed, would otherwise answer for what wlroots lacks (GlobalShortcuts).
    if (!usePortals(home_.path(), environment_, {QStringLiteral("wlr"), QStringLiteral("gtk")})) {
        error_ = QStringLiteral("cannot write the portal configuration (is xdg-desktop-portal-wlr installed?)");
        return;
    }

    sway_ = std::make_unique<QProcess>();
    sway_->setProcessEnvironment(environment_);
    sway_->setProcessChannelMode(QProcess::MergedChannels);
    sway_->start(command.front(), command.mid(1));
    if (!sway_->waitForStarted(30000)) {
        error_ = QStringLiteral("sway did not start (is it installed?)");
        return;
    }
    QElapsedTimer timer;
    timer.start();
    QString socket;
    QString ipc;
    // Polls every 100 ms, for up to 30 s and only while sway runs, until both sockets exist; the
    // Wayland socket's lock file shares its name prefix and is skipped.
    while ((socket.isEmpty() || ipc.isEmpty()) && timer.elapsed() < 30000 && sway_->state() == QProcess::Running) {
        QThread::msleep(100);
        for (const QString& name : QDir(runtime).entryList(QDir::AllEntries | QDir::System)) {
            if (name.startsWith(u"wayland-") && !name.endsWith(u".lock"))
                socket = name;
            if (name.startsWith(u"sway-ipc."))
                ipc = runtime + u'/' + name;
        }
    }
    if (socket.isEmpty() || ipc.isEmpty()) {
        error_ = QStringLiteral("sway made no socket: %1").arg(QString::fromLocal8Bit(sway_->readAll()));
        return;
    }
    // WAYLAND_DISPLAY takes the bare socket name, while SWAYSOCK takes the full path.
    environment_.insert(QStringLiteral("WAYLAND_DISPLAY"), socket);
    environment_.insert(QStringLiteral("SWAYSOCK"), ipc);
    environment_.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));

    // The standard session bus starts the portal on demand; a desktop without one needs a
    // bus that starts nothing.
    QStringList busArguments{QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")};
    if (!portal) {
        const QString busConfig = home_.path() + QStringLiteral("/bus.conf");
        QFile file(busConfig);
        if (!file.open(QIODevice::WriteOnly)) {
            error_ = QStringLiteral("cannot write the bus configuration");
            return;
        }
        // The bus listens in the data folder and takes services only from there; its policy lets
        // every client send, own names and eavesdrop.
        file.write(QStringLiteral(
                       "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
                       "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                       "<busconfig><type>session</type><listen>unix:dir=%1</listen>"
                       "<auth>EXTERNAL</auth><servicedir>%1</servicedir>"
                       "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                       "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n")
                       .arg(home_.path() + QStringLiteral("/data"))
                       .toUtf8());
        file.close();
        busArguments = QStringList{QStringLiteral("--config-file=") + busConfig, QStringLiteral("--nofork"),
                                   QStringLiteral("--print-address=1")};
    }
    bus_ = std::make_unique<QProcess>();
    // The bus prints its address; when it prints none, the check below fails unless the
    // environment already holds an address.
    const QString address = startSessionBus(*bus_, environment_, busArguments);
    if (!address.isEmpty())
        environment_.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
    if (!environment_.contains(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"))) {
        error_ = QStringLiteral("no session bus (is dbus-daemon installed?)");
        return;
    }
    if (portal) {
        // The screenshot backend needs PipeWire for its screen casts, or it does not start.
        start(QStringLiteral("pipewire"));
        // Running out of the 30 s is no error here; the Screenshot check below decides.
        timer.restart();
        while (!QFile::exists(runtime + QStringLiteral("/pipewire-0")) && timer.elapsed() < 30000)
            QThread::msleep(50);
        start(QStringLiteral("/usr/libexec/xdg-desktop-portal-wlr"));
        start(QStringLiteral("/usr/libexec/xdg-desktop-portal"));
        timer.restart();
        bool ready = false;
        // Polls the portal's Screenshot version property every 200 ms, 5 s a try, for up to 60 s;
        // a try that does not finish counts as not ready.
        while (!ready && timer.elapsed() < 60000) {
            const CommandResult found =
                run(QStringLiteral("busctl"),
                    {QStringLiteral("--user"), QStringLiteral("get-property"), QStringLiteral("org.freedesktop.portal.Desktop"),
                     QStringLiteral("/org/freedesktop/portal/desktop"), QStringLiteral("org.freedesktop.portal.Screenshot"),
                     QStringLiteral("version")},
                    std::chrono::seconds(5));
            ready = found.finished && found.exitCode == 0;
            if (!ready)
                QThread::msleep(200);
        }
        if (!ready) {
            error_ = QStringLiteral("the desktop portal offers no Screenshot");
            return;
        }
    }
    running_ = true;
}

WaylandSession::~WaylandSession() {
    // Stops the programs in the reverse of their start order, then the bus, then sway, and only
    // then removes the folder that holds their sockets and configuration.
    for (auto it = programs_.rbegin(); it != programs_.rend(); ++it)
        stopProcess(**it);
    if (bus_)
        stopProcess(*bus_);
    if (sway_)
        stopProcess(*sway_);
    removeHome(home_);
}

// The process is kept even when it fails to start, and the returned reference stays valid for the
// session's life because each process has its own heap object.
QProcess& WaylandSession::start(const QString& program, const QStringList& arguments) {
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(environment_);
    keepCore(*process);
    process->start(program, arguments);
    process->waitForStarted(30000);
    programs_.push_back(std::move(process));
    return *programs_.back();
}

CommandResult WaylandSession::run(const QString& program, const QStringList& arguments,
                                  std::chrono::milliseconds timeout) const {
    return runProcess(environment_, program, arguments, timeout);
}

CommandResult WaylandSession::swaymsg(const QStringList& arguments) const {
    return run(QStringLiteral("swaymsg"), arguments, std::chrono::seconds(10));
}

bool WaylandSession::addOutput(int x, int width, int height, int scale) const {
    // Configures the new output by the name HEADLESS-2; `x` is its left edge and `scale` a whole
    // factor.
    if (swaymsg({QStringLiteral("create_output")}).exitCode != 0)
        return false;
    return swaymsg({QStringLiteral("output"), QStringLiteral("HEADLESS-2"), QStringLiteral("resolution"),
                    QStringLiteral("%1x%2").arg(width).arg(height), QStringLiteral("position"),
                    QStringLiteral("%1 0").arg(x), QStringLiteral("scale"), QString::number(scale)})
               .exitCode == 0;
}

QImage WaylandSession::screenshot(const QString& output) const {
    const QString file = home_.path() + QStringLiteral("/shot.png");
    // Removing the old shot first keeps a stale file from being read.
    QFile::remove(file);
    if (run(QStringLiteral("grim"), {QStringLiteral("-o"), output, file}).exitCode != 0)
        return {};
    return QImage(file);
}

std::optional<QString> WaylandSession::clipboardText() const {
    const CommandResult result =
        run(QStringLiteral("wl-paste"), {QStringLiteral("--no-newline")}, std::chrono::seconds(15));
    if (!result.finished || result.exitCode != 0)
        return std::nullopt;
    return result.out;
}

int WaylandSession::windowsOf(qint64 pid, bool floatingOnly) const {
    const CommandResult tree = swaymsg({QStringLiteral("-t"), QStringLiteral("get_tree")});
    std::vector<QJsonObject> windows;
    // Output that is not JSON parses to an empty object, which gives a count of 0.
    collect(QJsonDocument::fromJson(tree.out.toUtf8()).object(), windows);
    int count = 0;
    for (const QJsonObject& window : windows)
        if (window.value(QStringLiteral("pid")).toInteger() == pid &&
            (!floatingOnly || window.value(QStringLiteral("type")).toString() == u"floating_con"))
            ++count;
    return count;
}

int WaylandSession::fullScreenWindowsOf(qint64 pid) const {
    const CommandResult tree = swaymsg({QStringLiteral("-t"), QStringLiteral("get_tree")});
    std::vector<QJsonObject> windows;
    collect(QJsonDocument::fromJson(tree.out.toUtf8()).object(), windows);
    int count = 0;
    for (const QJsonObject& window : windows)
        if (window.value(QStringLiteral("pid")).toInteger() == pid &&
            window.value(QStringLiteral("fullscreen_mode")).toInt() != 0)
            ++count;
    return count;
}

}  // namespace TestSupport
