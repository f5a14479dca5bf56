/*
 * Draws a capsule-shaped push button with an optional title, an optional symbol before or after
 * it, and either an accent gradient or a neutral fill. lookFor turns prominence, enabled, pressed
 * and reduce-motion into a Look, and paintEvent blends the resting and pressed Looks by the
 * animated pressed_ value, so opacity, scale and the neutral fill ease in and out. sizeHint and
 * paintEvent measure the content the same way. A prominent button reserves margins around its
 * capsule for the shadow, and hit testing and painting use only the capsule inside them.
 */
#include "ZantrelUI/design/PillButton.h"

#include "ZantrelUI/context/Environment.h"
#include "ZantrelUI/design/GlassPainting.h"
#include "ZantrelUI/design/ReduceMotion.h"
#include "ZantrelUI/design/Symbols.h"

#include <QPainter>

#include <algorithm>

#include <cmath>

namespace ZantrelUI {

// A pure mapping with no widget state. For example, an enabled neutral button that is pressed gets
// strongFill, opacity 0.85 and scale 0.97, or scale 1 when motion is reduced. A disabled button
// gets 0.4 whether pressed or not, and only an enabled prominent one casts the accent shadow.
PillButton::Look PillButton::lookFor(bool prominent, bool enabled, bool pressed, bool reduceMotion) {
    Look look{};
    look.accentFill = prominent;
    look.strongFill = !prominent && pressed;
    look.accentShadow = prominent && enabled;
    look.opacity = !enabled ? 0.4 : pressed ? 0.85 : 1;
    look.scale = pressed && !reduceMotion ? 0.97 : 1;
    return look;
}

PillButton::PillButton(const QString& title, bool prominent, bool large, QWidget* parent)
    : QAbstractButton(parent), prominent_(prominent), large_(large), pressed_(new AnimatedValue(0, this)) {
    setText(title);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Each step of the pressed animation repaints, so paintEvent sees the in-between values of
    // pressed_.
    connect(pressed_, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
    // The pressed state eases the same way whether or not motion is reduced.
    connect(this, &QAbstractButton::pressed, this, [this] { pressed_->animateTo(1, Motion::hover()); });
    connect(this, &QAbstractButton::released, this, [this] { pressed_->animateTo(0, Motion::hover()); });
}

void PillButton::setProminent(bool prominent) {
    prominent_ = prominent;
    updateGeometry();
    update();
}

void PillButton::setLarge(bool large) {
    large_ = large;
    updateGeometry();
    update();
}

void PillButton::setSymbol(const QString& symbol) {
    symbol_ = symbol;
    updateGeometry();
    update();
}

// Only the symbol's side changes, not the content width, so no new size hint is needed.
void PillButton::setSymbolTrails(bool trails) {
    symbolTrails_ = trails;
    update();
}

QFont PillButton::titleFont() const { return large_ ? Fonts::label() : Fonts::system(12, QFont::DemiBold); }

// The bottom margin is 2 more and the top 2 less than the sides, matching the shadow's 2-point
// downward offset in paintEvent.
QMarginsF PillButton::room() const {
    return prominent_ ? QMarginsF(shadowRoom, shadowRoom - 2, shadowRoom, shadowRoom + 2) : QMarginsF();
}

// Example: a small neutral button with a 40-point title and no symbol is 40 + 2×14 = 68 wide and
// one line plus 12 high. A symbol adds a side of 0.9 line heights, plus a 6-point gap only when
// there is a title.
QSize PillButton::sizeHint() const {
    const QFontMetricsF metrics(titleFont());
    qreal content = metrics.horizontalAdvance(text());
    const qreal symbolSide = std::round(metrics.height() * 0.9);
    if (!symbol_.isEmpty())
        content += symbolSide + (text().isEmpty() ? 0 : 6);
    const qreal h = large_ ? 20 : 14;
    const qreal v = large_ ? 9 : 6;
    const QMarginsF r = room();
    return QSize(static_cast<int>(std::ceil(content + 2 * h + r.left() + r.right())),
                 static_cast<int>(std::ceil(metrics.height() + 2 * v + r.top() + r.bottom())));
}

QRectF PillButton::capsuleRect() const { return QRectF(rect()).marginsRemoved(room()); }

// Presses in the shadow margins or past the rounded ends do not count.
bool PillButton::hitButton(const QPoint& pos) const { return capsulePath(capsuleRect()).contains(pos); }

// Uses isDown directly, so it gives the end state rather than the animated one.
PillButton::Look PillButton::currentLook() const {
    return lookFor(prominent_, isEnabled(), isDown(), ReduceMotion::of(this));
}

// Colours and accent are resolved at paint time, so a repaint is enough to follow an environment
// change.
bool PillButton::event(QEvent* event) {
    if (event->type() == EnvironmentChangeEvent::type()) {
        update();
        return true;
    }
    return QAbstractButton::event(event);
}

void PillButton::paintEvent(QPaintEvent*) {
    const ColorScheme s = colorScheme(this);
    const Accent accent = Environment::of(this).accent;
    const Look rest = lookFor(prominent_, isEnabled(), false, ReduceMotion::of(this));
    const Look down = lookFor(prominent_, isEnabled(), true, ReduceMotion::of(this));
    // Clamped so an easing curve that overshoots cannot push opacity or scale past the two Looks.
    // Example: at p = 0.5 an enabled button paints at opacity 0.925 and scale 0.985.
    const double p = std::clamp(pressed_->value(), 0.0, 1.0);

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(rest.opacity + (down.opacity - rest.opacity) * p);
    const QRectF capsule = capsuleRect();
    const double scale = rest.scale + (down.scale - rest.scale) * p;
    // Scaling about the capsule's centre keeps the pressed shrink centred.
    painter.translate(capsule.center());
    painter.scale(scale, scale);
    painter.translate(-capsule.center());
    const QPainterPath shape = capsulePath(capsule);

    if (rest.accentShadow) {
        QColor shadow = accent.top.resolve(s);
        shadow.setAlphaF(0.35f);
        paintShadow(painter, shape, Shadow{shadow, 8, QPointF(0, 2)});
    }
    if (prominent_) {
        painter.fillPath(shape, accent.gradient(capsule, s));
        strokeCapsuleInside(painter, capsule, QColor::fromRgbF(1, 1, 1, 0.28f));
    } else {
        QColor faint = Surface::faintFill().resolve(s);
        QColor strong = Surface::strongFill().resolve(s);
        // Blends each channel from the faint fill toward the strong one, so the neutral fill
        // tracks the press animation.
        QColor mixed = QColor::fromRgbF(faint.redF() + (strong.redF() - faint.redF()) * p,
                                        faint.greenF() + (strong.greenF() - faint.greenF()) * p,
                                        faint.blueF() + (strong.blueF() - faint.blueF()) * p,
                                        faint.alphaF() + (strong.alphaF() - faint.alphaF()) * p);
        painter.fillPath(shape, mixed);
        strokeCapsuleInside(painter, capsule, Surface::track().resolve(s));
    }

    const QColor ink = prominent_ ? Ink::onAccent().resolve(s) : Ink::primary().resolve(s);
    const QFont font = titleFont();
    const QFontMetricsF metrics(font);
    const qreal symbolSide = std::round(metrics.height() * 0.9);
    qreal contentWidth = metrics.horizontalAdvance(text());
    if (!symbol_.isEmpty())
        contentWidth += symbolSide + (text().isEmpty() ? 0 : 6);
    // The content block is centred. A leading symbol is drawn first and moves x past itself and
    // its gap.
    qreal x = capsule.center().x() - contentWidth / 2;
    if (!symbol_.isEmpty() && !symbolTrails_) {
        Symbols::paint(painter, symbol_, QRectF(x, capsule.center().y() - symbolSide / 2, symbolSide, symbolSide), ink);
        x += symbolSide + 6;
    }
    painter.setFont(font);
    painter.setPen(ink);
    painter.drawText(QRectF(x, capsule.top(), capsule.right() - x, capsule.height()), Qt::AlignVCenter | Qt::AlignLeft,
                     text());
    if (!symbol_.isEmpty() && symbolTrails_) {
        // A trailing symbol starts after the title's advance, with the gap only when there is a
        // title.
        x += metrics.horizontalAdvance(text()) + (text().isEmpty() ? 0 : 6);
        Symbols::paint(painter, symbol_, QRectF(x, capsule.center().y() - symbolSide / 2, symbolSide, symbolSide), ink);
    }

    if (hasFocus()) {
        QColor ring = accent.top.resolve(s);
        ring.setAlphaF(0.7f);
        // Around the capsule where the button has room for it, else on its edge: a ring
        // drawn past the button's bounds is cut off.
        const qreal room = std::min({capsule.left(), capsule.top(), width() - capsule.right(), height() - capsule.bottom()});
        // A neutral button has no room, so its ring sits on the capsule edge. With 2 or more
        // points free on every side, the ring sits 2 points out.
        const qreal outset = std::clamp<qreal>(room, 0, 2);
        strokeCapsuleInside(painter, capsule.adjusted(-outset, -outset, outset, outset), ring, 1.5);
    }
}

}  // namespace ZantrelUI
