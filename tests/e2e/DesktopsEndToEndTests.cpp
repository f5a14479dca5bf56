// The app on the desktops most people run, each headless with its own buses and its
// portal pinned to the desktop's own backends: Plasma (KWin, whose KGlobalAccel takes the
// grab shortcuts) and GNOME (no global shortcuts for apps; its first screenshot asks).

#include "tests/e2e/ClipboardPicture.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/GnomeSession.h"
#include "tests/support/KdeSession.h"

#include <QColor>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

#include <functional>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/types.h>

namespace {

using namespace std::chrono_literals;
using TestSupport::DesktopSession;

const QString app = QStringLiteral(GLYPHNAB_APP_PATH);
const QString helper = QStringLiteral(GLYPHNAB_TEST_HELPER_PATH);

// Starts the app with its state in `state`, onboarded or on the first run's shortcuts page.
QProcess& startApp(DesktopSession& session, const QTemporaryDir& state, bool onboarded) {
    QSettings defaults(state.filePath(QStringLiteral("defaults")), QSettings::IniFormat);
    if (onboarded)
        defaults.setValue(QStringLiteral("preferences"), QByteArray(R"({"onboarded":true})"));
    else
        defaults.setValue(QStringLiteral("onboarding.step"), 2);
    defaults.sync();
    return session.start(app, {QStringLiteral("--state-dir"), state.path()});
}

bool ownsItsName(const DesktopSession& session) {
    return DesktopSession::waitFor(
        [&] {
            return session.run(QStringLiteral("busctl"),
                               {QStringLiteral("--user"), QStringLiteral("status"), QStringLiteral("org.glyphnab.Glyphnab")},
                               5s)
                       .exitCode == 0;
        },
        30s);
}

// The process that owns `name` on the session's bus, or 0.
qint64 ownerOf(const DesktopSession& session, const QString& name) {
    const QString status = session.run(QStringLiteral("busctl"), {QStringLiteral("--user"), QStringLiteral("status"), name}, 10s).out;
    for (const QString& line : status.split(u'\n'))
        if (line.startsWith(u"PID="))
            return line.mid(4).toLongLong();
    return 0;
}

// What the app's reader makes of a picture, read by a command of its own: the running app
// stays free for the grabs, however long a busy machine takes to read.
QString textOf(const DesktopSession& session, const QImage& picture) {
    const QString file = session.home() + QStringLiteral("/read.png");
    if (!picture.save(file, "PNG"))
        return {};
    QProcessEnvironment alone = session.environment();
    alone.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    const auto read = TestSupport::runProcess(alone, app, {QStringLiteral("read"), file}, 300s);
    return read.exitCode == 0 ? read.out.simplified() : read.err;
}

// `glyphnab grab` under the clipboard route, until the app is ready for it: it owns its name
// a moment before its model is ready, and says so.
TestSupport::CommandResult clipboardRouteGrab(const DesktopSession& session) {
    TestSupport::CommandResult grab;
    DesktopSession::waitFor(
        [&] {
            grab = session.run(app, {QStringLiteral("grab")}, 120s);
            return !grab.err.contains(QStringLiteral("isn't ready yet"));
        },
        120s);
    return grab;
}

// Starts `glyphnab grab` until the app takes it: on a busy machine the app may not answer
// its name in time at first, as a person's first press may find it. What the app writes
// meanwhile is read; a grab that ends with any other answer fails at once.
QProcess* startGrab(DesktopSession& session, QProcess& glyphnab, const std::function<bool()>& taken) {
    QString refused;
    QProcess* grab = nullptr;
    const bool started = DesktopSession::waitFor(
        [&] {
            refused.clear();
            grab = &session.start(app, {QStringLiteral("grab")});
            const bool settled = DesktopSession::waitFor(
                [&] {
                    TestSupport::drain(glyphnab);
                    return taken() || TestSupport::ended(*grab);
                },
                120s);
            if (!settled) {
                refused = QStringLiteral("the grab was not taken within two minutes");
                return true;
            }
            if (!TestSupport::ended(*grab))
                return true;
            refused = QString::fromStdString(TestSupport::errorsOf(*grab));
            return !(refused.contains(QStringLiteral("does not answer")) ||
                     refused.contains(QStringLiteral("isn't ready yet")));
        },
        240s);
    EXPECT_TRUE(started && refused.isEmpty()) << refused.toStdString() << TestSupport::errorsOf(glyphnab);
    return started && refused.isEmpty() ? grab : nullptr;
}

#ifdef GLYPHNAB_WL_POINTER_PATH
TEST(KdeEndToEnd, TheGrabShortcutsAreKGlobalAccelsActionsAndAPressAndADragCopyTheText) {
    QTemporaryDir state;  // outlives the session: the app writes its state as it ends
    TestSupport::KdeSession session;
    if (!session.isRunning())
        GTEST_SKIP() << session.error().toStdString();
    ASSERT_TRUE(session.followWindows());
    // Text to grab, as large as the screen: wherever KWin puts it, its text is at the top left.
    QProcess& text = session.start(helper, {QStringLiteral("window"), QStringLiteral("#ffffff"), QStringLiteral("Text to grab"),
                                            QStringLiteral("Glyphnab reads Plasma"), QStringLiteral("28"), QStringLiteral("1280x800")});
    // On screen before the grab pictures it.
    ASSERT_TRUE(TestSupport::waitForLine(text, QStringLiteral("painted"), 60s));
    QProcess& glyphnab = startApp(session, state, true);
    ASSERT_TRUE(ownsItsName(session)) << TestSupport::errorsOf(glyphnab);

    // Listed under the app's desktop file, with the stored keys (Ctrl+Shift+Meta+T).
    const QStringList grab{QStringLiteral("org.kde.kglobalaccel"), QStringLiteral("/kglobalaccel"),
                           QStringLiteral("org.kde.KGlobalAccel"), QStringLiteral("shortcut"), QStringLiteral("as"),
                           QStringLiteral("4"), QStringLiteral("org.glyphnab.Glyphnab"), QStringLiteral("grab"),
                           QString(), QString()};
    ASSERT_TRUE(DesktopSession::waitFor([&] { return session.call(grab).out.trimmed() == u"ai 1 369098836"; }, 30s))
        << session.call(grab).out.toStdString();

    // The desktop's press of the keys, as KWin sends it: the overlay covers the screen.
    const QString pid = QString::number(glyphnab.processId());
    const auto pressed = session.call({QStringLiteral("org.kde.kglobalaccel"), QStringLiteral("/component/org_glyphnab_Glyphnab"),
                                       QStringLiteral("org.kde.kglobalaccel.Component"), QStringLiteral("invokeShortcut"),
                                       QStringLiteral("s"), QStringLiteral("grab")});
    ASSERT_EQ(pressed.exitCode, 0) << pressed.err.toStdString();
    const auto overlays = [&] {
        return session.windowsAdded().filter(QRegularExpression(QStringLiteral("^%1 0 0 1280 800 ").arg(pid))).size();
    };
    ASSERT_TRUE(DesktopSession::waitFor([&] { return overlays() == 1; }, 60s)) << session.windowsAdded().join(u'\n').toStdString();

    // A drag over the text: it is on the clipboard, and the done notice shows.
    const auto dragged = session.run(QStringLiteral(GLYPHNAB_WL_POINTER_PATH),
                                     {QStringLiteral("1280"), QStringLiteral("800"), QStringLiteral("5"), QStringLiteral("5"),
                                      QStringLiteral("900"), QStringLiteral("160")});
    ASSERT_EQ(dragged.exitCode, 0) << dragged.err.toStdString();
    // KWin takes a selection only from the client with the keyboard, and a data-control
    // reader waits without end while the seat holds none.
    TestSupport::CommandResult copied;
    EXPECT_TRUE(DesktopSession::waitFor(
        [&] {
            copied = session.run(QStringLiteral("wl-paste"), {QStringLiteral("--no-newline")}, 15s);
            return copied.out.contains(QStringLiteral("Glyphnab reads Plasma"));
        },
        120s))
        << (copied.finished ? "the clipboard holds: " + copied.out.toStdString()
                            : std::string("KWin holds no selection: the app's copy was not taken"));
    const auto notices = [&] {
        const QStringList windows = session.windowsAdded().filter(QRegularExpression(QStringLiteral("^%1 ").arg(pid)));
        return windows.size() - windows.indexOf(QRegularExpression(QStringLiteral(" 1280 800 "))) - 1;
    };
    EXPECT_TRUE(DesktopSession::waitFor([&] { return notices() >= 1; }, 60s)) << session.windowsAdded().join(u'\n').toStdString();
}
#endif

// A desktop portal too busy to answer holds up neither the app's start nor its answers on
// the bus: `glyphnab grab` takes an app that owns its name and does not answer within three
// seconds for hung.
TEST(KdeEndToEnd, TheAppAnswersWithinTheGrabsLimitWhileTheDesktopPortalKeepsItsAnswers) {
    QTemporaryDir state;
    TestSupport::KdeSession session;
    if (!session.isRunning())
        GTEST_SKIP() << session.error().toStdString();
    const qint64 portal = ownerOf(session, QStringLiteral("org.freedesktop.portal.Desktop"));
    ASSERT_GT(portal, 0);
    ASSERT_EQ(::kill(static_cast<pid_t>(portal), SIGSTOP), 0);
    QProcess& glyphnab = startApp(session, state, true);
    const bool owned = DesktopSession::waitFor(
        [&] {
            TestSupport::drain(glyphnab);
            return ownerOf(session, QStringLiteral("org.glyphnab.Glyphnab")) != 0;
        },
        120s);
    QElapsedTimer sinceOwned;
    sinceOwned.start();
    TestSupport::CommandResult introspected;
    const bool answered = owned && DesktopSession::waitFor(
        [&] {
            TestSupport::drain(glyphnab);
            introspected = session.run(QStringLiteral("busctl"),
                                       {QStringLiteral("--user"), QStringLiteral("introspect"),
                                        QStringLiteral("org.glyphnab.Glyphnab"), QStringLiteral("/org/glyphnab/Glyphnab")},
                                       30s);
            return introspected.exitCode == 0;
        },
        60s);
    const qint64 took = sinceOwned.elapsed();
    ::kill(static_cast<pid_t>(portal), SIGCONT);
    ASSERT_TRUE(answered) << introspected.err.toStdString() << TestSupport::errorsOf(glyphnab);
    EXPECT_LT(took, 3000) << "the app answered " << took << " ms after it owned its name";
}

// A Wayland client sees the clipboard only while it has the keyboard; the clipboard route
// reads it while another app has it.
TEST(KdeEndToEnd, TheClipboardRouteReadsThePictureWhileAnotherAppHasTheFocus) {
    QTemporaryDir state;
    TestSupport::KdeSession session;
    if (!session.isRunning())
        GTEST_SKIP() << session.error().toStdString();
    QSettings defaults(state.filePath(QStringLiteral("defaults")), QSettings::IniFormat);
    defaults.setValue(QStringLiteral("preferences"), QByteArray(R"({"onboarded":true,"route":"clipboard"})"));
    defaults.sync();
    QProcess& glyphnab = session.start(app, {QStringLiteral("--state-dir"), state.path()});
    ASSERT_TRUE(ownsItsName(session)) << TestSupport::errorsOf(glyphnab);
    QProcess& other = session.start(helper, {QStringLiteral("window"), QStringLiteral("#ffffff"), QStringLiteral("Another app")});
    ASSERT_TRUE(TestSupport::waitForLine(other, QStringLiteral("painted"), 60s));
    ASSERT_TRUE(ClipboardPicture::offerOnWayland(session, ClipboardPicture::png(QStringLiteral("Pictures read aside"))));
    const TestSupport::CommandResult grab = clipboardRouteGrab(session);
    EXPECT_EQ(grab.exitCode, 0) << grab.err.toStdString();
    EXPECT_EQ(grab.out.simplified(), QStringLiteral("Pictures read aside")) << grab.err.toStdString();
}

// Plasma's panel may come up after the app: the icon is registered once its watcher and host
// are there, and the panel is handed the menu to draw at the icon (over DBusMenu), rather
// than the app popping up a menu that Wayland makes a window of its own.
TEST(KdeEndToEnd, APanelThatComesAfterTheAppGetsTheIconAndTheMenuToDraw) {
    QTemporaryDir state;
    TestSupport::KdeSession session;
    if (!session.isRunning())
        GTEST_SKIP() << session.error().toStdString();
    QProcess& glyphnab = startApp(session, state, true);
    ASSERT_TRUE(ownsItsName(session)) << TestSupport::errorsOf(glyphnab);
    QProcess& panel = session.start(helper, {QStringLiteral("tray")});
    ASSERT_TRUE(TestSupport::waitForLine(panel, QStringLiteral("ready"), 60s));
    const std::optional<QString> line = TestSupport::waitForLine(panel, QStringLiteral("registered "), 60s);
    ASSERT_TRUE(line.has_value()) << TestSupport::errorsOf(glyphnab);
    const QString item = line->mid(QStringLiteral("registered ").size()).trimmed();
    const auto menuPath = session.call({item, QStringLiteral("/StatusNotifierItem"), QStringLiteral("org.freedesktop.DBus.Properties"),
                                        QStringLiteral("Get"), QStringLiteral("ss"), QStringLiteral("org.kde.StatusNotifierItem"),
                                        QStringLiteral("Menu")});
    ASSERT_TRUE(menuPath.out.contains(QStringLiteral("/MenuBar"))) << menuPath.out.toStdString() << menuPath.err.toStdString();
    // The panel asks for the menu as it opens it: the items are there, with no keys the
    // menu could not take.
    session.call({item, QStringLiteral("/MenuBar"), QStringLiteral("com.canonical.dbusmenu"), QStringLiteral("AboutToShow"),
                  QStringLiteral("i"), QStringLiteral("0")});
    TestSupport::CommandResult layout;
    EXPECT_TRUE(DesktopSession::waitFor(
        [&] {
            // "--": the depth -1 is no option of busctl's.
            layout = session.call({QStringLiteral("--"), item, QStringLiteral("/MenuBar"), QStringLiteral("com.canonical.dbusmenu"),
                                   QStringLiteral("GetLayout"), QStringLiteral("iias"), QStringLiteral("0"), QStringLiteral("-1"),
                                   QStringLiteral("0")});
            return layout.out.contains(QStringLiteral("Quit Glyphnab"));
        },
        30s))
        << layout.out.toStdString() << layout.err.toStdString();
    // busctl writes "…" in octal escapes.
    for (const char* words : {"Text from Clipboard Picture", "Text from File", "Settings", "Recent Grabs"})
        EXPECT_TRUE(layout.out.contains(QString::fromUtf8(words))) << words;
    EXPECT_FALSE(layout.out.contains(QStringLiteral("\"Control\" \"Q\""))) << layout.out.toStdString();
}

TEST(GnomeEndToEnd, TheFirstRunGivesTheGrabCommandsAPromptAnsweredLateIsKeptAndADragCopiesTheText) {
    QTemporaryDir state;  // outlives the session: the app writes its state as it ends
    TestSupport::GnomeSession session(1920, 1080);
    if (!session.isRunning())
        GTEST_SKIP() << session.error().toStdString();
    const auto eval = [&](const QString& script) { return session.eval(script).value_or(QString()); };
    QProcess& glyphnab = startApp(session, state, false);
    ASSERT_TRUE(ownsItsName(session)) << TestSupport::errorsOf(glyphnab);
    const QString pid = QString::number(glyphnab.processId());
    // The shell notes the app's windows and the first dialog as they come: short-lived ones
    // are seen however late the test looks.
    ASSERT_EQ(eval(QStringLiteral(
                  "globalThis.glyphnab = {windows: [], prompt: 0};"
                  "global.display.connect('window-created', (d, w) => { if (w.get_pid() === %1)"
                  " globalThis.glyphnab.windows.push(w); });"
                  "Main.layoutManager.modalDialogGroup.connect('actor-added', (g, d) => d.connect('opened', () => {"
                  " if (!globalThis.glyphnab.prompt && d.buttonLayout &&"
                  " d.buttonLayout.get_children().some(b => b.label === 'Allow'))"
                  " globalThis.glyphnab.prompt = imports.gi.GLib.get_monotonic_time(); })); true")
                  .arg(pid)),
              u"true");
    const QString frameOf = QStringLiteral(
        "const w = global.get_window_actors().map(a => a.meta_window).find(w => w.get_title() === %1);"
        "w ? (r => [r.x, r.y, r.width, r.height].join(' '))(w.get_frame_rect()) : ''");
    const auto frame = [&](const QString& title) {
        const QStringList n = eval(frameOf.arg(u'"' + title + u'"')).remove(u'"').split(u' ');
        return n.size() == 4 ? QRect(n[0].toInt(), n[1].toInt(), n[2].toInt(), n[3].toInt()) : QRect();
    };

    // GNOME has no global shortcuts for apps (nor a tray): the page gives the commands to bind
    // and says how to reach the app. The window may still be taking its size at first.
    QString page;
    const auto says = [&](const QString& words) { return page.contains(words, Qt::CaseInsensitive); };
    EXPECT_TRUE(DesktopSession::waitFor(
        [&] {
            const QRect window = frame(QStringLiteral("Glyphnab"));
            page = window.isEmpty() ? QString() : textOf(session, session.screenshot().copy(window));
            return says(QStringLiteral("glyphnab grab --other")) && says(QStringLiteral("global shortcuts")) &&
                   says(QStringLiteral("start Glyphnab again"));
        },
        300s))
        << page.toStdString();

    // Text to grab, clear of the first run's window.
    QProcess& shown = session.start(helper, {QStringLiteral("window"), QStringLiteral("#ffffff"), QStringLiteral("Text to grab"),
                                             QStringLiteral("Glyphnab reads GNOME"), QStringLiteral("28"), QStringLiteral("800x200")});
    ASSERT_TRUE(TestSupport::waitForLine(shown, QStringLiteral("painted"), 60s));
    ASSERT_TRUE(DesktopSession::waitFor([&] { return !frame(QStringLiteral("Text to grab")).isEmpty(); }, 60s));
    eval(QStringLiteral("global.get_window_actors().map(a => a.meta_window)"
                        ".find(w => w.get_title() === 'Text to grab').move_frame(true, 1000, 700); true"));
    QRect text;
    ASSERT_TRUE(DesktopSession::waitFor([&] { return (text = frame(QStringLiteral("Text to grab"))).topLeft() == QPoint(1000, 700); }, 60s));

    // The first screenshot asks; a person takes a while to answer, and the app still waits.
    QProcess* grab = startGrab(session, glyphnab, [&] { return eval(QStringLiteral("globalThis.glyphnab.prompt")) != u"0"; });
    ASSERT_NE(grab, nullptr);
    EXPECT_TRUE(DesktopSession::waitFor(
        [&] { return eval(QStringLiteral("imports.gi.GLib.get_monotonic_time() - globalThis.glyphnab.prompt > 15e6")) == u"true"; },
        60s));
    ASSERT_TRUE(session.pressDialogButton(QStringLiteral("Allow")))
        << eval(QStringLiteral("Main.layoutManager.modalDialogGroup.get_children().map(d => d.constructor.name + ' ' +"
                               " (d.buttonLayout ? d.buttonLayout.get_children().map(b => b.label).join() : '')).join('; ')"))
               .toStdString();
    // The overlay then takes the keyboard and the whole monitor, top bar included.
    const QString covered = QStringLiteral(
        "const w = global.display.focus_window; "
        "!!w && w.get_title() === 'Area selector' && Main.layoutManager.monitors[0].inFullscreen");
    ASSERT_TRUE(DesktopSession::waitFor([&] { return eval(covered) == u"true"; }, 120s))
        << grab->readAllStandardError().toStdString();
    // A person drags once the overlay shows: the text's white window, dimmed.
    const auto dimmed = [&] {
        const QColor seen = session.screenshot().pixelColor(text.bottomRight() - QPoint(20, 20));
        return std::abs(seen.red() - 173) <= 10 && std::abs(seen.green() - 173) <= 10 && std::abs(seen.blue() - 173) <= 10;
    };
    ASSERT_TRUE(DesktopSession::waitFor(dimmed, 60s)) << TestSupport::errorsOf(*grab);
    // A drag over the text with a pointer of the shell's own: the command prints the text
    // the app put on the clipboard, and the done notice shows.
    const QPoint from = text.bottomLeft() + QPoint(5, -195);
    const QPoint to = text.bottomLeft() + QPoint(700, -110);
    const QString pointer = QStringLiteral(
        "const input = imports.gi.Clutter, now = () => imports.gi.GLib.get_monotonic_time();"
        "globalThis.glyphnab.pointer = globalThis.glyphnab.pointer || input.get_default_backend().get_default_seat()"
        ".create_virtual_device(input.InputDeviceType.POINTER_DEVICE); const p = globalThis.glyphnab.pointer; %1; true");
    ASSERT_EQ(eval(pointer.arg(QStringLiteral("p.notify_absolute_motion(now(), %1, %2)").arg(from.x()).arg(from.y()))), u"true");
    ASSERT_EQ(eval(pointer.arg(QStringLiteral("p.notify_button(now(), 1, input.ButtonState.PRESSED)"))), u"true");
    for (int step = 1; step <= 4; ++step) {
        const QPoint at = from + (to - from) * step / 4;
        ASSERT_EQ(eval(pointer.arg(QStringLiteral("p.notify_absolute_motion(now(), %1, %2)").arg(at.x()).arg(at.y()))), u"true");
    }
    ASSERT_EQ(eval(pointer.arg(QStringLiteral("p.notify_button(now(), 1, input.ButtonState.RELEASED)"))), u"true");
    ASSERT_TRUE(TestSupport::waitForEnd(*grab, 180s, glyphnab)) << TestSupport::errorsOf(glyphnab);
    EXPECT_EQ(QString::fromUtf8(grab->readAllStandardOutput()).trimmed(), QStringLiteral("Glyphnab reads GNOME"))
        << grab->readAllStandardError().toStdString();
    // The copy's own small window has no title: it is no notice.
    const QString notice = QStringLiteral(
        "const t = globalThis.glyphnab.windows.map(w => w.get_title() || '');"
        "t.slice(t.indexOf('Area selector')).some(w => w !== 'Area selector' && w !== '')");
    EXPECT_TRUE(DesktopSession::waitFor([&] { return eval(notice) == u"true"; }, 60s))
        << eval(QStringLiteral("JSON.stringify(globalThis.glyphnab.windows.map(w => w.get_title()))")).toStdString();

    // The answer is kept: the next screenshots ask no more. Asked after the drag, which
    // has to end within the overlay's minute.
    const auto stored = session.call({QStringLiteral("org.freedesktop.impl.portal.PermissionStore"),
                                      QStringLiteral("/org/freedesktop/impl/portal/PermissionStore"),
                                      QStringLiteral("org.freedesktop.impl.portal.PermissionStore"), QStringLiteral("Lookup"),
                                      QStringLiteral("ss"), QStringLiteral("screenshot"), QStringLiteral("screenshot")});
    EXPECT_TRUE(stored.out.contains(QStringLiteral("\"\" 1 \"yes\""))) << stored.out.toStdString() << stored.err.toStdString();

    // The next grab opens the overlay without asking again, and Esc ends it.
    eval(QStringLiteral("globalThis.glyphnab.prompt = 0; true"));
    QProcess* again = startGrab(session, glyphnab, [&] { return eval(covered) == u"true"; });
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(eval(QStringLiteral("globalThis.glyphnab.prompt")), u"0");
    ASSERT_EQ(eval(QStringLiteral(
                  "const input = imports.gi.Clutter, now = () => imports.gi.GLib.get_monotonic_time();"
                  "const k = input.get_default_backend().get_default_seat()"
                  ".create_virtual_device(input.InputDeviceType.KEYBOARD_DEVICE);"
                  "k.notify_keyval(now(), input.KEY_Escape, input.KeyState.PRESSED);"
                  "k.notify_keyval(now(), input.KEY_Escape, input.KeyState.RELEASED); true")),
              u"true");
    EXPECT_TRUE(TestSupport::waitForEnd(*again, 60s, glyphnab));
    EXPECT_TRUE(DesktopSession::waitFor([&] { return eval(covered) == u"false"; }, 60s));
}

// GNOME keeps a "Deny" to its screenshot question for every app outside a sandbox and has
// no setting to take it back: the app says so, forgets it, and the next grab asks again. The
// portal stops waiting for the answer after about 25 s; an answer given later counts for
// nothing, so the app says so then, without a silent minute.
TEST(GnomeEndToEnd, ADenyIsToldAndAskedAgainAndALapsedQuestionIsToldAndGoes) {
    QTemporaryDir state;
    TestSupport::GnomeSession session(1920, 1080);
    if (!session.isRunning())
        GTEST_SKIP() << session.error().toStdString();
    const auto eval = [&](const QString& script) { return session.eval(script).value_or(QString()); };
    QProcess& glyphnab = startApp(session, state, true);
    ASSERT_TRUE(ownsItsName(session)) << TestSupport::errorsOf(glyphnab);
    ASSERT_EQ(eval(QStringLiteral(
                  "globalThis.glyphnab = {prompts: 0};"
                  "Main.layoutManager.modalDialogGroup.connect('actor-added', (g, d) => d.connect('opened', () => {"
                  " if (d.buttonLayout && d.buttonLayout.get_children().some(b => b.label === 'Allow'))"
                  " globalThis.glyphnab.prompts++; })); true")),
              u"true");
    const auto prompts = [&] { return eval(QStringLiteral("globalThis.glyphnab.prompts")).toInt(); };
    const auto stored = [&] {
        return session.call({QStringLiteral("org.freedesktop.impl.portal.PermissionStore"),
                             QStringLiteral("/org/freedesktop/impl/portal/PermissionStore"),
                             QStringLiteral("org.freedesktop.impl.portal.PermissionStore"), QStringLiteral("Lookup"),
                             QStringLiteral("ss"), QStringLiteral("screenshot"), QStringLiteral("screenshot")})
            .out;
    };

    // Denied: the command says so, and the answer is not kept.
    QProcess* denied = startGrab(session, glyphnab, [&] { return prompts() == 1; });
    ASSERT_NE(denied, nullptr);
    ASSERT_TRUE(session.pressDialogButton(QStringLiteral("Deny")));
    ASSERT_TRUE(TestSupport::waitForEnd(*denied, 60s, glyphnab));
    EXPECT_NE(denied->exitCode(), 0);
    EXPECT_TRUE(QString::fromUtf8(denied->readAllStandardError()).contains(QStringLiteral("denied")));
    EXPECT_FALSE(stored().contains(QStringLiteral("\"no\""))) << stored().toStdString();
    if (const QString shots = qEnvironmentVariable("GLYPHNAB_SHOTS"); !shots.isEmpty()) {
        QThread::msleep(1500);  // the notice comes a moment after the command's answer
        session.screenshot().save(shots + QStringLiteral("/gnome-denied-notice.png"));
    }

    // The next grab asks again; left unanswered, the question lapses.
    QElapsedTimer waited;
    waited.start();
    QProcess* lapsed = startGrab(session, glyphnab, [&] { return prompts() == 2; });
    ASSERT_NE(lapsed, nullptr);
    ASSERT_TRUE(TestSupport::waitForEnd(*lapsed, 120s, glyphnab));
    EXPECT_LT(waited.elapsed(), 90000) << "no silent minute after the question gave up";
    EXPECT_NE(lapsed->exitCode(), 0);
    EXPECT_TRUE(QString::fromUtf8(lapsed->readAllStandardError()).contains(QStringLiteral("unanswered")));
    if (const QString shots = qEnvironmentVariable("GLYPHNAB_SHOTS"); !shots.isEmpty()) {
        QThread::msleep(1500);  // the notice comes a moment after the command's answer
        session.screenshot().save(shots + QStringLiteral("/gnome-lapsed-notice.png"));
    }
}


// GNOME has no data-control protocol: the clipboard route's read, from a command bound in
// the desktop's keyboard settings while another app has the keyboard, takes the focus for a
// window of the app's own, and the text it copies is the desktop's clipboard afterwards.
// Nested, so that the seat has a keyboard, as a person's desktop does.
TEST(GnomeEndToEnd, TheClipboardRouteReadsThePictureWhileAnotherAppHasTheFocus) {
    QTemporaryDir state;
    TestSupport::GnomeSession session(QList<int>{1});
    if (!session.isRunning())
        GTEST_SKIP() << session.error().toStdString();
    const auto eval = [&](const QString& script) { return session.eval(script).value_or(QString()); };
    QSettings defaults(state.filePath(QStringLiteral("defaults")), QSettings::IniFormat);
    defaults.setValue(QStringLiteral("preferences"), QByteArray(R"({"onboarded":true,"route":"clipboard"})"));
    defaults.sync();
    QProcess& glyphnab = session.start(app, {QStringLiteral("--state-dir"), state.path()});
    ASSERT_TRUE(ownsItsName(session)) << TestSupport::errorsOf(glyphnab);
    // Another app puts the picture on the clipboard and keeps the keyboard, as a screenshot
    // tool's window does.
    const QString picture = session.home() + QStringLiteral("/clipped.png");
    {
        QFile file(picture);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(ClipboardPicture::png(QStringLiteral("Pictures read aside"))) > 0);
    }
    QProcess& other = session.start(helper, {QStringLiteral("picture-window"), QStringLiteral("Another app"), picture});
    ASSERT_TRUE(TestSupport::waitForLine(other, QStringLiteral("offered"), 60s)) << other.readAllStandardError().toStdString();
    const auto clipboardTypes = [&] {
        return eval(QStringLiteral("JSON.stringify(imports.gi.St.Clipboard.get_default()"
                                   ".get_mimetypes(imports.gi.St.ClipboardType.CLIPBOARD))"));
    };
    ASSERT_TRUE(DesktopSession::waitFor([&] { return clipboardTypes().contains(QStringLiteral("image/png")); }, 30s))
        << clipboardTypes().toStdString();
    const QString focused = QStringLiteral("const w = global.display.focus_window; w ? w.get_pid() : 0");
    ASSERT_TRUE(DesktopSession::waitFor([&] { return eval(focused) == QString::number(other.processId()); }, 30s))
        << eval(QStringLiteral("const w = global.display.focus_window; w ? w.get_title() : ''")).toStdString();
    const TestSupport::CommandResult grab = clipboardRouteGrab(session);
    EXPECT_EQ(grab.exitCode, 0) << grab.err.toStdString();
    EXPECT_EQ(grab.out.simplified(), QStringLiteral("Pictures read aside")) << grab.err.toStdString();
    // The shell's own view of the clipboard.
    QString copied;
    EXPECT_TRUE(DesktopSession::waitFor(
        [&] {
            eval(QStringLiteral("imports.gi.St.Clipboard.get_default().get_text(imports.gi.St.ClipboardType.CLIPBOARD,"
                                " (c, text) => { globalThis.glyphnabCopied = text || ''; }); true"));
            QThread::msleep(200);
            copied = eval(QStringLiteral("globalThis.glyphnabCopied || ''")).mid(1).chopped(1);
            return copied == u"Pictures read aside";
        },
        30s))
        << copied.toStdString() << clipboardTypes().toStdString();
    // The other app has the keyboard again.
    EXPECT_TRUE(DesktopSession::waitFor([&] { return eval(focused) == QString::number(other.processId()); }, 30s))
        << eval(QStringLiteral("const w = global.display.focus_window; w ? w.get_title() : ''")).toStdString();
}

}  // namespace
