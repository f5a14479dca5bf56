// The whole app under Xvfb: started onboarded from a state folder of its own, driven by
// its global shortcuts and the mouse through xdotool, its clipboard read back with xclip.

#include "tests/e2e/AppDriver.h"
#include "tests/e2e/ClipboardPicture.h"
#include "tests/support/BadInputs.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TestSupport.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

namespace {

// Pressing grabKeys opens the selector and copies the text it reads; otherKeys opens it too, but
// its test below expects a paragraph's wrapped lines to come back joined into one line.
const QString grabKeys = QStringLiteral("ctrl+shift+super+t");
const QString otherKeys = QStringLiteral("ctrl+shift+super+j");

// Uses the driver's default session of one 1280x800 screen; the centring check in the first test
// depends on that width, whose half is 640.
class AppEndToEnd : public TestSupport::AppDriver {};

TEST_F(AppEndToEnd, ShortcutAndDragCopyTheTextShowTheNoticeAndLeaveTheFocus) {
    const QString window = showText(QStringLiteral("Glyphnab copies visible text"));
    // The text window takes the focus before the app starts, so that the last check can compare
    // the focus after the grab with this one.
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
    const QString focusBefore = focusedWindow();
    QProcess& process = startApp();

    // On failure the app's standard error is printed, since a missing overlay usually means the
    // app failed to start or to register its keys.
    ASSERT_TRUE(pressUntilOverlay(grabKeys)) << process.readAllStandardError().toStdString();
    // The notice hides by itself a few seconds after it shows.
    QProcess& maps = watchMaps();
    // Drags from (5,5) to (600,80) over the text drawn at the window's top left; drag also passes
    // the midpoint (302,42), so the selector sees motion before the release.
    drag(5, 5, 600, 80);
    // With std::nullopt as the earlier value, any clipboard text ends the wait, because
    // clipboardChangedFrom returns the first text that is present and differs from it.
    const std::optional<QString> copied = clipboardChangedFrom(std::nullopt);
    ASSERT_TRUE(copied.has_value()) << process.readAllStandardError().toStdString();
    // Only the text is compared: trimmed drops surrounding whitespace such as a final newline.
    EXPECT_EQ(copied->trimmed(), QStringLiteral("Glyphnab copies visible text"));

    // The notice: a panel near the top of the screen, centred.
    EXPECT_TRUE(waitForMapped(maps, [](const TestSupport::WindowGeometry& panel) {
        // Accepts a window whose top is within 60 pixels of the screen's top and whose centre is
        // within 3 pixels of x=640; for example x=440 with width 400 gives a centre of exactly
        // 640.
        return panel.y < 60 && std::abs(panel.x + panel.width / 2 - 640) < 4;
    }));
    // Checked after the notice has shown, so neither the selector nor the notice may keep the
    // focus.
    EXPECT_EQ(focusedWindow(), focusBefore);
}

// The selector takes the keyboard while the keys are still down, so their release goes to
// it rather than to the root window; the next press must not pass for auto-repeat.
class HeldShortcut : public TestSupport::AppDriver, public testing::WithParamInterface<bool> {};

TEST_P(HeldShortcut, EveryHeldPressOfTheShortcutOpensTheSelector) {
    // The parameter decides whether xcompmgr runs before the app, so the selector is tested both
    // see-through and with a frozen screen.
    if (GetParam()) {
        // With a compositor the selector is see-through; without one it freezes the screen first.
        QProcess& compositor = session_.start(QStringLiteral("xcompmgr"));
        // waitForStarted only shows that the compositor process launched, not that it has taken
        // the screen.
        ASSERT_TRUE(compositor.waitForStarted(30000));
    }
    showText(QStringLiteral("Held like a hand holds it"));
    QProcess& process = startApp();
    // Waits until the app's object answers on the bus before pressing, so the app is fully up when
    // the shortcut goes in.
    ASSERT_TRUE(waitForBusName()) << process.readAllStandardError().toStdString();
    ASSERT_TRUE(pressUntilOverlay(grabKeys)) << process.readAllStandardError().toStdString();
    // Closes the selector that pressUntilOverlay opened, so the held presses below all start with
    // no selector up.
    xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
    ASSERT_TRUE(waitForWindowGone(overlayTitle));

    // Counts how many of four held presses open the selector; each one that opens is closed with
    // Escape and waited out before the next press, so no press lands on a selector that is still
    // up.
    auto fourHeldGrabs = [&](const std::optional<QString>& focus) {
        int opened = 0;
        for (int i = 0; i < 4; ++i) {
            // The given window is focused again before each press, because the selector that
            // opened last took the keyboard.
            if (focus)
                xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), *focus});
            holdKeys(grabKeys);
            if (session_.waitForWindow(overlayTitle)) {
                ++opened;
                xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
                EXPECT_TRUE(waitForWindowGone(overlayTitle));
            }
        }
        return opened;
    };
    // No window is focused on purpose in this round, so the presses reach whatever window has the
    // focus.
    EXPECT_EQ(fourHeldGrabs(std::nullopt), 4);

    // The same with one of the app's own windows focused.
    ASSERT_TRUE(session_.run(app, {}, std::chrono::seconds(60)).finished);
    const std::optional<QString> settings = session_.waitForWindow(QStringLiteral("Glyphnab Settings"));
    ASSERT_TRUE(settings);
    EXPECT_EQ(fourHeldGrabs(settings), 4);
    // After eight held grabs the first instance must still be running.
    EXPECT_EQ(process.state(), QProcess::Running);
}

// testing::Bool runs the test with false and then true; the generator turns each into a readable
// test name.
INSTANTIATE_TEST_SUITE_P(AppEndToEnd, HeldShortcut, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "WithACompositor" : "WithoutACompositor";
                         });

TEST_F(AppEndToEnd, TheOtherShortcutJoinsAParagraphsLines) {
    showText(QStringLiteral("The quick brown fox jumps\nover the lazy dog today"));
    QProcess& process = startApp();
    ASSERT_TRUE(pressUntilOverlay(otherKeys)) << process.readAllStandardError().toStdString();
    // The drag reaches y=120 so that it covers both lines of the text, not only the first.
    drag(5, 5, 600, 120);
    const std::optional<QString> copied = clipboardChangedFrom(std::nullopt);
    ASSERT_TRUE(copied.has_value());
    // The line break between "jumps" and "over" must come back as a single space.
    EXPECT_EQ(copied->trimmed(), QStringLiteral("The quick brown fox jumps over the lazy dog today"));
}

TEST_F(AppEndToEnd, EscapeLeavesTheClipboardAsItWas) {
    showText(QStringLiteral("Nothing of this is copied"));
    // The helper takes the clipboard with this text; its first output line is taken as the sign
    // that it owns the clipboard.
    QProcess& owner = session_.start(helper, {QStringLiteral("clip"), QStringLiteral("kept as it was")});
    ASSERT_TRUE(owner.waitForReadyRead(30000));
    QProcess& process = startApp();
    ASSERT_TRUE(pressUntilOverlay(grabKeys)) << process.readAllStandardError().toStdString();
    xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
    ASSERT_TRUE(waitForWindowGone(overlayTitle));
    // The Escape must leave the text owned by the helper untouched.
    EXPECT_EQ(session_.clipboardText(), QStringLiteral("kept as it was"));
    EXPECT_EQ(process.state(), QProcess::Running);
}

TEST_F(AppEndToEnd, GrabCommandDrivesTheRunningInstance) {
    showText(QStringLiteral("Asked for from the command line"));
    QProcess& process = startApp();
    ASSERT_TRUE(waitForBusName()) << process.readAllStandardError().toStdString();
    // Started instead of run, because the command waits for the drag below and prints the text it
    // read on its standard output.
    QProcess& command = session_.start(app, {QStringLiteral("grab")});
    ASSERT_TRUE(session_.waitForWindow(overlayTitle))
        << command.readAllStandardError().toStdString();
    drag(5, 5, 650, 80);
    // The command only ends once the running instance has finished the selection made by the drag.
    ASSERT_TRUE(command.waitForFinished(60000));
    EXPECT_EQ(command.exitCode(), 0) << command.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(command.readAllStandardOutput()).trimmed(),
              QStringLiteral("Asked for from the command line"));
}

// With the clipboard route the command does what the shortcut does: it reads the
// clipboard and ends with a message, without a selector waiting out its minute.
TEST_F(AppEndToEnd, GrabCommandUnderTheClipboardRouteEndsWithItsResult) {
    // Written before the app starts, so the app reads the clipboard route at launch.
    writePreferences(R"({"onboarded":true,"route":"clipboard"})");
    QProcess& owner = session_.start(helper, {QStringLiteral("clip"), QStringLiteral("words, no picture")});
    ASSERT_TRUE(owner.waitForReadyRead(30000));
    QProcess& process = startApp();
    ASSERT_TRUE(waitForBusName()) << process.readAllStandardError().toStdString();
    // Run with a time limit: finished stays false if the command is still waiting when the minute
    // is up.
    const auto command = session_.run(app, {QStringLiteral("grab")}, std::chrono::seconds(60));
    ASSERT_TRUE(command.finished) << "the command hangs";
    EXPECT_NE(command.exitCode, 0);
    EXPECT_TRUE(command.err.contains(QStringLiteral("No picture on the clipboard"))) << command.err.toStdString();
    // A short 300 ms look is enough to see that no selector opened for this route.
    EXPECT_FALSE(session_.waitForWindow(overlayTitle, std::chrono::milliseconds(300)));
    EXPECT_EQ(process.state(), QProcess::Running);
}

TEST_F(AppEndToEnd, GrabCommandUnderTheClipboardRouteReadsThePictureWhileAnotherAppHasTheFocus) {
    writePreferences(R"({"onboarded":true,"route":"clipboard"})");
    showText(QStringLiteral("Another app"));
    const QString picture = state_.filePath(QStringLiteral("copied.png"));
    QFile file(picture);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The picture file lives in the state folder, so it is removed together with the app's state.
    file.write(ClipboardPicture::png(QStringLiteral("Pictures read aside")));
    file.close();
    // xclip stays in the foreground with -quiet and keeps serving the PNG as the clipboard owner,
    // so it is started and not run to the end.
    session_.start(QStringLiteral("xclip"), {QStringLiteral("-quiet"), QStringLiteral("-selection"), QStringLiteral("clipboard"),
                                             QStringLiteral("-t"), QStringLiteral("image/png"), QStringLiteral("-i"), picture});
    QProcess& process = startApp();
    ASSERT_TRUE(waitForBusName()) << process.readAllStandardError().toStdString();
    // Two minutes are allowed, because the picture is read from the clipboard while another window
    // has the focus.
    const auto command = session_.run(app, {QStringLiteral("grab")}, std::chrono::seconds(120));
    ASSERT_TRUE(command.finished) << "the command hangs";
    EXPECT_EQ(command.exitCode, 0) << command.err.toStdString();
    // simplified folds any line breaks and repeated spaces in the text that was read into single
    // spaces before comparing.
    EXPECT_EQ(command.out.simplified(), QStringLiteral("Pictures read aside")) << command.err.toStdString();
}

TEST_F(AppEndToEnd, AFileGivenToASecondStartIsReadByTheRunningOne) {
    const QString pdf = state_.filePath(QStringLiteral("letter.pdf"));
    {
        QPdfWriter writer(pdf);
        QPainter painter(&writer);
        QFont font = painter.font();
        font.setPointSize(14);
        painter.setFont(font);
        painter.drawText(QPointF(200, 600), QStringLiteral("Portable document text"));
    }
    QProcess& process = startApp();
    ASSERT_TRUE(waitForBusName()) << process.readAllStandardError().toStdString();
    // The file path is the only argument; the second start hands the file over and ends, and the
    // running instance puts the file's text on the clipboard.
    const auto second = session_.run(app, {pdf}, std::chrono::seconds(60));
    EXPECT_TRUE(second.finished);
    EXPECT_EQ(second.exitCode, 0) << second.err.toStdString();
    const std::optional<QString> copied = clipboardChangedFrom(std::nullopt);
    ASSERT_TRUE(copied.has_value()) << process.readAllStandardError().toStdString();
    EXPECT_EQ(copied->trimmed(), QStringLiteral("Portable document text"));
    EXPECT_EQ(process.state(), QProcess::Running);
}

TEST_F(AppEndToEnd, ASecondStartWithoutFilesOpensSettingsInTheRunningOneAndEnds) {
    QProcess& process = startApp();
    ASSERT_TRUE(waitForBusName()) << process.readAllStandardError().toStdString();
    const auto second = session_.run(app, {}, std::chrono::seconds(60));
    EXPECT_TRUE(second.finished);
    EXPECT_EQ(second.exitCode, 0) << second.err.toStdString();
    const std::optional<QString> settings = session_.waitForWindow(QStringLiteral("Glyphnab Settings"));
    ASSERT_TRUE(settings);
    // Ctrl+W closes it; without its last window the app keeps running.
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), *settings});
    // Focus first, so the key press reaches the settings window and not the text window.
    xdotool({QStringLiteral("key"), QStringLiteral("ctrl+w")});
    EXPECT_TRUE(waitForWindowGone(QStringLiteral("Glyphnab Settings")));
    // If waitForFinished(1000) returns false, the app is still running a second after its last
    // window closed.
    EXPECT_FALSE(process.waitForFinished(1000));  // it keeps running
}

TEST_F(AppEndToEnd, AFirstLaunchOpensTheFirstRunWindow) {
    // Removing the file drops the onboarded preference that SetUp wrote, so the app starts as on a
    // first launch.
    QFile::remove(state_.filePath(QStringLiteral("defaults")));  // never onboarded
    QProcess& process = startApp();
    EXPECT_TRUE(session_.waitForWindow(QStringLiteral("Glyphnab"))) << process.readAllStandardError().toStdString();
}

}  // namespace

TEST_F(AppEndToEnd, APictureBuiltToStallTheDecoderLeavesTheAppAnswering) {
    QProcess& process = startApp();
    ASSERT_TRUE(waitForBusName()) << process.readAllStandardError().toStdString();
    // Connects to the session's own bus under a private connection name, which is released again
    // at the end of the test.
    const QString address = session_.environment().value(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    QDBusConnection bus = QDBusConnection::connectToBus(address, QStringLiteral("bomb-caller"));
    ASSERT_TRUE(bus.isConnected());
    // Each call blocks for at most 60 s and returns the reply together with the milliseconds it
    // took.
    const auto timedCall = [&bus](const QString& interface, const QString& method, const QVariantList& arguments) {
        QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.glyphnab.Glyphnab"),
                                                           QStringLiteral("/org/glyphnab/Glyphnab"), interface, method);
        call.setArguments(arguments);
        QElapsedTimer clock;
        clock.start();
        const QDBusMessage reply = bus.call(call, QDBus::Block, 60'000);
        return std::pair{reply, clock.elapsed()};
    };
    const QString glyphnab = QStringLiteral("org.glyphnab.Glyphnab");
    // Drawn until the picture's time budget ends it.
    const auto [copied, copyTook] = timedCall(
        glyphnab, QStringLiteral("CopyText"),
        {QStringList(), BadInputs::svgWithDashedPaths(20'000), QStringLiteral("image/svg+xml")});
    // The copy is answered within a second although drawing 20,000 dashed paths takes far longer,
    // so the reading goes on after the reply.
    EXPECT_EQ(copied.type(), QDBusMessage::ReplyMessage) << copied.errorMessage().toStdString();
    EXPECT_LT(copyTook, 1000);
    // Every call while it is drawn is answered at once: another copy is refused as busy.
    const QByteArray picture = BadInputs::encoded(BadInputs::textPicture(QStringLiteral("Hello")), "PNG");
    int busyAnswers = 0;
    QElapsedTimer whole;
    whole.start();
    // Past the picture's budget the reading has ended, however busy the machine.
    while (whole.elapsed() < 120'000) {
        const auto [answered, answerTook] =
            timedCall(QStringLiteral("org.freedesktop.DBus.Introspectable"), QStringLiteral("Introspect"), {});
        EXPECT_EQ(answered.type(), QDBusMessage::ReplyMessage);
        EXPECT_LT(answerTook, 1000);
        const auto [again, againTook] =
            timedCall(glyphnab, QStringLiteral("CopyText"), {QStringList(), picture, QStringLiteral("image/png")});
        EXPECT_LT(againTook, 1000);
        // Any other answer, a success or a different error, means the first reading has ended and
        // stops the loop.
        if (again.type() != QDBusMessage::ErrorMessage || !again.errorMessage().contains(u"still reading"))
            break;
        ++busyAnswers;
        QThread::msleep(250);
    }
    // At least one busy answer shows that the calls were made while the picture was still being
    // read.
    EXPECT_GT(busyAnswers, 0);
    EXPECT_LT(whole.elapsed(), 120'000);
    // And it still ends when asked to.
    process.terminate();
    EXPECT_TRUE(process.waitForFinished(20'000));
    QDBusConnection::disconnectFromBus(QStringLiteral("bomb-caller"));
}

TEST_F(AppEndToEnd, TwoStartsAtOnceLeaveOneAppAndTheOtherHandsItsRequestOver) {
    // The later start can find the name taken before the first has its object on the bus.
    for (int attempt = 0; attempt < 10; ++attempt) {
        QProcess& first = startApp();
        QProcess& second = startApp();
        ASSERT_TRUE(TestSupport::waitUntil(
            [&] { return TestSupport::ended(first) || TestSupport::ended(second); },
            std::chrono::seconds(30)))
            << attempt;
        // The instance that ended first is the one that handed its request over; it must exit
        // normally with code 0.
        QProcess& ended = TestSupport::ended(first) ? first : second;
        QProcess& running = &ended == &first ? second : first;
        EXPECT_EQ(ended.exitStatus(), QProcess::NormalExit) << attempt;
        EXPECT_EQ(ended.exitCode(), 0) << attempt << ": " << ended.readAllStandardError().toStdString();
        EXPECT_EQ(running.state(), QProcess::Running) << attempt;
        // The remaining instance is ended so that the next attempt starts both instances from
        // scratch with the same state folder.
        running.terminate();
        EXPECT_TRUE(running.waitForFinished(20'000));
    }
}
