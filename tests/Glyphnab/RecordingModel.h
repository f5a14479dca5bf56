/*
 * Builds a GlyphnabModel over fakes that all capture one shared Recorded, so the test reads what
 * the fakes saw through recorded(). The picture source always allows the screen, answers every
 * pick with the area at 20,30 sized 200 by 80, and every capture with a 16 by 16 picture. The
 * reader finds one QR code with the payload "read" in every picture, and the notice keeps only the
 * line mode of each done notice. Tests drive the model, then call settle() or changePrefs() so
 * that queued events and running grabs end before they inspect Recorded.
 */
#pragma once

// A grab model over recording fakes for the tests of what sits around the model (the tray
// menu, the hot keys): every pick answers one area, every reading one code.

#include "Glyphnab/model/GlyphnabModel.h"

#include "ZantrelKit/AccentPair.h"
#include "ZantrelUI/context/AppContext.h"
#include "platform/async/Clock.h"
#include "platform/pasteboard/Pasteboard.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <memory>

namespace Glyphnab::Testing {

// Counters and lists that the fakes append to. It is held through a shared_ptr, so the lambdas
// handed to the model and the fixture's recorded() see the same object.
struct Recorded {
    int picks = 0;
    QList<QRectF> captures;
    int quits = 0;
    int openPanels = 0;
    int beeps = 0;
    // The line mode of each finished grab's notice, in order.
    QList<std::optional<ZantrelText::LineMode>> doneModes;
};

class RecordingNotice final : public NoticeShowing {
public:
    // Shares the fixture's Recorded rather than owning its own, so the modes it appends show up in
    // recorded().
    explicit RecordingNotice(std::shared_ptr<Recorded> recorded) : recorded_(std::move(recorded)) {}
    void show(const NoticeContent& content) override {
        if (const auto* done = content.asDone())
            recorded_->doneModes.append(done->mode);
    }
    bool hide() override { return false; }

private:
    std::shared_ptr<Recorded> recorded_;
};

class RecordingModel {
public:
    // clock_ is built with true, the flag that tests elsewhere turn off with setAutoAdvance(false)
    // when they move time by hand. The bundle name in the owner config is the app name that the
    // context reports.
    explicit RecordingModel(const QString& bundleId)
        : clock_(true),
          context_(bundleId, ZantrelKit::AccentPair::glyphnab,
                   ZantrelKit::OwnerConfig(QVariantMap{{QStringLiteral("CFBundleName"), QStringLiteral("Glyph & Co")}}),
                   {}) {
        // The lambdas capture this copy of the shared pointer, not this, so each lambda holds the
        // Recorded on its own.
        auto recorded = recorded_;
        // The parts are, in order: whether the screen may be pictured, the pick, the capture and
        // the pick's cancel, which does nothing here.
        PictureSource pictures{
            [] { return true; },
            [recorded](QColor, QString, std::function<void()>) -> QCoro::Task<std::optional<QRectF>> {
                ++recorded->picks;
                co_return QRectF(20, 30, 200, 80);
            },
            [recorded](QRectF area) -> QCoro::Task<QImage> {
                recorded->captures.append(area);
                co_return QImage(16, 16, QImage::Format_RGB32);
            },
            [] {}};
        // Only the quit and open-panel callables record anything. The open panel answers no files.
        // board_ goes in last, so these calls and the model share one memory pasteboard.
        ZantrelUI::MacCalls mac(
            false, [] { return ZantrelUI::LoginItem::Status::off; }, [](bool) {}, [] {},
            [recorded] { ++recorded->quits; }, [](const QUrl&) {}, [](const QList<QUrl>&) {},
            [recorded](const ZantrelUI::OpenAsk&) {
                ++recorded->openPanels;
                return QList<QUrl>();
            },
            [](const ZantrelUI::SaveAsk&) { return std::optional<QUrl>(); }, board_);
        // The order is the system calls, the permission ask, the relaunch and the beep; only the
        // beep is counted.
        SystemCalls system{std::move(mac), [] {}, [] {}, [recorded] { ++recorded->beeps; }};
        // Ignores the picture, the options and the stop token: every reading yields the same
        // single code.
        auto reader = [](QImage, ZantrelText::ReadOptions, std::stop_token) -> QCoro::Task<ZantrelText::Reading> {
            ZantrelText::Reading reading;
            reading.codes.append(ZantrelText::FoundCode{QStringLiteral("read"), QStringLiteral("QR code"), true,
                                                        QRectF(0, 0, 8, 8)});
            co_return reading;
        };
        // Warming the reader for new options does nothing here.
        auto warmer = [](ZantrelText::ReadOptions) -> QCoro::Task<void> { co_return; };
        // The supported languages and the system's preferred ones are fixed lists, read through
        // lambdas whenever the model asks.
        model_ = std::make_unique<GlyphnabModel>(context_, board_, std::move(pictures), std::move(system), reader,
                                                 warmer, ModelAmbient{&clock_, [] { return QStringList{"en-Latn-US"}; },
                                                                      [] { return QStringList{"en-US"}; }});
        // The recording notice is installed after construction, so any notice shown while the
        // model is built is not recorded.
        model_->setNotice(std::make_unique<RecordingNotice>(recorded_));
        // Preferences of an earlier test may be stored under the same identifier.
        model_->setPrefs(GlyphnabCore::Preferences());
    }

    // Accessors for the test; the model lives as long as this fixture.
    GlyphnabModel& model() { return *model_; }
    Platform::MemoryPasteboard& board() { return *board_; }
    const Recorded& recorded() const { return *recorded_; }

    // Reads, edits and writes the whole preferences, so fields the edit leaves alone keep their
    // current values. settle() then lets the queued changed signal arrive.
    void changePrefs(const std::function<void(GlyphnabCore::Preferences&)>& change) {
        GlyphnabCore::Preferences prefs = model_->prefs();
        change(prefs);
        model_->setPrefs(prefs);
        settle();
    }

    // Lets queued menu actions and `changed` events arrive, and running work end.
    void settle() {
        // Ten rounds rather than one, because an event handled in one round may post another.
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        // Waits until neither a reading nor a pick runs. Its result is not checked here, so a
        // timeout only shortens the wait.
        TestSupport::waitUntil([this] { return !model_->busy() && !model_->picking(); });
        // One more round for events that the finished work posted.
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }

private:
    // Declared before context_ and board_; model_ comes last, so the model is destroyed before the
    // clock and the context it was given.
    Platform::ManualClock clock_;
    ZantrelUI::AppContext context_;
    // Shared by the MacCalls and the model, and read by tests through board().
    std::shared_ptr<Platform::MemoryPasteboard> board_ = std::make_shared<Platform::MemoryPasteboard>();
    std::shared_ptr<Recorded> recorded_ = std::make_shared<Recorded>();
    std::unique_ptr<GlyphnabModel> model_;
};

}  // namespace Glyphnab::Testing
