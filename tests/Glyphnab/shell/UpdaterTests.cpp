/*
 * Tests the Updater. An OwnerConfig supplies the installed version, the feed address and a public
 * key. checkForUpdates fetches the feed, emits canCheckChanged false then true around each run,
 * and emits checkFinished with an UpdateFeed::Result; UpdateDialog::useFor attaches the window
 * that shows that result. FeedServer is a local HTTP server that answers per path and can hold a
 * reply back, so a test can look at the state while a check is still in flight. The background
 * test installs a ManualClock so that scheduled checks fire only as the test advances time.
 */
#include "Glyphnab/windows/UpdateDialog.h"
#include "Glyphnab/shell/Updater.h"
#include "ZantrelUI/context/Environment.h"
#include "ZantrelUI/context/MacCalls.h"
#include "ZantrelUI/design/PillButton.h"
#include "platform/async/Clock.h"
#include "tests/support/TestSupport.h"

#include <QHash>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace Glyphnab {
namespace {

using namespace std::chrono_literals;
using TestSupport::waitUntil;

// Builds an appcast RSS with one item whose title, enclosure version and short version all carry
// shortVersion; link is the download page the dialog opens.
QByteArray feed(const QByteArray& shortVersion, const QByteArray& link = "https://glyphnab.org/download") {
    return "<rss version=\"2.0\" xmlns:sparkle=\"http://www.andymatuschak.org/xml-namespaces/sparkle\"><channel>"
           "<item><title>Glyphnab " + shortVersion + "</title><link>" + link + "</link>"
           "<enclosure url=\"https://glyphnab.org/glyphnab.tar.gz\" sparkle:shortVersionString=\"" + shortVersion +
           "\" sparkle:version=\"" + shortVersion + "\"/></item></channel></rss>";
}

// Answers each request on 127.0.0.1 with the response set for its path, once the request
// is in; `hold` keeps the answer back until `release`.
class FeedServer final : public QObject {
public:
    // Bytes from each connection are gathered until the blank line that ends the headers; the path
    // is the second space-separated word of the request line, so "GET /moved.xml HTTP/1.1" gives
    // /moved.xml. Only one socket is held: a newer request replaces the older one.
    FeedServer() {
        EXPECT_TRUE(server_.listen(QHostAddress::LocalHost));
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                // Parented to the server object, so sockets are deleted along with it.
                socket->setParent(this);
                // Shared so that every readyRead call for this socket adds to the same buffer.
                auto request = std::make_shared<QByteArray>();
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request] {
                    *request += socket->readAll();
                    if (!request->contains("\r\n\r\n"))
                        return;
                    ++requests;
                    const QByteArray path = request->split(' ').value(1);
                    held_ = socket;
                    heldPath_ = path;
                    if (!hold)
                        release();
                });
            }
        });
    }

    void answer(const QByteArray& status, const QByteArray& body, const QByteArray& headers = {},
                const QByteArray& path = "/appcast.xml") {
        // Content-Length is taken from the body and the blank line before it is added here; each
        // extra header must end in \r\n. Answering the same path again replaces the earlier
        // response.
        responses_[path] = "HTTP/1.1 " + status + "\r\nContent-Type: application/rss+xml\r\nContent-Length: " +
                           QByteArray::number(body.size()) + "\r\nConnection: close\r\n" + headers + "\r\n" + body;
    }
    void release() {
        if (!held_)
            return;
        // A path with no response set gets a 500 with an empty body.
        held_->write(responses_.value(heldPath_, "HTTP/1.1 500 Nothing Here\r\nContent-Length: 0\r\n\r\n"));
        held_->disconnectFromHost();
        // Cleared so that a second release sends nothing; the QPointer also turns null if the
        // socket is deleted.
        held_.clear();
    }
    QUrl url(const QString& path = QStringLiteral("/appcast.xml")) const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path));
    }

    bool hold = false;
    int requests = 0;

private:
    QTcpServer server_;
    QHash<QByteArray, QByteArray> responses_;
    QPointer<QTcpSocket> held_;
    QByteArray heldPath_;
};

// Builds a bundle-style map; the key and version default to a usable key and 1.2.
ZantrelKit::OwnerConfig config(const QString& feedUrl, const QString& key = QStringLiteral("c2lnbmluZyBrZXk="),
                               const QString& version = QStringLiteral("1.2")) {
    return ZantrelKit::OwnerConfig(QVariantMap{{"CFBundleDisplayName", "Glyphnab"},
                                               {"CFBundleShortVersionString", version},
                                               {"SUFeedURL", feedUrl},
                                               {"SUPublicEDKey", key}});
}

// Records the answers and every change of `canCheck` while it lives.
struct Watch final : QObject {
    explicit Watch(Updater& updater) {
        connect(&updater, &Updater::canCheckChanged, this, [this](bool value) { changes.push_back(value); });
        // canCheckAtFinish records canCheck when checkFinished fires; the newer-version test shows
        // it is already true by then.
        connect(&updater, &Updater::checkFinished, this, [this, &updater](const UpdateFeed::Result& result) {
            results.push_back(result);
            canCheckAtFinish.push_back(updater.canCheck());
        });
    }
    std::vector<bool> changes;
    std::vector<UpdateFeed::Result> results;
    std::vector<bool> canCheckAtFinish;
};

// Every call does nothing or returns empty except opening a URL, which is appended to *opened; the
// list must outlive the calls.
ZantrelUI::MacCalls recordingCalls(QList<QUrl>* opened) {
    return ZantrelUI::MacCalls(
        false, [] { return ZantrelUI::LoginItem::Status::off; }, [](bool) {}, [] {}, [] {},
        [opened](const QUrl& url) { opened->append(url); }, [](const QList<QUrl>&) {},
        [](const ZantrelUI::OpenAsk&) { return QList<QUrl>(); },
        [](const ZantrelUI::SaveAsk&) { return std::optional<QUrl>(); },
        std::make_shared<Platform::MemoryPasteboard>());
}

TEST(UpdaterSetup, MissingOrPlaceholderKeysLeaveItIdle) {
    const QString https = QStringLiteral("https://glyphnab.org/appcast.xml");
    const std::vector<ZantrelKit::OwnerConfig> idle{
        config(https, QString()),
        config(https, QStringLiteral("PLACEHOLDER")),
        config(https, QStringLiteral("key-PLACEHOLDER-here")),
        config(QStringLiteral("PLACEHOLDER")),
        config(QString()),
        ZantrelKit::OwnerConfig(QVariantMap{{"SUPublicEDKey", "c2lnbmluZyBrZXk="}}),
        // Keys in place, but a feed that is not fetched: plain http elsewhere, or not a web address.
        config(QStringLiteral("http://glyphnab.org/appcast.xml")),
        config(QStringLiteral("file:///tmp/appcast.xml")),
        config(QStringLiteral("not an address")),
    };
    for (const ZantrelKit::OwnerConfig& info : idle) {
        // Even a zero-delay schedule produces no check, window or signal for these configs.
        Updater updater(info, Updater::Schedule{0s, 0s});
        UpdateDialog::useFor(updater);
        Watch watch(updater);
        EXPECT_FALSE(updater.configured());
        EXPECT_FALSE(updater.canCheck());
        updater.checkForUpdates();
        QCoreApplication::processEvents();
        EXPECT_FALSE(updater.canCheck());
        EXPECT_EQ(UpdateDialog::of(updater), nullptr);
        EXPECT_TRUE(watch.changes.empty());
        EXPECT_TRUE(watch.results.empty());
    }

    // A nullopt schedule means no background checks; the installed version comes from
    // CFBundleShortVersionString.
    Updater ready(config(https), std::nullopt);
    EXPECT_TRUE(ready.configured());
    EXPECT_TRUE(ready.canCheck());
    EXPECT_EQ(ready.installedVersion(), "1.2");
}

class UpdaterNetwork : public ::testing::Test {
protected:
    using UpToDate = UpdateFeed::UpToDate;

    UpdateFeed::Result check(Updater& updater) {
        Watch watch(updater);
        updater.checkForUpdates();
        EXPECT_TRUE(waitUntil([&] { return !watch.results.empty(); }));
        // If no result arrives in time, the failed expectation is already logged and a default
        // UpToDate is returned so the test can continue.
        return watch.results.empty() ? UpdateFeed::Result(UpToDate{}) : watch.results.front();
    }

    FeedServer server;
};

TEST_F(UpdaterNetwork, CanCheckIsFalseWhileTheCheckRunsAndTheWindowFollowsIt) {
    server.answer("200 OK", feed("1.3"));
    // Holding the reply keeps the check in flight.
    server.hold = true;
    Updater updater(config(server.url().toString()), std::nullopt);
    UpdateDialog::useFor(updater);
    Watch watch(updater);
    ASSERT_TRUE(updater.canCheck());

    updater.checkForUpdates();
    // canCheck drops as soon as the check starts, and the window opens showing a checking view
    // before any reply.
    EXPECT_FALSE(updater.canCheck());
    ASSERT_NE(UpdateDialog::of(updater), nullptr);
    EXPECT_TRUE(UpdateDialog::of(updater)->isVisible());
    ASSERT_NE(UpdateDialog::of(updater)->view(), nullptr);
    EXPECT_TRUE(UpdateDialog::of(updater)->view()->checking());
    EXPECT_EQ(UpdateDialog::of(updater)->view()->title(), "Checking for updates…");
    ASSERT_TRUE(waitUntil([&] { return server.requests == 1; }));
    // A second press while it runs joins the same check.
    updater.checkForUpdates();
    QCoreApplication::processEvents();
    // A second press during the run sends no new request and emits no second false.
    EXPECT_EQ(watch.changes, std::vector<bool>{false});

    server.release();
    ASSERT_TRUE(waitUntil([&] { return !watch.results.empty(); }));
    EXPECT_EQ(watch.changes, (std::vector<bool>{false, true}));
    EXPECT_EQ(watch.results.size(), 1u);
    EXPECT_EQ(server.requests, 1);
    EXPECT_FALSE(UpdateDialog::of(updater)->view()->checking());
}

TEST_F(UpdaterNetwork, ANewerVersionOffersItsDownloadPage) {
    // 1.10 counts as newer than 1.2, so versions are compared by number per component rather than
    // as text, where "1.10" sorts first.
    server.answer("200 OK", feed("1.10", "https://glyphnab.org/releases/1.10"));
    Updater updater(config(server.url().toString()), std::nullopt);
    UpdateDialog::useFor(updater);
    Watch watch(updater);
    updater.checkForUpdates();
    ASSERT_TRUE(waitUntil([&] { return !watch.results.empty(); }));

    EXPECT_EQ(watch.changes, (std::vector<bool>{false, true}));
    EXPECT_EQ(watch.canCheckAtFinish, std::vector<bool>{true});
    ASSERT_TRUE(std::holds_alternative<UpdateFeed::Available>(watch.results.front()));
    UpdateView* view = UpdateDialog::of(updater)->view();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->checking());
    EXPECT_EQ(view->title(), "Glyphnab 1.10 is available");
    EXPECT_EQ(view->detail(), "You have version 1.2.");
    ASSERT_NE(view->downloadButton(), nullptr);

    QList<QUrl> opened;
    // Installing recording calls on the view's window captures the URL the download button opens.
    ZantrelUI::Environment::setMacCalls(view->window(),
                                        std::make_shared<const ZantrelUI::MacCalls>(recordingCalls(&opened)));
    view->downloadButton()->click();
    EXPECT_EQ(opened, QList<QUrl>{QUrl("https://glyphnab.org/releases/1.10")});
    // Clicking download also closes the window.
    EXPECT_FALSE(UpdateDialog::of(updater)->isVisible());

    // Checking again reopens the window with fresh content.
    updater.checkForUpdates();
    EXPECT_TRUE(UpdateDialog::of(updater)->isVisible());
    ASSERT_TRUE(waitUntil([&] { return watch.results.size() == 2; }));
    EXPECT_EQ(server.requests, 2);
    // The window reopens at once and shows the new result once the second check ends.
    ASSERT_TRUE(waitUntil([&] { return UpdateDialog::of(updater)->view() != nullptr && !UpdateDialog::of(updater)->view()->checking(); }));
    EXPECT_EQ(UpdateDialog::of(updater)->view()->title(), "Glyphnab 1.10 is available");
}

TEST_F(UpdaterNetwork, TheSameVersionIsUpToDate) {
    server.answer("200 OK", feed("1.2"));
    Updater updater(config(server.url().toString()), std::nullopt);
    UpdateDialog::useFor(updater);
    EXPECT_EQ(check(updater), UpdateFeed::Result(UpToDate{"1.2"}));
    EXPECT_TRUE(updater.canCheck());
    UpdateView* view = UpdateDialog::of(updater)->view();
    EXPECT_EQ(view->title(), "You're up to date");
    EXPECT_EQ(view->detail(), "Glyphnab 1.2 is the newest version.");
    EXPECT_EQ(view->downloadButton(), nullptr);
    view->okButton()->click();
    EXPECT_FALSE(UpdateDialog::of(updater)->isVisible());
}

TEST_F(UpdaterNetwork, FailuresAreReportedAndTheCheckCanStartAgain) {
    using Reason = UpdateFeed::Failed::Reason;
    // Anything other than Failed fails the expectation and returns network so the caller's
    // comparison still compiles and runs.
    const auto reason = [](const UpdateFeed::Result& result) {
        EXPECT_TRUE(std::holds_alternative<UpdateFeed::Failed>(result));
        return std::holds_alternative<UpdateFeed::Failed>(result) ? std::get<UpdateFeed::Failed>(result).reason
                                                                   : Reason::network;
    };
    Updater updater(config(server.url().toString()), std::nullopt);
    UpdateDialog::useFor(updater);

    server.answer("404 Not Found", "missing");
    const UpdateFeed::Result missing = check(updater);
    // An HTTP error status counts as a network failure and carries a detail text.
    EXPECT_EQ(reason(missing), Reason::network);
    EXPECT_FALSE(std::get<UpdateFeed::Failed>(missing).detail.isEmpty());
    EXPECT_TRUE(updater.canCheck());
    EXPECT_EQ(UpdateDialog::of(updater)->view()->title(), "Couldn't check for updates");

    server.answer("200 OK", "<html>captive portal</html>");
    // A 200 whose body is not a feed counts as unreadable.
    EXPECT_EQ(reason(check(updater)), Reason::unreadable);
    EXPECT_EQ(UpdateDialog::of(updater)->view()->detail(), "The update feed couldn't be read.");

    server.answer("302 Found", {}, "Location: http://glyphnab.org/appcast.xml\r\n");
    // A redirect to plain http on another host is refused.
    EXPECT_EQ(reason(check(updater)), Reason::refusedAddress);

    server.answer("200 OK", QByteArray(UpdateFeed::maximumFeedBytes + 10, ' '));
    // A body 10 bytes over the limit is rejected as too large.
    EXPECT_EQ(reason(check(updater)), Reason::tooLarge);
    EXPECT_TRUE(updater.canCheck());

    // A redirect within this machine is followed.
    server.answer("301 Moved Permanently", {}, "Location: " + server.url("/moved.xml").toEncoded() + "\r\n");
    server.answer("200 OK", feed("1.2"), {}, "/moved.xml");
    EXPECT_EQ(check(updater), UpdateFeed::Result(UpToDate{"1.2"}));
}

TEST_F(UpdaterNetwork, NobodyListening) {
    // Takes a free port, then closes the server so a connection to that port is refused.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    Updater updater(config(QStringLiteral("http://127.0.0.1:%1/appcast.xml").arg(port)), std::nullopt);
    UpdateDialog::useFor(updater);
    const UpdateFeed::Result result = check(updater);
    ASSERT_TRUE(std::holds_alternative<UpdateFeed::Failed>(result));
    EXPECT_EQ(std::get<UpdateFeed::Failed>(result).reason, UpdateFeed::Failed::Reason::network);
    EXPECT_TRUE(UpdateDialog::of(updater)->view()->detail().startsWith("The update server couldn't be reached: "));
}

TEST_F(UpdaterNetwork, BackgroundChecksSpeakOnlyOfANewVersionAndOnlyOnce) {
    // The scoped clock drives the updater's timers in this test; the first check is due after a
    // minute, then one every 24 hours.
    Platform::ManualClock clock(false);
    const Platform::ScopedClock scoped(clock);
    server.answer("200 OK", feed("1.2"));
    Updater updater(config(server.url().toString()), Updater::Schedule{1min, 24h});
    UpdateDialog::useFor(updater);
    Watch watch(updater);
    const auto advance = [&](std::chrono::nanoseconds by, std::size_t results,
                             std::chrono::milliseconds timeout = 5s) {
        clock.advance(by);
        return waitUntil([&] { return watch.results.size() == results; }, timeout);
    };

    // At 59 s nothing is due, so the wait is short and no request has been made.
    ASSERT_FALSE(advance(59s, 1, 200ms));
    EXPECT_EQ(server.requests, 0);
    // One more second brings the first check.
    ASSERT_TRUE(advance(1s, 1));
    EXPECT_EQ(watch.changes, (std::vector<bool>{false, true}));
    // An up-to-date result from a background check opens no window.
    EXPECT_EQ(UpdateDialog::of(updater), nullptr);  // up to date: nothing to say

    server.answer("200 OK", feed("1.3"));
    ASSERT_TRUE(advance(24h, 2));
    ASSERT_NE(UpdateDialog::of(updater), nullptr);
    EXPECT_TRUE(UpdateDialog::of(updater)->isVisible());
    EXPECT_EQ(UpdateDialog::of(updater)->view()->title(), "Glyphnab 1.3 is available");
    UpdateDialog::of(updater)->close();

    // The same newer version found again is not announced a second time.
    ASSERT_TRUE(advance(24h, 3));
    EXPECT_FALSE(UpdateDialog::of(updater)->isVisible());  // told once already

    server.answer("404 Not Found", "gone");
    ASSERT_TRUE(advance(24h, 4));
    EXPECT_FALSE(UpdateDialog::of(updater)->isVisible());  // a failed background check stays quiet
    // Four requests, one for each check that fired.
    EXPECT_EQ(server.requests, 4);
}

}  // namespace
}  // namespace Glyphnab
