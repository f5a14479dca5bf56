#include "platform/recognition/ReadingMemory.h"

#include "platform/async/Cancellation.h"
#include "platform/recognition/TesseractEngine.h"

#include <algorithm>

namespace Platform::Recognition {

namespace {

// What the readings in flight may hold together, beside the engines' models: a page of
// 16 megapixels fits, and a second one waits for it.
constexpr std::int64_t sharedCapacity = std::int64_t{640} << 20;
// Per picture pixel at the peak, measured on dense pages of small text: the page in gray,
// its bands scaled for the recognizer, and the recognizer's own page copies in flight.
constexpr std::int64_t bytesPerPixel = 24;
// Below this a reading is a screen region: its engines stay for the next grab.
constexpr std::int64_t handBackAbove = std::int64_t{64} << 20;

// A reading that asks again on the thread that holds its share (a pass that reads a part
// of its page anew) must not wait for itself.
thread_local int sharesHeld = 0;

}  // namespace

ReadingMemory& ReadingMemory::shared() {
    // The engines a large reading loaded and the pages it freed go back at once, not
    // after the engines' rest.
    static ReadingMemory memory(sharedCapacity, [] { EnginePool::shared().renew(); });
    return memory;
}

std::int64_t ReadingMemory::estimate(std::int64_t pixels) { return pixels * bytesPerPixel; }

ReadingMemory::Share::~Share() {
    if (owner_ != nullptr) {
        --sharesHeld;
        owner_->leave(bytes_);
    }
}

ReadingMemory::Share ReadingMemory::enter(std::int64_t bytes, std::stop_token stop) {
    if (sharesHeld > 0)
        return Share(nullptr, 0);
    std::unique_lock lock(mutex_);
    changed_.wait(lock, stop, [&] { return readings_ == 0 || inFlight_ + bytes <= capacity_; });
    checkCancellation(stop);
    inFlight_ += bytes;
    ++readings_;
    largest_ = std::max(largest_, bytes);
    ++sharesHeld;
    return Share(this, bytes);
}

std::int64_t ReadingMemory::inFlight() const {
    const std::lock_guard lock(mutex_);
    return inFlight_;
}

void ReadingMemory::leave(std::int64_t bytes) {
    bool handBack = false;
    {
        const std::lock_guard lock(mutex_);
        inFlight_ -= bytes;
        --readings_;
        if (readings_ == 0) {
            handBack = largest_ > handBackAbove;
            largest_ = 0;
        }
    }
    changed_.notify_all();
    // The allocator keeps what a large reading freed for the next one; a tray app that
    // reads once an hour gives it back instead.
    if (handBack && handBack_)
        handBack_();
}

}  // namespace Platform::Recognition
