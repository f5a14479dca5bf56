/*
 * Builds and paints one notice card: a round icon beside either a busy bar (for busy content) or a
 * title, an optional two-line preview and detail line, and a right-aligned row of pill buttons.
 * The constructor calls build once, and build picks the busy or text layout from the content.
 * After that, the busy bar follows its progress object's doneChanged signal. Labels colored by an
 * ink are kept in inks_ so environmentChanged can recolor them. Clicks on buttons go through run
 * to the callbacks in actions_, a left click on a notice that does not linger closes it, and enter
 * and leave are reported through hover_.
 */
#include "Glyphnab/notice/NoticeView.h"

#include "ZantrelUI/design/GlassAccessibility.h"
#include "ZantrelUI/pieces/BusyBar.h"
#include "ZantrelUI/design/CheckDraw.h"
#include "ZantrelUI/design/GlassPainting.h"
#include "ZantrelUI/design/PillButton.h"
#include "ZantrelUI/design/Symbols.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QRadialGradient>
#include <QTextLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace Glyphnab {

using namespace ZantrelUI;

namespace {

QColor withOpacity(QColor color, double opacity) {
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

// Up to `lines` lines of `text` wrapped at `width`, the last one cut with "…" when more
// follows. Each line of `text` is wrapped on its own: laid out as one, a line break inside
// a wrapped line would break it a second time, leaving a word alone between the two.
QString fitLines(const QString& text, const QFont& font, int width, int lines) {
    // SkipEmptyParts drops blank lines, so an empty line between paragraphs never uses up one of
    // the allowed lines.
    const QStringList paragraphs = text.split(u'\n', Qt::SkipEmptyParts);
    QStringList kept;
    for (qsizetype p = 0; p < paragraphs.size() && kept.size() < lines; ++p) {
        const QString& paragraph = paragraphs[p];
        QTextLayout layout(paragraph, font);
        layout.beginLayout();
        // The loop stops as soon as `lines` lines are kept, even in the middle of a paragraph;
        // each line gets its width before its text range is read.
        for (QTextLine line = layout.createLine(); line.isValid() && kept.size() < lines; line = layout.createLine()) {
            line.setLineWidth(width);
            const qsizetype end = line.textStart() + line.textLength();
            // More follows when this line ends before its paragraph does, or when any later
            // paragraph remains.
            const bool more = end < paragraph.size() || p + 1 < paragraphs.size();
            // Only the last allowed line is elided, and only when more follows. It takes the rest
            // of this paragraph plus all later paragraphs joined by spaces. With lines = 2 and a
            // one-line first paragraph followed by two more, the second line shows the start of
            // paragraphs two and three, cut with an ellipsis at `width`.
            if (kept.size() == lines - 1 && more) {
                const QString rest = (QStringList{paragraph.mid(line.textStart())} + paragraphs.mid(p + 1)).join(u' ');
                // simplified collapses the joined whitespace so the elided text is measured as one
                // run.
                kept.append(QFontMetrics(font).elidedText(rest.simplified(), Qt::ElideRight, width));
                break;
            }
            // trimmed drops the space left at the end of a line wrapped at a word break.
            kept.append(paragraph.mid(line.textStart(), line.textLength()).trimmed());
        }
        layout.endLayout();
    }
    return kept.join(QLatin1Char('\n'));
}

// Only WindowText is set, which is the role a QLabel draws its text with.
void setInk(QWidget* label, const QColor& color) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

// PlainText keeps characters that look like markup in the text from being read as rich text.
QLabel* plainLabel(const QString& text, const QFont& font, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    label->setText(text);
    return label;
}

// The title on one line: the words in the label font, the numbers in the rounded one.
class TitleLine final : public GlassWidget {
public:
    // The width is Ignored by the size policy so the layout and build's setFixedWidth decide it;
    // the height is one line of the label font.
    TitleLine(QString title, QWidget* parent) : GlassWidget(parent), title_(std::move(title)) {
        setAccessibleName(title_);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        setFixedHeight(QFontMetrics(Fonts::label(), this).height());
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(resolve(Ink::primary()));
        // The runs are drawn left to right from x = 0. The first run that does not fit the
        // remaining room is elided into it, and drawing stops, so later runs are dropped.
        const qreal room = width();
        qreal x = 0;
        // Measured as this widget draws: the application's fonts may carry the resolution of
        // no screen at all (made before a Wayland session named its outputs), and a run
        // measured so would leave a wider gap before the next.
        const qreal baseline = QFontMetricsF(Fonts::label(), this).ascent();
        for (const auto& run : NoticeView::titleRuns(title_)) {
            // Number runs use the rounded caption font and all other runs the label font; each is
            // measured with its own metrics so x advances by the drawn width.
            const QFont font = run.number ? Fonts::roundedCaption() : Fonts::label();
            const QFontMetricsF metrics(font, this);
            const qreal advance = metrics.horizontalAdvance(run.text);
            painter.setFont(font);
            if (x + advance > room) {
                painter.drawText(QPointF(x, baseline), metrics.elidedText(run.text, Qt::ElideRight, room - x));
                return;
            }
            painter.drawText(QPointF(x, baseline), run.text);
            x += advance;
        }
    }

private:
    QString title_;
};

// The round icon: a faint disc with a symbol, or the accent check.
class NoticeIcon final : public GlassWidget {
public:
    // check_ selects the accent check over the faint disc with symbol_; reduceMotion_ is passed on
    // to the animated check.
    NoticeIcon(bool check, QString symbol, bool reduceMotion, QWidget* parent)
        : GlassWidget(parent), check_(check), symbol_(std::move(symbol)), reduceMotion_(reduceMotion) {
        setFixedSize(NoticeView::iconSide, NoticeView::iconSide);
        hideFromAccessibility(this);
        rebuild();
    }

protected:
    // A change of environment may flip offscreen, so rebuild adds or removes the animated check
    // before repainting.
    void environmentChanged() override {
        rebuild();
        update();
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF disc = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const ColorScheme scheme = this->scheme();
        if (check_) {
            // While the CheckDrawView child exists it draws the check; without it (offscreen) the
            // still check is painted here. The white rim is drawn in both cases.
            if (!view_) {
                const Accent accent = environment().accent;
                painter.setPen(Qt::NoPen);
                painter.setBrush(accent.gradient(disc, scheme));
                painter.drawEllipse(disc);
                Symbols::paint(painter, QStringLiteral("checkmark"), disc.adjusted(8.5, 8.5, -8.5, -8.5),
                               Ink::onAccent().resolve(scheme));
            }
            painter.setPen(QPen(withOpacity(Qt::white, 0.3), 1));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(disc);
            return;
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(Surface::faintFill().resolve(scheme));
        painter.drawEllipse(disc);
        painter.setPen(QPen(withOpacity(Qt::white, 0.1), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(disc);
        Symbols::paint(painter, symbol_, disc.adjusted(9, 9, -9, -9), environment().accent.ink.resolve(scheme));
    }

private:
    // The drawing check while the window is live; the still form offscreen.
    void rebuild() {
        // The animated view is wanted only for a check on a live (not offscreen) window.
        const bool wantsView = check_ && !environment().offscreen;
        // Nothing changes when the view already matches, so repeated environment changes do not
        // restart the animation.
        if (wantsView == bool(view_))
            return;
        delete view_;
        view_ = nullptr;
        if (!wantsView)
            return;
        const Accent accent = environment().accent;
        view_ = new CheckDrawView({accent.top, accent.bottom, Ink::onAccent()}, reduceMotion_, this);
        // Its geometry is set once from rect(); the icon's fixed size keeps the two matching.
        view_->setGeometry(rect());
        view_->setAttribute(Qt::WA_TransparentForMouseEvents);
        view_->show();
        // play is queued to run once control returns to the event loop, after construction has
        // finished.
        QTimer::singleShot(0, view_, &CheckDrawView::play);
    }

    bool check_;
    QString symbol_;
    bool reduceMotion_;
    CheckDrawView* view_ = nullptr;
};

}  // namespace

// The background is translucent so the margin around the card, where the shadow falls, stays
// clear; the accessible name is the spoken announcement for the whole content.
NoticeView::NoticeView(NoticeContent content, Actions actions, QString name, bool reduceMotion, QWidget* parent)
    : GlassWidget(parent),
      content_(std::move(content)),
      actions_(std::move(actions)),
      name_(std::move(name)),
      reduceMotion_(reduceMotion) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_Hover);
    setAccessibleName(NoticeText::announcement(content_, name_));
    build();
}

// Splits a title into text and number runs. A number starts and ends with a digit and may hold
// digits, commas, periods and the two no-break spaces in between. "Read 1,204 words." gives {"Read
// ", text}, {"1,204", number}, {" words.", text}; the final period stays with the text because a
// match must end in a digit.
QList<NoticeView::TitleRun> NoticeView::titleRuns(const QString& title) {
    static const QRegularExpression numbers(QStringLiteral("\\d(?:[\\d,.\\x{00A0}\\x{202F}]*\\d)?"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    QList<TitleRun> runs;
    qsizetype at = 0;
    auto it = numbers.globalMatch(title);
    while (it.hasNext()) {
        const auto match = it.next();
        if (match.capturedStart() > at)
            runs.append({title.mid(at, match.capturedStart() - at), false});
        runs.append({match.captured(), true});
        at = match.capturedEnd();
    }
    if (at < title.size())
        runs.append({title.mid(at), false});
    return runs;
}

// Dark schemes get a stronger shadow and glow than light ones.
double NoticeView::shadowOpacity(ColorScheme scheme) { return scheme == ColorScheme::dark ? 0.45 : 0.16; }
double NoticeView::glowOpacity(ColorScheme scheme) { return scheme == ColorScheme::dark ? 0.22 : 0.14; }

// The card is inset by margin on every side, leaving room for the shadow; its height is clamped at
// zero.
QRectF NoticeView::cardRect() const {
    return QRectF(margin, margin, cardWidth, std::max(0, height() - 2 * margin));
}

void NoticeView::build() {
    // The widget's width is the card plus a margin on each side. Inside the card the contents sit
    // 16 px from the sides and 14 px from top and bottom. SetFixedSize makes the widget take the
    // layout's size hint, so the height follows the content.
    setFixedWidth(cardWidth + 2 * margin);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(margin + 16, margin + 14, margin + 16, margin + 14);
    outer->setSpacing(12);
    outer->setSizeConstraint(QLayout::SetFixedSize);

    auto* icon = new NoticeIcon(NoticeText::showsCheck(content_), NoticeText::symbol(content_), reduceMotion_, this);
    icon_ = icon;

    if (const auto* busy = content_.asBusy()) {
        auto* row = new QHBoxLayout;
        row->setSpacing(12);
        row->addWidget(icon, 0, Qt::AlignVCenter);
        busyBar_ = new BusyBar(NoticeText::title(content_), NoticeText::busyFraction(*busy), actions_.stop, this);
        // Room for the bar: cardWidth minus the two 16 px paddings, the icon and the 12 px row
        // spacing, the same sum as textWidth below.
        busyBar_->setFixedWidth(cardWidth - 32 - iconSide - 12);
        row->addWidget(busyBar_, 1);
        outer->addLayout(row);
        if (busy->progress) {
            // Both guarded pointers are checked before use, so a signal arriving after either
            // object is gone does nothing.
            QPointer<BusyBar> bar = busyBar_;
            QPointer<NoticeProgress> progress = busy->progress;
            connect(busy->progress, &NoticeProgress::doneChanged, this, [this, bar, progress] {
                if (!bar || !progress)
                    return;
                // The fraction is recomputed from a fresh Busy around the progress object, and the
                // sentence from content_, so the bar follows the progress.
                bar->setValue(NoticeText::busyFraction(NoticeContent::Busy{progress}));
                bar->setSentence(NoticeText::title(content_));
            });
        }
        // A busy notice has no preview, detail or buttons.
        return;
    }

    const int textWidth = cardWidth - 32 - iconSide - 12;
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    row->addWidget(icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    auto* title = new TitleLine(NoticeText::title(content_), this);
    title->setFixedWidth(textWidth);
    texts->addWidget(title);
    // The preview appears only for done content with a non-empty preview, at 12.5 pt and at most
    // two lines.
    if (const auto* done = content_.asDone(); done && !done->outcome.preview.isEmpty()) {
        const QFont font = Fonts::system(12.5);
        auto* preview = plainLabel(fitLines(done->outcome.preview, font, textWidth, 2), font, this);
        preview_ = preview;
        // Each label is stored with a pointer to its ink; environmentChanged resolves the ink
        // against the current scheme and applies it.
        inks_.append({preview, &Ink::secondary()});
        preview->setFixedWidth(textWidth);
        texts->addWidget(preview);
    }
    if (const auto detail = NoticeText::detail(content_, name_)) {
        auto* line = plainLabel(fitLines(*detail, Fonts::footnote(), textWidth, 2), Fonts::footnote(), this);
        detail_ = line;
        inks_.append({line, &Ink::tertiary()});
        line->setFixedWidth(textWidth);
        texts->addWidget(line);
    }
    row->addLayout(texts);
    row->addStretch(0);
    outer->addLayout(row);
    // Called once the labels exist so they get their first colors.
    environmentChanged();

    const auto entries = NoticeText::buttons(content_);
    if (entries.isEmpty())
        return;
    auto* buttonRow = new QHBoxLayout;
    buttonRow->setSpacing(8);
    // The leading stretch pushes the buttons to the right edge.
    buttonRow->addStretch(1);
    for (const auto& entry : entries) {
        auto* button = new PillButton(entry.title, entry.prominent, false, this);
        // The action is captured by value, so each button keeps its own.
        connect(button, &QAbstractButton::clicked, this, [this, action = entry.action] { run(action); });
        buttonRow->addWidget(button, 0, Qt::AlignVCenter);
        buttons_.append(button);
    }
    outer->addLayout(buttonRow);
}

// Empty when the notice has no preview; detailText below works the same way.
QString NoticeView::previewText() const { return preview_ ? preview_->text() : QString(); }

QString NoticeView::detailText() const { return detail_ ? detail_->text() : QString(); }

// Dispatches on the action's variant alternative. A callback left empty in actions_ makes the
// click do nothing.
void NoticeView::run(const NoticeButton::Action& action) {
    if (const auto* grab = std::get_if<NoticeButton::GrabAgain>(&action)) {
        if (actions_.grabAgain)
            actions_.grabAgain(grab->mode);
    } else if (const auto* copy = std::get_if<NoticeButton::CopyText>(&action)) {
        if (actions_.copyText)
            actions_.copyText(copy->text);
    } else if (const auto* other = std::get_if<NoticeButton::CopyOtherWay>(&action)) {
        if (actions_.copyOtherWay)
            actions_.copyOtherWay(other->outcome, other->mode);
    } else if (const auto* open = std::get_if<NoticeButton::Open>(&action)) {
        if (actions_.open)
            actions_.open(open->link);
    }
}

// Painted in order: the card's shadow, the fill and glow clipped to the card, the check's shadow,
// then the stroke and top highlight, so each layer lies over the one before.
void NoticeView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ColorScheme scheme = this->scheme();
    const bool offscreen = environment().offscreen;
    const QRectF card = cardRect();
    const QPainterPath shape = roundedPath(card, Radius::notice);

    paintShadow(painter, shape, tintedShadow(Qt::black, shadowOpacity(scheme), 18, 8));

    painter.save();
    painter.setClipPath(shape);
    QLinearGradient fill(card.topLeft(), card.bottomLeft());
    // Offscreen the fill is opaque; on a live window it lets some of the desktop through (82% at
    // top, 90% at bottom).
    fill.setColorAt(0, withOpacity(Surface::windowTop().resolve(scheme), offscreen ? 1 : 0.82));
    fill.setColorAt(1, withOpacity(Surface::windowBottom().resolve(scheme), offscreen ? 1 : 0.9));
    painter.fillRect(card, fill);
    const QColor accentTop = environment().accent.top.resolve(scheme);
    // A 220 px radial glow centered 8% across the card's top edge, at full glow opacity out to 2
    // px and fading to clear at its rim.
    QRadialGradient glowFill(QPointF(card.left() + 0.08 * card.width(), card.top()), 220);
    glowFill.setColorAt(2.0 / 220, withOpacity(accentTop, glowOpacity(scheme)));
    glowFill.setColorAt(1, withOpacity(accentTop, 0));
    painter.fillRect(card, glowFill);
    painter.restore();

    // The check's accent shadow falls outside its own square, so the card draws it.
    if (icon_ && NoticeText::showsCheck(content_)) {
        QPainterPath disc;
        // The icon is a direct child of this widget, so its geometry is already in this widget's
        // coordinates.
        disc.addEllipse(QRectF(icon_->geometry()));
        paintShadow(painter, disc, tintedShadow(accentTop, 0.35, 6, 2));
    }

    strokeRoundedInside(painter, card, Radius::notice, Surface::cardStroke().resolve(scheme), 1);
    // The highlight fades from 60% at the top edge to clear at the card's vertical center.
    QLinearGradient highlight(card.topLeft(), QPointF(card.left(), card.center().y()));
    highlight.setColorAt(0, withOpacity(Surface::cardHighlight().resolve(scheme), 0.6));
    highlight.setColorAt(1, Qt::transparent);
    strokeRoundedInside(painter, card, Radius::notice, highlight, 1);
}

void NoticeView::environmentChanged() {
    for (const auto& [label, ink] : inks_)
        setInk(label, resolve(*ink));
    update();
}

void NoticeView::mouseReleaseEvent(QMouseEvent* event) {
    // A notice with buttons (or the busy one) stays until its time is up.
    if (event->button() == Qt::LeftButton && !content_.lingers() && actions_.close)
        actions_.close();
    // The base handler runs whether or not the notice closed.
    GlassWidget::mouseReleaseEvent(event);
}

void NoticeView::enterEvent(QEnterEvent* event) {
    // hover_ is optional; enterEvent and leaveEvent report true on enter and false on leave only
    // when it is set.
    if (hover_)
        hover_(true);
    GlassWidget::enterEvent(event);
}

void NoticeView::leaveEvent(QEvent* event) {
    if (hover_)
        hover_(false);
    GlassWidget::leaveEvent(event);
}

}  // namespace Glyphnab
