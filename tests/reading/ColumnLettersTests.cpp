// A capital read unsurely stands where it continues a row's column letters.

#include "reading/ColumnLetters.h"

#include <gtest/gtest.h>

using namespace ZantrelReading;

namespace {

LineWords cell(const QString& text, double left, double top = 10) {
    const QRectF box(left, top, 8, 12);
    return LineWords{box, {WordBox{text, box, 0.9f}}};
}

}  // namespace

TEST(ColumnLetters, ACapitalAfterTheLetterBeforeItInItsRowIsSure) {
    const std::vector<LineWords> lines{cell("B", 100), cell("Total", 10, 40)};
    const std::vector<LineWords> found{cell("A", 50), cell("C", 150), cell("D", 200)};
    EXPECT_TRUE(continuesColumnLetters(cell("E", 250).words.front(), {&lines, &found}));
    EXPECT_TRUE(continuesColumnLetters(cell("D", 200).words.front(), {&lines, &found}));
    // Not the next letter of the nearest word to its left, on another row, or no capital.
    EXPECT_FALSE(continuesColumnLetters(cell("F", 250).words.front(), {&lines, &found}));
    EXPECT_FALSE(continuesColumnLetters(cell("E", 250, 40).words.front(), {&lines, &found}));
    EXPECT_FALSE(continuesColumnLetters(cell("e", 250).words.front(), {&lines, &found}));
    EXPECT_FALSE(continuesColumnLetters(cell("B", 20).words.front(), {&lines, &found}));
}
