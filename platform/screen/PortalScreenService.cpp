/*
 * Reads a Wayland screen through the desktop portal's Screenshot. `take` asks the portal for a
 * picture of the whole desktop and pairs it with the desktop's logical rectangle and the time it
 * came; `capture` and `frozen` then cut the asked area from it with `pictureArea`. `freeze` keeps
 * one such picture in `frozen_`, and the next capture uses it once if it is no older than
 * `frozenLife`. Whether the portal is there lives in an `Answer` shared with coroutines still
 * running. That lets `readable` answer from any thread at once, while `askInBackground` keeps at
 * most one background question out on the GUI thread's loop.
 */
#include "platform/screen/PortalScreenService.h"

#include "platform/async/MainThread.h"
#include "platform/portal/PortalRequest.h"
#include "platform/portal/PortalScreenshot.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <atomic>

namespace Platform {
namespace {

// The union of every screen's geometry, in logical pixels. It is empty without a QGuiApplication
// or without screens, and `take` reports that as no screen to read.
QRectF virtualDesktop() {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        return {};
    QRectF all;
    for (const QScreen* screen : QGuiApplication::screens())
        all = all.united(QRectF(screen->geometry()));
    return all;
}

// A cancelled request, like any kind not listed, is told to the user as `other`.
CaptureFailure::Cause causeOf(Portal::ScreenshotFailure::Kind kind) {
    using Kind = Portal::ScreenshotFailure::Kind;
    switch (kind) {
    case Kind::refused:
        return CaptureFailure::Cause::refused;
    case Kind::denied:
        return CaptureFailure::Cause::denied;
    case Kind::lapsed:
        return CaptureFailure::Cause::lapsed;
    case Kind::unanswered:
        return CaptureFailure::Cause::unanswered;
    case Kind::unsaved:
        return CaptureFailure::Cause::unsaved;
    case Kind::cancelled:
        break;
    }
    return CaptureFailure::Cause::other;
}

}  // namespace

// `absent` starts false, so the portal counts as there until an answer says otherwise. `asking`
// marks a background question still out. Both are atomic because `readable` may be called from any
// thread.
struct PortalScreenService::Answer {
    std::atomic<bool> absent{false};
    std::atomic<bool> asking{false};
};

PortalScreenService::PortalScreenService(QDBusConnection bus)
    : bus_(std::move(bus)), answer_(std::make_shared<Answer>()) {}

// Returns the answer already held; the question started here only changes what later calls see.
bool PortalScreenService::readable() const {
    askInBackground();
    return !answer_->absent;
}

QCoro::Task<bool> PortalScreenService::readableLater() {
    return ask(bus_, answer_);
}

// Takes the bus and answer by value, so the coroutine holds its own copies and can finish after
// the service is gone.
QCoro::Task<bool> PortalScreenService::ask(QDBusConnection bus, std::shared_ptr<Answer> answer) {
    const Portal::Offer offer = co_await Portal::offerLater(bus, QString::fromLatin1(Portal::screenshotInterface));
    // A portal slow to answer on a busy desktop is still there; its request says if it
    // never answers.
    const bool readable = offer != Portal::Offer::absent;
    // Only an absent offer marks the portal missing; any other offer, a slow one included, counts
    // as readable.
    answer->absent = !readable;
    co_return readable;
}

// Clears `asking` once the answer is in, so the next `readable` may start a new question.
QCoro::Task<void> PortalScreenService::askAside(QDBusConnection bus, std::shared_ptr<Answer> answer) {
    co_await ask(std::move(bus), answer);
    answer->asking = false;
}

void PortalScreenService::askInBackground() const {
    // One question at a time: a portal that takes seconds would otherwise pile them up.
    if (answer_->asking.exchange(true))
        return;
    // The answer comes on the GUI thread's event loop, however far the asker is from it.
    if (isMainThread()) {
        askAside(bus_, answer_);
        return;
    }
    // Other threads post the question to the application object's loop. Without an application
    // nothing would run it, so `asking` is cleared and a later call may try again.
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, [bus = bus_, answer = answer_] { askAside(bus, answer); }, Qt::QueuedConnection);
    else
        answer_->asking = false;
}

QString PortalScreenService::missing() const {
    if (readable())
        return {};
    // The sentence comes from the no-screen service for a Wayland session, told whether the
    // session bus is connected.
    return makeNoScreenService(Session::wayland, bus_.isConnected())->missing();
}

QCoro::Task<std::expected<PortalScreenService::Picture, CaptureFailure>> PortalScreenService::take(
    std::stop_token stop) {
    assertMain();
    // The desktop is measured when the request starts, and the picture is later mapped onto that
    // layout.
    const QRectF desktop = virtualDesktop();
    if (desktop.isEmpty())
        co_return std::unexpected(CaptureFailure{QStringLiteral("there is no screen to read")});
    // Waits at most `answerLimit` for the portal and gives up when `stop` is requested.
    auto image = co_await Portal::screenshot(bus_, portalParentWindow(), answerLimit, stop);
    if (!image)
        co_return std::unexpected(CaptureFailure{image.error().message, causeOf(image.error().kind)});
    co_return Picture{std::move(*image), desktop, Clock::shared().now()};
}

QCoro::Task<std::expected<QImage, CaptureFailure>> PortalScreenService::capture(QRectF desktop) {
    // The frozen picture is read at most once. It is moved out only while fresh and reset in every
    // case. For example, after a freeze at 0 s, a capture at 31 s takes a new screenshot.
    std::optional<Picture> picture;
    // The area was picked over the frozen picture: read what the user saw.
    if (frozen_ && Clock::shared().now() - frozen_->taken <= frozenLife)
        picture = std::move(frozen_);
    frozen_.reset();
    if (!picture) {
        // An empty stop token: a capture does not stop while waiting for the portal.
        auto taken = co_await take({});
        if (!taken)
            co_return std::unexpected(taken.error());
        picture = std::move(*taken);
    }
    // Maps the logical area onto the picture at whatever scale the portal took it.
    const QRect area = pictureArea(desktop, picture->desktop, picture->image.size());
    if (area.isEmpty())
        co_return std::unexpected(CaptureFailure{QStringLiteral("the area lies outside every screen")});
    co_return picture->image.copy(area);
}

QCoro::Task<std::expected<void, CaptureFailure>> PortalScreenService::freeze(std::stop_token stop) {
    // Reset first, so a failed or stopped freeze leaves no older picture behind.
    frozen_.reset();
    auto taken = co_await take(stop);
    if (!taken)
        co_return std::unexpected(taken.error());
    frozen_ = std::move(*taken);
    co_return {};
}

QImage PortalScreenService::frozen(const QRectF& screen) const {
    if (!frozen_)
        return {};
    const QRect area = pictureArea(screen, frozen_->desktop, frozen_->image.size());
    if (area.isEmpty())
        return {};
    QImage part = frozen_->image.copy(area);
    // The ratio is picture pixels per logical pixel: a 1920-wide screen cut to 3840 pixels gets 2.
    // A zero-width screen gets 1 rather than a division by zero.
    part.setDevicePixelRatio(screen.width() > 0 ? area.width() / screen.width() : 1.0);
    return part;
}

std::unique_ptr<ScreenService> makePortalScreenService() {
    return std::make_unique<PortalScreenService>(QDBusConnection::sessionBus());
}

QString portalParentWindow() {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        return {};
    const QWindow* window = QGuiApplication::focusWindow();
    if (window == nullptr)
        return {};
    // A Wayland surface gets a handle only through the foreign-toplevel export, which
    // this Qt does not offer to apps; the portal then treats the request as windowless.
    if (QGuiApplication::platformName() == u"xcb")
        return QStringLiteral("x11:%1").arg(window->winId(), 0, 16);
    return {};
}

}  // namespace Platform
