// A root sign is told from the "V" it reads as by where its strokes start.

#include "reading/RadicalSigns.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ZantrelReading;

namespace {

// A stroke two pixels thick from (x0, y0) to (x1, y1).
void stroke(QImage& gray, double x0, double y0, double x1, double y1) {
    const int steps = 4 * static_cast<int>(std::max(std::abs(x1 - x0), std::abs(y1 - y0))) + 1;
    for (int i = 0; i <= steps; ++i) {
        const double t = double(i) / steps;
        const int x = static_cast<int>(std::lround(x0 + t * (x1 - x0)));
        const int y = static_cast<int>(std::lround(y0 + t * (y1 - y0)));
        for (int dx = 0; dx < 2; ++dx)
            gray.scanLine(y)[x + dx] = 0;
    }
}

QImage blank() {
    QImage gray(80, 40, QImage::Format_Grayscale8);
    gray.fill(255);
    return gray;
}

}  // namespace

TEST(RadicalSigns, ARootStartsItsTickHalfwayDownAndAVOrASlashDoNot) {
    // √: a tick from the left halfway down to the foot, the long stroke up to the top right.
    QImage root = blank();
    stroke(root, 10, 17, 12, 16);
    stroke(root, 12, 16, 15, 24);
    stroke(root, 15, 24, 20, 10);
    EXPECT_TRUE(drawsRadical(root, 128, QRect(10, 10, 12, 15)));

    QImage vee = blank();
    stroke(vee, 10, 10, 15, 24);
    stroke(vee, 15, 24, 20, 10);
    EXPECT_FALSE(drawsRadical(vee, 128, QRect(10, 10, 12, 15)));

    // A slash has no tick on its left.
    QImage slash = blank();
    stroke(slash, 10, 24, 18, 10);
    EXPECT_FALSE(drawsRadical(slash, 128, QRect(10, 10, 10, 15)));

    // Too small to tell, or a box reaching off the picture.
    EXPECT_FALSE(drawsRadical(root, 128, QRect(10, 20, 12, 4)));
    EXPECT_FALSE(drawsRadical(root, 128, QRect(70, 10, 12, 15)));
}
