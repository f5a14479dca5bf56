/*
 * Tests the permission monitor against a probe whose answer the fixture flips and a manual clock
 * that moves only when a test advances it. Each test builds a monitor, steps the clock, and then
 * reads back how many probes ran, the granted state, the changes handed to onChange and the values
 * emitted by grantedChanged. Together the tests cover the one-second poll while the grant is
 * missing and its end once the grant lands. They also cover the delayed recheck, one probe at a
 * time when answers are slow, the cleanup when the monitor is dropped, and the remembered grant
 * behind grantLost.
 */
#include "ZantrelKit/GrantMemory.h"
#include "ZantrelUI/desktop/PermissionMonitor.h"

#include <QCoreApplication>
#include <QCoroTask>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using ZantrelKit::GrantWatch;
using ZantrelKit::Permission;
using ZantrelUI::PermissionMonitor;

// A permission the test flips, polled on a clock that moves only when told.
class PermissionMonitorTest : public ::testing::Test {
protected:
    // Moves the clock, then runs several passes of the event loop so that coroutines woken by the
    // clock can run their continuations and start any follow-up sleep before the test reads the
    // counters.
    void advance(std::chrono::milliseconds by) {
        clock.advance(by);
        // The sleepers resume on fresh events.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    // The probe counts each call and answers with switchOn as it is when the call runs, so a test
    // changes the grant just by flipping that flag. memory may stay null. Construction already
    // probes once, so probes is 1 before any clock step.
    std::unique_ptr<PermissionMonitor> make(ZantrelKit::DefaultsStore* memory = nullptr) {
        auto monitor = std::make_unique<PermissionMonitor>(
            Permission::screenRecording(), [this]() -> QCoro::Task<bool> {
                ++probes;
                co_return switchOn;
            },
            memory, &clock);
        // The two channels are recorded apart so a test can check each one; both stay empty when
        // an answer repeats.
        monitor->onChange = [this](GrantWatch::Change change) { changes.push_back(change); };
        QObject::connect(monitor.get(), &PermissionMonitor::grantedChanged,
                         [this](bool granted) { published.push_back(granted); });
        return monitor;
    }

    // Each monitor gets this clock by pointer, so the clock must outlive the monitors; they are
    // locals in the test bodies and are destroyed first.
    Platform::ManualClock clock{false};
    bool switchOn = false;
    int probes = 0;
    std::vector<GrantWatch::Change> changes;
    std::vector<bool> published;
};

TEST_F(PermissionMonitorTest, MissingPermissionPollsEverySecondUntilItLands) {
    const auto monitor = make();
    EXPECT_FALSE(monitor->granted());
    EXPECT_TRUE(monitor->isPolling());
    // The constructor's probe ran at once, and the next one waits a full second on the clock:
    // after 999 ms the count is still 1, and the last millisecond makes it 2.
    EXPECT_EQ(probes, 1);
    advance(std::chrono::milliseconds(999));
    EXPECT_EQ(probes, 1);
    advance(std::chrono::milliseconds(1));
    EXPECT_EQ(probes, 2);
    // The same answer twice: nothing published, nothing told.
    EXPECT_TRUE(published.empty());
    EXPECT_TRUE(changes.empty());

    // The next poll, a second later, sees the switch: the landing is both emitted and reported,
    // and polling stops.
    switchOn = true;
    advance(std::chrono::seconds(1));
    EXPECT_TRUE(monitor->granted());
    EXPECT_EQ(published, std::vector<bool>{true});
    EXPECT_EQ(changes, std::vector<GrantWatch::Change>{GrantWatch::Change::landed});
    EXPECT_FALSE(monitor->isPolling());
    // Five more seconds bring no probe and leave no sleeper on the clock, so the poll loop has
    // ended and is not idling.
    const int afterLanding = probes;
    advance(std::chrono::seconds(5));
    EXPECT_EQ(probes, afterLanding);
    EXPECT_EQ(clock.sleeperCount(), 0u);
}

TEST_F(PermissionMonitorTest, GrantedAtStartDoesNotPollAndAWithdrawalIsSeenOnTheRecheck) {
    switchOn = true;
    const auto monitor = make();
    EXPECT_TRUE(monitor->granted());
    EXPECT_FALSE(monitor->isPolling());
    EXPECT_TRUE(changes.empty());  // never at construction

    switchOn = false;
    advance(std::chrono::seconds(3));
    EXPECT_TRUE(monitor->granted());  // nobody looked

    // The recheck probes 400 ms later, not at once: at 399 ms the stale grant still stands, and at
    // 400 ms the loss is reported and the one-second poll starts again.
    monitor->recheckSoon();
    advance(std::chrono::milliseconds(399));
    EXPECT_TRUE(monitor->granted());
    advance(std::chrono::milliseconds(1));
    EXPECT_FALSE(monitor->granted());
    EXPECT_EQ(changes, std::vector<GrantWatch::Change>{GrantWatch::Change::lost});
    EXPECT_EQ(published, std::vector<bool>{false});
    EXPECT_TRUE(monitor->isPolling());
    const int before = probes;
    advance(std::chrono::seconds(1));
    EXPECT_EQ(probes, before + 1);
}

// A desktop that takes 2.5 s to answer: the monitor waits for each answer before it counts
// the next second, and a recheck meanwhile asks nothing more.
TEST_F(PermissionMonitorTest, ASlowProbeIsNeverAskedAgainWhileItsAnswerIsOut) {
    // out counts probes whose answer is still pending, and mostOut keeps its peak; a peak of 1
    // shows that no second probe started while one was out.
    int out = 0;
    int mostOut = 0;
    // Built directly rather than through make, so that the probe can sleep on the clock; because
    // the first answer is still pending, the monitor starts as not granted and without a poll.
    PermissionMonitor monitor(
        Permission::screenRecording(),
        [&]() -> QCoro::Task<bool> {
            ++probes;
            mostOut = std::max(mostOut, ++out);
            co_await clock.sleep(std::chrono::milliseconds(2500));
            --out;
            co_return switchOn;
        },
        nullptr, &clock);
    // Missing until the first answer, and no poll before it.
    EXPECT_FALSE(monitor.granted());
    EXPECT_FALSE(monitor.isPolling());
    // The recheck falls while the first probe is out, so after 2.5 s only that one probe has run.
    monitor.recheckSoon();
    advance(std::chrono::milliseconds(2500));
    EXPECT_EQ(probes, 1);
    EXPECT_TRUE(monitor.isPolling());
    // Fourteen half-second steps take the clock from 2.5 s to 9.5 s. With 2.5 s answers and a
    // one-second gap after each, probes start at 0, 3.5 and 7 s, and the third answers at exactly
    // 9.5 s.
    for (int step = 0; step < 14; ++step)
        advance(std::chrono::milliseconds(500));
    // Asked at 0, 3.5 and 7 s: each a second after the answer before.
    EXPECT_EQ(probes, 3);
    EXPECT_EQ(mostOut, 1);

    // switchOn is read after the probe's sleep. The probe started at 10.5 s answers at 13 s,
    // inside the eight steps that end at 13.5 s, so the grant lands and polling stops.
    switchOn = true;
    for (int step = 0; step < 8; ++step)
        advance(std::chrono::milliseconds(500));
    EXPECT_TRUE(monitor.granted());
    EXPECT_FALSE(monitor.isPolling());
}

// recheckSoon leaves two sleepers on the clock. Dropping the monitor and draining events must
// cancel both, and three more seconds must bring no probe.
TEST_F(PermissionMonitorTest, DroppingTheMonitorLeavesNoPollBehind) {
    auto monitor = make();
    monitor->recheckSoon();
    EXPECT_EQ(clock.sleeperCount(), 2u);
    monitor.reset();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(clock.sleeperCount(), 0u);
    const int before = probes;
    advance(std::chrono::seconds(3));
    EXPECT_EQ(probes, before);
}

// With a store, a grant seen at construction is written as true under the permission's GrantMemory
// key. grantLost probes again: it answers false while the switch is on, answers true once after it
// is turned off, and removes the key, so a second call finds no mark.
TEST_F(PermissionMonitorTest, RemembersGrantsAndReportsALossOnce) {
    ZantrelKit::MemoryDefaultsStore memory;
    switchOn = true;
    const auto monitor = make(&memory);
    EXPECT_EQ(memory.boolValue(ZantrelKit::GrantMemory::key(Permission::screenRecording())), true);
    EXPECT_FALSE(QCoro::waitFor(monitor->grantLost()));  // still on

    switchOn = false;
    EXPECT_TRUE(QCoro::waitFor(monitor->grantLost()));
    EXPECT_FALSE(QCoro::waitFor(monitor->grantLost()));  // the mark was cleared
    EXPECT_FALSE(memory.contains(ZantrelKit::GrantMemory::key(Permission::screenRecording())));
}

// Without a store no grant is remembered, so a withdrawal is not reported as a loss.
TEST_F(PermissionMonitorTest, WithoutMemoryNothingIsWrittenAndNothingIsLost) {
    switchOn = true;
    const auto monitor = make();
    switchOn = false;
    EXPECT_FALSE(QCoro::waitFor(monitor->grantLost()));
}

}  // namespace
