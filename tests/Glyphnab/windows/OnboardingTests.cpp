// The first-run window's pages, navigation and permission footer over a model whose
// permission answer the test flips, offscreen.

#include "tests/Glyphnab/WindowFixture.h"

#include "Glyphnab/shell/HotKeyBindings.h"
#include "ZantrelUI/desktop/HotKeys.h"
#include "ZantrelUI/settings/ShortcutField.h"
#include "tests/Glyphnab/DeskKeys.h"

#include "Glyphnab/windows/DeskCommand.h"
#include "Glyphnab/windows/GrantStatus.h"
#include "Glyphnab/windows/OnboardingPages.h"
#include "Glyphnab/windows/OnboardingView.h"
#include "Glyphnab/windows/RouteCard.h"
#include "Glyphnab/windows/ShortcutRow.h"
#include "GlyphnabCore/Words.h"
#include "ZantrelUI/design/ChipPicker.h"
#include "ZantrelUI/design/MotionClock.h"
#include "ZantrelUI/design/InkLabel.h"
#include "ZantrelUI/desktop/KeyboardLayout.h"
#include "ZantrelUI/design/PillButton.h"
#include "ZantrelUI/design/PlainButton.h"
#include "ZantrelUI/design/StepDots.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>

#include <memory>

namespace {

using namespace Glyphnab;
using GlyphnabCore::Command;
using GlyphnabCore::Route;
using WindowTest::press;
using WindowTest::settle;
namespace Words = GlyphnabCore::Words;

class OnboardingTest : public WindowTest::WindowFixture {
protected:
    // Shortcut rows are given an empty set of system shortcuts, whatever the machine has. The
    // destructor clears this, so it does not carry into other tests.
    OnboardingTest() { ShortcutRow::setSystemShortcuts([] { return ZantrelUI::SystemShortcuts::ShortcutSet(); }); }
    ~OnboardingTest() override { ShortcutRow::setSystemShortcuts({}); }

    OnboardingView& open(int step = 0) {
        // The model is made only if the test has not made one, so a test can set prefs or the
        // permission before the view opens.
        if (!model)
            makeModel();
        // Assigning a new view destroys the previous one, so open() can be called again in one
        // test. The flow starts at the given step, and finishes counts calls to the done callback.
        view = std::make_unique<OnboardingView>(*model, [this] { ++finishes; },
                                                ZantrelKit::Onboarding(OnboardingView::steps, step));
        view->show();
        settle();
        return *view;
    }

    template <class Page>
    Page* page() const {
        // qobject_cast gives null when the current page is another type, which is how the tests
        // check which step shows.
        return qobject_cast<Page*>(view->page());
    }

    void setRoute(Route route) {
        // A full copy of the preferences goes back through setPrefs, so the other fields keep
        // their values and the change goes through the model.
        GlyphnabCore::Preferences prefs = model->prefs();
        prefs.route = route;
        model->setPrefs(prefs);
    }

    std::unique_ptr<OnboardingView> view;
    int finishes = 0;
};

TEST_F(OnboardingTest, ContinueBackAndDoneWalkTheThreeStepsAndFinishOnce) {
    OnboardingView& v = open();
    ASSERT_NE(page<WelcomePage>(), nullptr);
    EXPECT_TRUE(v.backButton()->isHidden());
    EXPECT_EQ(v.nextButton()->text(), Words::onboardingNext());
    EXPECT_TRUE(v.nextButton()->prominent());
    EXPECT_EQ(v.dots()->current(), 0);

    // Return on the view acts as Continue. On step 1 Back is shown and plain, and the dots move to
    // 1.
    press(&v, Qt::Key_Return);
    ASSERT_NE(page<RoutePage>(), nullptr);
    EXPECT_FALSE(v.backButton()->isHidden());
    EXPECT_EQ(v.backButton()->text(), Words::onboardingBack());
    EXPECT_FALSE(v.backButton()->prominent());
    EXPECT_EQ(v.dots()->current(), 1);

    v.backButton()->click();
    EXPECT_EQ(v.flow().step(), 0);
    EXPECT_NE(page<WelcomePage>(), nullptr);
    // goBack at step 0 stays at step 0.
    v.goBack();  // never before the first
    EXPECT_EQ(v.flow().step(), 0);

    // Two Continues reach the last step, where the button reads Done.
    v.nextButton()->click();
    v.nextButton()->click();
    ASSERT_NE(page<KeysPage>(), nullptr);
    EXPECT_EQ(v.nextButton()->text(), Words::onboardingDone());
    EXPECT_EQ(finishes, 0);
    // Done calls the finish callback once and the step stays 2. A second click does not call it
    // again, and no resume step is left in the defaults.
    press(&v, Qt::Key_Return);
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(v.flow().step(), 2);
    v.nextButton()->click();  // pressed again before the window went
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(context.defaults().integer(onboardingStepKey), std::nullopt);
}

TEST_F(OnboardingTest, AFlowHandedInAtTheRouteStepOpensThereWithBack) {
    OnboardingView& v = open(1);
    EXPECT_NE(page<RoutePage>(), nullptr);
    EXPECT_FALSE(v.backButton()->isHidden());
    EXPECT_EQ(v.dots()->current(), 1);
    // Opened at step 1, the page fade is already at 1, so the first page appears without fading
    // in.
    EXPECT_EQ(v.pageFade().value(), 1);  // the first page shows at once
}

TEST_F(OnboardingTest, RouteCardsFollowAndWriteTheRoute) {
    open(1);
    RoutePage* route = page<RoutePage>();
    ASSERT_NE(route, nullptr);
    // With the model's preferences as made, the screen card is the chosen one.
    EXPECT_TRUE(route->screenCard()->chosen());
    EXPECT_FALSE(route->clipboardCard()->chosen());
    EXPECT_EQ(route->clipboardCard()->footer(), nullptr);  // no permission controls there
    EXPECT_EQ(route->screenCard()->detailLabel()->text(), Words::routeScreenDetailX11()) << "X11 asks no permission";
    // Both ways need no permission on X11: the clipboard card is not the one "without" it.
    EXPECT_EQ(route->clipboardCard()->title(), Words::routeClipboardX11());
    // choose() writes the route to the prefs and moves the chosen look to that card; choosing the
    // other card writes it back.
    route->clipboardCard()->choose();
    EXPECT_EQ(model->prefs().route, Route::clipboard);
    EXPECT_TRUE(route->clipboardCard()->chosen());
    EXPECT_FALSE(route->screenCard()->chosen());
    route->screenCard()->choose();
    EXPECT_EQ(model->prefs().route, Route::screen);
}

// Whether a widget draws itself differently while it has the focus.
bool showsFocus(QWidget* widget) {
    // Precondition: the widget has the focus. The function grabs it with and without the focus,
    // then gives the focus back so the caller's state holds.
    const QImage focused = widget->grab().toImage();
    widget->clearFocus();
    settle();
    const QImage plain = widget->grab().toImage();
    widget->setFocus(Qt::TabFocusReason);
    settle();
    return focused != plain;
}

// Return presses the focused button, as elsewhere on the desktop, and Back's focus ring is
// whole: its ends are not cut by the button's bounds.
TEST_F(OnboardingTest, BackTakesReturnWhenFocusedAndShowsItsWholeRing) {
    OnboardingView& v = open(2);
    ZantrelUI::PillButton* back = v.backButton();
    back->setFocus(Qt::TabFocusReason);
    settle();
    ASSERT_EQ(v.focusWidget(), back);
    // Images with and without the focus are compared along the middle row. The first and last
    // differing x mark the ends of the ring.
    const QImage focused = back->grab().toImage();
    back->clearFocus();
    settle();
    const QImage plain = back->grab().toImage();
    ASSERT_EQ(focused.size(), plain.size());
    const int middle = focused.height() / 2;
    int first = -1, last = -1;
    for (int x = 0; x < focused.width(); ++x) {
        if (focused.pixel(x, middle) != plain.pixel(x, middle)) {
            first = first < 0 ? x : first;
            last = x;
        }
    }
    // The ring must reach within 3 logical pixels of each edge, scaled to image pixels. For
    // example, at ratio 2 and an image 200 wide, first must be below 6 and last at least 194.
    const int pixels = int(focused.devicePixelRatio() * 3);
    EXPECT_GE(first, 0) << "no ring at the ends";
    EXPECT_LT(first, pixels) << "the left end of the ring is cut";
    EXPECT_GE(last, focused.width() - pixels) << "the right end of the ring is cut";

    back->setFocus(Qt::TabFocusReason);
    settle();
    // Return on the focused Back goes back to step 1 and does not finish.
    press(back, Qt::Key_Return);
    EXPECT_EQ(v.flow().step(), 1) << "Return on Back goes back";
    EXPECT_EQ(finishes, 0);
    // With the view itself focused, Return falls to Continue and the flow returns to step 2.
    v.setFocus(Qt::OtherFocusReason);
    press(&v, Qt::Key_Return);
    EXPECT_EQ(v.flow().step(), 2) << "with no button focused Return is Continue's";
}

TEST_F(OnboardingTest, RouteCardsAreChosenAndWalkedFromTheKeyboard) {
    OnboardingView& v = open(1);
    RoutePage* route = page<RoutePage>();
    ASSERT_NE(route, nullptr);
    RouteCard* screen = route->screenCard();
    RouteCard* clipboard = route->clipboardCard();
    screen->setFocus(Qt::TabFocusReason);
    settle();
    ASSERT_TRUE(screen->hasFocus());
    // A focused card must draw a focus ring, separate from its chosen look.
    EXPECT_TRUE(showsFocus(screen));

    // Down moves the focus to the next card without choosing it. On the last card Down does
    // nothing, and Space chooses.
    press(screen, Qt::Key_Down);
    EXPECT_TRUE(clipboard->hasFocus());
    EXPECT_TRUE(showsFocus(clipboard)) << "the chosen look and the focus ring are not the same thing";
    press(clipboard, Qt::Key_Down);
    EXPECT_TRUE(clipboard->hasFocus()) << "the last card keeps the focus";
    press(clipboard, Qt::Key_Space);
    EXPECT_EQ(model->prefs().route, Route::clipboard);

    // Left moves back. Return on a card chooses it and stays on the step.
    press(clipboard, Qt::Key_Left);
    EXPECT_TRUE(screen->hasFocus());
    press(screen, Qt::Key_Return);
    EXPECT_EQ(model->prefs().route, Route::screen);
    EXPECT_EQ(v.flow().step(), 1) << "Return on a card chooses it rather than moving on";
    EXPECT_TRUE(showsFocus(screen));
}

TEST_F(OnboardingTest, EveryTabStopOfEveryStepShowsItsFocus) {
    // Each pass opens a fresh view at that step and makes it the active window, so Tab moves a
    // real focus.
    for (const int step : {0, 1, 2}) {
        OnboardingView& v = open(step);
        v.activateWindow();
        QApplication::setActiveWindow(&v);
        settle();
        QWidget* start = QApplication::focusWidget();
        ASSERT_NE(start, nullptr) << "step " << step;
        QList<QWidget*> seen;
        // At most 20 Tabs. The loop stops when a widget comes round again, so seen holds each stop
        // once, and each one must look different when focused.
        for (int tab = 0; tab < 20; ++tab) {
            press(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* stop = QApplication::focusWidget();
            ASSERT_NE(stop, nullptr);
            if (seen.contains(stop))
                break;
            seen.append(stop);
            EXPECT_TRUE(showsFocus(stop)) << "step " << step << ": " << stop->metaObject()->className() << " "
                                          << stop->accessibleName().toStdString();
        }
        EXPECT_GE(seen.size(), 1);
        if (step == 1) {
            EXPECT_EQ(std::ranges::count_if(seen, [](QWidget* w) { return qobject_cast<RouteCard*>(w) != nullptr; }), 2)
                << "both route cards are reached with Tab";
        }
    }
}

TEST_F(OnboardingTest, AllowWritesTheRouteAndTheResumeStepBeforeTheSystemPrompt) {
    makeModel();
    // The route starts as clipboard, so the test can see Allow switch it to screen.
    setRoute(Route::clipboard);
    open(1);
    GrantFooter* footer = page<RoutePage>()->grantFooter();
    // Before any ask the footer is in status form: waiting text, dot off, Allow shown.
    ASSERT_EQ(footer->form(), GrantFooter::Form::status);
    EXPECT_EQ(footer->statusText(), Words::grantWaiting());
    EXPECT_FALSE(footer->status()->on());
    ASSERT_NE(footer->allowButton(), nullptr);
    EXPECT_FALSE(footer->allowButton()->isHidden());

    int stepAtAsk = -1;
    Route routeAtAsk = Route::clipboard;
    const int asksBefore = asks;
    // onAsk runs at the moment of the request and records the stored step and the route then. This
    // proves both were written before the request (1 and screen).
    onAsk = [&] {
        stepAtAsk = static_cast<int>(context.defaults().integer(onboardingStepKey).value_or(-1));
        routeAtAsk = model->prefs().route;
    };
    footer->allowButton()->click();
    EXPECT_EQ(asks, asksBefore + 1);
    EXPECT_EQ(stepAtAsk, 1);
    EXPECT_EQ(routeAtAsk, Route::screen);
    EXPECT_EQ(context.defaults().integer(onboardingStepKey), 1);

    // Asked, still off: the reopen hint with Open Settings and Quit and Reopen instead of Allow.
    footer = page<RoutePage>()->grantFooter();
    // After an ask with the permission still off, the footer switches to the reopen form, whose
    // text names the app, and Allow is gone.
    ASSERT_EQ(footer->form(), GrantFooter::Form::reopen);
    EXPECT_EQ(footer->statusText(), Words::grantReopen(QStringLiteral("Glyphnab")));
    EXPECT_EQ(footer->allowButton(), nullptr);
    ASSERT_NE(footer->settingsButton(), nullptr);
    // Open Settings counts as a second ask, and this time one thing is opened.
    footer->settingsButton()->click();
    EXPECT_EQ(asks, asksBefore + 2);
    EXPECT_EQ(opened.size(), 1);  // the second request opens the settings
    footer->quitReopenButton()->click();
    EXPECT_EQ(relaunches, 1);

    // On now: back to the status form, with no Allow.
    allowed = true;
    // tick() lets the footer pick up the flipped answer without a click.
    tick();
    ASSERT_EQ(footer->form(), GrantFooter::Form::status);
    EXPECT_EQ(footer->statusText(), Words::grantX11On()) << "X11 asks no permission";
    EXPECT_TRUE(footer->status()->on());
    EXPECT_TRUE(footer->allowButton()->isHidden());
}

TEST_F(OnboardingTest, KeysStepTryItLineFollowsRouteAndPermission) {
    makeModel();
    open(2);
    KeysPage* keys = page<KeysPage>();
    ASSERT_NE(keys, nullptr);
    // The try-it line writes the grab shortcut as the keyboard layout shows it. Its wording
    // follows the permission (no-grant while off, plain once on) and the route (clipboard
    // wording).
    const QString shortcut = ZantrelUI::KeyboardLayout::text(model->prefs().shortcuts.at(Command::grab));
    EXPECT_EQ(keys->tryItText(), Words::keysTryItNoGrant(shortcut));
    allowed = true;
    tick();
    EXPECT_EQ(keys->tryItText(), Words::keysTryIt(shortcut));
    setRoute(Route::clipboard);
    EXPECT_EQ(keys->tryItText(), Words::keysTryItClipboard(shortcut));

    // Without a grab shortcut there is nothing to try.
    GlyphnabCore::Preferences prefs = model->prefs();
    // With the grab shortcut removed, there is no try-it line at all.
    prefs.shortcuts.erase(Command::grab);
    model->setPrefs(prefs);
    EXPECT_EQ(keys->tryItText(), std::nullopt);
}

TEST_F(OnboardingTest, KeysStepShowsAGrabShortcutAnotherProgramHoldsAndOpensTheRecorder) {
    makeModel();
    // The permission is on, so only the refused shortcut decides the try-it line. Bindings made
    // against a desk that owns the grab key refuse grab alone.
    allowed = true;
    Desk desk;
    desk.owned = {17};  // the default grab key
    ZantrelUI::HotKeys hotKeys{std::make_unique<DeskService>(desk)};
    HotKeyBindings bindings(*model, hotKeys);
    ASSERT_EQ(bindings.refused(), QSet<Command>{Command::grab});
    open(2);
    // The view is given the bindings after it opened, and tick() lets the page take up the
    // refusal.
    view->setHotKeyBindings(&bindings);
    tick();
    KeysPage* keys = page<KeysPage>();
    ASSERT_NE(keys, nullptr);
    const QString shortcut = ZantrelUI::KeyboardLayout::text(model->prefs().shortcuts.at(Command::grab));
    EXPECT_EQ(keys->tryItText(), Words::keysTryItRefused(shortcut)) << "no invitation to press dead keys";
    EXPECT_TRUE(keys->row(Command::grab)->isRefused());
    // Said once, in the try-it line, which looks like the problem it is.
    EXPECT_FALSE(keys->row(Command::grab)->refusedLabel()->isVisible());
    EXPECT_EQ(keys->tryItSymbol(), QStringLiteral("exclamationmark.triangle.fill"));
    EXPECT_FALSE(keys->row(Command::grabOther)->isRefused());

    ASSERT_TRUE(keys->changeButton()->isVisible());
    // Change opens the recorder on the grab row: its field records and holds the focus. stop()
    // ends the recording before the prefs change below.
    keys->row(Command::grab)->setHotKeys(&hotKeys);
    keys->changeButton()->click();
    ZantrelUI::ShortcutField* field = keys->row(Command::grab)->field();
    EXPECT_TRUE(field->isRecording());
    EXPECT_TRUE(field->hasFocus());
    field->stop();

    // Keys the desktop gives: the refusal goes, the invitation comes back.
    GlyphnabCore::Preferences prefs = model->prefs();
    // Key 5 keeps the modifiers but is a key the desk does not own, so the bindings refuse nothing
    // and the page goes back to the plain invitation.
    prefs.shortcuts[Command::grab] = ZantrelKit::Shortcut{5, prefs.shortcuts.at(Command::grab).modifiers};
    model->setPrefs(prefs);
    settle();
    EXPECT_TRUE(bindings.refused().isEmpty());
    EXPECT_FALSE(keys->row(Command::grab)->isRefused());
    EXPECT_FALSE(keys->changeButton()->isVisible());
    EXPECT_EQ(keys->tryItText(), Words::keysTryIt(ZantrelUI::KeyboardLayout::text(prefs.shortcuts.at(Command::grab))));
    EXPECT_EQ(keys->tryItSymbol(), QStringLiteral("hand.point.right.fill"));
}

// The desktop answers the shortcut binding after the page opened: it binds nothing.
TEST_F(OnboardingTest, KeysStepFollowsADesktopThatTurnsOutToHaveNoGlobalKeys) {
    makeModel();
    Desk desk;
    // On a portal desk the page uses the desk body text, and the rows show no desk command.
    desk.kind = Platform::HotKeyDesk::portal;
    ZantrelUI::HotKeys hotKeys{std::make_unique<DeskService>(desk)};
    HotKeyBindings bindings(*model, hotKeys);
    open(2);
    view->setHotKeyBindings(&bindings);
    tick();
    KeysPage* keys = page<KeysPage>();
    ASSERT_NE(keys, nullptr);
    EXPECT_EQ(keys->body()->text(), Words::keysBodyDesk());
    EXPECT_FALSE(keys->row(Command::grab)->deskCommand()->isVisible());

    // desk.changed must have been set by the hot-key service. Calling it reports the new kind
    // after the page opened, and the page switches to the no-global-keys text with a desk command
    // on every row.
    desk.kind = Platform::HotKeyDesk::none;
    ASSERT_TRUE(desk.changed);
    desk.changed();
    settle();
    EXPECT_EQ(keys->body()->text(), Words::keysBodyNoGlobalKeys());
    for (const Command command : GlyphnabCore::allCommands) {
        EXPECT_TRUE(keys->row(command)->deskCommand()->isVisible());
        // The page's text says it once, not each row again.
        EXPECT_FALSE(keys->row(command)->refusedLabel()->isVisible());
    }
    EXPECT_EQ(keys->tryItText(), Words::keysTryItCommand());
    // No tray host here: the page says how to reach the app instead of pointing at an icon.
    EXPECT_EQ(keys->menuBarLine()->text(), Words::keysNoTray(model->appName()));
}

TEST_F(OnboardingTest, KeysStepLineModeChoiceSwapsTheRowTitles) {
    open(2);
    KeysPage* keys = page<KeysPage>();
    EXPECT_EQ(keys->rowTitle(Command::grab)->text(), Words::shortcutTitle(false));
    EXPECT_EQ(keys->rowTitle(Command::grabOther)->text(), Words::shortcutTitle(true));
    // Choosing join is written to the prefs, swaps the two row titles, and the grab field's title
    // follows.
    keys->lineModes()->setSelection(QStringLiteral("join"));
    EXPECT_EQ(model->prefs().lineMode, ZantrelText::LineMode::join);
    EXPECT_EQ(keys->rowTitle(Command::grab)->text(), Words::shortcutTitle(true));
    EXPECT_EQ(keys->rowTitle(Command::grabOther)->text(), Words::shortcutTitle(false));
    EXPECT_EQ(keys->row(Command::grab)->field()->title(), Words::shortcutTitle(true));
}

TEST_F(OnboardingTest, HoldsTheGrantWatchWhileShown) {
    makeModel();
    OnboardingView& v = open();
    // The view holds one watch while shown. It releases it on hide, takes it again on show, and
    // releases it on destruction, after which polling stops.
    EXPECT_EQ(model->grantWatchers(), 1);
    v.hide();
    EXPECT_EQ(model->grantWatchers(), 0);
    v.show();
    EXPECT_EQ(model->grantWatchers(), 1);
    view.reset();
    EXPECT_EQ(model->grantWatchers(), 0);
    EXPECT_FALSE(model->pollingGrant());
}

TEST_F(OnboardingTest, UnderReducedMotionThePageChangeIsShort) {
    OnboardingView& v = open();
    // Under reduced motion a page change is either immediate or at most 0.15 s. Without it, the
    // change runs as a spring.
    ZantrelUI::Environment::setReduceMotionOverride(&v, true);
    v.goOn();
    if (v.pageFade().isAnimating()) {
        EXPECT_LE(v.pageFade().animation()->totalDuration(), 0.15 + 1e-9);
    }
    ZantrelUI::Environment::setReduceMotionOverride(&v, false);
    v.goOn();
    ASSERT_TRUE(v.pageFade().isAnimating());
    EXPECT_EQ(v.pageFade().animation()->kind, ZantrelUI::Motion::Animation::Kind::spring);
}

TEST_F(OnboardingTest, AStepChangeFadesTheOldPageOutAsTheNewOneFadesIn) {
    // A manual clock, installed for the scope, so the fade moves only when the test advances it.
    ZantrelUI::ManualMotionClock motion;
    const ZantrelUI::ScopedMotionClock scoped(motion);
    OnboardingView& v = open();
    QWidget* welcome = v.page();
    const QRect where = welcome->geometry();
    v.goOn();
    settle();
    // After goOn the old page stays visible at its place as the leaving page.
    ASSERT_EQ(v.leavingPage(), welcome);
    EXPECT_TRUE(welcome->isVisible());
    EXPECT_EQ(welcome->geometry(), where);
    // At 0.08 s both pages are partly visible and their opacities sum to 1, a pure cross-fade. A
    // page with no effect counts as fully opaque.
    motion.advance(0.08);
    settle();
    const auto opacity = [](QWidget* page) {
        auto* effect = qobject_cast<QGraphicsOpacityEffect*>(page->graphicsEffect());
        return effect ? effect->opacity() : 1.0;
    };
    ASSERT_NE(v.leavingPage(), nullptr);
    EXPECT_GT(opacity(v.leavingPage()), 0.0);
    EXPECT_LT(opacity(v.leavingPage()), 1.0);
    EXPECT_NEAR(opacity(v.leavingPage()) + opacity(v.page()), 1.0, 1e-6);
    // A second change mid-fade drops the first leaving page at once.
    v.goBack();
    settle();
    EXPECT_NE(v.leavingPage(), welcome);
    // Two seconds ends every fade: no leaving page, and the current page has no effect left.
    motion.advance(2);
    settle();
    EXPECT_EQ(v.leavingPage(), nullptr);
    EXPECT_EQ(v.page()->graphicsEffect(), nullptr);
}

}  // namespace
