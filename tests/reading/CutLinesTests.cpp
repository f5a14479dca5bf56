// Lines that a grab's edge cuts through: dropped when what is left reads as junk, kept
// when read sure or when they are the only text there is.

#include "reading/CutLines.h"

#include <QPainter>

#include <gtest/gtest.h>

using namespace ZantrelReading;

namespace {

// A white picture 60 px high with dark strokes crossing its bottom row from x = 10 on.
QImage cutAtTheBottom(int strokes) {
    QImage picture(200, 60, QImage::Format_Grayscale8);
    picture.fill(255);
    QPainter painter(&picture);
    for (int i = 0; i < strokes; ++i)
        painter.fillRect(QRect(10 + 12 * i, 52, 2, 8), Qt::black);
    return picture;
}

LineWords line(double top, double height, float confidence) {
    return {QRectF(5, top, 180, height), {{QStringLiteral("word"), QRectF(5, top, 180, height), confidence}}};
}

}  // namespace

TEST(CutLines, ALowUnsureLineAcrossTheEdgeGoesAndEveryOtherStays) {
    const QImage picture = cutAtTheBottom(6);
    const auto kept = [&](std::vector<LineWords> lines) {
        dropCutLines(lines, picture, 128);
        return lines.size();
    };
    // Whole lines 14 high above it; the cut one 8 high, read unsure.
    EXPECT_EQ(kept({line(10, 14, 0.95f), line(30, 14, 0.95f), line(52, 8, 0.4f)}), 2u);
    // Read sure and cut below its letters' bodies, or as tall as a whole line (cut only
    // through its descenders): read whole. Cut through the bodies, however sure: junk.
    EXPECT_EQ(kept({line(10, 14, 0.95f), line(30, 14, 0.95f), line(49, 11, 0.93f)}), 3u);
    EXPECT_EQ(kept({line(10, 14, 0.95f), line(30, 14, 0.95f), line(52, 8, 0.93f)}), 2u);
    EXPECT_EQ(kept({line(10, 14, 0.95f), line(30, 14, 0.95f), line(46, 14, 0.4f)}), 3u);
    // One whole line is enough to tell the cut one by; a tight grab of one line (a
    // table row read again) has none and is all the text there is.
    EXPECT_EQ(kept({line(30, 14, 0.95f), line(52, 8, 0.4f)}), 1u);
    EXPECT_EQ(kept({line(52, 8, 0.4f)}), 1u);
    // A descender or two on the edge row is no cut.
    const QImage descender = cutAtTheBottom(2);
    std::vector<LineWords> lines{line(10, 14, 0.95f), line(30, 14, 0.95f), line(52, 8, 0.4f)};
    dropCutLines(lines, descender, 128);
    EXPECT_EQ(lines.size(), 3u);
}

TEST(CutLines, AScrapOfAGlyphOrTwoAcrossTheEdgeGoes) {
    // A terminal's cursor block cut by the drag, read as "Ll)": one stroke crosses the edge.
    const QImage picture = cutAtTheBottom(1);
    const auto kept = [&](const QString& text) {
        std::vector<LineWords> lines{line(10, 14, 0.95f), line(30, 14, 0.95f), line(52, 8, 0.93f)};
        lines.back().words.front().text = text;
        dropCutLines(lines, picture, 128);
        return lines.size();
    };
    EXPECT_EQ(kept(QStringLiteral("Ll)")), 2u);
    // A longer line with one glyph on the edge row keeps its words.
    EXPECT_EQ(kept(QStringLiteral("word")), 3u);
}

TEST(CutLinesOfTallWords, ACutLineWithOneWordBoxedOverInkAboveIsStillCut) {
    const QImage picture = cutAtTheBottom(6);
    // The cut line's words stand 8 high; one of them is boxed up over the line above,
    // and the line's box with it.
    LineWords cut{QRectF(5, 40, 180, 20),
                  {{QStringLiteral("maw"), QRectF(5, 52, 40, 8), 0.4f},
                   {QStringLiteral("wtne"), QRectF(50, 40, 40, 20), 0.1f},
                   {QStringLiteral("10"), QRectF(100, 53, 20, 7), 0.4f}}};
    std::vector<LineWords> lines{line(10, 14, 0.95f), line(25, 14, 0.95f), cut};
    dropCutLines(lines, picture, 128);
    EXPECT_EQ(lines.size(), 2u);
}

TEST(CutLinesOfTallWords, ScrapsOfACutLineHungOnTheWholeLineAboveGoAndItsWordsStay) {
    const QImage picture = cutAtTheBottom(6);
    // The whole line's words end at 44; the cut line's scraps below them reach the edge.
    LineWords merged{QRectF(5, 30, 180, 30),
                     {{QStringLiteral("lazy"), QRectF(5, 30, 40, 14), 0.95f},
                      {QStringLiteral("dog"), QRectF(50, 30, 30, 14), 0.95f},
                      {QStringLiteral("Ce"), QRectF(10, 52, 20, 8), 0.4f},
                      {QStringLiteral("ee"), QRectF(34, 52, 20, 8), 0.4f}}};
    std::vector<LineWords> lines{line(10, 14, 0.95f), merged};
    dropCutLines(lines, picture, 128);
    ASSERT_EQ(lines.size(), 2u);
    ASSERT_EQ(lines[1].words.size(), 2u);
    EXPECT_EQ(lines[1].words[1].text, QStringLiteral("dog"));
    EXPECT_DOUBLE_EQ(lines[1].box.bottom(), 44);
}

namespace {

// A word at the top edge, 14 high: three letters with ascenders from the edge down, then
// small letters whose ink starts `smallTop` rows below it; whole lines 22 high
// (descenders and all) below.
std::vector<LineWords> grazedAtTheTop(QImage& picture, int smallTop) {
    picture = QImage(200, 80, QImage::Format_Grayscale8);
    picture.fill(255);
    QPainter painter(&picture);
    LineWords top{QRectF(10, 0, 110, 14), {{QStringLiteral("Sdheen"), QRectF(10, 0, 110, 14), 0.95f}}};
    for (int i = 0; i < 6; ++i) {
        const QRect ink(11 + 18 * i, i < 3 ? 0 : smallTop, 10, i < 3 ? 14 : 14 - smallTop);
        painter.fillRect(ink, Qt::black);
        top.words[0].glyphs.push_back({top.words[0].text.mid(i, 1), QRectF(ink).adjusted(-1, 0, 1, 0)});
    }
    return {top, line(28, 22, 0.95f), line(54, 22, 0.95f)};
}

}  // namespace

TEST(CutLinesOfTallWords, ALineThatOnlyGrazesTheEdgeWithItsCapitalsStaysAndOneCutThroughItsSmallLettersGoes) {
    QImage picture;
    // The small letters' tops 4 rows below the edge: the drag grazed the capital.
    std::vector<LineWords> grazed = grazedAtTheTop(picture, 4);
    dropCutLines(grazed, picture, 128);
    EXPECT_EQ(grazed.size(), 3u);
    // Their tops on the edge: cut through the bodies, whatever the words' heights say.
    std::vector<LineWords> cut = grazedAtTheTop(picture, 0);
    dropCutLines(cut, picture, 128);
    EXPECT_EQ(cut.size(), 2u);
}
