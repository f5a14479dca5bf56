// Plasma's global keys through KGlobalAccel, against a service of the test's own on a
// private bus: the app's component and its actions, keys another component holds, the
// pressed signal, a service that keeps its answers, and when the session counts as Plasma's.

#include "platform/hotkeys/KGlobalAccelHotKeyService.h"
#include "tests/Glyphnab/PrivateBus.h"
#include "tests/platform/FakeGlobalAccel.h"
#include "tests/support/TestSupport.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

constexpr std::uint32_t control = 0x1000, option = 0x800, shift = 0x200, command = 0x100;
constexpr int ctrlShiftMetaT = (Qt::ControlModifier | Qt::ShiftModifier | Qt::MetaModifier | Qt::Key_T).toCombined();

class KGlobalAccelTest : public testing::Test {
protected:
    void SetUp() override {
        if (!daemon_.isRunning())
            GTEST_SKIP() << "no dbus-daemon";
        accel_ = std::make_unique<FakeGlobalAccel>(daemon_.connect(QStringLiteral("fake-kglobalaccel")));
        ASSERT_TRUE(accel_->isServing());
        client_ = std::make_unique<QDBusConnection>(daemon_.connect(QStringLiteral("kglobalaccel-client")));
        ASSERT_TRUE(client_->isConnected());
        service_ = std::make_unique<Platform::KGlobalAccelHotKeyService>(
            *client_, QStringLiteral("org.glyphnab.Glyphnab"), QStringLiteral("Glyphnab"));
        service_->installHandler([this](std::uint32_t id) { pressed_.push_back(id); });
        service_->installChangeHandler([this] { ++changes_; });
        service_->nameKey(1, "grab");
        service_->nameKey(2, "grabOther");
    }
    void TearDown() override {
        service_.reset();
        client_.reset();
        accel_.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("kglobalaccel-client"));
        QDBusConnection::disconnectFromBus(QStringLiteral("fake-kglobalaccel"));
    }

    PrivateBus::Daemon daemon_;
    std::unique_ptr<FakeGlobalAccel> accel_;
    std::unique_ptr<QDBusConnection> client_;
    std::unique_ptr<Platform::KGlobalAccelHotKeyService> service_;
    std::vector<std::uint32_t> pressed_;
    int changes_ = 0;

    // Whether every registration sent has its answer.
    bool settled() {
        return TestSupport::waitUntil([&] { return !service_->settling(); });
    }
};

TEST_F(KGlobalAccelTest, BindingsAreActionsOfTheAppsComponentAndFireByName) {
    EXPECT_EQ(service_->registerKey(17, control | shift | command, 1), Platform::HotKeyStatus::registered);
    EXPECT_EQ(service_->registerKey(38, control | shift | command, 2), Platform::HotKeyStatus::registered);
    EXPECT_EQ(service_->desk(), Platform::HotKeyDesk::grabs);
    ASSERT_TRUE(settled());
    EXPECT_EQ(changes_, 0) << "the service took what the registrations answered";

    const auto seen = accel_->seen();
    ASSERT_EQ(seen.registered.size(), 2);
    // Component, action, and the names System Settings shows for them.
    EXPECT_EQ(seen.registered[0].value(0), QStringLiteral("org.glyphnab.Glyphnab"));
    EXPECT_EQ(seen.registered[0].value(1), QStringLiteral("grab"));
    EXPECT_EQ(seen.registered[0].value(2), QStringLiteral("Glyphnab"));
    EXPECT_FALSE(seen.registered[0].value(3).isEmpty());
    EXPECT_EQ(seen.keys.at(QStringLiteral("grab")), QList<int>{ctrlShiftMetaT});
    // System Settings offers the app's keys back as its defaults.
    EXPECT_EQ(seen.defaults.at(QStringLiteral("grab")), QList<int>{ctrlShiftMetaT});

    accel_->press(QStringLiteral("org.glyphnab.Glyphnab"), QStringLiteral("grabOther"));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return pressed_.size() == 1; }));
    EXPECT_EQ(pressed_.front(), 2u);

    // Another app's action of the same name is not ours; a taken-back key does not fire.
    service_->unregisterKey(1);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return accel_->seen().inactive.contains(QStringLiteral("grab")); }));
    accel_->press(QStringLiteral("org.kde.spectacle"), QStringLiteral("grabOther"));
    accel_->press(QStringLiteral("org.glyphnab.Glyphnab"), QStringLiteral("grab"));
    accel_->press(QStringLiteral("org.glyphnab.Glyphnab"), QStringLiteral("grabOther"));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return pressed_.size() == 2; }));
    EXPECT_EQ(pressed_.back(), 2u);
}

TEST_F(KGlobalAccelTest, KeysAnotherComponentHoldsAreRefusedOnceAnsweredAndKeysWithoutASymbolAtOnce) {
    accel_->holdElsewhere(ctrlShiftMetaT);
    EXPECT_EQ(service_->registerKey(17, control | shift | command, 1), Platform::HotKeyStatus::registered);
    ASSERT_TRUE(settled());
    // The answer differs from the first one: registered again, the keys are refused.
    EXPECT_EQ(changes_, 1);
    EXPECT_EQ(service_->registerKey(17, control | shift | command, 1), Platform::HotKeyStatus::refused);
    ASSERT_TRUE(settled());
    EXPECT_EQ(changes_, 1) << "the same answer again changes nothing";
    accel_->press(QStringLiteral("org.glyphnab.Glyphnab"), QStringLiteral("grab"));
    // F5 has no letter or digit; a number never named has no action.
    EXPECT_EQ(service_->registerKey(96, control, 2), Platform::HotKeyStatus::unavailable);
    EXPECT_EQ(service_->registerKey(38, control, 9), Platform::HotKeyStatus::unavailable);
    EXPECT_EQ(service_->registerKey(38, option, 2), Platform::HotKeyStatus::registered);
    ASSERT_TRUE(settled());
    accel_->press(QStringLiteral("org.glyphnab.Glyphnab"), QStringLiteral("grabOther"));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !pressed_.empty(); }));
    EXPECT_EQ(pressed_, std::vector<std::uint32_t>{2u});
}

// A compositor too busy to answer holds up nothing: the registration returns at once, and
// its calls go out in order once the service answers.
TEST_F(KGlobalAccelTest, AServiceThatKeepsItsAnswersHoldsNoRegistrationUp) {
    accel_->holdAnswers();
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(service_->registerKey(17, control | shift | command, 1), Platform::HotKeyStatus::registered);
    EXPECT_EQ(service_->registerKey(38, control | shift | command, 2), Platform::HotKeyStatus::registered);
    service_->unregisterKey(2);
    EXPECT_LT(timer.elapsed(), 500);
    EXPECT_TRUE(service_->settling());
    // The event loop runs meanwhile.
    bool ran = false;
    QTimer::singleShot(0, [&] { ran = true; });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return ran; }));

    accel_->answer();
    ASSERT_TRUE(settled());
    ASSERT_TRUE(TestSupport::waitUntil([&] { accel_->answer(); return accel_->seen().keys.contains(QStringLiteral("grab")); }));
    EXPECT_EQ(changes_, 0);
    // The key taken back before its answer came is never made live.
    EXPECT_FALSE(accel_->seen().keys.contains(QStringLiteral("grabOther")));
    accel_->press(QStringLiteral("org.glyphnab.Glyphnab"), QStringLiteral("grab"));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !pressed_.empty(); }));
    EXPECT_EQ(pressed_, std::vector<std::uint32_t>{1u});
}

TEST_F(KGlobalAccelTest, OnlyAPlasmaSessionWithKGlobalAccelRunningCountsAsPlasma) {
    const QByteArray before = qgetenv("XDG_CURRENT_DESKTOP");
    qputenv("XDG_CURRENT_DESKTOP", "KDE");
    EXPECT_TRUE(QCoro::waitFor(Platform::plasmaGlobalAccelRuns(*client_)));
    qputenv("XDG_CURRENT_DESKTOP", "ubuntu:GNOME");
    EXPECT_FALSE(QCoro::waitFor(Platform::plasmaGlobalAccelRuns(*client_)));
    qputenv("XDG_CURRENT_DESKTOP", "KDE");
    accel_.reset();
    EXPECT_FALSE(QCoro::waitFor(Platform::plasmaGlobalAccelRuns(*client_)));
    qputenv("XDG_CURRENT_DESKTOP", before);
}

TEST(KGlobalAccelKey, IsQtsKeyCodeWithQtsModifierBits) {
    EXPECT_EQ(Platform::kglobalaccelKey(17, control | shift | command), ctrlShiftMetaT);
    EXPECT_EQ(Platform::kglobalaccelKey(18, option), (Qt::AltModifier | Qt::Key_1).toCombined());
    EXPECT_FALSE(Platform::kglobalaccelKey(122, control).has_value());
}

}  // namespace
