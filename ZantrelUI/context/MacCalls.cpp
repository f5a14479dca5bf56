/*
 * Puts the desktop operations behind one value of closures. Each closure of the live value passes
 * a test-host guard and then calls a LiveCalls function here; most of these assert they run on the
 * main thread. Showing files goes over D-Bus to the desktop's file manager and falls back to
 * opening the items' folders when that call fails. The open dialog first asks the desktop's file
 * chooser through a portal. It builds Qt's own dialog only when the portal is unavailable or
 * fails, or when a message must be shown. The save dialog is always Qt's. Views find their value
 * through the widget's environment, which is how a non-live value takes the live one's place.
 */
#include "ZantrelUI/context/MacCalls.h"

#include "ZantrelKit/RunModes.h"
#include "ZantrelUI/context/AppContext.h"
#include "ZantrelUI/context/Environment.h"
#include "ZantrelKit/Copy.h"
#include "ZantrelUI/context/FileFilters.h"
#include "ZantrelUI/context/Links.h"
#include "platform/async/MainThread.h"
#include "platform/log/Log.h"
#include "platform/portal/PortalFileChooser.h"
#include "platform/screen/PortalScreenService.h"

#include <QCoroTask>

#include <QAbstractItemView>
#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QTreeView>
#include <QLabel>
#include <QGuiApplication>
#include <QWidget>

namespace ZantrelUI {
namespace {

// One logger, made on first use and shared by every call here.
const Platform::Logger& log() {
    static const Platform::Logger logger(QStringLiteral("calls"));
    return logger;
}

// Takes the bundle id from the current app context. Without a context it uses the desktop file
// name, and without that the application name.
QString currentBundleId() {
    if (const AppContext* context = AppContext::current())
        return context->bundleId();
    const QString desktop = QGuiApplication::desktopFileName();
    return desktop.isEmpty() ? QCoreApplication::applicationName() : desktop;
}

// Called just before a dialog runs; nothing happens when no window of the app is active.
void bringAppForward() {
    if (QWidget* window = QApplication::activeWindow())
        window->activateWindow();
}

}  // namespace

// The closures are moved in as given; isLive only marks the value for the guards and does not
// change what the closures do.
MacCalls::MacCalls(bool isLive, std::function<LoginItem::Status()> loginStatus, std::function<void(bool)> setLogin,
                   std::function<void()> openLoginItems, std::function<void()> quit,
                   std::function<void(const QUrl&)> open, std::function<void(const QList<QUrl>&)> reveal,
                   std::function<QList<QUrl>(const OpenAsk&)> openPanel,
                   std::function<std::optional<QUrl>(const SaveAsk&)> savePanel, Board board)
    : loginStatus(std::move(loginStatus)),
      setLogin(std::move(setLogin)),
      openLoginItems(std::move(openLoginItems)),
      quit(std::move(quit)),
      open(std::move(open)),
      reveal(std::move(reveal)),
      openPanel(std::move(openPanel)),
      savePanel(std::move(savePanel)),
      isLive_(isLive),
      board_(std::move(board)) {}

MacCalls MacCalls::live() {
    // A function-local static: made once, thread-safely, on first use.
    static const MacCalls value{
        true,
        [] {
            // Each closure first passes the guard with its operation's name, so under the test
            // host the process stops before the desktop is touched. The message then reads, for
            // example, "Quit under the test host: ...".
            LiveCalls::refuseUnderTestHost(QStringLiteral("open at login, read"));
            return LiveCalls::loginStatus();
        },
        [](bool on) {
            LiveCalls::refuseUnderTestHost(on ? QStringLiteral("open at login on") : QStringLiteral("open at login off"));
            LiveCalls::setLogin(on);
        },
        [] {
            LiveCalls::refuseUnderTestHost(QStringLiteral("Login Items"));
            LiveCalls::openLoginItems();
        },
        [] {
            LiveCalls::refuseUnderTestHost(QStringLiteral("Quit"));
            LiveCalls::quit();
        },
        [](const QUrl& url) {
            // The address is part of the name, so the fatal message tells which open a test
            // reached.
            LiveCalls::refuseUnderTestHost(QStringLiteral("open ") + url.toString());
            LiveCalls::open(url);
        },
        [](const QList<QUrl>& urls) {
            LiveCalls::refuseUnderTestHost(QStringLiteral("Show in Finder"));
            LiveCalls::reveal(urls);
        },
        [](const OpenAsk& ask) {
            LiveCalls::refuseUnderTestHost(QStringLiteral("the open panel"));
            return LiveCalls::openPanel(ask);
        },
        [](const SaveAsk& ask) {
            LiveCalls::refuseUnderTestHost(QStringLiteral("the save panel"));
            return LiveCalls::savePanel(ask);
        },
        std::make_shared<Platform::ClipboardPasteboard>()};
    // Callers get copies, and every copy's Board points to the one ClipboardPasteboard made here.
    return value;
}

// Goes through sharedBoard so the live value's guard covers both ways to the clipboard.
Platform::Pasteboard& MacCalls::board() const { return *sharedBoard(); }

const MacCalls::Board& MacCalls::sharedBoard() const {
    // Only the live value is guarded; any other value hands out its own board unchecked.
    if (isLive_)
        LiveCalls::refuseUnderTestHost(QStringLiteral("the general pasteboard"));
    return board_;
}

// Only a live value under the test host yields a message; stopping the process is left to
// refuseLiveCallsUnderTestHost.
std::optional<QString> liveCallsMisuse(bool isLive, bool testHost) {
    if (isLive && testHost)
        return QStringLiteral("a model under the test host holds the live system calls: pass recording ones");
    return std::nullopt;
}

void refuseLiveCallsUnderTestHost(bool isLive, bool testHost) {
    if (const auto message = liveCallsMisuse(isLive, testHost))
        Platform::fatal(*message);
}

// A widget whose environment holds no calls gets the live value.
MacCalls macCallsOf(const QWidget* widget) {
    if (const auto calls = Environment::of(widget).macCalls)
        return *calls;
    return MacCalls::live();
}

namespace LiveCalls {

QString testHostMessage(const QString& operation) {
    return operation + QStringLiteral(" under the test host: a test reached the live system calls");
}

// The check is made on every call, so it follows whether the test host is active at that moment.
void refuseUnderTestHost(const QString& operation) {
    if (ZantrelKit::TestHost::isActive())
        Platform::fatal(testHostMessage(operation));
}

// The only live call here without a main-thread assertion.
LoginItem::Status loginStatus() { return LoginItem::status(currentBundleId()); }

void setLogin(bool on) {
    Platform::assertMain();
    LoginItem::setOpenAtLogin(on, currentBundleId());
}

void openLoginItems() {
    Platform::assertMain();
    LoginItem::openSettings();
}

void quit() {
    Platform::assertMain();
    QCoreApplication::quit();
}

void open(const QUrl& url) {
    Platform::assertMain();
    Links::openOnDesktop(url);  // whether it opened is not looked at
}

QList<QUrl> revealFallbackFolders(const QList<QUrl>& urls) {
    QList<QUrl> folders;
    for (const QUrl& url : urls) {
        if (!url.isLocalFile())
            continue;
        const QUrl folder = QUrl::fromLocalFile(QFileInfo(url.toLocalFile()).absolutePath());
        if (!folders.contains(folder))
            folders << folder;
    }
    return folders;
}

void reveal(const QList<QUrl>& urls) { reveal(urls, QDBusConnection::sessionBus()); }

void reveal(const QList<QUrl>& urls, const QDBusConnection& bus) {
    Platform::assertMain();
    // Nothing to show, so no D-Bus call is made.
    if (urls.isEmpty())
        return;
    QStringList uris;
    for (const QUrl& url : urls)
        uris << url.toString(QUrl::FullyEncoded);
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    // ShowItems takes the item URIs and a startup id, which is sent empty.
    call << uris << QString();
    // The call times out after 3000 ms and this function returns at once. The watcher is parented
    // to the application object, so it lives until the answer comes.
    auto* answer = new QDBusPendingCallWatcher(bus.asyncCall(call, 3000), QCoreApplication::instance());
    QObject::connect(answer, &QDBusPendingCallWatcher::finished, answer, [answer, urls] {
        // deleteLater keeps the watcher valid for the rest of this slot.
        answer->deleteLater();
        if (!answer->isError())
            return;
        log().info(u"no file manager took the selection: %{public}s", answer->error().message());
        // Only a failed or timed-out call falls back. A folder that will not open is logged, and
        // the remaining folders are still tried.
        for (const QUrl& folder : revealFallbackFolders(urls)) {
            if (!QDesktopServices::openUrl(folder))
                log().error(u"nothing opened for %{public}s", folder.toString());
        }
    });
}

namespace {

// Qt's folder mode picks one folder; its own dialog's views take several once they allow it.
void allowSeveralFolders(QFileDialog& dialog) {
    // Several folders can be chosen only in Qt's own dialog, so the option is set first and its
    // views are then found by their object names.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    for (QAbstractItemView* view : dialog.findChildren<QAbstractItemView*>()) {
        if (view->objectName() == u"listView" || view->objectName() == u"treeView")
            view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    }
}

// A dialog has no message of its own: a line above its contents, which moves them one row
// down.
void showMessage(QFileDialog& dialog, const QString& message) {
    // The message needs Qt's own dialog, whose layout can take a new widget.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
    auto* line = new QLabel(message, &dialog);
    line->setObjectName(QStringLiteral("message"));
    line->setTextFormat(Qt::PlainText);
    line->setWordWrap(true);
    // Without a grid the line is appended to whatever layout there is; with no layout at all it is
    // not placed.
    if (grid == nullptr) {
        if (dialog.layout() != nullptr)
            dialog.layout()->addWidget(line);
        return;
    }
    struct Placed {
        QLayoutItem* item;
        int row, column, rowSpan, columnSpan;
    };
    std::vector<Placed> placed;
    // Items are taken from the last index down because takeAt shifts every later index. Each
    // position is read before its item is taken out.
    for (int index = grid->count() - 1; index >= 0; --index) {
        Placed p{nullptr, 0, 0, 0, 0};
        grid->getItemPosition(index, &p.row, &p.column, &p.rowSpan, &p.columnSpan);
        p.item = grid->takeAt(index);
        placed.push_back(p);
    }
    // Each item moves one row down, so an item at row 2 goes to row 3. The message fills the freed
    // row 0 and spans every column, at least one.
    const int columns = std::max(grid->columnCount(), 1);
    for (const Placed& p : placed)
        grid->addItem(p.item, p.row + 1, p.column, p.rowSpan, p.columnSpan);
    grid->addWidget(line, 0, 0, 1, columns);
}

// Qt's own dialog opens too narrow for its detail columns, which then cut their texts
// ("399...tes"): the size, type and date columns take what their texts need, the name
// the rest, in a dialog wide enough for all four.
void fitColumns(QFileDialog& dialog) {
    // The dialog grows to at least 100 average characters wide and 28 lines tall but is never
    // shrunk. With a 7 px character that is 700 px, and no column goes below 6 characters, 42 px.
    const QFontMetrics metrics(dialog.font());
    dialog.resize(std::max(dialog.width(), metrics.averageCharWidth() * 100),
                  std::max(dialog.height(), metrics.height() * 28));
    for (QTreeView* details : dialog.findChildren<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* header = details->header();
        header->setStretchLastSection(false);
        header->setMinimumSectionSize(metrics.averageCharWidth() * 6);
        // Column 0, the name, takes the remaining width; the size, type and date columns size to
        // their content.
        for (int column = 0; column < header->count(); ++column)
            header->setSectionResizeMode(column, column == 0 ? QHeaderView::Stretch : QHeaderView::ResizeToContents);
    }
}

// The desktop's own file chooser, where a portal offers one. Nothing when there is none or
// it failed: Qt's dialog asks instead. A message has no place in the portal's chooser.
std::optional<QList<QUrl>> askThePortal(const OpenAsk& ask) {
    // The portal's chooser has no place for the message, so Qt's dialog, which can show that extra
    // line, asks instead.
    if (ask.message)
        return std::nullopt;
    const QDBusConnection bus = QDBusConnection::sessionBus();
    // The GUI thread goes on while a busy desktop takes its time to answer.
    const Platform::Portal::Offer offer = QCoro::waitFor(
        Platform::Portal::offerLater(bus, QString::fromLatin1(Platform::Portal::fileChooserInterface)));
    // Any answer other than offered, such as no portal on the bus, leaves the asking to Qt's
    // dialog.
    if (offer != Platform::Portal::Offer::offered)
        return std::nullopt;
    Platform::Portal::OpenFileAsk portalAsk;
    portalAsk.title = ask.title.value_or(QString());
    portalAsk.acceptLabel = ask.prompt;
    portalAsk.multiple = ask.multiple;
    portalAsk.folders = ask.folders;
    // Filters apply to files only. There is one filter with every type's patterns, named by
    // typesName or by the joined types ("image/png, image/jpeg"), then one for all files. Types
    // that yield no patterns give no filters.
    if (!ask.types.isEmpty() && !ask.folders) {
        const QStringList patterns = FileFilters::patterns(ask.types);
        if (!patterns.isEmpty())
            portalAsk.filters = {Platform::Portal::FileFilter{ask.typesName.value_or(ask.types.join(u", ")), patterns},
                                 Platform::Portal::FileFilter{ZantrelKit::Copy::Panels::allFiles(), {QStringLiteral("*")}}};
    }
    // The portal takes a local path, so a start given as a non-local address is left out.
    if (ask.start && ask.start->isLocalFile())
        portalAsk.startFolder = ask.start->toLocalFile();
    auto chosen = QCoro::waitFor(Platform::Portal::openFile(bus, Platform::portalParentWindow(), portalAsk));
    // Only a failure falls back; whatever the chooser returns otherwise is passed on as it is.
    if (!chosen) {
        log().notice(u"the desktop's file chooser failed, Qt's dialog asks: %{public}s", chosen.error().message);
        return std::nullopt;
    }
    return *chosen;
}

}  // namespace

void prepareOpenDialog(QFileDialog& dialog, const OpenAsk& ask) {
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Folder mode shows folders only; with multiple set it also switches to Qt's own dialog to
    // allow several.
    if (ask.folders) {
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly, true);
        if (ask.multiple)
            allowSeveralFolders(dialog);
    } else {
        dialog.setFileMode(ask.multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    }
    // A read-only dialog offers no "New Folder".
    dialog.setOption(QFileDialog::ReadOnly, !ask.canCreateFolders);
    // Type filters are for files only. With typesName the filters come from
    // FileFilters::nameFilters under that name; without it, Qt makes one filter per MIME type.
    if (!ask.types.isEmpty() && !ask.folders) {
        if (ask.typesName) {
            // The one filter names what it shows; its long list of patterns stays out of sight.
            dialog.setOption(QFileDialog::HideNameFilterDetails, true);
            dialog.setNameFilters(FileFilters::nameFilters(ask.types, ask.typesName));
        } else {
            dialog.setMimeTypeFilters(ask.types);
        }
    }
    if (ask.start)
        dialog.setDirectoryUrl(*ask.start);
    if (ask.title)
        dialog.setWindowTitle(*ask.title);
    // Showing the message also switches to Qt's own dialog.
    if (ask.message)
        showMessage(dialog, *ask.message);
    if (ask.prompt)
        dialog.setLabelText(QFileDialog::Accept, *ask.prompt);
    // Columns are fitted last, once the options above have settled which dialog is used.
    fitColumns(dialog);
}

QList<QUrl> openPanel(const OpenAsk& ask) {
    Platform::assertMain();
    // Any result the portal returns, an empty one included, is used without Qt's dialog. A
    // single-choice ask keeps only the first item.
    if (std::optional<QList<QUrl>> chosen = askThePortal(ask)) {
        if (!ask.multiple && chosen->size() > 1)
            *chosen = chosen->mid(0, 1);
        return *chosen;
    }
    QFileDialog dialog;
    prepareOpenDialog(dialog, ask);
    bringAppForward();
    // Cancelling gives an empty list.
    if (dialog.exec() != QDialog::Accepted)
        return {};
    QList<QUrl> chosen = dialog.selectedUrls();
    if (!ask.multiple && chosen.size() > 1)
        chosen = chosen.mid(0, 1);
    return chosen;
}

// The save dialog never goes through the portal.
std::optional<QUrl> savePanel(const SaveAsk& ask) {
    Platform::assertMain();
    QFileDialog dialog;
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!ask.types.isEmpty())
        dialog.setMimeTypeFilters(ask.types);
    if (ask.start)
        dialog.setDirectoryUrl(*ask.start);
    dialog.selectFile(ask.name);
    bringAppForward();
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QList<QUrl> chosen = dialog.selectedUrls();
    // An accepted dialog with no selection counts as cancelled; otherwise the first URL is the
    // answer.
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen.first();
}

}  // namespace LiveCalls

}  // namespace ZantrelUI
