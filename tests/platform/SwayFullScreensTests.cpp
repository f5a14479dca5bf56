// Full-screen windows on sway, over a tree as sway prints it and a socket of the test's own
// that speaks sway's IPC.

#include "platform/desktop/SwayFullScreens.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtEndian>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <thread>

#include <gtest/gtest.h>

namespace {

using Platform::SwayFullScreen;

// Two outputs: a video full screen on one workspace, a slide show full screen over every
// output, a workspace (full screen too, in sway's tree) and a window of the app itself.
const QByteArray tree = R"({"id": 1, "type": "root", "fullscreen_mode": 0, "nodes": [
  {"id": 3, "type": "output", "name": "HEADLESS-1", "nodes": [
    {"id": 4, "type": "workspace", "fullscreen_mode": 1, "nodes": [
      {"id": 7, "type": "con", "pid": 300, "fullscreen_mode": 1, "nodes": []},
      {"id": 8, "type": "con", "pid": 301, "fullscreen_mode": 0, "nodes": []}],
     "floating_nodes": [{"id": 9, "type": "floating_con", "pid": 302, "fullscreen_mode": 2, "nodes": []}]}]},
  {"id": 5, "type": "output", "name": "HEADLESS-2", "nodes": [
    {"id": 6, "type": "workspace", "fullscreen_mode": 1, "nodes": [
      {"id": 10, "type": "con", "pid": 42, "fullscreen_mode": 1, "nodes": []}]}]}]})";

TEST(SwayFullScreens, OtherAppsFullScreenWindowsAreFoundAndMadeFullScreenAgainAsTheyWere) {
    EXPECT_EQ(Platform::fullScreensIn(tree, 42), (std::vector<SwayFullScreen>{{7, false}, {9, true}}));
    EXPECT_TRUE(Platform::fullScreensIn("not json", 42).empty());
    EXPECT_EQ(Platform::fullScreenCommand({7, false}), QByteArray("[con_id=7] fullscreen enable"));
    EXPECT_EQ(Platform::fullScreenCommand({9, true}), QByteArray("[con_id=9] fullscreen enable global"));
}

// A sway of the test's own: answers get_tree with the tree above, in two pieces, and notes
// each command it is sent.
class FakeSway {
public:
    explicit FakeSway(const QString& path) {
        listener_ = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.toLocal8Bit().constData(), sizeof address.sun_path - 1);
        ready_ = bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && listen(listener_, 4) == 0;
    }
    ~FakeSway() { close(listener_); }

    bool ready() const { return ready_; }
    const std::vector<QByteArray>& commands() const { return commands_; }
    // How long each answer waits, as a sway on a loaded machine does.
    std::chrono::milliseconds delay{0};

    // Serves `connections` clients, one message each.
    std::thread serve(int connections) {
        return std::thread([this, connections] {
            for (int i = 0; i < connections; ++i) {
                const int client = accept(listener_, nullptr, nullptr);
                if (client < 0)
                    return;
                char header[14];
                if (readAll(client, header, sizeof header)) {
                    QByteArray payload(qFromLittleEndian<std::uint32_t>(header + 6), '\0');
                    readAll(client, payload.data(), payload.size());
                    const auto type = qFromLittleEndian<std::uint32_t>(header + 10);
                    if (type == 0)
                        commands_.push_back(payload);
                    std::this_thread::sleep_for(delay);
                    const QByteArray answer = Platform::swayMessage(type, type == 4 ? tree : R"([{"success": true}])");
                    const qsizetype half = answer.size() / 2;
                    (void)write(client, answer.constData(), static_cast<std::size_t>(half));
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                    (void)write(client, answer.constData() + half, static_cast<std::size_t>(answer.size() - half));
                }
                close(client);
            }
        });
    }

private:
    static bool readAll(int fd, char* into, qsizetype size) {
        while (size > 0) {
            const ssize_t got = read(fd, into, static_cast<std::size_t>(size));
            if (got <= 0)
                return false;
            into += got;
            size -= got;
        }
        return true;
    }

    int listener_ = -1;
    bool ready_ = false;
    std::vector<QByteArray> commands_;
};

TEST(SwayFullScreens, TheRunningSwayIsAskedAndToldOneWindowAtATimeAndNoSwayMeansNone) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("sway-ipc.sock"));
    FakeSway sway(path);
    ASSERT_TRUE(sway.ready());
    qputenv("SWAYSOCK", path.toLocal8Bit());
    std::thread server = sway.serve(4);
    const std::vector<SwayFullScreen> found = Platform::swayFullScreens();
    Platform::restoreSwayFullScreens(found);
    server.join();
    // The test's own process has none of the tree's windows.
    EXPECT_EQ(found, (std::vector<SwayFullScreen>{{7, false}, {9, true}, {10, false}}));
    EXPECT_EQ(sway.commands(),
              (std::vector<QByteArray>{"[con_id=7] fullscreen enable", "[con_id=9] fullscreen enable global",
                                      "[con_id=10] fullscreen enable"}));

    qputenv("SWAYSOCK", folder.filePath(QStringLiteral("gone.sock")).toLocal8Bit());
    EXPECT_TRUE(Platform::swayFullScreens().empty());
    qunsetenv("SWAYSOCK");
    EXPECT_TRUE(Platform::swayFullScreens().empty());
}

// A sway slow to answer is still asked which windows are full screen, and told to make
// them so again in order, while the asking thread goes on.
TEST(SwayFullScreens, ASlowSwayIsAskedAsideAndStillAnswers) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("sway-ipc.sock"));
    FakeSway sway(path);
    ASSERT_TRUE(sway.ready());
    sway.delay = std::chrono::milliseconds(800);
    qputenv("SWAYSOCK", path.toLocal8Bit());
    std::thread server = sway.serve(4);
    const std::vector<SwayFullScreen> found = QCoro::waitFor(Platform::swayFullScreensAside());
    EXPECT_EQ(found.size(), 3u);
    QElapsedTimer clock;
    clock.start();
    Platform::restoreSwayFullScreensAside(found);
    EXPECT_LT(clock.elapsed(), 400);
    server.join();
    EXPECT_EQ(sway.commands(),
              (std::vector<QByteArray>{"[con_id=7] fullscreen enable", "[con_id=9] fullscreen enable global",
                                      "[con_id=10] fullscreen enable"}));
    qunsetenv("SWAYSOCK");
}

}  // namespace
