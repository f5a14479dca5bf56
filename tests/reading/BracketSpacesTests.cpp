// A word and the bracket after it, read as one word, are parted where the ink shows a
// space between them; a call's bracket close to its name stays with it.

#include "reading/BracketSpaces.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace ZantrelReading;

namespace {

using Restore = void (*)(std::vector<LineWords>&, const std::vector<InkShape>&, double);

// The words a word of one-shape characters comes out as: each `width` pixels wide and
// `gap` apart, with `before` pixels more in front of each character at `wide`.
std::vector<QString> partsOf(const QString& text, int width, int gap, const std::vector<qsizetype>& wide, int before,
                             Restore restore) {
    WordBox word{text, QRectF(), 0.9f};
    std::vector<InkShape> shapes;
    for (qsizetype i = 0, x = 10; i < text.size(); x += width + gap, ++i) {
        x += std::find(wide.begin(), wide.end(), i) != wide.end() ? before : 0;
        const QRect ink(static_cast<int>(x), 20, width, 12);
        shapes.push_back({ink, 60});
        word.glyphs.push_back({QString(text[i]), QRectF(ink)});
        word.box = word.box.isNull() ? QRectF(ink) : word.box.united(QRectF(ink));
    }
    std::vector<LineWords> lines{{word.box, {word}}};
    restore(lines, shapes, 12);
    std::vector<QString> parts;
    for (const WordBox& part : lines.front().words)
        parts.push_back(part.text);
    return parts;
}

std::vector<QString> partsOf(const QString& text, int width, int gap, qsizetype wide = -1, int before = 0) {
    return partsOf(text, width, gap, {wide}, before, restoreSpacesBeforeBrackets);
}

std::vector<QString> signParts(const QString& text, const std::vector<qsizetype>& wide = {}) {
    return partsOf(text, 8, 2, wide, 5, restoreSpacesBesideSigns);
}

}  // namespace

TEST(BracketSpaces, AHeadersUnitInBracketsIsPartedOnlyWhereASpaceStands) {
    // "Load (kg)": a space's width of ground before the bracket.
    EXPECT_EQ(partsOf(QStringLiteral("Load(kg)"), 8, 2, 4, 7), (std::vector<QString>{"Load", "(kg)"}));
    // A call: the bracket as close as the letters.
    EXPECT_EQ(partsOf(QStringLiteral("load(kg)"), 8, 2), std::vector<QString>{"load(kg)"});
    // A fixed-width font spreads its letters and centres the bracket in its cell: the
    // gap is wide for the text's height, but not against the word's own gaps.
    EXPECT_EQ(partsOf(QStringLiteral("LOAD(1)"), 7, 4, 4, 3), std::vector<QString>{"LOAD(1)"});
    // A bracket that opens the word is no place for a space.
    EXPECT_EQ(partsOf(QStringLiteral("(kg)"), 8, 2, 1, 7), std::vector<QString>{"(kg)"});
}

TEST(SignSpaces, ASignIsPartedFromItsOperandsOnlyWhereASpaceStands) {
    EXPECT_EQ(signParts(QStringLiteral("45\u226051"), {2, 3}), (std::vector<QString>{"45", "\u2260", "51"}));
    // A sign heading a word stands a word's space from what is before it already.
    EXPECT_EQ(signParts(QStringLiteral("\u00b172"), {1}), (std::vector<QString>{"\u00b1", "72"}));
    // Spaced on one side only ("Ctrl+ N"), or beside a mark ("Ctrl+,"), it stays.
    EXPECT_EQ(signParts(QStringLiteral("x\u00b2\u00b172"), {2}), std::vector<QString>{"x\u00b2\u00b172"});
    EXPECT_EQ(signParts(QStringLiteral("Ctrl+,"), {4, 5}), std::vector<QString>{"Ctrl+,"});
    // Close as letters stand, the sign stays in its word ("a+b"), and a gap between two
    // letters is the recognizer's to judge.
    EXPECT_EQ(signParts(QStringLiteral("a+b")), std::vector<QString>{"a+b"});
    EXPECT_EQ(signParts(QStringLiteral("ab+c"), {1}), std::vector<QString>{"ab+c"});
    // A hyphen joins words, and two signs side by side are one operator.
    EXPECT_EQ(signParts(QStringLiteral("co-op"), {2, 3}), std::vector<QString>{"co-op"});
    EXPECT_EQ(signParts(QStringLiteral("a->b"), {2}), std::vector<QString>{"a->b"});
}
