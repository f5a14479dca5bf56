// The page is measured once before the passes run: its glyph height on either polarity,
// its side-by-side columns, and the cell of a fixed-width font only where the lines prove one.

#include "reading/MonospaceSpacing.h"
#include "reading/PageMeasurements.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace ZantrelReading;

namespace {

// Rows of glyph outlines 7 × `height` pixels, one every `advance` pixels, `rows` of them
// from (`left`, `top`) one every `pitch` pixels, in `ink` on the picture.
void drawText(QImage& picture, int left, int right, int top, int pitch, int rows, int height, uchar ink,
              int advance = 9) {
    for (int row = 0; row < rows; ++row)
        for (int x = left; x + 7 <= right; x += advance)
            for (int y = top + row * pitch; y < top + row * pitch + height; ++y)
                for (int px = x; px < x + 7; ++px) {
                    const bool edge = y == top + row * pitch || y == top + row * pitch + height - 1 || px == x ||
                                      px == x + 6;
                    if (edge)
                        picture.scanLine(y)[px] = ink;
                }
}

QImage page(int width, int height, uchar ground) {
    QImage picture(width, height, QImage::Format_Grayscale8);
    picture.fill(ground);
    return picture;
}

// A line of one word per text, its glyphs on `advances` (cell by cell, or each its own
// width), the ink of each glyph its box: `slim` pixels wide for "i", "l" and "I", 7 else.
LineWords lineOf(const QStringList& texts, double top, const std::vector<double>& advances, double slim,
                 std::vector<InkShape>& shapes) {
    LineWords line{QRectF(0, top, 0, 14), {}};
    double x = 10;
    std::size_t next = 0;
    for (const QString& text : texts) {
        WordBox word{text, QRectF(), 0.9f, {}};
        for (const QChar c : text) {
            const double advance = advances[next++ % advances.size()];
            const double width = QStringLiteral("ilI").contains(c) ? slim : std::min(7.0, advance - 1);
            const QRectF box(x + (advance - width) / 2, top, width, 14);
            word.glyphs.push_back(GlyphBox{QString(c), box});
            shapes.push_back(InkShape{box.toRect(), 40});
            x += advance;
        }
        x += advances[next % advances.size()];
        word.box = word.glyphs.front().box.united(word.glyphs.back().box);
        line.words.push_back(word);
    }
    line.box = line.words.front().box.united(line.words.back().box);
    return line;
}

}  // namespace

TEST(PageMeasurements, AFixedWidthBandHasTheCellItsLinesProveAndAProportionalOneNone) {
    std::vector<InkShape> shapes;
    const std::vector<LineWords> code{lineOf({"if", "(list.filled)", "fill(list);"}, 0, {10}, 6, shapes),
                                      lineOf({"while", "(ill)", "kill(pid);"}, 20, {10}, 6, shapes)};
    const std::optional<double> cell = provenCell(code, shapes);
    ASSERT_TRUE(cell);
    EXPECT_NEAR(*cell, 10, 0.01);

    // Proportional glyphs stand at their own widths; stems a proportional font draws thin
    // on an even grid prove no fixed-width font either.
    std::vector<InkShape> proportionalInk, thinInk;
    const std::vector<double> widths{9, 4, 11, 7, 6, 13, 5, 8};
    const std::vector<LineWords> prose{
        lineOf({"Fill", "in", "the", "billing", "details"}, 0, widths, 2, proportionalInk),
        lineOf({"will", "illustrate", "little"}, 20, widths, 2, proportionalInk)};
    EXPECT_FALSE(provenCell(prose, proportionalInk));
    const std::vector<LineWords> thin{lineOf({"if", "(list.filled)", "fill(list);"}, 0, {10}, 2, thinInk),
                                      lineOf({"while", "(ill)", "kill(pid);"}, 20, {10}, 2, thinInk)};
    EXPECT_FALSE(provenCell(thin, thinInk));
}

TEST(PageMeasurements, LightOnDarkTextMeasuresAsTheSameTextDarkOnLight) {
    QImage dark = page(400, 200, 30);
    drawText(dark, 20, 380, 20, 30, 5, 12, 230);
    QImage light = page(400, 200, 255);
    drawText(light, 20, 380, 20, 30, 5, 12, 20);
    const PageMeasurements turned = measurePage(preparePage(dark, false));
    const PageMeasurements plain = measurePage(preparePage(light, false));
    EXPECT_TRUE(turned.lightOnDark);
    EXPECT_FALSE(plain.lightOnDark);
    EXPECT_DOUBLE_EQ(turned.glyph, 12);
    EXPECT_DOUBLE_EQ(plain.glyph, 12);
    // A band sees the page at its own scale; its polarity is the page's.
    const PageMeasurements band = measureBand(turned, 1.5);
    EXPECT_DOUBLE_EQ(band.glyph, 18);
    EXPECT_TRUE(band.lightOnDark);
}

TEST(PageMeasurements, TwoColumnsOfTheirOwnLineSpacingAreCutBetweenThem) {
    QImage picture = page(900, 420, 255);
    drawText(picture, 20, 300, 20, 26, 14, 10, 0);
    drawText(picture, 480, 880, 31, 19, 19, 10, 0);
    const PageMeasurements measured = measurePage(preparePage(picture, false));
    ASSERT_EQ(measured.columnCuts.size(), 1u);
    EXPECT_GT(measured.columnCuts.front(), 300);
    EXPECT_LT(measured.columnCuts.front(), 480);
    // The cut splits the page into bands, which are one column each.
    EXPECT_TRUE(measureBand(measured, 1.0).columnCuts.empty());
}

TEST(PageMeasurements, AnEmptyPageHasTheUsualGlyphAndNothingElse) {
    const PageMeasurements measured = measurePage(preparePage(page(300, 100, 255), false));
    EXPECT_DOUBLE_EQ(measured.glyph, 10);
    EXPECT_FALSE(measured.lightOnDark);
    EXPECT_TRUE(measured.columnCuts.empty());
    EXPECT_FALSE(provenCell({}, {}));
    EXPECT_FALSE(provenCell({LineWords{QRectF(0, 0, 100, 14), {}}}, {}));
}

TEST(PageMeasurements, ACellIsAveragedOverWholeCellStepsAndFittedAlongTheLine) {
    // A space is a step of two cells; a glyph boxed off its ink is no whole number of cells.
    const std::vector<double> steps{10.2, 9.8, 20.1, 10.0, 14.9, 9.9};
    const std::optional<double> cell = averageCell(steps, 10, 0.2);
    ASSERT_TRUE(cell);
    EXPECT_NEAR(*cell, (10.2 + 9.8 + 20.1 + 10.0 + 9.9) / 6, 1e-9);
    EXPECT_EQ(wholeCellSteps(steps, 10, 0.2), 5u);
    EXPECT_FALSE(averageCell({4.0, 3.0}, 10, 0.2));

    // Middles drift a little from cell to cell: the fit holds the width at the line's end.
    const std::optional<CellGrid> grid = fittedGrid({{15.0, 0}, {25.1, 1}, {34.9, 2}, {55.0, 4}, {65.1, 5}});
    ASSERT_TRUE(grid);
    EXPECT_NEAR(grid->width, 10, 0.05);
    EXPECT_NEAR(grid->origin, 15, 0.1);
    // One column gives no width.
    EXPECT_FALSE(fittedGrid({{15.0, 3}, {16.0, 3}}));
    EXPECT_FALSE(fittedGrid({}));
}
