#include "platform/pasteboard/FocusedCopy.h"

namespace Platform::FocusedCopy {

// Built without wayland-client: copies go through Qt alone.
bool copy(const QString&, std::chrono::milliseconds) { return false; }

}  // namespace Platform::FocusedCopy
