/*
 * Plays the desktop portal on a private bus for tests. Every call under
 * /org/freedesktop/portal/desktop and its sub-paths reaches handleMessage, which records the
 * member and dispatches on it. Requests go through respond, which answers with a request path and
 * then emits a Response signal, unless answers is off, in which case the request waits for
 * answerLate. Version queries go through answerOffer, either at once or after offerDelay. activate
 * and changeTriggers emit signals for the session made by the last CreateSession. seen_ is read
 * from the test thread, so it is changed and copied under lock_.
 */
#include "tests/platform/FakePortal.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDir>
#include <QMutexLocker>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <utility>

#include "platform/portal/PortalRequest.h"

using Platform::Portal::ShortcutEntry;
using Platform::Portal::ShortcutList;

FakePortal::FakePortal(QDBusConnection bus) : bus_(std::move(bus)) {
    qDBusRegisterMetaType<ShortcutEntry>();
    // Registered so qdbus_cast can unpack the shortcut list of BindShortcuts and the list can be
    // sent back in results and signals.
    qDBusRegisterMetaType<ShortcutList>();
    // SubPath lets request and session paths below the portal object reach handleMessage too.
    serving_ = bus_.registerVirtualObject(QStringLiteral("/org/freedesktop/portal/desktop"), this,
                                          QDBusConnection::SubPath) &&
               bus_.registerService(QStringLiteral("org.freedesktop.portal.Desktop"));
}

FakePortal::~FakePortal() {
    bus_.unregisterObject(QStringLiteral("/org/freedesktop/portal/desktop"), QDBusConnection::UnregisterTree);
    bus_.unregisterService(QStringLiteral("org.freedesktop.portal.Desktop"));
}

FakePortal::Seen FakePortal::seen() const {
    const QMutexLocker guard(&lock_);
    return seen_;
}

QString FakePortal::introspect(const QString&) const {
    return {};
}

void FakePortal::respond(const QDBusMessage& call, const QVariantMap& options, const QVariantMap& results) {
    // The request path is built from the caller's bus name and its handle_token. The client gets
    // that path in the reply before any Response signal is sent on it.
    const QString path = Platform::Portal::requestPath(call.service(), options.value(QStringLiteral("handle_token")).toString());
    bus_.send(call.createReply(QVariant::fromValue(QDBusObjectPath(path))));
    // An unanswered request keeps only its path, member and options, so a second unanswered
    // request replaces the first.
    if (!answers) {
        latePath_ = path;
        lateMember_ = call.member();
        lateOptions_ = options;
        return;
    }
    QDBusMessage response =
        QDBusMessage::createSignal(path, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
    response << code << results;
    bus_.send(response);
}

void FakePortal::answerOffer(const QDBusMessage& question) {
    const QString interface = question.arguments().value(0).toString();
    // The first argument of Properties.Get is the interface name. FileChooser is always offered,
    // while the other two are offered only when their flags are set, each as version 1.
    if ((interface == u"org.freedesktop.portal.Screenshot" && offersScreenshots) ||
        interface == u"org.freedesktop.portal.FileChooser" ||
        (interface == u"org.freedesktop.portal.GlobalShortcuts" && offersShortcuts)) {
        bus_.send(question.createReply(QVariant::fromValue(QDBusVariant(uint(1)))));
    } else {
        bus_.send(question.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"),
                                            QStringLiteral("No such interface")));
    }
}

bool FakePortal::handleMessage(const QDBusMessage& message, const QDBusConnection&) {
    const QString member = message.member();
    {
        const QMutexLocker guard(&lock_);
        // Every member is recorded, including ones that end in UnknownMethod.
        seen_.calls.append(member);
    }
    const QList<QVariant> args = message.arguments();
    if (message.interface() == u"org.freedesktop.DBus.Properties" && member == u"Get") {
        if (offerDelay <= std::chrono::milliseconds::zero()) {
            answerOffer(message);
            return true;
        }
        {
            const QMutexLocker guard(&lock_);
            // offersOut_ counts the queries still waiting on their timer, and mostOffersOut keeps
            // the peak: three Gets within one delay give 3.
            seen_.mostOffersOut = std::max(seen_.mostOffersOut, ++offersOut_);
        }
        // The timer runs in this object's thread, and each query gets its own answer after its own
        // delay.
        QTimer::singleShot(offerDelay, this, [this, message] {
            {
                const QMutexLocker guard(&lock_);
                --offersOut_;
            }
            answerOffer(message);
        });
        return true;
    }
    if (message.interface() == u"org.freedesktop.portal.Request" && member == u"Close") {
        const QMutexLocker guard(&lock_);
        seen_.closed.append(message.path());
        bus_.send(message.createReply());
        return true;
    }
    if (member == u"OpenFile") {
        const QVariantMap options = qdbus_cast<QVariantMap>(args.value(2));
        {
            const QMutexLocker guard(&lock_);
            seen_.openFileTitle = args.value(1).toString();
            seen_.openFileOptions = options;
        }
        respond(message, options, {{QStringLiteral("uris"), chosen}});
        return true;
    }
    if (member == u"Screenshot") {
        const QVariantMap options = qdbus_cast<QVariantMap>(args.value(1));
        QVariantMap results;
        {
            const QMutexLocker guard(&lock_);
            seen_.screenshotOptions = options;
        }
        // A required folder that is missing gives response code 1 for this call only, with no
        // results; code is restored afterwards.
        if (needsFolder && !QDir(pictureFolder).exists()) {
            const uint given = code;
            code = 1;
            respond(message, options, results);
            code = given;
            return true;
        }
        // An unanswered request has saved nothing yet.
        if (!picture.isNull() && answers) {
            const QString file = QDir(pictureFolder).filePath(QStringLiteral("Screenshot.png"));
            picture.save(file, "PNG");
            results.insert(QStringLiteral("uri"), QUrl::fromLocalFile(file).toString());
        }
        {
            const QMutexLocker guard(&lock_);
            seen_.screenshotOptions = options;
        }
        respond(message, options, results);
        return true;
    }
    if (member == u"CreateSession") {
        const QVariantMap options = qdbus_cast<QVariantMap>(args.value(0));
        // Each session gets a new number: the first is .../s1, the next .../s2.
        const QString session = QStringLiteral("/org/freedesktop/portal/desktop/session/test/s%1").arg(++sessions_);
        {
            const QMutexLocker guard(&lock_);
            seen_.session = session;
        }
        respond(message, options, {{QStringLiteral("session_handle"), session}});
        return true;
    }
    if (member == u"BindShortcuts") {
        const ShortcutList list = qdbus_cast<ShortcutList>(args.value(1));
        const QVariantMap options = qdbus_cast<QVariantMap>(args.value(3));
        ShortcutList reported;
        // Each entry is a copy, so seen_.bound keeps the list as the client sent it, without the
        // added trigger descriptions.
        for (ShortcutEntry entry : list) {
            const auto trigger = triggers.find(entry.id);
            if (trigger != triggers.end())
                entry.options.insert(QStringLiteral("trigger_description"), trigger->second);
            // Without reportsShortcuts the response carries an empty shortcuts list.
            if (reportsShortcuts)
                reported.append(entry);
        }
        {
            const QMutexLocker guard(&lock_);
            seen_.bound = list;
        }
        respond(message, options, {{QStringLiteral("shortcuts"), QVariant::fromValue(reported)}});
        return true;
    }
    bus_.send(message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"), member));
    return true;
}

void FakePortal::answerLate() {
    // With no request pending, nothing is sent.
    if (latePath_.isEmpty())
        return;
    QVariantMap results;
    if (lateMember_ == u"Screenshot" && !picture.isNull()) {
        const QString file = QDir(pictureFolder).filePath(QStringLiteral("Late.png"));
        picture.save(file, "PNG");
        results.insert(QStringLiteral("uri"), QUrl::fromLocalFile(file).toString());
    }
    // Taking the path also clears it, so a second answerLate sends nothing. The response uses
    // whatever code holds now.
    QDBusMessage response = QDBusMessage::createSignal(std::exchange(latePath_, QString()),
                                                       QStringLiteral("org.freedesktop.portal.Request"),
                                                       QStringLiteral("Response"));
    response << code << results;
    bus_.send(response);
}

void FakePortal::activate(const QString& id) {
    QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/portal/desktop"),
                                                     QStringLiteral("org.freedesktop.portal.GlobalShortcuts"),
                                                     QStringLiteral("Activated"));
    // The signal carries the session of the last CreateSession, the shortcut id, a zero timestamp
    // and no options.
    signal << QVariant::fromValue(QDBusObjectPath(seen().session)) << id << qulonglong(0) << QVariantMap();
    bus_.send(signal);
}

void FakePortal::changeTriggers(const std::map<QString, QString>& changed) {
    ShortcutList list;
    // Each changed id gets one entry holding only its trigger_description, in the map's order of
    // ids.
    for (const auto& [id, trigger] : changed)
        list.append({id, {{QStringLiteral("trigger_description"), trigger}}});
    QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/portal/desktop"),
                                                     QStringLiteral("org.freedesktop.portal.GlobalShortcuts"),
                                                     QStringLiteral("ShortcutsChanged"));
    signal << QVariant::fromValue(QDBusObjectPath(seen().session)) << QVariant::fromValue(list);
    bus_.send(signal);
}
