// A desktop portal that takes 1.5 s to say whether it offers screenshots, as a busy desktop
// does: the permission's poll and a grab wait for its answer while the GUI thread goes on,
// and a portal without screenshots is named once it has answered.

#include "ZantrelKit/Permission.h"
#include "ZantrelUI/desktop/PermissionMonitor.h"
#include "capture/ScreenGrab.h"
#include "platform/screen/PortalScreenService.h"
#include "platform/screen/ScreenService.h"
#include "tests/Glyphnab/PrivateBus.h"
#include "tests/platform/FakePortal.h"
#include "tests/support/TestSupport.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// Beats every 20 ms on the GUI thread and keeps the longest time between two beats.
class Heartbeat {
public:
    Heartbeat() {
        QObject::connect(&timer_, &QTimer::timeout, [this] { longest_ = std::max(longest_, since_.restart()); });
        since_.start();
        timer_.start(20);
    }
    qint64 longestGap() const { return std::max(longest_, since_.elapsed()); }

private:
    QTimer timer_;
    QElapsedTimer since_;
    qint64 longest_ = 0;
};

// Longer than any beat of a GUI thread that turns, well short of the portal's 1.5 s.
constexpr qint64 turning = 750;

class SlowPortalTest : public testing::Test {
protected:
    void SetUp() override {
        if (!daemon_.isRunning())
            GTEST_SKIP() << "no dbus-daemon";
        portal_ = std::make_unique<FakePortal>(daemon_.connect(QStringLiteral("slow-portal")));
        ASSERT_TRUE(portal_->isServing());
        portal_->offerDelay = 1500ms;
        portal_->pictureFolder = folder_.path();
        const QDBusConnection client = daemon_.connect(QStringLiteral("slow-portal-client"));
        ASSERT_TRUE(client.isConnected());
        Platform::setScreenService(std::make_unique<Platform::PortalScreenService>(client));
    }
    void TearDown() override {
        Platform::setScreenService(nullptr);
        portal_.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("slow-portal-client"));
        QDBusConnection::disconnectFromBus(QStringLiteral("slow-portal"));
    }

    int offerQuestions() const { return static_cast<int>(portal_->seen().calls.count(QStringLiteral("Get"))); }

    PrivateBus::Daemon daemon_;
    QTemporaryDir folder_;
    std::unique_ptr<FakePortal> portal_;
};

QCoro::Task<> attempt(std::optional<std::string>& failure, bool& pictured) {
    try {
        const QImage picture = co_await ZantrelCapture::ScreenGrab::capture(QRectF(0, 0, 10, 10));
        pictured = !picture.isNull();
    } catch (const ZantrelCapture::ScreenGrab::CaptureError& error) {
        failure = error.what();
    }
}

TEST_F(SlowPortalTest, ThePermissionsPollWaitsForEachAnswerWhileTheAppTurns) {
    portal_->offersScreenshots = false;
    Heartbeat beat;
    ZantrelUI::PermissionMonitor monitor(ZantrelKit::Permission::screenRecording());
    EXPECT_FALSE(monitor.granted());
    // The first answer comes at 1.5 s, the poll asks a second later and is answered at 4 s;
    // a poll that did not wait would ask again at 3.5 s.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return offerQuestions() == 2; }, 10s));
    TestSupport::waitUntil([] { return false; }, 1600ms);
    EXPECT_EQ(portal_->seen().mostOffersOut, 1);
    EXPECT_LT(beat.longestGap(), turning);
    // Missing, and said so once the portal answered.
    EXPECT_FALSE(monitor.granted());
    EXPECT_TRUE(monitor.isPolling());
    EXPECT_TRUE(Platform::screenService().missing().contains(QStringLiteral("no screenshot service")));
}

TEST_F(SlowPortalTest, AGrabWaitsForTheAnswerWhileTheAppTurnsAndNamesAPortalWithoutScreenshots) {
    portal_->offersScreenshots = false;
    Heartbeat beat;
    QElapsedTimer took;
    took.start();
    std::optional<std::string> failure;
    bool pictured = false;
    auto refused = attempt(failure, pictured);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return failure.has_value() || pictured; }, 10s));
    EXPECT_GE(took.elapsed(), 1400);  // it had the portal's word
    ASSERT_TRUE(failure);
    EXPECT_NE(failure->find("no screenshot service"), std::string::npos) << *failure;
    EXPECT_FALSE(portal_->seen().calls.contains(QStringLiteral("Screenshot")));
    EXPECT_LT(beat.longestGap(), turning);

    // As slow, but offering screenshots: the grab goes on to its picture.
    portal_->offersScreenshots = true;
    QImage shown(QGuiApplication::primaryScreen()->virtualGeometry().size(), QImage::Format_RGB32);
    shown.fill(Qt::darkGreen);
    portal_->picture = shown;
    Heartbeat again;
    failure.reset();
    auto taken = attempt(failure, pictured);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return failure.has_value() || pictured; }, 10s));
    EXPECT_TRUE(pictured) << failure.value_or("");
    EXPECT_LT(again.longestGap(), turning);
}

}  // namespace
