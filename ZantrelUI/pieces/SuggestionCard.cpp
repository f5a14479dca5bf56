/*
 * Shows one suggestion as a rounded card. On the left is a tick box or an accent symbol; beside it
 * sit a title with an optional rolling size number on a shared baseline, a wrapping reason, an
 * optional detail cut at the tail, and an optional busy row with a pulsing dot. An optional pill
 * button can sit at the right. build makes all of it inside one body_ widget from content_.
 * setContent throws that body away and builds a fresh one, carrying over only the size number so
 * it can move from its old value. The accessible name is composed from the title, size and reason
 * rather than taken from the child labels.
 */
#include "ZantrelUI/pieces/SuggestionCard.h"

#include "ZantrelUI/design/GlassAccessibility.h"
#include "ZantrelKit/Formatting.h"
#include "ZantrelUI/design/CheckDraw.h"
#include "ZantrelUI/design/GlassPainting.h"
#include "ZantrelUI/design/InkLabel.h"
#include "ZantrelUI/design/LoopPieces.h"
#include "ZantrelUI/design/MotionPieces.h"
#include "ZantrelUI/design/PillButton.h"
#include "ZantrelUI/design/Symbols.h"
#include "ZantrelUI/pieces/TickBox.h"
#include "platform/async/MainThread.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace ZantrelUI {

namespace {

// An 18 × 18 mark that draws the content's symbol, inset 2 px, in the accent ink. It is used when
// the content has no tick.
class SymbolMark final : public GlassWidget {
public:
    SymbolMark(QString symbol, QWidget* parent) : GlassWidget(parent), symbol_(std::move(symbol)) {
        setFixedSize(18, 18);
        hideFromAccessibility(this);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        Symbols::paint(painter, symbol_, QRectF(2, 2, 14, 14), resolve(environment().accent.ink));
    }

private:
    QString symbol_;
};

QLabel* text(const QString& value, const QFont& font, const DynamicColor& ink, QWidget* parent) {
    return new InkLabel(value, font, ink, parent);
}

// Keeps a one-line label's text cut at the tail, with "…", at whatever width it is given.
class TailCut final : public QObject {
public:
    // A child of the label, so it is destroyed with it. The full text stays available as the
    // accessible name and the tooltip even when the visible text is cut.
    TailCut(QLabel* label, QString full) : QObject(label), label_(label), full_(std::move(full)) {
        label_->setAccessibleName(full_);
        label_->setToolTip(full_);
        label_->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Recomputes the cut on every resize against the contents width. It returns false so the
        // label still handles the resize itself. Until the first resize the label shows the full
        // text.
        if (watched == label_ && event->type() == QEvent::Resize)
            label_->setText(QFontMetrics(label_->font()).elidedText(full_, Qt::ElideRight, label_->contentsRect().width()));
        return false;
    }

private:
    QLabel* label_;
    QString full_;
};

// `widget` lowered by `offset`, so texts of two sizes in one row share a baseline.
QLayout* lowered(QWidget* widget, int offset) {
    // The top margin does the lowering, and the stretch below takes up any extra height so the
    // widget stays at the top.
    auto* box = new QVBoxLayout;
    box->setContentsMargins(0, offset, 0, 0);
    box->setSpacing(0);
    box->addWidget(widget);
    box->addStretch(1);
    return box;
}

}  // namespace

// With a size this gives "title, formatted bytes. reason"; without one, "title. reason".
QString SuggestionCard::accessibleLabel(const QString& title, std::optional<std::int64_t> size, const QString& reason) {
    if (size)
        return QStringLiteral("%1, %2. %3").arg(title, ZantrelKit::Formatting::bytes(*size), reason);
    return QStringLiteral("%1. %2").arg(title, reason);
}

SuggestionCard::SuggestionCard(Content content, QWidget* parent) : GlassWidget(parent), content_(std::move(content)) {
    ensureGlassAccessibility();
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    // nullptr means no number is kept, so build makes a fresh one if the content has a size.
    build(nullptr);
}

void SuggestionCard::setContent(Content content) {
    Platform::assertMain();
    content_ = std::move(content);
    // The number survives the rebuild so it can roll from what it showed.
    RollingNumber* kept = content_.size ? size_ : nullptr;
    // Detaching the number from body_ keeps the deleteLater below from destroying it. When the new
    // content has no size, the number stays in body_ and is deleted with it.
    if (kept != nullptr)
        kept->setParent(nullptr);
    // The old row may hold the button or tick box whose action rebuilt us: it goes later.
    if (body_ != nullptr) {
        // Removing the body from the layout and hiding it now lets the new body take its place at
        // once. The deferred delete waits until control returns to the event loop.
        layout()->removeWidget(body_);
        body_->hide();
        body_->deleteLater();
    }
    // These pointed into the old body. Clearing them means every piece the new content lacks stays
    // null after build.
    tickBox_ = nullptr;
    symbol_ = nullptr;
    size_ = nullptr;
    detail_ = nullptr;
    busyRow_ = nullptr;
    open_ = nullptr;
    build(kept);
    // The new body may need a different size, so the parent layout is asked to recompute.
    updateGeometry();
    update();
}

void SuggestionCard::build(RollingNumber* keptSize) {
    // Every piece is parented to body_, so deleting the body removes them all together.
    body_ = new QWidget(this);
    layout()->addWidget(body_);
    QWidget* const parent = body_;
    auto* row = new QHBoxLayout(body_);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(12);
    row->setAlignment(Qt::AlignTop);

    auto* lead = new QVBoxLayout;
    lead->setContentsMargins(0, content_.tick ? 3 : 2, 0, 0);
    if (content_.tick) {
        const Tick& tick = *content_.tick;
        // A tick without its own label is named after the card title.
        tickBox_ = new TickBox(tick.label.value_or(content_.title), tick.state, tick.enabled, tick.toggle, parent);
        lead->addWidget(tickBox_);
    } else {
        symbol_ = new SymbolMark(content_.symbol, parent);
        lead->addWidget(symbol_);
    }
    lead->addStretch(1);
    row->addLayout(lead);

    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    auto* titleRow = new QHBoxLayout;
    QLabel* title = text(content_.title, Fonts::headline(), Ink::primary(), parent);
    // The title and the larger size number sit on one baseline, as the eye reads them.
    const int titleAscent = QFontMetrics(title->font()).ascent();
    // If the heading font's ascent is 20 and the headline's is 14, the title is lowered by 6 and
    // the size by max(0, -6) = 0. With no size the two ascents are equal and nothing moves.
    const int sizeAscent = content_.size ? QFontMetrics(Fonts::heading()).ascent() : titleAscent;
    titleRow->addLayout(lowered(title, std::max(0, sizeAscent - titleAscent)));
    titleRow->addStretch(1);
    if (content_.size) {
        const QString sizeText = ZantrelKit::Formatting::bytes(*content_.size);
        if (keptSize != nullptr) {
            // Qt hides a widget when its parent changes, so the kept number is shown again.
            // setValue then gives it the new value and text.
            keptSize->setParent(parent);
            keptSize->show();
            keptSize->setValue(double(*content_.size), sizeText);
            size_ = keptSize;
        } else {
            size_ = new RollingNumber(double(*content_.size), sizeText, Fonts::heading(), parent);
        }
        titleRow->addLayout(lowered(size_, std::max(0, titleAscent - sizeAscent)));
    }
    column->addLayout(titleRow);
    auto* reason = text(content_.reason, Fonts::footnote(), Ink::secondary(), parent);
    reason->setWordWrap(true);
    column->addWidget(reason);
    // An empty detail string is treated the same as no detail.
    if (content_.detail && !content_.detail->isEmpty()) {
        detail_ = text(*content_.detail, Fonts::footnote(), Ink::tertiary(), parent);
        // Ignored width lets the label become narrower than its text, which gives TailCut
        // something to cut.
        detail_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        new TailCut(detail_, *content_.detail);
        column->addWidget(detail_);
    }
    if (content_.busy) {
        busyRow_ = new QWidget(parent);
        auto* busy = new QHBoxLayout(busyRow_);
        busy->setContentsMargins(0, 0, 0, 0);
        busy->setSpacing(8);
        auto* dot = new PulseDot(6, busyRow_);
        dot->setFixedSize(6, 6);
        busy->addWidget(dot, 0, Qt::AlignVCenter);
        busy->addWidget(text(*content_.busy, Fonts::footnote(), Ink::tertiary(), busyRow_), 1);
        column->addWidget(busyRow_);
    }
    row->addLayout(column, 1);

    if (content_.openTitle) {
        open_ = new PillButton(*content_.openTitle, false, false, parent);
        if (content_.chevron) {
            // The chevron trails the title.
            open_->setSymbol(QStringLiteral("chevron.right"));
            open_->setSymbolTrails(true);
        }
        // The name joins the button title and the card title.
        open_->setAccessibleName(QStringLiteral("%1, %2").arg(*content_.openTitle, content_.title));
        // content_.open is read when the click happens, so after setContent the current callback
        // runs.
        connect(open_, &QAbstractButton::clicked, this, [this] {
            Platform::assertMain();
            if (content_.open)
                content_.open();
        });
        row->addWidget(open_, 0, Qt::AlignTop);
    }
    // A widget added to a parent that is already visible stays hidden until it is shown, so the
    // rebuilt body is shown explicitly.
    body_->show();
}

QString SuggestionCard::accessibleText(QAccessible::Text kind) const {
    if (kind == QAccessible::Name)
        return accessibleLabel(content_.title, content_.size, content_.reason);
    return {};
}

void SuggestionCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect());
    // The card fill and the inside stroke share the 14 px radius.
    painter.fillPath(roundedPath(r, 14), resolve(Surface::card()));
    strokeRoundedInside(painter, r, 14, resolve(Surface::cardStroke()));
}

}  // namespace ZantrelUI
