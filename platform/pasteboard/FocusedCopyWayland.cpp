/*
 * Copies text on a compositor that accepts a selection only from the client with the keyboard,
 * over a connection of its own that briefly maps an invisible toplevel window. copy() builds one
 * Writer on its first call, and Writer::connect() binds the compositor, shm, xdg shell, seat and
 * data-device manager, then gets the keyboard and the data device. Each Writer::copy() opens the
 * window, dispatches until the keyboard's enter event records a serial for it, sets a new data
 * source as the selection with that serial and closes the window again. The source and copied_
 * outlive the call, and a socket notifier answers pastes from other clients until cancelled()
 * reports that another client took the clipboard.
 */
#include "platform/pasteboard/FocusedCopy.h"
#include "platform/pasteboard/WaylandClipboardIo.h"

#include "xdg-shell-client.h"

#include <wayland-client.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QThread>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <memory>
#include <optional>

namespace Platform::FocusedCopy {
namespace {

using Clock = std::chrono::steady_clock;

// Example: 8 by 8 pixels at 4 bytes each make a 256-byte buffer.
constexpr int side = 8;  // the window's pixels: transparent, so nothing blinks

// One connection for the app's life: whoever pastes asks this connection for the copy.
class Writer {
public:
    // The notifier goes first so no dispatch runs while proxies are destroyed; the window and
    // source go before the globals, and the display goes last.
    ~Writer() {
        notifier_.reset();
        closeWindow();
        if (source_ != nullptr)
            wl_data_source_destroy(source_);
        for (wl_proxy* proxy : {reinterpret_cast<wl_proxy*>(device_), reinterpret_cast<wl_proxy*>(keyboard_),
                                reinterpret_cast<wl_proxy*>(manager_), reinterpret_cast<wl_proxy*>(seat_),
                                reinterpret_cast<wl_proxy*>(shm_), reinterpret_cast<wl_proxy*>(shell_),
                                reinterpret_cast<wl_proxy*>(compositor_), reinterpret_cast<wl_proxy*>(registry_)})
            if (proxy != nullptr)
                wl_proxy_destroy(proxy);
        if (display_ != nullptr)
            wl_display_disconnect(display_);
    }

    // Three roundtrips: the first collects the globals, the second the seat's capabilities, the
    // third the first events of the new keyboard and device.
    bool connect() {
        display_ = wl_display_connect(nullptr);
        if (display_ == nullptr)
            return false;
        registry_ = wl_display_get_registry(display_);
        wl_registry_add_listener(registry_, &registryListener, this);
        // The window and the copy need every one of these globals, so a single missing one fails
        // the connection.
        if (wl_display_roundtrip(display_) < 0 || compositor_ == nullptr || shm_ == nullptr || shell_ == nullptr ||
            seat_ == nullptr || manager_ == nullptr)
            return false;
        xdg_wm_base_add_listener(shell_, &shellListener, this);
        wl_seat_add_listener(seat_, &seatListener, this);
        // A seat without a keyboard gives no window the focus (and asking it for one is an error).
        if (wl_display_roundtrip(display_) < 0 || (capabilities_ & WL_SEAT_CAPABILITY_KEYBOARD) == 0)
            return false;
        keyboard_ = wl_seat_get_keyboard(seat_);
        wl_keyboard_add_listener(keyboard_, &keyboardListener, this);
        device_ = wl_data_device_manager_get_data_device(manager_, seat_);
        if (wl_display_roundtrip(display_) < 0)
            return false;
        // Pastes come at any time, long after the copy.
        notifier_ = std::make_unique<QSocketNotifier>(wl_display_get_fd(display_), QSocketNotifier::Read);
        // Whenever the socket is readable, a zero-wait dispatch handles pastes and window events.
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(),
                         [this] { dispatchFor(std::chrono::milliseconds(0)); });
        // A paster that leaves before it has read the whole copy must not end the app.
        std::signal(SIGPIPE, SIG_IGN);
        return true;
    }

    bool copy(const QString& text, std::chrono::milliseconds limit) {
        if (broken_)
            return false;
        // Cleared so that only an enter for the window about to open counts.
        focusSerial_.reset();
        if (!openWindow())
            return false;
        const auto deadline = Clock::now() + limit;
        // Waits in slices until enter sets focusSerial_, each dispatch waiting at most the time
        // left. Example: with limit 3000 ms and focus given after 120 ms, the loop ends after the
        // dispatch that handles enter.
        while (!focusSerial_ && !broken_ && Clock::now() < deadline)
            dispatchFor(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()));
        bool copied = false;
        if (focusSerial_ && !broken_) {
            if (source_ != nullptr)
                wl_data_source_destroy(source_);
            source_ = wl_data_device_manager_create_data_source(manager_);
            wl_data_source_add_listener(source_, &sourceListener, this);
            for (const char* type : {"text/plain;charset=utf-8", "text/plain", "UTF8_STRING", "STRING", "TEXT"})
                wl_data_source_offer(source_, type);
            // Set before the selection request, since a send event may come during the roundtrip
            // below.
            copied_ = text.toUtf8();
            // The serial is the one the keyboard's enter gave for this window.
            wl_data_device_set_selection(device_, source_, *focusSerial_);
            copied = wl_display_roundtrip(display_) >= 0 && source_ != nullptr;  // not refused at once
        }
        // The keyboard goes back to the window that had it.
        closeWindow();
        // The flush sends the window's destroy requests now instead of leaving them until the next
        // dispatch.
        wl_display_flush(display_);
        return copied;
    }

private:
    // Builds a shared-memory buffer, a surface and an xdg toplevel; the buffer is attached only
    // when the first configure arrives.
    bool openWindow() {
        const int fd = memfd_create("glyphnab-copy", MFD_CLOEXEC);
        // The file is sized for side × side pixels of 4 bytes each: 256 bytes.
        if (fd < 0 || ftruncate(fd, side * side * 4) != 0) {
            if (fd >= 0)
                close(fd);
            return false;
        }
        // The pool and fd can go right after, because the buffer keeps the shared memory alive.
        wl_shm_pool* pool = wl_shm_create_pool(shm_, fd, side * side * 4);
        buffer_ = wl_shm_pool_create_buffer(pool, 0, side, side, side * 4, WL_SHM_FORMAT_ARGB8888);  // zeros: clear
        wl_shm_pool_destroy(pool);
        close(fd);
        surface_ = wl_compositor_create_surface(compositor_);
        xdgSurface_ = xdg_wm_base_get_xdg_surface(shell_, surface_);
        xdg_surface_add_listener(xdgSurface_, &xdgSurfaceListener, this);
        toplevel_ = xdg_surface_get_toplevel(xdgSurface_);
        xdg_toplevel_add_listener(toplevel_, &toplevelListener, this);
        const QByteArray appId = QGuiApplication::desktopFileName().toUtf8();
        if (!appId.isEmpty())
            xdg_toplevel_set_app_id(toplevel_, appId.constData());
        wl_surface_commit(surface_);  // the first configure comes for this
        // EAGAIN means the socket buffer is full, not a failure; the requests go out with the next
        // dispatch.
        return wl_display_flush(display_) >= 0 || errno == EAGAIN;
    }

    // Destroys the window children before parents and resets focusSerial_, so the next copy needs
    // a fresh enter.
    void closeWindow() {
        if (toplevel_ != nullptr)
            xdg_toplevel_destroy(toplevel_);
        if (xdgSurface_ != nullptr)
            xdg_surface_destroy(xdgSurface_);
        if (surface_ != nullptr)
            wl_surface_destroy(surface_);
        if (buffer_ != nullptr)
            wl_buffer_destroy(buffer_);
        toplevel_ = nullptr;
        xdgSurface_ = nullptr;
        surface_ = nullptr;
        buffer_ = nullptr;
        focusSerial_.reset();
    }

    // Handles what comes on the connection within `wait`: a paste asking for the copy, the
    // window's configure, the keyboard.
    void dispatchFor(std::chrono::milliseconds wait) {
        if (!broken_ && !WaylandClipboardIo::dispatchFor(display_, wait))
            broken_ = true;  // the compositor ended the connection
        // Once broken, the notifier is disabled so a dead socket does not keep waking the event
        // loop.
        if (broken_ && notifier_)
            notifier_->setEnabled(false);
    }

    static void global(void* data, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t) {
        auto* self = static_cast<Writer*>(data);
        // Binds only when the interface name matches and returns null otherwise, so the else-if
        // chain falls through to the next candidate.
        const auto bind = [&](const wl_interface& wanted, std::uint32_t version) {
            return std::strcmp(interface, wanted.name) == 0 ? wl_registry_bind(registry, name, &wanted, version) : nullptr;
        };
        // At most one branch matches each global; only the first seat is bound, because later ones
        // fail the null check.
        if (void* compositor = bind(wl_compositor_interface, 1))
            self->compositor_ = static_cast<wl_compositor*>(compositor);
        else if (void* shm = bind(wl_shm_interface, 1))
            self->shm_ = static_cast<wl_shm*>(shm);
        else if (void* shell = bind(xdg_wm_base_interface, 1))
            self->shell_ = static_cast<xdg_wm_base*>(shell);
        else if (void* manager = bind(wl_data_device_manager_interface, 1))
            self->manager_ = static_cast<wl_data_device_manager*>(manager);
        else if (self->seat_ == nullptr)
            if (void* seat = bind(wl_seat_interface, 1))
                self->seat_ = static_cast<wl_seat*>(seat);
    }
    static void globalRemove(void*, wl_registry*, std::uint32_t) {}

    // The shell pings its clients and expects the serial back.
    static void ping(void*, xdg_wm_base* shell, std::uint32_t serial) { xdg_wm_base_pong(shell, serial); }
    // Acknowledging the configure, then attaching the clear buffer and committing, maps the
    // window, which can then get the keyboard.
    static void configure(void* data, xdg_surface* surface, std::uint32_t serial) {
        auto* self = static_cast<Writer*>(data);
        xdg_surface_ack_configure(surface, serial);
        wl_surface_attach(self->surface_, self->buffer_, 0, 0);
        wl_surface_commit(self->surface_);
    }
    static void toplevelConfigure(void*, xdg_toplevel*, std::int32_t, std::int32_t, wl_array*) {}
    static void toplevelClose(void*, xdg_toplevel*) {}

    static void capabilities(void* data, wl_seat*, std::uint32_t capabilities) {
        static_cast<Writer*>(data)->capabilities_ = capabilities;
    }

    // The keymap fd is closed unread: no keys are handled.
    static void keymap(void*, wl_keyboard*, std::uint32_t, std::int32_t fd, std::uint32_t) { close(fd); }
    // Only an enter on this writer's own surface counts; its serial is the one copy() sets the
    // selection with.
    static void enter(void* data, wl_keyboard*, std::uint32_t serial, wl_surface* surface, wl_array*) {
        auto* self = static_cast<Writer*>(data);
        if (surface != nullptr && surface == self->surface_)
            self->focusSerial_ = serial;
    }
    static void leave(void*, wl_keyboard*, std::uint32_t, wl_surface*) {}
    static void key(void*, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) {}
    static void modifiers(void*, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t,
                          std::uint32_t) {}

    static void target(void*, wl_data_source*, const char*) {}
    // A paste of the app's copy gets copied_ through fd, whichever text type it asked for.
    static void send(void* data, wl_data_source*, const char*, std::int32_t fd) {
        WaylandClipboardIo::hand(fd, static_cast<Writer*>(data)->copied_);
    }
    // Another client took the clipboard, or the compositor refused the copy.
    static void cancelled(void* data, wl_data_source* source) {
        auto* self = static_cast<Writer*>(data);
        // source_ and copied_ are cleared only when the cancelled source is the current one.
        wl_data_source_destroy(source);
        if (self->source_ == source) {
            self->source_ = nullptr;
            self->copied_.clear();
        }
    }

    static constexpr wl_registry_listener registryListener{&global, &globalRemove};
    static constexpr xdg_wm_base_listener shellListener{&ping};
    static constexpr xdg_surface_listener xdgSurfaceListener{&configure};
    static constexpr xdg_toplevel_listener toplevelListener{&toplevelConfigure, &toplevelClose, nullptr, nullptr};
    static constexpr wl_seat_listener seatListener{&capabilities, nullptr};
    static constexpr wl_keyboard_listener keyboardListener{&keymap, &enter, &leave, &key, &modifiers, nullptr};
    static constexpr wl_data_source_listener sourceListener{&target, &send, &cancelled, nullptr, nullptr, nullptr};

    wl_display* display_ = nullptr;
    wl_registry* registry_ = nullptr;
    wl_compositor* compositor_ = nullptr;
    wl_shm* shm_ = nullptr;
    xdg_wm_base* shell_ = nullptr;
    wl_seat* seat_ = nullptr;
    std::uint32_t capabilities_ = 0;
    wl_keyboard* keyboard_ = nullptr;
    wl_data_device_manager* manager_ = nullptr;
    wl_data_device* device_ = nullptr;
    wl_buffer* buffer_ = nullptr;
    wl_surface* surface_ = nullptr;
    xdg_surface* xdgSurface_ = nullptr;
    xdg_toplevel* toplevel_ = nullptr;
    // Set only by enter on the window; reset by each copy() and by closeWindow().
    std::optional<std::uint32_t> focusSerial_;
    wl_data_source* source_ = nullptr;  // the app's copy, while it is the clipboard
    // The bytes every paste receives, kept until the source is cancelled or replaced.
    QByteArray copied_;
    std::unique_ptr<QSocketNotifier> notifier_;
    // Set when a dispatch fails; from then on copy() returns false.
    bool broken_ = false;
};

}  // namespace

bool copy(const QString& text, std::chrono::milliseconds limit) {
    const auto* app = QCoreApplication::instance();
    if (app == nullptr || QThread::currentThread() != app->thread() || qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return false;
    // Built on the first call only; a failed connect leaves it null for the app's life, so later
    // calls return false without trying again.
    static const std::unique_ptr<Writer> writer = [] {
        auto connected = std::make_unique<Writer>();
        return connected->connect() ? std::move(connected) : nullptr;
    }();
    return writer != nullptr && writer->copy(text, limit);
}

}  // namespace Platform::FocusedCopy
