// The running app under the heaviest legitimate readings: several at once stay within
// their time and memory, the app hands back what they took, and a quit during one ends
// the app at once.

#include "tests/e2e/AppDriver.h"
#include "tests/support/DensePage.h"
#include "tests/support/ProcessWaits.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingReply>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <vector>

namespace {

using namespace std::chrono_literals;

class AppReadingBounds : public TestSupport::AppDriver {
protected:
    static void SetUpTestSuite() {
        pages = std::make_unique<QTemporaryDir>();
        for (const int pixelSize : {11, 14})
            DensePage::draw(QSize(4096, 4096), pixelSize).save(page(pixelSize));
        // A long strip, as a screenshot of a wide log: its lines run the page's width.
        DensePage::draw(QSize(16000, 1000), 12).save(page(12));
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

    // A session bus connection of the test's own to the app's bus.
    QDBusConnection caller(const QString& name) const {
        const QString address = session_.environment().value(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        return QDBusConnection::connectToBus(address, name);
    }

    static inline std::unique_ptr<QTemporaryDir> pages;
};

// Every core kept busy beside the app for as long as this lives.
class BusyCores {
public:
    BusyCores() {
        if (QStandardPaths::findExecutable(QStringLiteral("stress-ng")).isEmpty())
            return;
        stress_.start(QStringLiteral("stress-ng"), {QStringLiteral("--cpu"), QStringLiteral("8"), QStringLiteral("--timeout"),
                                                    QStringLiteral("120"), QStringLiteral("--quiet")});
        stress_.waitForStarted();
    }
    ~BusyCores() {
        if (stress_.state() == QProcess::NotRunning)
            return;
        stress_.terminate();
        if (!stress_.waitForFinished(5000))
            stress_.kill();
        stress_.waitForFinished(5000);
    }
    BusyCores(const BusyCores&) = delete;
    BusyCores& operator=(const BusyCores&) = delete;

private:
    QProcess stress_;
};

// Three dense pages sent at once, one of them a strip of long lines: each is answered with its text or with its file taking
// too long, within the time a reading is given; the app and its workers stay under 1 GB
// together meanwhile; and soon after the last answer the readings have stopped and the app
// holds little more than it did before them.
TEST_F(AppReadingBounds, ThreeDensePagesAtOnceStayWithinTheBoundsAndTheAppHandsTheirMemoryBack) {
    QProcess& app = startApp();
    ASSERT_TRUE(waitForBusName()) << app.readAllStandardError().toStdString();
    const auto pid = static_cast<long>(app.processId());
    QDBusConnection bus = caller(QStringLiteral("three-pages"));
    ASSERT_TRUE(bus.isConnected());
    const QList<int> sizes{11, 12, 14};
    std::vector<QDBusPendingCall> readings;
    QElapsedTimer clock;
    clock.start();
    for (const int pixelSize : sizes)
        readings.push_back(readText(bus, page(pixelSize)));

    long peakRss = 0;
    long peakPss = 0;
    std::vector<std::optional<qint64>> answeredAt(readings.size());
    while (clock.elapsed() < 90'000 &&
           std::any_of(answeredAt.begin(), answeredAt.end(), [](const auto& at) { return !at; })) {
        peakRss = std::max(peakRss, TestSupport::treeMemory(pid, "Rss"));
        peakPss = std::max(peakPss, TestSupport::treeMemory(pid, "Pss"));
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        for (std::size_t i = 0; i < readings.size(); ++i)
            if (!answeredAt[i] && readings[i].isFinished())
                answeredAt[i] = clock.elapsed();
        QThread::msleep(20);
    }
    const qint64 lastAnswer = clock.elapsed();
    for (std::size_t i = 0; i < readings.size(); ++i) {
        const QString name = QStringLiteral("dense-%1.png").arg(sizes[static_cast<qsizetype>(i)]);
        ASSERT_TRUE(answeredAt[i]) << name.toStdString() << " was never answered";
        // A reading's budget, 25 s from its call, with room for a loaded machine.
        EXPECT_LT(*answeredAt[i], 45'000) << name.toStdString();
        const QDBusPendingReply<QString> reply = readings[i];
        if (reply.isError()) {
            EXPECT_EQ(reply.error().message(), name + QStringLiteral(": took too long to read"));
        } else {
            EXPECT_GT(reply.value().size(), 20'000) << name.toStdString();
            EXPECT_TRUE(reply.value().contains(u"Settings") && reply.value().contains(u"Clipboard"))
                << name.toStdString();
        }
    }
    EXPECT_LT(peakRss, 1024 * 1024) << peakRss << " KB (proportional " << peakPss << " KB)";

    // Back to little within 10 s of the last answer: no reading goes on past its answer,
    // and the engines and pages it took are given back.
    long rss = TestSupport::treeMemory(pid, "Rss");
    while (rss >= 150 * 1024 && clock.elapsed() - lastAnswer < 10'000) {
        QThread::msleep(100);
        rss = TestSupport::treeMemory(pid, "Rss");
    }
    EXPECT_LT(rss, 150 * 1024) << rss << " KB";
    const long ticks = TestSupport::cpuTicks(pid);
    QThread::sleep(2);
    // A reading running on would take every core for those two seconds; engines loading
    // for the next grab, or the warm-up, take a fraction of one.
    EXPECT_LT(TestSupport::cpuTicks(pid) - ticks, std::max(2, QThread::idealThreadCount()) * sysconf(_SC_CLK_TCK));
    QDBusConnection::disconnectFromBus(QStringLiteral("three-pages"));
}

TEST_F(AppReadingBounds, TerminationDuringAReadingEndsTheAppWithinASecondOnBusyCores) {
    QProcess& app = startApp();
    ASSERT_TRUE(waitForBusName()) << app.readAllStandardError().toStdString();
    const BusyCores busy;
    QDBusConnection bus = caller(QStringLiteral("quitting-caller"));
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
