/*
 * Picks the hot-key service for the session: X11 key grabs on the application's connection, or on
 * Wayland a deferred service whose real service is chosen without waiting. Otherwise it uses one
 * that registers nothing. The Wayland choice prefers Plasma's KGlobalAccel when it is running,
 * then the GlobalShortcuts portal when it is offered, then the empty service.
 */
#include "platform/hotkeys/HotKeyService.h"

#include "platform/hotkeys/DeferredHotKeyService.h"
#include "platform/hotkeys/KGlobalAccelHotKeyService.h"
#include "platform/hotkeys/PortalHotKeyService.h"
#include "platform/hotkeys/X11HotKeyService.h"
#include "platform/portal/PortalRequest.h"
#include "platform/portal/PortalShortcuts.h"
#include "platform/screen/ScreenService.h"

#include <QDBusConnection>
#include <QGuiApplication>

namespace Platform {
namespace {

// A desktop without global keys for apps: nothing registers, and nobody is blamed.
class NoHotKeyService final : public HotKeyService {
public:
    void installHandler(Pressed) override {}
    HotKeyStatus registerKey(std::uint16_t, std::uint32_t, std::uint32_t) override {
        // The answer is unavailable rather than refused, since no other program holds the keys.
        return HotKeyStatus::unavailable;
    }
    void unregisterKey(std::uint32_t) override {}
    HotKeyDesk desk() const override { return HotKeyDesk::none; }
};

}  // namespace

std::unique_ptr<HotKeyService> makeNoHotKeyService() {
    return std::make_unique<NoHotKeyService>();
}

namespace {

// Plasma's portal binds nothing for an app outside a sandbox; its own service does.
QCoro::Task<std::unique_ptr<HotKeyService>> waylandHotKeyService(QString appName) {
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (co_await plasmaGlobalAccelRuns(bus)) {
        // Falls back to the application name when no desktop file name is set.
        const QString component = QGuiApplication::desktopFileName().isEmpty() ? QCoreApplication::applicationName()
                                                                               : QGuiApplication::desktopFileName();
        co_return std::make_unique<KGlobalAccelHotKeyService>(bus, component, appName);
    }
    // Only an actual offer counts; any other answer from offerLater falls through to the empty
    // service.
    if (co_await Portal::offerLater(bus, QString::fromLatin1(Portal::shortcutsInterface)) == Portal::Offer::offered)
        co_return std::make_unique<PortalHotKeyService>(bus);
    co_return makeNoHotKeyService();
}

bool plasmaSession() {
    // XDG_CURRENT_DESKTOP is a colon-separated list, and KDE anywhere in it, in any case, counts:
    // "ubuntu:GNOME" splits into ubuntu and GNOME, so it is not Plasma.
    return qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(u':', Qt::SkipEmptyParts).contains(QStringLiteral("KDE"), Qt::CaseInsensitive);
}

}  // namespace

std::unique_ptr<HotKeyService> makeDesktopHotKeyService(const QString& appName) {
    switch (currentSession()) {
    case Session::x11:
        // Without an X11 link the switch breaks out to the empty service.
        if (const auto link = applicationX11Link())
            return std::make_unique<X11HotKeyService>(*link, true);
        break;
    case Session::wayland:
        return std::make_unique<DeferredHotKeyService>([appName] { return waylandHotKeyService(appName); },
                                                       plasmaSession() ? HotKeyDesk::grabs : HotKeyDesk::portal);
    case Session::none:
        break;
    }
    return makeNoHotKeyService();
}

}  // namespace Platform
