#pragma once

// Global keys on Plasma, through its KGlobalAccel service: the way the desktop's own apps
// register theirs. Its GlobalShortcuts portal binds nothing for an app outside a sandbox,
// while KGlobalAccel takes the keys the app asks for, lists them in System Settings under
// the app (the component is named after its desktop file) and says when one is pressed.
// The service lives in the compositor, which a busy machine makes slow to answer: nothing
// waits for it. A registration is answered at once with what the service said for the
// same keys before (taken, at first), and the change handler runs when its answer differs.

#include "platform/hotkeys/HotKeyService.h"

#include <QCoroTask>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <optional>
#include <set>

namespace Platform {

class KGlobalAccelHotKeyService final : public QObject, public HotKeyService {
    Q_OBJECT
public:
    static constexpr auto service = "org.kde.kglobalaccel";

    // `component` is the app's desktop file name without ".desktop"; `friendlyName` what
    // System Settings calls the app.
    KGlobalAccelHotKeyService(QDBusConnection bus, QString component, QString friendlyName);

    void installHandler(Pressed pressed) override;
    HotKeyStatus registerKey(std::uint16_t keyCode, std::uint32_t modifierMask, std::uint32_t id) override;
    void unregisterKey(std::uint32_t id) override;
    void nameKey(std::uint32_t id, std::string_view name) override;
    void installChangeHandler(std::function<void()> changed) override { changed_ = std::move(changed); }

    // Registrations sent whose answer has not come yet.
    bool settling() const { return running_ || !queued_.empty(); }

private Q_SLOTS:
    void onPressed(const QString& component, const QString& action, qlonglong timestamp);

private:
    struct Outcome {
        int key = 0;
        HotKeyStatus status = HotKeyStatus::registered;
    };
    QStringList actionId(const QString& name) const;
    QCoro::Task<void> registerQueued();
    QCoro::Task<HotKeyStatus> registerAction(QString action, int key, std::uint64_t turn);
    QCoro::Task<bool> listen();
    bool current(const QString& action, std::uint64_t turn) const;

    QDBusConnection bus_;
    QString component_;
    QString friendlyName_;
    Pressed pressed_;
    std::function<void()> changed_;
    std::map<std::uint32_t, QString> names_;
    // By action: the keys waiting to be sent, what registerKey answered, what the service
    // answered last, and a count that a later registration or release bumps.
    std::map<QString, int> queued_;
    std::map<QString, HotKeyStatus> told_;
    std::map<QString, Outcome> outcomes_;
    std::map<QString, std::uint64_t> turns_;
    std::set<QString> active_;
    bool running_ = false;
    bool listening_ = false;
};

// A stored shortcut as KGlobalAccel keeps keys: Qt's key code of the US-layout symbol with
// Qt's modifier bits; nothing for a key without a letter or digit.
std::optional<int> kglobalaccelKey(std::uint16_t keyCode, std::uint32_t modifierMask);

// Whether the session is Plasma's and its KGlobalAccel runs on `bus`.
QCoro::Task<bool> plasmaGlobalAccelRuns(QDBusConnection bus);

}  // namespace Platform
