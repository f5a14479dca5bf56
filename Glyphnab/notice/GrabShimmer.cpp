/*
 * Plays the grab flash. play converts the area from global points to desktop pixels, makes or
 * reuses a click-through ShimmerPanel, lays a fresh ShimmerView over it and sweeps, then schedules
 * clear through the clock. Each play bumps generation_, and clear acts only for the latest
 * generation, so an older timer never hides a newer flash. Without a compositor the panel is
 * opaque and painted with the area's pixels. The live Desk supplies the primary screen, that X11
 * freeze, and whether the app may place windows.
 */
#include "Glyphnab/notice/GrabShimmer.h"

#include "ZantrelUI/design/CheckDraw.h"
#include "ZantrelUI/design/ReduceMotion.h"
#include "platform/async/Clock.h"
#include "platform/async/MainThread.h"
#include "platform/screen/ScreenService.h"
#include "platform/screen/ScreenSpace.h"
#include "platform/screen/X11Capture.h"
#include "platform/screen/X11Desktop.h"
#include "platform/screen/X11Link.h"

#include <QCoroTask>
#include <QGuiApplication>
#include <QPainter>
#include <QPointer>
#include <QScreen>

#include <chrono>

namespace Glyphnab {

namespace {

// The shimmer's window: paints the frozen pixels, when it has them, under its band.
class ShimmerPanel final : public QWidget {
public:
    // Translucency is fixed at construction; play replaces the panel when the visual it needs
    // changes.
    explicit ShimmerPanel(bool translucent)
        : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                               Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput |
                               Qt::X11BypassWindowManagerHint) {
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // Without a compositor the panel is an ordinary window that paints the frozen
        // pixels under the band; a see-through one would show black.
        setAttribute(Qt::WA_TranslucentBackground, translucent);
        setFocusPolicy(Qt::NoFocus);
        setObjectName(QStringLiteral("glyphnab.shimmer"));
    }

    void setBacking(QImage backing) {
        backing_ = std::move(backing);
        update();
    }

protected:
    // A translucent panel has a null backing and paints nothing itself, so only the band shows.
    void paintEvent(QPaintEvent*) override {
        if (backing_.isNull())
            return;
        QPainter painter(this);
        painter.drawImage(QRectF(rect()), backing_);
    }

private:
    QImage backing_;
};

// Holds the shimmer through a QPointer and passes the generation along, so clear runs only while
// the shimmer exists and can tell whether its play is still current.
QCoro::Task<> clearLater(QPointer<GrabShimmer> shimmer, Platform::Clock& clock, int generation,
                         std::function<void(int)> clear) {
    using namespace std::chrono;
    // clearAfter is a double in seconds: 0.5 becomes 500000000 nanoseconds for the clock.
    co_await clock.sleep(duration_cast<nanoseconds>(duration<double>(GrabShimmer::clearAfter)));
    if (shimmer)
        clear(generation);
}

}  // namespace

GrabShimmer::Desk GrabShimmer::Desk::live() {
    return {[] {
                const QScreen* primary = QGuiApplication::primaryScreen();
                return primary ? QRectF(primary->geometry()) : QRectF();
            },
            [](const QRect& area) -> QImage {
                // The X11 link is looked up once per process. With no link, or with a compositor
                // running, freeze returns a null image, which makes the panel translucent.
                static const auto link = Platform::applicationX11Link();
                if (!link || Platform::hasCompositor(*link))
                    return {};
                auto picture = Platform::captureRoot(*link, Platform::toDevicePixels(QRectF(area)));
                return picture ? std::move(*picture) : QImage();
            },
            [] { return Platform::currentSession() != Platform::Session::wayland; }};
}

GrabShimmer::GrabShimmer(std::function<bool()> reduceMotion, Desk desk, Platform::Clock* clock, QObject* parent)
    : QObject(parent),
      reduceMotion_(reduceMotion ? std::move(reduceMotion) : std::function<bool()>(&ZantrelUI::ReduceMotion::system)),
      desk_(std::move(desk)),
      clock_(clock ? *clock : Platform::Clock::shared()) {}

GrabShimmer::~GrabShimmer() = default;

bool GrabShimmer::isShowing() const { return panel_ && panel_->isVisible(); }

void GrabShimmer::play(const QRectF& area, const QImage& captured) {
    Platform::assertMain();
    // A flash that cannot lie over the area would light some other place.
    if (reduceMotion_() || !(area.width() >= 1) || !(area.height() >= 1) || (desk_.places && !desk_.places()))
        return;
    // Bumping the generation first turns any pending clear from an earlier play into a no-op.
    const int generation = ++generation_;
    const QRectF primary = desk_.primary ? desk_.primary() : QRectF();
    const QRect desktop = Platform::ScreenSpace(primary).toDesktop(area).toAlignedRect();
    QImage backing = desk_.freeze ? desk_.freeze(desktop) : QImage();
    // The picture just captured replaces the frozen pixels only when freeze gave some; a captured
    // image on its own never makes the panel opaque.
    if (!backing.isNull() && !captured.isNull())
        backing = captured;

    // A window's visual is fixed when it is made: the compositor came or went.
    const bool translucent = backing.isNull();
    if (panel_ && panel_->testAttribute(Qt::WA_TranslucentBackground) != translucent)
        panel_.reset();
    if (!panel_) {
        panel_ = std::make_unique<ShimmerPanel>(translucent);
        // Read with the desktop by screenshot tools, not as a window of its own.
        if (const auto link = Platform::applicationX11Link(); link && !translucent)
            Platform::useDefaultColormap(*link, static_cast<xcb_window_t>(panel_->winId()));
    }
    auto* panel = static_cast<ShimmerPanel*>(panel_.get());

    // Views left by an earlier play are deleted, so only one band sweeps.
    for (QWidget* old : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        delete old;
    auto* view = new ZantrelUI::ShimmerView(false, panel);
    view->setGeometry(QRect(QPoint(0, 0), desktop.size()));
    panel->setBacking(std::move(backing));
    panel->setGeometry(desktop);
    view->show();
    panel->show();
    panel->raise();
    view->sweep();

    QPointer<GrabShimmer> self = this;
    clearLater(self, clock_, generation, [self](int played) {
        if (self)
            self->clear(played);
    });
}

void GrabShimmer::clear(int generation) {
    // A newer play owns the panel now.
    if (generation != generation_ || !panel_)
        return;
    // The panel is hidden but kept for the next play; its view and backing image are dropped.
    panel_->hide();
    for (QWidget* old : panel_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        delete old;
    static_cast<ShimmerPanel*>(panel_.get())->setBacking({});
}

}  // namespace Glyphnab
