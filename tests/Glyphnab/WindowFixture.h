/*
 * Gives each window test a fixture whose makeModel builds a GlyphnabModel over counting fakes and
 * the shared memory pasteboard. It also installs a HotKeys over a CountingService that always
 * registers a key and records which ids are live. The clock never advances on its own: tick()
 * moves it one second and settles, so the model's periodic checks see the current value of
 * allowed. ShortcutField's static beep hook is pointed at beeps while the fixture lives. The
 * defaults keys are cleared on construction and destruction. press() and settle() are the helpers
 * tests use to drive widgets.
 */
#pragma once

// A model over recording platform calls for the window tests: the Screen Recording answer
// is a field, the clock moves only when told, asks, relaunches, opened links and beeps are
// counted, and the hot keys are a registrar of the test's own.

#include "Glyphnab/model/GlyphnabModel.h"

#include "ZantrelKit/AccentPair.h"
#include "ZantrelUI/context/AppContext.h"
#include "ZantrelUI/desktop/HotKeys.h"
#include "ZantrelUI/settings/ShortcutField.h"
#include "platform/async/Clock.h"
#include "platform/pasteboard/Pasteboard.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>

namespace WindowTest {

// Ten rounds, so events posted while handling other events are delivered as well.
inline void settle() {
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// Sends the override first, as Qt does for a real key press, so a widget that claims the key in
// ShortcutOverride behaves as it would for a typed key. Both events are delivered at once, not
// queued.
inline void press(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent override(QEvent::ShortcutOverride, key, modifiers);
    QCoreApplication::sendEvent(target, &override);
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    QCoreApplication::sendEvent(target, &event);
}

// Hot key service that never talks to the desktop: registering always succeeds, and the handler is
// dropped, so no key press is ever reported back.
class CountingService final : public Platform::HotKeyService {
public:
    void installHandler(Pressed) override {}
    // Records only the id; the key code and modifiers are ignored.
    Platform::HotKeyStatus registerKey(std::uint16_t, std::uint32_t, std::uint32_t id) override {
        live.insert(id);
        return Platform::HotKeyStatus::registered;
    }
    void unregisterKey(std::uint32_t id) override { live.erase(id); }
    // The ids currently registered; a test checks it to see which shortcuts HotKeys holds.
    std::set<std::uint32_t> live;
};

class WindowFixture : public ::testing::Test {
protected:
    // clock is built with false, so time moves only through advance().
    WindowFixture()
        : clock(false),
          context(QStringLiteral("org.glyphnab.windowtest"), ZantrelKit::AccentPair::glyphnab,
                  ZantrelKit::OwnerConfig(QVariantMap{{QStringLiteral("CFBundleName"), QStringLiteral("Glyphnab")}}),
                  {}) {
        // Clears keys left by an earlier test before anything can read them.
        forgetState();
        auto service = std::make_unique<CountingService>();
        // A raw pointer is kept for inspection; HotKeys owns the service from the next line on.
        hotKeyService = service.get();
        hotKeys = std::make_unique<ZantrelUI::HotKeys>(std::move(service));
        // Points the static beep hook at this fixture's counter.
        ZantrelUI::ShortcutField::setBeep([this] { ++beeps; });
    }
    ~WindowFixture() override {
        // Clears the static hook first, because its lambda captures this and would outlive the
        // fixture.
        ZantrelUI::ShortcutField::setBeep({});
        // The model goes before forgetState, so anything it writes while being destroyed is
        // removed too.
        model.reset();
        forgetState();
    }

    // The test process shares one defaults store: every test starts and ends without the
    // keys the windows write.
    void forgetState() {
        // Includes onboarding.step, which the window tests write in addition to the keys the model
        // uses.
        for (const char* key : {"preferences", "screenRecording.asked", "onboarding.step", "grant.screenRecording.seen"})
            context.defaults().remove(QString::fromLatin1(key));
    }

    // Builds a new model, replacing any earlier one, over the fixture's pasteboard and clock. The
    // MacCalls get a separate memory pasteboard of their own.
    Glyphnab::GlyphnabModel& makeModel() {
        using namespace Glyphnab;
        ZantrelUI::MacCalls mac(
            false, [] { return ZantrelUI::LoginItem::Status::off; }, [](bool) {}, [] {}, [this] { ++quits; },
            [this](const QUrl& url) { opened.append(url); }, [](const QList<QUrl>&) {},
            [](const ZantrelUI::OpenAsk&) { return QList<QUrl>(); },
            [](const ZantrelUI::SaveAsk&) { return std::optional<QUrl>(); },
            std::make_shared<Platform::MemoryPasteboard>());
        // The permission answer is read from allowed at each call, so a test flips it and then
        // calls tick().
        PictureSource pictures{[this] { return allowed; },
                               [](QColor, QString, std::function<void()>) -> QCoro::Task<std::optional<QRectF>> { co_return std::nullopt; },
                               [](QRectF) -> QCoro::Task<QImage> { co_return QImage(); }, [] {}};
        // The parts after the MacCalls are the permission ask, the relaunch and the model's beep;
        // the ask runs onAsk after counting.
        SystemCalls system{std::move(mac), [this] {
                               ++asks;
                               if (onAsk)
                                   onAsk();
                           }, [this] { ++relaunches; }, [this] { ++modelBeeps; }};
        // Counts readings and finds nothing in any picture.
        auto reader = [this](QImage, ZantrelText::ReadOptions, std::stop_token) -> QCoro::Task<ZantrelText::Reading> {
            ++reads;
            co_return ZantrelText::Reading();
        };
        auto warmer = [](ZantrelText::ReadOptions) -> QCoro::Task<void> { co_return; };
        // Fixed languages: one supported and one preferred.
        model = std::make_unique<GlyphnabModel>(
            context, board, std::move(pictures), std::move(system), reader, warmer,
            ModelAmbient{&clock, [] { return QStringList{"en-Latn-US"}; }, [] { return QStringList{"en-US"}; }});
        return *model;
    }

    // Lets the model's once-a-second check see the current answer.
    void tick() {
        // settle() then runs whatever the advance made due.
        clock.advance(std::chrono::seconds(1));
        settle();
    }

    Platform::ManualClock clock;
    ZantrelUI::AppContext context;
    std::shared_ptr<Platform::MemoryPasteboard> board = std::make_shared<Platform::MemoryPasteboard>();
    // Not owned: hotKeys owns the service, so this stays valid only while hotKeys does.
    CountingService* hotKeyService = nullptr;
    std::unique_ptr<ZantrelUI::HotKeys> hotKeys;
    std::unique_ptr<Glyphnab::GlyphnabModel> model;
    bool allowed = false;
    // Runs inside the system's permission request.
    std::function<void()> onAsk;
    QList<QUrl> opened;
    // beeps counts the ShortcutField hook and modelBeeps the model's own beep call; the two are
    // kept apart.
    int asks = 0, relaunches = 0, quits = 0, modelBeeps = 0, reads = 0, beeps = 0;
};

}  // namespace WindowTest
