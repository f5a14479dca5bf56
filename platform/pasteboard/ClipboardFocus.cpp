#include "platform/pasteboard/ClipboardFocus.h"

#include <QClipboard>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QRasterWindow>
#include <QThread>
#include <QTimer>

namespace Platform::ClipboardFocus {
namespace {

// Long enough for the several reads of one route, short enough to be a blink.
constexpr std::chrono::milliseconds afterLastRead{1000};
// The compositor hands the selection over with the focus; Qt may learn it a moment later.
constexpr std::chrono::milliseconds selectionSettles{150};

class FocusWindow final : public QRasterWindow {
public:
    FocusWindow() {
        setFlags(Qt::Window | Qt::FramelessWindowHint);
        setTitle(QGuiApplication::applicationDisplayName());
        resize(32, 32);
        closer_.setSingleShot(true);
        closer_.setInterval(afterLastRead);
        QObject::connect(&closer_, &QTimer::timeout, this, &QObject::deleteLater);
    }
    void keep() { closer_.start(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(QRect(QPoint(), size()), QGuiApplication::palette().window());
    }

private:
    QTimer closer_;
};

QPointer<FocusWindow>& current() {
    static QPointer<FocusWindow> window;
    return window;
}

// Runs the event loop until `signal` comes with `done` holding, or `limit` passes.
template <class Sender, class Signal, class Done>
void waitFor(const Sender* sender, Signal signal, Done done, std::chrono::milliseconds limit) {
    if (done())
        return;
    QEventLoop loop;
    QObject::connect(sender, signal, &loop, [&] {
        if (done())
            loop.quit();
    });
    QTimer::singleShot(limit, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace

bool hold(std::chrono::milliseconds limit) {
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (app == nullptr || QThread::currentThread() != app->thread())
        return false;
    QPointer<FocusWindow>& window = current();
    if (window && QGuiApplication::focusWindow() == window) {
        window->keep();
        return true;
    }
    if (QGuiApplication::focusWindow() != nullptr)
        return true;  // another window of the app has it, and the clipboard with it
    if (!window)
        window = new FocusWindow;  // deletes itself after the last read
    window->keep();
    window->show();
    window->requestActivate();
    const QPointer<FocusWindow> shown = window;
    waitFor(app, &QGuiApplication::focusWindowChanged,
            [&] { return shown && QGuiApplication::focusWindow() == shown; }, limit);
    if (!shown || QGuiApplication::focusWindow() != shown)
        return false;
    // The first look comes before the loop; any change after it is the selection arriving.
    waitFor(QGuiApplication::clipboard(), &QClipboard::dataChanged, [looks = 0]() mutable { return looks++ > 0; },
            selectionSettles);
    if (shown)
        shown->keep();
    return shown != nullptr;
}

}  // namespace Platform::ClipboardFocus
