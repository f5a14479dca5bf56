#include "platform/desktop/SwayFullScreens.h"

#include <QCoreApplication>
#include <QCoroFuture>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QThreadPool>
#include <QtConcurrent>
#include <QtEndian>

#include <cstring>
#include <optional>

namespace Platform {
namespace {

constexpr char magic[] = "i3-ipc";
constexpr qsizetype magicSize = sizeof magic - 1;
constexpr qsizetype headerSize = magicSize + 8;
constexpr std::uint32_t runCommand = 0;
constexpr std::uint32_t getTree = 4;
// sway answers at once when it has the CPU; on a loaded machine it can take a second, and
// a question not answered leaves a window without its full screen for good.
constexpr int answerLimitMs = 3000;

void collect(const QJsonObject& node, std::int64_t ownProcess, std::vector<SwayFullScreen>& out) {
    const int mode = node.value(QStringLiteral("fullscreen_mode")).toInt();
    // Workspaces count as full screen too; only windows (with a process) are wanted.
    if (mode != 0 && node.contains(QStringLiteral("pid")) &&
        node.value(QStringLiteral("pid")).toInteger() != ownProcess)
        out.push_back(SwayFullScreen{node.value(QStringLiteral("id")).toInteger(), mode == 2});
    for (const char* key : {"nodes", "floating_nodes"})
        for (const QJsonValue& child : node.value(QLatin1StringView(key)).toArray())
            collect(child.toObject(), ownProcess, out);
}

// One question and its answer; nothing when sway is not there or does not answer.
std::optional<QByteArray> ask(std::uint32_t type, const QByteArray& payload) {
    const QString path = qEnvironmentVariable("SWAYSOCK");
    if (path.isEmpty())
        return std::nullopt;
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(answerLimitMs))
        return std::nullopt;
    socket.write(swayMessage(type, payload));
    if (!socket.waitForBytesWritten(answerLimitMs))
        return std::nullopt;
    QByteArray answer;
    while (answer.size() < headerSize ||
           answer.size() < headerSize + qFromLittleEndian<std::uint32_t>(answer.constData() + magicSize)) {
        if (!socket.waitForReadyRead(answerLimitMs))
            return std::nullopt;
        answer += socket.readAll();
    }
    if (!answer.startsWith(magic))
        return std::nullopt;
    return answer.mid(headerSize, qFromLittleEndian<std::uint32_t>(answer.constData() + magicSize));
}

// One thread, so that questions are answered in the order they were asked.
QThreadPool& swayQueue() {
    static QThreadPool* const queue = [] {
        auto* pool = new QThreadPool(QCoreApplication::instance());
        pool->setMaxThreadCount(1);
        return pool;
    }();
    return *queue;
}

}  // namespace

QByteArray swayMessage(std::uint32_t type, const QByteArray& payload) {
    QByteArray message(magic, magicSize);
    char numbers[8];
    qToLittleEndian(static_cast<std::uint32_t>(payload.size()), numbers);
    qToLittleEndian(type, numbers + 4);
    message.append(numbers, sizeof numbers);
    return message + payload;
}

std::vector<SwayFullScreen> fullScreensIn(const QByteArray& tree, std::int64_t ownProcess) {
    std::vector<SwayFullScreen> windows;
    collect(QJsonDocument::fromJson(tree).object(), ownProcess, windows);
    return windows;
}

QByteArray fullScreenCommand(const SwayFullScreen& window) {
    return "[con_id=" + QByteArray::number(window.id) + "] fullscreen enable" + (window.global ? " global" : "");
}

std::vector<SwayFullScreen> swayFullScreens() {
    const std::optional<QByteArray> tree = ask(getTree, {});
    if (!tree)
        return {};
    return fullScreensIn(*tree, QCoreApplication::applicationPid());
}

void restoreSwayFullScreens(const std::vector<SwayFullScreen>& windows) {
    // One command each: a window closed meanwhile fails alone.
    for (const SwayFullScreen& window : windows)
        ask(runCommand, fullScreenCommand(window));
}

QCoro::Task<std::vector<SwayFullScreen>> swayFullScreensAside() {
    if (qEnvironmentVariableIsEmpty("SWAYSOCK"))
        co_return {};
    co_return co_await QtConcurrent::run(&swayQueue(), swayFullScreens);
}

void restoreSwayFullScreensAside(std::vector<SwayFullScreen> windows) {
    if (windows.empty())
        return;
    (void)QtConcurrent::run(&swayQueue(), [windows = std::move(windows)] { restoreSwayFullScreens(windows); });
}

}  // namespace Platform
