/*
 * Forwards every call to the service that `choose` yields once it arrives, and keeps the press
 * handler, the key names and the change handler given before then so they can be handed over.
 * Until then registerKey answers registered, unregisterKey and trigger do nothing, and desk()
 * reports `meanwhile`. adopt hands over the press handler, the names and the change handler in
 * that order, then runs the change handler so that the owner registers its keys again with the
 * real service.
 */
#include "platform/hotkeys/DeferredHotKeyService.h"

namespace Platform {

DeferredHotKeyService::DeferredHotKeyService(Choice choose, HotKeyDesk meanwhile) : meanwhile_(meanwhile) {
    // The task is not awaited: the constructor returns while the choice is still pending.
    adopt(std::move(choose));
}

DeferredHotKeyService::~DeferredHotKeyService() = default;

QCoro::Task<void> DeferredHotKeyService::adopt(Choice choose) {
    // alive_ is destroyed with this object, so this weak copy tells after the await whether the
    // object is gone.
    const std::weak_ptr<int> alive = alive_;
    std::unique_ptr<HotKeyService> service = co_await choose();
    if (alive.expired() || !service)
        co_return;
    chosen_ = std::move(service);
    if (pressed_)
        chosen_->installHandler(pressed_);
    for (const auto& [id, name] : names_)
        chosen_->nameKey(id, name);
    if (changed_)
        chosen_->installChangeHandler(changed_);
    // The keys taken meanwhile are registered again, now with the desktop.
    if (changed_)
        changed_();
}

void DeferredHotKeyService::installHandler(Pressed pressed) {
    pressed_ = pressed;
    if (chosen_)
        chosen_->installHandler(std::move(pressed));
}

HotKeyStatus DeferredHotKeyService::registerKey(std::uint16_t keyCode, std::uint32_t modifierMask, std::uint32_t id) {
    return chosen_ ? chosen_->registerKey(keyCode, modifierMask, id) : HotKeyStatus::registered;
}

void DeferredHotKeyService::unregisterKey(std::uint32_t id) {
    if (chosen_)
        chosen_->unregisterKey(id);
}

void DeferredHotKeyService::nameKey(std::uint32_t id, std::string_view name) {
    names_[id] = std::string(name);
    if (chosen_)
        chosen_->nameKey(id, name);
}

std::string DeferredHotKeyService::trigger(std::uint32_t id) const {
    return chosen_ ? chosen_->trigger(id) : std::string();
}

void DeferredHotKeyService::installChangeHandler(std::function<void()> changed) {
    changed_ = changed;
    if (chosen_)
        chosen_->installChangeHandler(std::move(changed));
}

}  // namespace Platform
