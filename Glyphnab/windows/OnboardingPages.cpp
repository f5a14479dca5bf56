/*
 * Builds the three onboarding pages (welcome, capture route and shortcuts) and the footer that
 * follows the screen recording grant. Each page lays out its widgets in a column from pageStack.
 * That column's side margins reach out by pageOverhang, so glowing cards can spill past the text
 * column. Pages change the model's preferences by copying prefs, changing one field and calling
 * setPrefs. They redraw through refresh slots tied to the model's prefsChanged and
 * screenAllowedChanged signals. GrantFooter switches between a status row and a reopen form by
 * rebuilding its content, and KeysPage also follows an optional HotKeyBindings for refused
 * shortcuts and the desktop's hot key support.
 */
#include "Glyphnab/windows/OnboardingPages.h"

#include "ZantrelUI/design/GlassAccessibility.h"
#include "Glyphnab/model/GlyphnabModel.h"
#include "Glyphnab/shell/HotKeyBindings.h"
#include "Glyphnab/windows/GrabIllustration.h"
#include "Glyphnab/windows/GrantStatus.h"
#include "Glyphnab/windows/RouteCard.h"
#include "Glyphnab/windows/SessionCapture.h"
#include "Glyphnab/windows/ShortcutRow.h"
#include "Glyphnab/shell/StatusIcon.h"
#include "GlyphnabCore/Words.h"
#include "ZantrelUI/desktop/HotKeys.h"
#include "platform/screen/ScreenService.h"
#include "ZantrelUI/context/AppContext.h"
#include "ZantrelUI/design/Backdrop.h"
#include "ZantrelUI/design/ChipPicker.h"
#include "ZantrelUI/design/InkLabel.h"
#include "ZantrelUI/design/OverhangItem.h"
#include "ZantrelUI/desktop/KeyboardLayout.h"
#include "ZantrelUI/design/PillButton.h"
#include "ZantrelUI/design/PlainButton.h"
#include "ZantrelUI/design/SettingsCard.h"
#include "ZantrelUI/settings/ShortcutField.h"
#include "ZantrelUI/design/Symbols.h"
#include "platform/async/MainThread.h"
#include "platform/desktop/TrayHost.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace Glyphnab {

using GlyphnabCore::Command;
using GlyphnabCore::Route;
using ZantrelText::LineMode;
using namespace ZantrelUI;
namespace Words = GlyphnabCore::Words;

namespace {

// Every page shares this column: 16 points between items and side margins of pageOverhang.
// OnboardingView's holder adds 36 minus that same overhang, so page text starts 36 points in.
QVBoxLayout* pageStack(QWidget* page) {
    auto* stack = new QVBoxLayout(page);
    // The page reaches past the text column by the route cards' glow room.
    const int side = pageOverhang();
    stack->setContentsMargins(side, 0, side, 0);
    stack->setSpacing(16);
    return stack;
}

// Each page opens with this label, flagged through setHeading as the page's heading.
InkLabel* pageTitle(const QString& text, QWidget* parent) {
    auto* title = new InkLabel(text, Fonts::title(), Ink::primary(), true, parent);
    title->setHeading(true);
    return title;
}

}  // namespace

// A symbol in the accent (or a given ink), drawn square; decorative.
class SymbolMark final : public GlassWidget {
public:
    // The glyph is a square `glyph` points wide, centred in the fixed frame. With no ink it uses
    // the environment's accent. It is hidden from accessibility and lets mouse events through, so
    // it never takes clicks from the row it sits in.
    SymbolMark(QString symbol, qreal glyph, QSize frame, std::optional<DynamicColor> ink, QWidget* parent = nullptr)
        : GlassWidget(parent), symbol_(std::move(symbol)), glyph_(glyph), ink_(std::move(ink)) {
        setFixedSize(frame);
        hideFromAccessibility(this);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    const QString& symbol() const { return symbol_; }
    // Symbol and ink change together and the mark repaints. KeysPage uses this to switch the
    // try-it mark between a warning in danger ink and a pointer in the accent.
    void setSymbol(QString symbol, std::optional<DynamicColor> ink) {
        symbol_ = std::move(symbol);
        ink_ = std::move(ink);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The ink is resolved at paint time, so it follows the current scheme.
        const QColor colour = ink_ ? resolve(*ink_) : environment().accent.top.resolve(scheme());
        const QRectF frame(rect());
        // Worked example: a 14-point glyph in a 22×18 frame has centre (11, 9), so its square runs
        // from (4, 2) to (18, 16).
        Symbols::paint(painter, symbol_,
                       QRectF(frame.center() - QPointF(glyph_ / 2, glyph_ / 2), QSizeF(glyph_, glyph_)), colour);
    }

private:
    QString symbol_;
    qreal glyph_;
    std::optional<DynamicColor> ink_;
};

namespace {

// The app's tray icon in the window's appearance; decorative.
class TrayIconMark final : public GlassWidget {
public:
    static constexpr int side = 18;
    explicit TrayIconMark(QWidget* parent = nullptr) : GlassWidget(parent) {
        setFixedSize(side, side);
        hideFromAccessibility(this);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // Light strokes on a dark window, dark ones on a light window.
        const QImage icon = statusIcon(side, scheme(), devicePixelRatioF());
        painter.drawImage(QRectF(rect()), icon);
    }
};

}  // namespace

// RouteCard's shadow room, truncated to whole points. pageStack and OnboardingView both use it, so
// the text column stays in place while cards overflow.
int pageOverhang() { return static_cast<int>(RouteCard::shadowRoom()); }

// Welcome.

WelcomePage::WelcomePage(GlyphnabModel& model, QWidget* parent) : QWidget(parent) {
    Platform::assertMain();
    auto* stack = pageStack(this);
    stack->addWidget(pageTitle(Words::welcomeTitle(), this));
    stack->addWidget(new InkLabel(Words::welcomeBody(), Fonts::body(), Ink::secondary(), true, this));
    // The drawing centres itself in the full width; its shadows may reach into the
    // spacing above and below it. Its slot ends 6 points under its cards.
    auto* drawing = new GrabIllustration({190, 230, 205, 120, 210, 160}, this);
    const int glow = GrabIllustration::room;
    // The OverhangItem widens the drawing's slot by the illustration's room, so the column's
    // spacing is measured from the drawing itself rather than its shadows.
    stack->addItem(new OverhangItem(drawing, QMargins(0, glow, 0, glow - 6)));

    auto* points = new QVBoxLayout();
    points->setSpacing(12);
    // Each point pairs a symbol name with its text. The mark is top-aligned so it stays beside the
    // first line when the text wraps.
    const std::pair<const char16_t*, QString> lines[] = {
        {u"lock.shield.fill", Words::welcomeLocal()},
        {u"text.alignleft", Words::welcomeLines()},
        {u"tablecells.fill", Words::welcomeTables()},
        {u"qrcode", Words::welcomeCodes()},
    };
    for (const auto& [symbol, text] : lines) {
        auto* line = new QHBoxLayout();
        line->setSpacing(8);
        line->addWidget(new SymbolMark(QString::fromUtf16(symbol), 14, QSize(22, 18), std::nullopt, this), 0,
                        Qt::AlignTop);
        line->addWidget(new InkLabel(text, Fonts::body(), Ink::primary(), true, this), 1);
        points->addLayout(line);
    }
    stack->addLayout(points);
    // The closing note names the app through the model.
    stack->addWidget(new InkLabel(Words::welcomeLiveText(model.appName()), Fonts::footnote(), Ink::secondary(), true,
                                  this));
    stack->addStretch(1);
}

// The grant footer.

GrantFooter::GrantFooter(GlyphnabModel& model, QWidget* parent)
    : QWidget(parent), model_(&model), stack_(new QVBoxLayout(this)) {
    stack_->setContentsMargins(0, 0, 0, 0);
    stack_->setSpacing(0);
    // Either signal can change which form is needed or what the status says, so both lead to
    // refresh.
    connect(&model, &GlyphnabModel::screenAllowedChanged, this, &GrantFooter::refresh);
    connect(&model, &GlyphnabModel::screenRecordingAskedChanged, this, &GrantFooter::refresh);
    // Refreshing at once makes the footer match the model's current state from the start.
    refresh();
}

// Empty until a form with a status label has been built.
QString GrantFooter::statusText() const { return statusLabel_ ? statusLabel_->text() : QString(); }

void GrantFooter::refresh() {
    Platform::assertMain();
    if (!model_)
        return;
    // When the screen is already allowed, the session's capture check is skipped and treated as
    // not lacking.
    const bool allowed = model_->screenAllowed();
    // A session without any way to read the screen has nothing to allow or reopen for.
    const auto lacking = allowed ? std::nullopt : sessionLacksCapture();
    // Worked example: recording asked and not allowed on a session that can capture gives reopen.
    // Once allowed, or when capture is lacking, it gives status.
    const Form form = model_->screenRecordingAsked() && !allowed && !lacking ? Form::reopen : Form::status;
    // Rebuilding only when the form changes keeps the status row's widgets, Allow button included,
    // across refreshes.
    if (!built_ || form != form_)
        rebuild(form);
    // The reopen form's text is fixed when it is built, so only the status form is updated here.
    if (form_ == Form::status) {
        status_->setOn(allowed);
        if (lacking)
            statusLabel_->setText(Words::grantTitleUnavailable());
        else if (allowed)
            statusLabel_->setText(captureThroughPortal() ? Words::grantPortalOn() : Words::grantX11On());
        else
            statusLabel_->setText(Words::grantWaiting());
        // Allow shows only while the grant is missing and the session could give it.
        allow_->setVisible(!allowed && !lacking);
    }
}

// Replaces content_ with a fresh widget for the form. status_ and statusLabel_ are set in both
// branches, while allow_, settings_ and quitReopen_ are cleared first and set again only by the
// branch that has them.
void GrantFooter::rebuild(Form form) {
    built_ = true;
    form_ = form;
    // The old form may be the sender of the click that changed the state.
    if (content_ != nullptr) {
        // Hidden now but deleted later, so it leaves the footer at once yet still exists while its
        // click handler returns.
        content_->hide();
        content_->deleteLater();
    }
    allow_ = nullptr;
    settings_ = nullptr;
    quitReopen_ = nullptr;
    content_ = new QWidget(this);
    const bool allowed = model_->screenAllowed();
    if (form == Form::reopen) {
        auto* column = new QVBoxLayout(content_);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(8);
        auto* hint = new QHBoxLayout();
        hint->setSpacing(8);
        status_ = new GrantStatus(allowed, content_);
        hint->addWidget(status_, 0, Qt::AlignVCenter);
        statusLabel_ = new InkLabel(Words::grantReopen(model_->appName()), Fonts::footnote(), Ink::secondary(), true,
                                    content_);
        hint->addWidget(statusLabel_, 1, Qt::AlignVCenter);
        column->addLayout(hint);
        auto* buttons = new QHBoxLayout();
        buttons->setSpacing(12);
        settings_ = new PlainButton(Words::grantOpenSettings(), content_);
        // Open Settings asks the model for screen recording again; the model check guards against
        // it having been destroyed.
        connect(settings_, &QAbstractButton::clicked, this, [this] {
            Platform::assertMain();
            if (model_)
                model_->askForScreenRecording();
        });
        buttons->addWidget(settings_);
        quitReopen_ = new PillButton(Words::grantQuitReopen(), false, false, content_);
        connect(quitReopen_, &QAbstractButton::clicked, this, [this] {
            Platform::assertMain();
            // Relaunch runs only when the model's system provides one.
            if (model_ && model_->system().relaunch)
                model_->system().relaunch();
        });
        buttons->addWidget(quitReopen_);
        buttons->addStretch(1);
        column->addLayout(buttons);
    } else {
        // The status row is held at 30 points whatever its widgets need.
        content_->setFixedHeight(30);
        auto* row = new QHBoxLayout(content_);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        status_ = new GrantStatus(allowed, content_);
        row->addWidget(status_, 0, Qt::AlignVCenter);
        // Starts empty; refresh fills it with the grant wording right after the build.
        statusLabel_ = new InkLabel(QString(), Fonts::footnote(), Ink::secondary(), false, content_);
        row->addWidget(statusLabel_, 0, Qt::AlignVCenter);
        row->addStretch(1);
        allow_ = new PillButton(Words::grantAllow(), false, false, content_);
        connect(allow_, &QAbstractButton::clicked, this, &GrantFooter::allow);
        row->addWidget(allow_, 0, Qt::AlignVCenter);
    }
    stack_->addWidget(content_);
}

// Chooses the screen route, stores step 1 as the onboarding step to resume at, then asks for
// recording. The preference and step are written before the prompt, so they are already stored if
// the prompt ends in a relaunch. Step 1 is the route page in OnboardingView.
void GrantFooter::allow() {
    Platform::assertMain();
    if (!model_)
        return;
    GlyphnabCore::Preferences prefs = model_->prefs();
    prefs.route = Route::screen;
    model_->setPrefs(prefs);
    // A relaunch after the prompt comes back to this step.
    model_->context().defaults().setInteger(onboardingStepKey, 1);
    model_->askForScreenRecording();
}

// Route.

RoutePage::RoutePage(GlyphnabModel& model, QWidget* parent) : QWidget(parent), model_(&model) {
    Platform::assertMain();
    auto* stack = pageStack(this);
    stack->addWidget(pageTitle(Words::routeTitle(), this));
    stack->addWidget(new InkLabel(Words::routeBody(), Fonts::body(), Ink::secondary(), true, this));
    // The cards' actions hold a QPointer, so a click after the model is gone does nothing.
    const QPointer<GlyphnabModel> weak(&model);
    // choose makes one action per route. Choosing the route already set returns before setPrefs.
    auto choose = [weak](Route route) {
        return [weak, route] {
            Platform::assertMain();
            if (!weak || weak->prefs().route == route)
                return;
            GlyphnabCore::Preferences prefs = weak->prefs();
            prefs.route = route;
            weak->setPrefs(prefs);
        };
    };
    // Only the screen card carries the grant footer; the clipboard card gets nullptr.
    footer_ = new GrantFooter(model);
    const bool screen = model.prefs().route == Route::screen;
    // Through the portal the desktop asks at the first grab; nothing needs reopening.
    screen_ = new RouteCard(QStringLiteral("rectangle.dashed"), Words::routeScreen(),
                            captureThroughPortal() ? Words::routeScreenDetailDesk() : Words::routeScreenDetailX11(),
                            screen, choose(Route::screen), footer_, this);
    clipboard_ = new RouteCard(QStringLiteral("doc.on.clipboard"),
                               captureThroughPortal() ? Words::routeClipboard() : Words::routeClipboardX11(),
                               Words::routeClipboardDetail(), !screen, choose(Route::clipboard), nullptr, this);
    // The cards' outlines, not their glow, line up with the page and are spaced like it.
    const int room = static_cast<int>(RouteCard::shadowRoom());
    // Worked example: with shadow room r, each card's slot is padded by r on every side. Its
    // outline then lines up with the text column that pageStack moved in by the same r.
    const QMargins glow(room, room, room, room);
    stack->addItem(new OverhangItem(screen_, glow));
    stack->addItem(new OverhangItem(clipboard_, glow));
    stack->addStretch(1);
    // Keeps the chosen card in step when the route changes elsewhere, such as through
    // GrantFooter::allow.
    connect(&model, &GlyphnabModel::prefsChanged, this, &RoutePage::refresh);
}

// Exactly one card is marked chosen: screen for Route::screen, clipboard otherwise.
void RoutePage::refresh() {
    if (!model_)
        return;
    const bool screen = model_->prefs().route == Route::screen;
    screen_->setChosen(screen);
    clipboard_->setChosen(!screen);
}

// Keys.

KeysPage::KeysPage(GlyphnabModel& model, QWidget* parent) : QWidget(parent), model_(&model) {
    Platform::assertMain();
    auto* stack = pageStack(this);
    stack->addWidget(pageTitle(Words::keysTitle(), this));
    body_ = new InkLabel(Words::keysBody(), Fonts::body(), Ink::secondary(), true, this);
    stack->addWidget(body_);

    // One settings card with a row per command. Each command's enum value is the index into
    // titles_ and rows_.
    auto* card = new SettingsCard(std::nullopt, this);
    for (const Command command : GlyphnabCore::allCommands) {
        const auto index = static_cast<std::size_t>(command);
        auto* row = new QWidget();
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 10, 0, 10);
        line->setSpacing(12);
        // Left empty here; refresh sets it, because the title depends on the line mode.
        titles_[index] = new InkLabel(QString(), Fonts::body(), Ink::primary(), false, row);
        // On the line of the field's text rather than its capsule's edge.
        titles_[index]->setContentsMargins(0, 4, 0, 0);
        line->addWidget(titles_[index], 0, Qt::AlignTop);
        line->addStretch(1);
        rows_[index] = new ShortcutRow(command, model, true, row);
        // The try-it line says it when the grab keys do nothing.
        if (command == Command::grab)
            rows_[index]->setSaysRefusal(false);
        line->addWidget(rows_[index], 0, Qt::AlignTop);
        card->addRow(row);
    }
    stack->addWidget(card);

    QVariantList modes;
    for (const LineMode mode : {LineMode::keep, LineMode::join})
        modes.append(ZantrelText::rawValue(mode));
    lineModes_ = new ChipPicker(Words::settingsLineBreaks(), modes, ZantrelText::rawValue(model.prefs().lineMode),
                                [](const QVariant& option) {
                                    // Any option other than join's raw value is labelled as
                                    // keeping lines.
                                    return option.toString() == ZantrelText::rawValue(LineMode::join)
                                               ? Words::settingsJoinLines()
                                               : Words::settingsKeepLines();
                                },
                                this);
    connect(lineModes_, &ChipPicker::selectionChanged, this, [this](const QVariant& option) {
        Platform::assertMain();
        const auto mode = ZantrelText::lineModeFromRawValue(option.toString());
        // Unknown raw values and the mode already in the preferences change nothing.
        if (!model_ || !mode || model_->prefs().lineMode == *mode)
            return;
        GlyphnabCore::Preferences prefs = model_->prefs();
        prefs.lineMode = *mode;
        model_->setPrefs(prefs);
    });
    stack->addWidget(lineModes_, 0, Qt::AlignLeft);

    tryIt_ = new GlassCard(14, this);
    auto* tryRow = new QHBoxLayout();
    tryRow->setContentsMargins(16, 14, 16, 14);
    tryRow->setSpacing(10);
    // Starts with no symbol; refresh picks the mark once it knows whether grab is refused.
    tryItMark_ = new SymbolMark(QString(), 15, QSize(18, 18), std::nullopt, tryIt_);
    tryRow->addWidget(tryItMark_, 0, Qt::AlignTop);
    tryItLabel_ = new InkLabel(QString(), Fonts::body(), Ink::primary(), true, tryIt_);
    tryRow->addWidget(tryItLabel_, 1);
    change_ = new PlainButton(Words::keysChangeShortcut(), tryIt_);
    // Hidden until refresh finds the grab shortcut refused.
    change_->hide();
    connect(change_, &QAbstractButton::clicked, this, [this] {
        Platform::assertMain();
        // Focuses the grab row's shortcut field and starts recording, unless it already is
        // recording.
        if (ZantrelUI::ShortcutField* field = row(Command::grab)->field()) {
            field->setFocus(Qt::OtherFocusReason);
            if (!field->isRecording())
                field->start();
        }
    });
    tryRow->addWidget(change_, 0, Qt::AlignVCenter);
    static_cast<GlassCard*>(tryIt_)->contentLayout()->addLayout(tryRow);
    stack->addWidget(tryIt_);

    auto* menuBar = new QHBoxLayout();
    menuBar->setSpacing(8);
    menuBar->addWidget(new TrayIconMark(this), 0, Qt::AlignTop);
    // Without a tray host there is no icon to open: starting the app again opens Settings.
    // Asked of the bus, not of Qt's tray, which would decide once for the process.
    menuBar_ = new InkLabel(Platform::TrayHost::application().present() ? Words::keysMenuBar(model.appName())
                                                                         : Words::keysNoTray(model.appName()),
                            Fonts::footnote(), Ink::secondary(), true, this);
    menuBar->addWidget(menuBar_, 1);
    stack->addLayout(menuBar);
    stack->addStretch(1);

    connect(&model, &GlyphnabModel::prefsChanged, this, &KeysPage::refresh);
    connect(&model, &GlyphnabModel::screenAllowedChanged, this, &KeysPage::refresh);
    // The first refresh runs without bindings, so no shortcut counts as refused until
    // setHotKeyBindings supplies them.
    refresh();
}

// Both look up by the command's enum value, as set up in the constructor.
ShortcutRow* KeysPage::row(Command command) const { return rows_[static_cast<std::size_t>(command)]; }
InkLabel* KeysPage::rowTitle(Command command) const { return titles_[static_cast<std::size_t>(command)]; }

QString KeysPage::tryItSymbol() const { return tryItMark_->symbol(); }

// nullopt when the try-it card is hidden, which refresh does when no grab shortcut is stored.
std::optional<QString> KeysPage::tryItText() const {
    if (tryIt_->isHidden())
        return std::nullopt;
    return tryItLabel_->text();
}

// The old connection is dropped before the new bindings are stored, so only the current bindings'
// refusedChanged reaches refresh. With nullptr nothing counts as refused.
void KeysPage::setHotKeyBindings(const HotKeyBindings* bindings) {
    Platform::assertMain();
    disconnect(bindingsChange_);
    bindings_ = bindings;
    if (bindings)
        bindingsChange_ = connect(bindings, &HotKeyBindings::refusedChanged, this, &KeysPage::refresh);
    refresh();
}

void KeysPage::refreshDesk() {
    // A Wayland desktop may offer apps no global keys, or bind them itself; it may also
    // answer only after the page opened.
    const HotKeys* keys = bindings_ ? &bindings_->hotKeys()
                          : Platform::currentSession() == Platform::Session::wayland ? &HotKeys::shared()
                                                                                     : nullptr;
    if (keys) {
        desk_ = keys->desk();
        grabTrigger_ = keys->trigger(GlyphnabCore::rawValue(Command::grab));
        for (const Command command : GlyphnabCore::allCommands) {
            // Rows hear of the desk unless it is grabs. Each also gets whether the desk is none
            // and the desktop's trigger for its command.
            if (desk_ != Platform::HotKeyDesk::grabs)
                row(command)->setDesk(desk_, desk_ == Platform::HotKeyDesk::none,
                                      keys->trigger(GlyphnabCore::rawValue(command)));
        }
    }
    // The body wording follows the desk: no global keys, the desktop's own binding, or the plain
    // text.
    body_->setText(desk_ == Platform::HotKeyDesk::none     ? Words::keysBodyNoGlobalKeys()
                   : desk_ == Platform::HotKeyDesk::portal ? Words::keysBodyDesk()
                                                           : Words::keysBody());
    // The page's text says it once for both rows.
    for (const Command command : GlyphnabCore::allCommands) {
        if (desk_ == Platform::HotKeyDesk::none)
            row(command)->refusedLabel()->hide();
    }
}

// Empty without bindings.
QSet<Command> KeysPage::refused() const { return bindings_ ? bindings_->refused() : QSet<Command>{}; }

// Titles and refused marks come first. refreshDesk must run before the try-it text, because that
// text reads desk_ and grabTrigger_.
void KeysPage::refresh() {
    Platform::assertMain();
    if (!model_)
        return;
    const GlyphnabCore::Preferences& prefs = model_->prefs();
    const QSet<Command> refusedNow = refused();
    for (const Command command : GlyphnabCore::allCommands) {
        titles_[static_cast<std::size_t>(command)]->setText(ShortcutRow::commandTitle(command, prefs.lineMode));
        row(command)->setRefused(refusedNow.contains(command));
    }
    refreshDesk();
    change_->setVisible(refusedNow.contains(Command::grab));
    lineModes_->setSelection(ZantrelText::rawValue(prefs.lineMode));
    const auto grab = prefs.shortcuts.find(Command::grab);
    // The try-it card shows only when a grab shortcut is stored.
    tryIt_->setVisible(grab != prefs.shortcuts.end());
    if (grab == prefs.shortcuts.end())
        return;
    const bool dead = refusedNow.contains(Command::grab);
    // A refused grab shows a warning in danger ink; otherwise a pointer in the accent, since
    // nullopt falls back to it.
    tryItMark_->setSymbol(dead ? QStringLiteral("exclamationmark.triangle.fill") : QStringLiteral("hand.point.right.fill"),
                          dead ? std::optional(Ink::danger()) : std::nullopt);
    // With desk grabs the keys come from the stored shortcut through KeyboardLayout; otherwise
    // they are the desktop's trigger text for grab.
    const QString keys = desk_ == Platform::HotKeyDesk::grabs ? KeyboardLayout::text(grab->second) : grabTrigger_;
    // The order matters. Missing keys win, then a refusal, then the clipboard route, and only then
    // does the grant decide between the two screen wordings.
    if (keys.isEmpty())
        tryItLabel_->setText(Words::keysTryItCommand());
    // Pressing keys that another program holds would do nothing: no invitation to try.
    else if (dead)
        tryItLabel_->setText(Words::keysTryItRefused(keys));
    else if (prefs.route == Route::clipboard)
        tryItLabel_->setText(Words::keysTryItClipboard(keys));
    else if (model_->screenAllowed())
        tryItLabel_->setText(Words::keysTryIt(keys));
    else
        tryItLabel_->setText(Words::keysTryItNoGrant(keys));
}

}  // namespace Glyphnab
