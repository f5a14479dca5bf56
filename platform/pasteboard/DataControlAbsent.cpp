#include "platform/pasteboard/DataControlBoard.h"

namespace Platform {

// Built without wayland-client: the clipboard is read through Qt alone.
std::unique_ptr<DataControlBoard> DataControlBoard::connect() { return nullptr; }

}  // namespace Platform
