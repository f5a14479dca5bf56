/*
 * Carries out the portal's request pattern. ResponseCatcher subscribes to the Response signal at
 * the predicted request path before the call goes out. request then races that signal against a
 * detached timer coroutine and the caller's stop token, and either of those makes the catcher emit
 * finished. A caught answer is returned, a stop closes the request, and a timeout releases the
 * catcher, which lives up to ten minutes to pass a late answer on. offer and its variants read an
 * interface's "version" property to tell a present, missing or busy portal apart.
 */
#include "platform/portal/PortalRequest.h"

#include "platform/async/Clock.h"

#include <QCoroDBusPendingCall>
#include <QCoroSignal>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QObject>
#include <QPointer>
#include <QRandomGenerator>
#include <QTimer>

#include <memory>
#include <stop_token>

namespace Platform::Portal {
namespace {

// Catches the Response signal of one request object, or the end of the time limit.
class ResponseCatcher final : public QObject {
    Q_OBJECT
public:
    // The subscription is made in the constructor, so it exists before the call is sent;
    // listening_ records whether the bus accepted it.
    ResponseCatcher(QDBusConnection bus, QString objectPath) : bus_(std::move(bus)), path_(std::move(objectPath)) {
        listening_ = bus_.connect(QString::fromLatin1(service), path_, QStringLiteral("org.freedesktop.portal.Request"),
                                  QStringLiteral("Response"), this, SLOT(onResponse(uint, QVariantMap)));
    }
    ~ResponseCatcher() override { stopListening(); }

    bool listening() const { return listening_; }
    // A path equal to the current one changes nothing. Otherwise the old match is dropped before
    // the new one is made, so the catcher listens on one path at a time.
    void moveTo(const QString& objectPath) {
        if (objectPath == path_)
            return;
        stopListening();
        path_ = objectPath;
        listening_ = bus_.connect(QString::fromLatin1(service), path_, QStringLiteral("org.freedesktop.portal.Request"),
                                  QStringLiteral("Response"), this, SLOT(onResponse(uint, QVariantMap)));
    }
    const QString& objectPath() const { return path_; }
    // Set by the first Response only; onResponse ignores any that follow.
    std::optional<Response> response;

    // Also when the limit passes before anyone waits for `finished` (while the call itself
    // is still being answered): the wait then does not begin.
    void timeUp() {
        timedOut = true;
        Q_EMIT finished();
    }
    bool timedOut = false;

    // The caller no longer waits: a late answer goes to `late`, and the catcher goes with
    // the answer, or after `life` at the latest.
    void release(std::function<void(const Response&)> late, std::chrono::milliseconds life) {
        late_ = std::move(late);
        released_ = true;
        // The deletion timer is parented to the catcher, so an answer that comes first and deletes
        // the catcher takes the timer with it.
        QTimer::singleShot(life, this, &QObject::deleteLater);
    }

Q_SIGNALS:
    void finished();

public Q_SLOTS:
    // While request still waits, the answer only wakes it through finished. After release the
    // answer goes to late_, and the catcher then deletes itself because nothing else owns it.
    void onResponse(uint code, const QVariantMap& results) {
        if (response)
            return;
        response = Response{code, results};
        if (!released_) {
            Q_EMIT finished();
            return;
        }
        if (late_)
            late_(*response);
        deleteLater();
    }

private:
    // Disconnecting needs the same service, path, interface, signal and slot as the connect, or
    // the match would stay.
    void stopListening() {
        if (listening_)
            bus_.disconnect(QString::fromLatin1(service), path_, QStringLiteral("org.freedesktop.portal.Request"),
                            QStringLiteral("Response"), this, SLOT(onResponse(uint, QVariantMap)));
        listening_ = false;
    }

    QDBusConnection bus_;
    QString path_;
    bool listening_ = false;
    bool released_ = false;
    std::function<void(const Response&)> late_;
};

// How long a released catcher listens for a late answer: the desktop's own prompt gives
// up long before.
constexpr std::chrono::minutes lateLife{10};

// The QPointer covers a catcher already deleted. timeUp fires only when sleep returns true and the
// catcher still exists; request stops the timer once it is done with the catcher.
QCoro::Task<void> timeLimit(std::chrono::nanoseconds limit, std::stop_token stop, QPointer<ResponseCatcher> catcher) {
    const bool slept = co_await Clock::shared().sleep(limit, stop);
    if (slept && catcher)
        catcher->timeUp();
}

// The Close call is sent without waiting for or checking its reply.
void close(QDBusConnection& bus, const QString& objectPath) {
    bus.asyncCall(QDBusMessage::createMethodCall(QString::fromLatin1(service), objectPath,
                                                 QStringLiteral("org.freedesktop.portal.Request"),
                                                 QStringLiteral("Close")));
}

}  // namespace

// For the unique name ":1.42" and token "t" this gives
// "/org/freedesktop/portal/desktop/request/1_42/t".
QString requestPath(const QString& uniqueName, const QString& token) {
    QString sender = uniqueName;
    if (sender.startsWith(u':'))
        sender.remove(0, 1);
    sender.replace(u'.', u'_');
    return QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
}

// The suffix is a random unsigned 32-bit number in decimal, so the token holds only letters,
// digits and underscores. It is unique only by chance.
QString newToken() {
    return QStringLiteral("glyphnab_%1").arg(QRandomGenerator::global()->generate());
}

namespace {

QDBusMessage versionOf(const QString& interface) {
    QDBusMessage get = QDBusMessage::createMethodCall(QString::fromLatin1(service), QString::fromLatin1(path),
                                                      QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    get << interface << QStringLiteral("version");
    return get;
}

// Only the three timeout errors count as silent. Any other error, such as an unknown service or
// property, counts as absent.
Offer offerIn(const QDBusMessage& reply) {
    if (reply.type() == QDBusMessage::ReplyMessage)
        return Offer::offered;
    const QString error = reply.errorName();
    if (error == u"org.freedesktop.DBus.Error.NoReply" || error == u"org.freedesktop.DBus.Error.Timeout" ||
        error == u"org.freedesktop.DBus.Error.TimedOut")
        return Offer::silent;
    return Offer::absent;
}

}  // namespace

Offer offer(const QDBusConnection& bus, const QString& interface, std::chrono::milliseconds limit) {
    if (!bus.isConnected())
        return Offer::absent;
    // This blocks the calling thread for up to `limit` milliseconds.
    return offerIn(bus.call(versionOf(interface), QDBus::Block, static_cast<int>(limit.count())));
}

QCoro::Task<Offer> offerLater(QDBusConnection bus, QString interface, std::chrono::milliseconds limit) {
    if (!bus.isConnected())
        co_return Offer::absent;
    const QDBusMessage reply = co_await bus.asyncCall(versionOf(interface), static_cast<int>(limit.count()));
    co_return offerIn(reply);
}

bool offers(const QDBusConnection& bus, const QString& interface, std::chrono::milliseconds limit) {
    return offer(bus, interface, limit) == Offer::offered;
}

QCoro::Task<std::expected<Response, RequestFailure>> request(QDBusConnection bus, QDBusMessage call, QString token,
                                                             std::chrono::nanoseconds limit, std::stop_token stop,
                                                             std::function<void(const Response&)> late) {
    using Kind = RequestFailure::Kind;
    if (!bus.isConnected())
        co_return std::unexpected(
            RequestFailure{Kind::refused, QStringLiteral("there is no session bus to reach the desktop portal")});
    // The path comes from the connection's own unique name, because that is where a current portal
    // answers for this token.
    auto catcher = std::make_unique<ResponseCatcher>(bus, requestPath(bus.baseService(), token));
    if (!catcher->listening())
        co_return std::unexpected(
            RequestFailure{Kind::refused, QStringLiteral("the desktop portal's answer cannot be listened for")});

    std::stop_source stopTimer;
    // The timer is started, not awaited, and before the call is sent, so `limit` also covers the
    // wait for the call's reply. If it fires during that wait, timedOut is set and the later wait
    // is skipped.
    timeLimit(limit, stopTimer.get_token(), catcher.get());
    // The caller's stop ends the wait as the limit does.
    std::stop_callback onStop(stop, [catcher = QPointer<ResponseCatcher>(catcher.get())] {
        if (catcher)
            QMetaObject::invokeMethod(catcher, &ResponseCatcher::timeUp, Qt::QueuedConnection);
    });
    QDBusPendingCall pending = bus.asyncCall(call);
    const QDBusMessage reply = co_await pending;
    // On an error reply the catcher's unique_ptr deletes it, and its destructor drops the
    // subscription.
    if (reply.type() != QDBusMessage::ReplyMessage) {
        stopTimer.request_stop();
        co_return std::unexpected(RequestFailure{
            Kind::refused, QStringLiteral("the desktop portal refused the request: %1").arg(reply.errorMessage())});
    }
    // Older portals answer on a path of their own choosing.
    if (!reply.arguments().isEmpty()) {
        const auto handle = qdbus_cast<QDBusObjectPath>(reply.arguments().constFirst());
        // The catcher is moved only when no answer has come yet, so an answer already caught at
        // the predicted path stands.
        if (!handle.path().isEmpty() && !catcher->response)
            catcher->moveTo(handle.path());
    }
    // The wait begins only when nothing has ended it yet; finished emitted before this point would
    // otherwise be missed and the wait would never end.
    if (!catcher->response && !catcher->timedOut && !stop.stop_requested())
        co_await qCoro(catcher.get(), &ResponseCatcher::finished);
    stopTimer.request_stop();
    // A caught answer wins even when the limit or a stop came in the same turn.
    if (catcher->response)
        co_return *catcher->response;
    if (stop.stop_requested()) {
        close(bus, catcher->objectPath());
        co_return std::unexpected(RequestFailure{Kind::cancelled, QStringLiteral("the request was cancelled")});
    }
    // Left open: the user may still answer the desktop's prompt, and that answer counts.
    catcher.release()->release(std::move(late), lateLife);
    co_return std::unexpected(RequestFailure{Kind::unanswered, QStringLiteral("the desktop portal did not answer in time")});
}

}  // namespace Platform::Portal

#include "PortalRequest.moc"
