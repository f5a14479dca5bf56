#include "reading/SplitQuotes.h"

#include <gtest/gtest.h>

using namespace ZantrelReading;

namespace {

// A word read as `read`, one glyph per box of `boxes`, over a picture holding `ticks`:
// upright strokes 2 px wide and 6 tall, one per left edge, on the marks' row; the
// letters after the marks are solid cells 10 px wide.
std::string joined(const QString& read, const std::vector<QRectF>& boxes, const std::vector<int>& ticks) {
    QImage gray(200, 40, QImage::Format_Grayscale8);
    gray.fill(255);
    for (const int left : ticks)
        for (int y = 10; y < 16; ++y)
            std::fill_n(gray.scanLine(y) + left, 2, uchar(0));
    WordBox word{read, QRectF(), 0.9f};
    std::size_t b = 0;
    double x = 0;
    for (const QChar c : read) {
        QRectF box;
        if (b < boxes.size()) {
            box = boxes[b++];
        } else {
            box = QRectF(x, 10, 8, 14);
            for (int y = 10; y < 24; ++y)
                std::fill_n(gray.scanLine(y) + static_cast<int>(x), 8, uchar(0));
        }
        x = box.right() + 2;
        word.glyphs.push_back({QString(c), box});
        word.box = word.box.isNull() ? box : word.box.united(box);
    }
    std::vector<LineWords> lines{{word.box, {word}}};
    joinSplitQuotes(lines, inkShapes(gray, 128));
    return lines.front().words.front().text.toStdString();
}

}  // namespace

TEST(SplitQuotes, TheTwoTicksOfOneDoubleQuoteReadAsTwoMarksAreOneMark) {
    // One mark's ticks 3 px apart, each boxed as a mark of its own.
    EXPECT_EQ(joined("\"\u201Cab\"", {QRectF(20, 10, 2, 6), QRectF(23, 10, 2, 6)}, {20, 23}), "\"ab\"");
    EXPECT_EQ(joined("\u201C\"ab", {QRectF(20, 10, 2, 6), QRectF(24, 10, 2, 6)}, {20, 24}), "\u201Cab");
}

TEST(SplitQuotes, MarksOverInkOfTheirOwnStay) {
    // An empty string: each mark's box holds both its ticks.
    EXPECT_EQ(joined("\"\"", {QRectF(20, 10, 5, 6), QRectF(30, 10, 5, 6)}, {20, 23, 30, 33}), "\"\"");
    // Marks a font draws as one blob each stand a cell apart, further than a blob is tall.
    EXPECT_EQ(joined("\"\"", {QRectF(20, 10, 2, 6), QRectF(30, 10, 2, 6)}, {20, 30}), "\"\"");
    // A box over no ink tells nothing.
    EXPECT_EQ(joined("\"\"ab", {QRectF(20, 10, 2, 6), QRectF(23, 10, 2, 6)}, {20}), "\"\"ab");
    // Ticks of a mark and a letter's stroke are no pair.
    EXPECT_EQ(joined("\"lab", {QRectF(20, 10, 2, 6), QRectF(23, 10, 2, 6)}, {20, 23}), "\"lab");
}
