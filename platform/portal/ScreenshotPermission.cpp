/*
 * Reads and removes the screenshot answer that the desktop portal's permission store keeps for
 * unsandboxed apps, using D-Bus calls awaited as coroutines. Both calls are built by storeCall for
 * the same service, object and interface, and name the same table and entry. A disconnected bus or
 * an error reply gives none or false rather than throwing.
 */
#include "platform/portal/ScreenshotPermission.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCall>

#include <QCoroDBusPendingCall>
#include <QMap>
#include <QStringList>

namespace Platform::Portal {
namespace {

const QString storeService = QStringLiteral("org.freedesktop.impl.portal.PermissionStore");
const QString storePath = QStringLiteral("/org/freedesktop/impl/portal/PermissionStore");
const QString table = QStringLiteral("screenshot");
const QString entry = QStringLiteral("screenshot");
// Apps outside a sandbox share the empty app id.
const QString unsandboxed = QString();

QDBusMessage storeCall(const QString& method) {
    return QDBusMessage::createMethodCall(storeService, storePath, storeService, method);
}

}  // namespace

QCoro::Task<KeptAnswer> keptScreenshotAnswer(QDBusConnection bus) {
    if (!bus.isConnected())
        co_return KeptAnswer::none;
    QDBusMessage lookup = storeCall(QStringLiteral("Lookup"));
    lookup << table << entry;
    const QDBusMessage reply = co_await bus.asyncCall(lookup);
    // (a{sas}v): the apps' answers, then data of the entry.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        co_return KeptAnswer::none;
    QMap<QString, QStringList> answers;
    reply.arguments().constFirst().value<QDBusArgument>() >> answers;
    // A missing key gives an empty list, which reads as none.
    const QStringList kept = answers.value(unsandboxed);
    // "no" is checked before "yes", so an entry holding both reads as deny.
    if (kept.contains(QStringLiteral("no")))
        co_return KeptAnswer::deny;
    if (kept.contains(QStringLiteral("yes")))
        co_return KeptAnswer::allow;
    co_return KeptAnswer::none;
}

QCoro::Task<bool> forgetScreenshotAnswer(QDBusConnection bus) {
    if (!bus.isConnected())
        co_return false;
    QDBusMessage remove = storeCall(QStringLiteral("DeletePermission"));
    // Only the unsandboxed apps' answer is removed from the entry, and any normal reply counts as
    // success.
    remove << table << entry << unsandboxed;
    const QDBusMessage reply = co_await bus.asyncCall(remove);
    co_return reply.type() == QDBusMessage::ReplyMessage;
}

}  // namespace Platform::Portal
