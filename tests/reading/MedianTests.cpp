// The ranks the reading measures with: each names which of two middles it takes, and a
// measure must stay one that was taken, never a mean of two.

#include "reading/Median.h"

#include <gtest/gtest.h>

#include <vector>

using namespace ZantrelReading;

TEST(Median, EvenCountsTakeTheUpperMiddleAndQuantilesTheLower) {
    EXPECT_EQ(medianOf(std::vector<int>{7}), 7);
    EXPECT_EQ(medianOf(std::vector<int>{9, 1, 5}), 5);
    EXPECT_EQ(medianOf(std::vector<int>{4, 1, 3, 2}), 3);
    EXPECT_EQ(quantileOf(std::vector<int>{4, 1, 3, 2}, 0.5), 2);
    EXPECT_EQ(quantileOf(std::vector<double>{4, 1, 3, 2, 5}, 0.25), 2);
    EXPECT_EQ(quantileOf(std::vector<double>{4, 1}, 1.0), 4);
}

TEST(Median, SharesCountWholeValuesWithoutRounding) {
    // Ten values: the ninth tenth is the tenth value, not one past the end.
    std::vector<int> ten{10, 9, 8, 7, 6, 5, 4, 3, 2, 1};
    EXPECT_EQ(shareOf(ten, 9, 10), 10);
    EXPECT_EQ(shareOf(ten, 1, 4), 3);
    // Too few values for the share to move off the least.
    EXPECT_EQ(shareOf(std::vector<int>{6, 2, 4}, 1, 4), 2);
    EXPECT_EQ(rankedAt(std::vector<int>{6, 2, 4}, 2), 6);
}
