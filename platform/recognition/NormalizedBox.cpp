/*
 * Converts a pixel box into unit-square coordinates with the origin at the bottom left.
 */
#include "platform/recognition/NormalizedBox.h"

namespace Platform::Recognition {

QRectF normalizedBox(const QRectF& pixelBox, const QSizeF& pictureSize) {
    const double w = pictureSize.width();
    const double h = pictureSize.height();
    if (w <= 0 || h <= 0)
        return {};
    // For a 100x200 picture, a 30x40 box at (10,20) gives (0.1, 0.7, 0.3, 0.2).
    return {pixelBox.x() / w, 1.0 - pixelBox.bottom() / h, pixelBox.width() / w, pixelBox.height() / h};
}

}  // namespace Platform::Recognition
