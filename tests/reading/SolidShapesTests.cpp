// A solid shape holds no ground between its first and last ink on any row; a letter's
// counter or a glyph standing on a panel does.

#include "reading/SolidShapes.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace ZantrelReading;

namespace {

QImage blank() {
    QImage gray(20, 20, QImage::Format_Grayscale8);
    gray.fill(255);
    return gray;
}

void paint(QImage& gray, const QRect& area, int level) {
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            gray.scanLine(y)[x] = static_cast<uchar>(level);
}

}  // namespace

TEST(SolidShapes, GroundInsideIsGroundBetweenInkOnOneRow) {
    QImage gray = blank();
    paint(gray, QRect(4, 4, 10, 10), 0);
    const QRect box(2, 2, 14, 14);
    // Ground around the shape, on rows with no ink at all, is not inside it.
    EXPECT_FALSE(hasGroundInside(gray, box, 128));
    // A counter one pixel wide is.
    paint(gray, QRect(8, 8, 1, 2), 255);
    EXPECT_TRUE(hasGroundInside(gray, box, 128));
    // Gray that the threshold counts as ink is no ground.
    paint(gray, QRect(8, 8, 1, 2), 100);
    EXPECT_FALSE(hasGroundInside(gray, box, 128));
    EXPECT_TRUE(hasGroundInside(gray, box, 90));
}
