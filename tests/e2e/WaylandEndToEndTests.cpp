// The app on a headless Wayland desktop (sway) with the desktop portal of wlroots: the
// grab command pictures the screens through the portal's Screenshot and covers the output
// with the frozen picture; without a portal the app says what is missing.

#include "GlyphnabCore/Words.h"
#include "tests/e2e/ClipboardPicture.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/SessionProcesses.h"
#include "tests/support/WaylandSession.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRect>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using TestSupport::WaylandSession;

// The windows sway maps from now on, as its event stream tells them: a short-lived window
// is seen however late the test looks.
class MappedWindows {
public:
    explicit MappedWindows(WaylandSession& session)
        : events_(session.start(QStringLiteral("swaymsg"), {QStringLiteral("-m"), QStringLiteral("-t"),
                                                             QStringLiteral("subscribe"), QStringLiteral("[\"window\"]")})) {}

    // Shows small windows until sway reports one: swaymsg prints no answer to the
    // subscription itself.
    bool waitUntilListening(WaylandSession& session, const QString& helper) {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 60000) {
            QProcess& probe = session.start(helper, {QStringLiteral("window"), QStringLiteral("#000000"),
                                                     QStringLiteral("Listening"), QString(), QStringLiteral("0"),
                                                     QStringLiteral("40x40")});
            const bool seen = waitForObject(
                [&](const QJsonObject& event) {
                    return event.value(QStringLiteral("change")).toString() == u"new" &&
                           event.value(QStringLiteral("container")).toObject().value(QStringLiteral("pid")).toInteger() ==
                               probe.processId();
                },
                10000);
            TestSupport::stopProcess(probe);
            if (seen)
                return true;
        }
        return false;
    }

    // Waits for a window of the process mapped after one of its windows went (the notice
    // after the overlay).
    bool waitForWindowAfterOneWent(qint64 pid) {
        bool went = false;
        return waitForObject(
            [&](const QJsonObject& event) {
                if (event.value(QStringLiteral("container")).toObject().value(QStringLiteral("pid")).toInteger() != pid)
                    return false;
                const QString change = event.value(QStringLiteral("change")).toString();
                went = went || change == u"close";
                return went && change == u"new";
            },
            30000);
    }

    QString seen() const { return QString::fromUtf8(all_ + events_.readAllStandardError()); }

private:
    // swaymsg prints each answer and event as a JSON object over one or several lines.
    std::optional<QJsonObject> nextObject() {
        int depth = 0;
        bool quoted = false;
        bool escaped = false;
        for (qsizetype i = 0; i < pending_.size(); ++i) {
            const char c = pending_[i];
            if (escaped) {
                escaped = false;
            } else if (quoted) {
                escaped = c == '\\';
                quoted = c != '"';
            } else if (c == '"') {
                quoted = true;
            } else if (c == '{') {
                ++depth;
            } else if (c == '}' && --depth == 0) {
                const QJsonObject object = QJsonDocument::fromJson(pending_.left(i + 1)).object();
                pending_.remove(0, i + 1);
                return object;
            }
        }
        return std::nullopt;
    }

    bool waitForObject(const std::function<bool(const QJsonObject&)>& wanted, int milliseconds) {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < milliseconds) {
            const QByteArray read = events_.readAllStandardOutput();
            pending_ += read;
            all_ += read;
            while (const std::optional<QJsonObject> object = nextObject())
                if (wanted(*object))
                    return true;
            if (!events_.waitForReadyRead(500) && events_.state() == QProcess::NotRunning)
                return false;
        }
        return false;
    }

    QProcess& events_;
    QByteArray pending_;
    QByteArray all_;
};

// The process whose window sway gives the keyboard; 0 when none has it.
qint64 focusedPid(const WaylandSession& session) {
    std::function<qint64(const QJsonObject&)> find = [&](const QJsonObject& node) -> qint64 {
        if (node.value(QStringLiteral("focused")).toBool())
            return node.value(QStringLiteral("pid")).toInteger();
        for (const char* children : {"nodes", "floating_nodes"})
            for (const QJsonValue child : node.value(QLatin1String(children)).toArray())
                if (const qint64 pid = find(child.toObject()))
                    return pid;
        return 0;
    };
    return find(QJsonDocument::fromJson(
                    session.swaymsg({QStringLiteral("-t"), QStringLiteral("get_tree")}).out.toUtf8())
                    .object());
}

// Where sway shows the content of the first window of a process; empty when none.
QRect contentOf(const WaylandSession& session, qint64 pid) {
    std::function<QRect(const QJsonObject&)> find = [&](const QJsonObject& node) -> QRect {
        if (node.value(QStringLiteral("pid")).toInteger() == pid) {
            const QJsonObject r = node.value(QStringLiteral("rect")).toObject();
            const QJsonObject w = node.value(QStringLiteral("window_rect")).toObject();
            return QRect(r.value(QStringLiteral("x")).toInt() + w.value(QStringLiteral("x")).toInt(),
                         r.value(QStringLiteral("y")).toInt() + w.value(QStringLiteral("y")).toInt(),
                         w.value(QStringLiteral("width")).toInt(), w.value(QStringLiteral("height")).toInt());
        }
        for (const char* children : {"nodes", "floating_nodes"})
            for (const QJsonValue child : node.value(QLatin1String(children)).toArray())
                if (const QRect found = find(child.toObject()); !found.isEmpty())
                    return found;
        return {};
    };
    return find(QJsonDocument::fromJson(
                    session.swaymsg({QStringLiteral("-t"), QStringLiteral("get_tree")}).out.toUtf8())
                    .object());
}

// The words tesseract finds in a part of the screen, with their places on the screen.
std::vector<std::pair<QString, QRect>> wordsIn(const WaylandSession& session, const QRect& area) {
    const QString file = session.environment().value(QStringLiteral("HOME")) + QStringLiteral("/part.png");
    session.run(QStringLiteral("grim"), {QStringLiteral("-g"), QStringLiteral("%1,%2 %3x%4").arg(area.x()).arg(area.y())
                                                                   .arg(area.width()).arg(area.height()), file});
    const auto read = session.run(QStringLiteral("tesseract"), {file, QStringLiteral("-"), QStringLiteral("tsv")},
                                  std::chrono::seconds(120));
    std::vector<std::pair<QString, QRect>> words;
    for (const QString& line : read.out.split(u'\n')) {
        const QStringList f = line.split(u'\t');
        if (f.size() == 12 && f[0] == u"5" && !f[11].trimmed().isEmpty())
            words.emplace_back(f[11].trimmed(), QRect(area.x() + f[6].toInt(), area.y() + f[7].toInt(), f[8].toInt(), f[9].toInt()));
    }
    return words;
}

std::optional<QRect> wordAt(const std::vector<std::pair<QString, QRect>>& words, const QString& word) {
    for (const auto& [text, place] : words)
        if (text == word)
            return place;
    return std::nullopt;
}

const QString app = QStringLiteral(GLYPHNAB_APP_PATH);
const QString helper = QStringLiteral(GLYPHNAB_TEST_HELPER_PATH);

class WaylandEndToEnd : public testing::Test {
protected:
    void start(WaylandSession& session, const QByteArray& preferences = R"({"onboarded":true})") {
        if (!session.isRunning())
            GTEST_SKIP() << session.error().toStdString();
        ASSERT_TRUE(state_.isValid());
        QSettings defaults(state_.filePath(QStringLiteral("defaults")), QSettings::IniFormat);
        defaults.setValue(QStringLiteral("preferences"), preferences);
        defaults.sync();
        QProcess& text = session.start(helper, {QStringLiteral("window"), QStringLiteral("#ffffff"),
                                                QStringLiteral("Text to grab"), QStringLiteral("Glyphnab reads Wayland"),
                                                QStringLiteral("28"), QStringLiteral("800x200")});
        // On screen before the portal pictures it: on a busy machine the app can be up first.
        ASSERT_TRUE(TestSupport::waitForLine(text, QStringLiteral("painted"), std::chrono::seconds(60)));
        app_ = &session.start(app, {QStringLiteral("--state-dir"), state_.path()});
        ASSERT_TRUE(waitForName(session)) << TestSupport::errorsOf(*app_);
    }

    bool waitForName(const WaylandSession& session) {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 60000) {
            TestSupport::drain(*app_);
            // Owned a while before it answers calls on the thread that draws: a grab asked in
            // between is told that it does not answer.
            const auto owned = session.run(QStringLiteral("busctl"),
                                           {QStringLiteral("--user"), QStringLiteral("--timeout=3"),
                                            QStringLiteral("introspect"), QStringLiteral("org.glyphnab.Glyphnab"),
                                            QStringLiteral("/org/glyphnab/Glyphnab")},
                                           std::chrono::seconds(5));
            if (owned.finished && owned.exitCode == 0)
                return true;
            QThread::msleep(200);
        }
        return false;
    }

    // Starts `glyphnab grab` once the app's overlay is up for it; the app owns its name a
    // moment before its model is ready, and says so. A grab that ends any other way fails at
    // once, with what it wrote in `grabSaid_`.
    QProcess* startGrab(WaylandSession& session) {
        const QString notReady = GlyphnabCore::Words::errorNotReady(QStringLiteral("Glyphnab"));
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 60000) {
            QProcess& grab = session.start(app, {QStringLiteral("grab")});
            const bool covered = waitFor(
                [&] {
                    TestSupport::drain(*app_);
                    return session.fullScreenWindowsOf(app_->processId()) >= 1 || TestSupport::ended(grab);
                },
                30000);
            if (covered && !TestSupport::ended(grab))
                return &grab;
            grabSaid_ = TestSupport::errorsOf(grab);
            if (TestSupport::ended(grab) && !QString::fromStdString(grabSaid_).contains(notReady))
                return nullptr;
            QThread::msleep(200);
        }
        return nullptr;
    }

    // What the app wrote to its standard error, and what the last grab that ended wrote.
    std::string said() { return grabSaid_ + TestSupport::errorsOf(*app_); }

    static bool waitFor(const std::function<bool()>& condition, int milliseconds) {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < milliseconds) {
            if (condition())
                return true;
            QThread::msleep(100);
        }
        return condition();
    }

    QTemporaryDir state_;
    QProcess* app_ = nullptr;
    std::string grabSaid_;
};

TEST_F(WaylandEndToEnd, TheGrabCommandCoversTheOutputWithThePortalsPictureAndEndsWithTheCaller) {
    WaylandSession session;
    start(session);
    if (HasFatalFailure() || IsSkipped())
        return;
    // The command waits for the pick; leaving the bus ends the pick with it.
    QProcess* grab = startGrab(session);
    ASSERT_NE(grab, nullptr) << said();
    grab->kill();
    grab->waitForFinished(30000);
    EXPECT_TRUE(waitFor([&] { return session.fullScreenWindowsOf(app_->processId()) == 0; }, 30000));
    // No screenshot stays behind where the portal left it.
    const QStringList pictures = QDir(session.environment().value(QStringLiteral("HOME")))
                                     .entryList({QStringLiteral("*.png")}, QDir::Files);
    EXPECT_TRUE(pictures.isEmpty()) << pictures.join(u' ').toStdString();
}

#ifdef GLYPHNAB_WL_POINTER_PATH
TEST_F(WaylandEndToEnd, TheGrabCommandAndADragPutTheTextOnTheClipboard) {
    WaylandSession session;
    if (!session.isRunning())
        GTEST_SKIP() << session.error().toStdString();
    // The done notice hides by itself a few seconds on: followed from sway's events, it is
    // seen however late the test looks.
    MappedWindows mapped(session);
    ASSERT_TRUE(mapped.waitUntilListening(session, helper)) << mapped.seen().toStdString();
    start(session);
    if (HasFatalFailure() || IsSkipped())
        return;
    QProcess* started = startGrab(session);
    ASSERT_NE(started, nullptr) << said();
    QProcess& grab = *started;
    const auto dragged = session.run(QStringLiteral(GLYPHNAB_WL_POINTER_PATH),
                                     {QStringLiteral("1280"), QStringLiteral("800"), QStringLiteral("5"),
                                      QStringLiteral("5"), QStringLiteral("700"), QStringLiteral("90")});
    ASSERT_EQ(dragged.exitCode, 0) << dragged.err.toStdString();
    ASSERT_TRUE(TestSupport::waitForEnd(grab, std::chrono::seconds(90), *app_)) << TestSupport::errorsOf(*app_);
    EXPECT_EQ(QString::fromUtf8(grab.readAllStandardOutput()).trimmed(), QStringLiteral("Glyphnab reads Wayland"))
        << grab.readAllStandardError().toStdString();
    const auto copied = session.clipboardText();
    ASSERT_TRUE(copied.has_value());
    EXPECT_EQ(copied->trimmed(), QStringLiteral("Glyphnab reads Wayland"));
    // The overlay is gone and the done notice showed, floating: a tiled one would take half
    // the workspace.
    EXPECT_TRUE(waitFor([&] { return session.fullScreenWindowsOf(app_->processId()) == 0; }, 30000));
    EXPECT_TRUE(waitFor([&] { return session.windowsOf(app_->processId(), true) == 1; }, 30000));
    EXPECT_TRUE(mapped.waitForWindowAfterOneWent(app_->processId())) << mapped.seen().toStdString();
}
#endif

// A Wayland client sees the clipboard only while it has the keyboard; the grab under the
// clipboard route reads it while another app has it.
TEST_F(WaylandEndToEnd, TheClipboardRouteReadsThePictureWhileAnotherAppHasTheFocus) {
    WaylandSession session;
    start(session, R"({"onboarded":true,"route":"clipboard"})");
    if (HasFatalFailure() || IsSkipped())
        return;
    ASSERT_TRUE(ClipboardPicture::offerOnWayland(session, ClipboardPicture::png(QStringLiteral("Pictures read aside"))));
    // The test's own window has the focus, as the app a person works in does.
    QProcess& other = session.start(helper, {QStringLiteral("window"), QStringLiteral("#ffffff"),
                                             QStringLiteral("Another app")});
    ASSERT_TRUE(TestSupport::waitForLine(other, QStringLiteral("painted"), std::chrono::seconds(60)));
    ASSERT_TRUE(waitFor([&] { return focusedPid(session) == other.processId(); }, 30000));
    TestSupport::CommandResult grab;
    waitFor(
        [&] {
            grab = session.run(app, {QStringLiteral("grab")}, std::chrono::seconds(120));
            return !grab.err.contains(QStringLiteral("isn't ready yet"));
        },
        120000);
    EXPECT_EQ(grab.exitCode, 0) << grab.err.toStdString();
    EXPECT_EQ(grab.out.simplified(), QStringLiteral("Pictures read aside")) << grab.err.toStdString();
    // Copied with the focus still elsewhere.
    const auto copied = session.clipboardText();
    ASSERT_TRUE(copied.has_value());
    EXPECT_EQ(copied->simplified(), QStringLiteral("Pictures read aside"));
}

#ifdef GLYPHNAB_WL_POINTER_PATH
// sway has no tray: nothing would quit the app but its windows, which carry the main menu.
TEST_F(WaylandEndToEnd, WithoutATrayTheWindowsCarryTheMainMenuAndItsQuitEndsTheApp) {
    WaylandSession session;
    start(session);
    if (HasFatalFailure() || IsSkipped())
        return;
    // Started again, the app opens Settings.
    session.run(app, {}, std::chrono::seconds(60));
    QRect window;
    ASSERT_TRUE(waitFor([&] { return !(window = contentOf(session, app_->processId())).isEmpty(); }, 60000))
        << TestSupport::errorsOf(*app_);
    const auto click = [&](const QPoint& at) {
        const auto clicked = session.run(QStringLiteral(GLYPHNAB_WL_POINTER_PATH),
                                         {QStringLiteral("1280"), QStringLiteral("800"), QString::number(at.x()),
                                          QString::number(at.y()), QString::number(at.x()), QString::number(at.y())});
        ASSERT_EQ(clicked.exitCode, 0) << clicked.err.toStdString();
    };
    // The bar at the window's top names the app menu, Edit and Window. Looked for where the
    // window is now: a loaded sway may place it again after its first frame.
    std::vector<std::pair<QString, QRect>> bar;
    const auto barWords = [&] {
        QStringList words;
        for (const auto& [text, place] : bar)
            words << text;
        return words.join(u' ').toStdString();
    };
    ASSERT_TRUE(waitFor(
        [&] {
            if (const QRect now = contentOf(session, app_->processId()); !now.isEmpty())
                window = now;
            bar = wordsIn(session, QRect(window.topLeft(), QSize(window.width(), 40)));
            return wordAt(bar, QStringLiteral("Glyphnab")) && wordAt(bar, QStringLiteral("Edit")) &&
                   wordAt(bar, QStringLiteral("Window"));
        },
        60000))
        << "the bar at " << window.x() << "," << window.y() << " " << window.width() << "x" << window.height()
        << " reads: " << barWords();
    click(wordAt(bar, QStringLiteral("Glyphnab"))->center());
    std::vector<std::pair<QString, QRect>> menu;
    ASSERT_TRUE(waitFor(
        [&] {
            menu = wordsIn(session, QRect(window.topLeft(), QSize(window.width(), 200)));
            return wordAt(menu, QStringLiteral("Settings…")) || wordAt(menu, QStringLiteral("Quit"));
        },
        60000));
    const std::optional<QRect> quit = wordAt(menu, QStringLiteral("Quit"));
    ASSERT_TRUE(quit.has_value());
    click(quit->center());
    EXPECT_TRUE(app_->waitForFinished(60000)) << "the app still runs";
}
#endif

// Text from File asks in the desktop's own file chooser (the portal's, here GTK's), titled
// after the item, not in a dialog of Qt's titled "Open".
TEST_F(WaylandEndToEnd, TextFromFileOpensTheDesktopsFileChooserTitledAfterTheItem) {
    WaylandSession session;
    start(session);
    if (HasFatalFailure() || IsSkipped())
        return;
    session.start(app, {QStringLiteral("--read-file")});
    const auto chooser = [&] {
        const auto tree = session.swaymsg({QStringLiteral("-t"), QStringLiteral("get_tree")});
        qint64 owner = 0;
        std::function<void(const QJsonObject&)> find = [&](const QJsonObject& node) {
            if (node.value(QStringLiteral("name")).toString() == u"Text from File")
                owner = node.value(QStringLiteral("pid")).toInteger();
            for (const char* children : {"nodes", "floating_nodes"})
                for (const QJsonValue child : node.value(QLatin1String(children)).toArray())
                    find(child.toObject());
        };
        find(QJsonDocument::fromJson(tree.out.toUtf8()).object());
        return owner;
    };
    qint64 owner = 0;
    ASSERT_TRUE(waitFor([&] { return (owner = chooser()) != 0; }, 60000)) << TestSupport::errorsOf(*app_);
    EXPECT_NE(owner, app_->processId()) << "the desktop's chooser, not the app's own dialog";
    if (const QString shots = qEnvironmentVariable("GLYPHNAB_SHOTS"); !shots.isEmpty())
        session.run(QStringLiteral("grim"), {shots + QStringLiteral("/file-chooser-sway.png")});
}

TEST_F(WaylandEndToEnd, WithoutAPortalNoOverlayOpensAndTheCommandFailsWithAReason) {
    WaylandSession session(false);
    start(session);
    if (HasFatalFailure() || IsSkipped())
        return;
    // The app owns its name a moment before its model is up.
    TestSupport::CommandResult result;
    waitFor(
        [&] {
            result = session.run(app, {QStringLiteral("grab")}, std::chrono::seconds(30));
            return !result.err.contains(QStringLiteral("isn't ready yet"));
        },
        60000);
    EXPECT_EQ(session.fullScreenWindowsOf(app_->processId()), 0);
    EXPECT_TRUE(result.finished);
    EXPECT_NE(result.exitCode, 0) << result.out.toStdString();
    // What is missing is named; no permission is blamed.
    EXPECT_TRUE(result.err.contains(QStringLiteral("Screenshot backend"))) << result.err.toStdString();
    EXPECT_FALSE(result.err.contains(QStringLiteral("Screen Recording"))) << result.err.toStdString();
}

}  // namespace
