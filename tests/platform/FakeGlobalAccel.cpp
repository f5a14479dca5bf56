/*
 * Stands in for the desktop's global shortcut service on the bus it is given. handleMessage takes
 * each call on /kglobalaccel and either keeps it while answers are held or passes it to handle,
 * which records the call in seen_ and sends the one reply itself. Components come into being
 * through doRegister and only then are found by getComponent. The test thread's setters, seen()
 * and handleMessage all take lock_.
 */
#include "tests/platform/FakeGlobalAccel.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QMutexLocker>

#include <utility>

namespace {

QString componentPath(QString component) {
    return QStringLiteral("/component/") + component.replace(u'.', u'_');
}

}  // namespace

FakeGlobalAccel::FakeGlobalAccel(QDBusConnection bus) : bus_(std::move(bus)) {
    thread_.start();
    // The object moves to its running thread before it is registered, so it already lives there
    // when the first call arrives.
    moveToThread(&thread_);
    serving_ = bus_.registerVirtualObject(QStringLiteral("/kglobalaccel"), this) &&
               bus_.registerService(QStringLiteral("org.kde.kglobalaccel"));
}

FakeGlobalAccel::~FakeGlobalAccel() {
    // Registration ends before the thread stops, and wait joins the thread before the members are
    // destroyed.
    bus_.unregisterObject(QStringLiteral("/kglobalaccel"));
    bus_.unregisterService(QStringLiteral("org.kde.kglobalaccel"));
    thread_.quit();
    thread_.wait();
}

void FakeGlobalAccel::holdElsewhere(int key) {
    const QMutexLocker guard(&lock_);
    heldElsewhere_.insert(key);
}

void FakeGlobalAccel::holdAnswers() {
    const QMutexLocker guard(&lock_);
    holding_ = true;
}

void FakeGlobalAccel::answer() {
    const QMutexLocker guard(&lock_);
    holding_ = false;
    // The held calls are swapped out, leaving the list empty, and replayed in arrival order under
    // the same lock.
    for (const QDBusMessage& message : std::exchange(held_, {}))
        handle(message);
}

FakeGlobalAccel::Seen FakeGlobalAccel::seen() const {
    const QMutexLocker guard(&lock_);
    return seen_;
}

void FakeGlobalAccel::press(const QString& component, const QString& action) {
    QDBusMessage signal = QDBusMessage::createSignal(componentPath(component),
                                                     QStringLiteral("org.kde.kglobalaccel.Component"),
                                                     QStringLiteral("globalShortcutPressed"));
    signal << component << action << qlonglong(0);
    bus_.send(signal);
}

QString FakeGlobalAccel::introspect(const QString&) const {
    return {};
}

bool FakeGlobalAccel::handleMessage(const QDBusMessage& message, const QDBusConnection&) {
    const QMutexLocker guard(&lock_);
    // A delayed reply keeps Qt from answering on its own, since handle sends the reply, now or
    // after answer.
    message.setDelayedReply(true);
    if (holding_)
        held_.append(message);
    else
        handle(message);
    return true;
}

void FakeGlobalAccel::handle(const QDBusMessage& message) {
    const QString member = message.member();
    const QList<QVariant> args = message.arguments();
    // The first argument of each call is the action id list: entry 0 names the component, entry 1
    // the action.
    const QStringList action = args.value(0).toStringList();
    if (member == u"doRegister") {
        seen_.registered.append(action);
        components_.insert(action.value(0));
        bus_.send(message.createReply());
    } else if (member == u"getComponent") {
        const QString component = args.value(0).toString();
        if (components_.contains(component))
            bus_.send(message.createReply(QVariant::fromValue(QDBusObjectPath(componentPath(component)))));
        else
            bus_.send(message.createErrorReply(QStringLiteral("org.kde.kglobalaccel.NoSuchComponent"), component));
    } else if (member == u"setShortcut") {
        const auto keys = qdbus_cast<QList<int>>(args.value(1));
        const uint flags = args.value(2).toUInt();
        // As the real service: default keys are only stored, and change nothing else.
        constexpr uint isDefault = 8;
        if ((flags & isDefault) != 0) {
            seen_.defaults[action.value(1)] = keys;
            bus_.send(message.createReply(QVariant::fromValue(keys)));
            return;
        }
        // Asking for keys {A, B} with B held elsewhere answers {A}; with every key held elsewhere
        // the answer is empty.
        QList<int> taken;
        for (const int key : keys) {
            if (!heldElsewhere_.contains(key))
                taken.append(key);
        }
        // Only with bit 2 of the flags are the taken keys stored as the action's present keys;
        // otherwise they are only returned.
        if ((flags & 2) != 0)
            seen_.keys[action.value(1)] = taken;
        bus_.send(message.createReply(QVariant::fromValue(taken)));
    } else if (member == u"setInactive") {
        seen_.inactive.append(action.value(1));
        seen_.keys.erase(action.value(1));
        bus_.send(message.createReply());
    } else {
        bus_.send(message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"), member));
    }
}
