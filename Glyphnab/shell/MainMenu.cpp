#include "Glyphnab/shell/MainMenu.h"

#include "GlyphnabCore/Words.h"
#include "ZantrelUI/desktop/StandardMenus.h"
#include "platform/async/MainThread.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QKeySequence>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

namespace Glyphnab {
namespace {

namespace Words = GlyphnabCore::Words;

QAction* item(QMenu* menu, const QString& title, const QKeySequence& keys, std::function<void()> run) {
    QAction* action = menu->addAction(ZantrelUI::StandardMenus::escapedTitle(title));
    action->setShortcut(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(action, &QAction::triggered, action, [run = std::move(run)] {
        Platform::assertMain();
        run();
    });
    return action;
}

// Edit commands go where the kit's menus send them: the focused widget or its parents.
std::function<void()> toFocusWidget(const char* slot) {
    return [slot] { ZantrelUI::StandardMenus::Responder::perform(slot); };
}

const QString menuBarName = QStringLiteral("mainMenuBar");

bool isOrdinaryWindow(const QWidget* widget) {
    if (!widget->isWindow())
        return false;
    const Qt::WindowType type = widget->windowType();
    return type == Qt::Window || type == Qt::Dialog;
}

}  // namespace

MainMenu::MainMenu(const QString& productName, std::function<void()> openSettings, QObject* parent)
    : QObject(parent) {
    auto* app = new QMenu(ZantrelUI::StandardMenus::escapedTitle(productName));
    item(app, Words::menuSettings(), QKeySequence(Qt::CTRL | Qt::Key_Comma), std::move(openSettings));
    app->addSeparator();
    item(app, Words::menuQuit(productName), QKeySequence(Qt::CTRL | Qt::Key_Q), [] { QCoreApplication::quit(); });

    // Fixed English words, as on the other desktops of the family.
    auto* edit = new QMenu(QStringLiteral("Edit"));
    item(edit, QStringLiteral("Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z), toFocusWidget("undo"));
    item(edit, QStringLiteral("Redo"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), toFocusWidget("redo"));
    edit->addSeparator();
    item(edit, QStringLiteral("Cut"), QKeySequence(Qt::CTRL | Qt::Key_X), toFocusWidget("cut"));
    item(edit, QStringLiteral("Copy"), QKeySequence(Qt::CTRL | Qt::Key_C), toFocusWidget("copy"));
    item(edit, QStringLiteral("Paste"), QKeySequence(Qt::CTRL | Qt::Key_V), toFocusWidget("paste"));
    item(edit, QStringLiteral("Select All"), QKeySequence(Qt::CTRL | Qt::Key_A), toFocusWidget("selectAll"));

    auto* window = new QMenu(QStringLiteral("Window"));
    item(window, QStringLiteral("Close"), QKeySequence(Qt::CTRL | Qt::Key_W), [] {
        if (QWidget* active = QApplication::activeWindow())
            active->close();
    });

    menus_ = {app, edit, window};
}

MainMenu::~MainMenu() { qDeleteAll(menus_); }

QList<QAction*> MainMenu::actions() const {
    QList<QAction*> all;
    for (const QMenu* menu : menus_)
        for (QAction* action : menu->actions())
            if (!action->isSeparator())
                all.append(action);
    return all;
}

void MainMenu::install() { qApp->installEventFilter(this); }

void MainMenu::attach(QWidget* window) const {
    const QList<QAction*> present = window->actions();
    for (QAction* action : actions())
        if (!present.contains(action))
            window->addAction(action);
    placeMenuBar(window);
}

QMenuBar* MainMenu::menuBarOf(const QWidget* window) {
    return window->findChild<QMenuBar*>(menuBarName, Qt::FindDirectChildrenOnly);
}

void MainMenu::placeMenuBar(QWidget* window) const {
    // Dialogs (a file chooser, a question) keep their own look; a window without a layout
    // has no room kept for a bar.
    QLayout* layout = window->layout();
    if (window->windowType() != Qt::Window || layout == nullptr)
        return;
    QMenuBar* bar = menuBarOf(window);
    const bool wanted = barWanted_ && barWanted_();
    if (!wanted) {
        if (bar != nullptr) {
            if (layout->menuBar() == bar)
                layout->setMenuBar(nullptr);
            delete bar;
        }
        return;
    }
    if (bar == nullptr) {
        bar = new QMenuBar(window);
        bar->setObjectName(menuBarName);
        // In the window, even where a desktop would take menu bars into a global one of its
        // own: such a desktop has a tray, and this bar is for those that have not.
        bar->setNativeMenuBar(false);
        for (QMenu* menu : menus_)
            bar->addMenu(menu);
    }
    // The window's layout is made anew each time its content is.
    if (layout->menuBar() != bar)
        layout->setMenuBar(bar);
    bar->show();
}

bool MainMenu::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (isOrdinaryWindow(widget))
            attach(widget);
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace Glyphnab
