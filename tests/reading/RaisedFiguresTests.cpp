// A power the recognizer read past is found as raised ink no glyph stands for; marks that
// are glyphs' own pieces, dots and ink on the line are no power.

#include "reading/RaisedFigures.h"

#include <gtest/gtest.h>

using namespace ZantrelReading;

namespace {

// Small letters stand on row 40 with an x-height of 10; capitals and "/" are 14 tall.
GlyphBox glyph(const QString& text, int left, int width, int top = 30, int height = 10) {
    return {text, QRectF(left, top, width, height)};
}

InkShape shape(int left, int top, int width, int height) { return {QRect(left, top, width, height), long(width) * height / 2}; }

WordBox word(std::vector<GlyphBox> glyphs) {
    WordBox made;
    for (const GlyphBox& g : glyphs)
        made.text += g.text;
    made.box = glyphs.front().box.united(glyphs.back().box);
    made.confidence = 0.9f;
    made.glyphs = std::move(glyphs);
    return made;
}

}  // namespace

TEST(RaisedFigures, RaisedInkNoGlyphStandsForIsFoundAndGlyphsOwnPiecesAreNot) {
    // "m³/s" read "m/s", the slash boxed over the power; "a" and "n" give the heights.
    LineWords line{QRectF(0, 24, 400, 20),
                   {word({glyph("a", 10, 8), glyph("n", 20, 8)}),
                    word({glyph("m", 40, 12), glyph("/", 53, 12, 26, 14), glyph("s", 66, 8)}),
                    // A degree sign, a per cent sign's rings and a dotted "i" hold raised ink of their own.
                    word({glyph("\u00b0", 90, 6, 26, 5), glyph("C", 97, 10, 26, 14)}),
                    word({glyph("9", 120, 8, 26, 14), glyph("%", 129, 12, 26, 14)}),
                    word({glyph("i", 150, 3, 26, 14), glyph("n", 155, 8)})}};
    std::vector<InkShape> shapes{
        shape(10, 30, 8, 10), shape(20, 30, 8, 10),                          // a n
        shape(40, 30, 12, 10), shape(53, 26, 5, 7), shape(59, 26, 5, 14),    // m ³ /
        shape(66, 30, 8, 10),                                                // s
        shape(90, 26, 6, 5), shape(97, 26, 10, 14),                          // ° C
        shape(120, 26, 8, 14), shape(129, 26, 5, 6), shape(133, 26, 3, 14), shape(137, 34, 5, 6),  // 9 %
        shape(150, 26, 3, 2), shape(150, 30, 3, 10), shape(155, 30, 8, 10),  // i n
        // A power standing just after the last word ("x²" read "x").
        shape(166, 26, 5, 7)};
    const std::vector<RaisedInk> found = uncoveredRaisedInk(line, shapes);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].word, 1u);
    EXPECT_EQ(found[0].box, QRect(53, 26, 5, 7));
    EXPECT_EQ(found[1].word, 4u);
    EXPECT_EQ(found[1].box, QRect(166, 26, 5, 7));
}

TEST(RaisedFigures, APowerIsFoundUnderATallerGlyphsBoxOrUnderABaselineMarkReadForIt) {
    // "m³/s" with a slash of fainter ink than the power: the slash's box over both is still
    // read for the slash, which reaches down to the baseline.
    LineWords slash{QRectF(0, 24, 400, 20),
                    {word({glyph("a", 10, 8), glyph("n", 20, 8)}),
                     word({glyph("m", 40, 12), glyph("/", 53, 12, 26, 14), glyph("s", 66, 8)})}};
    std::vector<InkShape> shapes{shape(10, 30, 8, 10), shape(20, 30, 8, 10), shape(40, 30, 12, 10),
                                 {QRect(53, 26, 5, 7), 20}, {QRect(59, 26, 5, 14), 14}, shape(66, 30, 8, 10)};
    std::vector<RaisedInk> found = uncoveredRaisedInk(slash, shapes);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].box, QRect(53, 26, 5, 7));
    EXPECT_FALSE(found[0].misread);
    // "x³" read "x?": the mark's box spans the raised ink alone.
    LineWords mark{QRectF(0, 24, 400, 20), {word({glyph("a", 10, 8), glyph("n", 20, 8), glyph("x", 30, 8), glyph("?", 39, 5, 26, 7)})}};
    found = uncoveredRaisedInk(mark, {shape(10, 30, 8, 10), shape(20, 30, 8, 10), shape(30, 30, 8, 10), shape(39, 26, 5, 7)});
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].misread, 3u);
    // A question mark drawn with its dot on the baseline is one.
    found = uncoveredRaisedInk(mark, {shape(10, 30, 8, 10), shape(20, 30, 8, 10), shape(30, 30, 8, 10), shape(39, 26, 5, 7),
                                      shape(40, 38, 2, 2)});
    EXPECT_TRUE(found.empty());
}

TEST(RaisedFigures, InkOnTheLineOrFarFromAnyWordIsNoPower) {
    LineWords line{QRectF(0, 24, 400, 20), {word({glyph("a", 10, 8), glyph("n", 20, 8)})}};
    std::vector<InkShape> shapes{shape(10, 30, 8, 10), shape(20, 30, 8, 10),
                                 // A small glyph sitting low, and raised ink a word's width away.
                                 shape(29, 33, 5, 7), shape(60, 26, 5, 7)};
    EXPECT_TRUE(uncoveredRaisedInk(line, shapes).empty());
    // A faint "t" whose top broke off its body, and a speck beside it too short for a figure.
    LineWords faint{QRectF(0, 24, 400, 20), {word({glyph("a", 10, 8), glyph("n", 20, 8), glyph("t", 30, 5), glyph("e", 37, 8)})}};
    EXPECT_TRUE(uncoveredRaisedInk(faint, {shape(10, 30, 8, 10), shape(20, 30, 8, 10), shape(30, 23, 3, 6), shape(30, 30, 5, 10),
                                           shape(37, 30, 8, 10), shape(46, 26, 2, 5)})
                    .empty());
    // Without small letters or figures the line has no heights to go by.
    LineWords signs{QRectF(0, 24, 400, 20), {word({glyph("+", 10, 8), glyph("=", 20, 8)})}};
    EXPECT_TRUE(uncoveredRaisedInk(signs, {shape(10, 30, 8, 8), shape(20, 32, 8, 6), shape(29, 26, 5, 7)}).empty());
}

TEST(RaisedFigures, AFigureTakesItsRaisedFormInItsPlaceAmongTheGlyphs) {
    EXPECT_EQ(raisedFigure(u'2'), QChar(u'\u00b2'));
    EXPECT_EQ(raisedFigure(u'0'), QChar(u'\u2070'));
    EXPECT_EQ(raisedFigure(u'9'), QChar(u'\u2079'));
    EXPECT_FALSE(raisedFigure(u'a'));
    EXPECT_FALSE(raisedFigure(u'\u00b2'));

    WordBox read = word({glyph("m", 40, 12), glyph("/", 53, 12, 26, 14), glyph("s", 66, 8)});
    insertRaised(read, u'\u00b3', QRect(53, 26, 5, 7));
    EXPECT_EQ(read.text, QStringLiteral("m\u00b3/s"));
    ASSERT_EQ(read.glyphs.size(), 4u);
    EXPECT_EQ(read.glyphs[1].text, QStringLiteral("\u00b3"));
    // After the last glyph, the word grows to hold it.
    WordBox x = word({glyph("x", 10, 8)});
    insertRaised(x, u'\u00b2', QRect(19, 26, 5, 7));
    EXPECT_EQ(x.text, QStringLiteral("x\u00b2"));
    EXPECT_EQ(x.box.right(), 24);
}
