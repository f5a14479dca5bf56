/*
 * Ties a GlassField to a list widget. CTRL+F in the window, or a FindBroadcast naming this window,
 * moves focus into the field; Escape and Down move it out again. The filter on the field's editor
 * handles Escape in two steps, first clearing the text and then leaving for the list. It claims
 * Escape already at the ShortcutOverride stage, so window shortcuts never see it. NothingMatches
 * is the no-results placeholder with a clear button; its symbol and text colours are resolved
 * again from the scheme whenever the environment changes.
 */
#include "ZantrelUI/pieces/FindField.h"

#include "ZantrelUI/design/GlassAccessibility.h"
#include "ZantrelKit/Copy.h"
#include "ZantrelUI/design/PillButton.h"
#include "ZantrelUI/design/Symbols.h"
#include "platform/async/MainThread.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QVBoxLayout>

namespace ZantrelUI {

FindField::FindField(QString prompt, QString text, QWidget* list, QWidget* parent)
    : QWidget(parent),
      field_(new GlassField(std::move(prompt), std::move(text), QStringLiteral("magnifyingglass"),
                            GlassField::Kind::plain, [] {}, this)),
      list_(list),
      home_(std::make_shared<WindowHome>()),
      shortcut_(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F), this)) {
    // The field's clear button empties the search, not a shortcut.
    field_->setClearLabel(ZantrelKit::Copy::Find::clear());
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(field_);
    // findPosted compares home_->window with the posted window.
    new WindowReader(home_, this);
    // Giving focus to this widget puts it in the field.
    setFocusProxy(field_);
    setSizePolicy(field_->sizePolicy());

    // Fires only while this widget's window is the active one.
    shortcut_->setContext(Qt::WindowShortcut);
    connect(shortcut_, &QShortcut::activated, this, [this] {
        Platform::assertMain();
        focusField();
    });
    field_->editor()->installEventFilter(this);
    connect(field_->editor(), &QLineEdit::textChanged, this, &FindField::textChanged);
    connect(field_, &GlassField::focusChanged, this, &FindField::focusChanged);
    connect(&FindBroadcast::shared(), &FindBroadcast::posted, this, &FindField::findPosted);
}

void FindField::findPosted(QObject* window) {
    Platform::assertMain();
    // Ignores a null window and posts meant for any other window.
    if (window != nullptr && home_->window && home_->window.data() == window)
        focusField();
}

void FindField::leaveForList() {
    field_->editor()->clearFocus();
    if (list_)
        list_->setFocus(Qt::OtherFocusReason);
}

bool FindField::eventFilter(QObject* watched, QEvent* event) {
    if (watched == field_->editor() &&
        (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The keypad modifier is masked out, so Escape or Down from the keypad still counts as
        // plain.
        const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        if (plain && key->key() == Qt::Key_Escape) {
            // Always ours: a window that closes on Escape must not see it while searching.
            event->accept();
            // Accepting the override makes Qt send Escape to the editor as a key press instead of
            // firing a shortcut; returning false lets the override reach the editor.
            if (event->type() == QEvent::ShortcutOverride)
                return false;
            Platform::assertMain();
            // A first Escape clears a non-empty search; a second one, on the empty field, leaves
            // for the list.
            if (!field_->text().isEmpty()) {
                field_->setText(QString());
                // Emitted by hand so code listening for edits learns the search was cleared.
                Q_EMIT field_->textEdited(QString());
            } else {
                leaveForList();
            }
            return true;
        }
        // Down leaves only on a real key press and only when a list exists; otherwise the editor
        // gets it.
        if (plain && key->key() == Qt::Key_Down && list_ && event->type() == QEvent::KeyPress) {
            Platform::assertMain();
            leaveForList();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

NothingMatches::NothingMatches(std::function<void()> clear, QWidget* parent)
    : GlassWidget(parent), clear_(std::move(clear)) {
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(24, 24, 24, 24);
    stack->setSpacing(6);
    stack->setAlignment(Qt::AlignCenter);
    auto* icon = new QLabel(this);
    // The object names let recolor find these children again.
    icon->setObjectName(QStringLiteral("zantrel.nothingSymbol"));
    icon->setFixedSize(28, 28);
    hideFromAccessibility(icon);
    auto* title = new QLabel(ZantrelKit::Copy::Find::nothing(), this);
    title->setObjectName(QStringLiteral("zantrel.nothingTitle"));
    title->setFont(Fonts::headline());
    auto* line = new QLabel(ZantrelKit::Copy::Find::nothingLine(), this);
    line->setObjectName(QStringLiteral("zantrel.nothingLine"));
    line->setFont(Fonts::footnote());
    line->setWordWrap(true);
    for (QLabel* label : {title, line}) {
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignCenter);
    }
    auto* button = new PillButton(ZantrelKit::Copy::Find::clear(), true, false, this);
    button_ = button;
    connect(button, &QAbstractButton::clicked, this, [this] {
        Platform::assertMain();
        if (clear_)
            clear_();
    });
    stack->addWidget(icon, 0, Qt::AlignHCenter);
    stack->addWidget(title);
    stack->addWidget(line);
    stack->addSpacing(6);
    stack->addWidget(button, 0, Qt::AlignHCenter);
    // Sets the first colours; environmentChanged repeats this when the scheme or accent changes.
    recolor();
}

void NothingMatches::environmentChanged() {
    recolor();
    update();
}

void NothingMatches::recolor() {
    const ColorScheme s = scheme();
    if (auto* icon = findChild<QLabel*>(QStringLiteral("zantrel.nothingSymbol")))
        icon->setPixmap(QPixmap::fromImage(
            Symbols::image(QStringLiteral("magnifyingglass"), 28, Ink::tertiary().resolve(s), devicePixelRatioF())));
    // The title takes the primary ink and the line the secondary ink, through each label's
    // palette.
    for (auto [name, token] : {std::pair{QStringLiteral("zantrel.nothingTitle"), &Ink::primary()},
                               std::pair{QStringLiteral("zantrel.nothingLine"), &Ink::secondary()}}) {
        if (auto* label = findChild<QLabel*>(name)) {
            QPalette palette = label->palette();
            palette.setColor(QPalette::WindowText, token->resolve(s));
            label->setPalette(palette);
        }
    }
}

}  // namespace ZantrelUI
