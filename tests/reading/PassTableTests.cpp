/*
 * Exercises runPasses on small tables over a Trail state, changesBetween's pairing of lines before
 * and after a pass, PassTrace's ordering by part, and the real band, cell and page tables. Trail
 * logs which passes ran and lets a pass request a stop mid-run; the editing table rewrites Trail's
 * lines so the trace has something to record. Runs are checked for table order, switched-off
 * passes, a stop before or during a run, and the change records each edit leaves.
 */
#include "platform/async/Cancellation.h"
#include "reading/PassRunner.h"
#include "reading/PassTrace.h"
#include "reading/Passes.h"

#include <gtest/gtest.h>

#include <set>
#include <stop_token>
#include <string>
#include <vector>

using namespace ZantrelReading;

namespace {

// `ran` logs pass names in call order; `stopAfterSecond`, when set, lets "second" stop the run
// from inside it; `lines` is what editing passes change and the trace compares.
struct Trail {
    std::vector<std::string> ran;
    std::stop_source* stopAfterSecond = nullptr;
    std::vector<LineWords> lines;
};

// Two word passes then a line pass: the expected order is the table's, not one sorted by stage.
constexpr Pass<Trail> trailPasses[] = {
    {"first", PassStage::word, "", [](Trail& t) { t.ran.push_back("first"); }},
    {"second", PassStage::word, "",
     [](Trail& t) {
         t.ran.push_back("second");
         if (t.stopAfterSecond != nullptr)
             t.stopAfterSecond->request_stop();
     }},
    {"third", PassStage::line, "", [](Trail& t) { t.ran.push_back("third"); }},
};

// A 20 by 10 box at `left` with top 0; line() moves it to the line's top.
WordBox word(const char* text, double left) { return {QString::fromUtf8(text), QRectF(left, 0, 20, 10), 0.9f}; }

// The box starts empty and grows by union to span every word.
LineWords line(std::vector<WordBox> words, double top = 0) {
    QRectF box;
    for (WordBox& w : words) {
        w.box.moveTop(top);
        box = box.united(w.box);
    }
    return {box, std::move(words)};
}

// "zeros" respells the first line's second word, "quiet" edits nothing and so should record
// nothing, and "drops" removes the first line: two changes in all.
constexpr Pass<Trail> editingPasses[] = {
    {"zeros", PassStage::glyph, "", [](Trail& t) { t.lines[0].words[1].text = QStringLiteral("09:06"); }},
    {"quiet", PassStage::word, "", [](Trail&) {}},
    {"drops", PassStage::line, "", [](Trail& t) { t.lines.erase(t.lines.begin()); }},
};

}  // namespace

TEST(PassRunner, RunsThePassesInTableOrderLeavingOutTheSwitchedOff) {
    Trail all;
    // No switch off and an empty stop token, so every pass runs and no stop can come.
    runPasses<Trail>(trailPasses, all, {}, {});
    EXPECT_EQ(all.ran, (std::vector<std::string>{"first", "second", "third"}));

    Trail some;
    PassSwitches switches;
    switches.off.insert("second");
    runPasses<Trail>(trailPasses, some, switches, {});
    EXPECT_EQ(some.ran, (std::vector<std::string>{"first", "third"}));
}

TEST(PassRunner, AStopRequestedDuringAPassEndsTheRunBeforeTheNext) {
    std::stop_source source;
    Trail trail;
    trail.stopAfterSecond = &source;
    // The stop is seen after "second" returns, so "third" never runs and the run ends in a
    // CancellationError.
    EXPECT_THROW(runPasses<Trail>(trailPasses, trail, {}, source.get_token()), Platform::CancellationError);
    EXPECT_EQ(trail.ran, (std::vector<std::string>{"first", "second"}));

    // Stopped before it starts, a reading runs no pass at all.
    Trail none;
    // The same source is already stopped, so the check before the first pass throws.
    EXPECT_THROW(runPasses<Trail>(trailPasses, none, {}, source.get_token()), Platform::CancellationError);
    EXPECT_TRUE(none.ran.empty());
}

TEST(PassTable, EveryPassHasAUniqueNameAndAPurpose) {
    std::set<std::string_view> names;
    std::size_t count = 0;
    const auto check = [&](const auto& passes) {
        for (const auto& pass : passes) {
            ++count;
            EXPECT_TRUE(names.insert(pass.name).second) << pass.name;
            EXPECT_FALSE(pass.purpose.empty()) << pass.name;
            EXPECT_NE(pass.run, nullptr) << pass.name;
            EXPECT_TRUE(isPassName(pass.name));
        }
    };
    check(bandPasses());
    check(cellPasses());
    check(pagePasses());
    // Equal only if no name repeats within or across the three tables.
    EXPECT_EQ(names.size(), count);
    EXPECT_FALSE(isPassName("no-such-pass"));
    EXPECT_FALSE(isPassName(""));
}

TEST(PassTrace, RecordsEachPassChangeWithItsPassTextsAndBox) {
    Trail trail;
    trail.lines = {line({word("at", 0), word("69:06", 30)}), line({word("next", 0)}, 20)};
    std::vector<PassChange> changes;
    runPasses<Trail>(editingPasses, trail, {}, {}, &changes);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].pass, "zeros");
    EXPECT_EQ(changes[0].stage, PassStage::glyph);
    EXPECT_EQ(changes[0].before, QStringLiteral("69:06"));
    EXPECT_EQ(changes[0].after, QStringLiteral("09:06"));
    // The box is the changed word's, at 30 and 20 wide, not the whole line's.
    EXPECT_EQ(changes[0].box, QRectF(30, 0, 20, 10));
    // A dropped line is recorded whole, with nothing after.
    EXPECT_EQ(changes[1].pass, "drops");
    // The dropped line's text is its words joined by spaces, as "zeros" left them.
    EXPECT_EQ(changes[1].before, QStringLiteral("at 09:06"));
    EXPECT_TRUE(changes[1].after.isEmpty());
}

TEST(PassTrace, LinesThatComeOrGoLeaveTheOthersPairedByTheirBoxes) {
    const LineWords a = line({word("one", 0)}, 0);
    const LineWords b = line({word("two", 0)}, 20);
    const LineWords c = line({word("three", 0)}, 40);
    LineWords bChanged = b;
    bChanged.words[0].text = QStringLiteral("too");
    const LineWords added = line({word("new", 0)}, 60);

    // "one" dropped, "two" respelled, a line added at the end.
    const std::vector<PassChange> changes = changesBetween({a, b, c}, {bChanged, c, added, line({word("x", 0)}, 80)});
    ASSERT_EQ(changes.size(), 4u);
    EXPECT_EQ(changes[0].before, QStringLiteral("one"));
    EXPECT_TRUE(changes[0].after.isEmpty());
    EXPECT_EQ(changes[1].before, QStringLiteral("two"));
    EXPECT_EQ(changes[1].after, QStringLiteral("too"));
    EXPECT_TRUE(changes[2].before.isEmpty());
    EXPECT_EQ(changes[2].after, QStringLiteral("new"));
    EXPECT_EQ(changes[3].after, QStringLiteral("x"));

    // A line whose words were split or joined is recorded whole.
    LineWords joined = line({word("at", 0), word("69:06", 30)});
    // One word against two: the line is recorded whole, with both texts.
    const std::vector<PassChange> whole = changesBetween({joined}, {line({word("at69:06", 0)})});
    ASSERT_EQ(whole.size(), 1u);
    EXPECT_EQ(whole[0].before, QStringLiteral("at 69:06"));
    EXPECT_EQ(whole[0].after, QStringLiteral("at69:06"));

    // Identical lines give no change.
    EXPECT_TRUE(changesBetween({a, b}, {a, b}).empty());
}

TEST(PassTrace, GivesTheChangesPartByPartWhateverOrderTheWorkersAddedThem) {
    PassTrace trace;
    // Parts are added out of order and part 2 adds nothing; changes() returns them by part number.
    trace.add(1, {{"second-band", PassStage::word, {}, QStringLiteral("a"), QStringLiteral("b")}});
    trace.add(0, {{"first-band", PassStage::word, {}, QStringLiteral("c"), QStringLiteral("d")}});
    trace.add(2, {});
    const std::vector<PassChange> all = trace.changes();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].pass, "first-band");
    EXPECT_EQ(all[1].pass, "second-band");
}
