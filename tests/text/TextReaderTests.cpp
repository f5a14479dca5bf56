/*
 * Tests how TextReader turns recognizer output into pieces, codes and readings: boxes are
 * converted from normalized coordinates to top-left pixels, lines can be split into words or at
 * vertical rules, and barcode observations become named codes with duplicates removed. Fakes
 * stands in for the three recognition passes with lambdas that return or throw whatever the test
 * has put in its fields. Its read call awaits TextReader::read to the end on a blank W×H image, so
 * every pass sees the same size the helpers normalize against. The read tests check when the
 * document pass is called, whether a table overrides the layout, and how one failed pass fails the
 * whole reading.
 */
#include "text/TextReader.h"

#include "platform/async/Cancellation.h"
#include "reading/Observations.h"
#include "tests/text/AwaitResult.h"

#include <QCoroTask>
#include <QCoroTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>

using namespace ZantrelText;
using Platform::Recognition::BarcodeObservation;
using Platform::Recognition::BarcodeSymbology;
using Platform::Recognition::normalizedBox;
using ZantrelReading::RecognizedText;
using ZantrelReading::RecognizedTextObservation;
using ZantrelReading::TextRange;

namespace {

// The fake picture's size in pixels; line and code normalize against it, and Fakes::read builds
// its image at the same size, so pixel boxes convert back exactly.
constexpr double W = 800;
constexpr double H = 400;

// One candidate with confidence 0.9 and no word boxes; the box is given in pixels and stored
// normalized.
RecognizedTextObservation line(const QString& text, const QRectF& pixels) {
    RecognizedTextObservation observation;
    observation.boundingBox = normalizedBox(pixels, {W, H});
    observation.candidates.push_back({text, 0.9f, {}});
    return observation;
}

// The payload may be nullopt or empty so that foundCodes can be shown dropping such codes.
BarcodeObservation code(std::optional<QString> payload, BarcodeSymbology symbology, const QRectF& pixels) {
    return {std::move(payload), symbology, normalizedBox(pixels, {W, H})};
}

// Rows of three short cells far apart, as a table's rows read.
TextObservations tabbedRows(int rows) {
    TextObservations observations;
    for (int r = 0; r < rows; ++r) {
        // Rows 30 px apart with 16 px tall cells leave 14 px between rows; cells at x 20, 240 and
        // 460 stand far apart, so the layout puts tabs between them. For example, row 2 is
        // "Item2", "24", "2.40" at y 80.
        const double y = 20 + 30 * r;
        observations.push_back(line(QStringLiteral("Item%1").arg(r), {20, y, 60, 16}));
        observations.push_back(line(QStringLiteral("%1").arg(r * 12), {240, y, 20, 16}));
        observations.push_back(line(QStringLiteral("%1.40").arg(r), {460, y, 40, 16}));
    }
    return observations;
}

// Each field drives one pass. The lambdas capture this, so a Fakes must outlive its read, which
// holds because read waits for the result. documentCalls counts document passes, and
// barcodeStopped records whether the barcode pass saw a stop request.
struct Fakes {
    TextObservations text;
    BarcodeObservations codes;
    bool textFails = false;
    bool codesFail = false;
    std::optional<TableText> table;
    int documentCalls = 0;
    std::atomic<bool> barcodeStopped{false};

    ReadPasses passes() {
        ReadPasses passes;
        // The throw happens inside the coroutine, so the error comes out when the task is awaited,
        // as a failure in a real pass would.
        passes.text = [this](QImage, ReadOptions, std::stop_token) -> QCoro::Task<TextObservations> {
            if (textFails)
                throw std::runtime_error("text failed");
            co_return text;
        };
        passes.barcodes = [this](QImage, std::stop_token stop) -> QCoro::Task<BarcodeObservations> {
            // Runs side by side with the text pass, so it looks at its stop only after it.
            co_await QCoro::sleepFor(std::chrono::milliseconds(5));
            barcodeStopped = stop.stop_requested();
            if (codesFail)
                throw std::runtime_error("barcodes failed");
            co_return codes;
        };
        // Returns table unchanged, nullopt unless the test sets it, and counts the call so tests
        // can see whether the reader asked for a table at all.
        passes.document = [this](QImage, double, double, ReadOptions, QList<TextPiece>,
                                 std::stop_token) -> QCoro::Task<std::optional<TableText>> {
            ++documentCalls;
            co_return table;
        };
        return passes;
    }

    Reading read(ReadOptions options = {}) {
        // An exception thrown by any pass comes out of this call, as the failure tests rely on.
        return TestAwait::result(TextReader::read(QImage(int(W), int(H), QImage::Format_RGB32), options, passes()));
    }
};

TEST(TextReaderBoxes, NormalizedBoxesBecomeTopLeftPixels) {
    // Normalized y counts from the bottom: x = 0.25·800 = 200, width = 0.5·800 = 400, height =
    // 0.25·400 = 100, top = (1 − 0.5 − 0.25)·400 = 100.
    EXPECT_EQ(TextReader::pixelBox({0.25, 0.5, 0.5, 0.25}, 800, 400), QRectF(200, 100, 400, 100));
    // A box touching the top edge starts at y = 0.
    EXPECT_EQ(TextReader::pixelBox({0.0, 0.9, 1.0, 0.1}, 800, 400).top(), 0.0);
    // Round trip through the recognizer's normalization.
    const QRectF pixels(13.5, 27.25, 101, 17);
    const QRectF back = TextReader::pixelBox(normalizedBox(pixels, {W, H}), W, H);
    EXPECT_NEAR(back.x(), pixels.x(), 1e-9);
    EXPECT_NEAR(back.y(), pixels.y(), 1e-9);
    EXPECT_NEAR(back.width(), pixels.width(), 1e-9);
    EXPECT_NEAR(back.height(), pixels.height(), 1e-9);
}

TEST(TextReaderPieces, ObservationsWithoutACandidateAreSkippedInOrder) {
    // The middle observation has a box but no candidate; it is dropped, and the third keeps its
    // own y of 40.
    TextObservations observations{line("first", {10, 10, 50, 16}), {}, line("third", {10, 40, 50, 16})};
    observations[1].boundingBox = normalizedBox({10, 25, 50, 16}, {W, H});
    const QList<TextPiece> pieces = TextReader::textPieces(observations, W, H);
    ASSERT_EQ(pieces.size(), 2);
    EXPECT_EQ(pieces[0].text, "first");
    EXPECT_EQ(pieces[1].text, "third");
    EXPECT_NEAR(pieces[1].box.y(), 40, 1e-9);
    // The candidate's string goes in unchanged; trimming is the layout's business.
    EXPECT_EQ(TextReader::textPieces({line("  padded ", {0, 0, 10, 10})}, W, H).front().text, "  padded ");
}

TEST(TextReaderPieces, ARuleRunningDownBetweenTwoWordsPartsThem) {
    // "Region Parcels Late" read as one line over a ruled table's column borders.
    RecognizedTextObservation header = line("Region Parcels Late", {25, 111, 245, 24});
    // Word ranges are start and length in the string: "Region" 0/6, "Parcels" 7/7, "Late" 15/4.
    // The rules at 112.5 and 211.5 fall in the spaces between words (104 to 122, 204 to 221) and
    // run from 97 to 281, well past the line's 111 to 135.
    for (const auto& [start, length, left, width] :
         {std::tuple(0, 6, 25.0, 79.0), std::tuple(7, 7, 122.0, 82.0), std::tuple(15, 4, 221.0, 49.0)})
        header.candidates.front().words.push_back({{start, length}, normalizedBox({left, 111, width, 24}, {W, H})});
    const auto rule = [](double x, double top, double bottom) { return ZantrelReading::Rule{x, top, bottom, 1}; };
    const QList<TextPiece> cells =
        TextReader::textPieces({header}, W, H, {rule(16, 97, 281), rule(112.5, 97, 281), rule(211.5, 97, 281)});
    ASSERT_EQ(cells.size(), 3);
    EXPECT_EQ(cells[1].text, "Parcels");
    EXPECT_NEAR(cells[1].box.left(), 122, 1e-6);
    EXPECT_NEAR(cells[2].box.right(), 270, 1e-6);
    // The ground between a coloured patch's letters passes for rules no taller than the line.
    EXPECT_EQ(TextReader::textPieces({header}, W, H, {rule(112.5, 105, 141), rule(211.5, 105, 141)}).size(), 1);
}

TEST(TextReaderRead, APictureWithNothingGivesAnEmptyReading) {
    Fakes fakes;
    const Reading reading = fakes.read();
    EXPECT_TRUE(reading.layout.isEmpty());
    EXPECT_FALSE(reading.table.has_value());
    EXPECT_TRUE(reading.codes.isEmpty());
    EXPECT_TRUE(reading.isEmpty());
    EXPECT_EQ(fakes.documentCalls, 0);
}

TEST(TextReaderRead, TheDocumentPassRunsOnlyForTablesAndThreeTabbedRows) {
    {
        Fakes fakes;
        fakes.text = tabbedRows(5);
        // The fourth option is the tables flag. With it off the document pass never runs, even
        // though five tabbed rows still look tabular.
        const Reading reading = fakes.read({{}, true, true, /*tables=*/false});
        EXPECT_EQ(fakes.documentCalls, 0);
        EXPECT_FALSE(reading.table.has_value());
        EXPECT_TRUE(TextReader::looksTabular(reading.layout));
    }
    {
        Fakes fakes;
        // Two tabbed rows fall short of the three the document pass needs.
        fakes.text = tabbedRows(2);
        fakes.read();
        EXPECT_EQ(fakes.documentCalls, 0);
    }
    {
        Fakes fakes;
        fakes.text = tabbedRows(3);
        // The document pass's table replaces the layout as the reading's text.
        fakes.table = TableText::fromGrid({{"a", "b"}, {"c", "d"}});
        const Reading reading = fakes.read();
        EXPECT_EQ(fakes.documentCalls, 1);
        ASSERT_TRUE(reading.table.has_value());
        // A table is what both line modes copy.
        EXPECT_EQ(reading.text(LineMode::keep), "a\tb\nc\td");
        EXPECT_EQ(reading.text(LineMode::join), "a\tb\nc\td");
        EXPECT_FALSE(reading.isEmpty());
    }
}

TEST(TextReaderRead, AFailedPassFailsTheWholeReading) {
    // Text succeeds here and only the barcode pass throws; its error still fails the reading.
    Fakes codesFail;
    codesFail.text = {line("read fine", {10, 10, 80, 16})};
    codesFail.codesFail = true;
    EXPECT_THROW(codesFail.read(), std::runtime_error);

    Fakes textFails;
    textFails.textFails = true;
    textFails.codes = {code(QStringLiteral("x"), BarcodeSymbology::qr, {0, 0, 10, 10})};
    try {
        // The text pass throws at once while the barcode pass is still sleeping, so the stop
        // request reaches it before it checks.
        textFails.read();
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "text failed");
    }
    // The barcode pass was told to stop before its result was dropped.
    EXPECT_TRUE(textFails.barcodeStopped);
}

TEST(TextReaderCodes, ObservationsBecomeNamedDeduplicatedCodes) {
    Fakes fakes;
    fakes.codes = {
        code(QStringLiteral("https://example.org"), BarcodeSymbology::qr, {10, 10, 100, 100}),
        code(std::nullopt, BarcodeSymbology::aztec, {10, 10, 100, 100}),
        code(QString(), BarcodeSymbology::code128, {10, 10, 100, 100}),
        code(QStringLiteral("4006381333931"), BarcodeSymbology::ean13, {200, 10, 190, 80}),
        code(QStringLiteral("https://example.org"), BarcodeSymbology::microQR, {500, 10, 40, 40}),
        code(QStringLiteral("A-2"), BarcodeSymbology::code128, {500, 200, 100, 40}),
    };
    const Reading reading = fakes.read();
    ASSERT_EQ(reading.codes.size(), 3);
    EXPECT_EQ(reading.codes[0], (FoundCode{"https://example.org", "QR code", true, QRectF(10, 10, 100, 100)}));
    EXPECT_EQ(reading.codes[1].kind, "EAN-13");
    EXPECT_FALSE(reading.codes[1].isQR);
    EXPECT_EQ(reading.codes[2].payload, "A-2");
    EXPECT_FALSE(reading.isEmpty());
}

TEST(TextReaderCodes, KindNamesFollowTheSymbologyTable) {
    using S = BarcodeSymbology;
    EXPECT_EQ(TextReader::kindName(S::code39Checksum), "Code 39");
    EXPECT_EQ(TextReader::kindName(S::code39FullASCIIChecksum), "Code 39");
    EXPECT_EQ(TextReader::kindName(S::code93i), "Code 93");
    EXPECT_EQ(TextReader::kindName(S::itf14), "ITF");
    EXPECT_EQ(TextReader::kindName(S::i2of5Checksum), "ITF");
    EXPECT_EQ(TextReader::kindName(S::microPDF417), "PDF417");
    EXPECT_EQ(TextReader::kindName(S::microQR), "Micro QR code");
    EXPECT_EQ(TextReader::kindName(S::aztec), "Aztec code");
    EXPECT_EQ(TextReader::kindName(S::dataMatrix), "Data Matrix");
    EXPECT_EQ(TextReader::kindName(S::upce), "UPC-E");
    EXPECT_EQ(TextReader::kindName(S::gs1DataBar), "Barcode");
    EXPECT_EQ(TextReader::kindName(S::maxiCode), "Barcode");
    // Reads isQR from a code built by foundCodes from a 1 px box, so only the symbology decides
    // it.
    const auto isQR = [](S s) {
        return TextReader::foundCodes({code(QStringLiteral("p"), s, {0, 0, 1, 1})}, W, H).front().isQR;
    };
    EXPECT_TRUE(isQR(S::qr));
    EXPECT_TRUE(isQR(S::microQR));
    EXPECT_FALSE(isQR(S::aztec));
    EXPECT_FALSE(isQR(S::dataMatrix));
}

TEST(TextReaderWords, StringsSplitIntoWordsWithTheirOwnBoxes) {
    RecognizedTextObservation lower = line("ab  cd", {10, 100, 300, 16});
    // Word ranges {0,2} and {4,2} skip the double space, and each word carries its own box rather
    // than the line's.
    lower.candidates[0].words = {{TextRange{0, 2}, normalizedBox({10, 100, 40, 16}, {W, H})},
                                 {TextRange{4, 2}, normalizedBox({200, 100, 110, 16}, {W, H})}};
    RecognizedTextObservation upper = line("top", {10, 20, 60, 16});  // no word boxes
    const RecognizedTextObservation blank = line("   ", {10, 60, 60, 16});
    // The blank observation yields no line. "upper" has no word boxes, so it becomes a single word
    // with the observation's box, and it sorts first because its top of 20 lies above 100.
    const auto lines = TextReader::wordLines({lower, blank, upper}, W, H);
    ASSERT_EQ(lines.size(), 2);
    // Sorted by their first word's top.
    ASSERT_EQ(lines[0].size(), 1);
    EXPECT_EQ(lines[0][0].text, "top");
    EXPECT_NEAR(lines[0][0].box.y(), 20, 1e-9);  // the observation's own box stands in
    ASSERT_EQ(lines[1].size(), 2);
    EXPECT_EQ(lines[1][0].text, "ab");
    EXPECT_EQ(lines[1][1].text, "cd");
    EXPECT_NEAR(lines[1][1].box.x(), 200, 1e-9);
    EXPECT_NEAR(lines[1][1].box.width(), 110, 1e-9);
}

TEST(TextReaderRequest, OptionsMapOntoTheTextRequest) {
    // Option order: languages, automatic detection, language correction, tables. The minimum text
    // height of 0 and the accurate level come out whatever options are given.
    const auto plain = TextReader::textRequest({{}, false, true, true});
    EXPECT_TRUE(plain.recognitionLanguages.isEmpty());
    EXPECT_FALSE(plain.automaticallyDetectsLanguage);
    EXPECT_TRUE(plain.usesLanguageCorrection);
    EXPECT_EQ(plain.minimumTextHeightFraction, 0.0);
    EXPECT_EQ(plain.recognitionLevel, ZantrelReading::RecognitionLevel::accurate);
    const auto named = TextReader::textRequest({{"de-DE", "en-US"}, true, false, false});
    EXPECT_EQ(named.recognitionLanguages, QStringList({"de-DE", "en-US"}));
    EXPECT_TRUE(named.automaticallyDetectsLanguage);
    EXPECT_FALSE(named.usesLanguageCorrection);
    // The tables flag plays no part.
    EXPECT_EQ(TextReader::textRequest({{}, true, true, true}), TextReader::textRequest({{}, true, true, false}));
}

}  // namespace
