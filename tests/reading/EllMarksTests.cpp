#include "reading/EllMarks.h"

#include "tests/reading/DrawnStrokes.h"

#include <gtest/gtest.h>

using namespace ZantrelReading;
using namespace StrokeTests;

namespace {

struct Glyph {
    QChar text;
    int height, width;
    double lean;
    int neck = 0;
};

// One word of glyphs 12 px apart, each read where it is drawn.
std::string read(std::initializer_list<Glyph> glyphs) {
    QImage gray(20 + 12 * static_cast<int>(glyphs.size()) + 20, 40, QImage::Format_Grayscale8);
    gray.fill(255);
    WordBox word{QString(), QRectF(), 0.9f};
    int left = 10;
    for (const Glyph& g : glyphs) {
        block(gray, left, g.height, g.width, g.lean, g.neck);
        const QRectF box(left, baseline - g.height, g.width + std::lround(g.lean * g.height), g.height);
        word.text += g.text;
        word.glyphs.push_back({QString(g.text), box});
        word.box = word.box.isNull() ? box : word.box.united(box);
        left += 12;
    }
    std::vector<LineWords> lines{{word.box.adjusted(0, -2, 0, 2), {word}}};
    restoreEllMarks(lines, gray, 128, inkShapes(gray, 128));
    return lines.front().words.front().text.toStdString();
}

}  // namespace

TEST(EllMarks, AnExclamationMarkOfOneEvenStrokeIsAnEll) {
    EXPECT_EQ(read({{u'n', xHeight, 6, 0}, {u'e', xHeight, 6, 0}, {u'!', tall, 2, 0}}), "nel");
    // A real one: its dot apart below the stroke, or joined by a faint neck.
    EXPECT_EQ(read({{u'n', xHeight, 6, 0}, {u'e', xHeight, 6, 0}, {u'!', tall, 2, 0, 255}}), "ne!");
    EXPECT_EQ(read({{u'n', xHeight, 6, 0}, {u'e', xHeight, 6, 0}, {u'!', tall, 2, 0, 120}}), "ne!");
    // A stroke that stops short of the baseline, or of the tall letters' height.
    EXPECT_EQ(read({{u'n', xHeight, 6, 0}, {u'e', xHeight, 6, 0}, {u'!', xHeight, 2, 0}}), "ne!");
    // Not after a small letter: a capital's or a figure's mark.
    EXPECT_EQ(read({{u'N', tall, 6, 0}, {u'!', tall, 2, 0}}), "N!");
}

TEST(EllMarks, ASlashLeaningWithTheItalicLettersOfItsWordIsAnEll) {
    EXPECT_EQ(read({{u'n', xHeight, 6, 0.25}, {u'/', tall, 2, 0.25}, {u'n', xHeight, 6, 0.25}}), "nln");
    // A slash leans further than the letters it stands between, italic or upright.
    EXPECT_EQ(read({{u'n', xHeight, 6, 0.25}, {u'/', tall, 2, 0.6}, {u'n', xHeight, 6, 0.25}}), "n/n");
    EXPECT_EQ(read({{u'n', xHeight, 6, 0}, {u'/', tall, 2, 0.25}, {u'n', xHeight, 6, 0}}), "n/n");
    // Between figures it is a date's or a fraction's.
    EXPECT_EQ(read({{u'1', tall, 3, 0.25}, {u'/', tall, 2, 0.25}, {u'2', tall, 6, 0.25}}), "1/2");
}
