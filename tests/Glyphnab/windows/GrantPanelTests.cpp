// The Screen Recording grant panel and its status mark over a model whose permission
// answer the test flips, offscreen.

#include "tests/Glyphnab/WaylandScreen.h"
#include "tests/Glyphnab/WindowFixture.h"

#include "Glyphnab/windows/GrantPanelView.h"
#include "Glyphnab/windows/GrantStatus.h"
#include "GlyphnabCore/Words.h"
#include "ZantrelKit/Copy.h"
#include "ZantrelKit/Permission.h"
#include "ZantrelUI/design/CheckDraw.h"
#include "ZantrelUI/context/Environment.h"
#include "ZantrelUI/design/GlassWindow.h"
#include "ZantrelUI/design/LoopPieces.h"
#include "ZantrelUI/design/Motion.h"
#include "ZantrelUI/design/PillButton.h"
#include "ZantrelUI/design/PlainButton.h"

#include <QPointer>

namespace {

using Glyphnab::GrantPanelView;
using Glyphnab::GrantStatus;
using WindowTest::press;
using WindowTest::settle;
namespace Words = GlyphnabCore::Words;

QStringList titles(const std::vector<ZantrelUI::PillButton*>& buttons) {
    QStringList list;
    for (const auto* button : buttons)
        list << button->text();
    return list;
}

class GrantPanelTest : public WindowTest::WindowFixture {
protected:
    // The panel in a window holder, as the window set shows it.
    GrantPanelView* open() {
        // The panel is built inside the factory the window calls with its host widget, and open()
        // returns it only after settle() has let the show and layout run. The close callback
        // counts closes and records how many clipboard reads had happened by then, so a test can
        // tell whether closing came before reading.
        window.show(QStringLiteral("Screen Recording"), 560, 400, {}, {}, [this](QWidget* host) -> QWidget* {
            panel = new GrantPanelView(*model, [this] {
                ++closes;
                readsAtClose = reads;
                window.close();
            }, host);
            return panel;
        });
        settle();
        return panel;
    }

    ZantrelUI::GlassWindow window{false, false};
    // QPointer reads null once the panel is destroyed, rather than dangling when the window goes.
    QPointer<GrantPanelView> panel;
    int closes = 0;
    // Stays -1 until the close callback runs, so "never closed" is told apart from "closed before
    // any read" (0).
    int readsAtClose = -1;
};

TEST_F(GrantPanelTest, AWaylandDesktopWithoutAScreenshotServiceSaysSoInsteadOfAskingForAPermission) {
    // Held for the test's whole scope, so the model made on the next line is built while this
    // session is in place.
    const WaylandTesting::ScreenOfSession session(QStringLiteral("This desktop has no screenshot service"));
    makeModel();
    GrantPanelView* view = open();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->titleText(), Words::grantTitleUnavailable());
    // Nothing to switch on, reopen for, or wait for.
    for (const ZantrelUI::PillButton* button : view->grantButtons())
        EXPECT_FALSE(button->isVisible());
    EXPECT_FALSE(view->showsStuckHint());
}

TEST_F(GrantPanelTest, FollowsThePermissionLiveWithoutAClick) {
    makeModel();
    GrantPanelView* view = open();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->titleText(), Words::grantTitle());
    EXPECT_FALSE(view->showsAgainDetail());
    EXPECT_TRUE(view->showsStuckHint());
    EXPECT_EQ(view->statusText(), Words::grantWaiting());
    EXPECT_FALSE(view->status()->on());
    EXPECT_EQ(view->notNowButton()->text(), Words::grantNotNow());
    EXPECT_EQ(view->clipboardButton()->text(), Words::grantClipboardInstead());
    EXPECT_EQ(titles(view->grantButtons()), (QStringList{Words::grantQuitReopen(), Words::grantOpenSettings()}));
    EXPECT_FALSE(view->grantButtons().front()->prominent());
    EXPECT_TRUE(view->defaultButton()->prominent());
    EXPECT_EQ(view->defaultButton()->text(), Words::grantOpenSettings());
    EXPECT_FALSE(view->notNowButton()->prominent());

    // Only the fixture's answer changes and tick() runs; the panel follows with no click. Once on,
    // Quit and Reopen is the only grant button and becomes the prominent default.
    allowed = true;
    tick();
    EXPECT_EQ(view->titleText(), Words::grantOn());
    EXPECT_EQ(view->statusText(), Words::grantRelaunch());
    EXPECT_FALSE(view->showsStuckHint());
    EXPECT_TRUE(view->status()->on());
    ASSERT_EQ(titles(view->grantButtons()), QStringList{Words::grantQuitReopen()});
    EXPECT_TRUE(view->defaultButton()->prominent());
    EXPECT_EQ(closes, 0);  // it never closes by itself

    // Turning the answer off again brings back both buttons, so the panel tracks the permission
    // both ways.
    allowed = false;
    tick();
    EXPECT_EQ(view->titleText(), Words::grantTitle());
    EXPECT_EQ(titles(view->grantButtons()), (QStringList{Words::grantQuitReopen(), Words::grantOpenSettings()}));
}

TEST_F(GrantPanelTest, AllowAgainCaseShowsItsTitleAndDetailOnlyWhileOff) {
    // A refresh while allowed records an earlier "on"; the launch check then runs with the answer
    // off, which puts the model in the allow-again case.
    auto& m = makeModel();
    allowed = true;
    m.refreshGrant();  // seen on in an earlier run
    allowed = false;
    ASSERT_TRUE(QCoro::waitFor(m.checkGrantAtLaunch()));
    GrantPanelView* view = open();
    const auto& screen = ZantrelKit::Permission::screenRecording();
    EXPECT_EQ(view->titleText(), ZantrelKit::Copy::Permission::againTitle(screen));
    EXPECT_TRUE(view->showsAgainDetail());
    // Once on again, both the allow-again title and its detail go.
    allowed = true;
    tick();
    EXPECT_EQ(view->titleText(), Words::grantOn());
    EXPECT_FALSE(view->showsAgainDetail());
}

TEST_F(GrantPanelTest, EscapePressesNotNowAndTheWatchGoesBackToItsBaseline) {
    auto& m = makeModel();
    // With one outside watch held first, the count shows the panel adds exactly one (2). On close
    // it drops only its own (back to 1), and polling goes on.
    m.watchGrant(true);  // someone else watches too
    GrantPanelView* view = open();
    EXPECT_TRUE(view->holdsWatch());
    EXPECT_EQ(m.grantWatchers(), 2);
    // Escape acts as Not Now: the close callback runs once and the window hides.
    press(view, Qt::Key_Escape);
    settle();
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(m.grantWatchers(), 1);
    EXPECT_TRUE(m.pollingGrant());
    // Dropping the outside watch ends polling, which shows the closed panel left no watch behind.
    m.watchGrant(false);
    EXPECT_FALSE(m.pollingGrant());

    // Shown again: a fresh panel takes the watch, closing the window by hand ends it.
    open();
    EXPECT_EQ(m.grantWatchers(), 1);
    // Closing the window directly, not through a panel button, still releases the fresh panel's
    // watch.
    window.close();
    settle();
    EXPECT_EQ(m.grantWatchers(), 0);
    EXPECT_FALSE(m.pollingGrant());
}

TEST_F(GrantPanelTest, ReturnPressesTheProminentButtonOfEachState) {
    makeModel();
    GrantPanelView* view = open();
    // While off, Return hits Open Settings, which asks for the permission (asks 1) and does not
    // relaunch.
    press(view, Qt::Key_Return);
    EXPECT_EQ(asks, 1);  // Open Settings: the request first
    EXPECT_EQ(relaunches, 0);
    // The first grant button is Quit and Reopen.
    view->grantButtons().front()->click();
    EXPECT_EQ(relaunches, 1);
    allowed = true;
    tick();
    // Once on, keypad Enter reaches the one remaining button, so relaunches goes to 2. Asks stays
    // 1 and the panel stays open.
    press(view, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(relaunches, 2);
    EXPECT_EQ(asks, 1);
    EXPECT_EQ(closes, 0);
}

TEST_F(GrantPanelTest, ClipboardInsteadClosesFirstThenReadsTheClipboardPicture) {
    makeModel();
    // A 40x20 white picture on the test clipboard gives the read something to find.
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::white);
    board->setImage(picture);
    GrantPanelView* view = open();
    view->clipboardButton()->click();
    // The read comes after the click, so the test waits for it. readsAtClose 0 then proves the
    // close callback ran before any read.
    ASSERT_TRUE(TestSupport::waitUntil([this] { return reads == 1; }));
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(readsAtClose, 0);
    EXPECT_FALSE(window.isVisible());
}

TEST(GrantStatus, CrossFadesFromTheDotToTheCheckAndDropsWhatFadedOut) {
    QWidget host;
    auto* status = new GrantStatus(false, &host);
    // Reduced motion is forced off for the host, so turning on must animate.
    ZantrelUI::Environment::setReduceMotionOverride(&host, false);
    host.show();
    settle();
    // Off, only the dot exists, in a 14x14 box.
    EXPECT_EQ(status->sizeHint(), QSize(14, 14));
    ASSERT_NE(status->dot(), nullptr);
    EXPECT_EQ(status->check(), nullptr);
    status->setOn(true);
    ASSERT_NE(status->check(), nullptr);
    // Turning on makes the check at once and starts a 0.28 s cross-fade, during which the dot
    // still exists.
    ASSERT_TRUE(status->fade().isAnimating());
    EXPECT_NEAR(status->fade().animation()->totalDuration(), 0.28, 1e-9);
    EXPECT_NE(status->dot(), nullptr);  // both while they cross-fade
    // After the fade ends, the dot is gone and the check fills the whole 14x14 box.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !status->fade().isAnimating(); }));
    settle();
    EXPECT_EQ(status->dot(), nullptr);
    EXPECT_EQ(status->check()->geometry(), QRect(0, 0, 14, 14));

    // Under reduced motion, turning off brings the dot back centred: 8x8 at (3,3), since (14 - 8)
    // / 2 = 3. Any fade still running must be shorter than 0.28 s.
    ZantrelUI::Environment::setReduceMotionOverride(&host, true);
    status->setOn(false);
    settle();
    ASSERT_NE(status->dot(), nullptr);
    EXPECT_EQ(status->dot()->geometry(), QRect(3, 3, 8, 8));
    if (status->fade().isAnimating()) {
        EXPECT_LT(status->fade().animation()->totalDuration(), 0.28);
    }
}

}  // namespace
