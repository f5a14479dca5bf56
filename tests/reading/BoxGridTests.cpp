// The grid finds every filed box that shares a pixel with the area asked about, on and
// off the picture, and a box filed again as it grows is still found once.

#include "reading/BoxGrid.h"

#include <gtest/gtest.h>

#include <random>

using namespace ZantrelReading;

TEST(BoxGrid, FindsEveryBoxThatSharesAPixelWithTheArea) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> position(-60, 400);
    std::uniform_int_distribution<int> size(1, 90);
    std::vector<QRect> boxes;
    BoxGrid grid(11.4);
    for (int i = 0; i < 300; ++i) {
        boxes.emplace_back(position(random), position(random), size(random), size(random));
        grid.insert(i, boxes.back());
    }
    for (int q = 0; q < 300; ++q) {
        const QRect area(position(random), position(random), size(random), size(random));
        const std::vector<int> near = grid.near(area);
        ASSERT_TRUE(std::is_sorted(near.begin(), near.end()));
        ASSERT_EQ(std::adjacent_find(near.begin(), near.end()), near.end());
        for (int i = 0; i < static_cast<int>(boxes.size()); ++i) {
            if (boxes[static_cast<std::size_t>(i)].intersects(area)) {
                ASSERT_TRUE(std::binary_search(near.begin(), near.end(), i)) << q << " misses " << i;
            }
        }
    }
}

TEST(BoxGrid, ABoxFiledAgainAsItGrowsIsFoundOnceAndWhereItGrew) {
    BoxGrid grid(10);
    grid.insert(0, QRect(0, 0, 8, 8));
    grid.insert(0, QRect(0, 0, 58, 8));
    EXPECT_EQ(grid.near(QRect(0, 0, 60, 8)), std::vector<int>{0});
    EXPECT_EQ(grid.near(QRect(50, 2, 2, 2)), std::vector<int>{0});
    EXPECT_TRUE(grid.near(QRect(0, 30, 60, 8)).empty());
    EXPECT_TRUE(grid.near(QRect()).empty());
}
