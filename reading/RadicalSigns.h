#pragma once

// "√" drawn small reads as the "V" it looks like: both are two strokes meeting at the
// bottom, but the root's left stroke is a short tick that starts well down the glyph,
// where a "V" opens at its top on both sides.

#include <QImage>
#include <QRect>

namespace ZantrelReading {

struct GlyphSight;

// Whether the ink in `box` of `gray` (darker than `threshold` is ink) is drawn as a root
// sign: its top rows ink on the right only, and a tick further down reaches the left.
bool drawsRadical(const QImage& gray, int threshold, const QRect& box);

// The glyph stands before a figure ("√37") and its own ink is drawn as a root sign.
bool radicalBeforeFigure(const GlyphSight& sight);

}  // namespace ZantrelReading
