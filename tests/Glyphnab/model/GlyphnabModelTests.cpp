/*
 * Exercises GlyphnabModel through a fixture whose fakes are steered by plain fields. The pick,
 * capture, reader and warmer read the fixture's flags when called and record what they were given
 * and when, on a manual clock. A FakeNotice keeps every notice shown. Each test sets flags, builds
 * a model with makeModel, drives a grab, file read, intent or preference change, waits with
 * runUntilIdle or settle, and then checks the pasteboard, recents, notices, log entries and
 * counters. Separate tests cover Relaunch and pickStartFolder on their own, and a death test
 * checks that the model refuses live system calls or the desktop clipboard under the test host.
 */
#include "ZantrelUI/desktop/AreaSelector.h"
#include "Glyphnab/model/GlyphnabModel.h"
#include "Glyphnab/model/GrabRoads.h"

#include "GlyphnabCore/Words.h"
#include "ZantrelKit/AccentPair.h"
#include "ZantrelUI/context/AppContext.h"
#include "ZantrelUI/context/DesktopSettings.h"
#include "platform/async/Clock.h"
#include "platform/log/Log.h"
#include "platform/pasteboard/Pasteboard.h"
#include "tests/support/TestSupport.h"
#include "tests/text/AwaitResult.h"
#include "tests/support/BadInputs.h"
#include "tests/text/ImageInputSamples.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>

namespace Glyphnab {
namespace {

using namespace std::chrono_literals;
using GlyphnabCore::Outcome;
using ZantrelText::LineMode;
using ZantrelText::Reading;
namespace Words = GlyphnabCore::Words;

// Ten rounds of event processing, so events posted by handled events are delivered too.
void settle() {
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// Keeps every notice shown, in order. hide returns whether a notice was visible and clears the
// flag, so a second hide returns false.
class FakeNotice final : public NoticeShowing {
public:
    void show(const NoticeContent& content) override {
        shown.push_back(content);
        visible = true;
    }
    bool hide() override {
        ++hides;
        return std::exchange(visible, false);
    }
    std::vector<NoticeContent> shown;
    bool visible = false;
    int hides = 0;
};

// An empty payload gives a reading with no codes, which is the nothing-found case. Any other
// payload gives one QR code with a 10 by 10 box.
Reading codeReading(const QString& payload) {
    Reading reading;
    if (payload.isEmpty())
        return reading;
    reading.codes.append(ZantrelText::FoundCode{payload, QStringLiteral("QR code"), true, QRectF(0, 0, 10, 10)});
    return reading;
}

// opened must not be null, because the link callable appends to it unchecked; asked may be null.
// openAnswer is captured by value, so the open panel keeps answering the list as it was when these
// calls were built.
ZantrelUI::MacCalls recordingCalls(QList<QUrl>* opened, QList<QUrl> openAnswer = {},
                                   std::vector<ZantrelUI::OpenAsk>* asked = nullptr) {
    return ZantrelUI::MacCalls(
        false, [] { return ZantrelUI::LoginItem::Status::off; }, [](bool) {}, [] {}, [] {},
        [opened](const QUrl& url) { opened->append(url); }, [](const QList<QUrl>&) {},
        [openAnswer, asked](const ZantrelUI::OpenAsk& ask) {
            if (asked)
                asked->push_back(ask);
            return openAnswer;
        },
        [](const ZantrelUI::SaveAsk&) { return std::optional<QUrl>(); },
        std::make_shared<Platform::MemoryPasteboard>());
}

// Every fake built by makeModel captures this and reads the fields below when called, so a test
// may change a flag after building the model and before the call that uses it.
class GlyphnabModelTests : public ::testing::Test {
protected:
    // returns gives codeReading(payload); throws fails the reading; blocks first sleeps readFor on
    // the fixture clock.
    enum class ReaderMode { returns, throws, blocks };

    // clock is built with true; tests that step time by hand call setAutoAdvance(false) first.
    GlyphnabModelTests()
        : clock(true),
          context(QStringLiteral("org.glyphnab.modeltest"), ZantrelKit::AccentPair::glyphnab,
                  ZantrelKit::OwnerConfig(QVariantMap{{QStringLiteral("CFBundleName"), QStringLiteral("Glyphnab")}}),
                  {}) {}

    // Returns a new model each call, but the notice pointer refers only to the latest one.
    std::unique_ptr<GlyphnabModel> makeModel() {
        PictureSource pictures{
            [this] { return allowed; },
            [this](QColor ink, QString hint, std::function<void()> shown) -> QCoro::Task<std::optional<QRectF>> {
                ++picks;
                if (shown)
                    shown();
                pickTimes.append(clock.now());
                pickInks.append(ink);
                pickHints.append(hint);
                if (pickWaits)
                    co_await clock.sleep(5s);
                if (pickFailure)
                    throw ZantrelUI::PickFailure(*pickFailure);
                co_return pickAnswer;
            },
            [this](QRectF area) -> QCoro::Task<QImage> {
                captures.append(area);
                captureTimes.append(clock.now());
                if (captureFails)
                    throw std::runtime_error("no pixels");
                if (captureHangs)
                    co_await clock.sleep(1h);
                co_return QImage(20, 20, QImage::Format_RGB32);
            },
            [this] { ++cancelledPicks; }};
        // The permission ask and the model's beep are counted; the relaunch does nothing.
        SystemCalls system{recordingCalls(&opened, openAnswer, &openAsks), [this] { ++asks; }, [] {}, [this] { ++beeps; }};
        // onRead runs before the wait and the throw, so a test can act while a reading is under
        // way.
        auto reader = [this](QImage, ZantrelText::ReadOptions, std::stop_token) -> QCoro::Task<Reading> {
            ++reads;
            if (onRead)
                onRead();
            if (readerMode == ReaderMode::blocks)
                co_await clock.sleep(readFor);
            if (readerMode == ReaderMode::throws)
                throw std::runtime_error("engine broke");
            co_return codeReading(payload);
        };
        // Records the options of each warm-up, so tests see how often and for which languages the
        // reader was warmed.
        auto warmer = [this](ZantrelText::ReadOptions options) -> QCoro::Task<void> {
            warmed.append(options);
            co_return;
        };
        // Three supported languages and two system ones, for the preference tests that switch
        // languages.
        auto model = std::make_unique<GlyphnabModel>(
            context, board, std::move(pictures), std::move(system), reader, warmer,
            ModelAmbient{&clock, [] { return QStringList{"en-Latn-US", "de-Latn-DE", "fr-Latn-FR"}; },
                         [] { return QStringList{"en-US", "de-DE"}; }});
        // The model owns the notice; the fixture keeps a raw pointer that is valid while that
        // model lives.
        auto notice = std::make_unique<FakeNotice>();
        this->notice = notice.get();
        model->setNotice(std::move(notice));
        // Counts each time the model asks for the grant panel instead of picking.
        model->setShowGrantPanel([this] { ++grantPanels; });
        return model;
    }

    void runUntilIdle(GlyphnabModel& model) {
        // The ASSERT returns from this helper only, not from the test, so the test continues after
        // a timeout and fails on its later checks.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return !model.busy() && !model.picking(); }));
        settle();
    }

    Platform::ManualClock clock;
    ZantrelUI::AppContext context;
    std::shared_ptr<Platform::MemoryPasteboard> board = std::make_shared<Platform::MemoryPasteboard>();
    // true lets screen grabs go ahead; the tests of the grant panel and the clipboard route set it
    // to false.
    bool allowed = true;
    // Default area; grabSameArea tests compare captures against it.
    std::optional<QRectF> pickAnswer = QRectF(10, 10, 100, 50);
    bool captureFails = false;
    std::optional<Platform::CaptureFailure> pickFailure;
    bool captureHangs = false;
    bool pickWaits = false;
    ReaderMode readerMode = ReaderMode::returns;
    // Used only in blocks mode, where the reading ends once the clock has moved this far.
    std::chrono::milliseconds readFor = 1s;
    // Five characters, which is the count in the grab's log line.
    QString payload = QStringLiteral("hello");
    QList<QUrl> opened, openAnswer;
    std::vector<ZantrelUI::OpenAsk> openAsks;
    QStringList pickHints;
    QList<QColor> pickInks;
    QList<QRectF> captures;
    QList<Platform::Clock::TimePoint> captureTimes;
    QList<Platform::Clock::TimePoint> pickTimes;
    QList<ZantrelText::ReadOptions> warmed;
    int picks = 0, cancelledPicks = 0, asks = 0, beeps = 0, reads = 0, grantPanels = 0;
    FakeNotice* notice = nullptr;
    std::function<void()> onRead;
};

// startGrab(true) is the grab-other command. With the preferred mode set to join, the done notice
// must carry the other mode, keep. The log line counts the five characters of "hello".
TEST_F(GlyphnabModelTests, ScreenGrabCopiesLogsAndShowsDoneWithTheOtherModeForGrabOther) {
    auto model = makeModel();
    GlyphnabCore::Preferences prefs = model->prefs();
    prefs.lineMode = LineMode::join;
    model->setPrefs(prefs);
    model->startGrab(true);
    runUntilIdle(*model);
    EXPECT_EQ(pickHints, QStringList{Words::pickHint()});
    EXPECT_EQ(board->string(), QStringLiteral("hello"));
    EXPECT_EQ(model->recents().items(), QStringList{QStringLiteral("hello")});
    EXPECT_EQ(model->lastArea(), QRectF(10, 10, 100, 50));
    ASSERT_FALSE(notice->shown.empty());
    const auto* done = notice->shown.back().asDone();
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->mode, LineMode::keep);
    EXPECT_EQ(done->source, GrabSource::screen);
    EXPECT_EQ(model->progress(), nullptr);
    bool logged = false;
    for (const auto& entry : Platform::LogStore::shared().entries(QStringLiteral("org.glyphnab.modeltest")))
        logged = logged || entry.message == QStringLiteral("grab: code(\"QR code\"), 5 characters");
    EXPECT_TRUE(logged);
}

// With auto-advance off, the reading stays blocked until the test advances the clock, which lets
// the test look at the notices mid-reading.
TEST_F(GlyphnabModelTests, BusyGuardBeepsAndShowsTheBusyNoticeOnlyWhileReading) {
    readerMode = ReaderMode::blocks;
    clock.setAutoAdvance(false);
    auto model = makeModel();
    model->startGrab(false);
    settle();
    ASSERT_TRUE(model->busy());
    // Under 0.3 s: no busy notice yet.
    EXPECT_TRUE(std::none_of(notice->shown.begin(), notice->shown.end(), [](auto& c) { return c.asBusy(); }));
    // Reaching 300 ms brings up the busy notice.
    clock.advance(300ms);
    settle();
    ASSERT_FALSE(notice->shown.empty());
    EXPECT_NE(notice->shown.back().asBusy(), nullptr);
    const std::size_t before = notice->shown.size();
    // A second grab while reading beeps and shows the busy notice once more with the same
    // progress, without starting a second pick.
    model->startGrab(false);
    EXPECT_EQ(beeps, 1);
    ASSERT_EQ(notice->shown.size(), before + 1);
    EXPECT_EQ(notice->shown.back().asBusy()->progress, model->progress());
    EXPECT_EQ(picks, 1);
    // 300 ms plus 1 s passes the one-second readFor, so the reading ends.
    clock.advance(1s);
    runUntilIdle(*model);
    EXPECT_NE(notice->shown.back().asDone(), nullptr);
}

// A 200 ms reading under auto-advance finishes before the threshold. The extra second afterwards
// lets any pending timer fire, and it still must not bring up the busy notice.
TEST_F(GlyphnabModelTests, AReadingUnderThreeTenthsOfASecondNeverShowsTheBusyNotice) {
    readerMode = ReaderMode::blocks;
    readFor = 200ms;
    auto model = makeModel();
    model->startGrab(false);
    runUntilIdle(*model);
    clock.advance(1s);
    settle();
    EXPECT_TRUE(std::none_of(notice->shown.begin(), notice->shown.end(), [](auto& c) { return c.asBusy(); }));
}

// The pick sleeps five seconds and the clock does not move by itself, so the pick stays open until
// the advance.
TEST_F(GlyphnabModelTests, SecondCommandDuringAPickOnlyBeeps) {
    clock.setAutoAdvance(false);
    pickWaits = true;
    auto model = makeModel();
    model->startGrab(false);
    settle();
    ASSERT_TRUE(model->picking());
    const std::size_t shown = notice->shown.size();
    // Both the screen grab and the file read are refused with a beep each, and neither shows a
    // notice.
    model->startGrab(true);
    model->readFiles({QUrl::fromLocalFile(QStringLiteral("/nowhere.png"))});
    EXPECT_EQ(beeps, 2);
    EXPECT_EQ(notice->shown.size(), shown);
    EXPECT_EQ(picks, 1);
    // Five seconds ends the first pick, whose grab then copies as usual.
    clock.advance(5s);
    runUntilIdle(*model);
    EXPECT_EQ(board->string(), QStringLiteral("hello"));
}

// The first grab leaves its done notice visible, so the second capture must wait until the notice
// is hidden.
TEST_F(GlyphnabModelTests, NoticeOnScreenDelaysTheCaptureByNinetyMilliseconds) {
    auto model = makeModel();
    model->startGrab(false);
    runUntilIdle(*model);
    ASSERT_EQ(captureTimes.size(), 1);
    const auto first = captureTimes[0];
    EXPECT_TRUE(notice->visible);  // the done notice
    model->grabSameArea();
    runUntilIdle(*model);
    ASSERT_EQ(captureTimes.size(), 2);
    // At least 90 ms between the two captures, while the area stays the same.
    EXPECT_EQ(captureTimes[1] - first >= 90ms, true);
    EXPECT_EQ(captures[1], captures[0]);
}

// Nothing is on screen before the first grab, so the pick and the capture both happen at the
// starting time.
TEST_F(GlyphnabModelTests, WithoutANoticeTheCaptureStartsAtOnce) {
    auto model = makeModel();
    const auto start = clock.now();
    model->startGrab(false);
    runUntilIdle(*model);
    ASSERT_EQ(captureTimes.size(), 1);
    EXPECT_EQ(captureTimes[0], start);
    EXPECT_EQ(pickTimes[0], start);
}

// The selector may show a picture of the screens taken as it opens (Wayland, X11 without a
// compositor): the done notice of the last grab must be gone from the screens by then.
TEST_F(GlyphnabModelTests, NoticeOnScreenDelaysTheNextPickByNinetyMilliseconds) {
    // The clock time is taken after the first grab, while its notice is still up; the second pick
    // must come 90 ms or more later.
    auto model = makeModel();
    model->startGrab(false);
    runUntilIdle(*model);
    ASSERT_TRUE(notice->visible);
    const auto hidden = clock.now();
    model->startGrab(false);
    runUntilIdle(*model);
    ASSERT_EQ(pickTimes.size(), 2);
    EXPECT_EQ(pickTimes[1] - hidden >= 90ms, true);
    EXPECT_EQ(captureTimes.size(), 2);
}

// The screen is refused, yet the clipboard route reads the PDF on the pasteboard without asking
// for a pick or the grant.
TEST_F(GlyphnabModelTests, ClipboardRouteNeverPicksNorAsksForTheGrant) {
    allowed = false;
    board->setData(Platform::PasteboardType::pdf, ImageInputSamples::pdf({ImageInputSamples::textPage("Alpha")}));
    auto model = makeModel();
    GlyphnabCore::Preferences prefs = model->prefs();
    prefs.route = GlyphnabCore::Route::clipboard;
    model->setPrefs(prefs);
    model->startGrab(false);
    runUntilIdle(*model);
    EXPECT_EQ(picks, 0);
    EXPECT_EQ(grantPanels, 0);
    EXPECT_EQ(board->string(), QStringLiteral("Alpha"));
    ASSERT_NE(notice->shown.back().asDone(), nullptr);
    EXPECT_EQ(notice->shown.back().asDone()->source, GrabSource::clipboard);
}

// Without the grant, startGrab shows the panel at once, before any event is processed. grantAgain
// stays false.
TEST_F(GlyphnabModelTests, ScreenRouteWithoutTheGrantShowsThePanelOnly) {
    allowed = false;
    auto model = makeModel();
    model->startGrab(false);
    EXPECT_EQ(grantPanels, 1);
    EXPECT_EQ(picks, 0);
    EXPECT_FALSE(model->grantAgain());
}

// cancelWork comes while the reading is blocked; the two-second advance then lets the reader
// return. Nothing is written, nothing is added to recents, and any later notice may only be a busy
// one.
TEST_F(GlyphnabModelTests, StopDuringReadingCopiesAndShowsNothing) {
    readerMode = ReaderMode::blocks;
    clock.setAutoAdvance(false);
    auto model = makeModel();
    model->startGrab(false);
    settle();
    const std::size_t shownBefore = notice->shown.size();
    model->cancelWork();
    clock.advance(2s);
    runUntilIdle(*model);
    EXPECT_EQ(board->writeCount(), 0);
    EXPECT_TRUE(model->recents().items().isEmpty());
    for (std::size_t i = shownBefore; i < notice->shown.size(); ++i)
        EXPECT_NE(notice->shown[i].asBusy(), nullptr);
}

// The one write is the test's own setString, so the model wrote nothing when the reading found
// nothing.
TEST_F(GlyphnabModelTests, NothingFoundLeavesTheClipboardAndShowsTheNothingOutcome) {
    payload.clear();
    auto model = makeModel();
    board->setString(QStringLiteral("before"));
    model->startGrab(false);
    runUntilIdle(*model);
    EXPECT_EQ(board->string(), QStringLiteral("before"));
    EXPECT_EQ(board->writeCount(), 1);
    ASSERT_NE(notice->shown.back().asDone(), nullptr);
    EXPECT_TRUE(notice->shown.back().asDone()->outcome.kind.is<Outcome::Kind::Nothing>());
}

// The pick succeeded before the capture failed, so lastArea is kept and grabSameArea can reuse it
// for the reading failure.
TEST_F(GlyphnabModelTests, CaptureFailureAndReadingFailureShowTheirOwnNotices) {
    captureFails = true;
    auto model = makeModel();
    model->startGrab(false);
    runUntilIdle(*model);
    ASSERT_NE(notice->shown.back().asFailure(), nullptr);
    EXPECT_EQ(notice->shown.back().asFailure()->title, Words::errorCapture());
    EXPECT_TRUE(model->lastArea().has_value());

    captureFails = false;
    readerMode = ReaderMode::throws;
    model->grabSameArea();
    runUntilIdle(*model);
    ASSERT_NE(notice->shown.back().asFailure(), nullptr);
    EXPECT_EQ(notice->shown.back().asFailure()->title, Words::errorRead());
}

// The desktop's screenshot behind the overlay failed: its reason reaches the notice and the
// command line, never "No area was picked."
TEST_F(GlyphnabModelTests, AScreenThatCannotBePicturedForThePickSaysWhy) {
    using Cause = Platform::CaptureFailure::Cause;
    // Each cause of a failed pick, paired with the detail text the notice must show for it.
    const std::pair<Cause, QString> causes[] = {{Cause::refused, Words::errorCaptureRefused()},
                                                {Cause::unanswered, Words::errorCaptureUnanswered()},
                                                {Cause::unsaved, Words::errorCaptureUnsaved()}};
    auto model = makeModel();
    // The same model runs each case; because the pick itself failed, no area is remembered.
    for (const auto& [cause, detail] : causes) {
        pickFailure = Platform::CaptureFailure{QStringLiteral("the desktop said so"), cause};
        model->startGrab(false);
        runUntilIdle(*model);
        ASSERT_NE(notice->shown.back().asFailure(), nullptr);
        EXPECT_EQ(notice->shown.back().asFailure()->title, Words::errorCapture());
        EXPECT_EQ(notice->shown.back().asFailure()->detail, detail);
        EXPECT_FALSE(model->lastArea().has_value());
    }
    // The intent's message joins the notice title and the desktop's own text with ": ".
    try {
        TestAwait::result(model->grabForIntent(LineMode::keep, 60));
        FAIL() << "expected a failure";
    } catch (const IntentFailure& failure) {
        EXPECT_EQ(failure.message, Words::errorCapture() + QStringLiteral(": the desktop said so"));
    }
    // None of the four failed picks reached the reader or the pasteboard.
    EXPECT_EQ(reads, 0);
    EXPECT_EQ(board->writeCount(), 0);
}

// The capture sleeps an hour; the model's own limit ends it, still busy at nine seconds and failed
// by ten.
TEST_F(GlyphnabModelTests, ACaptureThatNeverAnswersFailsAfterItsTimeLimit) {
    clock.setAutoAdvance(false);
    captureHangs = true;
    auto model = makeModel();
    model->startGrab(false);
    settle();
    ASSERT_TRUE(model->busy());
    clock.advance(9s);
    settle();
    EXPECT_TRUE(model->busy());
    clock.advance(1s);
    runUntilIdle(*model);
    ASSERT_NE(notice->shown.back().asFailure(), nullptr);
    EXPECT_EQ(notice->shown.back().asFailure()->title, Words::errorCapture());
    EXPECT_EQ(reads, 0);
}

// The pasteboard holds 45 pages and only 30 are read, so the cut must be reported as PageCut{30,
// 45, 1, 30}.
TEST_F(GlyphnabModelTests, ClipboardPdfOfFortyFivePagesIsCutAtThirty) {
    std::vector<ImageInputSamples::Page> pages;
    for (int i = 0; i < 45; ++i)
        pages.push_back(ImageInputSamples::textPage(QStringLiteral("Page %1").arg(i + 1)));
    board->setData(Platform::PasteboardType::pdf, ImageInputSamples::pdf(pages));
    auto model = makeModel();
    // Reads the given pasteboard directly, whatever the route.
    model->read(*board);
    runUntilIdle(*model);
    ASSERT_NE(notice->shown.back().asDone(), nullptr);
    EXPECT_EQ(notice->shown.back().asDone()->cut, (GlyphnabCore::PageCut{30, 45, 1, 30}));
    // Two or more inputs bring the busy notice up at once.
    EXPECT_TRUE(std::any_of(notice->shown.begin(), notice->shown.end(), [](auto& c) { return c.asBusy(); }));
}

TEST_F(GlyphnabModelTests, DroppedPdfsReportTheirPageCutAndUnreadableFilesTheFileFailure) {
    QTemporaryDir folder;
    auto write = [&](const QString& name, int count) {
        std::vector<ImageInputSamples::Page> pages;
        for (int i = 0; i < count; ++i)
            pages.push_back(ImageInputSamples::textPage(QStringLiteral("P%1").arg(i)));
        const QString path = folder.filePath(name);
        EXPECT_TRUE(ImageInputSamples::writeFile(path, ImageInputSamples::pdf(pages)));
        return QUrl::fromLocalFile(path);
    };
    // Ten plus forty pages make the 50 in the cut; 40 is ten plus the 30 kept of forty.pdf.
    const QUrl ten = write("ten.pdf", 10), forty = write("forty.pdf", 40), otherTen = write("ten2.pdf", 10);
    auto model = makeModel();
    model->readFiles({ten, forty});
    runUntilIdle(*model);
    ASSERT_NE(notice->shown.back().asDone(), nullptr);
    EXPECT_EQ(notice->shown.back().asDone()->cut, (GlyphnabCore::PageCut{40, 50, 2, 30}));
    EXPECT_EQ(notice->shown.back().asDone()->source, GrabSource::file);
    // Two files of ten pages each stay under the limit, so there is no cut.
    EXPECT_EQ(GlyphnabModel::pageCut({ten, otherTen}), std::nullopt);

    const QString junk = folder.filePath("junk.png");
    // A file named .png whose bytes are not a picture.
    ImageInputSamples::writeFile(junk, "not a picture");
    model->readFiles({QUrl::fromLocalFile(junk)});
    runUntilIdle(*model);
    ASSERT_NE(notice->shown.back().asFailure(), nullptr);
    EXPECT_EQ(notice->shown.back().asFailure()->title, Words::errorFile());
    EXPECT_EQ(notice->shown.back().asFailure()->detail, Words::errorFileDetail());
    EXPECT_FALSE(model->busy());

    // A locked PDF is the right type of file: the notice says what is wrong with it.
    const QString locked = folder.filePath("locked.pdf");
    // A password-protected PDF is refused with its own detail instead of the file-type failure.
    ImageInputSamples::writeFile(locked, BadInputs::pdfWithPassword());
    model->readFiles({QUrl::fromLocalFile(locked)});
    runUntilIdle(*model);
    ASSERT_NE(notice->shown.back().asFailure(), nullptr);
    EXPECT_EQ(notice->shown.back().asFailure()->detail, QStringLiteral("locked.pdf: is protected by a password"));
    try {
        // The intent reports the kind of problem as a value rather than only as text.
        TestAwait::result(model->readForIntent({QUrl::fromLocalFile(locked)}));
        ADD_FAILURE() << "a locked PDF was read";
    } catch (const IntentFailure& failure) {
        EXPECT_EQ(failure.problem, ZantrelText::ImageInput::Problem::password);
    }
}

// Each step checks when a preference write is saved, announced and followed by a warm-up.
TEST_F(GlyphnabModelTests, PrefsWritesSaveWarmAndAnnounceOnlyRealChanges) {
    auto model = makeModel();
    int changes = 0;
    QObject::connect(model.get(), &GlyphnabModel::changed, [&] { ++changes; });
    // Writing the same preferences back announces nothing and warms nothing.
    model->setPrefs(model->prefs());
    settle();
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(warmed.isEmpty());

    GlyphnabCore::Preferences prefs = model->prefs();
    prefs.shortcuts.erase(GlyphnabCore::Command::grabOther);
    model->setPrefs(prefs);
    // The changed signal is queued, so it arrives only once settle processes events; the new
    // preferences are already saved.
    EXPECT_EQ(changes, 0);  // delivered later
    settle();
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(warmed.isEmpty());
    EXPECT_EQ(GlyphnabCore::Preferences::load(context.defaults()), prefs);

    // Only a change of reading languages warms the reader, once, with the new list.
    prefs.followSystemLanguages = false;
    prefs.languages = {QStringLiteral("fr-Latn-FR")};
    model->setPrefs(prefs);
    settle();
    ASSERT_EQ(warmed.size(), 1);
    EXPECT_EQ(warmed[0].languages, QStringList{QStringLiteral("fr-Latn-FR")});

    model->addRecent(QStringLiteral("x"));
    // Turning recents off empties them at once, without settling.
    prefs.keepRecents = false;
    model->setPrefs(prefs);
    EXPECT_TRUE(model->recents().items().isEmpty());
}

// Watchers are counted: two on and one off leave one, so polling continues.
TEST_F(GlyphnabModelTests, GrantWatchersCountAndPollEverySecond) {
    clock.setAutoAdvance(false);
    allowed = false;
    auto model = makeModel();
    model->watchGrant(true);
    model->watchGrant(true);
    model->watchGrant(false);
    EXPECT_TRUE(model->pollingGrant());
    allowed = true;
    // One second is enough for the poll to see the new answer and log the grant.
    clock.advance(1s);
    settle();
    EXPECT_TRUE(model->screenAllowed());
    int granted = 0;
    for (const auto& entry : Platform::LogStore::shared().entries(QStringLiteral("org.glyphnab.modeltest")))
        granted += entry.message == QStringLiteral("Screen Recording granted");
    EXPECT_GE(granted, 1);
    model->watchGrant(false);
    EXPECT_FALSE(model->pollingGrant());
    // A further off below zero leaves the count at zero.
    model->watchGrant(false);
    EXPECT_EQ(model->grantWatchers(), 0);
}

// The first ask calls the system request and stores the asked flag. The second ask calls it again
// and also opens one link.
TEST_F(GlyphnabModelTests, AskingTwiceOpensTheSettingsTheSecondTime) {
    auto model = makeModel();
    model->askForScreenRecording();
    EXPECT_EQ(asks, 1);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(context.defaults().boolValue(QStringLiteral("screenRecording.asked")), true);
    model->askForScreenRecording();
    EXPECT_EQ(asks, 2);
    EXPECT_EQ(opened.size(), 1);
}

// `glyphnab grab` under the clipboard route does what the shortcut does: it reads the
// clipboard at once instead of waiting for a pick nobody expects.
TEST_F(GlyphnabModelTests, AnIntentGrabUnderTheClipboardRouteReadsTheClipboard) {
    // The screen is refused, so reading the clipboard must not depend on the grant.
    allowed = false;
    board->setData(Platform::PasteboardType::pdf, ImageInputSamples::pdf({ImageInputSamples::textPage("Alpha")}));
    auto model = makeModel();
    GlyphnabCore::Preferences prefs = model->prefs();
    prefs.route = GlyphnabCore::Route::clipboard;
    model->setPrefs(prefs);
    const Outcome outcome = TestAwait::result(model->grabForIntent(LineMode::keep, 60));
    EXPECT_EQ(outcome.copied, QStringLiteral("Alpha"));
    EXPECT_EQ(picks, 0);
    EXPECT_EQ(board->string(), QStringLiteral("Alpha"));
    EXPECT_FALSE(model->busy());

    // Nothing readable on the clipboard: a message, at once, and the app free again.
    board->clearContents();
    // Plain text offers no picture or PDF to read.
    board->setString(QStringLiteral("just words"));
    try {
        TestAwait::result(model->grabForIntent(LineMode::keep, 60));
        FAIL() << "expected a failure";
    } catch (const IntentFailure& failure) {
        EXPECT_EQ(failure.message, Words::errorClipboard());
    }
    EXPECT_EQ(picks, 0);
    EXPECT_FALSE(model->busy());
}

// The reader fails first; then an empty pickAnswer stands for a pick with no area.
TEST_F(GlyphnabModelTests, IntentGrabReportsReadingFailureWithTheReadingText) {
    readerMode = ReaderMode::throws;
    auto model = makeModel();
    try {
        TestAwait::result(model->grabForIntent(LineMode::keep, 60));
        FAIL() << "expected a failure";
    } catch (const IntentFailure& failure) {
        EXPECT_EQ(failure.message, Words::errorRead());
    }
    pickAnswer.reset();
    try {
        TestAwait::result(model->grabForIntent(LineMode::keep, 60));
        FAIL() << "expected a failure";
    } catch (const IntentFailure& failure) {
        EXPECT_EQ(failure.message, Words::errorNothingPicked());
    }
}

// A file read by intent returns its text to the caller only: no pasteboard write and no recents
// entry. A missing file fails the intent.
TEST_F(GlyphnabModelTests, FileIntentLeavesTheClipboardAndRecentsAlone) {
    QTemporaryDir folder;
    const QString path = folder.filePath("a.pdf");
    ASSERT_TRUE(ImageInputSamples::writeFile(path, ImageInputSamples::pdf({ImageInputSamples::textPage("Beta")})));
    auto model = makeModel();
    const Outcome outcome = TestAwait::result(model->readForIntent({QUrl::fromLocalFile(path)}));
    EXPECT_EQ(outcome.copied, QStringLiteral("Beta"));
    EXPECT_EQ(board->writeCount(), 0);
    EXPECT_TRUE(model->recents().items().isEmpty());
    EXPECT_THROW(TestAwait::result(model->readForIntent({QUrl::fromLocalFile(folder.filePath("none.txt"))})),
                 IntentFailure);
}

// The selector is drawn over the desktop: a light desktop gets the accent's light ink.
TEST_F(GlyphnabModelTests, ThePickInkFollowsTheDesktopsScheme) {
    // The desktop settings are shared by the whole process, so the earlier preference is saved and
    // restored after the two grabs.
    auto& desktop = ZantrelUI::DesktopSettings::shared();
    const std::optional<bool> before = desktop.prefersDark();
    auto model = makeModel();
    const ZantrelUI::Accent accent = context.accent();
    desktop.setPrefersDark(false);
    model->startGrab(false);
    runUntilIdle(*model);
    desktop.setPrefersDark(true);
    model->startGrab(false);
    runUntilIdle(*model);
    desktop.setPrefersDark(before);
    ASSERT_EQ(pickInks.size(), 2);
    // Each pick's ink is the accent's ink resolved for the scheme in force at that grab.
    EXPECT_EQ(pickInks[0], accent.ink.resolve(ZantrelUI::ColorScheme::light));
    EXPECT_EQ(pickInks[1], accent.ink.resolve(ZantrelUI::ColorScheme::dark));
    EXPECT_NE(pickInks[0], pickInks[1]);
}

// `glyphnab read` interrupted while the app reads several pictures: the rest is not read.
TEST_F(GlyphnabModelTests, AnIntentReadingStopsWithItsCaller) {
    QTemporaryDir folder;
    QList<QUrl> files;
    // Three small white pictures; the fake reader ignores their content.
    for (const char* name : {"a.png", "b.png", "c.png"}) {
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::white);
        ASSERT_TRUE(picture.save(folder.filePath(name)));
        files.append(QUrl::fromLocalFile(folder.filePath(name)));
    }
    auto model = makeModel();
    std::stop_source caller;
    // The caller stops during the first reading, so only one of the three is read.
    onRead = [&caller] { caller.request_stop(); };
    try {
        TestAwait::result(model->readForIntent(files, caller.get_token()));
        FAIL() << "a stopped reading is no success";
    } catch (const IntentFailure& failure) {
        EXPECT_EQ(failure.message, Words::errorStopped());
    }
    EXPECT_EQ(reads, 1);
}

// A grab asked for and given up at once must not leave its one-minute watchdog behind to
// cancel the next person's pick.
TEST_F(GlyphnabModelTests, AnIntentGrabThatEndsEarlyLeavesNoWatchdog) {
    // The caller is stopped before the grab begins, so the intent fails early. A later pick, kept
    // open past a minute by the manual clock, must not be cancelled.
    clock.setAutoAdvance(false);
    auto model = makeModel();
    std::stop_source caller;
    caller.request_stop();
    EXPECT_THROW(TestAwait::result(model->grabForIntent(LineMode::keep, 60, caller.get_token())), IntentFailure);
    pickWaits = true;
    model->startGrab(false);
    settle();
    ASSERT_TRUE(model->picking());
    clock.advance(61s);
    settle();
    EXPECT_EQ(cancelledPicks, 0);
}

// Relaunch runs release, start and then quit only when start succeeds; otherwise it runs reclaim
// instead of quit. run returns start's answer.
TEST(SystemCallsRelaunch, QuitsOnlyWhenTheNewInstanceStartedAndGivesItsGrabsBackOtherwise) {
    QStringList steps;
    QStringList passed;
    bool starts = true;
    // The parts are the program, the options passed on, release, start, reclaim and quit.
    Relaunch relaunch{QStringLiteral("/usr/bin/glyphnab"),
                      {QStringLiteral("--state-dir"), QStringLiteral("/tmp/s")},
                      [&] { steps << "release"; },
                      [&](const QString&, const QStringList& arguments) {
                          steps << "start";
                          passed = arguments;
                          return starts;
                      },
                      [&] { steps << "reclaim"; },
                      [&] { steps << "quit"; }};
    EXPECT_TRUE(relaunch.run());
    EXPECT_EQ(steps, (QStringList{"release", "start", "quit"}));
    EXPECT_EQ(passed, (QStringList{"--state-dir", "/tmp/s"}));
    steps.clear();
    starts = false;
    EXPECT_FALSE(relaunch.run());
    EXPECT_EQ(steps, (QStringList{"release", "start", "reclaim"}));
}

// Opened with files ("Open With"), then relaunched for the permission: the new instance
// must not read them again over what is on the clipboard now.
TEST(SystemCallsRelaunch, PassesTheOptionsButNotTheLaunchFiles) {
    // Plain paths and file URLs are dropped, and flags are kept along with the folder after
    // --state-dir.
    EXPECT_EQ(Relaunch::options({QStringLiteral("/home/me/scan.png"), QStringLiteral("--state-dir"),
                                 QStringLiteral("/tmp/state"), QStringLiteral("file:///home/me/b.pdf"),
                                 QStringLiteral("--no-hotkeys")}),
              (QStringList{"--state-dir", "/tmp/state", "--no-hotkeys"}));
    EXPECT_EQ(Relaunch::options({QStringLiteral("--state-dir"), QStringLiteral("-odd name.png")}),
              (QStringList{"--state-dir", "-odd name.png"})) << "the folder after --state-dir is kept whatever it looks like";
    // Only launch files: nothing is passed on.
    EXPECT_TRUE(Relaunch::options({QStringLiteral("a.png"), QStringLiteral("b.png")}).isEmpty());
}

using GlyphnabModelDeathTest = GlyphnabModelTests;

TEST_F(GlyphnabModelDeathTest, TestHostStopsAModelWithLiveCallsOrTheDesktopClipboard) {
    // Builds the model only. EXPECT_DEATH runs this in a child process, and the constructor is
    // expected to end that process before the empty reader or warmer is ever used.
    auto build = [this](SystemCalls system, std::shared_ptr<Platform::Pasteboard> pasteboard) {
        GlyphnabModel model(context, std::move(pasteboard), PictureSource{[] { return true; }, {}, {}, {}},
                            std::move(system), {}, {}, ModelAmbient{&clock, [] { return QStringList{}; }, {}});
    };
    // Live system calls with the fixture's memory pasteboard.
    EXPECT_DEATH(build(SystemCalls{ZantrelUI::MacCalls::live(), [] {}, [] {}, [] {}}, board),
                 "a model under the test host holds the live system calls: pass recording ones");
    // Recording calls with the desktop clipboard.
    EXPECT_DEATH(build(SystemCalls{recordingCalls(&opened), [] {}, [] {}, [] {}},
                       std::make_shared<Platform::ClipboardPasteboard>()),
                 "Glyphnab: a model under the test host writes to its own pasteboard, never the general one");
}

}  // namespace
}  // namespace Glyphnab

namespace Glyphnab {
namespace {

// The first pick has no earlier folder, so it starts where pickStartFolder sends it: Pictures,
// else home. The second starts in the folder of the file picked first.
TEST_F(GlyphnabModelTests, TextFromFileOffersPicturesAndPdfsAndOpensWhereTheLastPickWas) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString picked = folder.filePath(QStringLiteral("scan.png"));
    openAnswer = {QUrl::fromLocalFile(picked)};
    auto model = makeModel();
    model->pickFile();
    settle();
    ASSERT_EQ(openAsks.size(), 1u);
    const ZantrelUI::OpenAsk& first = openAsks.front();
    EXPECT_EQ(first.typesName, GlyphnabCore::Words::fromFileTypes());
    // Titled after the item, with no message: a message would keep the desktop's chooser away.
    EXPECT_EQ(first.title, GlyphnabCore::Words::fromFileTitle());
    // message is left empty, and the panel allows several files.
    EXPECT_FALSE(first.message.has_value());
    EXPECT_TRUE(first.multiple);
    ASSERT_TRUE(first.start.has_value());
    EXPECT_EQ(first.start->toLocalFile(),
              GlyphnabModel::pickStartFolder(std::nullopt,
                                             QStandardPaths::writableLocation(QStandardPaths::PicturesLocation),
                                             QDir::homePath()));

    openAnswer.clear();
    model->pickFile();
    settle();
    ASSERT_EQ(openAsks.size(), 2u);
    EXPECT_EQ(openAsks.back().start, QUrl::fromLocalFile(folder.path())) << "the folder of the last pick";
}

// The launcher's "Read a Code in a File": one file is asked for; its code is copied, and a
// file without one leaves the clipboard as it was.
TEST_F(GlyphnabModelTests, ReadingACodeInAFileCopiesOnlyACode) {
    // The code-file command asks for one file only and copies the code the fake reader finds.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString picture = folder.filePath(QStringLiteral("ticket.png"));
    // A 40 by 20 PNG; its pixels do not matter, because the fake reader ignores the picture.
    ASSERT_TRUE(ImageInputSamples::writeFile(picture, ImageInputSamples::encoded(ImageInputSamples::halves(40, 20), "PNG")));
    openAnswer = {QUrl::fromLocalFile(picture)};
    auto model = makeModel();
    model->pickCodeFile();
    runUntilIdle(*model);
    ASSERT_EQ(openAsks.size(), 1u);
    EXPECT_FALSE(openAsks.front().multiple);
    EXPECT_EQ(openAsks.front().title, Words::fromFileCodeTitle());
    EXPECT_EQ(board->string(), QStringLiteral("hello"));
    ASSERT_NE(notice->shown.back().asDone(), nullptr);
    EXPECT_EQ(notice->shown.back().asDone()->source, GrabSource::file);

    // An empty payload makes the next reading find no code.
    payload.clear();  // the picture holds no code
    board->clearContents();
    board->setString(QStringLiteral("before"));
    // Reads the file directly, without the open panel; the failure leaves the pasteboard and
    // recents as they were.
    model->readCodeFile(QUrl::fromLocalFile(picture));
    runUntilIdle(*model);
    ASSERT_NE(notice->shown.back().asFailure(), nullptr);
    EXPECT_EQ(notice->shown.back().asFailure()->title, Words::errorNoCode());
    EXPECT_EQ(board->string(), QStringLiteral("before"));
    EXPECT_EQ(model->recents().items(), QStringList{QStringLiteral("hello")});
}

// The last folder is tried first, then Pictures, then home; a folder that does not exist is
// skipped.
TEST(PickStartFolder, TheLastFolderElseThePicturesElseHome) {
    QTemporaryDir last, pictures;
    ASSERT_TRUE(last.isValid() && pictures.isValid());
    const QString home = QStringLiteral("/home/someone");
    EXPECT_EQ(GlyphnabModel::pickStartFolder(last.path(), pictures.path(), home), last.path());
    EXPECT_EQ(GlyphnabModel::pickStartFolder(std::nullopt, pictures.path(), home), pictures.path());
    EXPECT_EQ(GlyphnabModel::pickStartFolder(last.path() + QStringLiteral("/gone"), pictures.path(), home),
              pictures.path());
    EXPECT_EQ(GlyphnabModel::pickStartFolder(std::nullopt, pictures.path() + QStringLiteral("/gone"), home), home);
    // An empty Pictures path also falls back to home.
    EXPECT_EQ(GlyphnabModel::pickStartFolder(std::nullopt, QString(), home), home);
}

}  // namespace
}  // namespace Glyphnab
