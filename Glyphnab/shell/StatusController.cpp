#include "Glyphnab/shell/StatusController.h"

#include "Glyphnab/model/GlyphnabModel.h"
#include "Glyphnab/shell/HotKeyBindings.h"
#include "Glyphnab/shell/StatusIcon.h"
#include "GlyphnabCore/Words.h"
#include "ZantrelUI/desktop/KeyboardLayout.h"
#include "ZantrelUI/desktop/MenuKeyStyle.h"
#include "platform/async/MainThread.h"
#include "platform/desktop/TrayHost.h"
#include "platform/log/Log.h"
#include "platform/screen/DesktopWatch.h"
#include "platform/screen/X11Capture.h"
#include "platform/screen/X11TrayColors.h"

#include <QApplication>
#include <QCursor>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QEvent>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>

#include <chrono>

namespace Glyphnab {
namespace {

const Platform::Logger& log() {
    static const Platform::Logger logger(QStringLiteral("status"));
    return logger;
}

// A tray places a new icon a moment after it is shown, or after the tray itself appears.
constexpr std::chrono::milliseconds firstPanelLook{700};

bool onWayland() { return QGuiApplication::platformName().startsWith(u"wayland"); }

// Panels that speak StatusNotifierItem tint a symbolic icon named by the theme themselves;
// the drawn shades stand in where the theme lacks it.
QIcon trayIcon(ZantrelUI::ColorScheme shade, bool tintedByPanel) {
    const QIcon drawn = statusTrayIcon(shade);
    if (!tintedByPanel)
        return drawn;
    const QString bundleId = QGuiApplication::desktopFileName();
    return bundleId.isEmpty() ? drawn : QIcon::fromTheme(bundleId + QStringLiteral("-symbolic"), drawn);
}

}  // namespace

StatusController::StatusController(GlyphnabModel& model, std::function<void()> openSettings,
                                   StatusMenu::KeyName keyName, QObject* parent, Platform::TrayHost* host)
    : QObject(parent),
      model_(model),
      openSettings_(std::move(openSettings)),
      keyName_(keyName ? std::move(keyName)
                       : StatusMenu::KeyName([](std::uint16_t code) { return ZantrelUI::KeyboardLayout::name(code); })),
      keyStyle_(std::make_unique<ZantrelUI::MenuKeyStyle>()),
      menu_(std::make_unique<QMenu>()),
      host_(host != nullptr ? *host : Platform::TrayHost::application()) {
    Platform::assertMain();
    menu_->setStyle(keyStyle_.get());
    // Filled when it opens, never before (also when the panel asks for it over DBusMenu).
    connect(menu_.get(), &QMenu::aboutToShow, this, &StatusController::rebuildMenu);
    shown_ = model_.prefs().showIcon;
    placeItem();
    connect(&host_, &Platform::TrayHost::changed, this, &StatusController::placeItem);
    connect(&model_, &GlyphnabModel::prefsChanged, this, &StatusController::follow);
    // The icon's shade follows the panel: it is first known once the tray has placed the
    // icon, and changes with the desktop's theme or the tray's colours. The X server
    // tells of a tray that comes, goes or changes its colours, so nothing is polled.
    qApp->installEventFilter(this);
    if (Platform::DesktopWatch* desktop = Platform::DesktopWatch::application()) {
        connect(desktop, &Platform::DesktopWatch::trayChanged, this, [this] {
            followPanel();
            QTimer::singleShot(firstPanelLook, this, &StatusController::followPanel);
        });
    }
    QTimer::singleShot(firstPanelLook, this, &StatusController::followPanel);
}

StatusController::~StatusController() {
    qApp->removeEventFilter(this);
}

bool StatusController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange)
        followPanel();
    return QObject::eventFilter(watched, event);
}

void StatusController::placeItem() {
    Platform::assertMain();
    if (item_)
        return;  // Qt's icon registers again by itself with a panel that restarts
    // Qt decides at its first tray icon, once for the process, whether the panel speaks
    // StatusNotifierItem: none is made before the panel has answered. On Wayland there is
    // no other kind of tray: an icon made before the panel is up would never show, so none
    // is made until it is.
    if (!host_.known())
        return;
    exported_ = host_.statusNotifierHost();
    if (onWayland() && !exported_)
        return;
    item_ = std::make_unique<QSystemTrayIcon>();
    item_->setToolTip(GlyphnabCore::Words::menuIconTip(model_.appName()));
    if (exported_) {
        // The panel draws the menu at the icon. A menu the app popped up itself would be a
        // window of its own on Wayland, placed by the compositor, not at the icon.
        item_->setContextMenu(menu_.get());
    } else {
        // An XEmbed tray tells of clicks only: either button opens the app's own menu, at the
        // pointer, as the tooltip promises.
        connect(item_.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
            if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::Context)
                menu_->popup(QCursor::pos());
        });
    }
    shade_.reset();
    followPanel();
    item_->setVisible(shown_);
    if (shown_)
        log().info(u"tray icon placed, its menu %{public}s", exported_ ? QStringLiteral("drawn by the panel")
                                                                      : QStringLiteral("drawn by the app"));
}

void StatusController::followPanel() {
    Platform::assertMain();
    if (!item_)
        return;
    std::optional<ZantrelUI::ColorScheme> shade;
    if (const auto link = Platform::applicationX11Link()) {
        if (const auto foreground = Platform::trayForeground(*link)) {
            shade = shadeForForeground(*foreground);
        } else if (const QRect place = item_->geometry(); place.isValid() && item_->isVisible()) {
            const auto picture = Platform::captureRoot(*link, Platform::toDevicePixels(place));
            if (const auto panel = picture ? panelBehind(*picture) : std::nullopt)
                shade = shadeForPanel(*panel);
            else if (shade_)
                return;  // covered for now: keep the shade the panel had
        }
    }
    if (!shade)
        shade = ZantrelUI::systemColorScheme();
    if (shade == shade_)
        return;
    shade_ = shade;
    item_->setIcon(trayIcon(*shade, exported_));
}

bool StatusController::iconOnPanel() const { return shown_ && item_ && host_.present(); }

void StatusController::whenPanelKnown(std::function<void()> then) {
    if (host_.known()) {
        then();
        return;
    }
    auto once = std::make_shared<QMetaObject::Connection>();
    *once = connect(&host_, &Platform::TrayHost::changed, this, [this, once, then = std::move(then)] {
        if (!host_.known())
            return;
        disconnect(*once);
        then();
    });
}

void StatusController::setHotKeyBindings(const HotKeyBindings* bindings) {
    Platform::assertMain();
    bindings_ = bindings;
}

void StatusController::rebuildMenu() {
    Platform::assertMain();
    StatusMenu::rebuild(*menu_, model_, openSettings_, keyName_,
                        bindings_ ? bindings_->refused() : QSet<GlyphnabCore::Command>{});
}

void StatusController::follow() {
    Platform::assertMain();
    const bool show = model_.prefs().showIcon;
    if (show == shown_)
        return;
    shown_ = show;
    if (item_)
        item_->setVisible(show);
    // Without a tray only the shortcuts, opened files and the windows' menus reach the app:
    // say so.
    if (show && !host_.present())
        log().notice(u"no system tray for the status icon");
}

}  // namespace Glyphnab
