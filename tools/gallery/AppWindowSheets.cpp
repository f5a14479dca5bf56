/*
 * Renders the grant panel, onboarding steps and notice views in one colour scheme to PNG files,
 * auditing each for unnamed accessibility elements before the grab. Each grant and onboarding
 * sheet builds its own GalleryModel, so permission and onboarding state never leak from one sheet
 * to the next. The Screen Recording answer is a plain bool that the model's picture source reads
 * through this, so a sheet sets it and then calls refreshGrant. appWindowSheets installs an empty
 * system shortcut set for ShortcutRow around the grant and onboarding sheets and clears it
 * afterwards; ok gathers failures while every sheet still renders.
 */
#include "AppWindowSheets.h"

#include "tools/gallery/AccessibilityAudit.h"
#include "Glyphnab/model/GlyphnabModel.h"
#include "Glyphnab/notice/NoticeView.h"
#include "GlyphnabCore/Part.h"
#include "Glyphnab/windows/GrantPanelView.h"
#include "Glyphnab/windows/OnboardingView.h"
#include "Glyphnab/windows/ShortcutRow.h"
#include "ZantrelKit/AccentPair.h"
#include "ZantrelUI/context/AppContext.h"
#include "ZantrelUI/context/Environment.h"
#include "platform/pasteboard/Pasteboard.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <memory>

namespace Gallery {

using namespace Glyphnab;
using ZantrelUI::ColorScheme;

namespace {

// Five rounds of event processing, not a timed wait.
void settle() {
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// A model whose Screen Recording answer is `allowed`, keeping its state in a folder of its own.
struct GalleryModel {
    // Declared before context because context's initialiser reads state.path(), and members are
    // initialised in declaration order.
    QTemporaryDir state;
    // Read by the picture source through this at call time, so later writes change what
    // refreshGrant sees.
    bool allowed = false;
    ZantrelUI::AppContext context{QStringLiteral("org.glyphnab.gallery"), ZantrelKit::AccentPair::glyphnab,
                                  ZantrelKit::OwnerConfig(QVariantMap{{QStringLiteral("CFBundleName"), QStringLiteral("Glyphnab")}}),
                                  {QStringLiteral("glyphnab-gallery"), QStringLiteral("--state-dir"), state.path()},
                                  true};
    std::unique_ptr<GlyphnabModel> model;

    GalleryModel() {
        ZantrelUI::MacCalls mac(
            false, [] { return ZantrelUI::LoginItem::Status::off; }, [](bool) {}, [] {}, [] {}, [](const QUrl&) {},
            [](const QList<QUrl>&) {}, [](const ZantrelUI::OpenAsk&) { return QList<QUrl>(); },
            [](const ZantrelUI::SaveAsk&) { return std::optional<QUrl>(); },
            std::make_shared<Platform::MemoryPasteboard>());
        PictureSource pictures{[this] { return allowed; },
                               [](QColor, QString, std::function<void()>) -> QCoro::Task<std::optional<QRectF>> { co_return std::nullopt; },
                               [](QRectF) -> QCoro::Task<QImage> { co_return QImage(); }, [] {}};
        auto reader = [](QImage, ZantrelText::ReadOptions, std::stop_token) -> QCoro::Task<ZantrelText::Reading> {
            co_return ZantrelText::Reading();
        };
        auto warmer = [](ZantrelText::ReadOptions) -> QCoro::Task<void> { co_return; };
        // Only en-Latn-US is supported and en-US preferred, keeping language-dependent text stable
        // across machines.
        model = std::make_unique<GlyphnabModel>(
            context, std::make_shared<Platform::MemoryPasteboard>(), std::move(pictures),
            SystemCalls{std::move(mac), [] {}, [] {}, [] {}}, reader, warmer,
            ModelAmbient{nullptr, [] { return QStringList{QStringLiteral("en-Latn-US")}; },
                         [] { return QStringList{QStringLiteral("en-US")}; }});
    }
};

// Scheme, accent and offscreen are set before show so the first layout already uses them.
bool save(QWidget& view, ColorScheme scheme, const QString& folder, const QString& name) {
    ZantrelUI::Environment::setColorScheme(&view, scheme);
    ZantrelUI::Environment::setAccent(&view, ZantrelUI::Accent(ZantrelKit::AccentPair::glyphnab));
    // Still forms of the pulsing dot and the drawn check.
    ZantrelUI::Environment::setOffscreen(&view, true);
    view.show();
    settle();
    // Sized to its hint only after a first settle, so the hint reflects the shown layout; a second
    // settle paints at that size.
    view.resize(view.sizeHint());
    settle();
    const QString path = QDir(folder).filePath(name + (scheme == ColorScheme::dark ? QStringLiteral("-dark.png")
                                                                                    : QStringLiteral("-light.png")));
    // Audited on the shown view, just before grabbing it.
    auditAccessibility(&view, name);
    const bool ok = view.grab().save(path);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
    view.hide();
    return ok;
}

// With `again` set the grant is first given (allowed true, refresh), then withdrawn and checked at
// launch, before the final `on` is applied; e.g. grant-again runs true, false with the launch
// check, then false with a refresh.
bool grantSheet(ColorScheme scheme, const QString& folder, const QString& name, bool again, bool on) {
    GalleryModel g;
    if (again) {
        g.allowed = true;
        g.model->refreshGrant();
        g.allowed = false;
        g.model->checkGrantAtLaunch();
    }
    g.allowed = on;
    g.model->refreshGrant();
    // The callback is a no-op; the view is shown only to be grabbed.
    GrantPanelView view(*g.model, [] {});
    return save(view, scheme, folder, name);
}

// `prepare`, when given, runs on the built model before the view exists, so the view opens on the
// prepared state; `step` indexes OnboardingView::steps.
bool onboardingSheet(ColorScheme scheme, const QString& folder, const QString& name, int step,
                     const std::function<void(GalleryModel&)>& prepare = {}) {
    GalleryModel g;
    if (prepare)
        prepare(g);
    OnboardingView view(*g.model, [] {}, ZantrelKit::Onboarding(OnboardingView::steps, step));
    return save(view, scheme, folder, name);
}

// Half of a four-page reading.
class HalfRead final : public NoticeProgress {
public:
    int pages() const override { return 4; }
    int done() const override { return 2; }
};

bool noticeSheet(ColorScheme scheme, const QString& folder, const QString& name, const NoticeContent& content) {
    // Every action is a no-op, so buttons in the view do nothing when grabbed.
    NoticeView view(content, NoticeView::Actions{[](const QUrl&) {}, [](const QString&) {}, [] {}, [] {},
                                                 [](std::optional<ZantrelText::LineMode>) {},
                                                 [](const GlyphnabCore::Outcome&, ZantrelText::LineMode) {}},
                    QStringLiteral("Glyphnab"), true);
    return save(view, scheme, folder, name);
}

bool noticeSheets(ColorScheme scheme, const QString& folder) {
    using ZantrelText::LineMode;
    // One text part of two lines, kept as written.
    const GlyphnabCore::Outcome text({GlyphnabCore::Part::text(QStringLiteral("Copied text, two lines\nof it"))},
                                     LineMode::keep);
    // Declared before every sheet, so it outlives the busy view that is given &progress.
    HalfRead progress;
    bool ok = noticeSheet(scheme, folder, QStringLiteral("notice-done"),
                          NoticeContent::done(text, LineMode::keep, GrabSource::screen));
    // An outcome with no parts produces the nothing-found notice.
    ok = noticeSheet(scheme, folder, QStringLiteral("notice-nothing"),
                     NoticeContent::done(GlyphnabCore::Outcome({}, LineMode::keep), LineMode::keep, GrabSource::screen)) &&
         ok;
    ok = noticeSheet(scheme, folder, QStringLiteral("notice-failure"),
                     NoticeContent::failure(QStringLiteral("That area couldn't be captured"),
                                            QStringLiteral("The screen returned no picture."))) &&
         ok;
    return noticeSheet(scheme, folder, QStringLiteral("notice-busy"), NoticeContent::busy(&progress)) && ok;
}

}  // namespace

bool appWindowSheets(ColorScheme scheme, const QString& folder) {
    // Rows see an empty set of system shortcuts rather than the running machine's, so their
    // pictures don't depend on it.
    ShortcutRow::setSystemShortcuts([] { return ZantrelUI::SystemShortcuts::ShortcutSet(); });
    bool ok = true;
    ok = grantSheet(scheme, folder, QStringLiteral("grant-waiting"), false, false) && ok;
    ok = grantSheet(scheme, folder, QStringLiteral("grant-on"), false, true) && ok;
    ok = grantSheet(scheme, folder, QStringLiteral("grant-again"), true, false) && ok;
    ok = grantSheet(scheme, folder, QStringLiteral("grant-again-on"), true, true) && ok;
    ok = onboardingSheet(scheme, folder, QStringLiteral("onboarding-welcome"), 0) && ok;
    ok = onboardingSheet(scheme, folder, QStringLiteral("onboarding-route"), 1) && ok;
    // The ask is made on the model before the view is built, via the prepare hook.
    ok = onboardingSheet(scheme, folder, QStringLiteral("onboarding-route-asked"), 1,
                         [](GalleryModel& g) { g.model->askForScreenRecording(); }) && ok;
    ok = onboardingSheet(scheme, folder, QStringLiteral("onboarding-keys"), 2) && ok;
    // Reset to an empty function once the rows are rendered.
    ShortcutRow::setSystemShortcuts({});
    return noticeSheets(scheme, folder) && ok;
}

}  // namespace Gallery
