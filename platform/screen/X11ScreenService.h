#pragma once

// The screen of an X11 session: the root window's pixels, read on a worker.

#include "platform/screen/ScreenService.h"

#include "platform/async/Clock.h"

#include <chrono>
#include <optional>

namespace Platform {

class X11ScreenService final : public ScreenService {
public:
    // How long a frozen picture stands for the screen: only the capture right after its
    // pick reads it.
    static constexpr std::chrono::seconds frozenLife{30};

    explicit X11ScreenService(X11Link link) : link_(link) {}

    Session session() const override { return Session::x11; }
    bool readable() const override { return canReadRoot(link_); }
    QString missing() const override { return {}; }
    // Reads the frozen picture when a pick over it has just ended: the windows under the
    // torn-down overlay may take long to draw themselves again, and until they do the
    // screen shows their bare background.
    QCoro::Task<std::expected<QImage, CaptureFailure>> capture(QRectF desktop) override;
    QCoro::Task<std::expected<void, CaptureFailure>> freeze(std::stop_token stop = {}) override;
    QImage frozen(const QRectF& screen) const override;
    void dropFrozen() override { frozen_.reset(); }

private:
    struct Picture {
        QImage root;  // the whole root window, device pixels
        Clock::TimePoint taken{};
    };

    X11Link link_;
    std::optional<Picture> frozen_;
};

}  // namespace Platform
