// Renders the settings shell's shared tabs and the support report as a user sees them.

#include "tools/gallery/AccessibilityAudit.h"
#include "tools/gallery/SettingsSheets.h"

#include "ZantrelKit/Copy.h"
#include "ZantrelUI/settings/AboutSettingsTab.h"
#include "ZantrelUI/context/AppContext.h"
#include "ZantrelUI/design/ChipPicker.h"
#include "ZantrelUI/settings/DiagnosticsSheet.h"
#include "ZantrelUI/context/Environment.h"
#include "ZantrelUI/settings/GeneralSettingsTab.h"
#include "ZantrelUI/context/MacCalls.h"
#include "ZantrelUI/design/SettingsCard.h"
#include "ZantrelUI/settings/SettingsShell.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QDir>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <cstdio>

using namespace ZantrelUI;

namespace {

// Pumps the event queue eight times rather than once, because events posted while one pass is
// handled (layout, polish, repaint) are only handled by a later pass.
void settle() {
    for (int i = 0; i < 8; ++i)
        QCoreApplication::processEvents();
}

// Shows the widget, lets it lay out, drops focus, audits its accessibility under the given name
// and saves it as name.png in the folder. It prints "wrote" or "FAILED" with the path and hides
// the widget again. The return value reflects only whether the PNG was saved, not the audit.
bool grab(QWidget& widget, const QString& folder, const QString& name) {
    widget.show();
    settle();
    // Showing can hand focus to a control, and its focus ring would then appear in the image; the
    // second settle lets the unfocused repaint happen before the grab.
    if (QWidget* focused = QApplication::focusWidget())
        focused->clearFocus();
    settle();
    Gallery::auditAccessibility(&widget, name);
    const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
    // QWidget::grab renders the widget itself into a pixmap, so windows above it on the desktop do
    // not matter.
    const bool ok = widget.grab().save(path);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
    // The widget is left hidden, so a caller that grabs the same widget again must show it first.
    widget.hide();
    return ok;
}

// Nothing here reaches the desktop: the login item answers "off", links go nowhere.
std::shared_ptr<const MacCalls> quietCalls(LoginItem::Status status) {
    // The login status getter always returns the status passed in, while the setter throws
    // LoginItem::Failure for any value. That throw is what the General tab's refused-change shot
    // depends on.
    return std::make_shared<const MacCalls>(
        false, [status] { return status; }, [](bool) { throw LoginItem::Failure("refused"); }, [] {}, [] {},
        [](const QUrl&) {}, [](const QList<QUrl>&) {}, [](const OpenAsk&) { return QList<QUrl>(); },
        [](const SaveAsk&) { return std::optional<QUrl>(); }, std::make_shared<Platform::MemoryPasteboard>());
}

// Every source returns fixed text, so the diagnostics report and the About page render identically
// on every run.
Diagnostics::Sources sampleSources() {
    return {[] { return QStringLiteral("1.0 (12)"); },
            [] { return QStringLiteral("Debian GNU/Linux 12 (bookworm)"); },
            [] { return QStringLiteral("6.1.0-18-amd64"); },
            [] { return QStringLiteral("ThinkPad X1 Carbon Gen 9"); },
            [](const QString&) {
                // The log reader ignores its argument and always returns these three lines.
                return QStringList{QStringLiteral("09:41:02 grab: grab: text, 182 characters"),
                                   QStringLiteral("09:41:40 grab: grab: table, 3 rows"),
                                   QStringLiteral("09:42:13 hotkeys: registered grab, grabOther")};
            },
            [] { return ZantrelKit::DiagnosticReport::PrivateNames{}; }};
}

// The catalog callback ignores both arguments and returns a future that is already finished, so
// the two apps are available without waiting. The mail sender reports failure at once through
// done(false).
AboutSettingsTab::Services sampleServices() {
    using App = ZantrelKit::BoxCatalog::App;
    return {[](const std::optional<QUrl>&, const QString&) {
                return QtFuture::makeReadyFuture(QList<App>{
                    {QStringLiteral("org.zantrel.Pagewise"), QStringLiteral("Pagewise"),
                     QStringLiteral("Page numbers, stamps and labels for PDFs."),
                     QUrl(QStringLiteral("https://zantrel.example/pagewise"))},
                    {QStringLiteral("org.zantrel.Redline"), QStringLiteral("Redline"),
                     QStringLiteral("Black out what must not be read."),
                     QUrl(QStringLiteral("https://zantrel.example/redline"))}});
            },
            sampleSources(), [](const MailDraft&, std::function<void(bool)> done) { done(false); }};
}

// Builds a General tab whose extra-section callback receives a flag. False yields a plain group
// box with one checkbox; true yields a SettingsCard holding a chip picker and a switch.
QWidget* generalPage(bool withApproval) {
    // withApproval is captured by value because the callback can run after generalPage has
    // returned.
    auto* page = new GeneralSettingsTab({false, false, {}}, true, [withApproval](bool glass) {
        if (!glass) {
            auto* section = new QGroupBox();
            auto* rows = new QVBoxLayout(section);
            rows->addWidget(new QCheckBox(QStringLiteral("Keep the last 20 grabs in the menu")));
            return QList<QWidget*>{section};
        }
        auto* card = new SettingsCard();
        // Each chip value is also its own label, turned into text with toString.
        const auto label = [](const QVariant& v) { return v.toString(); };
        card->addRow(new SettingsRow(QStringLiteral("Line breaks"),
                                     QStringLiteral("Lists, code and tables keep their lines either way."),
                                     new ChipPicker(QStringLiteral("Line breaks"),
                                                    {QStringLiteral("Keep"), QStringLiteral("Join")},
                                                    QStringLiteral("Join"), label)));
        // withApproval is the switch's third argument: true for the shell's General page, false
        // for the plain form.
        card->addRow(new SettingsSwitch(QStringLiteral("Keep the last 20 grabs in the menu"),
                                        QStringLiteral("In memory only, never on disk."), withApproval));
        return QList<QWidget*>{card};
    });
    return page;
}

// Declared ahead because settingsWindows, defined outside this namespace, calls it before its
// definition further down.
bool sheetShots(const AppContext& context, ColorScheme scheme, const QString& suffix, const QString& folder);

}  // namespace

// Returns true only if every image in this family was saved. The plain-form shot is taken for the
// light scheme only.
bool settingsWindows(ColorScheme scheme, const QString& folder) {
    const QString suffix = scheme == ColorScheme::dark ? QStringLiteral("dark") : QStringLiteral("light");
    // The temporary directory is deleted when it goes out of scope, so whatever the context writes
    // under --state-dir lasts only for this call.
    QTemporaryDir state;
    const AppContext context(
        QStringLiteral("org.glyphnab.Gallery"), ZantrelKit::AccentPair::glyphnab,
        ZantrelKit::OwnerConfig(QVariantMap{{QStringLiteral("CFBundleDisplayName"), QStringLiteral("Glyphnab")},
                                            {QStringLiteral("ZNBoxName"), QStringLiteral("Zantrel Box")},
                                            {QStringLiteral("ZNSupportEmail"), QStringLiteral("help@zantrel.example")},
                                            {QStringLiteral("ZNSiteURL"), QStringLiteral("https://zantrel.example")}}),
        {QStringLiteral("--state-dir"), state.path()}, true);
    const QString aboutLine = QStringLiteral(
        "Glyphnab copies the text in any area of your screen and reads QR codes and barcodes. Text recognition "
        "runs on this computer. Nothing is uploaded and nothing is saved.");
    // Each grab is called before "&& ok" is evaluated, so one failed save does not skip the shots
    // after it.
    bool ok = true;
    for (const SettingsTab tab : {SettingsTab::general, SettingsTab::about}) {
        // tabs is moved into the shell below, so it is rebuilt on every pass.
        std::vector<SettingsShellTab> tabs{
            {QVariant::fromValue(SettingsTab::general), ZantrelKit::Copy::Settings::tabGeneral(),
             [] { return generalPage(true); }},
            {QVariant::fromValue(SettingsTab::about), ZantrelKit::Copy::Settings::tabAbout(), [&] {
                 // The factory captures context and aboutLine by reference; both outlive the
                 // shell, which is local to the loop body.
                 return new AboutSettingsTab(context, aboutLine, std::nullopt, true, [] { return QList<Diagnostics::Fact>(); },
                                             nullptr, sampleServices());
             }}};
        SettingsShell shell(QStringLiteral("Glyphnab"), std::move(tabs), QVariant::fromValue(tab), 640);
        Environment::setColorScheme(&shell, scheme);
        Environment::setAccent(&shell, Accent(ZantrelKit::AccentPair::glyphnab));
        Environment::setMacCalls(&shell, quietCalls(LoginItem::Status::needsApproval));
        // The page's final size is known only after it has been shown and settled, so adjustSize
        // runs again after the first sizing.
        shell.resize(shell.sizeHint());
        shell.show();
        settle();
        shell.adjustSize();
        const QString name = tab == SettingsTab::general ? QStringLiteral("settings-general-") : QStringLiteral("settings-about-");
        ok = grab(shell, folder, name + suffix) && ok;
        // qobject_cast yields null when the current page is not a GeneralSettingsTab, and the
        // refused shot is then skipped.
        if (tab == SettingsTab::general) {
            // A refused change shows its failure under the switch.
            if (auto* general = qobject_cast<GeneralSettingsTab*>(shell.page())) {
                // grab hid the shell, so it is shown again before the login change is made.
                shell.show();
                general->setLogin(false);
                settle();
                shell.adjustSize();
                ok = grab(shell, folder, QStringLiteral("settings-general-refused-") + suffix) && ok;
            }
        }
    }

    // A small screen: the About page scrolls and fades out at the bottom.
    {
        // Unlike the loop's shells, this one holds only the About tab and is given a callback that
        // returns a single value, 560.
        std::vector<SettingsShellTab> tabs{
            {QVariant::fromValue(SettingsTab::about), ZantrelKit::Copy::Settings::tabAbout(), [&] {
                 return new AboutSettingsTab(context, aboutLine, std::nullopt, true,
                                             [] { return QList<Diagnostics::Fact>(); }, nullptr, sampleServices());
             }}};
        SettingsShell shell(QStringLiteral("Glyphnab"), std::move(tabs), QVariant::fromValue(SettingsTab::about), 640,
                            nullptr, [] { return QList<qreal>{560}; });
        Environment::setColorScheme(&shell, scheme);
        Environment::setMacCalls(&shell, quietCalls(LoginItem::Status::off));
        shell.show();
        settle();
        shell.adjustSize();
        ok = grab(shell, folder, QStringLiteral("settings-about-scrolling-") + suffix) && ok;
    }

    // Outside the shell the same tabs draw a plain form in the desktop's own look.
    if (scheme == ColorScheme::dark)
        return ok && sheetShots(context, scheme, suffix, folder);
    // No accent is set on this widget, unlike the shells and sheets.
    QWidget plain;
    Environment::setColorScheme(&plain, scheme);
    Environment::setMacCalls(&plain, quietCalls(LoginItem::Status::on));
    auto* column = new QVBoxLayout(&plain);
    column->addWidget(generalPage(false));
    // The width is fixed at 520, while the height comes from the layout when grab shows the
    // widget.
    plain.setFixedWidth(520);
    ok = grab(plain, folder, QStringLiteral("settings-general-form-") + suffix) && ok;

    return ok && sheetShots(context, scheme, suffix, folder);
}

namespace {

// The host carries the scheme and desktop calls that the sheet reads; the sheet's mail sender
// fails immediately.
bool sheetShots(const AppContext& context, ColorScheme scheme, const QString& suffix, const QString& folder) {
    bool ok = true;
    QWidget host;
    Environment::setColorScheme(&host, scheme);
    Environment::setMacCalls(&host, quietCalls(LoginItem::Status::off));
    DiagnosticsSheet sheet(context, Diagnostics::report(context, {{QStringLiteral("Route"), QStringLiteral("screen")}},
                                                        sampleSources()),
                           &host, [](const MailDraft&, std::function<void(bool)> done) { done(false); });
    // Making the sheet a plain widget means it is grabbed as a child of the host rather than as
    // its own window.
    sheet.setWindowFlags(Qt::Widget);
    ok = grab(sheet, folder, QStringLiteral("report-sheet-") + suffix) && ok;
    // The sheet is shown again because grab hid it. The sender's done(false) runs inside
    // openInMail, so the failure message is already in place for the next grab.
    sheet.show();
    sheet.openInMail();  // no email program: the sheet says so
    ok = grab(sheet, folder, QStringLiteral("report-sheet-nomail-") + suffix) && ok;
    return ok;
}

}  // namespace
