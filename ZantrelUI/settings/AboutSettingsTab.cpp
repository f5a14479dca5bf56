/*
 * Builds the About page and rebuilds its whole body whenever the environment's settings-glass flag
 * changes, choosing card rows or a plain centred column. The constructor stores the context and
 * services, then calls build(). build() deletes any previous body, clears the cached child
 * pointers, creates the new body and refills the other-apps box from others_. Each non-spontaneous
 * show fetches the other apps through services_.catalog. The answer lands in others_, and
 * fillOthers() redraws only that box. The report button opens a window-modal diagnostics sheet,
 * and report_ is kept only until that sheet finishes.
 */
#include "ZantrelUI/settings/AboutSettingsTab.h"

#include "ZantrelKit/Copy.h"
#include "ZantrelUI/context/AppContext.h"
#include "ZantrelUI/design/AppIconView.h"
#include "ZantrelUI/design/InkLabel.h"
#include "ZantrelUI/design/LinkButton.h"
#include "ZantrelUI/context/Links.h"
#include "ZantrelUI/design/PillButton.h"
#include "ZantrelUI/design/SettingsCard.h"
#include "platform/async/MainThread.h"

#include <QFrame>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ZantrelUI {

namespace Texts = ZantrelKit::Copy::Settings;
using ZantrelKit::BoxCatalog::App;

namespace {

// Makes a wrapping label centred along the top of its box, with its width capped so long copy
// breaks into several lines instead of widening the page.
InkLabel* centredLine(const QString& text, const QFont& font, const DynamicColor& ink, int maximumWidth,
                      QWidget* parent) {
    auto* label = new InkLabel(text, font, ink, parent);
    label->setWrapping(true);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setMaximumWidth(maximumWidth);
    return label;
}

// A width-capped line centred in its column; it wraps at the width it is given.
QLayout* centred(QWidget* widget) {
    auto* row = new QHBoxLayout();
    row->setContentsMargins(0, 0, 0, 0);
    // The two empty stretches sit on either side of a widget with stretch 1, so the widget takes
    // spare width up to its maximum and the empty stretches take what is left, keeping a capped
    // label in the middle.
    row->addStretch(0);
    row->addWidget(widget, 1);
    row->addStretch(0);
    return row;
}

// Empties a layout by always taking its first item until none remain. Widgets are deleted, and
// nested layouts are emptied first. Deleting the item then frees the spacer or the nested layout
// itself.
void clearLayout(QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget())
            delete widget;
        else if (QLayout* inner = item->layout())
            clearLayout(inner);
        delete item;
    }
}

// Plain-layout text in the palette's colours (the system look).
// The version line, found by its name.
const QString versionName = QStringLiteral("zantrel.aboutVersion");

QLabel* plainLine(const QString& text, const QFont& font, bool secondary, QWidget* parent) {
    auto* label = new QLabel(parent);
    // Plain-text format keeps product names and copy from being read as rich text. Secondary lines
    // take the palette's placeholder colour so they read dimmer.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setFont(font);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignHCenter);
    if (secondary)
        label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

}  // namespace

// The live catalogue simply forwards the address and the excluded id to the kit's catalogue. The
// mail composer is left empty, which the Services field takes to mean the live composer.
AboutSettingsTab::Services AboutSettingsTab::Services::live() {
    return {[](const std::optional<QUrl>& from, const QString& excluding) {
                return ZantrelKit::BoxCatalog::apps(from, excluding);
            },
            Diagnostics::Sources::live(), {}};
}

AboutSettingsTab::AboutSettingsTab(const AppContext& context, QString aboutLine, std::optional<QString> privacyLine,
                                   bool showsOtherApps, ReportFields reportFields, QWidget* parent, Services services)
    : GlassWidget(parent),
      context_(&context),
      aboutLine_(std::move(aboutLine)),
      privacyLine_(std::move(privacyLine)),
      showsOtherApps_(showsOtherApps),
      reportFields_(std::move(reportFields)),
      services_(std::move(services)) {
    Platform::assertMain();
    // The tab's own layout only ever holds one child, the body, which build() swaps out whole.
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    // A fixed vertical policy holds the tab to the height of its size hint.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    build();
}

// A configured address that does not parse is treated like no address, so no support block is
// built for it.
std::optional<QUrl> AboutSettingsTab::supportMail() const {
    std::optional<QUrl> url = Links::supportMail(context_->config());
    if (url && !url->isValid())
        return std::nullopt;
    return url;
}

std::optional<QUrl> AboutSettingsTab::siteURL() const {
    const std::optional<QString> site = context_->config().value(QStringLiteral("ZNSiteURL"));
    if (!site)
        return std::nullopt;
    // Strict parsing plus the scheme check turns away a value with no scheme, such as a bare host
    // name, so the link button never gets an unusable address.
    const QUrl url(*site, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty())
        return std::nullopt;
    return url;
}

QString AboutSettingsTab::versionText() const {
    // For a short version of 2.1 and build 314, the copy receives "2.1 (314)".
    return Texts::version(context_->shortVersion() + QStringLiteral(" (") + context_->buildNumber() + u')');
}

std::optional<QUrl> AboutSettingsTab::catalogueURL() const {
    // Applies the same rules as siteURL: strict parsing and a non-empty scheme, otherwise none.
    if (const std::optional<QString> address = context_->config().value(QStringLiteral("ZNBoxAppsURL"))) {
        const QUrl url(*address, QUrl::StrictMode);
        if (url.isValid() && !url.scheme().isEmpty())
            return url;
    }
    return std::nullopt;
}

QString AboutSettingsTab::privacyText() const {
    // A line given by the caller always wins over the composed one.
    if (privacyLine_)
        return *privacyLine_;
    // The update check starts only with both a feed and its key.
    const ZantrelKit::OwnerConfig& config = context_->config();
    const bool checksUpdates =
        config.value(QStringLiteral("SUFeedURL")).has_value() && config.value(QStringLiteral("SUPublicEDKey")).has_value();
    // The catalogue part is mentioned only when other apps are shown and a catalogue address
    // parses.
    return Texts::privacy(context_->product().name, checksUpdates, showsOtherApps_ && catalogueURL().has_value());
}

void AboutSettingsTab::environmentChanged() {
    // built_ is empty only before the first build, so the body is rebuilt on first use or when the
    // glass flag flips, and before the base handler runs.
    if (!built_ || *built_ != environment().settingsGlass)
        build();
    GlassWidget::environmentChanged();
}

bool AboutSettingsTab::event(QEvent* event) {
    // Spontaneous shows and hides come from the window system, such as a minimise and restore, so
    // only a tab switch or an explicit show starts a load.
    if (event->type() == QEvent::Show && !event->spontaneous())
        loadOthers();
    if (event->type() == QEvent::Hide && !event->spontaneous() && loading_ != nullptr) {
        // Gone from view: the answer is no longer wanted.
        loading_->disconnect(this);
        loading_->deleteLater();
        loading_ = nullptr;
    }
    return GlassWidget::event(event);
}

void AboutSettingsTab::loadOthers() {
    Platform::assertMain();
    // The in-flight check keeps repeated shows from stacking watchers. A tab without a catalogue
    // function never loads and keeps an empty list.
    if (!showsOtherApps_ || !services_.catalog || loading_ != nullptr)
        return;
    const std::optional<QUrl> from = catalogueURL();
    loading_ = new QFutureWatcher<QList<App>>(this);
    connect(loading_, &QFutureWatcherBase::finished, this, [this] {
        // The watcher is taken out of loading_ before the redraw, so a show during fillOthers can
        // start a fresh load. A future that is invalid or has no result yields an empty list,
        // which hides the box.
        QFutureWatcher<QList<App>>* done = loading_;
        loading_ = nullptr;
        others_ = done->future().isValid() && done->future().resultCount() > 0 ? done->result() : QList<App>();
        done->deleteLater();
        fillOthers();
    });
    // The future is attached only after the finished connection exists, so even a future that is
    // already done still reaches the handler. The app's own bundle id is passed as the one to
    // exclude.
    loading_->setFuture(services_.catalog(from, context_->bundleId()));
}

void AboutSettingsTab::openReport() {
    Platform::assertMain();
    // sheet_ is a QPointer, and WA_DeleteOnClose destroys the sheet on close. A second click while
    // the sheet is open does nothing, and a click after closing builds a new report.
    if (sheet_)
        return;
    // Fresh facts each time: the app's state may have changed since the last report.
    const QList<Diagnostics::Fact> fields = reportFields_ ? reportFields_() : QList<Diagnostics::Fact>();
    report_ = Diagnostics::report(*context_, fields, services_.report);
    auto* sheet = new DiagnosticsSheet(*context_, *report_, this, services_.mail);
    sheet->setWindowModality(Qt::WindowModal);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet_ = sheet;
    // When the dialog finishes, the report is dropped, so report() is set only while a sheet is
    // open.
    connect(sheet, &QDialog::finished, this, [this] { report_.reset(); });
    sheet->open();
}

void AboutSettingsTab::build() {
    // glass_ is set before building because buildGlass, buildPlain and fillOthers all branch on
    // it.
    glass_ = environment().settingsGlass;
    built_ = glass_;
    if (body_ != nullptr) {
        layout()->removeWidget(body_);
        // Deleting the body deletes every widget under it. The cached pointers below would dangle,
        // so they are nulled, and the builder then sets only those it creates.
        delete body_;
    }
    support_ = nullptr;
    reportButton_ = nullptr;
    othersBox_ = nullptr;
    siteLink_ = nullptr;
    body_ = glass_ ? buildGlass() : buildPlain();
    layout()->addWidget(body_);
    // The already loaded list is redrawn into the new box without fetching it again.
    fillOthers();
}

QWidget* AboutSettingsTab::buildGlass() {
    const QString name = context_->product().name;
    auto* body = new QWidget(this);
    auto* stack = new QVBoxLayout(body);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(12);

    auto* header = new QWidget(body);
    auto* column = new QVBoxLayout(header);
    column->setContentsMargins(0, 16, 0, 16);
    column->setSpacing(0);
    column->addWidget(new AppIconView(88, header), 0, Qt::AlignHCenter);
    column->addSpacing(8);
    column->addWidget(new InkLabel(name, Fonts::title(), Ink::primary(), header), 0, Qt::AlignHCenter);
    column->addSpacing(2);
    auto* version = new InkLabel(versionText(), Fonts::monospacedDigits(Fonts::footnote()), Ink::secondary(), header);
    // The object name lets the version line be found by name in either layout.
    version->setObjectName(versionName);
    column->addWidget(version, 0, Qt::AlignHCenter);
    column->addSpacing(12);
    column->addLayout(centred(centredLine(aboutLine_, Fonts::body(), Ink::primary(), 420, header)));
    column->addSpacing(8);
    column->addLayout(centred(centredLine(privacyText(), Fonts::footnote(), Ink::secondary(), 420, header)));
    column->addSpacing(12);
    auto* makerRow = new QHBoxLayout();
    makerRow->setSpacing(12);
    makerRow->addWidget(new InkLabel(Texts::maker(), Fonts::footnote(), Ink::tertiary(), header));
    if (const std::optional<QUrl> site = siteURL()) {
        siteLink_ = new LinkButton(Texts::siteLink(name), *site, header);
        makerRow->addWidget(siteLink_);
    }
    column->addLayout(makerRow);
    column->setAlignment(makerRow, Qt::AlignHCenter);
    stack->addWidget(header);

    // The support card and report button exist only when supportMail() gives an address. For a
    // mailto URL, path() is the address without the subject query.
    if (const std::optional<QUrl> mail = supportMail()) {
        const QString email = mail->path();
        auto* card = new SettingsCard(std::nullopt, body);
        auto* trailing = new QWidget();
        auto* buttons = new QVBoxLayout(trailing);
        buttons->setContentsMargins(0, 0, 0, 0);
        buttons->setSpacing(8);
        auto* report = new PillButton(ZantrelKit::Copy::Diagnostics::button());
        reportButton_ = report;
        buttons->addWidget(report, 0, Qt::AlignRight);
        buttons->addWidget(new LinkButton(email, *mail), 0, Qt::AlignRight);
        card->addRow(new SettingsRow(Texts::supportLine(email), ZantrelKit::Copy::Diagnostics::caption(email, name),
                                     trailing));
        stack->addWidget(card);
        support_ = card;
    }

    // The box is always created, even while empty, so fillOthers has somewhere to put rows when
    // the list arrives.
    othersBox_ = new QWidget(body);
    auto* others = new QVBoxLayout(othersBox_);
    others->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(othersBox_);
    if (reportButton_ != nullptr)
        connect(reportButton_, &QAbstractButton::clicked, this, &AboutSettingsTab::openReport);
    return body;
}

QWidget* AboutSettingsTab::buildPlain() {
    const QString name = context_->product().name;
    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(28, 28, 28, 28);
    column->setSpacing(10);
    column->setAlignment(Qt::AlignHCenter);
    const QFont callout = Fonts::system(12);
    // Wrapping labels go through centred() so they wrap at the width the row gives them. Any other
    // widget, including the support block, is centred at its own size.
    auto add = [column](QWidget* widget, int spaceAbove = 0) {
        if (spaceAbove > 0)
            column->addSpacing(spaceAbove);
        if (auto* label = qobject_cast<QLabel*>(widget); label != nullptr && label->wordWrap())
            column->addLayout(centred(widget));  // wraps at the width it gets
        else
            column->addWidget(widget, 0, Qt::AlignHCenter);
    };
    add(new AppIconView(96, body));
    add(plainLine(name, Fonts::system(22, QFont::DemiBold), false, body));
    QLabel* version = plainLine(versionText(), Fonts::monospacedDigits(Fonts::system(13)), true, body);
    version->setObjectName(versionName);
    add(version);
    QLabel* about = plainLine(aboutLine_, Fonts::system(13), false, body);
    // With a 380-pixel cap, the about and privacy lines wrap into a narrow column.
    about->setMaximumWidth(380);
    add(about, 6);
    QLabel* privacy = plainLine(privacyText(), callout, true, body);
    privacy->setMaximumWidth(380);
    add(privacy);
    add(plainLine(Texts::maker(), callout, true, body), 8);
    if (const std::optional<QUrl> site = siteURL()) {
        auto* link = new LinkButton(Texts::siteLink(name), *site, body);
        link->setPlainFont(callout);
        siteLink_ = link;
        add(link);
    }
    if (const std::optional<QUrl> mail = supportMail()) {
        const QString email = mail->path();
        auto* support = new QWidget(body);
        auto* rows = new QVBoxLayout(support);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(10);
        auto* link = new LinkButton(Texts::supportLine(email), *mail, support);
        link->setPlainFont(callout);
        rows->addWidget(link, 0, Qt::AlignHCenter);
        auto* report = new QPushButton(ZantrelKit::Copy::Diagnostics::button(), support);
        reportButton_ = report;
        rows->addSpacing(6);
        rows->addWidget(report, 0, Qt::AlignHCenter);
        QLabel* caption = plainLine(ZantrelKit::Copy::Diagnostics::caption(email, name), Fonts::system(10), true, support);
        caption->setMaximumWidth(380);
        rows->addLayout(centred(caption));
        add(support);
        support_ = support;
        // The connection lives inside the mail block because the report button exists only there.
        connect(reportButton_, &QAbstractButton::clicked, this, &AboutSettingsTab::openReport);
    }
    othersBox_ = new QWidget(body);
    auto* others = new QVBoxLayout(othersBox_);
    others->setContentsMargins(0, 0, 0, 0);
    others->setSpacing(10);
    column->addWidget(othersBox_);
    return body;
}

void AboutSettingsTab::fillOthers() {
    // othersBox_ is null only before the first build, and then there is nothing to fill.
    if (othersBox_ == nullptr)
        return;
    // Both builders give othersBox_ a QVBoxLayout, so the cast holds. Old rows are cleared and the
    // box is hidden while the list is empty.
    auto* box = static_cast<QVBoxLayout*>(othersBox_->layout());
    clearLayout(box);
    othersBox_->setVisible(!others_.isEmpty());
    if (others_.isEmpty())
        return;
    const QString boxName = context_->product().boxName;
    // In glass, each app becomes a row in one titled card, with a download link as its trailing
    // control.
    if (glass_) {
        auto* card = new SettingsCard(Texts::otherApps(boxName), othersBox_);
        for (const App& app : others_)
            card->addRow(new SettingsRow(app.name, app.line, new LinkButton(Texts::download(), app.url)));
        box->addWidget(card);
        return;
    }
    const QFont callout = Fonts::system(12);
    auto* divider = new QFrame(othersBox_);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);
    box->addSpacing(6);
    box->addWidget(divider);
    box->addSpacing(6);
    auto* heading = new QLabel(othersBox_);
    heading->setTextFormat(Qt::PlainText);
    heading->setText(Texts::otherApps(boxName));
    heading->setFont(Fonts::system(13, QFont::DemiBold));
    box->addWidget(heading);
    // In plain, each app is a row capped at 380 pixels. It holds a left-aligned name and line,
    // with the download link pinned to the top on the right.
    for (const App& app : others_) {
        auto* row = new QWidget(othersBox_);
        row->setMaximumWidth(380);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        auto* names = new QVBoxLayout();
        names->setSpacing(1);
        QLabel* title = plainLine(app.name, Fonts::system(13, QFont::Medium), false, row);
        title->setAlignment(Qt::AlignLeft);
        QLabel* detail = plainLine(app.line, callout, true, row);
        detail->setAlignment(Qt::AlignLeft);
        names->addWidget(title);
        names->addWidget(detail);
        line->addLayout(names, 1);
        auto* download = new LinkButton(Texts::download(), app.url, row);
        download->setPlainFont(callout);
        line->addWidget(download, 0, Qt::AlignTop);
        box->addWidget(row);
    }
}

}  // namespace ZantrelUI
