// The launch wiring of the application delegate over parts of the test's own: which
// window opens first, the warm-up, the hot keys, reopen and files opened with the app.

#include "Glyphnab/shell/AppDelegate.h"
#include "Glyphnab/shell/AppMain.h"
#include "Glyphnab/model/GlyphnabModel.h"
#include "Glyphnab/shell/HotKeyBindings.h"
#include "Glyphnab/shell/MainMenu.h"
#include "Glyphnab/shell/Updater.h"

#include "GlyphnabCore/Command.h"
#include "ZantrelKit/Formatting.h"
#include "ZantrelKit/GrantMemory.h"
#include "ZantrelUI/desktop/HotKeys.h"
#include "platform/async/Clock.h"
#include "platform/pasteboard/Pasteboard.h"
#include "tests/Glyphnab/DeskKeys.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <map>

namespace Glyphnab {
namespace {

using namespace std::chrono_literals;
using GlyphnabCore::Preferences;
using ZantrelKit::Shortcut;

// Ten rounds of event processing, so that chains of queued work (a signal that posts another
// event, and so on) run to their end before a test asserts.
void settle() {
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// Records what the delegate asked of the window set. It belongs to the fixture, so it outlives
// every delegate a test launches.
struct WindowLog {
    int grants = 0;
    QList<std::pair<QString, QSize>> settings;
    QList<std::pair<QString, QSize>> onboarding;
    // Owned here so a test can choose a tab before reopen and see whether the delegate changes it.
    SettingsSelection selection;
    // The tab selected when Settings opened last.
    std::optional<SettingsTab> tabAtOpen;
    // The hot-key bindings handed to the window set last.
    const HotKeyBindings* bindings = nullptr;
};

// Implements DelegateWindows by writing each request into the fixture's WindowLog instead of
// showing anything.
class FakeWindows final : public DelegateWindows {
public:
    explicit FakeWindows(WindowLog& log) : log_(log) {}
    void showGrant() override { ++log_.grants; }
    void showSettings(const QString& title, QSize size) override {
        log_.settings.append({title, size});
        // The tab is captured at the moment Settings opens, so a test can tell whether the
        // delegate reset it beforehand.
        log_.tabAtOpen = log_.selection.tab();
    }
    void showOnboarding(const QString& title, QSize size) override { log_.onboarding.append({title, size}); }
    SettingsSelection& selection() override { return log_.selection; }
    void setHotKeyBindings(const HotKeyBindings* bindings) override { log_.bindings = bindings; }

private:
    WindowLog& log_;
};

// Every system call is a no-op: the login item reports off, the open and save panels return
// nothing, and the pasteboard is in memory.
ZantrelUI::MacCalls quietCalls() {
    return ZantrelUI::MacCalls(
        false, [] { return ZantrelUI::LoginItem::Status::off; }, [](bool) {}, [] {}, [] {}, [](const QUrl&) {},
        [](const QList<QUrl>&) {}, [](const ZantrelUI::OpenAsk&) { return QList<QUrl>(); },
        [](const ZantrelUI::SaveAsk&) { return std::optional<QUrl>(); },
        std::make_shared<Platform::MemoryPasteboard>());
}

class AppDelegateTest : public testing::Test {
protected:
    // Each part is a factory closure over the fixture, so tests can see what the delegate hands
    // each part and whether it built that part at all.
    DelegateParts parts() {
        DelegateParts parts;
        // Keeps the release and reclaim callbacks the delegate passes, so the relaunch test can
        // call them directly.
        parts.model = [this](ZantrelUI::AppContext& context, std::function<void()> release,
                             std::function<void()> reclaim) {
            releaseForRelaunch = std::move(release);
            reclaimAfterRelaunch = std::move(reclaim);
            // Permission follows the fixture's allowed flag. A pick only counts and returns no
            // area, and a capture returns a blank 20×20 picture.
            PictureSource pictures{
                [this] { return allowed; },
                [this](QColor, QString, std::function<void()>) -> QCoro::Task<std::optional<QRectF>> {
                    ++picks;
                    co_return std::nullopt;
                },
                [](QRectF) -> QCoro::Task<QImage> { co_return QImage(20, 20, QImage::Format_RGB32); },
                [] {}};
            SystemCalls system{quietCalls(), [] {}, [] {}, [] {}};
            // Counts reads and always finds one code whose text is "read from file"; tests wait
            // for that text to reach the board.
            auto reader = [this](QImage, ZantrelText::ReadOptions, std::stop_token) -> QCoro::Task<ZantrelText::Reading> {
                ++reads;
                ZantrelText::Reading reading;
                reading.codes.append(
                    ZantrelText::FoundCode{QStringLiteral("read from file"), QStringLiteral("QR code"), true, {}});
                co_return reading;
            };
            // Stamps the manual clock's time, so the warm-up test can check exactly when the
            // warm-up started.
            auto warmer = [this](ZantrelText::ReadOptions) -> QCoro::Task<void> {
                warmUps.append(clock.now());
                co_return;
            };
            return std::make_unique<GlyphnabModel>(
                context, board, std::move(pictures), std::move(system), reader, warmer,
                ModelAmbient{&clock, [] { return QStringList{"en-Latn-US"}; }, [] { return QStringList{"en-US"}; }});
        };
        // Records which model and updater the window set was built with; a null windowsModel later
        // means the set was never made.
        parts.windows = [this](GlyphnabModel& model, Updater& given) {
            windowsModel = &model;
            windowsUpdater = &given;
            return std::make_unique<FakeWindows>(windows);
        };
        parts.status = [this](GlyphnabModel& model, std::function<void()> openSettings) {
            statusModel = &model;
            statusOpensSettings = std::move(openSettings);
            return std::make_unique<QObject>();
        };
        parts.shareModel = [this](GlyphnabModel* model) { shared = model; };
        parts.hotKeys = [this]() -> ZantrelUI::HotKeys& { return hotKeys; };
        // Counted, because the launch test only requires that the updater was fetched at least
        // once.
        parts.updater = [this]() -> Updater& {
            ++updaterTouches;
            return updater;
        };
        parts.publish = [this](AppDelegate&) { ++publishes; };
        parts.releaseName = [this] { ++nameReleases; };
        parts.reclaimName = [this] { ++nameReclaims; };
        // The app offers "en" and "de". The user's list lives in a fixture field so a test can
        // change it between launches.
        parts.localizations = [] { return QStringList{"en", "de"}; };
        parts.userLanguages = [this] { return userLanguages; };
        return parts;
    }

    // A delegate whose stored preferences are `prefs`, launched.
    std::unique_ptr<AppDelegate> launch(std::optional<Preferences> prefs = {}, bool grantSeen = false) {
        // The command line is only the program name, so no launch files or choices come in.
        auto delegate = std::make_unique<AppDelegate>(parts(), QStringList{QStringLiteral("glyphnab")});
        ZantrelKit::DefaultsStore& defaults = delegate->context().defaults();
        // Preferences are written into the delegate's defaults before finishLaunching, which reads
        // them.
        if (prefs) {
            EXPECT_TRUE(prefs->save(defaults).has_value());
        }
        // Marks screen recording as once granted; the grant panel then appears only if permission
        // is now missing.
        if (grantSeen)
            defaults.setBool(ZantrelKit::GrantMemory::key(ZantrelKit::Permission::screenRecording()), true);
        delegate->finishLaunching();
        return delegate;
    }

    static Preferences onboarded() {
        Preferences prefs;
        prefs.onboarded = true;
        return prefs;
    }

    // The warm-up test sees 45 s after advancing 44 s and then 1 s, so this clock starts at zero
    // and moves only when a test advances it.
    Platform::ManualClock clock{false};
    std::shared_ptr<Platform::MemoryPasteboard> board = std::make_shared<Platform::MemoryPasteboard>();
    bool allowed = true;
    int picks = 0;
    int reads = 0;
    QList<Platform::Clock::TimePoint> warmUps;
    WindowLog windows;
    GlyphnabModel* windowsModel = nullptr;
    Updater* windowsUpdater = nullptr;
    GlyphnabModel* statusModel = nullptr;
    std::function<void()> statusOpensSettings;
    Desk keys;
    // HotKeys runs over a desk service on the fixture's keys, so registrations and held bindings
    // can be read directly.
    ZantrelUI::HotKeys hotKeys{std::make_unique<DeskService>(keys)};
    Updater updater{ZantrelKit::OwnerConfig{}};
    int updaterTouches = 0;
    int publishes = 0;
    GlyphnabModel* shared = nullptr;
    int nameReleases = 0;
    int nameReclaims = 0;
    QStringList userLanguages{"de-CH", "en-US"};
    std::function<void()> releaseForRelaunch, reclaimAfterRelaunch;
};

// No stored preferences means first launch, so onboarding opens at 580×530 even though the
// permission is missing and was once seen.
TEST_F(AppDelegateTest, FirstLaunchOpensOnboardingAndNeverTheGrantPanel) {
    allowed = false;
    const auto delegate = launch(std::nullopt, /*grantSeen=*/true);
    ASSERT_EQ(windows.onboarding.size(), 1);
    EXPECT_EQ(windows.onboarding[0].first, delegate->context().product().name);
    EXPECT_EQ(windows.onboarding[0].second, QSize(580, 530));
    EXPECT_EQ(windows.grants, 0);
    EXPECT_TRUE(windows.settings.isEmpty());
}

TEST_F(AppDelegateTest, LaterLaunchOpensTheGrantPanelOnlyWhenScreenRecordingWasLost) {
    {
        allowed = false;
        // The grant panel opens only when the permission was once seen and is now missing; the
        // model then marks grantAgain.
        const auto delegate = launch(onboarded(), /*grantSeen=*/true);
        EXPECT_EQ(windows.grants, 1);
        EXPECT_TRUE(delegate->model().grantAgain());
        EXPECT_TRUE(windows.onboarding.isEmpty());
    }
    windows.grants = 0;
    {
        allowed = false;  // never seen on: nothing was lost
        const auto delegate = launch(onboarded(), /*grantSeen=*/false);
        EXPECT_EQ(windows.grants, 0);
    }
    {
        allowed = true;
        const auto delegate = launch(onboarded(), /*grantSeen=*/true);
        EXPECT_EQ(windows.grants, 0);
    }
    // Cleared so that the last block can show that no window set was made.
    windowsModel = nullptr;
    {
        allowed = false;
        Preferences prefs = onboarded();
        prefs.route = GlyphnabCore::Route::clipboard;  // needs no permission
        const auto delegate = launch(prefs, /*grantSeen=*/true);
        EXPECT_EQ(windows.grants, 0);
        EXPECT_TRUE(windows.onboarding.isEmpty());
        // The window set is not even made when nothing needs a window.
        EXPECT_EQ(windowsModel, nullptr);
    }
}

TEST_F(AppDelegateTest, LaunchWiresTheModelStatusUpdaterAndBusInOrder) {
    const auto delegate = launch(onboarded());
    GlyphnabModel& model = delegate->model();
    EXPECT_EQ(shared, &model);
    EXPECT_EQ(statusModel, &model);
    EXPECT_GE(updaterTouches, 1);
    EXPECT_EQ(publishes, 1);
    ASSERT_NE(delegate->mainMenu(), nullptr);

    // The model's grant panel is the window set's, made on first use with the shared updater.
    allowed = false;
    // A grab without permission asks the model for the grant panel, and that is what first builds
    // the window set.
    model.startGrab(false);
    settle();
    EXPECT_EQ(windows.grants, 1);
    EXPECT_EQ(windowsModel, &model);
    EXPECT_EQ(windowsUpdater, &updater);

    // A second launch call changes nothing.
    delegate->finishLaunching();
    EXPECT_EQ(publishes, 1);
}

// Nothing happens at 44 s; one tick later, exactly one warm-up is stamped at 45 s.
TEST_F(AppDelegateTest, WarmUpStartsFortyFiveSecondsAfterLaunch) {
    const auto delegate = launch(onboarded());
    settle();
    clock.advance(44s);
    settle();
    EXPECT_TRUE(warmUps.isEmpty());
    clock.advance(1s);
    settle();
    ASSERT_EQ(warmUps.size(), 1);
    EXPECT_EQ(warmUps[0], std::chrono::nanoseconds(45s));
}

TEST_F(AppDelegateTest, HotKeysAreRegisteredAtLaunchAndAgainOnlyOnARealChange) {
    const auto delegate = launch(onboarded());
    // held maps each binding id to its key; the launch registered two bindings.
    EXPECT_EQ(keys.held, (std::map<std::uint32_t, std::uint16_t>{{1, 17}, {2, 38}}));
    EXPECT_EQ(keys.registrations, 2);

    GlyphnabModel& model = delegate->model();
    // Setting equal preferences raises no change, so the registration count stays at 2.
    model.setPrefs(model.prefs());  // equal: no event
    settle();
    EXPECT_EQ(keys.registrations, 2);

    Preferences prefs = model.prefs();
    prefs.shortcuts[GlyphnabCore::Command::grab] = Shortcut{0, {Shortcut::Modifiers::control, Shortcut::Modifiers::option}};
    model.setPrefs(prefs);
    settle();
    // Changing one shortcut registers both bindings again, bringing the count from 2 to 4.
    EXPECT_EQ(keys.registrations, 4);  // both bindings again
    EXPECT_EQ(keys.held, (std::map<std::uint32_t, std::uint16_t>{{1, 0}, {2, 38}}));

    prefs.shortcuts.erase(GlyphnabCore::Command::grab);
    model.setPrefs(prefs);
    settle();
    EXPECT_EQ(keys.held, (std::map<std::uint32_t, std::uint16_t>{{1, 38}}));  // only grabOther, now id 1
}

TEST_F(AppDelegateTest, HotKeyPressStartsTheMatchingGrab) {
    const auto delegate = launch(onboarded());
    ASSERT_TRUE(keys.press);
    // Ids follow the held bindings: id 1 and id 2 each start a pick, and an id with no binding
    // starts nothing.
    keys.press(1);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return picks == 1; }));
    settle();
    keys.press(2);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return picks == 2; }));
    keys.press(7);  // no binding
    settle();
    EXPECT_EQ(picks, 2);
}

TEST_F(AppDelegateTest, RelaunchGivesUpTheNameAndHotKeysAndTakesThemBack) {
    const auto delegate = launch(onboarded());
    ASSERT_TRUE(releaseForRelaunch);
    // While released, the name is given up and the desk holds no keys, yet HotKeys reports isHeld
    // as true until reclaim reverses both.
    releaseForRelaunch();
    EXPECT_EQ(nameReleases, 1);
    EXPECT_TRUE(keys.held.empty());
    EXPECT_TRUE(hotKeys.isHeld());
    reclaimAfterRelaunch();
    EXPECT_EQ(nameReclaims, 1);
    EXPECT_EQ(keys.held.size(), 2u);
    EXPECT_FALSE(hotKeys.isHeld());
}

TEST_F(AppDelegateTest, ReopenOpensSettingsOnGeneralWhenTheIconIsHidden) {
    Preferences prefs = onboarded();
    prefs.showIcon = false;
    const auto delegate = launch(prefs);
    // Another tab is chosen first, so the assertion shows that reopen itself switched to General.
    windows.selection.setTab(SettingsTab::about);
    delegate->reopen();
    ASSERT_EQ(windows.settings.size(), 1);
    EXPECT_EQ(windows.tabAtOpen, SettingsTab::general);
    EXPECT_EQ(windows.settings[0].first, QStringLiteral("Settings"));
    // Settings opens with this title and a size of 640×520.
    EXPECT_EQ(windows.settings[0].second, QSize(640, 520));
}

TEST_F(AppDelegateTest, ReopenKeepsTheTabWhileTheIconShows) {
    const auto delegate = launch(onboarded());
    // With the icon showing, reopen leaves the chosen tab alone.
    windows.selection.setTab(SettingsTab::languages);
    delegate->reopen();
    ASSERT_EQ(windows.settings.size(), 1);
    EXPECT_EQ(windows.tabAtOpen, SettingsTab::languages);
}

TEST_F(AppDelegateTest, StatusItemsSettingsOpensTheSettingsWindow) {
    const auto delegate = launch(onboarded());
    ASSERT_TRUE(statusOpensSettings);
    // The callback handed to the status part opens Settings through the window set.
    statusOpensSettings();
    ASSERT_EQ(windows.settings.size(), 1);
    EXPECT_EQ(windows.settings[0].first, QStringLiteral("Settings"));
    // The window set learns which shortcuts the desktop refused from the launch's bindings.
    ASSERT_NE(windows.bindings, nullptr);
    // The window set received the launch's bindings; the fake desk refused none of them.
    EXPECT_TRUE(windows.bindings->refused().isEmpty());
}

TEST_F(AppDelegateTest, FilesOpenedWithTheAppReachTheModel) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("page.png"));
    ASSERT_TRUE(QImage(40, 20, QImage::Format_RGB32).save(path));
    const auto delegate = launch(onboarded());
    // The file is read on the model, and the fake reader's text lands on the board.
    delegate->openFiles({QUrl::fromLocalFile(path)});
    ASSERT_TRUE(TestSupport::waitUntil([&] { return board->string() == QStringLiteral("read from file"); }));
    EXPECT_EQ(reads, 1);
}

TEST_F(AppDelegateTest, DesktopRequestsDoNothingUnderTheTestHost) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("page.png"));
    ASSERT_TRUE(QImage(40, 20, QImage::Format_RGB32).save(path));
    const auto delegate = launch(onboarded());
    // Under the test host, the desktop entry points do nothing: no reopen handling, no reading of
    // the opened URL, and no refresh of the permission.
    EXPECT_FALSE(delegate->shouldHandleReopen());
    delegate->openURLs({QUrl::fromLocalFile(path)});
    allowed = false;
    delegate->didBecomeActive();
    settle();
    EXPECT_TRUE(windows.settings.isEmpty());
    EXPECT_EQ(reads, 0);
    EXPECT_FALSE(delegate->model().busy());
    // Permission was turned off before didBecomeActive, yet the model still reports the launch's
    // value.
    EXPECT_TRUE(delegate->model().screenAllowed());  // not refreshed
    EXPECT_FALSE(AppDelegate::shouldTerminateAfterLastWindowClosed());
}

TEST_F(AppDelegateTest, ServicesReadTheBoardTheyAreHandedOnceLaunched) {
    auto delegate = std::make_unique<AppDelegate>(parts(), QStringList{QStringLiteral("glyphnab")});
    Platform::MemoryPasteboard handed;
    handed.setImage(QImage(30, 30, QImage::Format_RGB32));
    // Before launch there is no model, so the handed board is refused.
    EXPECT_FALSE(delegate->services().copyText(handed));  // no model before launch
    delegate->finishLaunching();
    EXPECT_TRUE(delegate->services().copyText(handed));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return board->string() == QStringLiteral("read from file"); }));
    EXPECT_EQ(reads, 1);
}

TEST_F(AppDelegateTest, FormattingFollowsTheFirstPreferredLocalization) {
    // de-CH matches the offered "de", so formatting becomes German.
    userLanguages = {"de-CH", "en-US"};
    {
        const auto delegate = launch(onboarded());
        EXPECT_EQ(ZantrelKit::Formatting::locale().language(), QLocale::German);
    }
    // fr-FR matches nothing offered, so formatting falls back to English.
    userLanguages = {"fr-FR"};
    {
        const auto delegate = launch(onboarded());
        EXPECT_EQ(ZantrelKit::Formatting::locale().language(), QLocale::English);
    }
    // Formatting's locale is global, so it is reset here to keep later tests from seeing German.
    ZantrelKit::Formatting::setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
}

TEST(PreferredLocalization, MatchesByLanguageInTheUsersOrder) {
    // Matching is by language only, in the user's order: pt-PT takes pt-BR, de_AT takes de, no
    // match gives "en", and so does an empty offer list.
    EXPECT_EQ(preferredLocalization({"en", "de", "pt-BR"}, {"pt-PT", "de"}), QStringLiteral("pt-BR"));
    EXPECT_EQ(preferredLocalization({"en", "de"}, {"fr", "de_AT"}), QStringLiteral("de"));
    EXPECT_EQ(preferredLocalization({"en", "de"}, {"ja"}), QStringLiteral("en"));
    EXPECT_EQ(preferredLocalization({}, {"de"}), QStringLiteral("en"));
}

TEST(MainMenuTest, HasTheAppEditAndWindowMenusWithCtrlKeys) {
    int opened = 0;
    MainMenu menu(QStringLiteral("Glyph & Co"), [&] { ++opened; });
    ASSERT_EQ(menu.menus().size(), 3);
    // The ampersand is doubled because Qt would otherwise treat it as a mnemonic marker in menu
    // and action text.
    EXPECT_EQ(menu.menus()[0]->title(), QStringLiteral("Glyph && Co"));
    EXPECT_EQ(menu.menus()[1]->title(), QStringLiteral("Edit"));
    EXPECT_EQ(menu.menus()[2]->title(), QStringLiteral("Window"));

    QStringList keys;
    for (const QAction* action : menu.actions())
        keys.append(action->shortcut().toString(QKeySequence::PortableText));
    // The expected order runs Settings, Quit, the six Edit keys, then Close; index 0 is therefore
    // Settings and index 1 is Quit.
    EXPECT_EQ(keys, (QStringList{"Ctrl+,", "Ctrl+Q", "Ctrl+Z", "Ctrl+Shift+Z", "Ctrl+X", "Ctrl+C", "Ctrl+V", "Ctrl+A",
                                 "Ctrl+W"}));
    EXPECT_EQ(menu.actions()[1]->text(), QStringLiteral("Quit Glyph && Co"));

    menu.actions()[0]->trigger();
    EXPECT_EQ(opened, 1);
}

TEST(MainMenuTest, OrdinaryWindowsGetTheCommandKeysAndPanelsDoNot) {
    MainMenu menu(QStringLiteral("Glyphnab"), [] {});
    // Once installed, the menu's actions are added to ordinary windows as they are shown, but not
    // to frameless tool panels.
    menu.install();
    QWidget window;
    QWidget panel(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    window.show();
    panel.show();
    EXPECT_EQ(window.actions().size(), menu.actions().size());
    EXPECT_TRUE(panel.actions().isEmpty());
    window.hide();
    // Showing the window again does not add the actions a second time.
    window.show();  // shown again: nothing doubled
    EXPECT_EQ(window.actions().size(), menu.actions().size());
}

// GNOME and sway show no tray icon: then the windows carry the menus, and Quit is there.
TEST(MainMenuTest, WithoutATrayIconOrdinaryWindowsShowTheMenusInABarAndDialogsDoNot) {
    bool trayIcon = false;
    MainMenu menu(QStringLiteral("Glyphnab"), [] {});
    // The predicate is asked again at each showing; the end of this test turns it off and the bar
    // disappears.
    menu.setMenuBarWanted([&] { return !trayIcon; });
    menu.install();
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("content")));
    QDialog dialog;
    new QVBoxLayout(&dialog);
    window.show();
    dialog.show();
    const QMenuBar* bar = MainMenu::menuBarOf(&window);
    ASSERT_NE(bar, nullptr);
    // The bar is set as the layout's menu bar, so it sits above the window's content.
    EXPECT_EQ(layout->menuBar(), bar);
    EXPECT_TRUE(bar->isVisible());
    QStringList titles;
    for (const QAction* action : bar->actions())
        titles.append(action->text());
    EXPECT_EQ(titles, (QStringList{"Glyphnab", "Edit", "Window"}));
    ASSERT_NE(bar->actions().first()->menu(), nullptr);
    EXPECT_TRUE(bar->actions().first()->menu()->actions().contains(menu.actions()[1]));
    EXPECT_EQ(menu.actions()[1]->text(), QStringLiteral("Quit Glyphnab"));
    // Dialogs never get the bar.
    EXPECT_EQ(MainMenu::menuBarOf(&dialog), nullptr);

    // The window's content, and its layout, made anew: the one bar goes on the new layout.
    window.hide();
    // The window's layout is replaced; on the next showing the same bar is moved onto the new
    // layout, and no second QMenuBar is made.
    delete window.layout();
    auto* again = new QVBoxLayout(&window);
    window.show();
    EXPECT_EQ(again->menuBar(), bar);
    EXPECT_EQ(window.findChildren<QMenuBar*>().size(), 1);

    // A tray icon came: the next showing has no bar.
    trayIcon = true;
    window.hide();
    window.show();
    EXPECT_EQ(MainMenu::menuBarOf(&window), nullptr);
    EXPECT_EQ(again->menuBar(), nullptr);
}

}  // namespace
}  // namespace Glyphnab

namespace Glyphnab {
namespace {

TEST(LaunchFiles, TakesThePositionalArgumentsAsFilesAndSkipsOptions) {
    // Options are skipped, and --state-dir also consumes its value, so /tmp/state is not taken as
    // a file. That leaves three files.
    const QList<QUrl> files = launchFiles({QStringLiteral("/usr/bin/glyphnab"), QStringLiteral("--state-dir"),
                                           QStringLiteral("/tmp/state"), QStringLiteral("/tmp/a b.pdf"),
                                           QStringLiteral("--no-hotkeys"), QStringLiteral("file:///tmp/c.png"),
                                           QStringLiteral("d.png")});
    ASSERT_EQ(files.size(), 3);
    EXPECT_EQ(files[0], QUrl::fromLocalFile(QStringLiteral("/tmp/a b.pdf")));
    EXPECT_EQ(files[1], QUrl::fromLocalFile(QStringLiteral("/tmp/c.png")));
    // A relative argument is made absolute against the current directory, and a file URI becomes
    // the same local-file URL.
    EXPECT_EQ(files[2], QUrl::fromLocalFile(QDir::current().absoluteFilePath(QStringLiteral("d.png"))));
    EXPECT_TRUE(launchFiles({QStringLiteral("glyphnab")}).isEmpty());
    EXPECT_TRUE(launchFiles({}).isEmpty());
    // The launcher's "Read Text in a File" and "Read a Code in a File" are options, not files.
    const QStringList choose{QStringLiteral("glyphnab"), chooseFilesOption};
    const QStringList chooseCode{QStringLiteral("glyphnab"), chooseCodeFileOption};
    EXPECT_TRUE(launchFiles(choose).isEmpty());
    EXPECT_TRUE(launchFiles(chooseCode).isEmpty());
    // The launcher options produce no files but select a choice instead.
    EXPECT_EQ(launchChoice(choose), LaunchChoice::files);
    EXPECT_EQ(launchChoice(chooseCode), LaunchChoice::codeFile);
    // The first argument is taken as the program name, so the option is not seen there.
    EXPECT_EQ(launchChoice({chooseFilesOption}), LaunchChoice::none);
    EXPECT_EQ(launchChoice({QStringLiteral("glyphnab"), QStringLiteral("/tmp/a.png")}), LaunchChoice::none);
}

}  // namespace
}  // namespace Glyphnab
