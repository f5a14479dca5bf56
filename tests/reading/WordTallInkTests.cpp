// The height of a word's capitals and figures, measured on its own ink.

#include "reading/WordTallInk.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace ZantrelReading;

namespace {

struct Drawn {
    QString text;
    QRect ink;
};

// A word of glyphs each read as `text` and inked as a block over `ink`, boxed around it.
struct DrawnWord {
    QImage gray;
    WordBox word;
};

DrawnWord drawWord(const std::vector<Drawn>& glyphs) {
    DrawnWord drawn{QImage(120, 60, QImage::Format_Grayscale8), {}};
    drawn.gray.fill(255);
    QPainter painter(&drawn.gray);
    for (const Drawn& glyph : glyphs) {
        painter.fillRect(glyph.ink, Qt::black);
        drawn.word.text += glyph.text;
        drawn.word.glyphs.push_back({glyph.text, QRectF(glyph.ink)});
    }
    return drawn;
}

const QRect line(0, 5, 120, 45);

}  // namespace

TEST(WordTallInk, SpansTheCapitalsAndFiguresAlone) {
    // A capital from 20 to 39, a figure from 19, a small letter from 26, an "h" rising to 16
    // (as high as a dot run into its "i" can), a "p" descending.
    const DrawnWord drawn = drawWord({{"C", QRect(5, 20, 8, 20)}, {"2", QRect(15, 19, 6, 21)}, {"a", QRect(23, 26, 6, 14)},
                                      {"h", QRect(31, 16, 6, 24)}, {"p", QRect(39, 26, 6, 20)}});
    const std::optional<InkRows> tall = tallInkOf(drawn.word, nullptr, drawn.gray, 128, line);
    ASSERT_TRUE(tall);
    EXPECT_EQ(tall->top, 19);
    EXPECT_EQ(tall->bottom, 39);
    EXPECT_EQ(tall->height(), 21);
}

TEST(WordTallInk, LeavesOutTheGlyphInDoubtAndDescendingCapitals) {
    const DrawnWord drawn = drawWord({{"C", QRect(5, 20, 8, 20)}, {"Q", QRect(15, 20, 8, 26)}, {"l", QRect(25, 14, 3, 26)}});
    // The doubted glyph's own ink must not measure it.
    const std::optional<InkRows> tall = tallInkOf(drawn.word, &drawn.word.glyphs[2], drawn.gray, 128, line);
    ASSERT_TRUE(tall);
    EXPECT_EQ(tall->top, 20);
    EXPECT_EQ(tall->bottom, 39);
    // Only rows within the line count: ink of the line above is no capital's.
    EXPECT_EQ(tallInkOf(drawn.word, &drawn.word.glyphs[2], drawn.gray, 128, QRect(0, 25, 120, 10))->top, 25);
}

TEST(WordTallInk, NothingWithoutATallGlyph) {
    const DrawnWord small = drawWord({{"a", QRect(5, 26, 6, 14)}, {"i", QRect(15, 20, 3, 20)}, {"+", QRect(20, 24, 8, 8)}});
    EXPECT_FALSE(tallInkOf(small.word, nullptr, small.gray, 128, line));
    const DrawnWord lone = drawWord({{"C", QRect(5, 20, 8, 20)}});
    EXPECT_FALSE(tallInkOf(lone.word, &lone.word.glyphs[0], lone.gray, 128, line));
}
