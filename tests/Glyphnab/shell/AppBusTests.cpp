/*
 * Tests the app's D-Bus face end to end. An AppBus server is exported on a private bus daemon over
 * a fake target, and the fake records every call in a shared Asked record. AppBusClient functions,
 * or raw messages from a second connection, then call it. The daemon is started once per suite,
 * and each test gets a fresh server and client; a test is skipped when no daemon runs. The fake's
 * grab and read can be held open by flags, so tests can keep a call waiting, drop the caller's
 * connection, and check that the stop token reached the work. Answers are checked either as values
 * or as Failure kinds whose message is carried over from the server's error reply.
 */
#include "Glyphnab/shell/AppBus.h"

#include "Glyphnab/shell/AppIntents.h"
#include "Glyphnab/shell/ServiceProvider.h"
#include "GlyphnabCore/Words.h"
#include "platform/pasteboard/Pasteboard.h"
#include "tests/Glyphnab/IntentFixture.h"
#include "tests/Glyphnab/PrivateBus.h"
#include "tests/support/TestSupport.h"

#include <QCoroTimer>
#include <QDBusPendingCall>
#include <QDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stdexcept>

namespace Glyphnab {
namespace {

using namespace std::chrono_literals;
using AppBusClient::Answer;
using AppBusClient::Failure;
namespace Words = GlyphnabCore::Words;

// Blocks in QCoro::waitFor, which runs the event loop until the task ends, so the asynchronous
// client functions can be asserted on in straight-line test code.
Answer await(QCoro::Task<Answer> task) { return QCoro::waitFor(std::move(task)); }

// What the fake app was asked and how it answers.
struct Asked {
    // One entry per read call, holding the URLs exactly as the server passed them on; the first
    // test uses this to check that relative paths arrived absolute.
    QList<QList<QUrl>> reads;
    QList<QUrl> codes;
    QList<QStringList> boardTypes;
    QList<QList<QUrl>> boardUrls;
    QList<QList<QUrl>> opened;
    // Counters for the argument-less calls; tests compare them with exact numbers to prove each
    // bus method reached only its own closure.
    int reopens = 0;
    int choices = 0;
    int codeChoices = 0;
    int grabs = 0;
    // Set only when the grab loop ends because a stop was requested, not when it was released
    // normally.
    bool grabStopped = false;
    // A grab waits until this is set (or until it is stopped).
    bool releaseGrab = true;
    // What copyText returns; false makes the server answer CopyText with the not-ready failure
    // instead of success.
    bool modelThere = true;
    // A read waits until this is set (or until it is stopped).
    bool releaseRead = true;
    bool readStopped = false;
    // What the refusal closure returns; while set, CopyText and OpenFiles answer with this text as
    // a failure, although the target is still called.
    std::optional<QString> busy;
};

// Every closure captures the shared_ptr by value, so a coroutine that is still suspended when the
// test ends keeps the record alive.
AppBusTarget fakeTarget(std::shared_ptr<Asked> asked) {
    AppBusTarget target;
    target.grab = [asked](std::stop_token stop) -> QCoro::Task<QString> {
        ++asked->grabs;
        // Polls every 10 ms on a timer instead of blocking, so the event loop keeps serving other
        // bus calls while a grab waits; AWaitingGrabHoldsUpNoOtherCall relies on this.
        while (!asked->releaseGrab && !stop.stop_requested()) {
            QTimer tick;
            tick.start(10ms);
            co_await tick;
        }
        // Checked after the loop, so a release and a stop that land together count as a stop.
        if (stop.stop_requested()) {
            asked->grabStopped = true;
            throw IntentFailure(Words::errorStopped());
        }
        co_return QStringLiteral("grabbed text");
    };
    target.read = [asked](QList<QUrl> urls, std::stop_token stop) -> QCoro::Task<QString> {
        asked->reads.append(urls);
        while (!asked->releaseRead && !stop.stop_requested()) {
            QTimer tick;
            tick.start(10ms);
            co_await tick;
        }
        if (stop.stop_requested()) {
            asked->readStopped = true;
            throw IntentFailure(Words::errorStopped());
        }
        QStringList names;
        for (const QUrl& url : urls)
            names.append(url.fileName());
        co_return names.join(u'\n');
    };
    // Never succeeds: broken.png throws a plain std::runtime_error, whose text becomes the error
    // message; every other file throws the no-code IntentFailure.
    target.code = [asked](QUrl url) -> QCoro::Task<QString> {
        asked->codes.append(url);
        if (url.fileName() == u"broken.png")
            throw std::runtime_error("engine broke");
        throw IntentFailure(Words::errorNoCode());
        // Never reached, but its presence makes the lambda a coroutine, so the throws above are
        // stored in the task and surface when it is awaited, not at the call.
        co_return QString();
    };
    // Records the board's types and URLs before answering, so tests can see both what was handed
    // over and that refused input never got here.
    target.copyText = [asked](const Platform::Pasteboard& board) {
        asked->boardTypes.append(board.types());
        asked->boardUrls.append(board.urls());
        return asked->modelThere;
    };
    target.openFiles = [asked](QList<QUrl> urls) { asked->opened.append(urls); };
    target.reopen = [asked] { ++asked->reopens; };
    target.chooseFiles = [asked] { ++asked->choices; };
    target.chooseCodeFile = [asked] { ++asked->codeChoices; };
    target.refusal = [asked] { return asked->busy; };
    return target;
}

class AppBusTests : public ::testing::Test {
protected:
    // A single daemon serves the whole suite; the fixture's daemon reference is bound to it when
    // each test object is built.
    static void SetUpTestSuite() { daemonHolder = std::make_unique<PrivateBus::Daemon>(); }
    static void TearDownTestSuite() { daemonHolder.reset(); }

    void SetUp() override {
        if (!daemon.isRunning())
            GTEST_SKIP() << "no dbus-daemon";
        // The server uses the connection named "app". The object is exported before the name is
        // claimed, and both must succeed before any call is made.
        server = std::make_unique<AppBus>(fakeTarget(asked), daemon.connect(QStringLiteral("app")));
        ASSERT_TRUE(server->exportObject());
        ASSERT_TRUE(server->claimName());
        client = daemon.connect(QStringLiteral("client"));
        ASSERT_TRUE(client.isConnected());
    }
    // The server is destroyed first, then both named connections are dropped, so the next test's
    // connections under the same names start anew.
    void TearDown() override {
        server.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("app"));
        QDBusConnection::disconnectFromBus(QStringLiteral("client"));
    }

    // A raw call, for what the client functions never send.
    QDBusMessage rawCall(const QString& method, const QVariantList& arguments) {
        // Built by hand so tests can send arguments the client functions would never send, such as
        // relative paths or empty lists.
        QDBusMessage call = QDBusMessage::createMethodCall(AppBusNames::service, AppBusNames::path,
                                                           AppBusNames::interface, method);
        call.setArguments(arguments);
        // The 5 s timeout bounds a reply that never comes; waitUntil keeps the event loop turning
        // until the pending call finishes.
        QDBusPendingCall pending = client.asyncCall(call, 5000);
        TestSupport::waitUntil([&] { return pending.isFinished(); });
        return pending.reply();
    }

    static inline std::unique_ptr<PrivateBus::Daemon> daemonHolder;
    // Valid only because SetUpTestSuite fills daemonHolder before any fixture object is
    // constructed.
    PrivateBus::Daemon& daemon = *daemonHolder;
    std::shared_ptr<Asked> asked = std::make_shared<Asked>();
    std::unique_ptr<AppBus> server;
    // A placeholder connection named "none" that is not connected; SetUp replaces it with the real
    // client.
    QDBusConnection client{QStringLiteral("none")};
};

TEST_F(AppBusTests, TheActionsAnswerWithTheirTextAndPathsArriveAbsolute) {
    EXPECT_TRUE(AppBusClient::instanceRunning(client));
    const Answer grabbed = await(AppBusClient::grab(client));
    ASSERT_TRUE(grabbed.has_value()) << grabbed.error().message.toStdString();
    EXPECT_EQ(*grabbed, u"grabbed text");

    // The client makes "scan.png" absolute against the current directory before sending; the
    // absolute path goes through unchanged as a file URL.
    const Answer read = await(AppBusClient::read(client, {QStringLiteral("scan.png"), QStringLiteral("/data/b.pdf")}));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, u"scan.png\nb.pdf");
    ASSERT_EQ(asked->reads.size(), 1);
    EXPECT_EQ(asked->reads.front(), (QList<QUrl>{QUrl::fromLocalFile(QDir::current().filePath("scan.png")),
                                                 QUrl::fromLocalFile(QStringLiteral("/data/b.pdf"))}));
}

// The signatures other programs call by.
TEST_F(AppBusTests, TheInterfaceIsPublishedWithItsSignatures) {
    // Asks the standard introspection interface for the published XML.
    QDBusMessage call = QDBusMessage::createMethodCall(AppBusNames::service, AppBusNames::path,
                                                       QStringLiteral("org.freedesktop.DBus.Introspectable"),
                                                       QStringLiteral("Introspect"));
    QDBusPendingCall pending = client.asyncCall(call, 5000);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return pending.isFinished(); }));
    // simplified() collapses all whitespace runs to single spaces, so the expected fragments below
    // can be written on one line.
    const QString xml = pending.reply().arguments().value(0).toString().simplified();
    EXPECT_TRUE(xml.contains(u"<interface name=\"org.glyphnab.Glyphnab\">")) << xml.toStdString();
    for (const char* method :
         {R"(<method name="GrabText"> <arg type="s" direction="out"/> </method>)",
          R"(<method name="ReadText"> <arg type="s" direction="out"/> <arg name="paths" type="as" direction="in"/>)",
          R"(<method name="ReadCode"> <arg type="s" direction="out"/> <arg name="path" type="s" direction="in"/>)",
          R"(<method name="CopyText"> <arg name="uris" type="as" direction="in"/> <arg name="bytes" type="ay" direction="in"/> <arg name="mimeType" type="s" direction="in"/>)",
          R"(<method name="OpenFiles"> <arg name="uris" type="as" direction="in"/>)", R"(<method name="Reopen"> </method>)",
          R"(<method name="ChooseFiles"> </method>)", R"(<method name="ChooseCodeFile"> </method>)"})
        EXPECT_TRUE(xml.contains(QString::fromUtf8(method))) << method << "\n" << xml.toStdString();
}

TEST_F(AppBusTests, FailuresAreErrorRepliesThatCarryTheMessage) {
    const Answer noCode = await(AppBusClient::code(client, QStringLiteral("/data/page.png")));
    ASSERT_FALSE(noCode.has_value());
    EXPECT_EQ(noCode.error().kind, Failure::Kind::failed);
    EXPECT_EQ(noCode.error().message, Words::errorNoCode());

    // The message of a non-IntentFailure exception is passed through as well, with the same failed
    // kind.
    const Answer broken = await(AppBusClient::code(client, QStringLiteral("/data/broken.png")));
    ASSERT_FALSE(broken.has_value());
    EXPECT_EQ(broken.error().kind, Failure::Kind::failed);
    EXPECT_EQ(broken.error().message, u"engine broke");

    // Paths the instance cannot place are refused before anything runs.
    const QDBusMessage relative = rawCall(QStringLiteral("ReadText"), {QStringList{QStringLiteral("scan.png")}});
    EXPECT_EQ(relative.type(), QDBusMessage::ErrorMessage);
    EXPECT_EQ(relative.errorName(), AppBusNames::invalidArgs);
    EXPECT_EQ(relative.errorMessage(), Words::errorFileDetail());
    // An empty path list is refused the same way.
    const QDBusMessage none = rawCall(QStringLiteral("ReadText"), {QStringList{}});
    EXPECT_EQ(none.errorName(), AppBusNames::invalidArgs);
    // Neither refused call reached the target.
    EXPECT_TRUE(asked->reads.isEmpty());
}

TEST_F(AppBusTests, AWaitingGrabHoldsUpNoOtherCall) {
    asked->releaseGrab = false;
    auto pending = AppBusClient::grab(client);
    // Waits until the target has actually entered the grab, so the reopen below is known to
    // overlap it.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return asked->grabs == 1; }));
    // Reopen is answered while the grab is still suspended, which shows that the server does not
    // serialise calls.
    const Answer reopened = await(AppBusClient::reopen(client));
    EXPECT_TRUE(reopened.has_value());
    EXPECT_EQ(asked->reopens, 1);
    EXPECT_FALSE(pending.isReady());
    asked->releaseGrab = true;
    const Answer grabbed = await(std::move(pending));
    ASSERT_TRUE(grabbed.has_value());
    EXPECT_EQ(*grabbed, u"grabbed text");
}

TEST_F(AppBusTests, ACallerThatLeavesTheBusStopsItsGrab) {
    asked->releaseGrab = false;
    {
        QDBusConnection leaver = daemon.connect(QStringLiteral("leaver"));
        QDBusMessage call = QDBusMessage::createMethodCall(AppBusNames::service, AppBusNames::path,
                                                           AppBusNames::interface, QStringLiteral("GrabText"));
        // The reply is ignored; the 60 s timeout only keeps the call open for longer than the test
        // runs.
        leaver.asyncCall(call, 60000);
        ASSERT_TRUE(TestSupport::waitUntil([&] { return asked->grabs == 1; }));
    }
    // Leaving the scope only drops the local handle; disconnectFromBus actually closes the
    // connection, and the server then sees the caller go and stops the grab.
    QDBusConnection::disconnectFromBus(QStringLiteral("leaver"));
    EXPECT_TRUE(TestSupport::waitUntil([&] { return asked->grabStopped; }));
}

// An interrupted `glyphnab read` leaves the bus; the app's reading stops with it.
TEST_F(AppBusTests, ACallerThatLeavesTheBusStopsItsReading) {
    asked->releaseRead = false;
    {
        QDBusConnection leaver = daemon.connect(QStringLiteral("reader"));
        QDBusMessage call = QDBusMessage::createMethodCall(AppBusNames::service, AppBusNames::path,
                                                           AppBusNames::interface, QStringLiteral("ReadText"));
        call.setArguments({QStringList{QStringLiteral("/data/long.pdf")}});
        // Same pattern as the grab: the read is started, and then its caller leaves the bus.
        leaver.asyncCall(call, 60000);
        ASSERT_TRUE(TestSupport::waitUntil([&] { return asked->reads.size() == 1; }));
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("reader"));
    EXPECT_TRUE(TestSupport::waitUntil([&] { return asked->readStopped; }));
}

// While a reading runs the app only beeps at new work: the caller is told so instead of
// being answered with success.
TEST_F(AppBusTests, CopyTextAndOpenFilesWhileBusyAnswerTheBusyText) {
    // errorBusy is built with the product name; the same text must come back unchanged as the
    // error message.
    const QString busyText = Words::errorBusy(QStringLiteral("Glyphnab"));
    asked->busy = busyText;
    const QDBusMessage copy =
        rawCall(QStringLiteral("CopyText"), {QStringList{QStringLiteral("/data/a.png")}, QByteArray(), QString()});
    EXPECT_EQ(copy.errorName(), AppBusNames::failed);
    EXPECT_EQ(copy.errorMessage(), busyText);
    EXPECT_EQ(asked->boardUrls.size(), 1) << "the app is told all the same: it shows its busy notice";

    const Answer opened = await(AppBusClient::openFiles(client, {QUrl::fromLocalFile(QStringLiteral("/data/a.png"))}));
    ASSERT_FALSE(opened.has_value());
    EXPECT_EQ(opened.error().kind, Failure::Kind::failed);
    EXPECT_EQ(opened.error().message, busyText);
    // OpenFiles also reaches the target while busy, and still answers with the busy failure.
    EXPECT_EQ(asked->opened.size(), 1);

    // Bad input is still told apart from a busy app.
    const QDBusMessage bad = rawCall(QStringLiteral("CopyText"), {QStringList{}, QByteArray(), QString()});
    EXPECT_EQ(bad.errorName(), AppBusNames::invalidArgs);

    asked->busy.reset();
    // Once busy is cleared, the same call succeeds.
    EXPECT_TRUE(await(AppBusClient::openFiles(client, {QUrl::fromLocalFile(QStringLiteral("/data/a.png"))})));
    EXPECT_EQ(asked->opened.size(), 2);
}

TEST_F(AppBusTests, CopyTextHandsTheFilesOrTheBytesOverAsABoard) {
    // A file URI is kept as it is, and a plain absolute path is turned into a file URL; both end
    // up on the board in order.
    const QDBusMessage files = rawCall(QStringLiteral("CopyText"),
                                       {QStringList{QStringLiteral("file:///data/a.png"), QStringLiteral("/data/b.pdf")},
                                        QByteArray(), QString()});
    EXPECT_EQ(files.type(), QDBusMessage::ReplyMessage) << files.errorMessage().toStdString();
    ASSERT_EQ(asked->boardUrls.size(), 1);
    EXPECT_EQ(asked->boardUrls.front(), (QList<QUrl>{QUrl(QStringLiteral("file:///data/a.png")),
                                                     QUrl::fromLocalFile(QStringLiteral("/data/b.pdf"))}));

    // With no URIs, the bytes and their MIME type become the board; PNG bytes give a board that
    // carries the PNG type.
    const QDBusMessage picture = rawCall(QStringLiteral("CopyText"),
                                         {QStringList{}, IntentFixture::png(20), QStringLiteral("image/png")});
    EXPECT_EQ(picture.type(), QDBusMessage::ReplyMessage) << picture.errorMessage().toStdString();
    ASSERT_EQ(asked->boardTypes.size(), 2);
    EXPECT_TRUE(asked->boardTypes.back().contains(Platform::PasteboardType::png));
}

TEST_F(AppBusTests, CopyTextRefusesWhatCannotBeReadAndReportsAMissingModel) {
    const QStringList none;
    // Each of these is refused before the target is called: a non-file URL, text bytes, nothing at
    // all, and a file that is not a picture or PDF.
    for (const QVariantList& arguments :
         {QVariantList{QStringList{QStringLiteral("https://example.com/a.png")}, QByteArray(), QString()},
          QVariantList{none, QByteArrayLiteral("just words"), QStringLiteral("text/plain")},
          QVariantList{none, QByteArray(), QString()},
          QVariantList{QStringList{QStringLiteral("/data/notes.txt")}, QByteArray(), QString()}}) {
        const QDBusMessage refused = rawCall(QStringLiteral("CopyText"), arguments);
        EXPECT_EQ(refused.errorName(), AppBusNames::invalidArgs);
        EXPECT_EQ(refused.errorMessage(), Words::errorFileDetail());
    }
    EXPECT_TRUE(asked->boardTypes.isEmpty());

    // Valid input whose target answers false is reported as the not-ready failure, not as invalid
    // arguments.
    asked->modelThere = false;
    const QDBusMessage gone =
        rawCall(QStringLiteral("CopyText"), {QStringList{QStringLiteral("/data/a.png")}, QByteArray(), QString()});
    EXPECT_EQ(gone.errorName(), AppBusNames::failed);
    EXPECT_EQ(gone.errorMessage(), notReadyFailure().message);
}

TEST_F(AppBusTests, OpenFilesChoosingFilesAndReopenReachTheApp) {
    const Answer opened = await(AppBusClient::openFiles(
        client, {QUrl::fromLocalFile(QStringLiteral("/data/a b.png")), QUrl::fromLocalFile("/data/c.pdf")}));
    ASSERT_TRUE(opened.has_value()) << opened.error().message.toStdString();
    ASSERT_EQ(asked->opened.size(), 1);
    EXPECT_EQ(asked->opened.front().front().toLocalFile(), u"/data/a b.png");
    EXPECT_EQ(asked->opened.front().size(), 2);
    EXPECT_TRUE(await(AppBusClient::reopen(client)).has_value());
    EXPECT_EQ(asked->reopens, 1);
    EXPECT_TRUE(await(AppBusClient::chooseFiles(client)).has_value());
    EXPECT_EQ(asked->choices, 1);
    EXPECT_TRUE(await(AppBusClient::chooseCodeFile(client)).has_value());
    EXPECT_EQ(asked->codeChoices, 1);
    EXPECT_EQ(asked->choices, 1);
    EXPECT_EQ(asked->reopens, 1);
}

TEST_F(AppBusTests, TheNameHasOneOwnerAndForwardingWithoutOneSaysSo) {
    // A second server on another connection cannot take the name while the first holds it.
    AppBus second(fakeTarget(asked), daemon.connect(QStringLiteral("second")));
    EXPECT_FALSE(second.claimName());

    // After releasing the name, the client sees no instance and the grab is answered noInstance
    // without reaching the target.
    server->releaseName();
    EXPECT_FALSE(AppBusClient::instanceRunning(client));
    const Answer answer = await(AppBusClient::grab(client));
    ASSERT_FALSE(answer.has_value());
    EXPECT_EQ(answer.error().kind, Failure::Kind::noInstance);
    EXPECT_EQ(asked->grabs, 0);
    // A relaunch that failed takes the name back.
    EXPECT_TRUE(server->claimName());
    EXPECT_TRUE(AppBusClient::instanceRunning(client));
    QDBusConnection::disconnectFromBus(QStringLiteral("second"));
}

TEST_F(AppBusTests, ANotConnectedBusHasNoInstance) {
    const QDBusConnection nowhere = QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"),
                                                                  QStringLiteral("nowhere"));
    // A connection to a bus that does not exist counts as no instance, rather than as an error of
    // another kind.
    EXPECT_FALSE(AppBusClient::instanceRunning(nowhere));
    const Answer answer = await(AppBusClient::read(nowhere, {QStringLiteral("/a.png")}));
    ASSERT_FALSE(answer.has_value());
    EXPECT_EQ(answer.error().kind, Failure::Kind::noInstance);
    QDBusConnection::disconnectFromBus(QStringLiteral("nowhere"));
}

// The three actions of a real target run the intents: before launch, each says so.
TEST_F(AppBusTests, TheIntentTargetAnswersWithTheActionsOwnFailures) {
    // The fixture's server is torn down so that a server built from the real intent target can
    // take the "app" connection and the name.
    server.reset();
    QDBusConnection::disconnectFromBus(QStringLiteral("app"));
    AppBusTarget target = AppBusTarget::withIntents();
    // withIntents leaves copyText empty; the CopyText call at the end must then fail rather than
    // report success.
    EXPECT_FALSE(target.copyText);
    AppBus app(std::move(target), daemon.connect(QStringLiteral("app")));
    ASSERT_TRUE(app.exportObject());
    ASSERT_TRUE(app.claimName());
    // With no shared model set, each of the three actions answers with the not-ready message.
    setSharedModel(nullptr);
    const Answer grabbed = await(AppBusClient::grab(client));
    const Answer read = await(AppBusClient::read(client, {QStringLiteral("/data/a.png")}));
    const Answer code = await(AppBusClient::code(client, QStringLiteral("/data/a.png")));
    for (const Answer* answer : {&grabbed, &read, &code}) {
        ASSERT_FALSE(answer->has_value());
        EXPECT_EQ(answer->error().message, notReadyFailure().message);
    }
    // No copy-text closure given: an error, not a silent success.
    const QDBusMessage copy =
        rawCall(QStringLiteral("CopyText"), {QStringList{QStringLiteral("/data/a.png")}, QByteArray(), QString()});
    EXPECT_EQ(copy.errorName(), AppBusNames::failed);
}

// Reuses the intent fixture that builds a model over fakes.
class ServiceProviderTests : public IntentFixture::ModelOnFakes {};

TEST_F(ServiceProviderTests, ReadsWhatItIsHandedLikeAnyGrabAndFailsOnceTheModelIsGone) {
    auto model = makeModel();
    readings[30] = IntentFixture::textReading({QStringLiteral("Handed over by a service")});
    ServiceProvider services;
    services.model = model.get();
    Platform::MemoryPasteboard handed;
    handed.setUrls({pictureFile(30)});
    // The call returns at once; the reading runs on the model and is waited for below.
    EXPECT_TRUE(services.copyText(handed));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !model->busy(); }));
    // The text the scripted reading produced ends up on the fixture's board.
    EXPECT_EQ(board->string(), u"Handed over by a service");
    model.reset();
    // Once the model is destroyed, copyText reports false instead of reading.
    EXPECT_FALSE(services.copyText(handed));
}

}  // namespace
}  // namespace Glyphnab
