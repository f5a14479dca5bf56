/*
 * Paints window backgrounds and glass cards. Backdrop fills its whole area with a vertical
 * gradient between the scheme's window-top and window-bottom surfaces, then adds a radial accent
 * glow centred just above the top edge. Its opacities come from look(), which turns the
 * reduce-transparency setting, offscreen rendering and the colour scheme into numbers.
 * paintGlassCard fills and strokes a rounded card. GlassCard hosts content in a margin-free column
 * and paints that card without a shadow, leaving the shadow to a drop-shadow effect that
 * updateShadow refreshes on each environment change.
 */
#include "ZantrelUI/design/Backdrop.h"

#include "ZantrelUI/design/GlassAccessibility.h"
#include "ZantrelUI/context/DesktopSettings.h"
#include "ZantrelUI/design/GlassPainting.h"

#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QRadialGradient>
#include <QVBoxLayout>

namespace ZantrelUI {

Backdrop::Look Backdrop::look(bool opaque, bool offscreen, ColorScheme scheme) {
    const bool dark = scheme == ColorScheme::dark;
    const bool solid = opaque || offscreen;
    return {solid ? 1.0 : 0.86, solid ? 1.0 : 0.94, dark ? 0.3 : 0.22, dark};
}

Backdrop::Backdrop(QWidget* parent) : GlassWidget(parent) {
    hideFromAccessibility(this);
    // Clicks pass through to whatever lies over the backdrop.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

Backdrop::Look Backdrop::currentLook() const {
    return look(DesktopSettings::shared().reduceTransparency(), environment().offscreen, scheme());
}

void Backdrop::paintEvent(QPaintEvent*) {
    const ColorScheme s = scheme();
    const Look l = currentLook();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    QLinearGradient gradient(r.topLeft(), r.bottomLeft());
    QColor top = Surface::windowTop().resolve(s);
    QColor bottom = Surface::windowBottom().resolve(s);
    top.setAlphaF(static_cast<float>(l.topOpacity));
    bottom.setAlphaF(static_cast<float>(l.bottomOpacity));
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    painter.fillRect(r, gradient);

    // The glow's centre sits just above the top edge, at (0.5, −0.05) of the frame.
    const QPointF centre(r.width() * 0.5, -0.05 * r.height());
    // The radius is a fixed 420 pixels, whatever the widget's size.
    QRadialGradient glow(centre, 420);
    QColor glowColor = environment().accent.top.resolve(s);
    glowColor.setAlphaF(static_cast<float>(l.glowOpacity));
    QColor clear = glowColor;
    clear.setAlphaF(0);
    // The stop at 4/420 keeps the full glow colour for the first 4 pixels, then fades it to clear
    // at 420.
    glow.setColorAt(4.0 / 420, glowColor);
    glow.setColorAt(1, clear);
    // Screen blending can only lighten the gradient already painted underneath.
    if (l.screenBlend)
        painter.setCompositionMode(QPainter::CompositionMode_Screen);
    painter.fillRect(r, glow);
}

void paintGlassCard(QPainter& painter, const QRectF& rect, qreal radius, ColorScheme scheme, bool withShadow) {
    const QPainterPath shape = roundedPath(rect, radius);
    // The shadow has blur 10 and is offset 3 pixels downward.
    if (withShadow)
        paintShadow(painter, shape, Shadow{Surface::shadow().resolve(scheme), 10, QPointF(0, 3)});
    painter.fillPath(shape, Surface::card().resolve(scheme));
    QLinearGradient border(rect.topLeft(), rect.bottomLeft());
    border.setColorAt(0, Surface::cardHighlight().resolve(scheme));
    border.setColorAt(1, Surface::cardStroke().resolve(scheme));
    // The border runs from the highlight at the top to the stroke colour at the bottom and is
    // drawn 1 pixel inside the rounded rect.
    strokeRoundedInside(painter, rect, radius, border, 1);
}

GlassCard::GlassCard(qreal radius, QWidget* parent)
    : GlassWidget(parent), radius_(radius), layout_(new QVBoxLayout(this)) {
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    updateShadow();
}

void GlassCard::environmentChanged() {
    updateShadow();
    update();
}

void GlassCard::updateShadow() {
    const QColor color = Surface::shadow().resolve(scheme());
    // A fully transparent colour removes the effect entirely instead of keeping one that blurs
    // nothing.
    if (color.alpha() == 0) {  // no shadow in dark appearance
        setGraphicsEffect(nullptr);
        return;
    }
    // An existing drop-shadow effect is reused, so repeated environment changes never stack new
    // effects.
    auto* effect = qobject_cast<QGraphicsDropShadowEffect*>(graphicsEffect());
    if (effect == nullptr) {
        effect = new QGraphicsDropShadowEffect(this);
        setGraphicsEffect(effect);  // takes ownership
    }
    effect->setColor(color);
    effect->setBlurRadius(20);
    effect->setOffset(0, 3);
}

void GlassCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // withShadow is false because updateShadow's graphics effect already casts the shadow;
    // painting one here too would double it.
    paintGlassCard(painter, rect(), radius_, scheme(), false);
}

}  // namespace ZantrelUI
