#include "platform/desktop/TrayHost.h"

#include "platform/screen/DesktopWatch.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QGuiApplication>

namespace Platform {
namespace {

const QString watcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString watcherPath = QStringLiteral("/StatusNotifierWatcher");

// A panel that hangs must not hang the app's start.
constexpr int answerLimitMs = 1000;

}  // namespace

TrayHost::TrayHost(QDBusConnection bus, QObject* parent)
    : QObject(parent), bus_(std::move(bus)), watcher_(watcherService, bus_) {
    connect(&watcher_, &QDBusServiceWatcher::serviceOwnerChanged, this, &TrayHost::changed);
    // A panel registers its host a moment after its watcher is up.
    bus_.connect(watcherService, watcherPath, watcherService, QStringLiteral("StatusNotifierHostRegistered"), this,
                 SLOT(hostRegistered()));
    if (DesktopWatch* desktop = DesktopWatch::application())
        connect(desktop, &DesktopWatch::trayChanged, this, &TrayHost::changed);
}

TrayHost& TrayHost::application() {
    static TrayHost* host = new TrayHost(QDBusConnection::sessionBus(), QCoreApplication::instance());
    return *host;
}

void TrayHost::hostRegistered() { Q_EMIT changed(); }

bool TrayHost::statusNotifierHost() const {
    if (!bus_.isConnected() || bus_.interface() == nullptr || !bus_.interface()->isServiceRegistered(watcherService))
        return false;
    QDBusMessage get = QDBusMessage::createMethodCall(watcherService, watcherPath,
                                                      QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    get << watcherService << QStringLiteral("IsStatusNotifierHostRegistered");
    const QDBusMessage reply = bus_.call(get, QDBus::Block, answerLimitMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return false;
    return qvariant_cast<QDBusVariant>(reply.arguments().constFirst()).variant().toBool();
}

bool TrayHost::present() const {
    if (statusNotifierHost())
        return true;
    const DesktopWatch* desktop = DesktopWatch::application();
    return desktop != nullptr && desktop->trayManager() != 0;
}

}  // namespace Platform
