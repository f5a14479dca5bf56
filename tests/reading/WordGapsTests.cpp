// A second reading that glues words the ink shows apart is caught; one that splits
// words, or glues the pieces of one word, is not.

#include "reading/WordGaps.h"

#include <gtest/gtest.h>

using namespace ZantrelReading;

TEST(WordGaps, AWordOverASpaceOfTheFirstReadingGluesWords) {
    // "Days > 1 mm": 14 px tall words with 5 px spaces.
    const std::vector<QRectF> first{{10, 0, 40, 14}, {55, 0, 8, 14}, {68, 0, 8, 14}, {81, 0, 22, 14}};
    EXPECT_TRUE(gluesWords(first, {QRectF(10, 0, 93, 14)}));
    EXPECT_TRUE(gluesWords(first, {QRectF(10, 0, 40, 14), QRectF(55, 0, 48, 14)}));
    EXPECT_FALSE(gluesWords(first, first));
    // More words than the first reading had is no loss.
    EXPECT_FALSE(gluesWords({QRectF(10, 0, 93, 14)}, first));
    // Another line's words under the second word do not count.
    EXPECT_FALSE(gluesWords({QRectF(10, 0, 40, 14), QRectF(55, 30, 8, 14)}, {QRectF(10, 0, 60, 14)}));
}

TEST(WordGaps, PiecesOfOneWordStandTooCloseForASpace) {
    // "Histo" and "ry" 1 px apart: the recognizer split a word, the second reading mends it.
    EXPECT_FALSE(gluesWords({QRectF(10, 0, 40, 14), QRectF(51, 0, 16, 14)}, {QRectF(10, 0, 57, 14)}));
}
