// The grab on Wayland desktops with two outputs, one at scale 1 and one at 2 (1.5 on
// Plasma), each full of a text of its own on a colour of its own: the overlay of each output
// shows that output's picture, dimmed, and a drag on either output copies that output's text.

#include "GlyphnabCore/Words.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/GnomeSession.h"
#include "tests/support/KdeSession.h"
#include "tests/support/WaylandSession.h"

#include <QColor>
#include <QPainter>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <functional>
#include <numeric>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using TestSupport::CommandResult;
using TestSupport::ended;
using TestSupport::errorsOf;

const QString app = QStringLiteral(GLYPHNAB_APP_PATH);
const QString helper = QStringLiteral(GLYPHNAB_TEST_HELPER_PATH);

struct OutputText {
    QString title;
    QColor colour;
    QString text;
};

const OutputText shown[] = {
    {QStringLiteral("First output"), QColor(255, 255, 255), QStringLiteral("Glyphnab reads output one")},
    {QStringLiteral("Second output"), QColor(255, 232, 150), QStringLiteral("Glyphnab reads output two")},
};

// What one desktop lets the test do.
struct Desk {
    std::function<QProcess&(const QString&, const QStringList&)> start;
    std::function<CommandResult(const QString&, const QStringList&)> run;
    // What each output shows, the first output first; empty when no picture came.
    std::function<std::vector<QImage>()> outputs;
    // A drag over `area` of an output, in the units the desktop places that output's
    // pixels in, from its top left.
    std::function<bool(int output, QRect area)> drag;
    // The area with the output's text, in those units.
    std::function<QRect(int output)> textArea;
    // The clipboard's text as the desktop holds it; wl-paste unless the desktop says otherwise.
    std::function<QString()> clipboard;
    // How long to leave the desktop alone between two of the test's screenshots: Plasma's
    // portal takes the app's picture in the same queue as the test's.
    std::chrono::milliseconds screenshotPause{0};
    // The desktop's name, for the screenshots kept when GLYPHNAB_SHOTS names a folder.
    QString name;
    // Why a desktop may show the test's windows on no output, before the app runs: the test
    // is skipped then.
    QString undrawn;
};

bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    return TestSupport::DesktopSession::waitFor(condition, limit);
}

// Whether the picture shows `colour` (dimmed by the overlay when `dimmed`) away from the
// text, the hint and the pointer: near the bottom corners and the bottom's middle.
bool shows(const QImage& output, QColor colour, bool dimmed) {
    if (output.isNull())
        return false;
    const double keep = dimmed ? 0.68 : 1.0;
    for (const QPointF at : {QPointF(0.06, 0.94), QPointF(0.5, 0.94), QPointF(0.94, 0.94), QPointF(0.94, 0.75)}) {
        const QColor seen = output.pixelColor(int(at.x() * output.width()), int(at.y() * output.height()));
        const auto near = [&](int channel, double wanted) { return std::abs(channel - wanted * keep) <= 8; };
        if (!near(seen.red(), colour.red()) || !near(seen.green(), colour.green()) || !near(seen.blue(), colour.blue()))
            return false;
    }
    return true;
}

// Whether an output shows black where the test's window or the overlay should be: the
// app draws no black there, so the desktop drew nothing.
bool blackOutput(const std::vector<QImage>& outputs) {
    for (const QImage& output : outputs)
        if (!output.isNull() && shows(output, Qt::black, false))
            return true;
    return false;
}

// What the outputs show, for a failure's message.
std::string described(const std::vector<QImage>& outputs) {
    std::string text;
    for (const QImage& output : outputs) {
        const QColor corner = output.isNull() ? QColor() : output.pixelColor(output.width() / 2, output.height() * 94 / 100);
        text += QStringLiteral("[%1×%2 %3] ").arg(output.width()).arg(output.height()).arg(corner.name()).toStdString();
    }
    return text;
}

// The outputs side by side, saved as `label` in the folder GLYPHNAB_SHOTS names, if any.
void keepShot(const std::vector<QImage>& outputs, const Desk& desk, const QString& label) {
    const QString folder = qEnvironmentVariable("GLYPHNAB_SHOTS");
    if (folder.isEmpty() || outputs.empty())
        return;
    QImage whole(std::accumulate(outputs.begin(), outputs.end(), 0, [](int w, const QImage& o) { return w + o.width(); }),
                 std::max_element(outputs.begin(), outputs.end(), [](const QImage& a, const QImage& b) {
                     return a.height() < b.height();
                 })->height(),
                 QImage::Format_RGB32);
    whole.fill(Qt::darkGray);
    QPainter painter(&whole);
    int x = 0;
    for (const QImage& output : outputs) {
        painter.drawImage(x, 0, output);
        x += output.width();
    }
    painter.end();
    whole.save(QStringLiteral("%1/two-outputs-%2-%3.png").arg(folder, desk.name, label));
}

bool allShow(const Desk& desk, bool dimmed, std::vector<QImage>& seen) {
    seen = desk.outputs();
    if (seen.size() != 2)
        return false;
    return shows(seen[0], shown[0].colour, dimmed) && shows(seen[1], shown[1].colour, dimmed);
}

// A grab under way, or none when its overlay did not cover the outputs; what the outputs
// showed last, and what the grab wrote.
struct Covered {
    QProcess* grab = nullptr;
    std::vector<QImage> seen;
    std::string said;

    std::string described() const { return ::described(seen) + said; }
};

// Starts `glyphnab grab` until the app takes it (it owns its name a moment before its model
// is ready, and says so), then waits until each output's overlay shows that output's
// picture, dimmed, reading what the app writes meanwhile. A grab that ends any other way fails.
Covered grabUntilCovered(const Desk& desk, QProcess& glyphnab) {
    const QString notReady = GlyphnabCore::Words::errorNotReady(QStringLiteral("Glyphnab"));
    QProcess* grab = nullptr;
    std::vector<QImage> seen;
    bool covered = false;
    std::string said;
    waitFor(
        [&] {
            grab = &desk.start(app, {QStringLiteral("grab")});
            // The desktop's portal may take long to picture the screens on a loaded machine.
            covered = waitFor(
                          [&] {
                              QThread::msleep(static_cast<unsigned long>(desk.screenshotPause.count()));
                              TestSupport::drain(glyphnab);
                              return ended(*grab) || allShow(desk, true, seen);
                          },
                          120s) &&
                      !ended(*grab);
            said = errorsOf(*grab);
            return !ended(*grab) || !QString::fromStdString(said).contains(notReady);
        },
        240s);
    keepShot(seen, desk, covered ? QStringLiteral("overlays") : QStringLiteral("uncovered"));
    return {covered ? grab : nullptr, std::move(seen), std::move(said)};
}

// What grabOnEachOutput started: the text windows and the app.
struct Started {
    std::vector<QProcess*> windows;
    QProcess* app = nullptr;

    // What the app wrote, and whether it still runs: a grab answered by no one may mean it is gone.
    std::string appErrors() const {
        if (!app)
            return {};
        const std::string state = app->state() == QProcess::NotRunning
                                      ? "[the app has ended, exit code " + std::to_string(app->exitCode()) + "] "
                                      : std::string();
        return state + errorsOf(*app);
    }
};

// The app, the two texts, and a grab with a drag on each output in turn.
void grabOnEachOutput(const Desk& desk, const QTemporaryDir& state, Started& started) {
    for (int i = 0; i < 2; ++i) {
        QProcess& window = desk.start(helper, {QStringLiteral("window"), shown[i].colour.name(), shown[i].title, shown[i].text,
                                               QStringLiteral("24"), QStringLiteral("400x300"), QString::number(i)});
        ASSERT_TRUE(TestSupport::waitForLine(window, QStringLiteral("painted"), 60s)) << window.readAllStandardError().toStdString();
        started.windows.push_back(&window);
    }
    std::vector<QImage> seen;
    if (!waitFor([&] { return allShow(desk, false, seen); }, 60s)) {
        keepShot(seen, desk, QStringLiteral("undrawn"));
        if (!desk.undrawn.isEmpty() && blackOutput(seen))
            GTEST_SKIP() << desk.undrawn.toStdString() << described(seen);
        FAIL() << described(seen);
    }

    QSettings defaults(state.filePath(QStringLiteral("defaults")), QSettings::IniFormat);
    defaults.setValue(QStringLiteral("preferences"), QByteArray(R"({"onboarded":true})"));
    defaults.sync();
    QProcess& glyphnab = desk.start(app, {QStringLiteral("--state-dir"), state.path()});
    started.app = &glyphnab;
    // The app owns its name before it answers calls on the thread that draws (a loaded
    // machine makes that a while), and a grab asked in between is told that it does not
    // answer: it is ready once it answers there.
    ASSERT_TRUE(waitFor(
        [&] {
            TestSupport::drain(glyphnab);
            return desk.run(QStringLiteral("busctl"),
                            {QStringLiteral("--user"), QStringLiteral("--timeout=3"), QStringLiteral("introspect"),
                             QStringLiteral("org.glyphnab.Glyphnab"), QStringLiteral("/org/glyphnab/Glyphnab")})
                       .exitCode == 0;
        },
        60s))
        << errorsOf(glyphnab);

    for (int output = 0; output < 2; ++output) {
        SCOPED_TRACE(output == 0 ? "a drag on the first output" : "a drag on the second output");
        const Covered covered = grabUntilCovered(desk, glyphnab);
        QProcess* grab = covered.grab;
        // Told by what the outputs showed while the overlay was up: once the pick has ended
        // the shell may draw them again.
        if (grab == nullptr && !desk.undrawn.isEmpty() && blackOutput(covered.seen))
            GTEST_SKIP() << desk.undrawn.toStdString() << covered.described();
        ASSERT_NE(grab, nullptr) << covered.described() << errorsOf(glyphnab);
        ASSERT_TRUE(desk.drag(output, desk.textArea(output)));
        ASSERT_TRUE(TestSupport::waitForEnd(*grab, 120s, glyphnab)) << errorsOf(glyphnab);
        EXPECT_EQ(QString::fromUtf8(grab->readAllStandardOutput()).simplified(), shown[output].text)
            << grab->readAllStandardError().toStdString();
        QString copied;
        EXPECT_TRUE(waitFor(
            [&] {
                if (desk.clipboard) {
                    copied = desk.clipboard();
                } else {
                    const CommandResult pasted = desk.run(QStringLiteral("wl-paste"), {QStringLiteral("--no-newline")});
                    copied = pasted.out + pasted.err;
                }
                return copied.simplified() == shown[output].text;
            },
            30s))
            << copied.toStdString();
        // The overlay and its covers are gone: each output shows its own window again.
        EXPECT_TRUE(waitFor([&] { return allShow(desk, false, seen); }, 60s)) << described(seen);
        keepShot(seen, desk, output == 0 ? QStringLiteral("after-first-grab") : QStringLiteral("after-second-grab"));
    }
}

#ifdef GLYPHNAB_WL_POINTER_PATH
TEST(TwoOutputsEndToEnd, SwayEachOutputShowsItsOwnPictureAndADragOnEitherCopiesItsText) {
    QTemporaryDir state;  // outlives the session: the app writes its state as it ends
    TestSupport::WaylandSession session(true, 1280, 800);
    if (!session.isRunning())
        GTEST_SKIP() << session.error().toStdString();
    // 1920 × 1200 pixels at scale 2: 960 × 600 points beside the first output.
    ASSERT_TRUE(session.addOutput(1280, 1920, 1200, 2));
    const QString pointer = QStringLiteral(GLYPHNAB_WL_POINTER_PATH);
    const QList<QRect> outputs{QRect(0, 0, 1280, 800), QRect(1280, 0, 960, 600)};
    Desk desk;
    desk.name = QStringLiteral("sway");
    desk.start = [&](const QString& program, const QStringList& arguments) -> QProcess& {
        return session.start(program, arguments);
    };
    desk.run = [&](const QString& program, const QStringList& arguments) { return session.run(program, arguments); };
    desk.outputs = [&] {
        return std::vector<QImage>{session.screenshot(QStringLiteral("HEADLESS-1")),
                                   session.screenshot(QStringLiteral("HEADLESS-2"))};
    };
    desk.textArea = [](int) { return QRect(4, 4, 356, 96); };
    desk.drag = [&](int output, QRect area) {
        // The virtual pointer's absolute motion spans the whole layout.
        const QRect at = area.translated(outputs[output].topLeft());
        const CommandResult dragged =
            session.run(pointer, {QStringLiteral("2240"), QStringLiteral("800"), QString::number(at.left()),
                                  QString::number(at.top()), QString::number(at.right()), QString::number(at.bottom())});
        return dragged.exitCode == 0;
    };
    Started started;
    grabOnEachOutput(desk, state, started);
    if (testing::Test::HasFatalFailure() || testing::Test::IsSkipped())
        return;

    // The text windows, full screen under the overlay, are full screen again after it: sway
    // takes full screen from them for the overlay's sake.
    ASSERT_EQ(started.windows.size(), 2u);
    for (QProcess* window : started.windows)
        EXPECT_TRUE(waitFor([&] { return session.fullScreenWindowsOf(window->processId()) == 1; }, 30s))
            << session.swaymsg({QStringLiteral("-t"), QStringLiteral("get_tree")}).out.toStdString();

    // A grab right after Settings was closed covers both outputs too.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("a grab right after Settings closed");
        const QString settings = QStringLiteral("[title=\"Glyphnab Settings\"]");
        session.run(app, {});
        ASSERT_TRUE(waitFor([&] { return session.swaymsg({settings, QStringLiteral("focus")}).exitCode == 0; }, 60s));
        ASSERT_EQ(session.swaymsg({settings, QStringLiteral("kill")}).exitCode, 0);
        const Covered covered = grabUntilCovered(desk, *started.app);
        QProcess* grab = covered.grab;
        ASSERT_NE(grab, nullptr) << covered.described() << started.appErrors();
        grab->kill();
        grab->waitForFinished(30000);
        std::vector<QImage> seen;
        EXPECT_TRUE(waitFor([&] { return allShow(desk, false, seen); }, 60s)) << described(seen);
    }
}

TEST(TwoOutputsEndToEnd, PlasmaEachOutputShowsItsOwnPictureAndADragOnEitherCopiesItsText) {
    QTemporaryDir state;
    TestSupport::KdeSession session(1280, 800, 2);
    if (!session.isRunning())
        GTEST_SKIP() << session.error().toStdString();
    // 1280 × 800 pixels at 1.5: 853 × 533 points beside the first output.
    ASSERT_TRUE(session.setScale(2, 1.5));
    const QString pointer = QStringLiteral(GLYPHNAB_WL_POINTER_PATH);
    const QList<QRectF> outputs{QRectF(0, 0, 1280, 800), QRectF(1280, 0, 1280 / 1.5, 800 / 1.5)};
    Desk desk;
    desk.start = [&](const QString& program, const QStringList& arguments) -> QProcess& {
        return session.start(program, arguments);
    };
    desk.run = [&](const QString& program, const QStringList& arguments) { return session.run(program, arguments); };
    desk.name = QStringLiteral("plasma");
    desk.screenshotPause = 2s;
    desk.outputs = [&] {
        // The desktop's picture spans both outputs at the larger scale.
        const QImage whole = session.screenshot(helper);
        if (whole.isNull())
            return std::vector<QImage>{};
        const double scale = whole.width() / (outputs[0].width() + outputs[1].width());
        std::vector<QImage> parts;
        for (const QRectF& output : outputs)
            parts.push_back(whole.copy(QRectF(output.topLeft() * scale, output.size() * scale).toRect()));
        return parts;
    };
    desk.textArea = [](int) { return QRect(4, 4, 356, 96); };
    desk.drag = [&](int output, QRect area) {
        // KWin's fake input moves in points over the whole desktop.
        const QRect at = area.translated(outputs[output].topLeft().toPoint());
        return session
                   .run(pointer, {QStringLiteral("0"), QStringLiteral("0"), QString::number(at.left()), QString::number(at.top()),
                                  QString::number(at.right()), QString::number(at.bottom())})
                   .exitCode == 0;
    };
    Started started;
    grabOnEachOutput(desk, state, started);
}

#endif

TEST(TwoOutputsEndToEnd, GnomeEachOutputShowsItsOwnPictureAndADragOnEitherCopiesItsText) {
    QTemporaryDir state;
    TestSupport::GnomeSession session(QList<int>{1, 2});
    if (!session.isRunning())
        GTEST_SKIP() << session.error().toStdString();
    // The shell lays its monitors out in pixels: 800 × 600 each, the second at scale 2.
    const QList<QRect> outputs{QRect(0, 0, 800, 600), QRect(800, 0, 800, 600)};
    const auto eval = [&](const QString& script) { return session.eval(script).value_or(QString()); };
    // The first screenshot of an app asks the user: allowed beforehand, as a user who
    // allowed it once.
    session.call({QStringLiteral("org.freedesktop.impl.portal.PermissionStore"),
                  QStringLiteral("/org/freedesktop/impl/portal/PermissionStore"),
                  QStringLiteral("org.freedesktop.impl.portal.PermissionStore"), QStringLiteral("SetPermission"),
                  QStringLiteral("sbssas"), QStringLiteral("screenshot"), QStringLiteral("true"), QStringLiteral("screenshot"),
                  QString(), QStringLiteral("1"), QStringLiteral("yes")});
    Desk desk;
    desk.start = [&](const QString& program, const QStringList& arguments) -> QProcess& {
        return session.start(program, arguments);
    };
    desk.run = [&](const QString& program, const QStringList& arguments) { return session.run(program, arguments); };
    desk.name = QStringLiteral("gnome");
    // Under heavy load the nested shell at times shows the second monitor's full-screen
    // window askew, partly over the first monitor and the rest of its own black, and keeps
    // it so, though it lays the window out right and the window has drawn itself.
    desk.undrawn = QStringLiteral("the nested shell shows the second monitor's window askew: ");
    desk.outputs = [&] {
        const QImage whole = session.screenshot();
        if (whole.isNull())
            return std::vector<QImage>{};
        return std::vector<QImage>{whole.copy(outputs[0]), whole.copy(outputs[1])};
    };
    // The scale-2 output's text is twice as many pixels.
    desk.textArea = [](int output) { return output == 0 ? QRect(4, 4, 356, 96) : QRect(8, 8, 712, 192); };
    // The shell's own view of the selection: wl-paste would need the keyboard focus for a
    // surface of its own, which a full-screen window keeps from it.
    desk.clipboard = [&] {
        eval(QStringLiteral("imports.gi.St.Clipboard.get_default().get_text(imports.gi.St.ClipboardType.CLIPBOARD,"
                            " (c, text) => { globalThis.glyphnabCopied = text || ''; }); true"));
        QThread::msleep(200);
        const QString copied = eval(QStringLiteral("globalThis.glyphnabCopied || ''"));
        return copied.mid(1).chopped(1);  // a JSON string
    };
    desk.drag = [&](int output, QRect area) {
        const QRect at = area.translated(outputs[output].topLeft());
        const QString pointer = QStringLiteral(
            "const input = imports.gi.Clutter, now = () => imports.gi.GLib.get_monotonic_time();"
            "globalThis.glyphnabPointer = globalThis.glyphnabPointer || input.get_default_backend().get_default_seat()"
            ".create_virtual_device(input.InputDeviceType.POINTER_DEVICE); const p = globalThis.glyphnabPointer; %1; true");
        const auto moveTo = [&](QPoint to) {
            return eval(pointer.arg(QStringLiteral("p.notify_absolute_motion(now(), %1, %2)").arg(to.x()).arg(to.y()))) == u"true";
        };
        bool done = moveTo(at.topLeft()) &&
                    eval(pointer.arg(QStringLiteral("p.notify_button(now(), 1, input.ButtonState.PRESSED)"))) == u"true";
        for (int step = 1; step <= 4 && done; ++step)
            done = moveTo(at.topLeft() + (at.bottomRight() - at.topLeft()) * step / 4);
        return done && eval(pointer.arg(QStringLiteral("p.notify_button(now(), 1, input.ButtonState.RELEASED)"))) == u"true";
    };
    Started started;
    grabOnEachOutput(desk, state, started);
}

}  // namespace
