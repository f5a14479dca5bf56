#include "reading/SmallLines.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace ZantrelReading;

namespace {

// A line of ten glyphs `height` pixels tall, as read, with the line's words and shapes.
struct ReadLine {
    LineWords line;
    std::vector<InkShape> shapes;
};

ReadLine lineOfGlyphs(int top, int height) {
    ReadLine read;
    const int width = std::max(2, height * 2 / 3);
    for (int i = 0; i < 10; ++i)
        read.shapes.push_back({QRect(10 + i * (width + 2), top, width, height), static_cast<long>(width * height / 3)});
    read.line.box = QRectF(8, top - 2, 10 * (width + 2) + 4, height + 4);
    read.line.words.push_back({QStringLiteral("glyphs"), read.line.box, 0.9f});
    return read;
}

}  // namespace

// Body text of 8 px glyphs needs about ×1.56, footnotes of 4 px ×3.1. A page too large
// for its text's scale is read at ×1: its body lines are not small print for that, and
// its footnotes still are.
TEST(SmallLineScale, APageReadBelowItsTextsScaleHasOnlyItsSmallerPrintReadAgain) {
    const double textScale = scaleForGlyphHeight(8.0);
    const ReadLine body = lineOfGlyphs(100, 8);
    const ReadLine note = lineOfGlyphs(200, 4);
    EXPECT_FALSE(smallLineScale(body.line, body.shapes, 1000, 1.0, textScale).has_value());
    const std::optional<double> noteScale = smallLineScale(note.line, note.shapes, 1000, 1.0, textScale);
    ASSERT_TRUE(noteScale.has_value());
    EXPECT_NEAR(*noteScale, scaleForGlyphHeight(4.0), 0.01);
}
