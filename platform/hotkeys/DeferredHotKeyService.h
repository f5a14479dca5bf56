#pragma once

// A hot-key service chosen once the desktop has answered: which service a Wayland session
// offers is asked over the bus, and nothing waits for the answer. Until then every
// registration is taken, as a desktop that binds keys itself would; once the service is
// there the change handler runs, so that the keys are registered again with it.

#include "platform/hotkeys/HotKeyService.h"

#include <QCoroTask>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace Platform {

class DeferredHotKeyService final : public HotKeyService {
public:
    using Choice = std::function<QCoro::Task<std::unique_ptr<HotKeyService>>()>;

    // `meanwhile` is how the desktop is taken to give keys until `choose` has answered.
    DeferredHotKeyService(Choice choose, HotKeyDesk meanwhile);
    ~DeferredHotKeyService() override;

    void installHandler(Pressed pressed) override;
    HotKeyStatus registerKey(std::uint16_t keyCode, std::uint32_t modifierMask, std::uint32_t id) override;
    void unregisterKey(std::uint32_t id) override;
    HotKeyDesk desk() const override { return chosen_ ? chosen_->desk() : meanwhile_; }
    void nameKey(std::uint32_t id, std::string_view name) override;
    std::string trigger(std::uint32_t id) const override;
    void installChangeHandler(std::function<void()> changed) override;

    bool chosen() const { return chosen_ != nullptr; }

private:
    QCoro::Task<void> adopt(Choice choose);

    std::unique_ptr<HotKeyService> chosen_;
    HotKeyDesk meanwhile_;
    Pressed pressed_;
    std::function<void()> changed_;
    std::map<std::uint32_t, std::string> names_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace Platform
