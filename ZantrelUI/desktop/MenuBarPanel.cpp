/*
 * Shows a tray icon's content in a frameless, rounded, always-on-top window placed next to the
 * icon. placement picks the screen under the icon or pointer, centres the panel on it and hangs it
 * below, or stands it above when it does not fit. The panel records which edge touches the icon,
 * so that later resizes keep that edge still. It hides on Escape, on losing the keyboard (unless
 * the pointer is on the icon), and on a switch of the current desktop.
 */
#include "ZantrelUI/desktop/MenuBarPanel.h"

#include "ZantrelUI/design/GlassAccessibility.h"
#include "ZantrelUI/design/GlassPainting.h"
#include "ZantrelUI/design/GlassWindow.h"
#include "ZantrelUI/design/PanelMotion.h"
#include "ZantrelUI/design/ReduceMotion.h"
#include "platform/async/MainThread.h"
#include "platform/screen/X11CurrentDesktop.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QVBoxLayout>

#include <cmath>

namespace ZantrelUI {

namespace {

// The card edge laid over the content, inside the rounded outline.
class EdgeStroke final : public GlassWidget {
public:
    // A pure overlay: clicks, focus and accessibility pass through it to the content underneath.
    explicit EdgeStroke(QWidget* parent) : GlassWidget(parent) {
        hideFromAccessibility(this);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        strokeRoundedInside(painter, rect(), MenuBarPanel::radius, Surface::cardStroke().resolve(scheme()), 1);
    }
};

}  // namespace

// A tool window without a frame, kept above others; it takes keyboard focus, which Escape handling
// and the deactivate signal both rely on.
MenuWindow::MenuWindow() : GlassWidget(nullptr) {
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setFocusPolicy(Qt::StrongFocus);
}

void MenuWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        Platform::assertMain();
        if (onEscape)
            onEscape();
        event->accept();
        return;
    }
    GlassWidget::keyPressEvent(event);
}

// Losing activation is reported as deactivated, which MenuBarPanel turns into resignedKey.
bool MenuWindow::event(QEvent* event) {
    if (event->type() == QEvent::WindowDeactivate)
        Q_EMIT deactivated();
    return GlassWidget::event(event);
}

void MenuWindow::resizeEvent(QResizeEvent* event) {
    GlassWidget::resizeEvent(event);
    // The rounded outline clips the content; without a compositor this is the only way
    // to cut the corners.
    setMask(QRegion(roundedPath(QRectF(rect()), MenuBarPanel::radius).toFillPolygon().toPolygon()));
    Q_EMIT resized();
}

// The icon is held weakly: once it is destroyed, itemRect gives an empty rect and placement falls
// back to the pointer.
MenuBarPanel::Surroundings MenuBarPanel::Surroundings::live(QSystemTrayIcon* item) {
    QPointer<QSystemTrayIcon> weak(item);
    return {[weak] { return weak ? weak->geometry() : QRect(); },
            [] { return QCursor::pos(); },
            [] {
                QList<Screen> list;
                const QScreen* primary = QGuiApplication::primaryScreen();
                // The primary screen comes first, so it is the one placement falls back to when no
                // screen holds the probe point.
                if (primary != nullptr)
                    list.append({primary->geometry(), primary->availableGeometry()});
                for (const QScreen* screen : QGuiApplication::screens())
                    if (screen != primary)
                        list.append({screen->geometry(), screen->availableGeometry()});
                return list;
            },
            &ReduceMotion::system};
}

std::optional<MenuBarPanel::Placement> MenuBarPanel::placement(QSize size, QRect item, QPoint pointer,
                                                               const QList<Screen>& screens) {
    // No screen means no placement, and show() then leaves the panel hidden.
    if (screens.isEmpty())
        return std::nullopt;
    // Qt's y grows downwards: "under the icon" is below its bottom edge.
    const bool hasItem = item.isValid() && !item.isEmpty();
    const double midX = hasItem ? item.x() + item.width() / 2.0 : pointer.x();
    const int itemTop = hasItem ? item.y() : pointer.y();
    const int itemBottom = hasItem ? item.y() + item.height() : pointer.y();

    // The probe is the middle of the icon, or the pointer itself when there is no icon.
    const QPoint probe(static_cast<int>(std::floor(midX)), (itemTop + itemBottom) / 2);
    const Screen* screen = &screens.front();
    for (const Screen& candidate : screens) {
        if (candidate.frame.contains(probe)) {
            screen = &candidate;
            break;
        }
    }
    const QRect visible = screen->available;
    const int visibleRight = visible.x() + visible.width();
    const int visibleBottom = visible.y() + visible.height();
    const int w = size.width();
    const int h = size.height();

    // Centred on the icon: with midX 1010 and a width of 300, x is 860. The right clamp comes
    // last, so a panel wider than the screen keeps its right side on screen.
    int x = static_cast<int>(std::lround(midX - w / 2.0));
    if (x <= visible.x() + margin)
        x = visible.x() + margin;
    if (visibleRight - w - margin < x)
        x = visibleRight - w - margin;

    Placement placed;
    const int underY = itemBottom + gap;
    const int overY = itemTop - gap - h;
    // For below, edge is the top of the panel; for over, it is the bottom (itemTop - gap);
    // keepEdge holds that line fixed.
    if (underY + h <= visibleBottom) {
        placed = {QRect(x, underY, w, h), true, underY};
    } else if (overY >= visible.y()) {
        // A tray at the bottom of the screen: the panel stands on the icon instead.
        placed = {QRect(x, overY, w, h), false, itemTop - gap};
    } else {
        // Fits neither way: as much of it as the screen holds, top first.
        const int y = std::max(visible.y(), visibleBottom - h);
        // A panel taller than the visible area starts at its top and runs past the bottom.
        placed = {QRect(x, y, w, h), true, y};
    }
    return placed;
}

MenuBarPanel::MenuBarPanel(QSystemTrayIcon* item, QWidget* content, std::optional<Surroundings> surroundings,
                           QObject* parent)
    : QObject(parent),
      item_(item),
      panel_(std::make_unique<MenuWindow>()),
      content_(content),
      motion_(new PanelMotion(this)),
      surroundings_(surroundings ? std::move(*surroundings) : Surroundings::live(item)) {
    Platform::assertMain();
    if (item_ != nullptr) {
        // Both a plain click and a context click on the icon are reported as itemClicked.
        connect(item_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
            if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::Context)
                Q_EMIT itemClicked();
        });
    }

    QPointer<MenuBarPanel> weak(this);
    // Escape and dismiss() reach the panel only through this weak pointer, so they do nothing once
    // the panel object is gone.
    panel_->onEscape = [weak] {
        if (weak)
            weak->hide();
    };
    connect(panel_.get(), &MenuWindow::deactivated, this, &MenuBarPanel::resignedKey);
    connect(panel_.get(), &MenuWindow::resized, this, &MenuBarPanel::keepEdge);

    // The content view that the panel motion fades and grows: the content with the edge
    // stroked over it.
    frame_ = new QWidget(panel_.get());
    auto* outer = new QVBoxLayout(panel_.get());
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame_);
    auto* inner = new QVBoxLayout(frame_);
    inner->setContentsMargins(0, 0, 0, 0);
    if (content_ != nullptr)
        inner->addWidget(content_);
    // The stroke is a child of frame_ and raised above the content, so it is drawn over the
    // content's corners.
    edge_ = new EdgeStroke(frame_);
    edge_->raise();
    // The filter keeps the stroke sized to frame_ and resizes the window when the content's layout
    // changes.
    frame_->installEventFilter(this);
}

MenuBarPanel::~MenuBarPanel() = default;

QSize MenuBarPanel::measure() const {
    if (content_ == nullptr)
        return QSize(100, 60);
    // A content of fixed or minimum size gets it even when its preferred size is smaller;
    // the window could not be made smaller anyway, and would run past the screen edge.
    const QSize fitting = HostedPanel::fittingSize(content_.data());
    // The last expansion wins over the maximum: content capped at 80 × 40 still gets a 100 × 60
    // window.
    return fitting.expandedTo(content_->minimumSize()).boundedTo(content_->maximumSize()).expandedTo(QSize(100, 60));
}

void MenuBarPanel::show(Sharing sharing) {
    Platform::assertMain();
    if (item_ == nullptr)
        return;
    const std::optional<Placement> placed =
        placement(measure(), surroundings_.itemRect(), surroundings_.pointer(), surroundings_.screens());
    if (!placed)
        return;
    // Kept for keepEdge, which needs the placed edge and side after later resizes.
    anchor_ = placed;
    panel_->setGeometry(placed->frame);
    sharing_ = sharing;
    shown_ = true;
    // The motion starts at 0.96 scale; its origin's y is 0 when the panel hangs below the icon and
    // 1 when it stands over it, so the edge by the icon stays put.
    motion_->show(panel_.get(), true, surroundings_.reduceMotion(), 0.96, QPointF(0.5, placed->below ? 0 : 1));
    // The desktop watch lives only while the panel is shown; hide() drops it, so a desktop switch
    // hides the panel at most once per show.
    if (!spaces_) {
        spaces_ = std::make_unique<Platform::CurrentDesktopWatch>();
        connect(spaces_.get(), &Platform::CurrentDesktopWatch::changed, this, [this] {
            Platform::assertMain();
            hide();
        });
    }
}

void MenuBarPanel::hide() {
    Platform::assertMain();
    // Repeated hides do nothing, so the hide motion runs only once.
    if (!shown_)
        return;
    shown_ = false;
    spaces_.reset();
    motion_->hide(panel_.get(), surroundings_.reduceMotion());
}

// Goes through the same path as Escape, so both end in hide().
void MenuBarPanel::dismiss() {
    if (panel_->onEscape)
        panel_->onEscape();
}

void MenuBarPanel::resignedKey() {
    Platform::assertMain();
    if (!shown_)
        return;
    // The click that took the keyboard landed on the tray icon: its action toggles the
    // panel, so hiding here would only make it show again.
    const QRect item = surroundings_.itemRect();
    if (item.isValid() && !item.isEmpty() && item.contains(surroundings_.pointer()))
        return;
    hide();
}

void MenuBarPanel::keepEdge() {
    if (!shown_ || !anchor_)
        return;
    // Over the icon, the bottom stays at edge: with edge 1052 and a height growing from 400 to
    // 500, y moves from 652 to 552.
    const int y = anchor_->below ? anchor_->edge : anchor_->edge - panel_->height();
    if (panel_->y() != y)
        panel_->move(panel_->x(), y);
}

bool MenuBarPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == frame_) {
        if (event->type() == QEvent::Resize) {
            // Raised again, since the stroke must stay above the content after any relayout.
            edge_->setGeometry(frame_->rect());
            edge_->raise();
        } else if (event->type() == QEvent::LayoutRequest && shown_) {
            // The content grew or shrank: the panel follows, keeping its edge by the icon.
            const QSize size = measure();
            // The resize emits resized through MenuWindow, and keepEdge then moves the window back
            // against the icon.
            if (panel_->size() != size)
                panel_->resize(size);
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace ZantrelUI
