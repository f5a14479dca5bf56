/*
 * Tests the tray status menu and its controller. StatusMenu::rebuild fills a QMenu from a
 * RecordingModel's prefs and state, a settings closure and a key-name lookup, and the fixture
 * rebuilds before each item lookup so every check sees the model as it is at that moment. After
 * each triggered action the fixture calls fake.settle(), so the assertions read the recorded
 * picks, captures, quits and pasteboard only once settle has returned. StatusControllerTests adds
 * a private D-Bus daemon, a TrayHost on it and, when wanted, a fake panel watcher on its own
 * thread, to check whether the menu is handed to the panel or popped up by the app.
 */
#include "Glyphnab/shell/StatusController.h"
#include "Glyphnab/shell/StatusMenu.h"

#include "GlyphnabCore/Words.h"
#include "platform/desktop/TrayHost.h"
#include "tests/Glyphnab/PrivateBus.h"
#include "tests/Glyphnab/RecordingModel.h"
#include "tests/text/ImageInputSamples.h"

#include <QAction>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QElapsedTimer>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTextDocument>
#include <QThread>

#include <gtest/gtest.h>

namespace Glyphnab {
namespace {

using ZantrelText::LineMode;
namespace Words = GlyphnabCore::Words;

// Key-name lookup handed to rebuild: a letter for codes 17 and 38, nullopt for any other code,
// which lets tests reach the path where a key has no name.
std::optional<QString> usKeys(std::uint16_t keyCode) {
    if (keyCode == 17)
        return QStringLiteral("t");
    if (keyCode == 38)
        return QStringLiteral("j");
    return std::nullopt;
}

// Flattens a menu into comparable strings, with an em dash for each separator so the expected
// lists mark where separators sit; text is taken as stored, so an ampersand appears doubled.
QStringList titles(const QMenu& menu) {
    QStringList result;
    for (const QAction* action : menu.actions())
        result.append(action->isSeparator() ? QStringLiteral("—") : action->text());
    return result;
}

// Recent-grab tooltips are rich text; loading one into a QTextDocument drops its markup and turns
// entities back into characters, so it can be compared with the original string.
QString plain(const QString& toolTip) {
    QTextDocument document;
    document.setHtml(toolTip);
    return document.toPlainText();
}

class StatusMenuTests : public ::testing::Test {
protected:
    // The same menu member is rebuilt on every lookup, so repeated calls also check that a rebuild
    // replaces items rather than appending them. The settings closure only counts its calls.
    QMenu& rebuilt() {
        StatusMenu::rebuild(menu, fake.model(), [this] { ++settingsOpened; }, usKeys);
        return menu;
    }
    // Indexes follow the order checked in the first test: 0 and 1 grab, 2 repeats the last area, 4
    // reads the clipboard, 5 opens a file, 6 is the drop hint, 7 holds recents, 9 opens settings
    // and 10 quits.
    QAction* item(int index) { return rebuilt().actions().at(index); }
    // EXPECT rather than ASSERT, because gtest's ASSERT macros can't be used in a function that
    // returns a value.
    QMenu& recents() {
        QMenu* submenu = rebuilt().actions().at(7)->menu();
        EXPECT_NE(submenu, nullptr);
        return *submenu;
    }
    void trigger(QAction* action) {
        action->trigger();
        fake.settle();
    }

    Testing::RecordingModel fake{QStringLiteral("org.glyphnab.statusmenutest")};
    QMenu menu;
    // Incremented by the settings closure passed to rebuild.
    int settingsOpened = 0;
};

TEST_F(StatusMenuTests, ListsTheItemsInOrderWithTheGrabTitlesFollowingTheLineMode) {
    fake.changePrefs([](auto& prefs) { prefs.lineMode = LineMode::join; });
    const QStringList joined{Words::menuGrabJoin(),
                             Words::menuGrabKeep(),
                             Words::menuGrabAgain(),
                             QStringLiteral("—"),
                             Words::menuFromClipboard(),
                             Words::menuFromFile(),
                             Words::menuDropHint(),
                             Words::menuRecent(),
                             QStringLiteral("—"),
                             Words::menuSettings(),
                             QStringLiteral("Quit Glyph && Co")};
    // The quit title has a doubled ampersand because QAction treats a single & as a mnemonic
    // marker; && shows one literal ampersand.
    EXPECT_EQ(titles(rebuilt()), joined);

    // With keep preferred, the two grab titles swap places.
    fake.changePrefs([](auto& prefs) { prefs.lineMode = LineMode::keep; });
    const QStringList kept = titles(rebuilt());
    EXPECT_EQ(kept.at(0), Words::menuGrabKeep());
    EXPECT_EQ(kept.at(1), Words::menuGrabJoin());
    // After several rebuilds the count is still 11, so old items were removed each time.
    EXPECT_EQ(rebuilt().actions().size(), 11) << "a rebuild replaces the items instead of adding to them";
    // Exactly one direct child submenu: the recents submenu is not duplicated across rebuilds.
    EXPECT_EQ(rebuilt().findChildren<QMenu*>(Qt::FindDirectChildrenOnly).size(), 1);
}

TEST_F(StatusMenuTests, GrabItemsCarryTheirKeysAsShortcutDataNotAsTitleText) {
    // A tab in the title would be drawn by the tray host as part of the name.
    EXPECT_FALSE(item(0)->text().contains(u'\t'));
    // usKeys gives t for code 17 and j for code 38, which is why the two grab items read
    // Ctrl+Shift+Meta+T and Ctrl+Shift+Meta+J.
    EXPECT_EQ(item(0)->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::META | Qt::Key_T));
    EXPECT_EQ(item(1)->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::META | Qt::Key_J));

    // Named keys need no layout name; a layout's own letter is used as it types.
    using ZantrelKit::Shortcut;
    // This lookup names every code z, so code 16 with control becomes Ctrl+Z.
    const auto german = [](std::uint16_t) -> std::optional<QString> { return QStringLiteral("z"); };
    EXPECT_EQ(StatusMenu::keySequence(Shortcut{16, Shortcut::Modifiers::control}, german),
              QKeySequence(Qt::CTRL | Qt::Key_Z));
    // With an empty lookup, codes 122 and 116 still produce F1 and PageUp, while code 17 produces
    // nothing.
    EXPECT_EQ(StatusMenu::keySequence(Shortcut{122, Shortcut::Modifiers::option}, {}),
              QKeySequence(Qt::ALT | Qt::Key_F1));
    EXPECT_EQ(StatusMenu::keySequence(Shortcut{116, Shortcut::Modifiers::command}, {}),
              QKeySequence(Qt::META | Qt::Key_PageUp));
}

TEST_F(StatusMenuTests, AGrabWhoseKeysAnotherProgramHoldsSaysSoAndOffersNoKeys) {
    // Listing grab as refused gives the menu one extra item.
    StatusMenu::rebuild(menu, fake.model(), [] {}, usKeys, {GlyphnabCore::Command::grab});
    const QList<QAction*> actions = menu.actions();
    // Twelve items: the usual eleven plus a disabled line right after the first grab that names
    // the refused keys.
    ASSERT_EQ(actions.size(), 12);
    EXPECT_TRUE(actions.at(0)->shortcut().isEmpty());
    EXPECT_EQ(actions.at(1)->text(), Words::menuShortcutRefused(QStringLiteral("Ctrl+Shift+Super+T")));
    EXPECT_FALSE(actions.at(1)->isEnabled());
    // Only the refused command loses its keys; the other grab item keeps its shortcut.
    EXPECT_EQ(actions.at(2)->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::META | Qt::Key_J));
    // The item itself still grabs.
    trigger(actions.at(0));
    EXPECT_EQ(fake.recorded().picks, 1);
}

TEST_F(StatusMenuTests, TheFirstGrabUsesThePreferredModeAndTheSecondTheOther) {
    fake.changePrefs([](auto& prefs) { prefs.lineMode = LineMode::join; });
    trigger(item(0));
    trigger(item(1));
    EXPECT_EQ(fake.recorded().picks, 2);
    const QList<std::optional<LineMode>> modes{LineMode::join, LineMode::keep};
    // doneModes records the mode of each finished pick in order: item 0 uses the preferred mode,
    // item 1 the other one.
    EXPECT_EQ(fake.recorded().doneModes, modes);
}

TEST_F(StatusMenuTests, AShortcutWithoutAKeyNameShowsNoKeysAndStillGrabs) {
    // Code 200 has no name in usKeys, and grabOther has no shortcut at all, so neither grab item
    // shows keys.
    fake.changePrefs([](auto& prefs) {
        prefs.shortcuts[GlyphnabCore::Command::grab] = ZantrelKit::Shortcut{
            200, ZantrelKit::Shortcut::Modifiers{ZantrelKit::Shortcut::Modifiers::control}};
        prefs.shortcuts.erase(GlyphnabCore::Command::grabOther);
    });
    // Item 0 follows the default line mode, which is keep here.
    EXPECT_EQ(item(0)->text(), Words::menuGrab(LineMode::keep));
    EXPECT_EQ(item(1)->text(), Words::menuGrab(LineMode::join));
    trigger(item(0));
    EXPECT_EQ(fake.recorded().picks, 1);

    EXPECT_TRUE(item(0)->shortcut().isEmpty());
    // keySequence returns nothing when there is no shortcut, and also when a lettered code meets
    // an empty lookup.
    EXPECT_EQ(StatusMenu::keySequence(std::nullopt, usKeys), std::nullopt);
    EXPECT_EQ(StatusMenu::keySequence(ZantrelKit::Shortcut{17, {}}, {}), std::nullopt);
}

TEST_F(StatusMenuTests, SettingsAndQuitShowNoKeysTheMenuCannotTakeAndReachTheirClosures) {
    QAction* settings = item(9);
    EXPECT_TRUE(settings->shortcut().isEmpty());
    trigger(settings);
    EXPECT_EQ(settingsOpened, 1);
    QAction* quit = item(10);
    EXPECT_TRUE(quit->shortcut().isEmpty());
    trigger(quit);
    EXPECT_EQ(fake.recorded().quits, 1);
    // Item 5 (from file) shows up as a recorded open panel.
    trigger(item(5));
    EXPECT_EQ(fake.recorded().openPanels, 1);
}

TEST_F(StatusMenuTests, EnabledStatesFollowTheModelAtTheMomentTheMenuOpens) {
    // These stay enabled whatever the model holds; 2, 4 and 6 depend on state.
    for (const int always : {0, 1, 5, 7, 9, 10})
        EXPECT_TRUE(item(always)->isEnabled()) << always;
    EXPECT_FALSE(item(6)->isEnabled()) << "the hint is a line, not a command";

    // The same area: only after a pick, and only on the screen route.
    EXPECT_FALSE(item(2)->isEnabled());
    // A pick stores its area; after that, item 2 asks for a second capture of that same area.
    trigger(item(0));
    ASSERT_TRUE(fake.model().lastArea().has_value());
    QAction* again = item(2);
    EXPECT_TRUE(again->isEnabled());
    trigger(again);
    EXPECT_EQ(fake.recorded().captures.size(), 2);
    EXPECT_EQ(fake.recorded().captures.back(), QRectF(20, 30, 200, 80));
    // Switching to the clipboard route disables repeat even though an area is stored.
    fake.changePrefs([](auto& prefs) { prefs.route = GlyphnabCore::Route::clipboard; });
    EXPECT_FALSE(item(2)->isEnabled());

    // The clipboard picture: not for text alone.
    fake.board().setString(QStringLiteral("only words"));
    EXPECT_FALSE(item(4)->isEnabled());
    fake.board().setData(Platform::PasteboardType::png,
                         ImageInputSamples::encoded(ImageInputSamples::halves(40, 20), "PNG"));
    QAction* clipboard = item(4);
    EXPECT_TRUE(clipboard->isEnabled());
    trigger(clipboard);
    // The pasteboard then holds the text the recording model produces for a read.
    EXPECT_EQ(fake.board().string(), QStringLiteral("read"));
}

TEST_F(StatusMenuTests, RecentGrabsShowWhyTheyAreEmptyOrOffer) {
    // With no recents, the submenu is a single disabled line that says so.
    EXPECT_EQ(titles(recents()), QStringList{Words::menuRecentEmpty()});
    EXPECT_FALSE(recents().actions().at(0)->isEnabled());

    fake.model().addRecent(QStringLiteral("older"));
    fake.model().addRecent(QStringLiteral("Salt & Pepper\nsecond line"));
    // Newest comes first, the title shows only the first line with its & doubled, and a disabled
    // hint leads the list; a separator and a clear item follow.
    const QStringList offered{Words::menuRecentHint(), QStringLiteral("Salt && Pepper"), QStringLiteral("older"),
                              QStringLiteral("—"), Words::menuClearRecent()};
    EXPECT_EQ(titles(recents()), offered);
    EXPECT_FALSE(recents().actions().at(0)->isEnabled());

    QAction* first = recents().actions().at(1);
    trigger(first);
    // Triggering an entry copies its full text back, including the lines the title hid.
    EXPECT_EQ(fake.board().string(), QStringLiteral("Salt & Pepper\nsecond line"));
    // Index 4 is the clear item: hint, two entries, separator, clear.
    trigger(recents().actions().at(4));
    EXPECT_TRUE(fake.model().recents().items().isEmpty());

    fake.model().addRecent(QStringLiteral("kept"));
    // Turning keepRecents off shows the off line even though an entry was just added.
    fake.changePrefs([](auto& prefs) { prefs.keepRecents = false; });
    EXPECT_EQ(titles(recents()), QStringList{Words::menuRecentOff()});
    EXPECT_FALSE(recents().actions().at(0)->isEnabled());
}

TEST_F(StatusMenuTests, RecentGrabsAreCappedAndTheirTooltipsArePlainFirstCharacters) {
    for (int i = 0; i < 25; ++i)
        fake.model().addRecent(QStringLiteral("grab %1").arg(i));
    const QList<QAction*> actions = recents().actions();
    // Of 25 entries only the newest 20 are shown: hint + 20 + separator + clear gives 23 actions,
    // from grab 24 down to grab 5.
    ASSERT_EQ(actions.size(), 1 + 20 + 2);
    EXPECT_EQ(actions.at(1)->text(), QStringLiteral("grab 24"));
    EXPECT_EQ(actions.at(20)->text(), QStringLiteral("grab 5"));

    const QString markup = QStringLiteral("<b>not bold</b> ") + QString(500, u'x');
    fake.model().addRecent(markup);
    QMenu& submenu = recents();
    EXPECT_TRUE(submenu.toolTipsVisible());
    QAction* item = submenu.actions().at(1);
    // The tooltip is cut to the first 400 characters and escapes markup, so the plain text still
    // contains the literal tags.
    EXPECT_EQ(plain(item->toolTip()), markup.left(400));
    trigger(item);
    // Triggering copies the whole string, not the cut tooltip.
    EXPECT_EQ(fake.board().string(), markup);

    // An emoji at the cut is kept whole rather than split in half.
    const QString emoji = QString(399, u'a') + QStringLiteral("👍🏽tail");
    // 399 letters followed by a thumb and skin-tone modifier: a cut at 400 UTF-16 units would
    // split the pair, so it runs to the end of the cluster, 403 units here.
    EXPECT_EQ(plain(StatusMenu::recentToolTip(emoji)), QString(399, u'a') + QStringLiteral("👍🏽"));
}

// A panel's StatusNotifierWatcher with a host registered, on the test's private bus.
class FakeTrayWatcher final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ hostRegistered)
public:
    // Exported as a read-only D-Bus property that is always true, so a TrayHost sees a registered
    // host.
    bool hostRegistered() const { return true; }
};

// A panel too busy to answer: its watcher keeps every call.
class SilentTrayWatcher final : public QDBusVirtualObject {
public:
    QString introspect(const QString&) const override { return {}; }
    // Marking the reply delayed and returning true claims each call but never answers it, so
    // callers wait until their own timeout.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection&) override {
        message.setDelayedReply(true);
        return true;
    }
};

class StatusControllerTests : public StatusMenuTests {
protected:
    // The client connection and TrayHost are made before any watcher exists, so the host first
    // settles on there being no panel.
    void SetUp() override {
        if (!daemon_.isRunning())
            GTEST_SKIP() << "no dbus-daemon";
        bus_ = std::make_unique<QDBusConnection>(daemon_.connect(QStringLiteral("tray-client")));
        host_ = std::make_unique<Platform::TrayHost>(*bus_);
        ASSERT_TRUE(TestSupport::waitUntil([&] { return host_->known(); }));
    }
    // The panel thread is stopped first; the host goes before the bus connection it was given;
    // both named connections are then dropped so the next test can reuse the names.
    void TearDown() override {
        panelThread_.quit();
        panelThread_.wait();
        host_.reset();
        bus_.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("tray-client"));
        QDBusConnection::disconnectFromBus(QStringLiteral("tray-panel"));
    }
    // A panel comes up: its watcher, then its host. The panel answers from a thread of its
    // own, as a panel process would.
    void panelComes() {
        // The thread is started and the watcher moved onto it before registration, so calls to the
        // watcher are served on that thread.
        panelThread_.start();
        watcher_.moveToThread(&panelThread_);
        QDBusConnection panel = daemon_.connect(QStringLiteral("tray-panel"));
        ASSERT_TRUE(panel.registerObject(QStringLiteral("/StatusNotifierWatcher"), &watcher_,
                                         QDBusConnection::ExportAllProperties));
        ASSERT_TRUE(panel.registerService(QStringLiteral("org.kde.StatusNotifierWatcher")));
        // Returns once the host has seen the watcher report a registered host.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return host_->statusNotifierHost(); }));
    }

    PrivateBus::Daemon daemon_;
    std::unique_ptr<QDBusConnection> bus_;
    std::unique_ptr<Platform::TrayHost> host_;
    QThread panelThread_;
    // Declared last, so it is destroyed first, before the thread it was moved to.
    FakeTrayWatcher watcher_;
};

TEST_F(StatusControllerTests, AnXEmbedTrayLeavesTheMenuToTheAppWhichEitherButtonOpens) {
    EXPECT_FALSE(host_->statusNotifierHost());
    // No watcher has registered yet, so the controller gets the XEmbed-style item with no exported
    // menu.
    StatusController controller(fake.model(), [] {}, usKeys, nullptr, host_.get());
    ASSERT_NE(controller.item(), nullptr);
    EXPECT_FALSE(controller.menuExported());
    EXPECT_EQ(controller.item()->contextMenu(), nullptr);
    // Both Context and Trigger activations show the app's own menu, filled to 11 items when it
    // opens; a double click does not.
    for (const auto reason : {QSystemTrayIcon::Context, QSystemTrayIcon::Trigger}) {
        SCOPED_TRACE(int(reason));
        Q_EMIT controller.item()->activated(reason);
        EXPECT_TRUE(controller.menu().isVisible());
        ASSERT_EQ(controller.menu().actions().size(), 11);
        controller.menu().hide();
    }
    Q_EMIT controller.item()->activated(QSystemTrayIcon::DoubleClick);
    EXPECT_FALSE(controller.menu().isVisible());
}

// On Wayland a menu the app pops up itself is a window of its own in the middle of the
// screen: a panel that speaks StatusNotifierItem is handed the menu and draws it at the icon.
TEST_F(StatusControllerTests, APanelThatSpeaksStatusNotifierItemIsHandedTheMenuToDraw) {
    panelComes();
    // ASSERT inside panelComes only leaves the helper, so the test checks for a fatal failure
    // itself.
    if (HasFatalFailure())
        return;
    StatusController controller(fake.model(), [] {}, usKeys, nullptr, host_.get());
    ASSERT_NE(controller.item(), nullptr);
    EXPECT_TRUE(controller.menuExported());
    // The exported context menu is the controller's own menu, which the panel draws.
    EXPECT_EQ(controller.item()->contextMenu(), &controller.menu());
    Q_EMIT controller.item()->activated(QSystemTrayIcon::Trigger);
    EXPECT_FALSE(controller.menu().isVisible()) << "the panel shows the menu, not the app";
    // Filled when the panel asks for it.
    Q_EMIT controller.menu().aboutToShow();
    EXPECT_EQ(controller.menu().actions().size(), 11);
}

// The panel is asked without waiting: one that never answers holds up neither the app nor
// its event loop, and no icon is made until it has answered or its time is up.
TEST_F(StatusControllerTests, APanelThatDoesNotAnswerHoldsNothingUpAndCountsAsNoneAfterItsTime) {
    // The fixture's host already settled with no watcher present; a fresh host created after the
    // silent watcher registers is the one that has to wait.
    host_.reset();
    SilentTrayWatcher silent;
    QDBusConnection panel = daemon_.connect(QStringLiteral("tray-panel"));
    ASSERT_TRUE(panel.registerVirtualObject(QStringLiteral("/StatusNotifierWatcher"), &silent));
    ASSERT_TRUE(panel.registerService(QStringLiteral("org.kde.StatusNotifierWatcher")));
    QElapsedTimer timer;
    timer.start();
    Platform::TrayHost host(*bus_);
    StatusController controller(fake.model(), [] {}, usKeys, nullptr, &host);
    // Construction returns within 500 ms even though the watcher never answers.
    EXPECT_LT(timer.elapsed(), 500);
    EXPECT_FALSE(host.known());
    // No icon exists until the host knows the answer.
    EXPECT_EQ(controller.item(), nullptr);
    // Once the host gives up, it counts as having no StatusNotifier host.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return host.known(); }));
    EXPECT_FALSE(host.statusNotifierHost());
    EXPECT_NE(controller.item(), nullptr) << "without a host's answer the icon is an XEmbed one, as before";
    EXPECT_FALSE(controller.menuExported());
    // The object is unregistered so the connection stops referring to the silent watcher.
    panel.unregisterObject(QStringLiteral("/StatusNotifierWatcher"));
}

// Uses the plain fixture and the application-wide TrayHost, waiting until that host knows its
// answer.
TEST_F(StatusMenuTests, TheControllerFillsTheMenuWhenItOpensAndFollowsShowIcon) {
    ASSERT_TRUE(TestSupport::waitUntil([] { return Platform::TrayHost::application().known(); }));
    StatusController controller(fake.model(), [] {}, usKeys);
    EXPECT_TRUE(controller.menu().actions().isEmpty()) << "filled when it opens, not before";
    Q_EMIT controller.menu().aboutToShow();
    EXPECT_EQ(controller.menu().actions().size(), 11);
    EXPECT_EQ(controller.item()->toolTip(), Words::menuIconTip(QStringLiteral("Glyph & Co")));

    ASSERT_NE(controller.item(), nullptr);
    EXPECT_TRUE(controller.iconShown());
    EXPECT_TRUE(controller.item()->isVisible());
    fake.changePrefs([](auto& prefs) { prefs.showIcon = false; });
    EXPECT_FALSE(controller.iconShown());
    EXPECT_FALSE(controller.item()->isVisible());
    // A change to some other pref does not bring the icon back while showIcon is off.
    fake.changePrefs([](auto& prefs) { prefs.keepRecents = false; });
    EXPECT_FALSE(controller.item()->isVisible());
    fake.changePrefs([](auto& prefs) { prefs.showIcon = true; });
    EXPECT_TRUE(controller.item()->isVisible());
}

}  // namespace
}  // namespace Glyphnab

#include "StatusMenuTests.moc"
