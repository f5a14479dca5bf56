/*
 * Registers named global shortcuts with a desktop hot key service and sends each press to one
 * handler by its name. set stores the bindings and the handler, then reinstall unregisters every
 * key and registers them all again under numeric ids, keeping in names_ only the ids that took.
 * dispatch and trigger look names up in names_. While any hold reason is set, no key is registered
 * at all.
 */
#include "ZantrelUI/desktop/HotKeys.h"

#include "ZantrelKit/OwnerConfig.h"
#include "platform/async/MainThread.h"
#include "platform/log/Log.h"

namespace ZantrelUI {
namespace {

const Platform::Logger& log() {
    static const Platform::Logger logger(QStringLiteral("hotkeys"));
    return logger;
}

}  // namespace

// One instance per process, built on first use with a desktop service named after the product.
HotKeys& HotKeys::shared() {
    static HotKeys instance(Platform::makeDesktopHotKeyService(ZantrelKit::Product(ZantrelKit::OwnerConfig()).name));
    return instance;
}

HotKeys::HotKeys(std::unique_ptr<Platform::HotKeyService> service) : service_(std::move(service)) {}

HotKeys::~HotKeys() {
    for (auto it = names_.cbegin(); it != names_.cend(); ++it)
        service_->unregisterKey(it.key());
}

QSet<QString> HotKeys::set(QMap<QString, ZantrelKit::Shortcut> bindings, Handler handler) {
    bindings_ = std::move(bindings);
    handler_ = std::move(handler);
    return reinstall();
}

QSet<QString> HotKeys::reinstall() {
    for (auto it = names_.cbegin(); it != names_.cend(); ++it)
        service_->unregisterKey(it.key());
    names_.clear();
    // A hold leaves every key unregistered, and the empty result reports no refusal; hold()
    // registers the keys again once the last reason is gone.
    if (!holds_.isEmpty())
        return {};
    // The press and change handlers go to the service only once; later reinstalls reuse them, and
    // both reach this instance through the captured pointer.
    if (!installed_) {
        installed_ = true;
        service_->installHandler([this](std::uint32_t number) { dispatch(number); });
        service_->installChangeHandler([this] {
            if (isHeld())
                return;
            reinstall();
            if (onChanged_)
                onChanged_();
        });
    }
    unavailable_.clear();
    QSet<QString> refused;
    std::uint32_t number = 0;
    // QMap keeps its keys in ascending order: the ids follow the names.
    for (auto it = bindings_.cbegin(); it != bindings_.cend(); ++it) {
        // Ids start at 1 and count every binding, refused or not: with bindings "a" and "b", "a"
        // gets 1 and "b" gets 2 even when "a" is refused.
        ++number;
        const ZantrelKit::Shortcut& shortcut = it.value();
        service_->nameKey(number, it.key().toStdString());
        const auto status = service_->registerKey(shortcut.keyCode, shortcut.modifiers.carbonFlags(), number);
        if (status == Platform::HotKeyStatus::registered) {
            names_.insert(number, it.key());
        } else {
            refused.insert(it.key());
            // Keys the service calls unavailable are also kept in unavailable_, apart from those
            // refused for another reason; both kinds are in the result.
            if (status == Platform::HotKeyStatus::unavailable) {
                unavailable_.insert(it.key());
                log().error(u"hot key unavailable here: %{public}s", it.key());
            } else {
                log().error(u"hot key refused: %{public}s", it.key());
            }
        }
    }
    if (!refused.isEmpty() && onRefused_)
        onRefused_(refused);
    return refused;
}

// Empty when the name has no registered key, as while held or after a refusal.
QString HotKeys::trigger(const QString& name) const {
    for (auto it = names_.cbegin(); it != names_.cend(); ++it) {
        if (it.value() == name)
            return QString::fromStdString(service_->trigger(it.key()));
    }
    return {};
}

void HotKeys::hold(const QString& reason, bool on) {
    const bool wasHeld = isHeld();
    if (on)
        holds_.insert(reason);
    else
        holds_.remove(reason);
    // Only a switch between held and not held re-registers; a second reason, or removing a reason
    // that is absent, changes nothing.
    if (wasHeld != isHeld())
        reinstall();
}

void HotKeys::dispatch(std::uint32_t number) {
    Platform::assertMain();
    const auto it = names_.constFind(number);
    if (it == names_.cend() || !handler_)
        return;
    // The handler may replace the bindings and itself.
    const QString name = it.value();
    const Handler handler = handler_;
    handler(name);
}

// Without the gate hot keys are always allowed; with it, blocked wins, then the --no-hotkeys
// argument turns them off.
bool HotKeys::allowed(const QStringList& arguments, bool gate, bool blocked) {
    if (!gate)
        return true;
    if (blocked)
        return false;
    return !arguments.contains(QStringLiteral("--no-hotkeys"));
}

}  // namespace ZantrelUI
