#pragma once

// The app's presence in the panel: a tray icon with a tooltip and a menu that is filled
// anew each time it opens. The icon shows while the preference `showIcon` is on; the
// global shortcuts work either way. A panel that speaks StatusNotifierItem draws the menu
// itself, at the icon; an XEmbed tray leaves it to the app. On Wayland the icon waits for
// such a panel, however late it comes.

#include "Glyphnab/shell/StatusMenu.h"

#include "ZantrelUI/design/Tokens.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class QMenu;
class QSystemTrayIcon;

namespace ZantrelUI {
class MenuKeyStyle;
}

namespace Platform {
class TrayHost;
}

namespace Glyphnab {

class GlyphnabModel;
class HotKeyBindings;

class StatusController final : public QObject {
    Q_OBJECT
public:
    // Key names come from the current keyboard layout unless `keyName` is given.
    // `host` tells of the panel; the session's own when none is given.
    StatusController(GlyphnabModel& model, std::function<void()> openSettings,
                     StatusMenu::KeyName keyName = {}, QObject* parent = nullptr,
                     Platform::TrayHost* host = nullptr);
    ~StatusController() override;

    // The registered hot keys, whose refused shortcuts the menu shows as such.
    void setHotKeyBindings(const HotKeyBindings* bindings);

    QMenu& menu() const { return *menu_; }
    // The tray icon; none while a Wayland session has no panel to show it.
    QSystemTrayIcon* item() const { return item_.get(); }
    // Whether the panel draws the menu (it was handed to the tray, over DBusMenu).
    bool menuExported() const { return exported_; }
    // What the preference asks for, whether or not the desktop has a tray to show it in.
    bool iconShown() const { return shown_; }
    // Whether a panel shows the icon now (it is wanted, and there is a tray).
    bool iconOnPanel() const;
    // Runs `then` once the panel has answered whether it shows the icon: now, if it has.
    void whenPanelKnown(std::function<void()> then);
    // The shade the icon is drawn in now; none before the first look at the panel.
    std::optional<ZantrelUI::ColorScheme> shade() const { return shade_; }
    // Looks at the panel under the icon again and redraws the icon when its shade changes.
    void followPanel();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuildMenu();
    void follow();
    // Makes the tray icon once a panel can show it.
    void placeItem();

    GlyphnabModel& model_;
    std::function<void()> openSettings_;
    StatusMenu::KeyName keyName_;
    QPointer<const HotKeyBindings> bindings_;
    std::unique_ptr<ZantrelUI::MenuKeyStyle> keyStyle_;  // outlives the menu that draws with it
    std::unique_ptr<QMenu> menu_;
    Platform::TrayHost& host_;
    std::unique_ptr<QSystemTrayIcon> item_;
    bool exported_ = false;
    bool shown_ = false;
    std::optional<ZantrelUI::ColorScheme> shade_;
};

}  // namespace Glyphnab
