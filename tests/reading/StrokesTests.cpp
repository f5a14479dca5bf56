// A single stroke's serif and lean, measured on drawn ink.

#include "reading/Strokes.h"

#include "tests/reading/DrawnStrokes.h"

#include <gtest/gtest.h>

using namespace ZantrelReading;
using namespace StrokeTests;

namespace {

QImage cell(std::initializer_list<Stroke> strokes) {
    QImage gray(30, 34, QImage::Format_Grayscale8);
    gray.fill(255);
    draw(gray, 10, strokes);
    return gray;
}

}  // namespace

// Of the four drawn strokes, only monoEll counts as a serifed ell. A box 5 rows tall is too short
// to judge, even over monoEll ink.
TEST(Strokes, AStemWithASerifLeftOfItsTopOnlyIsAnEll) {
    const QRect box(10, 10, 10, 14);
    EXPECT_TRUE(isSerifedEll(cell(monoEll), 128, box));
    EXPECT_FALSE(isSerifedEll(cell(sansL), 128, box));
    EXPECT_FALSE(isSerifedEll(cell(blurredL), 128, box));
    EXPECT_FALSE(isSerifedEll(cell(slabL), 128, box));
    // Too small to tell.
    EXPECT_FALSE(isSerifedEll(cell(monoEll), 128, QRect(10, 10, 10, 5)));
}

TEST(Strokes, AStrokesLeanIsMeasuredOnItsOwnInk) {
    QImage gray(40, 40, QImage::Format_Grayscale8);
    gray.fill(255);
    block(gray, 4, tall, 2, 0.0);
    block(gray, 14, tall, 2, 0.25);
    // value_or(9) makes a missing lean fail the check against 0 instead of passing.
    EXPECT_NEAR(inkLean(gray, 128, QRect(4, baseline - tall, 2, tall)).value_or(9), 0.0, 0.05);
    // A neighbour's ink reaching into the box is not the stroke's.
    gray.scanLine(baseline - 1)[18] = 0;
    // With the pixel at column 18, this stray ink lies inside the 5-wide box. The lean still
    // measures near 0.25, so isolated pixels are not taken as part of the stroke.
    gray.scanLine(baseline - tall)[14] = 0;
    const QRect slanted(14, baseline - tall, 5, tall);
    EXPECT_NEAR(inkLean(gray, 128, slanted).value_or(9), 0.25, 0.05);
    // A box only 4 rows tall yields no lean at all, an empty optional.
    EXPECT_FALSE(inkLean(gray, 128, QRect(14, baseline - 4, 5, 4)));
}
