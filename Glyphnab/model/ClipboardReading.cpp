/*
 * Reads the clipboard, chosen files and the screen for the model, each in two forms: commands that
 * refuse when busy, show notices and start a coroutine road without awaiting it, and intent calls
 * that report through a thrown IntentFailure, showing a notice only for a few failures. The
 * clipboard and file roads decode their input on a worker through Platform::runOnWorker, guard the
 * model with a QPointer across each await, and hand the found inputs to recognizeInputs or
 * readInputs. The busy_ and picking_ flags keep one command at a time, and beginWork gives each
 * command the stop token that cancelWork ends.
 */
#include "Glyphnab/model/ClipboardReading.h"
#include "Glyphnab/model/GlyphnabModel.h"

#include "GlyphnabCore/Words.h"
#include "ZantrelUI/context/AppContext.h"
#include "ZantrelUI/desktop/AreaSelector.h"
#include "platform/async/Clock.h"
#include "platform/async/MainThread.h"
#include "platform/async/Worker.h"
#include "platform/screen/ScreenService.h"
#include "text/ImageInput.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>

namespace Glyphnab {

using ClipboardReading::BoardRead;
using GlyphnabCore::Outcome;
using GlyphnabCore::Part;
using ZantrelText::LineMode;
namespace Words = GlyphnabCore::Words;

void GlyphnabModel::read(const Platform::Pasteboard& board, std::optional<LineMode> mode) {
    Platform::assertMain();
    // The same guard opens every command here: a grab still being picked counts as busy, and the
    // refusal is a notice, not a queued command.
    if (busy_ || picking_) {
        showBusyNotice();
        return;
    }
    // Refuses a second command while the board is read on a worker.
    setBusy(true);
    // The board is snapshotted here on the main thread and only the snapshot travels to the
    // worker; the road's task is not awaited here.
    boardRoad(ClipboardReading::snapshot(board), mode, beginWork());
}

QCoro::Task<void> GlyphnabModel::boardRoad(std::shared_ptr<Platform::Pasteboard> snapshot,
                                           std::optional<LineMode> mode, std::stop_token stop) {
    // The model may be destroyed while the worker runs; the QPointer turns null then and the road
    // ends without touching it.
    QPointer<GlyphnabModel> self(this);
    BoardRead found;
    try {
        // Named: g++ 12 destroys a lambda temporary inside co_await twice.
        auto work = [snapshot] { return ClipboardReading::readBoard(*snapshot); };
        auto reading = Platform::runOnWorker(std::move(work));
        found = co_await reading;
    } catch (...) {
        found = BoardRead{};
    }
    if (!self)
        co_return;
    if (found.inputs.isEmpty()) {
        setBusy(false);
        // A stopped command ends quietly: busy is cleared but no failure notice is shown.
        if (!stop.stop_requested())
            showNotice(NoticeContent::failure(Words::errorClipboard(), Words::errorClipboardDetail()));
        co_return;
    }
    // A board that held file URLs counts as a file grab; one with no files counts as the
    // clipboard.
    const GrabSource source = found.files.isEmpty() ? GrabSource::clipboard : GrabSource::file;
    co_await recognizeInputs(std::move(found.inputs), mode.value_or(prefs_.lineMode), true, source, found.pageCut,
                             stop);
}

std::optional<QString> GlyphnabModel::busyRefusal() const {
    if (busy_ || picking_)
        return Words::errorBusy(appName());
    return std::nullopt;
}

void GlyphnabModel::readFiles(const QList<QUrl>& urls) {
    Platform::assertMain();
    if (busy_ || picking_) {
        showBusyNotice();
        return;
    }
    setBusy(true);
    filesRoad(urls, beginWork());
}

namespace {

// A file that is not a picture or PDF gets the usual advice; any other trouble is named,
// with the file, so that the caller is not told to pick another type of file for it.
IntentFailure fileFailure(const BoardRead& found) {
    using ZantrelText::ImageInput::Problem;
    // A read that names no problem gets the generic file advice too, the same as an unsupported
    // file type.
    if (found.problem == Problem::none || found.problem == Problem::notPictureOrPdf)
        return IntentFailure(Words::errorFileDetail(), found.problem);
    // Only the file name is shown: a problem with "/home/u/Scans/page.tiff" reads "page.tiff: "
    // followed by the problem's description.
    const QString name = QFileInfo(found.problemFile.toLocalFile()).fileName();
    return IntentFailure(name + QStringLiteral(": ") + ZantrelText::ImageInput::describe(found.problem), found.problem);
}

}  // namespace

void GlyphnabModel::readCodeFile(const QUrl& url) {
    Platform::assertMain();
    if (busy_ || picking_) {
        showBusyNotice();
        return;
    }
    setBusy(true);
    filesRoad({url}, beginWork(), true);
}

QCoro::Task<void> GlyphnabModel::filesRoad(QList<QUrl> urls, std::stop_token stop, bool codesOnly) {
    QPointer<GlyphnabModel> self(this);
    BoardRead found;
    try {
        auto work = [urls] { return ClipboardReading::readFiles(urls); };
        auto reading = Platform::runOnWorker(std::move(work));
        found = co_await reading;
    } catch (...) {
        found = BoardRead{};
    }
    if (!self)
        co_return;
    if (found.inputs.isEmpty()) {
        setBusy(false);
        if (!stop.stop_requested())
            showNotice(NoticeContent::failure(Words::errorFile(), fileFailure(found).message));
        co_return;
    }
    co_await recognizeInputs(std::move(found.inputs), prefs_.lineMode, true, GrabSource::file, found.pageCut,
                             stop, nullptr, codesOnly);
}

QList<QUrl> GlyphnabModel::askForFiles(bool multiple, const QString& title) {
    ZantrelUI::OpenAsk ask;
    ask.folders = false;
    for (const auto& type : ZantrelText::ImageInput::acceptedTypes())
        ask.types.append(type.name);
    ask.multiple = multiple;
    ask.canCreateFolders = false;
    ask.typesName = Words::fromFileTypes();
    // Titled after the menu item that opened it; the desktop's chooser says "Open" itself.
    ask.title = title;
    ask.start = QUrl::fromLocalFile(pickStartFolder(
        pickFolder_, QStandardPaths::writableLocation(QStandardPaths::PicturesLocation), QDir::homePath()));
    const QList<QUrl> chosen = system_.mac.openPanel(ask);
    // The next dialog opens where this pick was made: choosing "/home/u/Scans/a.png" stores
    // "/home/u/Scans"; a cancel or a non-local URL leaves the remembered folder as it was.
    if (!chosen.isEmpty() && chosen.first().isLocalFile())
        pickFolder_ = QFileInfo(chosen.first().toLocalFile()).absolutePath();
    return chosen;
}

void GlyphnabModel::pickFile() {
    Platform::assertMain();
    const QList<QUrl> chosen = askForFiles(true, Words::fromFileTitle());
    if (!chosen.isEmpty())
        readFiles(chosen);
}

void GlyphnabModel::pickCodeFile() {
    Platform::assertMain();
    const QList<QUrl> chosen = askForFiles(false, Words::fromFileCodeTitle());
    if (!chosen.isEmpty())
        readCodeFile(chosen.first());
}

QString GlyphnabModel::pickStartFolder(const std::optional<QString>& last, const QString& pictures,
                                       const QString& home) {
    // The remembered folder is tried before the pictures folder, an unset or deleted one is
    // skipped, and home is returned unchecked; with last "/gone" deleted and "/home/u/Pictures"
    // existing, the pictures folder is returned.
    for (const QString& folder : {last.value_or(QString()), pictures})
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            return folder;
    return home;
}

void GlyphnabModel::copyRecent(const QString& text) {
    Platform::assertMain();
    // copyToPasteboard also records the text among the recents; the notice then shows the recopy
    // with the screen as its source.
    copyToPasteboard(text);
    if (notice_)
        notice_->show(NoticeContent::done(Outcome::recopied(text), std::nullopt, GrabSource::screen));
}

std::optional<GlyphnabCore::PageCut> GlyphnabModel::pageCut(const QList<QUrl>& files) {
    return ClipboardReading::pageCutForFiles(files);
}

// No busy guard, no busy flag and no notice here: every failure reaches the caller as a thrown
// IntentFailure.
QCoro::Task<Outcome> GlyphnabModel::readForIntent(QList<QUrl> urls, std::stop_token stop) {
    Platform::assertMain();
    QPointer<GlyphnabModel> self(this);
    BoardRead found;
    try {
        auto work = [urls] { return ClipboardReading::readFiles(urls); };
        auto reading = Platform::runOnWorker(std::move(work));
        found = co_await reading;
    } catch (...) {
        found = BoardRead{};
    }
    // The empty read is checked before the model because fileFailure needs only the read, so a bad
    // file is named even if the model is gone.
    if (found.inputs.isEmpty())
        throw fileFailure(found);
    if (!self)
        throw IntentFailure(Words::errorRead());
    if (stop.stop_requested())
        throw IntentFailure(Words::errorStopped());
    const Recognized recognized = co_await readInputs(std::move(found.inputs), prefs_.lineMode, nullptr, stop);
    // Checked again after reading: a stop that came during recognition reports stopped, whatever
    // the reading returned.
    if (stop.stop_requested())
        throw IntentFailure(Words::errorStopped());
    if (recognized.end != ReadEnd::read)
        throw IntentFailure(Words::errorRead());
    co_return recognized.outcome;
}

namespace {

// The command line's sentence for a capture that failed: what, then why.
QString captureFailureText(const QString& reason) {
    // A reason "timed out" gives the capture error followed by ": timed out"; an empty reason
    // gives the capture error alone.
    return reason.isEmpty() ? Words::errorCapture() : Words::errorCapture() + QStringLiteral(": ") + reason;
}

}  // namespace

namespace {

QCoro::Task<void> pickWatchdog(Platform::Clock& clock, std::chrono::nanoseconds limit,
                               std::function<void()> cancelPick, std::stop_token stop) {
    // The sleep answers false when the stop comes first, so a watchdog stopped before its limit
    // cancels nothing.
    const bool slept = co_await clock.sleep(limit, stop);
    if (slept && cancelPick)
        cancelPick();
}

}  // namespace

QCoro::Task<Outcome> GlyphnabModel::clipboardForIntent(LineMode mode, std::stop_token stop) {
    QPointer<GlyphnabModel> self(this);
    // No busy check here: grabForIntent checks before delegating, and busy is set at once so other
    // commands are refused during the read.
    setBusy(true);
    const std::stop_token workStop = beginWork();
    // The copy shares the source's stop state, so a stop on the caller's token stops this work as
    // cancelWork would; a token already stopped fires the callback at once.
    std::stop_source own = work_;
    std::stop_callback onIntentStop(stop, [own]() mutable { own.request_stop(); });
    BoardRead found;
    try {
        auto work = [snapshot = ClipboardReading::snapshot(*pasteboard_)] {
            return ClipboardReading::readBoard(*snapshot);
        };
        auto reading = Platform::runOnWorker(std::move(work));
        found = co_await reading;
    } catch (...) {
        found = BoardRead{};
    }
    if (!self)
        throw IntentFailure(Words::errorStopped());
    if (found.inputs.isEmpty()) {
        setBusy(false);
        if (workStop.stop_requested())
            throw IntentFailure(Words::errorStopped());
        showNotice(NoticeContent::failure(Words::errorClipboard(), Words::errorClipboardDetail()));
        throw IntentFailure(Words::errorClipboard());
    }
    const GrabSource source = found.files.isEmpty() ? GrabSource::clipboard : GrabSource::file;
    bool readFailed = false;
    // The readFailed flag is checked before the outcome, so a failed read is not reported as a
    // stop.
    auto recognizing =
        recognizeInputs(std::move(found.inputs), mode, true, source, found.pageCut, workStop, &readFailed);
    const std::optional<Outcome> outcome = co_await recognizing;
    if (readFailed)
        throw IntentFailure(Words::errorRead());
    if (!outcome)
        throw IntentFailure(Words::errorStopped());
    if (outcome->copied.isEmpty())
        throw IntentFailure(Words::noticeNothing());
    co_return *outcome;
}

QCoro::Task<Outcome> GlyphnabModel::grabForIntent(LineMode mode, double pickLimitSeconds, std::stop_token stop) {
    Platform::assertMain();
    QPointer<GlyphnabModel> self(this);
    if (busy_ || picking_)
        throw IntentFailure(Words::errorBusy(appName()));
    // What the shortcut does: with the clipboard route there is no area to pick, and a
    // selector nobody expects would wait out its minute.
    if (prefs_.route == GlyphnabCore::Route::clipboard) {
        auto reading = clipboardForIntent(mode, std::move(stop));
        co_return co_await reading;
    }
    // Asked afresh without holding up the app; another grab may have begun meanwhile.
    co_await refreshGrantLater();
    if (!self)
        throw IntentFailure(Words::errorStopped());
    if (busy_ || picking_)
        throw IntentFailure(Words::errorBusy(appName()));
    if (!screenAllowed_) {
        // A session that cannot read the screen at all is named; no grant would help there.
        const Platform::ScreenService& screen = Platform::screenService();
        // Only a Wayland session names what is missing; anywhere else, or when nothing is named,
        // the text asks for the grant.
        const QString missing = screen.session() == Platform::Session::wayland ? screen.missing() : QString();
        throw IntentFailure(missing.isEmpty() ? Words::grantDetail(appName()) : Words::grantDetailUnavailable(missing));
    }
    if (stop.stop_requested())
        throw IntentFailure(Words::errorStopped());
    hideNotice();

    // The watchdog ends with this call however it ends; left running it would cancel a
    // later pick of someone else. Its minute starts with the overlay: a desktop's question
    // whether the screen may be read is no time to drag in.
    std::stop_source watchdog;
    // The custom deleter stops the watchdog when this frame unwinds, by return or by throw.
    const std::unique_ptr<std::stop_source, void (*)(std::stop_source*)> endWatchdog(
        &watchdog, [](std::stop_source* source) { source->request_stop(); });
    auto startWatchdog = [&clock = clock_, cancel = pictures_.cancelPick, token = watchdog.get_token(),
                          limit = std::chrono::duration_cast<std::chrono::nanoseconds>(
                              std::chrono::duration<double>(pickLimitSeconds))] {
        pickWatchdog(clock, limit, cancel, token);
    };
    setPicking(true);
    // The selector is drawn over the desktop: its scheme picks the ink.
    const QColor ink = context_.accent().ink.resolve(ZantrelUI::systemColorScheme());
    std::optional<QRectF> area;
    std::optional<Platform::CaptureFailure> pickFailure;
    {
        // A caller that gives up ends its pick, as the time limit does.
        std::stop_callback endPick(stop, [cancel = pictures_.cancelPick] {
            if (cancel)
                cancel();
        });
        // The stop callback is scoped to the pick, so once the pick is over a caller's stop is
        // handled by the checks below instead.
        try {
            auto picking = pictures_.pick(ink, Words::pickHint(), startWatchdog);
            area = co_await picking;
        } catch (const ZantrelUI::PickFailure& error) {
            pickFailure = error.failure();
        } catch (...) {
            area.reset();
        }
    }
    // Stopped at once too, so the watchdog cannot cancel a later pick while this frame waits for
    // the grab.
    watchdog.request_stop();
    if (!self)
        throw IntentFailure(Words::errorStopped());
    setPicking(false);
    if (stop.stop_requested())
        throw IntentFailure(Words::errorStopped());
    if (pickFailure) {
        showCaptureFailure(pickFailure->message, pickFailure->cause);
        throw IntentFailure(captureFailureText(pickFailure->message));
    }
    if (!area)
        throw IntentFailure(Words::errorNothingPicked());
    lastArea_ = area;

    const std::stop_token grabStop = beginWork();
    std::stop_source own = work_;
    std::stop_callback onIntentStop(stop, [own]() mutable { own.request_stop(); });
    const GrabResult result = co_await grabArea(*area, mode, grabStop);
    // Each end but delivery becomes its own IntentFailure text; a delivered result with no copied
    // text also fails below.
    switch (result.end) {
    case GrabEnd::stopped:
        throw IntentFailure(Words::errorStopped());
    case GrabEnd::captureFailed:
        throw IntentFailure(captureFailureText(result.captureFailure));
    case GrabEnd::readFailed:
        throw IntentFailure(Words::errorRead());
    case GrabEnd::delivered:
        break;
    }
    if (result.outcome->copied.isEmpty())
        throw IntentFailure(Words::noticeNothing());
    co_return *result.outcome;
}

}  // namespace Glyphnab
