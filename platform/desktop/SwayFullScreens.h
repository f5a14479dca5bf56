#pragma once

// Full-screen windows on sway. A window that turns full screen there takes full screen from
// the one that had it on that workspace, for good: a video or a slide show under the area
// selector would be left windowed. sway's own IPC (the i3 protocol, on the socket SWAYSOCK
// names) tells which windows are full screen and makes them so again.

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <cstdint>
#include <vector>

namespace Platform {

struct SwayFullScreen {
    std::int64_t id = 0;  // sway's container id
    bool global = false;  // full screen over every output

    friend bool operator==(const SwayFullScreen&, const SwayFullScreen&) = default;
};

// The full-screen windows in a `get_tree` answer, but those of `ownProcess`.
std::vector<SwayFullScreen> fullScreensIn(const QByteArray& tree, std::int64_t ownProcess);
// The command that makes one full screen again.
QByteArray fullScreenCommand(const SwayFullScreen& window);

// The windows of other apps that the running sway shows full screen; none outside sway.
std::vector<SwayFullScreen> swayFullScreens();
// Makes each full screen again, as far as it is still there.
void restoreSwayFullScreens(const std::vector<SwayFullScreen>& windows);

// The same two on a thread that asks sway one question at a time, in the order asked: a busy
// sway holds up neither the caller's thread nor the order of one grab's question and the
// last grab's answer. The restoring returns at once.
QCoro::Task<std::vector<SwayFullScreen>> swayFullScreensAside();
void restoreSwayFullScreensAside(std::vector<SwayFullScreen> windows);

// One message of sway's IPC: the i3 framing ("i3-ipc", length, type, payload).
QByteArray swayMessage(std::uint32_t type, const QByteArray& payload);

}  // namespace Platform
