/*
 * Builds a GlyphnabModel for the Settings tabs. Its picture source answers the Screen Recording
 * question from setup_.screenAllowed, its picks never return an area, and its reader finds
 * nothing. Quits, permission asks and opened links are counted in public fields. The supported and
 * preferred languages come from ModelSetup through lambdas that read setup_ at each call. The
 * stored keys are removed before the model is built and again after it is destroyed, so each
 * SettingsModel starts from the defaults and leaves none of its own behind.
 */
#pragma once

// A model for the Settings tabs: recording platform calls, a memory pasteboard, a
// reader that finds nothing, and the supported and system languages the test gives.

#include "Glyphnab/model/GlyphnabModel.h"
#include "ZantrelKit/AccentPair.h"
#include "ZantrelUI/context/AppContext.h"
#include "ZantrelUI/context/MacCalls.h"
#include "platform/async/Clock.h"
#include "platform/pasteboard/Pasteboard.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <memory>

namespace Glyphnab::SettingsTesting {

// Ten rounds of event processing, so that chains of queued events posted during a round are also
// delivered.
inline void settle() {
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// Defaults: three supported languages, English as the only preferred one, and Screen Recording
// refused.
struct ModelSetup {
    QStringList supported{QStringLiteral("en-Latn-US"), QStringLiteral("de-Latn-DE"), QStringLiteral("fr-Latn-FR")};
    QStringList preferred{QStringLiteral("en-US")};
    bool screenAllowed = false;
};

class SettingsModel {
public:
    // forgetState runs first, so the model cannot load preferences or asked flags that an earlier
    // SettingsModel under the same bundle saved.
    explicit SettingsModel(ModelSetup setup = {}, const QString& bundleId = QStringLiteral("org.glyphnab.settingstest"))
        : setup_(std::move(setup)),
          clock_(true),
          context_(bundleId, ZantrelKit::AccentPair::glyphnab,
                   ZantrelKit::OwnerConfig(QVariantMap{{QStringLiteral("CFBundleName"), QStringLiteral("Glyphnab")}}), {}) {
        forgetState();
        // The lambda reads setup_ each time it is called, which is how allowScreen changes later
        // answers.
        PictureSource pictures{
            [this] { return setup_.screenAllowed; },
            [](QColor, QString, std::function<void()>) -> QCoro::Task<std::optional<QRectF>> { co_return std::nullopt; },
            [](QRectF) -> QCoro::Task<QImage> { co_return QImage(); }, [] {}};
        ZantrelUI::MacCalls calls(
            false, [] { return ZantrelUI::LoginItem::Status::off; }, [](bool) {}, [] {}, [this] { ++quits; },
            [this](const QUrl& url) { opened.append(url); }, [](const QList<QUrl>&) {},
            [](const ZantrelUI::OpenAsk&) { return QList<QUrl>(); },
            [](const ZantrelUI::SaveAsk&) { return std::optional<QUrl>(); },
            std::make_shared<Platform::MemoryPasteboard>());
        // The parts are the calls, the permission ask (counted), the relaunch and the beep.
        SystemCalls system{calls, [this] { ++asks; }, [] {}, [] {}};
        auto reader = [](QImage, ZantrelText::ReadOptions, std::stop_token) -> QCoro::Task<ZantrelText::Reading> {
            co_return ZantrelText::Reading{};
        };
        auto warmer = [](ZantrelText::ReadOptions) -> QCoro::Task<void> { co_return; };
        // This pasteboard is a separate instance from the one given to calls. The language lambdas
        // return setup_'s lists as they are at the moment of the call.
        model = std::make_unique<GlyphnabModel>(
            context_, std::make_shared<Platform::MemoryPasteboard>(), std::move(pictures), std::move(system), reader,
            warmer,
            ModelAmbient{&clock_, [this] { return setup_.supported; }, [this] { return setup_.preferred; }});
    }

    // The model is destroyed first, so anything it stores while going away is removed by
    // forgetState too.
    ~SettingsModel() {
        model.reset();
        forgetState();
    }

    // The process keeps one store per bundle: each model starts from the defaults.
    void forgetState() {
        // Only these keys are removed; other keys in the bundle's store stay as they are.
        for (const char* key : {"preferences", "screenRecording.asked", "grant.screenRecording.seen"})
            context_.defaults().remove(QString::fromLatin1(key));
    }

    // Makes the picture source answer differently from now on.
    void allowScreen(bool allowed) { setup_.screenAllowed = allowed; }

    // Unlike RecordingModel::changePrefs, this does not process events, so a test must call
    // settle() before it sees the changed signal.
    template <typename Change>
    void change(Change&& edit) {
        GlyphnabCore::Preferences prefs = model->prefs();
        edit(prefs);
        model->setPrefs(prefs);
    }

    ZantrelUI::AppContext& context() { return context_; }

    // Incremented by the quit and permission-ask callables.
    int quits = 0;
    int asks = 0;
    QList<QUrl> opened;

private:
    // Initialised first, before the clock and the context, because the constructor body's lambdas
    // read it.
    ModelSetup setup_;
    Platform::ManualClock clock_;
    ZantrelUI::AppContext context_;

public:
    // Public so tests reach the model directly; it is reset explicitly in the destructor before
    // the keys are removed.
    std::unique_ptr<GlyphnabModel> model;
};

}  // namespace Glyphnab::SettingsTesting
