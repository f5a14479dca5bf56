#include "platform/async/Cancellation.h"
#include "reading/PassRunner.h"
#include "reading/Passes.h"

#include <gtest/gtest.h>

#include <set>
#include <stop_token>
#include <string>
#include <vector>

using namespace ZantrelReading;

namespace {

struct Trail {
    std::vector<std::string> ran;
    std::stop_source* stopAfterSecond = nullptr;
};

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

}  // namespace

TEST(PassRunner, RunsThePassesInTableOrderLeavingOutTheSwitchedOff) {
    Trail all;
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
    EXPECT_THROW(runPasses<Trail>(trailPasses, trail, {}, source.get_token()), Platform::CancellationError);
    EXPECT_EQ(trail.ran, (std::vector<std::string>{"first", "second"}));

    // Stopped before it starts, a reading runs no pass at all.
    Trail none;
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
    EXPECT_EQ(names.size(), count);
    EXPECT_FALSE(isPassName("no-such-pass"));
    EXPECT_FALSE(isPassName(""));
}
