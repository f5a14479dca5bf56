#pragma once

// On a Wayland desktop without the data-control protocol (GNOME), the clipboard reaches a
// client only while one of its windows has the keyboard. A small window of the app takes
// the focus for the read and goes away a moment after the last read.

#include <chrono>

namespace Platform::ClipboardFocus {

// Makes sure a window of the app has the keyboard; false when the desktop did not give
// it within `limit`. GUI thread only; it runs the event loop while it waits.
bool hold(std::chrono::milliseconds limit = std::chrono::milliseconds(3000));

}  // namespace Platform::ClipboardFocus
