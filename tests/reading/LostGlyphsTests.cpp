// Ink on a fixed-width line's cell that no glyph was read for is a glyph lost: the cells
// are found, and the glyphs read there again go back into the line's words.

#include "reading/LostGlyphs.h"

#include <gtest/gtest.h>

using namespace ZantrelReading;

namespace {

constexpr int cellWidth = 10;
constexpr int top = 10;

// A row of text on cells 10 pixels wide, cell 0's middle at x = 15: each character not a
// space is a block of ink 6 pixels wide; the words read are those of `read`, where a
// space is a blank cell and "~" a cell with ink the recognizer left out.
struct Row {
    QImage gray{400, 40, QImage::Format_Grayscale8};
    std::vector<LineWords> lines;

    Row() { gray.fill(255); }

    static double middle(long cell) { return 15.0 + static_cast<double>(cell) * cellWidth; }

    void ink(long cell) {
        for (int y = top + 2; y < top + 14; ++y)
            std::fill_n(gray.scanLine(y) + static_cast<int>(middle(cell)) - 3, 6, uchar(0));
    }

    // A line of the row from cell `from`.
    void read(const QString& text, long from = 0) {
        LineWords line{QRectF(middle(from) - 5, top, cellWidth * text.size(), 16), {}};
        bool inWord = false;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const long cell = from + i;
            const QChar c = text.at(i);
            if (c != u' ')
                ink(cell);
            if (c == u' ' || c == u'~') {
                inWord = false;
                continue;
            }
            const GlyphBox glyph{QString(c), QRectF(middle(cell) - 3, top + 2, 6, 12)};
            if (!inWord)
                line.words.push_back(WordBox{QString(), glyph.box, 0.9f});
            WordBox& word = line.words.back();
            word.text += c;
            word.glyphs.push_back(glyph);
            word.box = word.box.united(glyph.box);
            inWord = true;
        }
        lines.push_back(line);
    }

    std::vector<LostRun> runs() const { return lostGlyphRuns(lines, inkShapes(gray, 128), cellWidth, gray.width()); }
};

std::vector<std::pair<long, long>> cellsOf(const std::vector<LostRun>& runs) {
    std::vector<std::pair<long, long>> cells;
    for (const LostRun& run : runs)
        cells.emplace_back(run.first, run.last);
    return cells;
}

QStringList wordsOf(const LineWords& line) {
    QStringList words;
    for (const WordBox& word : line.words)
        words.append(word.text);
    return words;
}

TEST(LostGlyphs, FindsInkedCellsWithoutGlyphs) {
    Row row;
    row.read(QStringLiteral("[2026-11-03 ~~~~~49 +0100]"));
    EXPECT_EQ(cellsOf(row.runs()), (std::vector<std::pair<long, long>>{{12, 16}}));
    // Blank cells are spaces, not lost glyphs.
    Row plain;
    plain.read(QStringLiteral("[2026-11-03 05:31:49 +0100]"));
    EXPECT_TRUE(plain.runs().empty());
}

TEST(LostGlyphs, TwoGlyphsBoxedOnOneCellLoseNothing) {
    Row row;
    row.read(QStringLiteral("12:21:05 +0200"));
    // The "5" boxed half over the "0": its own cell looks free, but the line holds as
    // many inked cells as characters.
    WordBox& time = row.lines.front().words.front();
    time.glyphs.back().box.translate(-7, 0);
    EXPECT_TRUE(row.runs().empty());
}

TEST(LostGlyphs, InkRunsOnFromTheLineUpToABlankCellOrTheRowsNextLine) {
    Row row;
    // The row parted into two lines, "6:" lost between them.
    row.read(QStringLiteral("(2026-01-06 1~~"));
    row.read(QStringLiteral("01:03 +0000]"), 15);
    // Both lines find the cells, each on its own grid.
    const std::vector<LostRun> runs = row.runs();
    ASSERT_EQ(runs.size(), 2u);
    for (const LostRun& run : runs) {
        EXPECT_NEAR(run.grid.origin + static_cast<double>(run.first) * run.grid.width, Row::middle(13), 0.5);
        EXPECT_NEAR(run.grid.origin + static_cast<double>(run.last) * run.grid.width, Row::middle(14), 0.5);
    }
    // A glyph lost past a blank cell is not looked for.
    Row spaced;
    spaced.read(QStringLiteral("after 23.2 ~"));
    EXPECT_TRUE(spaced.runs().empty());
}

TEST(LostGlyphs, AnUnderlineIsNoGlyph) {
    Row row;
    row.read(QStringLiteral("fn main() -> Result"));
    // A flat mark along the line's foot between "main()" and "->".
    for (int x = static_cast<int>(Row::middle(9)) - 3; x < static_cast<int>(Row::middle(9)) + 3; ++x)
        row.gray.setPixel(x, top + 15, qRgb(0, 0, 0));
    EXPECT_TRUE(row.runs().empty());
    // The same mark about the line's middle is a dash.
    Row dash;
    dash.read(QStringLiteral("fn main() -> Result"));
    for (int x = static_cast<int>(Row::middle(9)) - 3; x < static_cast<int>(Row::middle(9)) + 3; ++x)
        dash.gray.setPixel(x, top + 8, qRgb(0, 0, 0));
    EXPECT_EQ(cellsOf(dash.runs()), (std::vector<std::pair<long, long>>{{9, 9}}));
}

TEST(LostGlyphs, NoCellCutByThePicturesEdge) {
    Row row;
    row.read(QStringLiteral("0123456789abcdef"), 22);
    // Ink right of the last glyph, on the last cell, half of it past the edge.
    row.gray = row.gray.copy(0, 0, static_cast<int>(Row::middle(38)) + 3, row.gray.height());
    row.ink(38);
    EXPECT_TRUE(row.runs().empty());
}

TEST(LostGlyphs, LettersJoinTheWordsBesideTheirCells) {
    Row row;
    row.read(QStringLiteral("[2026-01-07 2~~07:15 +0000]"));
    const std::vector<LostRun> runs = row.runs();
    ASSERT_EQ(runs.size(), 1u);
    LineWords line = row.lines.front();
    ASSERT_TRUE(placeLostGlyphs(line, runs.front(), QStringLiteral("1:"), 0.9f));
    EXPECT_EQ(wordsOf(line), (QStringList{"[2026-01-07", "21:07:15", "+0000]"}));
    const WordBox& time = line.words[1];
    ASSERT_EQ(time.glyphs.size(), 8u);
    EXPECT_NEAR(centre(time.glyphs[1].box), Row::middle(13), 0.5);
    EXPECT_DOUBLE_EQ(time.box.left(), Row::middle(12) - 3);
    // Not one letter a cell: the line stays as read.
    LineWords unchanged = row.lines.front();
    EXPECT_FALSE(placeLostGlyphs(unchanged, runs.front(), QStringLiteral("1"), 0.9f));
    EXPECT_EQ(wordsOf(unchanged), (QStringList{"[2026-01-07", "2", "07:15", "+0000]"}));
}

TEST(LostGlyphs, LettersOnTheirOwnCellsOrInsideAWord) {
    Row row;
    row.read(QStringLiteral("size ~~~ bytes"));
    // Ink with no glyph on either side has no setting to be read in: a mark, not a word.
    EXPECT_TRUE(row.runs().empty());
    LineWords line = row.lines.front();
    const LostRun run{0, CellGrid{Row::middle(0), cellWidth}, 5, 7, QRect(62, top + 2, 26, 12), {}, {}};
    ASSERT_TRUE(placeLostGlyphs(line, run, QStringLiteral("794"), 0.5f));
    EXPECT_EQ(wordsOf(line), (QStringList{"size", "794", "bytes"}));
    EXPECT_FLOAT_EQ(line.words[1].confidence, 0.5f);

    // A word read with a glyph lost in it: the glyphs stand on both sides.
    Row inside;
    inside.read(QStringLiteral("0xee6~6f5b holds"));
    const std::vector<LostRun> within = inside.runs();
    ASSERT_EQ(within.size(), 1u);
    // The recognizer read the parts as one word.
    LineWords joined = inside.lines.front();
    WordBox& hex = joined.words.front();
    hex.text += joined.words[1].text;
    hex.glyphs.insert(hex.glyphs.end(), joined.words[1].glyphs.begin(), joined.words[1].glyphs.end());
    joined.words.erase(joined.words.begin() + 1);
    LineWords mended = joined;
    ASSERT_TRUE(placeLostGlyphs(joined, within.front(), QStringLiteral("4"), 0.9f));
    EXPECT_EQ(wordsOf(joined), (QStringList{"0xee646f5b", "holds"}));
    // A word a rule respelled places no letter inside it.
    mended.words.front().text = QStringLiteral("0xee66f5");
    EXPECT_FALSE(placeLostGlyphs(mended, within.front(), QStringLiteral("4"), 0.9f));
}

}  // namespace
