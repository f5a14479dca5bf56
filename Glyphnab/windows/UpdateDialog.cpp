/*
 * Shows the state of an update check in a small glass window. updateMessage turns the optional
 * feed result into a title, a detail and an optional download page. No result means still
 * checking, and each result type picks its own wording. UpdateDialog builds an UpdateView inside
 * its GlassWindow and, while the window stays hosted, updates that view in place. The view's
 * openPage and dismissed signals lead back to open and close. useFor installs the dialog as the
 * updater's window maker, and of() finds it again through the updater's window.
 */
#include "Glyphnab/windows/UpdateDialog.h"

#include "GlyphnabCore/Words.h"
#include "ZantrelKit/Copy.h"
#include "ZantrelUI/context/AppContext.h"
#include "ZantrelUI/design/Backdrop.h"
#include "ZantrelUI/pieces/BusyBar.h"
#include "ZantrelUI/design/GlassWindow.h"
#include "ZantrelUI/context/MacCalls.h"
#include "ZantrelUI/design/PillButton.h"
#include "platform/async/MainThread.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <type_traits>

namespace Glyphnab {

namespace Words = GlyphnabCore::Words;
using namespace ZantrelUI;

namespace {

// Each failure reason picks its wording; only a network failure carries the feed's detail text.
QString failureDetail(const UpdateFeed::Failed& failed) {
    using Reason = UpdateFeed::Failed::Reason;
    switch (failed.reason) {
    case Reason::network:
        return Words::updateFailedNetwork(failed.detail);
    case Reason::refusedAddress:
        return Words::updateFailedRefused();
    case Reason::tooLarge:
        return Words::updateFailedTooLarge();
    case Reason::unreadable:
        return Words::updateFailedFeed();
    case Reason::noVersion:
        return Words::updateFailedNoVersion();
    }
    // Reached only for a reason value outside the cases above, which falls back to the feed
    // wording.
    return Words::updateFailedFeed();
}

QLabel* textLabel(const QFont& font, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);  // versions and errors come from the network
    label->setFont(font);
    label->setWordWrap(true);
    // The text can be selected with the mouse, so a version or error can be copied.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

constexpr int windowWidth = 380;

}  // namespace

UpdateMessage updateMessage(const std::optional<UpdateFeed::Result>& state, const QString& appName) {
    if (!state)
        return {Words::updateChecking(), {}, std::nullopt};
    return std::visit(
        [&appName](const auto& result) -> UpdateMessage {
            using T = std::decay_t<decltype(result)>;
            if constexpr (std::is_same_v<T, UpdateFeed::UpToDate>) {
                return {Words::updateUpToDate(), Words::updateUpToDateDetail(appName, result.installed), std::nullopt};
            } else if constexpr (std::is_same_v<T, UpdateFeed::Available>) {
                std::optional<QUrl> page;
                // The download page is kept only when pageAddressAllowed accepts it; otherwise the
                // view shows no Download button.
                if (UpdateFeed::pageAddressAllowed(result.item.page))
                    page = result.item.page;
                return {Words::updateAvailable(appName, result.item.releaseVersion()),
                        Words::updateAvailableDetail(result.installed), page};
            } else {
                return {Words::updateFailed(), failureDetail(result), std::nullopt};
            }
        },
        *state);
}

UpdateView::UpdateView(const UpdateMessage& message, bool checking, QWidget* parent)
    : GlassWidget(parent),
      title_(textLabel(Fonts::headline(), this)),
      detail_(textLabel(Fonts::body(), this)),
      busy_(new BusyBar(QString(), std::nullopt, {}, this)),
      buttons_(new QHBoxLayout()),
      ok_(new PillButton(Words::updateOk(), false, false, this)) {
    auto* backdrop = new Backdrop(this);
    // The backdrop sits below every other child and lets clicks through to them.
    backdrop->lower();
    backdrop->setAttribute(Qt::WA_TransparentForMouseEvents);

    auto* column = new QVBoxLayout(this);
    const int margin = static_cast<int>(Space::xl);
    column->setContentsMargins(margin, margin, margin, margin);
    column->setSpacing(static_cast<int>(Space::s));
    column->addWidget(title_);
    column->addWidget(detail_);
    column->addWidget(busy_);
    column->addSpacing(static_cast<int>(Space::s));
    buttons_->setSpacing(static_cast<int>(Space::s));
    buttons_->addStretch(1);
    buttons_->addWidget(ok_);
    column->addLayout(buttons_);

    connect(ok_, &QAbstractButton::clicked, this, &UpdateView::dismissed);
    show(message, checking);
}

// Updates the same view in place. The Download button is created when a page first appears and
// deleted when the page goes away. page_ is read at click time, so the button follows the latest
// message.
void UpdateView::show(const UpdateMessage& message, bool checking) {
    title_->setText(message.title);
    detail_->setText(message.detail);
    detail_->setVisible(!message.detail.isEmpty());
    busy_->setVisible(checking);
    page_ = message.download;
    if (page_ && download_ == nullptr) {
        download_ = new PillButton(ZantrelKit::Copy::Settings::download(), true, false, this);
        buttons_->addWidget(download_);  // the main action at the trailing end
        connect(download_, &QAbstractButton::clicked, this, [this] {
            if (page_)
                Q_EMIT openPage(*page_);
        });
    } else if (!page_ && download_ != nullptr) {
        delete download_;
        download_ = nullptr;
    }
    // The one thing to do is the prominent button.
    ok_->setProminent(download_ == nullptr);
    // Keeps the backdrop sized to the view after the content changes.
    if (QWidget* backdrop = findChild<Backdrop*>(QString(), Qt::FindDirectChildrenOnly))
        backdrop->setGeometry(rect());
}

QString UpdateView::title() const { return title_->text(); }
// isVisibleTo answers from the view's own hide state, even while the window itself is not yet
// shown.
QString UpdateView::detail() const { return detail_->isVisibleTo(this) ? detail_->text() : QString(); }
bool UpdateView::checking() const { return busy_->isVisibleTo(this); }

void UpdateView::resizeEvent(QResizeEvent* event) {
    GlassWidget::resizeEvent(event);
    if (QWidget* backdrop = findChild<Backdrop*>(QString(), Qt::FindDirectChildrenOnly))
        backdrop->setGeometry(rect());
}

UpdateDialog::UpdateDialog(QString appName, QObject* parent)
    : QObject(parent), appName_(std::move(appName)), window_(new GlassWindow(false, true, this)) {}

UpdateDialog::~UpdateDialog() = default;

void UpdateDialog::useFor(Updater& updater) {
    // From then on the updater makes its window as an UpdateDialog.
    updater.setWindowMaker([](const QString& appName, QObject* parent) { return new UpdateDialog(appName, parent); });
}

// nullptr when the updater has no window or it is not an UpdateDialog.
UpdateDialog* UpdateDialog::of(const Updater& updater) { return dynamic_cast<UpdateDialog*>(updater.window()); }

void UpdateDialog::show(const std::optional<UpdateFeed::Result>& state) {
    Platform::assertMain();
    const UpdateMessage message = updateMessage(state, appName_);
    // No result yet means the check is still running.
    const bool checking = !state.has_value();
    // A closed window's content is on its way out; the next show builds fresh content.
    if (!window_->hosted())
        view_.clear();
    if (view_)
        view_->show(message, checking);
    // The builder captures the message and the checking flag by value, since it may run after this
    // call returns.
    window_->show(ZantrelKit::Copy::Settings::checkForUpdates(), windowWidth, 150, {}, {},
                  [this, message, checking](QWidget* window) {
                      // The app's own accent, as on its other windows.
                      if (const AppContext* context = AppContext::current())
                          Environment::setAccent(window, context->accent());
                      auto* view = new UpdateView(message, checking, window);
                      connect(view, &UpdateView::openPage, this, &UpdateDialog::open);
                      connect(view, &UpdateView::dismissed, this, &UpdateDialog::close);
                      // Kept weakly, so a closed window's view clears itself from view_.
                      view_ = view;
                      return view;
                  });
}

void UpdateDialog::close() { window_->close(); }

bool UpdateDialog::isVisible() const { return window_->isVisible(); }

void UpdateDialog::open(const QUrl& page) {
    // The calls in force for the window: a test's recording ones, else the desktop's.
    const MacCalls calls = macCallsOf(view_ ? static_cast<QWidget*>(view_.data()) : window_->window());
    calls.open(page);
    close();
}

}  // namespace Glyphnab
