/*
 * Implements both ends of the session-bus link. On the server side, AppBus exports its scriptable
 * slots. For the long actions, a slot marks the call as delayed, starts an answerLater coroutine
 * and returns at once; the coroutine sends the reply or error reply when the work ends. callerStop
 * ties a stop_source to the caller's bus name, so a caller leaving the bus cancels its grab or
 * reading. Quick calls are answered at once through replyNow. The AppBusClient functions send
 * method calls without auto-starting the service and map every error reply onto a Failure kind.
 */
#include "Glyphnab/shell/AppBus.h"

#include "Glyphnab/shell/AppBusArguments.h"
#include "Glyphnab/shell/AppIntents.h"
#include "GlyphnabCore/Words.h"
#include "platform/pasteboard/Pasteboard.h"
#include "text/ImageInput.h"

#include <QCoroSignal>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusPendingCallWatcher>
#include <QDBusReply>
#include <QDBusServiceWatcher>
#include <QFileInfo>
#include <QImage>
#include <QPointer>

#include <exception>
#include <memory>
#include <utility>

namespace Glyphnab {

namespace Words = GlyphnabCore::Words;

namespace {

// Runs one action and sends its answer, or the failure as an error reply, when it ends.
QCoro::Task<void> answerLater(QDBusConnection bus, QDBusMessage call, std::function<QCoro::Task<QString>()> work,
                              std::function<void()> finished) {
    // work is called inside the try, so an exception thrown while creating the task becomes an
    // error reply just like one thrown while it runs.
    QDBusMessage reply;
    try {
        auto task = work();
        const QString text = co_await task;
        reply = call.createReply(text);
    } catch (const IntentFailure& failure) {
        reply = call.createErrorReply(AppBusNames::failed, failure.message);
    } catch (const std::exception& error) {
        reply = call.createErrorReply(AppBusNames::failed, QString::fromUtf8(error.what()));
    } catch (...) {
        // Errors of unknown type get the general reading-error text from Words.
        reply = call.createErrorReply(AppBusNames::failed, Words::errorRead());
    }
    bus.send(reply);
    // finished runs only after the reply is sent; for a grab or reading it removes the caller's
    // watcher.
    if (finished)
        finished();
}

void replyNow(const QDBusConnection& bus, const QDBusMessage& call, const QDBusMessage& reply) {
    // Marking the call delayed stops QtDBus from also sending the slot's own return value as a
    // reply, so only `reply` goes out.
    call.setDelayedReply(true);
    bus.send(reply);
}

QDBusMessage notSupported(const QDBusMessage& call) {
    // Sent when the target leaves the matching callback empty.
    return call.createErrorReply(QDBusError::NotSupported, QStringLiteral("this instance does not answer that"));
}

using AppBusArguments::localFile;
using AppBusArguments::localFiles;

void refuseFiles(const QDBusConnection& bus, const QDBusMessage& call) {
    // Sent as invalidArgs with the file error text; the client maps invalidArgs to
    // Failure::Kind::failed.
    replyNow(bus, call, call.createErrorReply(AppBusNames::invalidArgs, Words::errorFileDetail()));
}

}  // namespace

AppBusTarget AppBusTarget::withIntents() {
    AppBusTarget target;
    // grab and grabOther differ only in building the intent with true; each awaits the intent's
    // task and passes its text on.
    target.grab = [](std::stop_token stop) -> QCoro::Task<QString> {
        const GrabAreaIntent intent;
        auto grab = intent.perform(std::move(stop));
        co_return co_await grab;
    };
    target.grabOther = [](std::stop_token stop) -> QCoro::Task<QString> {
        const GrabAreaIntent intent{true};
        auto grab = intent.perform(std::move(stop));
        co_return co_await grab;
    };
    // Each URL becomes an IntentFile before the whole list is read under one stop token.
    target.read = [](QList<QUrl> urls, std::stop_token stop) -> QCoro::Task<QString> {
        QList<IntentFile> files;
        for (const QUrl& url : urls)
            files.append(IntentFile::at(url));
        auto reading = readTextInFiles(std::move(files), std::move(stop));
        co_return co_await reading;
    };
    target.code = [](QUrl url) -> QCoro::Task<QString> {
        const ReadCodeInFileIntent intent{IntentFile::at(url)};
        auto reading = intent.perform();
        co_return co_await reading;
    };
    // With no shared model the app counts as free, so nothing is refused.
    target.refusal = []() -> std::optional<QString> {
        const GlyphnabModel* model = sharedModel();
        return model ? model->busyRefusal() : std::nullopt;
    };
    return target;
}

AppBus::AppBus(AppBusTarget target, QDBusConnection connection, QObject* parent)
    : QObject(parent), target_(std::move(target)), connection_(std::move(connection)) {}

AppBus::~AppBus() {
    // The name is released before the object is unregistered.
    if (owns_)
        releaseName();
    if (exported_)
        connection_.unregisterObject(AppBusNames::path);
}

bool AppBus::exportObject() {
    // Registering is attempted only until it succeeds; ExportScriptableSlots exports only the
    // Q_SCRIPTABLE slots.
    if (!exported_)
        exported_ = connection_.registerObject(AppBusNames::path, AppBusNames::interface, this,
                                               QDBusConnection::ExportScriptableSlots);
    return exported_;
}

bool AppBus::claimName() {
    // Like exportObject, a later call retries only while the name is not yet held.
    if (!owns_)
        owns_ = connection_.registerService(AppBusNames::service);
    return owns_;
}

void AppBus::releaseName() {
    if (owns_)
        connection_.unregisterService(AppBusNames::service);
    // owns_ is cleared even when the name was never held.
    owns_ = false;
}

QString AppBus::GrabText(const QDBusMessage& message) {
    return grabLater(target_.grab, message);
}

QString AppBus::GrabOtherText(const QDBusMessage& message) {
    return grabLater(target_.grabOther, message);
}

QString AppBus::grabLater(const std::function<QCoro::Task<QString>(std::stop_token)>& grab,
                          const QDBusMessage& message) {
    // An empty callback is answered at once with NotSupported.
    if (!grab) {
        replyNow(connection_, message, notSupported(message));
        return {};
    }
    message.setDelayedReply(true);
    // A caller that leaves the bus (its command was interrupted) ends the pick with it.
    auto [stop, finished] = callerStop(message);
    // The work holds the shared stop_source, keeping it alive until the task ends even after the
    // watcher is gone.
    auto work = [grab, stop] { return grab(stop->get_token()); };
    answerLater(connection_, message, std::move(work), std::move(finished));
    // The returned string is ignored because the reply was marked delayed.
    return {};
}

std::pair<std::shared_ptr<std::stop_source>, std::function<void()>> AppBus::callerStop(const QDBusMessage& message) {
    // Shared between the watcher's slot and the work, so both see the same source.
    auto stop = std::make_shared<std::stop_source>();
    QPointer<QDBusServiceWatcher> watcher;
    // A message with no sender name gets no watcher, and its stop is never requested.
    if (!message.service().isEmpty()) {
        watcher = new QDBusServiceWatcher(message.service(), connection_, QDBusServiceWatcher::WatchForUnregistration,
                                          this);
        connect(watcher, &QDBusServiceWatcher::serviceUnregistered, this, [stop] { stop->request_stop(); });
    }
    // The watcher is a child of this object; the QPointer lets cleanup skip one that is already
    // deleted.
    return {stop, [watcher] {
                if (watcher)
                    watcher->deleteLater();
            }};
}

QString AppBus::ReadText(const QStringList& paths, const QDBusMessage& message) {
    // Support is checked before the paths, so an instance without reading answers NotSupported
    // even for bad paths.
    if (!target_.read) {
        replyNow(connection_, message, notSupported(message));
        return {};
    }
    const std::optional<QList<QUrl>> urls = localFiles(paths);
    // A list that localFiles rejects and an empty list both get the invalid-args reply.
    if (!urls || urls->isEmpty()) {
        refuseFiles(connection_, message);
        return {};
    }
    message.setDelayedReply(true);
    // A caller that leaves the bus (Ctrl-C on the command) stops its reading.
    auto [stop, finished] = callerStop(message);
    auto work = [read = target_.read, files = *urls, stop] { return read(files, stop->get_token()); };
    answerLater(connection_, message, std::move(work), std::move(finished));
    return {};
}

QString AppBus::ReadCode(const QString& path, const QDBusMessage& message) {
    if (!target_.code) {
        replyNow(connection_, message, notSupported(message));
        return {};
    }
    const std::optional<QUrl> url = localFile(path);
    if (!url) {
        refuseFiles(connection_, message);
        return {};
    }
    message.setDelayedReply(true);
    // Reading a code takes no stop token, so no watcher is made and finished is left empty.
    auto work = [code = target_.code, file = *url] { return code(file); };
    answerLater(connection_, message, std::move(work), {});
    return {};
}

void AppBus::CopyText(const QStringList& uris, const QByteArray& bytes, const QString& mimeType,
                      const QDBusMessage& message) {
    // The board is built from the URIs or the bytes with their MIME type; a missing board or one
    // with nothing readable is refused as a file error.
    const std::unique_ptr<Platform::MemoryPasteboard> board = AppBusArguments::copyTextBoard(uris, bytes, mimeType);
    // Checked here, since the caller has no other way to learn that nothing was read.
    if (!board || !ZantrelText::ImageInput::hasInput(*board)) {
        refuseFiles(connection_, message);
        return;
    }
    // The refusal is read before copyText runs, so it reflects the app's state before it was told.
    const std::optional<QString> busy = target_.refusal ? target_.refusal() : std::nullopt;
    // A missing callback and a false return both get the not-ready failure.
    if (!target_.copyText || !target_.copyText(*board)) {
        replyNow(connection_, message, message.createErrorReply(AppBusNames::failed, notReadyFailure().message));
        return;
    }
    // A busy app only beeps and shows its busy notice: the caller learns that nothing is read.
    if (busy) {
        replyNow(connection_, message, message.createErrorReply(AppBusNames::failed, *busy));
        return;
    }
    // Success is an empty reply; every path through CopyText answers at once.
    replyNow(connection_, message, message.createReply());
}

void AppBus::OpenFiles(const QStringList& uris, const QDBusMessage& message) {
    // Unlike ReadText, the paths are checked before support, and an empty list is accepted.
    const std::optional<QList<QUrl>> urls = localFiles(uris);
    if (!urls) {
        refuseFiles(connection_, message);
        return;
    }
    if (!target_.openFiles) {
        replyNow(connection_, message, notSupported(message));
        return;
    }
    // No reply is sent here, so QtDBus answers the void slot with an empty reply when it returns;
    // the same happens below when the app is not busy.
    if (urls->isEmpty())
        return;
    const std::optional<QString> busy = target_.refusal ? target_.refusal() : std::nullopt;
    // The files are handed over even when the app is busy; the caller then gets the busy text as a
    // failure.
    target_.openFiles(*urls);
    if (busy)
        replyNow(connection_, message, message.createErrorReply(AppBusNames::failed, *busy));
}

void AppBus::Reopen() {
    // Reopen and the two choose calls take no message, so QtDBus sends an empty reply; an empty
    // callback is skipped silently.
    if (target_.reopen)
        target_.reopen();
}

void AppBus::ChooseFiles() {
    if (target_.chooseFiles)
        target_.chooseFiles();
}

void AppBus::ChooseCodeFile() {
    if (target_.chooseCodeFile)
        target_.chooseCodeFile();
}

namespace AppBusClient {

namespace {

Answer failure(Failure::Kind kind, QString message) { return std::unexpected(Failure{kind, std::move(message)}); }

QCoro::Task<Answer> call(QDBusConnection bus, QString method, QVariantList arguments,
                         std::chrono::milliseconds timeout) {
    // Without a connection the caller learns of no instance, with the bus's last error as the
    // message.
    if (!bus.isConnected())
        co_return failure(Failure::Kind::noInstance, bus.lastError().message());
    QDBusMessage message =
        QDBusMessage::createMethodCall(AppBusNames::service, AppBusNames::path, AppBusNames::interface, method);
    message.setArguments(arguments);
    // Auto-start is off so the call never launches a new instance; an absent owner shows up as an
    // error reply instead.
    message.setAutoStartService(false);
    // The timeout goes in as milliseconds cast to int; actionTimeout's 10 minutes is 600000. The
    // wait is skipped when the call has already finished.
    QDBusPendingCallWatcher watcher(bus.asyncCall(message, static_cast<int>(timeout.count())));
    if (!watcher.isFinished())
        co_await qCoro(&watcher, &QDBusPendingCallWatcher::finished);
    const QDBusMessage reply = watcher.reply();
    if (reply.type() == QDBusMessage::ErrorMessage) {
        const QString name = reply.errorName();
        // A missing name, a name with no owner or a missing object all mean no instance is
        // running.
        if (name == QDBusError::errorString(QDBusError::ServiceUnknown) ||
            name == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner") ||
            name == QDBusError::errorString(QDBusError::UnknownObject))
            co_return failure(Failure::Kind::noInstance, reply.errorMessage());
        // The app's own failure and its file refusal carry the message meant for the user.
        if (name == AppBusNames::failed || name == AppBusNames::invalidArgs)
            co_return failure(Failure::Kind::failed, reply.errorMessage());
        if (name == QDBusError::errorString(QDBusError::NoReply) ||
            name == QDBusError::errorString(QDBusError::Timeout))
            co_return failure(Failure::Kind::bus, QStringLiteral("the running app did not answer in time"));
        // Any other error is a bus failure, described by its message or, when that is empty, by
        // its name.
        co_return failure(Failure::Kind::bus, reply.errorMessage().isEmpty() ? name : reply.errorMessage());
    }
    if (reply.type() != QDBusMessage::ReplyMessage)
        co_return failure(Failure::Kind::bus, QStringLiteral("no answer from the running instance"));
    // Void replies carry no arguments, so value(0) is an invalid variant and the answer is an
    // empty string.
    co_return reply.arguments().value(0).toString();
}

// Resolved against this process's working directory, not the instance's.
QString absolute(const QString& path) { return QFileInfo(path).absoluteFilePath(); }

}  // namespace

bool instanceRunning(const QDBusConnection& bus) {
    // A blocking check that the name is registered; false also when there is no connection, no bus
    // interface, or an invalid reply.
    if (!bus.isConnected() || bus.interface() == nullptr)
        return false;
    const QDBusReply<bool> registered = bus.interface()->isServiceRegistered(AppBusNames::service);
    return registered.isValid() && registered.value();
}

QCoro::Task<bool> answers(QDBusConnection bus) {
    if (!bus.isConnected())
        co_return false;
    // Introspection is answered on the thread the object lives on: the app's GUI thread.
    QDBusMessage message = QDBusMessage::createMethodCall(AppBusNames::service, AppBusNames::path,
                                                          QStringLiteral("org.freedesktop.DBus.Introspectable"),
                                                          QStringLiteral("Introspect"));
    // With auto-start off and a 3 s probe timeout (3000 ms), only a reply message counts; any
    // error or timeout gives false.
    message.setAutoStartService(false);
    QDBusPendingCallWatcher watcher(
        bus.asyncCall(message, static_cast<int>(std::chrono::milliseconds(probeTimeout).count())));
    if (!watcher.isFinished())
        co_await qCoro(&watcher, &QDBusPendingCallWatcher::finished);
    co_return watcher.reply().type() == QDBusMessage::ReplyMessage;
}

QCoro::Task<Answer> grab(QDBusConnection bus, bool other) {
    // Grabs use actionTimeout, which leaves room for the pick and the reading after it.
    auto answer =
        call(std::move(bus), other ? QStringLiteral("GrabOtherText") : QStringLiteral("GrabText"), {}, actionTimeout);
    co_return co_await answer;
}

QCoro::Task<Answer> read(QDBusConnection bus, QStringList paths) {
    // Every path is made absolute before sending; the reading uses readTimeout.
    QStringList absolutePaths;
    for (const QString& path : paths)
        absolutePaths.append(absolute(path));
    auto answer = call(std::move(bus), QStringLiteral("ReadText"), {absolutePaths}, readTimeout);
    co_return co_await answer;
}

QCoro::Task<Answer> code(QDBusConnection bus, QString path) {
    auto answer = call(std::move(bus), QStringLiteral("ReadCode"), {absolute(path)}, readTimeout);
    co_return co_await answer;
}

QCoro::Task<Answer> openFiles(QDBusConnection bus, QList<QUrl> files) {
    // Files are sent as fully encoded URI strings with the short commandTimeout.
    QStringList uris;
    for (const QUrl& file : files)
        uris.append(file.toString(QUrl::FullyEncoded));
    auto answer = call(std::move(bus), QStringLiteral("OpenFiles"), {uris}, commandTimeout);
    co_return co_await answer;
}

QCoro::Task<Answer> reopen(QDBusConnection bus) {
    // Reopen and the two choose commands send no arguments and expect an empty answer.
    auto answer = call(std::move(bus), QStringLiteral("Reopen"), {}, commandTimeout);
    co_return co_await answer;
}

QCoro::Task<Answer> chooseFiles(QDBusConnection bus) {
    auto answer = call(std::move(bus), QStringLiteral("ChooseFiles"), {}, commandTimeout);
    co_return co_await answer;
}

QCoro::Task<Answer> chooseCodeFile(QDBusConnection bus) {
    auto answer = call(std::move(bus), QStringLiteral("ChooseCodeFile"), {}, commandTimeout);
    co_return co_await answer;
}

}  // namespace AppBusClient

}  // namespace Glyphnab
