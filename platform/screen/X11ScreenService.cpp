/*
 * Reads an X11 screen on a worker, with a frozen picture of the whole root serving the one capture
 * after a pick. `freeze` captures the whole root on a worker and keeps it with its time. `capture`
 * takes it out, clearing it either way, and cuts from it only if it is no older than `frozenLife`;
 * otherwise it reads the live root. `frozen` cuts screens' parts of the same picture for the
 * selector.
 */
#include "platform/screen/X11ScreenService.h"

#include "platform/async/Worker.h"

namespace Platform {

QCoro::Task<std::expected<QImage, CaptureFailure>> X11ScreenService::capture(QRectF desktop) {
    const QRect pixels = toDevicePixels(desktop);
    // Moved out and reset, so at most one capture reads a frozen picture, and a stale one is
    // simply dropped.
    std::optional<Picture> picture = std::move(frozen_);
    frozen_.reset();
    if (picture && Clock::shared().now() - picture->taken <= frozenLife)
        co_return cutRootPicture(picture->root, pixels);
    // The worker gets its own copy of the link rather than reaching into the service.
    const X11Link x11 = link_;
    co_return co_await runOnWorker([x11, pixels] { return captureRoot(x11, pixels); });
}

QCoro::Task<std::expected<void, CaptureFailure>> X11ScreenService::freeze(std::stop_token stop) {
    frozen_.reset();
    const X11Link x11 = link_;
    auto root = co_await runOnWorker([x11] { return captureRoot(x11, QRect(QPoint(0, 0), rootSize(x11))); });
    if (!root)
        co_return std::unexpected(root.error());
    // The stop is checked only after the worker returns, so a pick that ended discards the
    // finished picture.
    if (stop.stop_requested())
        co_return std::unexpected(CaptureFailure{QStringLiteral("the pick ended before the screen was pictured")});
    frozen_ = Picture{std::move(*root), Clock::shared().now()};
    co_return {};
}

QImage X11ScreenService::frozen(const QRectF& screen) const {
    if (!frozen_)
        return {};
    const QRect pixels = toDevicePixels(screen);
    auto part = cutRootPicture(frozen_->root, pixels);
    if (!part)
        return {};
    // Picture pixels per logical pixel, as in the portal service; a zero-width screen gets 1.
    part->setDevicePixelRatio(screen.width() > 0 ? pixels.width() / screen.width() : 1.0);
    return std::move(*part);
}

}  // namespace Platform
