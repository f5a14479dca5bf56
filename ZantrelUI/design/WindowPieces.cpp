/*
 * Collects small window parts. OverflowToolRow lays tool pills out left to right, moves those that
 * do not fit into a "more" pill with a menu, keeps pinned pills at the right end, and rebuilds its
 * children when a resize changes how many fit. StatusGlyph::image cuts a notch from an icon's
 * lower-right corner and draws an attention dot or pause bars in it. OnScreen watches its
 * top-level window and that window's native handle through event filters, and reports, on a later
 * turn, whether the window is visible, not minimized and exposed. MenuBarIconCard pairs a
 * show-icon switch with a Quit row that is hidden while the switch is on.
 */
#include "ZantrelUI/design/WindowPieces.h"

#include "ZantrelKit/Copy.h"
#include "ZantrelUI/context/MacCalls.h"
#include "ZantrelUI/design/PillButton.h"
#include "ZantrelUI/design/SettingsCard.h"
#include "ZantrelUI/design/Symbols.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QWindow>

#include <cmath>

namespace ZantrelUI {

OverflowToolRow::OverflowToolRow(std::vector<Tool> tools, std::vector<Tool> pinned, QWidget* parent)
    : GlassWidget(parent), tools_(std::move(tools)), pinned_(std::move(pinned)), row_(new QHBoxLayout(this)) {
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(4);
    setFixedHeight(30);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Runs before the widget has its final width; resizeEvent corrects the count once it has one.
    rebuild();
}

// Adds a fixed 50 points to the rounded-up title width as the estimate for a small neutral pill
// with a symbol. Example: a 40.3-point title needs 91.
qreal OverflowToolRow::pillWidth(const QString& title) {
    const QFontMetricsF metrics(Fonts::system(12, QFont::DemiBold));
    return std::ceil(metrics.horizontalAdvance(title)) + 16 + 6 + 28;
}

// Each pill costs its width plus 4 points of spacing, and 8 points go to the spacer before the
// pinned pills. Example: width 250 with no pins and three tools of 95 each: 285 is more than 242,
// so the "more" pill is subtracted (say 84, leaving 158). One tool then fits and the second does
// not, so 1 is returned.
int OverflowToolRow::visibleCount(const std::vector<Tool>& tools, const std::vector<Tool>& pinned, qreal width) {
    // No tools means no pills and no "more" pill.
    if (tools.empty())
        return 0;
    qreal pinnedWidth = 0;
    for (const Tool& tool : pinned)
        pinnedWidth += pillWidth(tool.title) + 4;
    qreal toolsWidth = 0;
    for (const Tool& tool : tools)
        toolsWidth += pillWidth(tool.title) + 4;
    qreal available = width - pinnedWidth - 8;
    if (toolsWidth <= available)
        return static_cast<int>(tools.size());
    available -= pillWidth(ZantrelKit::Copy::Tools::more()) + 4;
    int taken = 0;
    // The first tool that does not fit ends the walk; later, shorter ones are not tried.
    for (const Tool& tool : tools) {
        const qreal need = pillWidth(tool.title) + 4;
        if (need > available)
            break;
        available -= need;
        ++taken;
    }
    return taken;
}

bool OverflowToolRow::hasMoreMenu() const { return more_ != nullptr; }

QStringList OverflowToolRow::overflowTitles() const {
    QStringList titles;
    // max keeps a negative count from wrapping around in the unsigned index.
    for (std::size_t i = static_cast<std::size_t>(std::max(shown_, 0)); i < tools_.size(); ++i)
        titles << tools_[i].title;
    return titles;
}

void OverflowToolRow::resizeEvent(QResizeEvent* event) {
    GlassWidget::resizeEvent(event);
    // Rebuilds only when the fitting count changes, not on every resize.
    if (visibleCount(tools_, pinned_, width()) != shown_)
        rebuild();
}

void OverflowToolRow::rebuild() {
    shown_ = visibleCount(tools_, pinned_, width());
    // Old pills are deleted later rather than at once. The spacing and stretch items have no
    // widget and are deleted directly.
    while (QLayoutItem* item = row_->takeAt(0)) {
        if (QWidget* w = item->widget())
            w->deleteLater();
        delete item;
    }
    more_ = nullptr;
    const auto pill = [this](const Tool& tool) {
        auto* button = new PillButton(tool.title, false, false, this);
        button->setSymbol(tool.symbol);
        button->setEnabled(tool.enabled);
        // The callback is copied into the connection, so a click does not read tools_ after a
        // rebuild.
        connect(button, &QAbstractButton::clicked, this, [run = tool.run] {
            if (run)
                run();
        });
        return button;
    };
    for (int i = 0; i < shown_; ++i)
        row_->addWidget(pill(tools_[static_cast<std::size_t>(i)]));
    if (shown_ < static_cast<int>(tools_.size())) {
        more_ = new PillButton(ZantrelKit::Copy::Tools::more(), false, false, this);
        more_->setSymbol(QStringLiteral("ellipsis"));
        auto* menu = new QMenu(more_);
        for (std::size_t i = static_cast<std::size_t>(shown_); i < tools_.size(); ++i) {
            const Tool& tool = tools_[i];
            QString title = tool.title;
            // Doubling each ampersand shows it literally instead of making it a shortcut mnemonic.
            // The copy is needed because replace changes the string in place.
            QAction* action = menu->addAction(title.replace(QLatin1Char('&'), QLatin1String("&&")));
            action->setEnabled(tool.enabled);
            connect(action, &QAction::triggered, this, [run = tool.run] {
                if (run)
                    run();
            });
        }
        // The menu pops up under the pill's bottom-left corner. It is a child of the pill, so it
        // goes when the pill is rebuilt away.
        connect(more_, &QAbstractButton::clicked, more_, [this, menu] {
            menu->popup(more_->mapToGlobal(QPoint(0, more_->height())));
        });
        more_->setAccessibleName(ZantrelKit::Copy::Tools::more());
        // The description lists the tools that are only reachable through the menu.
        more_->setAccessibleDescription(ZantrelKit::Copy::joinedList(overflowTitles()));
        row_->addWidget(more_);
    }
    // This matches the 8 points visibleCount reserves; the stretch pushes the pinned pills to the
    // right end.
    row_->addSpacing(8);
    row_->addStretch(1);
    for (const Tool& tool : pinned_)
        row_->addWidget(pill(tool));
}

namespace StatusGlyph {

Image image(const Image& icon, std::optional<Mark> mark) {
    // Without a mark, the icon is returned unchanged.
    if (!mark)
        return icon;
    const QSize size = icon.image.size();
    QImage marked(size, QImage::Format_ARGB32_Premultiplied);
    marked.setDevicePixelRatio(icon.image.devicePixelRatio());
    marked.fill(Qt::transparent);
    const qreal h = size.height() / icon.image.devicePixelRatio();
    // Shapes are laid out on an 18-unit grid scaled to the icon's logical height. Example: a
    // 36-pixel icon at ratio 2 is 18 points high, so u is 1.
    const qreal u = h / 18;
    // The shapes are given in y-up space; flip them to draw.
    const auto flip = [&](qreal x, qreal y, qreal w, qreal hh) { return QRectF(x, h - y - hh, w, hh); };
    QPainter painter(&marked);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawImage(QRectF(QPointF(0, 0), QSizeF(size) / icon.image.devicePixelRatio()), icon.image);
    // Clear mode erases a circle somewhat larger than the mark, leaving a transparent ring around
    // it that runs past the icon's lower-right edges.
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.setBrush(Qt::black);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(flip(9.5 * u, -0.5 * u, 9 * u, 9 * u));
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (*mark == Mark::attention) {
        painter.drawEllipse(flip(11.5 * u, u, 5.5 * u, 5.5 * u));
    } else {
        // Paused draws two 1.8-unit bars whose left edges are 3 units apart, in the same space the
        // attention dot would take.
        painter.drawRoundedRect(flip(11.5 * u, u, 1.8 * u, 5.5 * u), 0.9 * u, 0.9 * u);
        painter.drawRoundedRect(flip(14.5 * u, u, 1.8 * u, 5.5 * u), 0.9 * u, 0.9 * u);
    }
    painter.end();
    return {marked, true, ZantrelKit::Copy::MenuBar::status(icon.description, *mark == Mark::paused)};
}

}  // namespace StatusGlyph

OnScreen::OnScreen(std::function<void(bool)> changed, QWidget* parent) : QWidget(parent), changed_(std::move(changed)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Deferred so that window() gives the final top-level once the widget is placed in its
    // hierarchy.
    QMetaObject::invokeMethod(this, [this] { watch(); }, Qt::QueuedConnection);
}

// The filters on the top-level widget and on its native window are each moved only when that
// object changes. A widget that is its own window is not filtered on itself.
void OnScreen::watch() {
    QWidget* top = window();
    if (window_ != top) {
        if (window_)
            window_->removeEventFilter(this);
        window_ = top;
        if (top != nullptr && top != this)
            top->installEventFilter(this);
    }
    // The native window may not exist yet; a later Show runs watch again and picks it up.
    QObject* handle = top != nullptr ? top->windowHandle() : nullptr;
    if (handle_ != handle) {
        if (handle_)
            handle_->removeEventFilter(this);
        handle_ = handle;
        if (handle != nullptr)
            handle->installEventFilter(this);
    }
    recompute();
}

void OnScreen::recompute() {
    const QWidget* top = window();
    const QWindow* handle = top != nullptr ? top->windowHandle() : nullptr;
    const bool now = top != nullptr && top->isVisible() && !top->isMinimized() && handle != nullptr && handle->isExposed();
    // Reports only changes. The queued call is guarded so a deleted OnScreen is never called back.
    if (now == last_)
        return;
    last_ = now;
    QPointer<OnScreen> self(this);
    // Reported on a later turn, as the window's own notifications are.
    QMetaObject::invokeMethod(this, [self, now] {
        if (self && self->changed_)
            self->changed_(now);
    }, Qt::QueuedConnection);
}

bool OnScreen::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::ParentChange:
    case QEvent::Show:
    case QEvent::Hide:
        // Reparenting, showing or hiding can change which window holds this widget.
        QMetaObject::invokeMethod(this, [this] { watch(); }, Qt::QueuedConnection);
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

bool OnScreen::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Close:
        if (!last_)
            break;
        // A close is reported at once as off-screen, and last_ is set so the next recompute does
        // not report it again.
        last_ = false;
        QMetaObject::invokeMethod(this, [this] {
            if (changed_)
                changed_(false);
        }, Qt::QueuedConnection);
        break;
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::Expose:
    case QEvent::WindowStateChange:
        // Queued so the window's state is read after it has finished updating.
        QMetaObject::invokeMethod(this, [this] { watch(); }, Qt::QueuedConnection);
        break;
    default:
        break;
    }
    // Nothing is consumed; the window still gets every event.
    return QWidget::eventFilter(watched, event);
}

MenuBarIconCard::MenuBarIconCard(QString app, bool isOn, QWidget* parent) : QWidget(parent) {
    auto* card = new SettingsCard(std::nullopt, this);
    switch_ = new SettingsSwitch(ZantrelKit::Copy::MenuBar::showIcon(), ZantrelKit::Copy::MenuBar::showIconDetail(app), isOn);
    auto* quitButton = new PillButton(ZantrelKit::Copy::Menus::quit(app), false, false);
    // Read at the click: the window may set its operations after the card is built.
    connect(quitButton, &QAbstractButton::clicked, this, [this] { macCallsOf(this).quit(); });
    quitRow_ = new SettingsRow(std::nullopt, std::nullopt, quitButton);
    card->addRow(switch_);
    card->addRow(quitRow_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(card);
    // The hairline before the Quit row goes with it.
    const auto arrange = [this, card](bool on) { card->setRowShown(quitRow_, !on); };
    // The Quit row shows only while the icon is off, so the app keeps a way to quit.
    arrange(isOn);
    connect(switch_, &SettingsSwitch::toggled, this, [this, arrange](bool on) {
        arrange(on);
        Q_EMIT toggled(on);
    });
}

bool MenuBarIconCard::isOn() const { return switch_->isOn(); }
void MenuBarIconCard::setOn(bool on) { switch_->setOn(on); }

// The label serves both as the accessible name and as the tooltip. A null action makes clicks do
// nothing.
RowIconButton::RowIconButton(QString symbol, QString label, bool enabled, std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent), symbol_(std::move(symbol)) {
    setEnabled(enabled);
    setAccessibleName(label);
    setToolTip(label);
    setFixedSize(24, 24);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
        if (action)
            action();
    });
}

bool RowIconButton::event(QEvent* event) {
    if (event->type() == EnvironmentChangeEvent::type()) {
        update();
        return true;
    }
    return QAbstractButton::event(event);
}

void RowIconButton::paintEvent(QPaintEvent*) {
    const ColorScheme s = colorScheme(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A disabled button paints at 40% opacity.
    if (!isEnabled())
        painter.setOpacity(0.4);
    QPainterPath circle;
    circle.addEllipse(QRectF(0, 0, 24, 24));
    painter.fillPath(circle, Surface::faintFill().resolve(s));
    // An 11-point symbol with 6.5 points on each side, centred in the 24-point circle.
    Symbols::paint(painter, symbol_, QRectF(6.5, 6.5, 11, 11), Ink::secondary().resolve(s));
}

}  // namespace ZantrelUI
