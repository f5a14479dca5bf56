#include "platform/desktop/TrayHost.h"

#include "platform/screen/DesktopWatch.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QGuiApplication>

namespace Platform {
namespace {

const QString watcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString watcherPath = QStringLiteral("/StatusNotifierWatcher");

// A panel that does not answer this soon counts as none, until it tells of a host.
constexpr int answerLimitMs = 1000;

}  // namespace

TrayHost::TrayHost(QDBusConnection bus, QObject* parent)
    : QObject(parent), bus_(std::move(bus)), watcher_(watcherService, bus_) {
    connect(&watcher_, &QDBusServiceWatcher::serviceOwnerChanged, this, &TrayHost::ask);
    // A panel registers its host a moment after its watcher is up.
    bus_.connect(watcherService, watcherPath, watcherService, QStringLiteral("StatusNotifierHostRegistered"), this,
                 SLOT(ask()));
    if (DesktopWatch* desktop = DesktopWatch::application())
        connect(desktop, &DesktopWatch::trayChanged, this, &TrayHost::changed);
    ask();
}

TrayHost& TrayHost::application() {
    static TrayHost* host = new TrayHost(QDBusConnection::sessionBus(), QCoreApplication::instance());
    return *host;
}

void TrayHost::ask() {
    const std::uint64_t asked = ++asked_;
    if (!bus_.isConnected()) {
        known_ = true;
        host_ = false;
        Q_EMIT changed();
        return;
    }
    QDBusMessage get = QDBusMessage::createMethodCall(watcherService, watcherPath,
                                                      QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    get << watcherService << QStringLiteral("IsStatusNotifierHostRegistered");
    // Only a watcher that runs: one the bus would start could show nothing.
    get.setAutoStartService(false);
    auto* pending = new QDBusPendingCallWatcher(bus_.asyncCall(get, answerLimitMs), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [this, asked](QDBusPendingCallWatcher* answered) {
        answered->deleteLater();
        // An answer to an earlier question tells of a panel that has changed since.
        if (asked != asked_)
            return;
        const QDBusMessage reply = answered->reply();
        known_ = true;
        host_ = reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
                qvariant_cast<QDBusVariant>(reply.arguments().constFirst()).variant().toBool();
        Q_EMIT changed();
    });
}

bool TrayHost::present() const {
    if (statusNotifierHost())
        return true;
    const DesktopWatch* desktop = DesktopWatch::application();
    return desktop != nullptr && desktop->trayManager() != 0;
}

}  // namespace Platform
