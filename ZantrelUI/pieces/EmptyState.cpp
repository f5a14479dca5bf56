/*
 * Builds a centred placeholder column: a glowing symbol tile, a heading, a wrapped explanatory
 * line and an optional button. Stretches above and below keep the group in the vertical middle.
 * EmptyArt paints the glow and tile from the current accent. LineBox caps the line at
 * EmptyState::lineWidth and reports its height at that capped width, so the layout leaves enough
 * room for the wrapped text.
 */
#include "ZantrelUI/pieces/EmptyState.h"

#include "ZantrelUI/design/GlassAccessibility.h"
#include "ZantrelUI/design/GlassPainting.h"
#include "ZantrelUI/design/InkLabel.h"
#include "ZantrelUI/design/PillButton.h"
#include "ZantrelUI/design/Symbols.h"

#include <QLabel>
#include <QPainter>
#include <QRadialGradient>
#include <QVBoxLayout>

namespace ZantrelUI {

namespace {

// The glow and the symbol tile; assistive technology skips it.
class EmptyArt final : public GlassWidget {
public:
    EmptyArt(QString symbol, QWidget* parent) : GlassWidget(parent), symbol_(std::move(symbol)) {
        setFixedHeight(EmptyState::artHeight);
        setMinimumWidth(160);
        hideFromAccessibility(this);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const ColorScheme s = scheme();
        const Accent accent = environment().accent;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPointF centre = QRectF(rect()).center();

        // The glow is the accent at 30% alpha, fully strong from 2 px out and fading to clear at
        // the 70 px radius.
        QColor glow = accent.top.resolve(s);
        glow.setAlphaF(0.3f);
        QColor clear = glow;
        clear.setAlphaF(0);
        QRadialGradient gradient(centre, 70);
        gradient.setColorAt(2.0 / 70, glow);
        gradient.setColorAt(1, clear);
        // The filled area is 160 wide but only 120 tall, so the glow is cut off 60 px above and
        // below the centre, inside its 70 px radius.
        painter.fillRect(QRectF(centre - QPointF(80, 60), QSizeF(160, 120)), gradient);

        // A 58 px tile with a corner radius of 16, centred; the symbol is a centred 28 px square
        // inside it.
        const QRectF tile(centre - QPointF(29, 29), QSizeF(58, 58));
        const QPainterPath shape = roundedPath(tile, 16);
        QColor shadow = accent.top.resolve(s);
        shadow.setAlphaF(0.35f);
        // The shadow is painted before the fill so the tile covers its inner part.
        paintShadow(painter, shape, Shadow{shadow, 8, QPointF(0, 2)});
        painter.fillPath(shape, accent.gradient(tile, s));
        strokeRoundedInside(painter, tile, 16, QColor::fromRgbF(1, 1, 1, 0.3f));
        Symbols::paint(painter, symbol_, QRectF(centre - QPointF(14, 14), QSizeF(28, 28)), Ink::onAccent().resolve(s));
    }

private:
    QString symbol_;
};

// Holds the line at 340 points (or less), centred, and asks for the height the wrapped
// line needs at that width rather than at the full width of the piece.
class LineBox final : public QWidget {
public:
    LineBox(QLabel* line, QWidget* parent) : QWidget(parent), line_(line) {
        // The label is moved under the box, which sizes and positions it in resizeEvent.
        line_->setParent(this);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    bool hasHeightForWidth() const override { return true; }
    // A box wider than lineWidth measures the label at lineWidth; a narrower box measures it at
    // its own width, never below 1.
    int heightForWidth(int width) const override { return line_->heightForWidth(room(width)); }
    QSize sizeHint() const override { return {EmptyState::lineWidth, heightForWidth(EmptyState::lineWidth)}; }
    // The minimum width is 0 so the box can shrink, but it still asks for the height the line
    // needs at lineWidth.
    QSize minimumSizeHint() const override { return {0, heightForWidth(EmptyState::lineWidth)}; }

protected:
    void resizeEvent(QResizeEvent*) override {
        const int w = room(width());
        // The label gets the capped width and is centred horizontally in the box.
        line_->setGeometry((width() - w) / 2, 0, w, height());
    }

private:
    static int room(int width) { return std::max(1, std::min(width, EmptyState::lineWidth)); }
    QLabel* line_;
};

QLabel* centredLabel(const QString& text, const QFont& font, const DynamicColor& ink, QWidget* parent,
                     bool heading = false) {
    auto* label = new InkLabel(text, font, ink, true, parent);
    label->setHeading(heading);
    // Centred horizontally and aligned to the top, so extra height falls below the text.
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    return label;
}

}  // namespace

EmptyState::EmptyState(QString symbol, QString title, QString line, std::optional<Action> action, bool prominent,
                       QWidget* parent)
    : GlassWidget(parent), symbol_(std::move(symbol)) {
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(24, 24, 24, 24);
    stack->setSpacing(0);
    // Extra height goes above and below, never between the parts.
    stack->addStretch(1);
    art_ = new EmptyArt(symbol_, this);
    stack->addWidget(art_);
    stack->addSpacing(8);
    ensureGlassAccessibility();
    title_ = centredLabel(title, Fonts::headline(), Ink::primary(), this, true);
    // Full width, centred lines: an aligned item gets the height of its lines at the full
    // width but is drawn narrower, so a wrapped title would lose its last lines.
    stack->addWidget(title_);
    stack->addSpacing(4);
    line_ = centredLabel(line, Fonts::body(), Ink::secondary(), this);
    stack->addWidget(new LineBox(line_, this));
    // The button exists only when an action is given; its run callback is copied into the click
    // handler.
    if (action) {
        stack->addSpacing(16);
        button_ = new PillButton(action->title, prominent, false, this);
        connect(button_, &QAbstractButton::clicked, this, [run = action->run] {
            if (run)
                run();
        });
        stack->addWidget(button_, 0, Qt::AlignHCenter);
    }
    stack->addStretch(1);
    // Takes all the width it is offered; the height follows its content.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

// Only the line's text changes; LineBox measures the new text at the capped width when the layout
// next asks.
void EmptyState::setLine(const QString& line) { line_->setText(line); }

// Draws nothing of its own, so only the children show.
void EmptyState::paintEvent(QPaintEvent*) {}

}  // namespace ZantrelUI

