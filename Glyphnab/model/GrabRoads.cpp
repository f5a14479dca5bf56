/*
 * Runs the screen-grab paths of GlyphnabModel on the main thread. A start request is refused while
 * a read or a pick is under way. Otherwise it reads the pasteboard when the clipboard route is
 * preferred, or checks the Screen Recording grant and then lets the user pick an area. The picked
 * or remembered area is captured, flashed by the shimmer and read by readInputs, and
 * recognizeInputs then fills the pasteboard, records the text as recent and shows the done or
 * failure notice. Every coroutine keeps a QPointer to the model and stops after an await if the
 * model is gone. busy_, picking_ and progress_ are the state these paths share.
 */
#include "Glyphnab/model/GlyphnabModel.h"
#include "Glyphnab/model/GrabRoads.h"

#include "GlyphnabCore/Words.h"
#include "ZantrelUI/context/AppContext.h"
#include "ZantrelUI/desktop/AreaSelector.h"
#include "capture/ScreenGrab.h"
#include "platform/async/Clock.h"
#include "platform/async/MainThread.h"
#include "platform/pasteboard/Pasteboard.h"

#include <QPointer>

namespace Glyphnab {

using GlyphnabCore::Outcome;
using GlyphnabCore::Part;
using ZantrelText::Input;
using ZantrelText::LineMode;
namespace Words = GlyphnabCore::Words;

namespace {

// Any mode other than keep becomes keep, and keep becomes join.
LineMode otherMode(LineMode mode) { return mode == LineMode::keep ? LineMode::join : LineMode::keep; }

}  // namespace

// `other` asks for the opposite of the preferred line mode: with keep preferred, for example, the
// grab joins lines.
void GlyphnabModel::startGrab(bool other) {
    Platform::assertMain();
    const LineMode preferred = prefs_.lineMode;
    beginGrab(other ? otherMode(preferred) : preferred);
}

// An empty mode falls back to the preferred line mode.
void GlyphnabModel::beginGrab(std::optional<LineMode> mode) { beginGrab(mode.value_or(prefs_.lineMode)); }

void GlyphnabModel::beginGrab(LineMode mode) {
    Platform::assertMain();
    // A second grab during a read or a pick only beeps and shows the busy notice again.
    if (busy_ || picking_) {
        showBusyNotice();
        return;
    }
    // The clipboard route reads the pasteboard at once and needs neither the screen grant nor a
    // pick.
    if (prefs_.route == GlyphnabCore::Route::clipboard) {
        read(*pasteboard_, mode);
        return;
    }
    // The grant is checked again on each grab; without it the grant panel is shown instead of the
    // selector.
    refreshGrant();
    if (!screenAllowed_) {
        setGrantAgain(false);
        showGrantPanel_();
        return;
    }
    // Remembers whether a notice was up, so that pickRoad waits for it to leave the screen before
    // the selector opens.
    const bool noticeShown = hideNotice();
    setPicking(true);
    // The stop token from beginWork is carried through to the capture and the read.
    pickRoad(mode, noticeShown, beginWork());
}

QCoro::Task<void> GlyphnabModel::pickRoad(LineMode mode, bool noticeShown, std::stop_token stop) {
    QPointer<GlyphnabModel> self(this);
    // Where the selector shows a picture of the screens taken as it opens, the notice going
    // away must not be in it.
    if (noticeShown) {
        co_await clock_.sleep(noticeGone);
        // The model may have been destroyed during the sleep, and nothing below may touch it then.
        if (!self)
            co_return;
    }
    // The selector is drawn over the desktop: its scheme picks the ink.
    const QColor ink = context_.accent().ink.resolve(ZantrelUI::systemColorScheme());
    std::optional<QRectF> area;
    std::optional<Platform::CaptureFailure> failure;
    try {
        // The empty callback means nothing extra happens when the overlay appears.
        area = co_await pictures_.pick(ink, Words::pickHint(), {});
    } catch (const ZantrelUI::PickFailure& error) {
        failure = error.failure();  // the screens could not be pictured for the overlay
    } catch (...) {
        area.reset();  // a refused pick is an empty one
    }
    if (!self)
        co_return;
    // picking_ is cleared only after the selector has returned, even after a failure, so new grabs
    // are refused until then.
    setPicking(false);
    // After a failure the area is still empty, so the road reports the failure and ends at the
    // next check.
    if (failure)
        showCaptureFailure(failure->message, failure->cause);
    if (!area)
        co_return;
    // The area is stored before the capture, so grabSameArea can repeat it even when this capture
    // fails.
    lastArea_ = area;
    co_await grabArea(*area, mode, stop);
}

// Logs the raw reason and shows a notice whose detail text is chosen by the cause; the other cause
// keeps the generic capture detail.
void GlyphnabModel::showCaptureFailure(const QString& reason, Platform::CaptureFailure::Cause cause) {
    using Cause = Platform::CaptureFailure::Cause;
    log_.error(QStringLiteral("capture failed: %{public}s"), reason);
    QString detail = Words::errorCaptureDetail();
    switch (cause) {
    case Cause::refused:
        detail = Words::errorCaptureRefused();
        break;
    case Cause::denied:
        detail = Words::errorCaptureDenied();
        break;
    case Cause::lapsed:
        detail = Words::errorCaptureLapsed();
        break;
    case Cause::unanswered:
        detail = Words::errorCaptureUnanswered();
        break;
    case Cause::unsaved:
        detail = Words::errorCaptureUnsaved();
        break;
    case Cause::other:
        break;
    }
    showNotice(NoticeContent::failure(Words::errorCapture(), detail));
}

// Repeats the last picked area without opening the selector, and does nothing when no area has
// been picked yet.
void GlyphnabModel::grabSameArea() {
    Platform::assertMain();
    if (!lastArea_)
        return;
    if (busy_ || picking_) {
        showBusyNotice();
        return;
    }
    refreshGrant();
    if (!screenAllowed_) {
        setGrantAgain(false);
        showGrantPanel_();
        return;
    }
    sameAreaRoad(*lastArea_, beginWork());
}

// The area is taken by value, so the coroutine frame keeps its own copy after the caller returns;
// the preferred line mode is used.
QCoro::Task<void> GlyphnabModel::sameAreaRoad(QRectF area, std::stop_token stop) {
    co_await grabArea(area, prefs_.lineMode, stop);
}

// Captures, flashes and reads the area, and reports how the grab ended. An empty GrabResult means
// the model disappeared partway through.
QCoro::Task<GlyphnabModel::GrabResult> GlyphnabModel::grabArea(QRectF area, LineMode mode, std::stop_token stop) {
    Platform::assertMain();
    QPointer<GlyphnabModel> self(this);
    Platform::Clock& clock = clock_;
    // busy_ stays set from here until the capture fails or the read returns, which blocks new
    // grabs.
    setBusy(true);
    if (hideNotice()) {
        // Keeps the notice out of the picture; a stop does not skip the capture.
        co_await clock.sleep(noticeGone);
        if (!self)
            co_return GrabResult{};
    }
    QImage picture;
    try {
        picture = co_await GrabRoads::captureWithin(pictures_.capture(area), clock, captureTimeLimit);
    } catch (const std::exception& error) {
        if (!self)
            co_return GrabResult{};
        // Only a ScreenGrab CaptureError carries a cause; any other exception is reported with the
        // other cause.
        const auto* named = dynamic_cast<const ZantrelCapture::ScreenGrab::CaptureError*>(&error);
        const QString reason = QString::fromUtf8(error.what());
        showCaptureFailure(reason, named ? named->cause() : Platform::CaptureFailure::Cause::other);
        setBusy(false);
        co_return GrabResult{GrabEnd::captureFailed, std::nullopt, reason};
    }
    if (!self)
        co_return GrabResult{};
    // The captured picture is passed along so that an opaque shimmer panel can show it under the
    // band.
    if (shimmer_)
        shimmer_->play(area, picture);
    bool readFailed = false;
    QList<Input> inputs;
    inputs.append(Input::picture(std::move(picture)));
    // markBusy is false because this function already set busy_ and clears it below.
    std::optional<Outcome> outcome = co_await recognizeInputs(std::move(inputs), mode, false,
                                                              GrabSource::screen, std::nullopt, stop, &readFailed);
    if (!self)
        co_return GrabResult{};
    setBusy(false);
    if (outcome)
        co_return GrabResult{GrabEnd::delivered, std::move(outcome), {}};
    // With no outcome, the read either failed, as flagged through readFailed, or was stopped.
    co_return GrabResult{readFailed ? GrabEnd::readFailed : GrabEnd::stopped, std::nullopt, {}};
}

// Reads the inputs, puts any copied text on the pasteboard and shows a done or failure notice. It
// returns the outcome only when that outcome was delivered.
QCoro::Task<std::optional<Outcome>> GlyphnabModel::recognizeInputs(QList<Input> inputs, LineMode mode,
                                                                   bool markBusy, GrabSource source,
                                                                   std::optional<GlyphnabCore::PageCut> pageCut,
                                                                   std::stop_token stop, bool* readFailed,
                                                                   bool codesOnly) {
    QPointer<GlyphnabModel> self(this);
    if (markBusy)
        setBusy(true);
    // ReadProgress is a QObject, so its last shared owner hands it to deleteLater instead of
    // deleting it directly.
    std::shared_ptr<ReadProgress> progress(new ReadProgress(int(inputs.size())),
                                           [](ReadProgress* p) { p->deleteLater(); });
    setProgress(progress);
    // With fewer than two inputs, the busy notice waits for busyNoticeAfter so that a quick read
    // never flashes it; several inputs show it at once.
    if (inputs.size() < 2)
        delayedBusyNotice(progress);
    else
        showNotice(NoticeContent::busy(progress.get()));

    const Recognized recognized = co_await readInputs(std::move(inputs), mode, progress.get(), stop);
    if (!self)
        co_return std::nullopt;

    std::optional<Outcome> result;
    switch (recognized.end) {
    case ReadEnd::read: {
        const Outcome& outcome = recognized.outcome;
        // Only Code and Codes outcomes count as codes.
        const bool codes = outcome.kind.is<Outcome::Kind::Code>() || outcome.kind.is<Outcome::Kind::Codes>();
        if (codesOnly && !codes) {
            // The text beside no code is not what was asked for: the clipboard stays as it was.
            showNotice(NoticeContent::failure(Words::errorNoCode(), Words::noticeNothingFileDetail()));
            break;
        }
        // An empty copied text leaves the pasteboard and the recent list as they were.
        if (!outcome.copied.isEmpty()) {
            pasteboard_->clearContents();
            if (!pasteboard_->setString(outcome.copied))
                log_.error(QStringLiteral("the clipboard refused the text"));
            addRecent(outcome.copied);
        }
        log_.info(QStringLiteral("grab: %{public}s, %ld characters"), GrabRoads::logName(outcome.kind),
                  qsizetype(outcome.copied.toUcs4().size()));
        showNotice(NoticeContent::done(outcome, mode, source, pageCut));
        result = outcome;
        break;
    }
    // A stopped read shows nothing and returns no outcome.
    case ReadEnd::stopped:
        break;
    case ReadEnd::failed:
        if (readFailed != nullptr)
            *readFailed = true;
        showNotice(NoticeContent::failure(Words::errorRead(), Words::errorReadDetail()));
        break;
    }
    // Runs after every branch, so the busy flag and the progress are released however the read
    // ended.
    finishWork(markBusy, progress);
    co_return result;
}

// Shows the busy notice only if this read's progress is still the current one after the delay, so
// a read that has already finished shows nothing.
QCoro::Task<void> GlyphnabModel::delayedBusyNotice(std::shared_ptr<ReadProgress> progress) {
    QPointer<GlyphnabModel> self(this);
    co_await clock_.sleep(busyNoticeAfter);
    if (self && self->progress_ == progress && self->notice_)
        self->notice_->show(NoticeContent::busy(progress.get()));
}

// Reads the inputs in order: images go through the reader, strings become text parts, and progress
// advances once per input. A stop at any check returns Recognized{}.
QCoro::Task<GlyphnabModel::Recognized> GlyphnabModel::readInputs(QList<Input> inputs, LineMode mode,
                                                                 ReadProgress* progress, std::stop_token stop) {
    QPointer<GlyphnabModel> self(this);
    QPointer<ReadProgress> counted(progress);
    const ZantrelText::ReadOptions options = readOptions(prefs_);
    // The options, the reader and the logger are copied into the frame because the catch below
    // logs after an await, before the model is checked.
    const Reader reader = reader_;
    const Platform::Logger log = log_;
    QList<Part> parts;
    int failures = 0;
    for (const Input& input : inputs) {
        if (stop.stop_requested())
            co_return Recognized{};
        // An input that is neither a picture nor a string adds no part but still advances the
        // progress.
        if (const QImage* image = input.image()) {
            try {
                parts.append(Part::reading(co_await reader(*image, options, stop)));
            } catch (const std::exception& error) {
                // A stopped reading is no failure of the picture.
                if (stop.stop_requested())
                    co_return Recognized{};
                log.error(QStringLiteral("recognition failed: %{public}s"), error.what());
                // A failed picture does not end the loop, and the remaining inputs are still read.
                ++failures;
            }
        } else if (const QString* text = input.string()) {
            parts.append(Part::text(*text));
        }
        if (!self)
            co_return Recognized{};
        if (counted)
            counted->advance();
    }
    if (stop.stop_requested())
        co_return Recognized{};
    Outcome outcome(parts, mode);
    // Failures count only when nothing at all was recognized. Two pictures where one fails and one
    // gives text, for example, still end as read.
    if (failures > 0 && outcome.kind.is<Outcome::Kind::Nothing>())
        co_return Recognized{ReadEnd::failed, std::move(outcome)};
    co_return Recognized{ReadEnd::read, std::move(outcome)};
}

// Clears the progress only while it is still this read's, so a newer read's progress is left
// alone.
void GlyphnabModel::finishWork(bool markBusy, const std::shared_ptr<ReadProgress>& progress) {
    if (markBusy)
        setBusy(false);
    if (progress_ == progress)
        setProgress(nullptr);
}

// Beeps on each refused request; the busy notice is shown again only when a read has progress to
// show.
void GlyphnabModel::showBusyNotice() {
    system_.beep();
    if (progress_ && notice_)
        notice_->show(NoticeContent::busy(progress_.get()));
}

}  // namespace Glyphnab
