#pragma once

// Recognition holds memory by the size of its picture: the engines' page copies, their
// layout and the ink shapes of every band. Readings started together share one cap: a
// reading that would pass it waits for the ones in flight to end, and a reading larger
// than the cap still runs, alone.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <stop_token>

namespace Platform::Recognition {

class ReadingMemory {
public:
    // `handBack` runs when the last reading in flight ends after a large one.
    explicit ReadingMemory(std::int64_t capacity, std::function<void()> handBack = {})
        : capacity_(capacity), handBack_(std::move(handBack)) {}

    // The process's cap on the readings in flight.
    static ReadingMemory& shared();

    // What a reading of a picture of this many pixels is judged to hold at its peak.
    static std::int64_t estimate(std::int64_t pixels);

    // Memory held for one reading; handed back when it ends.
    class Share {
    public:
        Share(ReadingMemory* owner, std::int64_t bytes) : owner_(owner), bytes_(bytes) {}
        Share(Share&& other) noexcept : owner_(other.owner_), bytes_(other.bytes_) { other.owner_ = nullptr; }
        Share& operator=(Share&&) = delete;
        Share(const Share&) = delete;
        Share& operator=(const Share&) = delete;
        ~Share();

        std::int64_t bytes() const { return bytes_; }

    private:
        ReadingMemory* owner_;
        std::int64_t bytes_;
    };

    // Waits until `bytes` fit beside the readings in flight, or none is in flight. Throws
    // CancellationError when `stop` is requested while it waits.
    Share enter(std::int64_t bytes, std::stop_token stop = {});

    std::int64_t inFlight() const;
    std::int64_t capacity() const { return capacity_; }

private:
    void leave(std::int64_t bytes);

    const std::int64_t capacity_;
    const std::function<void()> handBack_;
    mutable std::mutex mutex_;
    std::condition_variable_any changed_;
    std::int64_t inFlight_ = 0;
    int readings_ = 0;
    // The largest share since nothing was in flight.
    std::int64_t largest_ = 0;
};

}  // namespace Platform::Recognition
