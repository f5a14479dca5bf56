#pragma once

// The app's main menu: the app menu (Settings…, Quit), Edit and Window. A Linux desktop has
// no menu bar of its own to put it in: the actions are attached to every ordinary window of
// the app as it appears, which makes the command keys (Ctrl-based) work in Settings,
// Onboarding and the grant panel. Where no tray icon shows (GNOME and sway have no tray, or
// the icon is turned off), nothing else opens Settings or quits, so those windows then also
// show the menus in a menu bar.

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace Glyphnab {

class MainMenu final : public QObject {
    Q_OBJECT
public:
    MainMenu(const QString& productName, std::function<void()> openSettings, QObject* parent = nullptr);
    ~MainMenu() override;

    // The app menu (titled with the product name), "Edit" and "Window", in that order.
    const QList<QMenu*>& menus() const { return menus_; }
    // Every item with a key, in menu order.
    QList<QAction*> actions() const;

    // Attaches the actions to each ordinary window of the application when it is shown.
    void install();
    // The same for one window now.
    void attach(QWidget* window) const;
    // Asked each time a window shows: whether it should carry the menu bar.
    void setMenuBarWanted(std::function<bool()> wanted) { barWanted_ = std::move(wanted); }
    // The menu bar a window carries, if any.
    static QMenuBar* menuBarOf(const QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeMenuBar(QWidget* window) const;

    QList<QMenu*> menus_;
    std::function<bool()> barWanted_;
};

}  // namespace Glyphnab
