/*
 * Builds and paints a floating notice card: a round badge, a title of up to two lines, optional
 * preview and detail texts, an optional folder link and a row of pill buttons, all inside a margin
 * left for the card's drop shadow. The constructor lays everything out once from its arguments.
 * The outcome picks the badge through badgeSymbol, so a failure always shows a warning symbol, and
 * a missing symbol on any other outcome gives the drawn check. Painting draws the shadow, the
 * clipped fill and accent tint, the badge shadow, then the edge strokes, taking fill opacities
 * from backing. Showing the card posts its title to Announce unless it is offscreen.
 */
#include "ZantrelUI/pieces/NoticeCard.h"

#include "ZantrelUI/design/GlassAccessibility.h"
#include "ZantrelKit/Copy.h"
#include "ZantrelUI/design/CheckDraw.h"
#include "ZantrelUI/design/GlassPainting.h"
#include "ZantrelUI/design/InkLabel.h"
#include "ZantrelUI/design/PillButton.h"
#include "ZantrelUI/design/Symbols.h"
#include "ZantrelUI/pieces/Announce.h"
#include "ZantrelUI/pieces/TextFit.h"
#include "platform/async/MainThread.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QRadialGradient>
#include <QVBoxLayout>

#include <cmath>

namespace ZantrelUI {

namespace {

// Dark schemes get a much denser black (alpha 0.45 against 0.16) so the shadow still shows against
// a dark background; the 18 and the (0, 8) offset are passed to Shadow as they are.
Shadow cardShadow(ColorScheme scheme) {
    return Shadow{QColor::fromRgbF(0, 0, 0, scheme == ColorScheme::dark ? 0.45f : 0.16f), 18, QPointF(0, 8)};
}

// Room around the card for its shadow; the shadow falls mostly downwards.
QMarginsF room() { return QMarginsF(20, 12, 20, 28); }

// A disc badge for a given symbol. A done outcome fills it with the accent gradient and draws the
// symbol in on-accent ink; any other outcome uses a faint surface fill and secondary ink. It is
// fixed at 32 × 32 to match the 32 px the card reserves for the badge when it works out its text
// width.
class Badge final : public GlassWidget {
public:
    Badge(NoticeOutcome outcome, QString symbol, QWidget* parent)
        : GlassWidget(parent), outcome_(outcome), symbol_(std::move(symbol)) {
        setFixedSize(32, 32);
        hideFromAccessibility(this);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const ColorScheme s = scheme();
        const Accent accent = environment().accent;
        const bool done = outcome_ == NoticeOutcome::done;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect());
        QPainterPath circle;
        circle.addEllipse(r);
        if (done)
            painter.fillPath(circle, accent.gradient(r, s));
        else
            painter.fillPath(circle, Surface::faintFill().resolve(s));
        // The 14 × 14 symbol box at (9, 9) leaves 9 px on every side of the 32 px disc, which
        // centres it.
        Symbols::paint(painter, symbol_, QRectF(9, 9, 14, 14),
                       (done ? Ink::onAccent() : Ink::secondary()).resolve(s));
        // The ring is inset by half a pixel so the 1 px pen lies wholly inside the widget. It is
        // brighter on a done disc (0.3) than on the faint one (0.1).
        painter.setPen(QPen(QColor::fromRgbF(1, 1, 1, done ? 0.3f : 0.1f), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(r.adjusted(0.5, 0.5, -0.5, -0.5));
    }

private:
    NoticeOutcome outcome_;
    QString symbol_;
};

// The thin white ring a done badge wears over its disc.
class BadgeRing final : public QWidget {
public:
    explicit BadgeRing(QWidget* parent) : QWidget(parent) {
        hideFromAccessibility(this);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // Takes the parent's rectangle once. CheckBadge fixes its size before making the ring, so
        // the ring matches the 32 × 32 badge.
        setGeometry(parent->rect());
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.3f), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
};

// The check badge: the drawn check with the same thin ring over it.
class CheckBadge final : public GlassWidget {
public:
    explicit CheckBadge(QWidget* parent) : GlassWidget(parent) {
        setFixedSize(32, 32);
        hideFromAccessibility(this);
        auto* check = new CheckDraw(32, this);
        check->setGeometry(rect());
        new BadgeRing(this);  // made last, so it lies over the check
    }
};

// The folder link: the folder symbol and its name in the accent.
class FolderButton final : public QAbstractButton {
public:
    FolderButton(const QString& name, QWidget* parent) : QAbstractButton(parent) {
        setText(name);
        QFont font = Fonts::footnote();
        font.setWeight(QFont::Medium);
        setFont(font);
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    // Width is the folder symbol's square (one line height), the 4 px gap used in painting, the
    // text advance and 2 px of slack. Height is one line plus 2. For a 16 px line and 100 px of
    // text this gives 122 × 18.
    QSize sizeHint() const override {
        const QFontMetrics metrics(font());
        return {metrics.height() + 4 + metrics.horizontalAdvance(text()) + 2, metrics.height() + 2};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const ColorScheme s = colorScheme(this);
        QColor ink = Environment::of(this).accent.top.resolve(s);
        // A pressed button shows the accent ink at 70% opacity, for both the symbol and the text.
        if (isDown())
            ink.setAlphaF(0.7f);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const int side = QFontMetrics(font()).height();
        Symbols::paint(painter, QStringLiteral("folder"), QRectF(0, (height() - side) / 2.0, side, side), ink);
        painter.setFont(font());
        painter.setPen(ink);
        // The text starts after the symbol and the gap. It is elided at the right when the button
        // is narrower than its hint.
        const QRectF textRect(side + 4, 0, width() - side - 4, height());
        painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
                         QFontMetrics(font()).elidedText(text(), Qt::ElideRight, int(textRect.width())));
    }
};

// Fits the text to at most maxLines lines of the given width and joins them with newlines into one
// label. The unfitted text is kept as the accessible name, so a screen reader gets all of it.
QLabel* lines(const QString& text, const QFont& font, const DynamicColor& ink, qreal width, int maxLines,
             QWidget* parent) {
    auto* label = new InkLabel(TextFit::lines(text, font, width, maxLines).join(QLatin1Char('\n')), font, ink, parent);
    label->setAccessibleName(text);
    return label;
}

}  // namespace

// Chooses the fill opacities. With a blur behind and the card onscreen, the gradient is 82% at the
// top and 90% at the bottom; otherwise both are fully opaque and the first flag is false.
NoticeCard::Backing NoticeCard::backing(bool offscreen, bool blurAvailable) {
    // Without a blur behind it a translucent gradient would show the desktop through.
    const bool blur = blurAvailable && !offscreen;
    return blur ? Backing{true, 0.82, 0.9} : Backing{false, 1, 1};
}

NoticeCard::NoticeCard(NoticeOutcome outcome, std::optional<QString> symbol, QString title,
                       std::optional<QString> preview, std::optional<QString> detail, std::optional<Folder> folder,
                       QList<Action> actions, qreal width, QWidget* parent)
    : GlassWidget(parent), outcome_(outcome), symbol_(std::move(symbol)), title_(std::move(title)) {
    const QMarginsF r = room();
    // The widget is wider than the card by the shadow room: a 360 px card gives ceil(360 + 20 +
    // 20) = 400 px.
    setFixedWidth(int(std::ceil(width + r.left() + r.right())));
    setAccessibleName(title_);

    auto* card = new QVBoxLayout(this);
    // Content padding is the shadow room plus 16 px at each side and 14 px at top and bottom. With
    // room (20, 12, 20, 28) the margins come to 36, 26, 36 and 42.
    card->setContentsMargins(int(r.left()) + 16, int(r.top()) + 14, int(r.right()) + 16, int(r.bottom()) + 14);
    card->setSpacing(12);
    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    header->setAlignment(Qt::AlignTop);
    if (const std::optional<QString> mark = badgeSymbol())
        badge_ = new Badge(outcome_, *mark, this);
    else
        badge_ = new CheckBadge(this);
    header->addWidget(badge_, 0, Qt::AlignTop);

    // Text column width is the card width less 16 px of padding on each side (32), the 32 px badge
    // and the 12 px header spacing. A width of 360 gives 284.
    const qreal textWidth = width - 32 - 32 - 12;
    auto* column = new QVBoxLayout;
    column->setSpacing(3);
    column->addWidget(lines(title_, Fonts::label(), Ink::primary(), textWidth, 2, this));
    if (preview) {
        preview_ = lines(*preview, Fonts::system(12.5), Ink::secondary(), textWidth, 2, this);
        column->addWidget(preview_);
    }
    if (detail) {
        detail_ = lines(*detail, Fonts::footnote(), Ink::tertiary(), textWidth, 2, this);
        column->addWidget(detail_);
    }
    if (folder) {
        folder_ = new FolderButton(folder->name, this);
        const QString show = ZantrelKit::Copy::Doing::showFolder(folder->name);
        folder_->setAccessibleName(show);
        folder_->setToolTip(show);
        // The callback is copied into the lambda, so it outlives the Folder argument. An empty
        // callback makes the click do nothing.
        connect(folder_, &QAbstractButton::clicked, this, [open = folder->open] {
            Platform::assertMain();
            if (open)
                open();
        });
        column->addWidget(folder_, 0, Qt::AlignLeft);
    }
    header->addLayout(column, 1);
    card->addLayout(header);

    // Room for two actions; the owner's further ones are dropped.
    actions = actions.mid(0, maxActions);
    // With no actions no row is added, and the card ends after the header.
    if (!actions.isEmpty()) {
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        // The leading stretch pushes the buttons to the right edge, kept in the order given.
        row->addStretch(1);
        for (const Action& action : actions) {
            auto* button = new PillButton(action.title, action.prominent, false, this);
            connect(button, &QAbstractButton::clicked, this, [run = action.run] {
                Platform::assertMain();
                if (run)
                    run();
            });
            row->addWidget(button);
            actions_ << button;
        }
        card->addLayout(row);
    }
}

// A failed outcome always uses the warning triangle, whatever symbol was passed. Other outcomes
// return the passed symbol, and nullopt there leads the constructor to the drawn check badge.
std::optional<QString> NoticeCard::badgeSymbol() const {
    if (outcome_ == NoticeOutcome::failed)
        return QStringLiteral("exclamationmark.triangle.fill");
    return symbol_;
}

// The card proper is the widget rectangle less the shadow room. Painting and the badge shadow both
// work in this rectangle.
QRectF NoticeCard::cardRect() const { return QRectF(rect()).marginsRemoved(room()); }

NoticeCard::Backing NoticeCard::currentBacking() const { return backing(environment().offscreen, blurAvailable()); }

void NoticeCard::showEvent(QShowEvent* event) {
    GlassWidget::showEvent(event);
    // Offscreen cards are never announced.
    if (!environment().offscreen)
        Announce::post(title_, this);
}

// Drawn by the card, under the badge: the badge's own square has no room for it. A failure's
// shadow is clear.
void NoticeCard::paintBadgeShadow(QPainter& painter) const {
    // badge_ is a child of the card, so its geometry is already in the card's coordinates. Only a
    // done badge casts the tinted accent shadow.
    if (outcome_ != NoticeOutcome::done)
        return;
    QPainterPath disc;
    disc.addEllipse(QRectF(badge_->geometry()));
    paintShadow(painter, disc, tintedShadow(environment().accent.top.resolve(scheme()), 0.35, 6, 2));
}

void NoticeCard::paintEvent(QPaintEvent*) {
    const ColorScheme s = scheme();
    const Backing b = currentBacking();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF r = cardRect();
    const QPainterPath shape = roundedPath(r, radius);
    // The drop shadow is painted first, with no clip, into the room around the card.
    paintShadow(painter, shape, cardShadow(s));
    painter.save();
    // Fill and tint are clipped to the rounded shape so their rectangles don't show past the
    // corners. restore lifts the clip again before the strokes.
    painter.setClipPath(shape);
    QLinearGradient fill(r.topLeft(), r.bottomLeft());
    QColor top = Surface::windowTop().resolve(s);
    QColor bottom = Surface::windowBottom().resolve(s);
    // Backing scales the alpha the surface colours already have instead of replacing it.
    top.setAlphaF(top.alphaF() * float(b.topOpacity));
    bottom.setAlphaF(bottom.alphaF() * float(b.bottomOpacity));
    fill.setColorAt(0, top);
    fill.setColorAt(1, bottom);
    painter.fillRect(r, fill);
    QColor glow = environment().accent.top.resolve(s);
    glow.setAlphaF(s == ColorScheme::dark ? 0.22f : 0.14f);
    QColor clear = glow;
    clear.setAlphaF(0);
    // The accent glow is centred on the top edge at 8% of the width, with a 220 px radius. It
    // stays at full strength up to the stop at 2 px (2 / 220) and fades to clear at 220 px. Its
    // alpha is fixed at 0.22 in dark and 0.14 in light, whatever the accent's own alpha is.
    QRadialGradient tint(QPointF(r.left() + 0.08 * r.width(), r.top()), 220);
    tint.setColorAt(2.0 / 220, glow);
    tint.setColorAt(1, clear);
    painter.fillRect(r, tint);
    painter.restore();
    // The badge shadow comes after the fill so the fill doesn't cover it. Child widgets paint
    // after the card, so the badge lies on top of the shadow.
    paintBadgeShadow(painter);
    strokeRoundedInside(painter, r, radius, Surface::cardStroke().resolve(s));
    // The highlight runs from the top edge to the card's vertical centre, so the inside stroke
    // brightens only the upper half of the edge. It is drawn at 60% of the highlight colour's
    // alpha.
    QLinearGradient highlight(r.topLeft(), QPointF(r.left(), r.center().y()));
    QColor shine = Surface::cardHighlight().resolve(s);
    shine.setAlphaF(shine.alphaF() * 0.6f);
    QColor none = shine;
    none.setAlphaF(0);
    highlight.setColorAt(0, shine);
    highlight.setColorAt(1, none);
    strokeRoundedInside(painter, r, radius, highlight);
}

}  // namespace ZantrelUI
