/*
 * Tests the breadcrumb row that names a settings pane and the permission step built around it.
 * PathCrumbs::layout is checked for geometry and fonts, and the widget for its size and accessible
 * name. A fixture makes each PermissionStep with its platform calls routed into a recording log
 * and its reopen action counted. Tests then read which notes, buttons, status and Return shortcut
 * the step shows for a missing or granted permission, where its buttons lead, how it follows a
 * live monitor and which animation it picks. A last test checks how InkText wraps and spaces its
 * lines.
 */
#include "tests/ZantrelUI/DesignFixture.h"
#include "tests/ZantrelUI/RecordingCalls.h"

#include "ZantrelKit/Copy.h"
#include "ZantrelUI/design/InkText.h"
#include "ZantrelUI/design/LoopPieces.h"
#include "ZantrelUI/desktop/PathCrumbs.h"
#include "ZantrelUI/desktop/PermissionMonitor.h"
#include "ZantrelUI/desktop/PermissionProbe.h"
#include "ZantrelUI/desktop/PermissionStep.h"
#include "ZantrelUI/design/PillButton.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QShortcut>

#include <memory>

using namespace ZantrelUI;
using DesignTest::DesignFixture;
using ZantrelKit::Permission;

namespace {

// A product known only by its bundle name; the step texts and notes below are built from that
// name.
ZantrelKit::Product glyphnab() {
    return ZantrelKit::Product(ZantrelKit::OwnerConfig(QVariantMap{{QStringLiteral("CFBundleName"), QStringLiteral("Glyphnab")}}));
}

using PathCrumbsTest = DesignFixture;

// Three pane names give three crumbs. Only the first has no chevron, and only the last is marked
// last, which selects the heavier font.
TEST_F(PathCrumbsTest, OneCrumbPerStepWithChevronsBetweenAndTheLastAccented) {
    const QStringList pane{QStringLiteral("Settings"), QStringLiteral("Privacy"), QStringLiteral("Screen Recording")};
    const auto crumbs = PathCrumbs::layout(pane);
    ASSERT_EQ(crumbs.size(), 3u);
    EXPECT_FALSE(crumbs[0].chevron.has_value());
    EXPECT_TRUE(crumbs[1].chevron.has_value());
    EXPECT_TRUE(crumbs[2].chevron.has_value());
    EXPECT_FALSE(crumbs[0].last);
    EXPECT_FALSE(crumbs[1].last);
    EXPECT_TRUE(crumbs[2].last);
    EXPECT_EQ(crumbs[2].name, "Screen Recording");
    // Left to right, 6 apart: capsule, gap, chevron, gap, capsule…
    for (std::size_t i = 1; i < crumbs.size(); ++i) {
        // Each chevron starts one spacing after the capsule before it, and each capsule starts one
        // spacing after its own chevron.
        EXPECT_DOUBLE_EQ(crumbs[i].chevron->left(), crumbs[i - 1].capsule.right() + PathCrumbs::spacing);
        EXPECT_DOUBLE_EQ(crumbs[i].capsule.left(), crumbs[i].chevron->right() + PathCrumbs::spacing);
    }
    // The names fit on one line inside the padding.
    for (const auto& crumb : crumbs) {
        const QFontMetricsF metrics(PathCrumbs::nameFont(crumb.last));
        // The text box is at least as wide as the name in its own font, and the capsule adds padX
        // on each side of it.
        EXPECT_GE(crumb.text.width(), metrics.horizontalAdvance(crumb.name));
        EXPECT_DOUBLE_EQ(crumb.capsule.width(), crumb.text.width() + 2 * PathCrumbs::padX);
    }
    EXPECT_EQ(PathCrumbs::nameFont(true).weight(), QFont::DemiBold);
    EXPECT_EQ(PathCrumbs::nameFont(false).weight(), QFont::Medium);

    PathCrumbs view(pane);
    // The width hint is the last capsule's right edge truncated to int, and the fixed horizontal
    // policy keeps the row from stretching.
    EXPECT_EQ(view.sizeHint().width(), static_cast<int>(crumbs.back().capsule.right()));
    EXPECT_EQ(view.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    view.show();
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&view);
    ASSERT_NE(iface, nullptr);
    // The accessible name joins the pane names with a comma and a space.
    EXPECT_EQ(iface->text(QAccessible::Name), "Settings, Privacy, Screen Recording");
}

// A single name is the last crumb, starts at x 0 and has no chevron. An empty list gives no
// crumbs, a zero size hint and an empty accessible name.
TEST_F(PathCrumbsTest, OneStepIsTheLastCrumbAndNoStepsDrawNothing) {
    const auto single = PathCrumbs::layout({QStringLiteral("Privacy")});
    ASSERT_EQ(single.size(), 1u);
    EXPECT_TRUE(single[0].last);
    EXPECT_FALSE(single[0].chevron.has_value());
    EXPECT_DOUBLE_EQ(single[0].capsule.left(), 0);

    EXPECT_TRUE(PathCrumbs::layout({}).empty());
    PathCrumbs empty({});
    EXPECT_EQ(empty.sizeHint(), QSize(0, 0));
    empty.show();
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&empty);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->text(QAccessible::Name), "");
}

// A step over a permission the test flips, with its own platform operations.
class PermissionStepTest : public DesignFixture {
protected:
    // granted sets the starting state. withReopen decides whether a reopen action, counted in
    // reopens, is passed at all. returnOpens decides whether Return may open settings, and open,
    // when given, replaces the default opener. The step is shown so that the visibility checks
    // have meaning.
    std::unique_ptr<PermissionStep> make(const Permission& permission, bool granted, bool withReopen, bool returnOpens,
                                         PermissionStep::Action open = {}) {
        std::optional<PermissionStep::Action> reopen;
        if (withReopen)
            reopen = [this] { ++reopens; };
        auto step = std::make_unique<PermissionStep>(permission, glyphnab(), QStringLiteral("Allow Screen Recording"),
                                                     QStringLiteral("Glyphnab reads the text you point at."),
                                                     QStringLiteral("text.viewfinder"), granted, reopen, returnOpens,
                                                     std::move(open));
        // Routes the step's platform calls into log, so the URLs it opens and the quits it makes
        // can be read back.
        Environment::setMacCalls(step.get(), DesignTest::recordingCalls(log));
        step->show();
        return step;
    }

    // Null counts as not visible, so a button that was never created reads the same as a hidden
    // one.
    static bool visible(QWidget* w) { return w != nullptr && w->isVisible(); }

    // Shared with the recording calls installed on each step, so the log outlives every step.
    std::shared_ptr<DesignTest::CallLog> log = std::make_shared<DesignTest::CallLog>();
    int reopens = 0;
};

// With the grant missing, the step shows two instructions built from the pane path and product
// name, the stuck note second, and a waiting status with its dot. Reopen is a large plain button
// placed left of the large prominent open button, and Return is bound to open.
TEST_F(PermissionStepTest, MissingPermissionShowsTheStuckNoteBothButtonsAndReturnOpens) {
    const auto step = make(Permission::screenRecording(), false, true, true);
    EXPECT_EQ(step->stepTexts(), (QStringList{QStringLiteral("Go to Settings > Privacy > Screen Recording."),
                                              QStringLiteral("Turn on Glyphnab in the list.")}));
    ASSERT_EQ(step->notes().size(), 2);
    EXPECT_EQ(step->notes()[1], ZantrelKit::Copy::Permission::stuck(QStringLiteral("Glyphnab")));
    EXPECT_EQ(step->crumbs()->pane(), Permission::screenRecording().pane);

    EXPECT_FALSE(step->status()->granted());
    EXPECT_EQ(step->status()->text(), "Waiting for the switch");
    EXPECT_TRUE(visible(step->status()->dot()));
    ASSERT_TRUE(visible(step->reopenButton()));
    EXPECT_EQ(step->reopenButton()->text(), "Quit and Reopen");
    EXPECT_FALSE(step->reopenButton()->prominent());
    EXPECT_TRUE(step->reopenButton()->large());
    EXPECT_TRUE(visible(step->openButton()));
    EXPECT_TRUE(step->openButton()->prominent());
    EXPECT_TRUE(step->openButton()->large());
    // Reopen sits before open in the row.
    EXPECT_LT(step->reopenButton()->x(), step->openButton()->x());
    EXPECT_TRUE(step->returnShortcut()->isEnabled());
    EXPECT_EQ(step->returnShortcut()->key(), QKeySequence(Qt::Key_Return));
}

// Once granted, only the not-listed note remains; reopen is hidden, open loses its prominence,
// Return is disabled, and the status reads as turned on without its dot.
TEST_F(PermissionStepTest, GrantedStepDropsTheStuckNoteTheReopenButtonAndReturn) {
    const auto step = make(Permission::screenRecording(), true, true, true);
    EXPECT_EQ(step->notes(), QStringList{ZantrelKit::Copy::Permission::notListed(QStringLiteral("Glyphnab"))});
    EXPECT_FALSE(visible(step->reopenButton()));
    EXPECT_TRUE(visible(step->openButton()));
    EXPECT_FALSE(step->openButton()->prominent());
    EXPECT_FALSE(step->returnShortcut()->isEnabled());
    EXPECT_EQ(step->status()->text(), "Turned on");
    EXPECT_FALSE(visible(step->status()->dot()));
    // A stray Return (say, from the shortcut) still does nothing while granted.
    Q_EMIT step->returnShortcut()->activated();
    EXPECT_TRUE(log->opened.isEmpty());
}

// Without a reopen action the button is never created, leaving a single pill button whatever the
// grant.
TEST_F(PermissionStepTest, WithoutReopenOnlyStatusAndOpenShowWhateverTheGrant) {
    for (const bool granted : {false, true}) {
        const auto step = make(Permission::screenRecording(), granted, false, true);
        EXPECT_EQ(step->reopenButton(), nullptr);
        EXPECT_EQ(step->findChildren<PillButton*>().size(), 1);
        EXPECT_TRUE(visible(step->openButton()));
        EXPECT_TRUE(visible(step->status()));
    }
}

// With returnOpens false, the shortcut stays disabled even while open is prominent, and a forced
// activation opens nothing.
TEST_F(PermissionStepTest, ReturnOpensOffLeavesTheProminentButtonWithoutAShortcut) {
    const auto step = make(Permission::screenRecording(), false, false, false);
    EXPECT_TRUE(step->openButton()->prominent());
    EXPECT_FALSE(step->returnShortcut()->isEnabled());
    Q_EMIT step->returnShortcut()->activated();
    EXPECT_TRUE(log->opened.isEmpty());
}

// Accessibility and full disk access get the add-again note instead of the one for screen
// recording.
TEST_F(PermissionStepTest, OnlyScreenRecordingItselfGetsTheOpenAgainNote) {
    const QString addAgain = ZantrelKit::Copy::Permission::stuckAddAgain(QStringLiteral("Glyphnab"));
    for (const Permission& other : {Permission::accessibility(), Permission::fullDiskAccess()}) {
        const auto step = make(other, false, false, true);
        ASSERT_EQ(step->notes().size(), 2);
        EXPECT_EQ(step->notes()[1], addAgain);
    }
    // Same id, another path: not the standard permission, so it needs adding again.
    const Permission lookAlike{QStringLiteral("screenRecording"), {QStringLiteral("Privacy")}};
    // The look-alike has the screen recording id but a different pane, and it still gets the
    // add-again note, so the step compares more than the id.
    const auto step = make(lookAlike, false, false, true);
    EXPECT_EQ(step->notes()[1], addAgain);
}

// Open and Return each pass the permission's settings URL to the environment's opener. Reopen runs
// the owner's action rather than quitting through the platform calls.
TEST_F(PermissionStepTest, ButtonsReachTheEnvironmentsOperationsOrTheOwnersActions) {
    const auto step = make(Permission::screenRecording(), false, true, true);
    step->openButton()->click();
    EXPECT_EQ(log->opened, QList<QUrl>{PermissionProbe::settingsURL(Permission::screenRecording())});
    Q_EMIT step->returnShortcut()->activated();
    EXPECT_EQ(log->opened.size(), 2);
    step->reopenButton()->click();
    EXPECT_EQ(reopens, 1);
    EXPECT_EQ(log->quits, 0);  // reopening is the owner's action, not a bare quit

    int ownOpens = 0;
    // An open action given by the owner replaces the URL opener: its own count rises and the log
    // stays at two.
    const auto own = make(Permission::accessibility(), false, false, true, [&] { ++ownOpens; });
    own->openButton()->click();
    EXPECT_EQ(ownOpens, 1);
    EXPECT_EQ(log->opened.size(), 2);
}

// PermissionStep::following binds a step to a monitor, and each probe answer redraws the step.
TEST_F(PermissionStepTest, FollowsTheMonitorLiveAsTheProbeFlips) {
    Platform::ManualClock clock{false};
    bool switchOn = false;
    PermissionMonitor monitor(
        Permission::screenRecording(), [&]() -> QCoro::Task<bool> { co_return switchOn; }, nullptr, &clock);
    std::unique_ptr<PermissionStep> step(PermissionStep::following(
        monitor, glyphnab(), QStringLiteral("Allow"), QStringLiteral("Why"), QStringLiteral("text.viewfinder"),
        PermissionStep::Action([this] { ++reopens; }), true));
    Environment::setMacCalls(step.get(), DesignTest::recordingCalls(log));
    step->show();
    EXPECT_FALSE(step->granted());
    EXPECT_TRUE(visible(step->reopenButton()));

    // One pollInterval is exactly the wait before the monitor's next probe.
    const auto tick = [&] {
        clock.advance(PermissionMonitor::pollInterval);
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    };
    switchOn = true;
    tick();
    EXPECT_TRUE(step->granted());
    EXPECT_FALSE(visible(step->reopenButton()));
    EXPECT_FALSE(step->openButton()->prominent());
    EXPECT_EQ(step->status()->text(), "Turned on");
    // The change animates with the snappy spring; the status fades in with it.
    EXPECT_TRUE(step->change().isAnimating());
    // The fixture's advance lets the spring settle, leaving the change value at 1 within 1e-6.
    advance(2);
    EXPECT_NEAR(step->change().value(), 1, 1e-6);
    EXPECT_FALSE(step->change().isAnimating());

    switchOn = false;
    // refresh probes at once without waiting for a tick, and the loss brings back reopen and the
    // Return shortcut.
    monitor.refresh();
    EXPECT_FALSE(step->granted());
    EXPECT_TRUE(visible(step->reopenButton()));
    EXPECT_TRUE(step->returnShortcut()->isEnabled());
}

// Full motion uses a spring with response 0.35 and damping 0.8; reduced motion uses a 0.15 timing
// curve.
TEST_F(PermissionStepTest, ReducedMotionTurnsTheSpringIntoAShortEase) {
    const Motion::Animation full = PermissionStep::changeAnimation(false);
    EXPECT_EQ(full.kind, Motion::Animation::Kind::spring);
    EXPECT_DOUBLE_EQ(full.response, 0.35);
    EXPECT_DOUBLE_EQ(full.dampingFraction, 0.8);
    const Motion::Animation reduced = PermissionStep::changeAnimation(true);
    EXPECT_EQ(reduced.kind, Motion::Animation::Kind::timing);
    EXPECT_DOUBLE_EQ(reduced.duration, 0.15);
}

// A width of 10000 fits the text on one line, and 80 forces more than two lines. A line spacing of
// 2.5 adds about 2.5 for each gap between lines: four lines, for example, grow by about 7.5. Once
// the maximum width is 80, a query at 1000 measures as at 80, and the size hint stays within 80.
TEST_F(PermissionStepTest, InkTextWrapsWithItsLineSpacingWithinItsMaximumWidth) {
    InkText text(QStringLiteral("one two three four five six seven eight nine ten eleven twelve"), Fonts::body(),
                 Ink::secondary(), Qt::AlignHCenter);
    const qreal oneLine = text.textHeight(10000);
    const qreal narrow = text.textHeight(80);
    EXPECT_GT(narrow, 2 * oneLine);
    text.setLineSpacing(2.5);
    const qreal spaced = text.textHeight(80);
    // Estimates the line count from the ratio of the wrapped height to the height of one line.
    const int lines = static_cast<int>(std::round(narrow / oneLine));
    EXPECT_NEAR(spaced - narrow, 2.5 * (lines - 1), 1.0);
    text.setMaximumTextWidth(80);
    EXPECT_DOUBLE_EQ(text.textHeight(1000), spaced);
    EXPECT_LE(text.sizeHint().width(), 80);
}

}  // namespace
