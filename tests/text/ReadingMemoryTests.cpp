// Readings in flight share a cap on memory: the one that would pass it waits its turn.

#include "platform/async/Cancellation.h"
#include "platform/recognition/ReadingMemory.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <optional>
#include <thread>

using Platform::Recognition::ReadingMemory;
using namespace std::chrono_literals;

namespace {

// A reading on a thread of its own, holding its share until it is let go.
class Reading {
public:
    Reading(ReadingMemory& memory, std::int64_t bytes)
        : wasEntered_(entered_.get_future().share()),
          thread_([this, &memory, bytes] {
              const ReadingMemory::Share share = memory.enter(bytes);
              entered_.set_value();
              release_.get_future().wait();
          }) {}
    ~Reading() { end(); }
    Reading(const Reading&) = delete;
    Reading& operator=(const Reading&) = delete;

    bool entered(std::chrono::milliseconds within) {
        return wasEntered_.wait_for(within) == std::future_status::ready;
    }
    void end() {
        if (!thread_.joinable())
            return;
        release_.set_value();
        thread_.join();
    }

private:
    std::promise<void> entered_;
    std::promise<void> release_;
    std::shared_future<void> wasEntered_;
    std::thread thread_;
};

}  // namespace

TEST(ReadingMemory, AReadingPastTheCapWaitsForTheOnesInFlightAndALargeOneRunsAlone) {
    ReadingMemory memory(100);
    Reading first(memory, 60);
    ASSERT_TRUE(first.entered(10s));
    // Fits beside the first.
    Reading small(memory, 40);
    ASSERT_TRUE(small.entered(10s));
    EXPECT_EQ(memory.inFlight(), 100);

    Reading waiting(memory, 30);
    EXPECT_FALSE(waiting.entered(200ms));
    first.end();
    // It goes in as soon as the first hands its share back.
    EXPECT_TRUE(waiting.entered(10s));
    EXPECT_EQ(memory.inFlight(), 70);

    // Larger than the whole cap: waits until nothing else is in flight, then runs.
    Reading huge(memory, 500);
    EXPECT_FALSE(huge.entered(200ms));
    small.end();
    EXPECT_FALSE(huge.entered(200ms));
    waiting.end();
    EXPECT_TRUE(huge.entered(10s));
    EXPECT_EQ(memory.inFlight(), 500);
    huge.end();
    EXPECT_EQ(memory.inFlight(), 0);
}

TEST(ReadingMemory, AWaitEndsOnAStopAndAReadingOnItsOwnThreadNeverWaitsForItself) {
    ReadingMemory memory(100);
    const ReadingMemory::Share held = memory.enter(100);
    // The same thread asks again, as a pass reading part of its page anew does.
    const ReadingMemory::Share again = memory.enter(50);
    EXPECT_EQ(again.bytes(), 0);

    std::stop_source stop;
    auto waiting = std::async(std::launch::async, [&memory, token = stop.get_token()] {
        try {
            (void)memory.enter(10, token);
            return false;
        } catch (const Platform::CancellationError&) {
            return true;
        }
    });
    EXPECT_EQ(waiting.wait_for(200ms), std::future_status::timeout);
    stop.request_stop();
    ASSERT_EQ(waiting.wait_for(10s), std::future_status::ready);
    EXPECT_TRUE(waiting.get());
    EXPECT_EQ(memory.inFlight(), 100);
}

TEST(ReadingMemory, WhatALargeReadingHeldIsHandedBackWhenTheLastReadingEnds) {
    int handedBack = 0;
    ReadingMemory memory(std::int64_t{1} << 40, [&handedBack] { ++handedBack; });
    {
        Reading small(memory, 1 << 20);
        ASSERT_TRUE(small.entered(10s));
    }
    // A screen region's reading keeps its engines for the next grab.
    EXPECT_EQ(handedBack, 0);
    {
        Reading large(memory, std::int64_t{400} << 20);
        ASSERT_TRUE(large.entered(10s));
        Reading beside(memory, 1 << 20);
        ASSERT_TRUE(beside.entered(10s));
        large.end();
        // Another reading still runs.
        EXPECT_EQ(handedBack, 0);
    }
    EXPECT_EQ(handedBack, 1);
}
