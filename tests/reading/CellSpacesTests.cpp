// The words of a fixed-width line stand as many spaces apart as the empty cells between
// them: a dump's double space after its eighth byte and a listing's right-aligned
// columns keep their width when the recognizer reads the whole row as one line.

#include "reading/LineFragments.h"
#include "reading/MonospaceSpacing.h"

#include <gtest/gtest.h>

using namespace ZantrelReading;

namespace {

constexpr CellGrid grid{15.0, 10.0};

// A word whose glyphs stand on the grid from cell `first`, each boxed over the middle of its cell.
WordBox wordAt(const QString& text, long first) {
    WordBox word{text, QRectF(), 0.9f};
    for (qsizetype i = 0; i < text.size(); ++i) {
        const double middle = grid.origin + static_cast<double>(first + i) * grid.width;
        word.glyphs.push_back({QString(text.at(i)), QRectF(middle - 3, 10, 6, 12)});
    }
    word.box = word.glyphs.front().box.united(word.glyphs.back().box);
    return word;
}

TEST(CellSpaces, CountsTheEmptyCellsBetweenWords) {
    // "000000b0  41 42  7f" with a double space after the offset and the second byte.
    const std::vector<WordBox> words{wordAt("000000b0", 0), wordAt("41", 10), wordAt("42", 13), wordAt("7f", 17)};
    EXPECT_EQ(spacesOnCells(words, grid), (std::vector<qsizetype>{2, 1, 2}));
}

TEST(CellSpaces, KeepsOneSpaceWhereAWordsGlyphsDoNotPlaceIt) {
    // Two glyphs boxed on one cell: the word's glyphs span fewer cells than it has characters.
    WordBox bunched = wordAt("12:21:05", 0);
    bunched.glyphs.back().box.translate(-5, 0);
    std::vector<WordBox> words{bunched, wordAt("+0200", 9)};
    EXPECT_EQ(spacesOnCells(words, grid), (std::vector<qsizetype>{1}));
    // A word mended to more characters than its glyphs were read as.
    WordBox mended = wordAt("0x1f", 0);
    mended.text = QStringLiteral("0x1ff");
    words = {mended, wordAt("ab", 8)};
    EXPECT_EQ(spacesOnCells(words, grid), (std::vector<qsizetype>{1}));
    // A word without glyphs.
    words = {WordBox{QStringLiteral("tmpfs"), QRectF(10, 10, 40, 12), 0.9f}, wordAt("98G", 12)};
    EXPECT_EQ(spacesOnCells(words, grid), (std::vector<qsizetype>{1}));
}

TEST(CellSpaces, NeverJoinsWordsTheRecognizerParted) {
    // Glyphs on neighbouring cells stay two words, a space apart.
    const std::vector<WordBox> words{wordAt("ab", 0), wordAt("cd", 2)};
    EXPECT_EQ(spacesOnCells(words, grid), (std::vector<qsizetype>{1}));
}

TEST(CellSpaces, ObservationJoinsWordsByTheirSpaces) {
    LineWords fragment{QRectF(10, 8, 200, 16), {wordAt("1843G", 0), wordAt("516G", 7), wordAt("28%", 12)}};
    const RecognizedTextObservation spaced = observationFor(fragment, QSizeF(400, 100), {2, 1});
    const RecognizedText& text = spaced.candidates.front();
    EXPECT_EQ(text.string, QStringLiteral("1843G  516G 28%"));
    // Each word's range still covers its own characters.
    EXPECT_EQ(text.words[1].range, (TextRange{7, 4}));
    EXPECT_EQ(text.words[2].range, (TextRange{12, 3}));
    // Without spaces given, single ones.
    EXPECT_EQ(observationFor(fragment, QSizeF(400, 100)).candidates.front().string, QStringLiteral("1843G 516G 28%"));
}

}  // namespace
