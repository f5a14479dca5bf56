// Quote marks read at a word's ends: one with ink of its own stays, one read over the
// glyph beside it goes.

#include "reading/InklessMarks.h"

#include <gtest/gtest.h>

using namespace ZantrelReading;

namespace {

void fill(QImage& gray, const QRect& box) {
    for (int y = box.top(); y <= box.bottom(); ++y)
        std::fill_n(gray.scanLine(y) + box.left(), box.width(), uchar{20});
}

// A word of glyphs at the given columns, on rows 30 to 42.
WordBox word(const QStringList& glyphs, const QList<int>& lefts, const QList<int>& widths) {
    WordBox made;
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        made.text += glyphs[i];
        made.glyphs.push_back({glyphs[i], QRectF(lefts[i], 30, widths[i], 12)});
    }
    made.box = QRectF(lefts.front(), 30, lefts.back() + widths.back() - lefts.front(), 12);
    made.confidence = 0.8f;
    return made;
}

}  // namespace

TEST(InklessMarks, AQuoteReadOverTheGlyphBesideItGoesAndOneWithItsOwnInkStays) {
    QImage gray(300, 60, QImage::Format_Grayscale8);
    gray.fill(255);
    // Glyph strokes at 20-29 and 32-41; a real opening mark at 8-9 and closing at 44-45.
    for (const QRect& ink : {QRect(20, 30, 2, 12), QRect(32, 30, 2, 12), QRect(8, 30, 2, 4), QRect(44, 30, 2, 4),
                             QRect(120, 30, 2, 12), QRect(132, 30, 2, 12)})
        fill(gray, ink);
    std::vector<LineWords> lines{
        {QRectF(0, 28, 300, 16),
         {word({"\u2018", "a", "b", "\u2019"}, {8, 20, 32, 44}, {2, 10, 10, 2}),
          // The marks boxed over the first and the last glyph's columns.
          word({"\u2018", "C", "d", "\""}, {120, 120, 132, 140}, {2, 10, 10, 2})}}};
    // A word whose text a rule has changed keeps its marks: its glyphs no longer say which
    // character each box holds.
    WordBox changed = word({"'", "e"}, {220, 220}, {2, 10});
    changed.text = QStringLiteral("'E");
    lines.front().words.push_back(changed);
    dropInklessQuotes(lines, gray, 128);
    const std::vector<WordBox>& words = lines.front().words;
    EXPECT_EQ(words[0].text, QStringLiteral("\u2018ab\u2019"));
    EXPECT_EQ(words[1].text, QStringLiteral("Cd"));
    EXPECT_EQ(words[1].box.left(), 120);
    EXPECT_EQ(words[1].box.right(), 142);
    EXPECT_EQ(words[2].text, QStringLiteral("'E"));
}

TEST(InklessGlyphs, AFigureReadOverTheBlankBesideASignGoesAndOneWithInkOrBesideLettersStays) {
    QImage gray(300, 60, QImage::Format_Grayscale8);
    gray.fill(255);
    // "β≥" read "B2>": the "2" boxed over the blank between the letter and the sign.
    fill(gray, QRect(20, 30, 9, 12));
    fill(gray, QRect(40, 30, 9, 12));
    // "B2>" with a "2" drawn: it stays.
    fill(gray, QRect(120, 30, 9, 12));
    fill(gray, QRect(131, 30, 7, 12));
    fill(gray, QRect(140, 30, 9, 12));
    // Letters whose boxes drifted off their ink: a box over a gap there says nothing.
    fill(gray, QRect(220, 30, 9, 12));
    fill(gray, QRect(240, 30, 9, 12));
    fill(gray, QRect(252, 30, 9, 12));
    std::vector<LineWords> lines{{QRectF(0, 28, 300, 16),
                                  {word({"B", "2", ">"}, {20, 30, 40}, {9, 9, 9}),
                                   word({"B", "2", ">"}, {120, 130, 140}, {9, 9, 9}),
                                   word({"a", "b", "c"}, {220, 230, 240}, {9, 9, 9})}}};
    dropInklessGlyphs(lines, gray, 128, inkShapes(gray, 128));
    const std::vector<WordBox>& words = lines.front().words;
    EXPECT_EQ(words[0].text, QStringLiteral("B>"));
    ASSERT_EQ(words[0].glyphs.size(), 2u);
    EXPECT_EQ(words[1].text, QStringLiteral("B2>"));
    EXPECT_EQ(words[2].text, QStringLiteral("abc"));
}

TEST(InklessPoints, APointReadOverTheLetterBeforeItGoesAndOneWithItsDotStays) {
    QImage gray(300, 60, QImage::Format_Grayscale8);
    gray.fill(255);
    // Letters at 20-29, 80-89 and 140-149 with a dot at 152-153 on the baseline, and one
    // at 200-205 with a dot tucked under its box's right side, as a period under an "r".
    for (const QRect& ink : {QRect(20, 30, 10, 12), QRect(80, 30, 10, 12), QRect(140, 30, 10, 12), QRect(152, 40, 2, 2),
                             QRect(200, 30, 6, 12), QRect(207, 40, 2, 2), QRect(260, 30, 10, 12)})
        fill(gray, ink);
    std::vector<LineWords> lines{{QRectF(0, 28, 300, 16),
                                  {// The point boxed over the letter's right side, no dot beside it.
                                   word({"A", "."}, {20, 26}, {10, 4}),
                                   // Boxed apart from the letter: the recognizer saw a dot of its own.
                                   word({"B", "."}, {80, 92}, {10, 2}),
                                   // Boxed over the letter, its dot beside it.
                                   word({"C", "."}, {140, 146}, {10, 4}),
                                   word({"D", ","}, {200, 206}, {10, 4}),
                                   // After a small letter, too faint or close to show, it stays.
                                   word({"a", "."}, {260, 266}, {10, 4})}}};
    dropInklessPoints(lines, inkShapes(gray, 128));
    const std::vector<WordBox>& words = lines.front().words;
    EXPECT_EQ(words[0].text, QStringLiteral("A"));
    EXPECT_EQ(words[0].box.right(), 30);
    EXPECT_EQ(words[1].text, QStringLiteral("B."));
    EXPECT_EQ(words[2].text, QStringLiteral("C."));
    EXPECT_EQ(words[3].text, QStringLiteral("D,"));
    EXPECT_EQ(words[4].text, QStringLiteral("a."));
}
