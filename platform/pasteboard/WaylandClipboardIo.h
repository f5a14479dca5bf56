#pragma once

// What the app's two Wayland clipboard connections share: handing a copy to a paster, and
// handling what came on a connection without waiting longer than asked.

#include <wayland-client.h>

#include <QByteArray>

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace Platform::WaylandClipboardIo {

// Writes `bytes` to a paster's pipe and closes it; a paster that goes away ends the write.
inline void hand(int fd, const QByteArray& bytes) {
    for (qsizetype written = 0; written < bytes.size();) {
        const ssize_t put = write(fd, bytes.constData() + written, static_cast<std::size_t>(bytes.size() - written));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            break;
        written += put;
    }
    close(fd);
}

// Dispatches what comes on `display` within `wait`; false once the compositor has ended the
// connection.
inline bool dispatchFor(wl_display* display, std::chrono::milliseconds wait) {
    while (wl_display_prepare_read(display) != 0)
        if (wl_display_dispatch_pending(display) < 0)
            return false;
    if (wl_display_flush(display) < 0 && errno != EAGAIN) {
        wl_display_cancel_read(display);
        return false;
    }
    pollfd waiting{wl_display_get_fd(display), POLLIN, 0};
    if (poll(&waiting, 1, static_cast<int>(wait.count())) > 0) {
        if (wl_display_read_events(display) < 0)
            return false;
    } else {
        wl_display_cancel_read(display);
    }
    return wl_display_dispatch_pending(display) >= 0;
}

}  // namespace Platform::WaylandClipboardIo
