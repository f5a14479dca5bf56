/*
 * Tests MacCalls, a value that bundles closures for system operations, together with the LiveCalls
 * and FileFilters helpers behind its live form. Recording values built by `recording` write each
 * call into a shared Record, so a test can check what was asked and in what order, and never touch
 * the desktop. A live value reached under the test host dies with a message naming the operation.
 * An ancestor widget's value is found through the Environment, and the live one is used where none
 * is set. The remaining tests drive the reveal fallback, a slow D-Bus file manager, and the
 * open-dialog setup.
 */
#include "ZantrelUI/context/Environment.h"
#include "ZantrelUI/context/FileFilters.h"
#include "ZantrelUI/context/MacCalls.h"
#include "ZantrelUI/desktop/PermissionProbe.h"
#include "tests/Glyphnab/PrivateBus.h"
#include "tests/support/TestSupport.h"

#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QTimer>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QFile>
#include <QTreeView>
#include <QHeaderView>
#include <QListView>
#include <QTest>
#include <QSet>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using ZantrelUI::MacCalls;
using ZantrelUI::OpenAsk;
using ZantrelUI::SaveAsk;

// What a recording value was asked, in order.
struct Record {
    // Names of the operations that have no list of their own, in the order they were called; reads
    // are recorded too, so their place in the order can be checked.
    std::vector<QString> calls;
    // Addresses given to `open`, kept apart from `calls` so that a test can compare the exact URL.
    QList<QUrl> opened;
    std::vector<OpenAsk> openAsks;
    std::vector<SaveAsk> saveAsks;
};

// Builds the MacCalls aggregate field by field: the leading false is what `isLive` reports, and
// the board goes last. Each closure captures the shared Record by value, so the record outlives
// every copy of the result. The panels return nothing, an empty list or an empty optional, so
// callers see no choice.
MacCalls recording(const std::shared_ptr<Record>& record, std::shared_ptr<Platform::MemoryPasteboard> board) {
    return MacCalls{
        false,
        [record] {
            record->calls.push_back(QStringLiteral("loginStatus"));
            return ZantrelUI::LoginItem::Status::needsApproval;
        },
        [record](bool on) { record->calls.push_back(on ? QStringLiteral("login on") : QStringLiteral("login off")); },
        [record] { record->calls.push_back(QStringLiteral("loginItems")); },
        [record] { record->calls.push_back(QStringLiteral("quit")); },
        [record](const QUrl& url) { record->opened << url; },
        [record](const QList<QUrl>& urls) { record->calls.push_back(QStringLiteral("reveal %1").arg(urls.size())); },
        [record](const OpenAsk& ask) {
            record->openAsks.push_back(ask);
            return QList<QUrl>{};
        },
        [record](const SaveAsk& ask) {
            record->saveAsks.push_back(ask);
            return std::optional<QUrl>{};
        },
        std::move(board)};
}

// A recording value reports itself as not live, and each operation ends up in the record rather
// than on the desktop.
TEST(MacCalls, RecordingValuesRecordAndLeaveTheDesktopAlone) {
    auto record = std::make_shared<Record>();
    auto board = std::make_shared<Platform::MemoryPasteboard>();
    const MacCalls calls = recording(record, board);
    EXPECT_FALSE(calls.isLive());
    EXPECT_EQ(calls.loginStatus(), ZantrelUI::LoginItem::Status::needsApproval);
    calls.setLogin(false);
    calls.quit();
    calls.reveal({QUrl::fromLocalFile(QStringLiteral("/tmp/a")), QUrl::fromLocalFile(QStringLiteral("/tmp/b"))});
    EXPECT_EQ(record->calls, (std::vector<QString>{QStringLiteral("loginStatus"), QStringLiteral("login off"),
                                                   QStringLiteral("quit"), QStringLiteral("reveal 2")}));
    // The OpenAsk is built positionally from all nine fields, so that the comparison at 82 shows
    // the closure receives the ask unchanged.
    const OpenAsk ask{false, {QStringLiteral("application/pdf")}, true, std::nullopt, std::nullopt, std::nullopt, false, std::nullopt, std::nullopt};
    EXPECT_TRUE(calls.openPanel(ask).isEmpty());
    ASSERT_EQ(record->openAsks.size(), 1u);
    EXPECT_EQ(record->openAsks[0], ask);
    // An empty optional converts to false, so this checks that the save closure's empty answer
    // comes through.
    EXPECT_FALSE(calls.savePanel(SaveAsk{QStringLiteral("Report.txt"), {}, std::nullopt}));
    // A test value's own board is readable under the test host.
    calls.board().setString(QStringLiteral("hello"));
    // `board()` hands out the very MemoryPasteboard passed to `recording`, so a string written
    // through the calls can be read back from the test's own pointer.
    EXPECT_EQ(board->string(), QStringLiteral("hello"));
}

TEST(MacCalls, CopiesShareTheBoardAndMayReplaceOneClosure) {
    auto record = std::make_shared<Record>();
    auto board = std::make_shared<Platform::MemoryPasteboard>();
    const MacCalls original = recording(record, board);
    // Copying copies every closure while the captured Record stays shared, so replacing `quit` on
    // the copy leaves the original's recording closure in place.
    MacCalls copy = original;
    int quits = 0;
    copy.quit = [&quits] { ++quits; };
    copy.quit();
    original.quit();
    // Only the replacement counted; the original's call is the single "quit" left in the record.
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(record->calls, std::vector<QString>{QStringLiteral("quit")});
    // Both values point at one board object, not at equal copies.
    EXPECT_EQ(&copy.board(), &original.board());
}

TEST(MacCalls, RequestAndOpenHandsExactlyOneAddressToOpen) {
    auto record = std::make_shared<Record>();
    const MacCalls calls = recording(record, std::make_shared<Platform::MemoryPasteboard>());
    // `requestAndOpen` should call `open` exactly once, with the settings address for the given
    // permission.
    ZantrelUI::PermissionProbe::requestAndOpen(ZantrelKit::Permission::screenRecording(), calls);
    ASSERT_EQ(record->opened.size(), 1);
    EXPECT_EQ(record->opened[0], ZantrelUI::PermissionProbe::settingsURL(ZantrelKit::Permission::screenRecording()));
}

TEST(MacCalls, TheEnvironmentHandsOutItsValueElseTheLiveOne) {
    auto record = std::make_shared<Record>();
    QWidget host;
    QWidget child(&host);
    // Before anything is set on the host, the lookup falls back to the live value.
    EXPECT_TRUE(ZantrelUI::macCallsOf(&child).isLive());
    // Set on the parent only; the child still finds it, so the lookup reaches the child's
    // ancestors.
    ZantrelUI::Environment::setMacCalls(
        &host, std::make_shared<const MacCalls>(recording(record, std::make_shared<Platform::MemoryPasteboard>())));
    const MacCalls found = ZantrelUI::macCallsOf(&child);
    EXPECT_FALSE(found.isLive());
    found.quit();
    EXPECT_EQ(record->calls, std::vector<QString>{QStringLiteral("quit")});
}

TEST(MacCallsMisuse, OnlyALiveValueUnderTheTestHostIsRefused) {
    const QString message = QStringLiteral("a model under the test host holds the live system calls: pass recording ones");
    // The message is returned only when both arguments are true; each of the other two cases
    // yields an empty optional.
    EXPECT_EQ(ZantrelUI::liveCallsMisuse(true, true), message);
    EXPECT_FALSE(ZantrelUI::liveCallsMisuse(true, false));
    EXPECT_FALSE(ZantrelUI::liveCallsMisuse(false, true));
    // With one false argument the call returns normally; with both true it stops the process with
    // that message.
    ZantrelUI::refuseLiveCallsUnderTestHost(false, true);  // returns
    EXPECT_DEATH(ZantrelUI::refuseLiveCallsUnderTestHost(true, true),
                 "a model under the test host holds the live system calls: pass recording ones");
}

// Each EXPECT_DEATH runs its statement in a child process and treats the expected text as a
// regular expression matched against its error output; a dot such as the one in the URL therefore
// matches any character.
TEST(MacCallsDeathTest, EveryLiveOperationStopsUnderTheTestHostNamingItself) {
    const MacCalls live = MacCalls::live();
    const char* ending = " under the test host: a test reached the live system calls";
    EXPECT_DEATH(live.loginStatus(), std::string("open at login, read") + ending);
    EXPECT_DEATH(live.setLogin(true), std::string("open at login on") + ending);
    EXPECT_DEATH(live.setLogin(false), std::string("open at login off") + ending);
    EXPECT_DEATH(live.openLoginItems(), std::string("Login Items") + ending);
    EXPECT_DEATH(live.quit(), std::string("Quit") + ending);
    EXPECT_DEATH(live.open(QUrl(QStringLiteral("https://example.org/a"))),
                 std::string("open https://example.org/a") + ending);
    EXPECT_DEATH(live.reveal({QUrl::fromLocalFile(QStringLiteral("/tmp"))}), std::string("Show in Finder") + ending);
    EXPECT_DEATH(live.openPanel(OpenAsk{}), std::string("the open panel") + ending);
    EXPECT_DEATH(live.savePanel(SaveAsk{}), std::string("the save panel") + ending);
    EXPECT_DEATH(live.board(), std::string("the general pasteboard") + ending);
}

TEST(MacCallsReveal, FallbackOpensEachLocalItemsFolderOnce) {
    // Each local file gives its parent folder once, in the order first seen, and non-local URLs
    // are skipped: a.png and b.png both give /tmp/x, the https address gives nothing, and c.pdf
    // gives /tmp/y.
    const QList<QUrl> folders = ZantrelUI::LiveCalls::revealFallbackFolders(
        {QUrl::fromLocalFile(QStringLiteral("/tmp/x/a.png")), QUrl::fromLocalFile(QStringLiteral("/tmp/x/b.png")),
         QUrl(QStringLiteral("https://example.org/c")), QUrl::fromLocalFile(QStringLiteral("/tmp/y/c.pdf"))});
    EXPECT_EQ(folders, (QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/tmp/x")),
                                    QUrl::fromLocalFile(QStringLiteral("/tmp/y"))}));
    // An empty list gives no folders.
    EXPECT_TRUE(ZantrelUI::LiveCalls::revealFallbackFolders({}).isEmpty());
}

// A file manager that takes its time to answer, as one that is still starting does.
class SlowFileManager : public QDBusVirtualObject {
public:
    explicit SlowFileManager(QDBusConnection bus) : bus_(std::move(bus)) {}
    // An empty introspection string is enough, since the test calls the object only through
    // `handleMessage`.
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection&) override {
        // Any other member returns false, so the bus treats it as unhandled.
        if (message.member() != u"ShowItems")
            return false;
        // Keeps the first argument as a string list, so the test can check which items were asked
        // for.
        shown = message.arguments().value(0).toStringList();
        // A delayed reply stops Qt from answering at once; the real reply is sent 1500 ms later
        // from the timer, and `answered` records whether that send succeeded.
        message.setDelayedReply(true);
        QTimer::singleShot(1500, [this, reply = message.createReply()] { answered = bus_.send(reply); });
        return true;
    }
    QStringList shown;
    bool answered = false;

private:
    QDBusConnection bus_;
};

TEST(MacCallsReveal, ASlowFileManagerHoldsUpNothing) {
    // Runs a private bus daemon so the test never reaches the session bus; the test is skipped
    // where none can be started.
    const PrivateBus::Daemon daemon;
    if (!daemon.isRunning())
        GTEST_SKIP() << "no dbus-daemon";
    QDBusConnection service = daemon.connect(QStringLiteral("file-manager"));
    SlowFileManager manager(service);
    // The object is registered before the service name, so a caller that finds the name also finds
    // the path.
    ASSERT_TRUE(service.registerVirtualObject(QStringLiteral("/org/freedesktop/FileManager1"), &manager));
    ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.FileManager1")));
    const QDBusConnection client = daemon.connect(QStringLiteral("reveal-client"));
    const QUrl item = QUrl::fromLocalFile(QStringLiteral("/tmp/x/a.png"));
    QElapsedTimer clock;
    clock.start();
    // The manager answers only after 1500 ms, so returning within 500 ms shows `reveal` does not
    // wait for the reply.
    ZantrelUI::LiveCalls::reveal({item}, client);
    EXPECT_LT(clock.elapsed(), 500);
    // Items are sent as URL strings, not as plain paths.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return manager.shown == QStringList{item.toString()}; }));
    // Answered before the bus goes, so that the call does not end in the fallback.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return manager.answered; }));
    // A short wait lets the client take in the reply before both connections are torn down.
    QTest::qWait(50);
    service.unregisterObject(QStringLiteral("/org/freedesktop/FileManager1"));
    QDBusConnection::disconnectFromBus(QStringLiteral("reveal-client"));
    QDBusConnection::disconnectFromBus(QStringLiteral("file-manager"));
}

}  // namespace

namespace {

TEST(OpenDialogFilters, PicturesAndPdfsAreOneFilterBesideAllFiles) {
    const QStringList types{QStringLiteral("image/*"), QStringLiteral("application/pdf")};
    const QStringList patterns = ZantrelUI::FileFilters::patterns(types);
    // The wildcard type is every picture Qt reads, not dropped.
    for (const char* pattern : {"*.png", "*.jpg", "*.jpeg", "*.bmp", "*.gif", "*.pdf"})
        EXPECT_TRUE(patterns.contains(QString::fromLatin1(pattern))) << pattern;
    // A camera's upper-case names match as well.
    EXPECT_TRUE(patterns.contains(QStringLiteral("*.JPG")));
    EXPECT_TRUE(patterns.contains(QStringLiteral("*.PDF")));
    // Comparing the list's size with the size of a set built from it shows there are no duplicate
    // patterns.
    EXPECT_EQ(QSet<QString>(patterns.begin(), patterns.end()).size(), patterns.size()) << "each pattern once";
    EXPECT_FALSE(patterns.contains(QStringLiteral("*.txt")));

    const QStringList filters = ZantrelUI::FileFilters::nameFilters(types, QStringLiteral("Pictures and PDFs"));
    ASSERT_EQ(filters.size(), 2);
    EXPECT_TRUE(filters.at(0).startsWith(QStringLiteral("Pictures and PDFs (")));
    // Spaces on both sides mean `*.png` is neither the first nor the last pattern in the
    // parentheses.
    EXPECT_TRUE(filters.at(0).contains(QStringLiteral(" *.png ")));
    EXPECT_EQ(filters.at(1), QStringLiteral("All files (*)"));
    // A type with no known patterns leaves only the catch-all filter.
    EXPECT_EQ(ZantrelUI::FileFilters::nameFilters({QStringLiteral("no/such-type")}, QStringLiteral("X")),
              QStringList{QStringLiteral("All files (*)")});
}

TEST(OpenDialogFilters, TheDialogIsSetUpWithTheFilterTheFolderAndTheMessage) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    OpenAsk ask;
    ask.types = {QStringLiteral("image/*"), QStringLiteral("application/pdf")};
    ask.multiple = true;
    ask.typesName = QStringLiteral("Pictures and PDFs");
    ask.message = QStringLiteral("Text from File");
    ask.start = QUrl::fromLocalFile(folder.path());
    QFileDialog dialog;
    ZantrelUI::LiveCalls::prepareOpenDialog(dialog, ask);
    EXPECT_EQ(dialog.nameFilters(), ZantrelUI::FileFilters::nameFilters(ask.types, ask.typesName));
    // The combo shows the name; its long list of patterns stays out of sight.
    EXPECT_TRUE(dialog.testOption(QFileDialog::HideNameFilterDetails));
    EXPECT_EQ(dialog.selectedNameFilter(), QStringLiteral("Pictures and PDFs"));
    // With `multiple` set and `folders` unset, the dialog takes several existing files.
    EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFiles);
    // The message is a line inside the dialog, above its contents; the title stays the dialog's.
    EXPECT_NE(dialog.windowTitle(), QStringLiteral("Text from File"));
    const auto* message = dialog.findChild<QLabel*>(QStringLiteral("message"));
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->text(), QStringLiteral("Text from File"));
    dialog.resize(700, 500);
    dialog.show();
    // Both the list view and the look-in combo must begin at or below the bottom of the message
    // label, so the label sits above the dialog's contents.
    for (const QWidget* below : {static_cast<QWidget*>(dialog.findChild<QListView*>(QStringLiteral("listView"))),
                                 static_cast<QWidget*>(dialog.findChild<QWidget*>(QStringLiteral("lookInCombo")))}) {
        ASSERT_NE(below, nullptr);
        EXPECT_GE(below->mapTo(&dialog, QPoint(0, 0)).y(), message->geometry().bottom());
    }
    // The paths are compared in canonical form because the temporary folder may be reached through
    // a symbolic link.
    EXPECT_EQ(QFileInfo(dialog.directory().path()).canonicalFilePath(), QFileInfo(folder.path()).canonicalFilePath());

    // Without a name each type keeps a filter of its own, as before.
    ask.typesName.reset();
    ask.types = {QStringLiteral("application/pdf")};
    QFileDialog plain;
    ZantrelUI::LiveCalls::prepareOpenDialog(plain, ask);
    ASSERT_EQ(plain.nameFilters().size(), 1);
    EXPECT_TRUE(plain.nameFilters().first().contains(QStringLiteral("*.pdf")));
}

// Qt's own dialog, where the desktop has no file chooser: titled as asked, and wide enough
// for whole texts in its size and type columns ("399 bytes", not "399...tes").
TEST(OpenDialogLayout, TheTitleIsTheOneAskedAndTheDetailColumnsShowWholeTexts) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile sample(folder.filePath(QStringLiteral("a scanned receipt from the shop.png")));
    ASSERT_TRUE(sample.open(QIODevice::WriteOnly));
    // 399 bytes makes the size column read "399 bytes", the text that must fit in full.
    sample.write(QByteArray(399, 'x'));
    sample.close();
    OpenAsk ask;
    ask.types = {QStringLiteral("image/*"), QStringLiteral("application/pdf")};
    ask.typesName = QStringLiteral("Pictures and PDFs");
    ask.title = QStringLiteral("Text from File");
    ask.start = QUrl::fromLocalFile(folder.path());
    QFileDialog dialog;
    // Detail mode shows the tree view with size and type columns.
    dialog.setViewMode(QFileDialog::Detail);
    ZantrelUI::LiveCalls::prepareOpenDialog(dialog, ask);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Text from File"));
    // Without `message` set, no label is added.
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("message")), nullptr);
    dialog.show();
    auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(details, nullptr);
    // The file-system model fills in from another thread, so the test waits up to 20 seconds for
    // the single row.
    ASSERT_TRUE(QTest::qWaitFor([&] { return details->model()->rowCount(details->rootIndex()) == 1; }, 20'000));
    QTest::qWait(50);
    const QHeaderView* header = details->header();
    int used = 0;
    // Every column's width is added to `used`; the name column (0) is not compared against its
    // text.
    for (int column = 0; column < header->count(); ++column) {
        SCOPED_TRACE(column);
        used += header->sectionSize(column);
        if (column == 0)
            continue;
        const QModelIndex cell = details->model()->index(0, column, details->rootIndex());
        const QString text = cell.data().toString();
        EXPECT_GE(header->sectionSize(column), details->fontMetrics().horizontalAdvance(text)) << text.toStdString();
    }
    EXPECT_LE(used, details->viewport()->width()) << "no column is pushed out of sight";
}

TEST(OpenDialogFilters, SeveralFoldersAreReturnedWhenSeveralMayBeChosen) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("one")));
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("two")));
    OpenAsk ask;
    ask.folders = true;
    ask.multiple = true;
    ask.start = QUrl::fromLocalFile(folder.path());
    QFileDialog dialog;
    ZantrelUI::LiveCalls::prepareOpenDialog(dialog, ask);
    // Asking for folders selects Directory mode, even when several may be chosen.
    EXPECT_EQ(dialog.fileMode(), QFileDialog::Directory);
    auto* list = dialog.findChild<QListView*>(QStringLiteral("listView"));
    ASSERT_NE(list, nullptr);
    QStringList chosen;
    // The chosen paths are captured from the signal the dialog emits on accept.
    QObject::connect(&dialog, &QFileDialog::filesSelected, [&](const QStringList& files) { chosen = files; });
    dialog.show();
    // The folder's rows come in from a worker thread.
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->model()->rowCount(list->rootIndex()) == 2; }, 20'000));
    list->selectAll();
    // `accept` is called by name through the meta-object system, as a slot.
    QMetaObject::invokeMethod(&dialog, "accept");
    QStringList names;
    for (const QString& path : chosen)
        names << QFileInfo(path).fileName();
    // Sorting removes any dependence on the order in which the selection was made.
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("one"), QStringLiteral("two")}));
}

}  // namespace
