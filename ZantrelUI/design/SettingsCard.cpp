/*
 * Builds grouped settings cards: an optional section heading above a GlassCard whose rows are
 * separated by 1-point hairlines. SettingsCard keeps three parallel vectors per row: the row, the
 * hairline added before it (null for the first), and whether the row is shown. placeHairlines
 * recomputes which hairlines appear so that hidden rows leave no leading or doubled line. RowTitle
 * holds a wrapping title and an optional detail, recolours them from ink tokens as its
 * surroundings change, and joins their text for accessibility. SettingsRow puts a RowTitle beside
 * a trailing widget, and SettingsSwitch gives a RowTitle to a GlowSwitch as its label.
 */
#include "ZantrelUI/design/SettingsCard.h"

#include "ZantrelUI/design/GlassAccessibility.h"
#include "ZantrelUI/design/GlowSwitch.h"
#include "ZantrelUI/design/SectionLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace ZantrelUI {

namespace {

// A hairline across the card, 1 point high.
class Hairline final : public GlassWidget {
public:
    explicit Hairline(QWidget* parent = nullptr) : GlassWidget(parent) {
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Decorative only, so assistive tools skip it.
        hideFromAccessibility(this);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // Resolved at each paint, so the colour follows the current scheme.
        painter.fillRect(rect(), resolve(Surface::hairline()));
    }
};

// Plain text keeps markup characters in titles literal. Height-for-width lets the layout give
// wrapped text the height it needs at the actual width.
QLabel* wrappingLabel(const QString& text, const QFont& font, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);  // wrapped lines make the row taller
    label->setSizePolicy(policy);
    label->setWordWrap(true);
    return label;
}

}  // namespace

SettingsCard::SettingsCard(std::optional<QString> title, QWidget* parent)
    : QWidget(parent), card_(new GlassCard(14)) {
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(8);
    if (title) {
        heading_ = new SectionLabel(*title);
        auto* headingRow = new QHBoxLayout();
        headingRow->setContentsMargins(4, 0, 0, 0);
        headingRow->addWidget(heading_);
        stack->addLayout(headingRow);
    }
    // There is no vertical inset; rows bring their own padding, such as the 12 points SettingsRow
    // uses.
    card_->contentLayout()->setContentsMargins(16, 0, 16, 0);
    stack->addWidget(card_);
}

// After each call the three vectors have the same length, and index i describes the same row in
// all of them. The first row has no hairline above it.
void SettingsCard::addRow(QWidget* row) {
    QWidget* line = nullptr;
    if (!rows_.empty()) {
        // Between neighbours only, across the card inside its 16-point insets.
        line = new Hairline();
        card_->contentLayout()->addWidget(line);
        // An empty alignment lets the expanding hairline span the layout's width instead of
        // sitting at its size hint.
        card_->contentLayout()->setAlignment(line, Qt::Alignment());
    }
    card_->contentLayout()->addWidget(row);
    rows_.push_back(row);
    hairlines_.push_back(line);
    shown_.push_back(true);
}

// Every entry equal to row is updated, and a row not in the card changes nothing. Hairlines are
// re-placed either way.
void SettingsCard::setRowShown(QWidget* row, bool shown) {
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (rows_[i] != row)
            continue;
        shown_[i] = shown;
        row->setVisible(shown);
    }
    placeHairlines();
}

// A row's hairline shows only if that row is shown and some earlier row is shown. Example: with
// rows A, B and C and B hidden, B's line hides and C's line shows. With A hidden, B's line hides
// because nothing shown is above it.
void SettingsCard::placeHairlines() {
    bool anyAbove = false;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (hairlines_[i] != nullptr)
            hairlines_[i]->setVisible(shown_[i] && anyAbove);
        anyAbove = anyAbove || shown_[i];
    }
}

// isHidden reflects explicit hiding rather than ancestor visibility, so the count is right even
// before the card is on screen.
int SettingsCard::separatorCount() const {
    int count = 0;
    for (const QWidget* line : hairlines_)
        if (line != nullptr && !line->isHidden())
            ++count;
    return count;
}

// A title label is made even for an empty string, but a detail label only for non-empty text. The
// stretches on both sides centre the lines vertically.
RowTitle::RowTitle(std::optional<QString> title, std::optional<QString> detail, QWidget* parent) : QWidget(parent) {
    ensureGlassAccessibility();
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(2);
    if (title)
        title_ = wrappingLabel(*title, Fonts::label(), this);
    if (detail && !detail->isEmpty())
        detail_ = wrappingLabel(*detail, Fonts::footnote(), this);
    // Spare height goes around the lines, never between them. (Aligning the layout instead
    // would size it by its hint at another width and cut wrapped lines.)
    stack->addStretch(1);
    if (title_)
        stack->addWidget(title_);
    if (detail_)
        stack->addWidget(detail_);
    stack->addStretch(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    recolor();
}

// An absent or empty detail deletes the label. A new label is inserted before the trailing stretch
// so it stays under the title, and it is recoloured because it starts with the default palette.
void RowTitle::setDetail(const std::optional<QString>& detail) {
    const bool wanted = detail && !detail->isEmpty();
    if (!wanted) {
        delete detail_;
        detail_ = nullptr;
        return;
    }
    if (detail_ == nullptr) {
        detail_ = wrappingLabel(*detail, Fonts::footnote(), this);
        auto* stack = static_cast<QVBoxLayout*>(layout());
        stack->insertWidget(stack->count() - 1, detail_);
        recolor();
    } else {
        detail_->setText(*detail);
    }
}

void RowTitle::recolor() {
    const ColorScheme s = colorScheme(this);
    for (auto [label, token] : {std::pair{title_, &Ink::primary()}, std::pair{detail_, &Ink::secondary()}}) {
        if (label == nullptr)
            continue;
        QPalette palette = label->palette();
        // Inside a button the label draws with the button's text role.
        palette.setColor(QPalette::WindowText, token->resolve(s));
        palette.setColor(QPalette::ButtonText, token->resolve(s));
        label->setPalette(palette);
    }
}

// The colour scheme can depend on ancestors, so reparenting, polish and show each recolour. No
// event is consumed here.
bool RowTitle::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::ParentChange:
    case QEvent::Polish:
    case QEvent::Show:
        recolor();
        break;
    default:
        if (event->type() == EnvironmentChangeEvent::type())
            recolor();
        break;
    }
    return QWidget::event(event);
}

// Example: title "Sound" and detail "Alerts" give "Sound, Alerts". An empty title is skipped.
QString RowTitle::combinedText() const {
    QStringList parts;
    if (title_ && !title_->text().isEmpty())
        parts << title_->text();
    if (detail_)
        parts << detail_->text();
    return parts.join(QStringLiteral(", "));
}

QString RowTitle::accessibleText(QAccessible::Text kind) const {
    // Only the Name role is answered; other roles get an empty string.
    return kind == QAccessible::Name ? combinedText() : QString();
}

SettingsRow::SettingsRow(std::optional<QString> title, std::optional<QString> detail, QWidget* trailing, QWidget* parent)
    : QWidget(parent), rowTitle_(new RowTitle(std::move(title), std::move(detail))), trailing_(trailing) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 12, 0, 12);
    row->setSpacing(12);
    // The title takes all spare width, and the trailing widget stays at its own size, centred
    // vertically.
    row->addWidget(rowTitle_, 1);
    if (trailing_)
        row->addWidget(trailing_, 0, Qt::AlignVCenter);
}

SettingsSwitch::SettingsSwitch(std::optional<QString> title, std::optional<QString> detail, bool isOn, QWidget* parent)
    : QWidget(parent), switch_(new GlowSwitch()), rowTitle_(new RowTitle(title, detail)) {
    switch_->setLabelWidget(rowTitle_);
    // The accessible label is a copy of the text, so setDetail must refresh it, as it does below.
    switch_->setAccessibleLabel(rowTitle_->combinedText());
    switch_->setChecked(isOn);
    auto* row = new QVBoxLayout(this);
    row->setContentsMargins(0, 12, 0, 12);
    row->addWidget(switch_);
    connect(switch_, &QAbstractButton::toggled, this, &SettingsSwitch::toggled);
}

void SettingsSwitch::setDetail(const std::optional<QString>& detail) {
    rowTitle_->setDetail(detail);
    switch_->setAccessibleLabel(rowTitle_->combinedText());
}

bool SettingsSwitch::isOn() const { return switch_->isChecked(); }
void SettingsSwitch::setOn(bool on) { switch_->setChecked(on); }

}  // namespace ZantrelUI
