/*
 * Registers each named key with KGlobalAccel over D-Bus and turns its globalShortcutPressed
 * signals into press ids. registerKey answers at once from the last outcome for the same key and
 * queues the action. registerQueued then drains the queue one action at a time through
 * registerAction, which registers the action, connects to the component's signal through listen
 * and then sets the keys. A turn count per action lets a later registerKey or unregisterKey void
 * an answer still in flight, and a QPointer check after every await stops the work once the object
 * is gone. When the service's answer differs from what registerKey said, the change handler runs.
 */
#include "platform/hotkeys/KGlobalAccelHotKeyService.h"

#include "platform/hotkeys/PortalHotKeyService.h"
#include "platform/keyboard/KeyPositions.h"
#include "platform/log/Log.h"

#include <QCoroDBusPendingCall>
#include <QDBusObjectPath>
#include <QList>
#include <QPointer>

namespace Platform {
namespace {

constexpr auto globalAccelPath = "/kglobalaccel";
constexpr auto globalAccelInterface = "org.kde.KGlobalAccel";
constexpr auto componentInterface = "org.kde.kglobalaccel.Component";

// setShortcut's flags: the action is present (its keys are grabbed); the keys given win
// over ones stored from an earlier run; the keys are the default ones (System Settings
// offers them back, and nothing else changes).
constexpr uint setPresent = 2;
constexpr uint noAutoloading = 4;
constexpr uint isDefault = 8;

const Logger& log() {
    static const Logger logger(QStringLiteral("hotkeys"));
    return logger;
}

QDBusMessage method(const QString& member, const QVariantList& arguments) {
    QDBusMessage message =
        QDBusMessage::createMethodCall(QString::fromLatin1(KGlobalAccelHotKeyService::service),
                                       QString::fromLatin1(globalAccelPath), QString::fromLatin1(globalAccelInterface),
                                       member);
    message.setArguments(arguments);
    return message;
}

}  // namespace

std::optional<int> kglobalaccelKey(std::uint16_t keyCode, std::uint32_t modifierMask) {
    const auto symbol = KeyPositions::usSymbol(keyCode);
    // A key with no US symbol has no KGlobalAccel code, so registerKey reports it unavailable.
    if (!symbol)
        return std::nullopt;
    // Letters are upper-cased because Qt's letter key codes are the upper-case code points: a key
    // whose US symbol is 'a', with mask 0x1200, gives Qt::Key_A | ControlModifier | ShiftModifier.
    int key = QChar::fromLatin1(*symbol).toUpper().unicode();
    if ((modifierMask & 0x1000) != 0)
        key |= Qt::ControlModifier;
    if ((modifierMask & 0x800) != 0)
        key |= Qt::AltModifier;
    if ((modifierMask & 0x200) != 0)
        key |= Qt::ShiftModifier;
    if ((modifierMask & 0x100) != 0)
        key |= Qt::MetaModifier;
    return key;
}

QCoro::Task<bool> plasmaGlobalAccelRuns(QDBusConnection bus) {
    const QStringList desktops = qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(u':', Qt::SkipEmptyParts);
    // A disconnected bus answers false without any call.
    if (!desktops.contains(QStringLiteral("KDE"), Qt::CaseInsensitive) || !bus.isConnected())
        co_return false;
    // Running, not merely startable: a kglobalaccel started elsewhere could grab nothing.
    QDBusMessage owned = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
    owned << QString::fromLatin1(KGlobalAccelHotKeyService::service);
    const QDBusMessage reply = co_await bus.asyncCall(owned);
    // An error reply, such as a timeout, counts as not running.
    co_return reply.type() == QDBusMessage::ReplyMessage && reply.arguments().value(0).toBool();
}

KGlobalAccelHotKeyService::KGlobalAccelHotKeyService(QDBusConnection bus, QString component, QString friendlyName)
    : bus_(std::move(bus)), component_(std::move(component)), friendlyName_(std::move(friendlyName)) {}

void KGlobalAccelHotKeyService::installHandler(Pressed pressed) {
    pressed_ = std::move(pressed);
}

void KGlobalAccelHotKeyService::nameKey(std::uint32_t id, std::string_view name) {
    names_[id] = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

QStringList KGlobalAccelHotKeyService::actionId(const QString& name) const {
    // KGlobalAccel identifies an action by the component name, the action name, then the friendly
    // names of both, the last coming from shortcutDescription.
    return {component_, name, friendlyName_, shortcutDescription(name)};
}

HotKeyStatus KGlobalAccelHotKeyService::registerKey(std::uint16_t keyCode, std::uint32_t modifierMask,
                                                    std::uint32_t id) {
    const auto name = names_.find(id);
    const auto key = kglobalaccelKey(keyCode, modifierMask);
    // An id never named, or a key with no code, sends nothing.
    if (name == names_.end() || !key)
        return HotKeyStatus::unavailable;
    const QString& action = name->second;
    const auto known = outcomes_.find(action);
    const HotKeyStatus told =
        known != outcomes_.end() && known->second.key == *key ? known->second.status : HotKeyStatus::registered;
    told_[action] = told;
    // Bumping the turn voids any answer still on its way for an earlier registration of this
    // action.
    ++turns_[action];
    // Only the newest key per action waits; a second registerKey before the send replaces the
    // first.
    queued_[action] = *key;
    if (told == HotKeyStatus::registered)
        active_.insert(action);
    // A drain already running picks the new entry up in its loop.
    if (!running_)
        registerQueued();
    return told;
}

void KGlobalAccelHotKeyService::unregisterKey(std::uint32_t id) {
    const auto name = names_.find(id);
    if (name == names_.end())
        return;
    // A registration on its way stops before its next call.
    ++turns_[name->second];
    queued_.erase(name->second);
    // Nothing was live for a key never counted as registered, so there is nothing to undo.
    if (active_.erase(name->second) == 0)
        return;
    // Inactive keys stay listed in System Settings but no longer fire. Sent after the
    // calls that made them present, and answered in that order.
    QDBusMessage message = method(QStringLiteral("setInactive"), {actionId(name->second)});
    bus_.asyncCall(message);
}

bool KGlobalAccelHotKeyService::current(const QString& action, std::uint64_t turn) const {
    const auto it = turns_.find(action);
    // An action never registered has no turn and is never current.
    return it != turns_.end() && it->second == turn;
}

QCoro::Task<void> KGlobalAccelHotKeyService::registerQueued() {
    QPointer<KGlobalAccelHotKeyService> self(this);
    // running_ keeps registerKey from starting a second drain alongside this one.
    running_ = true;
    // One action at a time, as the keys were asked for: the component is made by the first.
    while (self && !queued_.empty()) {
        // The entry is copied out before it is erased, so a registerKey during the await can queue
        // the action afresh.
        const auto [action, key] = *queued_.begin();
        queued_.erase(queued_.begin());
        const std::uint64_t turn = turns_[action];
        const HotKeyStatus status = co_await registerAction(action, key, turn);
        // Once the object is gone no member may be touched, running_ included.
        if (!self)
            co_return;
        // A newer turn means this answer is stale: the newer request is queued, or the key was
        // released.
        if (!current(action, turn))
            continue;
        outcomes_[action] = Outcome{key, status};
        if (status != HotKeyStatus::registered)
            active_.erase(action);
        // If registerKey said registered and the service refused, the change handler runs; a
        // matching answer stays silent.
        if (status != told_[action] && changed_)
            changed_();
    }
    if (self)
        running_ = false;
}

QCoro::Task<HotKeyStatus> KGlobalAccelHotKeyService::registerAction(QString action, int key, std::uint64_t turn) {
    QPointer<KGlobalAccelHotKeyService> self(this);
    const QStringList id = actionId(action);
    const QDBusMessage doRegister = method(QStringLiteral("doRegister"), {id});
    // Each await lets registerKey and unregisterKey run meanwhile, which is why the turn is
    // checked again after it.
    const QDBusMessage registered = co_await bus_.asyncCall(doRegister);
    if (!self || !current(action, turn))
        co_return HotKeyStatus::unavailable;
    if (registered.type() != QDBusMessage::ReplyMessage) {
        log().error(u"KGlobalAccel did not register %{public}s: %{public}s", action, registered.errorMessage());
        co_return HotKeyStatus::unavailable;
    }
    // The component exists from the first action on; its presses are listened for before
    // any key is live.
    const bool listening = co_await listen();
    if (!self || !current(action, turn))
        co_return HotKeyStatus::unavailable;
    if (!listening)
        co_return HotKeyStatus::unavailable;
    const QList<int> keys{key};
    // The first call stores the key as the default and the second makes it present, overriding
    // stored keys (flags 2 | 4 = 6).
    const QDBusMessage setDefault = method(QStringLiteral("setShortcut"), {id, QVariant::fromValue(keys), isDefault});
    const QDBusMessage setKeys =
        method(QStringLiteral("setShortcut"), {id, QVariant::fromValue(keys), setPresent | noAutoloading});
    // The default's answer is not awaited; it is sent first on the same connection.
    bus_.asyncCall(setDefault);
    const QDBusMessage set = co_await bus_.asyncCall(setKeys);
    if (!self || !current(action, turn))
        co_return HotKeyStatus::unavailable;
    if (set.type() != QDBusMessage::ReplyMessage || set.arguments().isEmpty()) {
        log().error(u"KGlobalAccel did not set the keys of %{public}s: %{public}s", action, set.errorMessage());
        co_return HotKeyStatus::unavailable;
    }
    // The keys it took: another component's keys are left to it, and none are taken.
    const auto taken = qdbus_cast<QList<int>>(set.arguments().constFirst());
    // If Ctrl+A was asked for and the list that comes back lacks it, the answer is refused.
    co_return taken.contains(key) ? HotKeyStatus::registered : HotKeyStatus::refused;
}

QCoro::Task<bool> KGlobalAccelHotKeyService::listen() {
    // The signal is connected once; later calls return at once.
    if (listening_)
        co_return true;
    QPointer<KGlobalAccelHotKeyService> self(this);
    const QDBusMessage getComponent = method(QStringLiteral("getComponent"), {component_});
    const QDBusMessage reply = co_await bus_.asyncCall(getComponent);
    if (!self)
        co_return false;
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        log().error(u"KGlobalAccel has no component %{public}s: %{public}s", component_, reply.errorMessage());
        co_return false;
    }
    // getComponent answers with the component's object path, and the signal is connected on that
    // path.
    const QString path = qdbus_cast<QDBusObjectPath>(reply.arguments().constFirst()).path();
    listening_ = bus_.connect(QString::fromLatin1(service), path, QString::fromLatin1(componentInterface),
                              QStringLiteral("globalShortcutPressed"), this,
                              SLOT(onPressed(QString, QString, qlonglong)));
    if (!listening_)
        log().error(u"KGlobalAccel's presses cannot be listened for: %{public}s", path);
    co_return listening_;
}

void KGlobalAccelHotKeyService::onPressed(const QString& component, const QString& action, qlonglong) {
    // Presses for other components, those arriving before a handler is set, and those for inactive
    // actions are dropped.
    if (component != component_ || !pressed_ || !active_.contains(action))
        return;
    // The first id in id order that carries the name gets the press.
    for (const auto& [id, name] : names_) {
        if (name == action) {
            pressed_(id);
            return;
        }
    }
}

}  // namespace Platform
