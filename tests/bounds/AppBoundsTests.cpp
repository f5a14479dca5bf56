// The running app under the heaviest legitimate reading: a quit during it ends the app
// at once.

#include "tests/e2e/AppDriver.h"
#include "tests/support/DensePage.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>

namespace {

using namespace std::chrono_literals;

class AppReadingBounds : public TestSupport::AppDriver {
protected:
    static void SetUpTestSuite() {
        pages = std::make_unique<QTemporaryDir>();
        for (const int pixelSize : {11, 14})
            DensePage::draw(QSize(4096, 4096), pixelSize).save(page(pixelSize));
    }
    static void TearDownTestSuite() { pages.reset(); }
    static QString page(int pixelSize) { return pages->filePath(QStringLiteral("dense-%1.png").arg(pixelSize)); }

    QDBusPendingCall readText(QDBusConnection& bus, const QString& file) const {
        QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.glyphnab.Glyphnab"),
                                                           QStringLiteral("/org/glyphnab/Glyphnab"),
                                                           QStringLiteral("org.glyphnab.Glyphnab"), QStringLiteral("ReadText"));
        call.setArguments({QStringList{file}});
        return bus.asyncCall(call, 300'000);
    }

    static inline std::unique_ptr<QTemporaryDir> pages;
};

TEST_F(AppReadingBounds, TerminationDuringAReadingEndsTheAppWithinASecond) {
    QProcess& app = startApp();
    ASSERT_TRUE(waitForBusName()) << app.readAllStandardError().toStdString();
    const QString address = session_.environment().value(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    QDBusConnection bus = QDBusConnection::connectToBus(address, QStringLiteral("quitting-caller"));
    ASSERT_TRUE(bus.isConnected());
    QDBusPendingCall reading = readText(bus, page(11));
    // Well into the recognition: the app's threads busy reading, not yet done.
    QThread::sleep(4);
    ASSERT_FALSE(reading.isFinished());
    QElapsedTimer clock;
    clock.start();
    ::kill(static_cast<pid_t>(app.processId()), SIGTERM);
    const bool ended = app.waitForFinished(10'000);
    const qint64 took = clock.elapsed();
    EXPECT_TRUE(ended);
    EXPECT_LT(took, 1000);
    EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
    QDBusConnection::disconnectFromBus(QStringLiteral("quitting-caller"));
}

}  // namespace
