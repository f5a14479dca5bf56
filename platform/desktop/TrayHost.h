#pragma once

// Whether a panel will show the app's tray icon: a StatusNotifierItem host (Plasma's
// panel, waybar, GNOME with an AppIndicator extension) or, on X11, an XEmbed tray. Asked
// without Qt's tray code, which decides once per process, at its first look, whether the
// desktop speaks StatusNotifierItem, and never looks again. The panel is asked without
// waiting for it, as the host is made and whenever a watcher or a host comes or goes; a
// busy panel never holds up the app.

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QObject>

#include <cstdint>

namespace Platform {

class TrayHost final : public QObject {
    Q_OBJECT
public:
    explicit TrayHost(QDBusConnection bus, QObject* parent = nullptr);

    // The one that follows the session bus, made on first use.
    static TrayHost& application();

    // The panel has answered whether a StatusNotifierItem host is registered.
    bool known() const { return known_; }
    // A StatusNotifierItem host is registered with the watcher, as the panel last answered;
    // false until it has.
    bool statusNotifierHost() const { return host_; }
    // Some tray shows icons now: the above, or an XEmbed tray manager on X11.
    bool present() const;

Q_SIGNALS:
    // The panel answered, or an XEmbed tray came or went: ask again.
    void changed();

private Q_SLOTS:
    void ask();

private:
    QDBusConnection bus_;
    QDBusServiceWatcher watcher_;
    bool known_ = false;
    bool host_ = false;
    std::uint64_t asked_ = 0;
};

}  // namespace Platform
