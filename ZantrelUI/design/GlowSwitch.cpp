/*
 * A checkable toggle drawn as a capsule track with a sliding white knob and an accent glow,
 * optionally with a label before it. The row layout holds the label and a fixed-size face widget
 * that only reserves space; GlowSwitch paints the track and knob itself, into the face's rect. The
 * knob position is an AnimatedValue from 0 (off) to 1 (on), and each change of it repaints the
 * switch. checkStateSet and nextCheckState drive that value through moveKnob. Accessibility
 * reports a checkable element with a name, an on/off value and a toggle action.
 */
#include "ZantrelUI/design/GlowSwitch.h"

#include "ZantrelUI/design/GlassAccessibility.h"
#include "ZantrelKit/Copy.h"
#include "ZantrelUI/context/Environment.h"
#include "ZantrelUI/design/GlassPainting.h"
#include "ZantrelUI/design/ReduceMotion.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace ZantrelUI {

namespace MS = ZantrelKit::MotionSpec;

namespace {

// Holds the switch's place in the row; the switch itself paints it.
class SwitchFace final : public QWidget {
public:
    explicit SwitchFace(QWidget* parent) : QWidget(parent) {
        // The switch itself is the element; its face is only its drawing.
        hideFromAccessibility(this);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        const qreal m = GlowSwitch::glowMargin;
        // The face is the switch plus glowMargin on every side, so the glow painted around the
        // track stays inside the widget.
        setFixedSize(qRound(GlowSwitch::switchSize.width() + 2 * m), qRound(GlowSwitch::switchSize.height() + 2 * m));
    }
};

}  // namespace

GlowSwitch::GlowSwitch(QWidget* parent)
    : QAbstractButton(parent), row_(new QHBoxLayout(this)), face_(new SwitchFace(this)), knob_(new AnimatedValue(0, this)) {
    ensureGlassAccessibility();
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(12);
    connect(knob_, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
    arrange();
}

GlowSwitch::GlowSwitch(const QString& label, QWidget* parent) : GlowSwitch(parent) {
    auto* text = new QLabel(label);
    text->setTextFormat(Qt::PlainText);
    text->setFont(Fonts::body());
    setLabelWidget(text);
    // Only with this flag set does event() recolour the label with the scheme's inks.
    ownsLabelText_ = true;
    setAccessibleLabel(label);
    setText(label);
}

void GlowSwitch::setLabelWidget(QWidget* label) {
    if (label_ == label)
        return;
    // The old label is deleted through the event loop, not at once.
    if (label_)
        label_->deleteLater();
    label_ = label;
    if (label_) {
        label_->setParent(this);
        label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    arrange();
}

void GlowSwitch::setLabelsHidden(bool hidden) {
    if (labelsHidden_ == hidden)
        return;
    labelsHidden_ = hidden;
    arrange();
}

void GlowSwitch::arrange() {
    // The row is emptied first so arrange can run any number of times without duplicating items.
    // takeAt leaves the widgets alive; only the layout items are deleted.
    while (row_->count() > 0)
        delete row_->takeAt(0);
    const bool showLabel = label_ && !labelsHidden_;
    if (label_)
        label_->setVisible(showLabel);
    if (showLabel) {
        row_->addWidget(label_, 1);
        row_->addSpacing(8);
    }
    // With the label hidden the row holds only the switch, so it never stretches.
    row_->addWidget(face_, 0, Qt::AlignVCenter | Qt::AlignRight);
    // With a label the horizontal policy is Preferred, so the label's stretch of 1 can widen the
    // row; without one the switch keeps a fixed size.
    setSizePolicy(showLabel ? QSizePolicy::Preferred : QSizePolicy::Fixed, QSizePolicy::Fixed);
    updateGeometry();
}

QRectF GlowSwitch::switchRect() const {
    const QRectF face = face_->geometry();
    // The track sits glowMargin in from the face's top-left corner.
    return QRectF(face.left() + glowMargin, face.top() + glowMargin, switchSize.width(), switchSize.height());
}

// The knob starts 2.5 pixels from the track's left edge and slides knobTravel times the animated
// value, so at 0.5 it is halfway.
qreal GlowSwitch::knobOffset() const { return 2.5 + knobTravel * knob_->value(); }

// A switch on screen moves on the spring whoever changes it; one not shown yet starts
// where its state puts it.
void GlowSwitch::checkStateSet() { moveKnob(userToggling_ || isVisible()); }

void GlowSwitch::nextCheckState() {
    // The flag makes checkStateSet animate during this setChecked even when the switch is not
    // visible.
    userToggling_ = true;
    setChecked(!isChecked());
    userToggling_ = false;
    // A mouse click sets the state with the button's refresh held back, so
    // `checkStateSet` does not run for it.
    moveKnob(true);
}

void GlowSwitch::moveKnob(bool animated) {
    const double target = isChecked() ? 1 : 0;
    // When the knob is already heading to the target, or resting on it, the spring is not
    // restarted; only a repaint is asked for.
    if (knob_->target() == target && (knob_->isAnimating() || knob_->value() == target)) {
        update();
        return;
    }
    if (animated)
        knob_->animateTo(target, Motion::spring(MS::snappy, ReduceMotion::of(this)));
    else
        knob_->setValue(target);
    update();
}

bool GlowSwitch::event(QEvent* event) {
    const bool environment = event->type() == EnvironmentChangeEvent::type();
    // Environment changes, Polish and Show all reapply the label colours. Environment events are
    // consumed here; the others still reach the base class.
    if (environment || event->type() == QEvent::Polish || event->type() == QEvent::Show) {
        // A text label of our own takes the primary ink of the appearance in force.
        if (auto* text = qobject_cast<QLabel*>(label_.data()); text != nullptr && ownsLabelText_) {
            QPalette palette = text->palette();
            const ColorScheme s = colorScheme(this);
            for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText}) {
                palette.setColor(QPalette::Active, role, Ink::primary().resolve(s));
                palette.setColor(QPalette::Inactive, role, Ink::primary().resolve(s));
                // A disabled label takes the tertiary ink for every role.
                palette.setColor(QPalette::Disabled, role, Ink::tertiary().resolve(s));
            }
            text->setPalette(palette);
        }
        update();
        if (environment)
            return true;
    }
    return QAbstractButton::event(event);
}

void GlowSwitch::paintEvent(QPaintEvent*) {
    const ColorScheme s = colorScheme(this);
    const Accent accent = Environment::of(this).accent;
    // Clamped so the opacities and glow alpha derived from it stay within 0..1.
    const double on = std::clamp(knob_->value(), 0.0, 1.0);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        painter.setOpacity(0.5);
    const QRectF track = switchRect();
    const QPainterPath capsule = capsulePath(track);

    QColor glowColor = accent.top.resolve(s);
    // The glow reaches alpha 0.4 when fully on, for example 0.2 halfway.
    glowColor.setAlphaF(static_cast<float>(0.4 * on));
    paintShadow(painter, capsule, Shadow{glowColor, 6, QPointF(0, 2)});

    // The off fill and the on gradient cross-fade as the knob travels.
    painter.save();
    // At on = 0.3 the off layer draws at 0.7 and the on layer at 0.3. Both multiply any disabled
    // 0.5.
    painter.setOpacity(painter.opacity() * (1 - on));
    painter.fillPath(capsule, Surface::faintFill().resolve(s));
    strokeCapsuleInside(painter, track, Surface::track().resolve(s));
    painter.restore();
    painter.save();
    painter.setOpacity(painter.opacity() * on);
    painter.fillPath(capsule, accent.gradient(track, s));
    strokeCapsuleInside(painter, track, QColor::fromRgbF(1, 1, 1, 0.25f));
    painter.restore();

    // The 2.5-pixel top inset matches the knob's left inset in knobOffset.
    const QRectF knob(track.left() + knobOffset(), track.top() + 2.5, knobDiameter, knobDiameter);
    QPainterPath knobPath;
    knobPath.addEllipse(knob);
    paintShadow(painter, knobPath, Shadow{QColor::fromRgbF(0, 0, 0, 0.25f), 2, QPointF(0, 1)});
    painter.fillPath(knobPath, Qt::white);

    if (hasFocus() && focusPolicy() != Qt::NoFocus) {
        QColor ring = accent.top.resolve(s);
        ring.setAlphaF(0.6f);
        // The focus ring lies 2 pixels outside the track, in the accent at 60% alpha.
        strokeCapsuleInside(painter, track.adjusted(-2, -2, 2, 2), ring, 1.5);
    }
}

QString GlowSwitch::accessibleText(QAccessible::Text kind) const {
    switch (kind) {
    case QAccessible::Name:
        // The name falls back to the button's text when no accessible label was set.
        return accessibleLabel_.isEmpty() ? text() : accessibleLabel_;
    case QAccessible::Value:
        return isChecked() ? ZantrelKit::Copy::switchOn() : ZantrelKit::Copy::switchOff();
    default:
        return {};
    }
}

void GlowSwitch::addAccessibleState(QAccessible::State& state) const {
    state.checkable = true;
    state.checked = isChecked();
}

QStringList GlowSwitch::accessibleActions() const { return {QAccessibleActionInterface::toggleAction()}; }

void GlowSwitch::doAccessibleAction(const QString& action) {
    // A disabled switch ignores the action. click() toggles through nextCheckState, so the knob
    // animates.
    if (action == QAccessibleActionInterface::toggleAction() && isEnabled())
        click();
}

}  // namespace ZantrelUI
