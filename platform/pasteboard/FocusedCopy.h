#pragma once

// On a Wayland desktop without the data-control protocol (GNOME), the compositor takes a copy
// only from the client with the keyboard, and only with an input serial newer than the one
// the clipboard's owner copied with. Qt copies with the serial of the app's last click or key
// press, older than another app's copy made since: after the clipboard route's read, the
// copy would be dropped without a word. A small window on a connection of its own takes the
// keyboard and copies with the serial the compositor gave with it.

#include <QString>

#include <chrono>

namespace Platform::FocusedCopy {

// Makes `text` the clipboard, offered as plain UTF-8 text until another client takes it;
// false when the compositor gave no keyboard within `limit` or has no clipboard to give.
// GUI thread only.
bool copy(const QString& text, std::chrono::milliseconds limit = std::chrono::milliseconds(3000));

}  // namespace Platform::FocusedCopy
