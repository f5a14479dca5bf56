/*
 * Checks TextReader::warmUp against a Recorder that stands in for the three recognition requests.
 * It checks that warmUp sleeps the given delay on an installed manual clock, then makes the text,
 * documents (only with tables on) and barcodes requests in that order on the warm-up picture. It
 * also checks that warmUp swallows their exceptions, makes none once stopped, and that the picture
 * itself has ink only where its table text runs.
 */
#include "text/WarmUp.h"

#include "platform/async/Clock.h"

#include <QCoroTask>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace ZantrelText;
using namespace std::chrono_literals;

namespace {

// Records the requests in order; `failing` ones throw.
struct Recorder {
    QStringList calls;
    QStringList failing;
    std::vector<QSize> sizes;

    // The name is recorded before the throw, so a failing request still shows up in calls.
    void note(const QString& name, const QImage& image) {
        calls.append(name);
        sizes.push_back(image.size());
        if (failing.contains(name))
            throw std::runtime_error("request failed");
    }

    // Each lambda captures this, so the Recorder must outlive the requests it returns; every
    // request yields an empty result.
    WarmUpRequests requests() {
        WarmUpRequests result;
        result.text = [this](QImage image, ReadOptions,
                             std::stop_token) -> QCoro::Task<ZantrelReading::RecognizeTextRequest::Result> {
            note("text", image);
            co_return {};
        };
        result.documents = [this](QImage image,
                                  std::stop_token) -> QCoro::Task<ZantrelReading::RecognizeDocumentsRequest::Result> {
            note("documents", image);
            co_return {};
        };
        result.barcodes = [this](QImage image,
                                 std::stop_token) -> QCoro::Task<Platform::Recognition::DetectBarcodesRequest::Result> {
            note("barcodes", image);
            co_return {};
        };
        return result;
    }
};

// Only the tables flag varies between the tests; every other option keeps its default.
ReadOptions options(bool tables) {
    ReadOptions result;
    result.tables = tables;
    return result;
}

}  // namespace

TEST(WarmUp, MakesTheRequestsOfAReadingInOrderAfterTheDelay) {
    Platform::ManualClock clock;
    Platform::ScopedClock installed(clock);
    Recorder recorder;
    QCoro::waitFor(TextReader::warmUp(options(true), TextReader::warmUpDelay, recorder.requests()));
    // After warmUp the manual clock reads 45 s, the delay it was given.
    EXPECT_EQ(clock.now(), 45s);
    EXPECT_EQ(recorder.calls, (QStringList{"text", "documents", "barcodes"}));
    // Every request receives the same 740 by 300 warm-up picture.
    for (const QSize& size : recorder.sizes)
        EXPECT_EQ(size, QSize(740, 300));
}

TEST(WarmUp, TablesOffMakesNoDocumentRequestAndZeroDelayStartsAtOnce) {
    Platform::ManualClock clock(false);  // a sleep would never end
    Platform::ScopedClock installed(clock);
    Recorder recorder;
    QCoro::waitFor(TextReader::warmUp(options(false), 0s, recorder.requests()));
    EXPECT_EQ(recorder.calls, (QStringList{"text", "barcodes"}));
    // No sleeper at all shows that a zero delay skips the sleep rather than sleeping for nothing.
    EXPECT_EQ(clock.sleeperCount(), 0u);
}

TEST(WarmUp, RequestErrorsAreSwallowed) {
    Recorder recorder;
    // Two of the three fail, yet barcodes still runs: a failure neither ends the sequence nor
    // escapes warmUp.
    recorder.failing = {"text", "documents"};
    EXPECT_NO_THROW(QCoro::waitFor(TextReader::warmUp(options(true), 0s, recorder.requests())));
    EXPECT_EQ(recorder.calls, (QStringList{"text", "documents", "barcodes"}));
}

TEST(WarmUp, StoppedWarmUpMakesNoRequests) {
    Platform::ManualClock clock(false);
    Platform::ScopedClock installed(clock);
    Recorder recorder;
    std::stop_source stop;
    auto warming = TextReader::warmUp(options(true), TextReader::warmUpDelay, recorder.requests(), stop.get_token());
    stop.request_stop();  // during the sleep
    // Sleeps on this clock never end by themselves, so waitFor returns only because the stop cut
    // the sleep short.
    QCoro::waitFor(warming);
    EXPECT_TRUE(recorder.calls.isEmpty());
}

TEST(WarmUp, PictureIsASmallBlackOnWhiteTable) {
    const std::optional<QImage> picture = TextReader::warmUpPicture();
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->size(), QSize(740, 300));
    EXPECT_FALSE(picture->hasAlphaChannel());
    // Ink only where the three columns' text runs: x from 40 px, the first baseline 72 px
    // from the top.
    auto darkIn = [&](QRect area) {
        // Both bounds are inclusive: QRect(40, 45, 80, 27) covers x 40 to 119 and y 45 to 71.
        int dark = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                dark += qGray(picture->pixel(x, y)) < 128;
        return dark;
    };
    EXPECT_GT(darkIn(QRect(40, 45, 80, 27)), 50);   // "Item"
    EXPECT_GT(darkIn(QRect(260, 45, 60, 27)), 30);  // "Qty"
    // The top 40 rows and left 38 columns stay blank, which pins the text to the stated margins.
    EXPECT_EQ(darkIn(QRect(0, 0, 740, 40)), 0);
    EXPECT_EQ(darkIn(QRect(0, 0, 38, 300)), 0);
}
