#pragma once

// Whether a panel will show the app's tray icon: a StatusNotifierItem host (Plasma's
// panel, waybar, GNOME with an AppIndicator extension) or, on X11, an XEmbed tray. Asked
// without Qt's tray code, which decides once per process, at its first look, whether the
// desktop speaks StatusNotifierItem, and never looks again.

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QObject>

namespace Platform {

class TrayHost final : public QObject {
    Q_OBJECT
public:
    explicit TrayHost(QDBusConnection bus, QObject* parent = nullptr);

    // The one that follows the session bus, made on first use.
    static TrayHost& application();

    // A StatusNotifierItem host is registered with the watcher now.
    bool statusNotifierHost() const;
    // Some tray shows icons now: the above, or an XEmbed tray manager on X11.
    bool present() const;

Q_SIGNALS:
    // A watcher or a host came or went: ask again.
    void changed();

private Q_SLOTS:
    void hostRegistered();

private:
    QDBusConnection bus_;
    QDBusServiceWatcher watcher_;
};

}  // namespace Platform
