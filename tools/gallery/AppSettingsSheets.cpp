/*
 * Renders Settings pages and the whole Settings window in one colour scheme to PNG files in a
 * folder, auditing each for unnamed accessibility elements just before it is grabbed. A
 * SampleModel builds a GlyphnabModel whose outside calls are stubs, and appSettingsTabs edits its
 * preferences between shots; since one model serves every shot, each edit also carries into all
 * later sheets. savePage hosts a single tab page on a backdrop, while saveWindow opens a fresh
 * AppWindows on a chosen tab. Each save prints "wrote" or "FAILED", and the result is false if any
 * save failed, though every sheet is still rendered.
 */
#include "tools/gallery/AppSettingsSheets.h"

#include "tools/gallery/AccessibilityAudit.h"
#include "Glyphnab/model/GlyphnabModel.h"
#include "Glyphnab/windows/LanguagesTab.h"
#include "Glyphnab/windows/AppWindows.h"
#include "Glyphnab/shell/HotKeyBindings.h"
#include "ZantrelUI/desktop/HotKeys.h"
#include "ZantrelUI/design/GlassWindow.h"
#include "Glyphnab/shell/Updater.h"
#include "ZantrelKit/AccentPair.h"
#include "ZantrelUI/context/AppContext.h"
#include "ZantrelUI/design/Backdrop.h"
#include "ZantrelUI/context/Environment.h"
#include "ZantrelUI/context/MacCalls.h"
#include "platform/pasteboard/Pasteboard.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <cstdio>
#include <memory>

namespace {

using namespace Glyphnab;
using namespace ZantrelUI;

// A model that reaches nothing outside: memory boards, no pick, no recognition, and its
// preferences in a throwaway state folder.
struct SampleModel {
    // Its path goes to the context as --state-dir. Declared first, it is destroyed last, after the
    // model and context built on that path.
    QTemporaryDir state;
    std::unique_ptr<AppContext> context;
    // Declared after context and built from *context, so it is destroyed before the context.
    std::unique_ptr<GlyphnabModel> model;

    SampleModel() {
        context = std::make_unique<AppContext>(
            QStringLiteral("org.glyphnab.gallery"), ZantrelKit::AccentPair::glyphnab,
            ZantrelKit::OwnerConfig(QVariantMap{{QStringLiteral("CFBundleName"), QStringLiteral("Glyphnab")}}),
            QStringList{QStringLiteral("--state-dir"), state.path()}, true);
        // The permission check always answers false, picking an area yields no rectangle and
        // capturing yields an empty image, so nothing reaches the screen.
        PictureSource pictures{[] { return false; },
                               [](QColor, QString, std::function<void()>) -> QCoro::Task<std::optional<QRectF>> { co_return std::nullopt; },
                               [](QRectF) -> QCoro::Task<QImage> { co_return QImage(); }, [] {}};
        // The login item always reports off, open and save asks return nothing, and the pasteboard
        // lives in memory.
        MacCalls calls(
            false, [] { return LoginItem::Status::off; }, [](bool) {}, [] {}, [] {}, [](const QUrl&) {},
            [](const QList<QUrl>&) {}, [](const OpenAsk&) { return QList<QUrl>(); },
            [](const SaveAsk&) { return std::optional<QUrl>(); }, std::make_shared<Platform::MemoryPasteboard>());
        // Returns an empty Reading at once and ignores the picture and the stop token, so no
        // recognition runs.
        auto reader = [](QImage, ZantrelText::ReadOptions, std::stop_token) -> QCoro::Task<ZantrelText::Reading> {
            co_return ZantrelText::Reading{};
        };
        auto warmer = [](ZantrelText::ReadOptions) -> QCoro::Task<void> { co_return; };
        // Copied into the ambient lambda below by value, so the list stays valid after the
        // constructor returns.
        const QStringList supported{"en-Latn-US", "de-Latn-DE", "fr-Latn-FR", "es-Latn-ES", "it-Latn-IT",
                                    "pt-Latn-BR", "nb-Latn-NO", "ja-Jpan-JP", "zh-Hans-CN", "zh-Hant-TW",
                                    "ru-Cyrl-RU", "pl-Latn-PL", "nl-Latn-NL", "sv-Latn-SE", "uk-Cyrl-UA"};
        // The system's preferred languages are fixed at de-DE and en-US, independent of the
        // machine running the gallery.
        model = std::make_unique<GlyphnabModel>(
            *context, std::make_shared<Platform::MemoryPasteboard>(), std::move(pictures),
            SystemCalls{calls, [] {}, [] {}, [] {}}, reader, warmer,
            ModelAmbient{nullptr, [supported] { return supported; },
                         [] { return QStringList{QStringLiteral("de-DE"), QStringLiteral("en-US")}; }});
    }

    // Copies the current preferences, lets the caller edit the copy, then writes it back with a
    // single setPrefs call.
    template <typename Change>
    void change(Change&& edit) {
        GlyphnabCore::Preferences prefs = model->prefs();
        edit(prefs);
        model->setPrefs(prefs);
    }
};

// Eight rounds of event processing let queued layout and paint work run; it is a count of rounds,
// not a timed wait.
void settle() {
    for (int i = 0; i < 8; ++i)
        QCoreApplication::processEvents();
}

QString schemeName(ColorScheme s) { return s == ColorScheme::dark ? QStringLiteral("dark") : QStringLiteral("light"); }

// A page as the Settings window shows it: glass cards on the backdrop, 604 wide.
bool savePage(QWidget* page, ColorScheme scheme, const QString& folder, const QString& name) {
    // The page is added to this host's layout and so becomes its child; it is deleted with the
    // stack host when savePage returns, which is why callers pass a newly created page.
    QWidget host;
    Environment::setColorScheme(&host, scheme);
    Environment::setAccent(&host, Accent(ZantrelKit::AccentPair::glyphnab));
    Environment::setSettingsGlass(&host, true);
    // Sized to host.rect() only after the final adjustSize, then lowered so it paints behind the
    // cards.
    auto* backdrop = new Backdrop(&host);
    auto* column = new QVBoxLayout(&host);
    column->setContentsMargins(18, 18, 18, 18);
    column->addWidget(page);
    // 640 less the 18-pixel margins on both sides leaves the page 604 wide.
    host.setFixedWidth(640);
    host.adjustSize();
    host.show();
    settle();
    // Sizing again after showing and settling picks up the height the page takes once laid out and
    // styled.
    host.adjustSize();
    backdrop->setGeometry(host.rect());
    backdrop->lower();
    settle();
    const QString path = QDir(folder).filePath(name + QStringLiteral("-") + schemeName(scheme) + QStringLiteral(".png"));
    // Audited while shown, so elements the audit treats as invisible are skipped.
    Gallery::auditAccessibility(&host, name);
    const bool ok = host.grab().save(path);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
    return ok;
}

// A desktop on which another program holds the default grab key.
class GrabKeyTaken final : public Platform::HotKeyService {
public:
    void installHandler(Pressed) override {}
    // Only key code 17 is refused; every other registration succeeds, so only a binding using that
    // code shows as refused.
    Platform::HotKeyStatus registerKey(std::uint16_t keyCode, std::uint32_t, std::uint32_t) override {
        return keyCode == 17 ? Platform::HotKeyStatus::refused : Platform::HotKeyStatus::registered;
    }
    void unregisterKey(std::uint32_t) override {}
};

// The whole Settings window on one tab, as it opens.
bool saveWindow(SampleModel& sample, SettingsTab tab, ColorScheme scheme, const QString& folder, const QString& name,
                const HotKeyBindings* bindings = nullptr) {
    Updater updater(ZantrelKit::OwnerConfig(QVariantMap{}), std::nullopt);
    // A fresh AppWindows for each shot, so the window is built from the preferences as they stand
    // now.
    AppWindows windows(*sample.model, updater);
    // Null unless a caller passes bindings; only the refused sheet does.
    windows.setHotKeyBindings(bindings);
    windows.selection().setTab(tab);
    windows.showSettings();
    QWidget* window = windows.settings().window();
    Environment::setColorScheme(window, scheme);
    settle();
    const QString path = QDir(folder).filePath(name + QStringLiteral("-") + schemeName(scheme) + QStringLiteral(".png"));
    Gallery::auditAccessibility(window, name);
    const bool ok = window->grab().save(path);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
    // Closed and settled before windows and updater leave scope at the end of the function.
    windows.settings().close();
    settle();
    return ok;
}

}  // namespace

bool appSettingsTabs(ColorScheme scheme, const QString& folder) {
    SampleModel sample;
    bool ok = true;

    sample.change([](GlyphnabCore::Preferences& p) {
        p.followSystemLanguages = false;
        p.languages = {QStringLiteral("fr-Latn-FR"), QStringLiteral("de-Latn-DE")};
    });
    // Languages are fixed to French then German with following the system turned off, so these
    // tabs show that chosen list.
    ok = savePage(new LanguagesTab(*sample.model), scheme, folder, QStringLiteral("app-languages")) && ok;
    ok = savePage(new LanguagesTab(*sample.model, QStringLiteral("xyz")), scheme, folder,
                  QStringLiteral("app-languages-nothing")) && ok;
    // This flag stays on for the window shots that follow until it is turned off again before the
    // languages tab.
    sample.change([](GlyphnabCore::Preferences& p) { p.followSystemLanguages = true; });
    ok = savePage(new LanguagesTab(*sample.model), scheme, folder, QStringLiteral("app-languages-follow")) && ok;

    ok = saveWindow(sample, SettingsTab::general, scheme, folder, QStringLiteral("app-settings-general")) && ok;
    // Clipboard route, hidden icon and joined lines persist into every later shot as well.
    sample.change([](GlyphnabCore::Preferences& p) {
        p.route = GlyphnabCore::Route::clipboard;
        p.showIcon = false;
        p.lineMode = ZantrelText::LineMode::join;
    });
    ok = saveWindow(sample, SettingsTab::general, scheme, folder, QStringLiteral("app-settings-general-clipboard")) && ok;
    ok = saveWindow(sample, SettingsTab::shortcuts, scheme, folder, QStringLiteral("app-settings-shortcuts")) && ok;
    {
        // Scoped in braces so the refusing hot keys and their bindings are destroyed right after
        // this shot.
        ZantrelUI::HotKeys hotKeys{std::make_unique<GrabKeyTaken>()};
        HotKeyBindings bindings(*sample.model, hotKeys);
        ok = saveWindow(sample, SettingsTab::shortcuts, scheme, folder, QStringLiteral("app-settings-shortcuts-refused"),
                        &bindings) && ok;
    }
    sample.change([](GlyphnabCore::Preferences& p) {
        // Gives grabOther the same shortcut as grab to produce a clash; at() throws if grab has
        // none.
        p.shortcuts[GlyphnabCore::Command::grabOther] = p.shortcuts.at(GlyphnabCore::Command::grab);
    });
    ok = saveWindow(sample, SettingsTab::shortcuts, scheme, folder, QStringLiteral("app-settings-shortcuts-clash")) && ok;
    sample.change([](GlyphnabCore::Preferences& p) { p.followSystemLanguages = false; });
    ok = saveWindow(sample, SettingsTab::languages, scheme, folder, QStringLiteral("app-settings-languages")) && ok;
    ok = saveWindow(sample, SettingsTab::about, scheme, folder, QStringLiteral("app-settings-about")) && ok;
    return ok;
}
