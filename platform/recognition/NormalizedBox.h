#pragma once

#include <QRectF>
#include <QSizeF>

namespace Platform::Recognition {

// A box in picture pixels (origin top left) as the recognizers report boxes, normalized to
// the unit square with the origin at the bottom left.
QRectF normalizedBox(const QRectF& pixelBox, const QSizeF& pictureSize);

}  // namespace Platform::Recognition
