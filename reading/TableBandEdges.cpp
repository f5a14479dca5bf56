/*
 * Widens a strip sideways until each side column is one flat colour, so its edges fall on ground
 * rather than through a glyph. isPlainColumn judges one column, and clearOfGlyphs steps each side
 * outward.
 */
#include "reading/TableBandEdges.h"

#include <algorithm>
#include <cstdlib>

namespace ZantrelReading {

namespace {

// Antialiasing and dithering of a flat ground stay within this of one another.
constexpr int groundTolerance = 24;

bool isPlainColumn(const QImage& picture, int x, const QRect& area) {
    const QRgb first = picture.pixel(x, area.top());
    // Each pixel is compared with the column's top pixel, not with its neighbour, so a slow
    // gradient that drifts past 24 in a channel also makes the column count as inked.
    for (int y = area.top() + 1; y <= area.bottom(); ++y) {
        const QRgb pixel = picture.pixel(x, y);
        if (std::abs(qRed(pixel) - qRed(first)) > groundTolerance ||
            std::abs(qGreen(pixel) - qGreen(first)) > groundTolerance ||
            std::abs(qBlue(pixel) - qBlue(first)) > groundTolerance)
            return false;
    }
    return true;
}

}  // namespace

QRect clearOfGlyphs(const QImage& picture, const QRect& area, int reach) {
    const QRect clipped = area & picture.rect();
    if (clipped.isEmpty())
        return clipped;
    QRect widened = clipped;
    const int leftmost = std::max(0, clipped.left() - reach);
    // A side stops on the first plain column, which stays inside the strip; for example, left 50
    // with reach 10 goes no further than 40.
    while (widened.left() > leftmost && !isPlainColumn(picture, widened.left(), widened))
        widened.setLeft(widened.left() - 1);
    const int rightmost = std::min(picture.width() - 1, clipped.right() + reach);
    while (widened.right() < rightmost && !isPlainColumn(picture, widened.right(), widened))
        widened.setRight(widened.right() + 1);
    return widened;
}

}  // namespace ZantrelReading
