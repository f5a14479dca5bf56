/*
 * Holds the model's state and the plumbing behind its commands: preferences saved to the app's
 * defaults with signals emitted only on real change, the recent grabs, a chained recognition
 * warm-up, and the Screen Recording grant. The grant is learned once at construction, refreshed on
 * request, and polled each second while at least one watcher holds it open; a counter drops any
 * answer that a newer question has overtaken. Each command's work gets its own stop source from
 * beginWork, and the destructor stops that work, the warm-up and the poll.
 */
#include "Glyphnab/model/GlyphnabModel.h"

#include "GlyphnabCore/Words.h"
#include "ZantrelKit/GrantMemory.h"
#include "ZantrelKit/Permission.h"
#include "ZantrelKit/RunModes.h"
#include "ZantrelUI/context/AppContext.h"
#include "ZantrelUI/desktop/PermissionProbe.h"
#include "platform/async/Clock.h"
#include "platform/async/MainThread.h"
#include "platform/pasteboard/Pasteboard.h"
#include "text/Languages.h"
#include "text/TextReader.h"
#include "text/WarmUp.h"

#include <QLocale>
#include <QPointer>

namespace Glyphnab {
namespace {

using GlyphnabCore::Preferences;
using ZantrelText::ReadOptions;

const QString askedKey = QStringLiteral("screenRecording.asked");

// A warm-up waits for the one before it, then for its delay, then runs to its end: a
// stop after the delay does not cut a warm-up that has begun.
QCoro::Task<void> warmRun(std::optional<QCoro::Task<void>> previous, GlyphnabModel::Warmer warmer,
                          ReadOptions options, std::chrono::nanoseconds delay, Platform::Clock& clock,
                          std::stop_token stop) {
    // A failed or cancelled earlier warm-up is swallowed, so the chain goes on to this one.
    if (previous) {
        try {
            co_await *previous;
        } catch (...) {
        }
    }
    if (delay > std::chrono::nanoseconds::zero()) {
        const bool slept = co_await clock.sleep(delay, stop);
        if (!slept)
            co_return;
    } else if (stop.stop_requested()) {
        co_return;
    }
    try {
        co_await warmer(std::move(options));
    } catch (...) {
    }
}

}  // namespace

GlyphnabModel::GlyphnabModel(ZantrelUI::AppContext& context, std::shared_ptr<Platform::Pasteboard> pasteboard,
                             PictureSource pictures, SystemCalls system, Reader reader, Warmer warmer,
                             Ambient ambient, QObject* parent)
    : QObject(parent),
      hostChecked_(checkTestHost(system, pasteboard.get())),
      context_(context),
      pasteboard_(std::move(pasteboard)),
      pictures_(std::move(pictures)),
      system_(std::move(system)),
      reader_(std::move(reader)),
      warmer_(std::move(warmer)),
      clock_(ambient.clock != nullptr ? *ambient.clock : Platform::Clock::shared()),
      log_(context.bundleId(), QStringLiteral("grab")) {
    // Without an ambient source the process's UI languages are read on each call, so a later
    // system change is seen.
    preferredLanguages_ = ambient.preferredLanguages ? std::move(ambient.preferredLanguages)
                                                     : std::function<QStringList()>([] {
                                                           return QLocale::system().uiLanguages();
                                                       });
    // The grant question starts here and is not awaited; its answer lands later unless a refresh
    // has been asked meanwhile.
    learnGrant();
    // A key never written counts as not asked.
    screenRecordingAsked_ = context_.defaults().boolValue(askedKey).value_or(false);
    prefs_ = Preferences::load(context_.defaults());
    supportedLanguages_ =
        ambient.supportedLanguages ? ambient.supportedLanguages() : ZantrelText::TextReader::supportedLanguages();
    recents_.setEnabled(prefs_.keepRecents);
}

bool GlyphnabModel::checkTestHost(const SystemCalls& system, const Platform::Pasteboard* pasteboard) {
    Platform::assertMain();
    if (!ZantrelKit::TestHost::isActive())
        return false;
    ZantrelUI::refuseLiveCallsUnderTestHost(system.mac.isLive(), true);
    // Tests must hand in their own pasteboard: the desktop's clipboard under the test host stops
    // the process.
    if (dynamic_cast<const Platform::ClipboardPasteboard*>(pasteboard) != nullptr)
        Platform::fatal(QStringLiteral(
            "Glyphnab: a model under the test host writes to its own pasteboard, never the general one"));
    return true;
}

GlyphnabModel::~GlyphnabModel() {
    // Stopping every source lets coroutines still waiting see their stop; the roads' QPointer
    // checks cover the rest.
    warmingStop_.request_stop();
    work_.request_stop();
    if (grantPoll_)
        grantPoll_->request_stop();
}

GlyphnabModel::Reader GlyphnabModel::liveReader() {
    return [](QImage image, ReadOptions options, std::stop_token stop) {
        return ZantrelText::TextReader::read(std::move(image), std::move(options), stop);
    };
}

GlyphnabModel::Warmer GlyphnabModel::liveWarmer() {
    return [](ReadOptions options) {
        // The engine's own warm-up runs without delay; delays are applied by warmRun.
        return ZantrelText::TextReader::warmUp(std::move(options), std::chrono::nanoseconds::zero());
    };
}

void GlyphnabModel::setPrefs(const Preferences& prefs) {
    Platform::assertMain();
    const Preferences old = prefs_;
    prefs_ = prefs;
    prefsDidChange(old);
}

void GlyphnabModel::prefsDidChange(const Preferences& old) {
    // An unchanged set is not saved and emits nothing.
    if (prefs_ == old)
        return;
    // A failed save is logged and noticed, but the new preferences stay in memory and the signals
    // still go.
    if (const auto saved = prefs_.save(context_.defaults()); !saved) {
        log_.error(QStringLiteral("preferences not saved: %{public}s"), saved.error().reason);
        // The change holds until the app quits; the user learns it will not come back.
        showNotice(NoticeContent::failure(GlyphnabCore::Words::errorSettingsUnsaved(),
                                          GlyphnabCore::Words::errorSettingsUnsavedDetail()));
    }
    Q_EMIT prefsChanged();
    const GlyphnabCore::Recents before = recents_;
    recents_.setEnabled(prefs_.keepRecents);
    // setEnabled can change the list; recentsChanged goes only when it did.
    if (!(recents_ == before))
        Q_EMIT recentsChanged();
    const ReadOptions now = readOptions(prefs_);
    const ReadOptions then = readOptions(old);
    // Only a change in languages or detection rewarms the engine, at once; a change in line mode
    // alone does not.
    if (now.languages != then.languages || now.detectLanguage != then.detectLanguage)
        warmUp(std::chrono::nanoseconds::zero());
    QPointer<GlyphnabModel> self(this);
    // Queued, so changed fires after the current call returns; the QPointer drops it if the model
    // is gone by then.
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (self)
                Q_EMIT self->changed();
        },
        Qt::QueuedConnection);
}

ReadOptions GlyphnabModel::readOptions(const Preferences& prefs) const {
    ReadOptions options;
    options.languages = prefs.recognitionLanguages(preferredLanguages_(), supportedLanguages_);
    options.detectLanguage = prefs.detectLanguage;
    // Correction and tables are always on; only languages and detection follow the preferences.
    options.correction = true;
    options.tables = true;
    return options;
}

void GlyphnabModel::addRecent(const QString& text) {
    const GlyphnabCore::Recents before = recents_;
    recents_.add(text);
    // Compared with the copy so that an add or clear that changes nothing emits nothing.
    if (!(recents_ == before))
        Q_EMIT recentsChanged();
}

void GlyphnabModel::clearRecents() {
    const GlyphnabCore::Recents before = recents_;
    recents_.clear();
    if (!(recents_ == before))
        Q_EMIT recentsChanged();
}

void GlyphnabModel::setBusy(bool busy) {
    // Each setter below emits only on a real change.
    if (busy_ == busy)
        return;
    busy_ = busy;
    Q_EMIT busyChanged();
}

void GlyphnabModel::setProgress(std::shared_ptr<ReadProgress> progress) {
    if (progress_ == progress)
        return;
    progress_ = std::move(progress);
    Q_EMIT progressChanged();
}

void GlyphnabModel::setScreenAllowed(bool allowed) {
    if (screenAllowed_ == allowed)
        return;
    screenAllowed_ = allowed;
    Q_EMIT screenAllowedChanged();
}

void GlyphnabModel::setGrantAgain(bool again) {
    if (grantAgain_ == again)
        return;
    grantAgain_ = again;
    Q_EMIT grantAgainChanged();
}

QCoro::Task<bool> GlyphnabModel::grantLater() {
    // A source without a deferred answer is asked directly.
    if (!pictures_.allowedLater)
        co_return pictures_.allowed();
    const auto ask = pictures_.allowedLater;
    co_return co_await ask();
}

QCoro::Task<void> GlyphnabModel::learnGrant() {
    QPointer<GlyphnabModel> self(this);
    const std::uint64_t asked = grantAsked_;
    const bool allowed = co_await grantLater();
    // A refresh raises grantAsked_, so this answer is dropped if one came meanwhile: asked holds
    // 0, a refreshGrant makes it 1, and 0 != 1.
    if (self && asked == grantAsked_)
        setScreenAllowed(allowed);
}

void GlyphnabModel::refreshGrant() {
    Platform::assertMain();
    // Raised so that any answer still awaited by learnGrant or refreshGrantLater is dropped.
    ++grantAsked_;
    takeGrant(pictures_.allowed());
}

QCoro::Task<void> GlyphnabModel::refreshGrantLater() {
    Platform::assertMain();
    QPointer<GlyphnabModel> self(this);
    const std::uint64_t asked = ++grantAsked_;
    const bool allowed = co_await grantLater();
    if (self && asked == grantAsked_)
        takeGrant(allowed);
}

void GlyphnabModel::takeGrant(bool allowed) {
    setScreenAllowed(allowed);
    ZantrelKit::GrantMemory::remember(ZantrelKit::Permission::screenRecording(), screenAllowed_,
                                      context_.defaults());
    // watch_ is empty before the first grant is taken, so only a change from denied to granted is
    // logged, never the first answer.
    if (watch_ == false && screenAllowed_)
        log_.info(QStringLiteral("Screen Recording granted"));
    watch_ = screenAllowed_;
}

QCoro::Task<bool> GlyphnabModel::checkGrantAtLaunch() {
    Platform::assertMain();
    // Only the screen route needs the grant; other routes never count it as lost.
    if (prefs_.route != GlyphnabCore::Route::screen)
        co_return false;
    QPointer<GlyphnabModel> self(this);
    const bool allowed = co_await grantLater();
    if (!self)
        co_return false;
    const bool lost =
        ZantrelKit::GrantMemory::lost(ZantrelKit::Permission::screenRecording(), allowed, context_.defaults());
    if (lost)
        log_.info(QStringLiteral("Screen Recording was on before and is off now: asked again at launch"));
    setGrantAgain(lost);
    co_return lost;
}

void GlyphnabModel::watchGrant(bool on) {
    Platform::assertMain();
    // A counted switch: on, on, off leaves one watcher and the poll running; extra offs clamp at
    // zero.
    watchers_ += on ? 1 : -1;
    if (watchers_ <= 0) {
        watchers_ = 0;
        if (grantPoll_) {
            grantPoll_->request_stop();
            grantPoll_.reset();
        }
        return;
    }
    if (grantPoll_)
        return;
    // The first watcher gets an answer at once; the poll then asks every second.
    refreshGrant();
    grantPoll_.emplace();
    pollGrant(grantPoll_->get_token());
}

// The next second is counted from the answer, so a slow desktop is never asked twice at once.
QCoro::Task<void> GlyphnabModel::pollGrant(std::stop_token stop) {
    QPointer<GlyphnabModel> self(this);
    Platform::Clock& clock = clock_;
    while (true) {
        const bool slept = co_await clock.sleep(grantPollEvery, stop);
        // A stop during or after the sleep, or a destroyed model, ends the loop.
        if (!slept || stop.stop_requested() || !self)
            co_return;
        Platform::assertMain();
        co_await self->refreshGrantLater();
    }
}

void GlyphnabModel::askForScreenRecording() {
    Platform::assertMain();
    system_.askScreenRecording();
    // The system is asked each time; the first time only records that it was asked, later times
    // also open the settings page.
    if (screenRecordingAsked_) {
        system_.mac.open(ZantrelUI::PermissionProbe::settingsURL(ZantrelKit::Permission::screenRecording()));
    } else {
        context_.defaults().setBool(askedKey, true);
        screenRecordingAsked_ = true;
        Q_EMIT screenRecordingAskedChanged();
    }
    refreshGrant();
}

void GlyphnabModel::warmUp(std::chrono::nanoseconds after) {
    Platform::assertMain();
    const ReadOptions options = readOptions(prefs_);
    // The old warm-up's stop is requested before its task is chained into the new one, so a
    // pending delay ends but a warm-up already running finishes first.
    warmingStop_.request_stop();
    warmingStop_ = std::stop_source();
    std::optional<QCoro::Task<void>> previous = std::move(warming_);
    warming_.reset();
    warming_.emplace(warmRun(std::move(previous), warmer_, options, after, clock_, warmingStop_.get_token()));
}

QString GlyphnabModel::appName() const { return context_.product().name; }

ZantrelUI::Accent GlyphnabModel::accent() const { return context_.accent(); }

void GlyphnabModel::openLink(const QUrl& link) { system_.mac.open(link); }

void GlyphnabModel::copyToPasteboard(const QString& text) {
    Platform::assertMain();
    // A refused setString is only logged; the text still goes into the recents.
    pasteboard_->clearContents();
    if (!pasteboard_->setString(text))
        log_.error(QStringLiteral("the clipboard refused the text"));
    addRecent(text);
}

void GlyphnabModel::cancelWork() { work_.request_stop(); }

std::stop_token GlyphnabModel::beginWork() {
    // A fresh source: earlier work keeps its old token, so cancelWork reaches only the newest
    // command's work.
    work_ = std::stop_source();
    return work_.get_token();
}

void GlyphnabModel::showNotice(const NoticeContent& content) {
    if (notice_)
        notice_->show(content);
}

bool GlyphnabModel::hideNotice() { return notice_ && notice_->hide(); }

}  // namespace Glyphnab
