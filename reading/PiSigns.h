#pragma once

// The recognizer's models cannot write "π": they read it as whatever its parts look like
// ("T", "r", "1", "Te", "mt"). Its ink is plain to measure: a bar across the whole glyph at
// the x-height, with two legs standing on the baseline under it, the left one set in from
// the bar's end. An "n" has no bar over its stem, a "T" or a "Π" stands as tall as a capital.

#include "reading/LineFragments.h"
#include "reading/PagePreparation.h"

#include <QImage>
#include <QRect>

#include <vector>

namespace ZantrelReading {

// Whether the ink in `box` of `gray` (darker than `threshold` is ink) is drawn as a "π":
// a bar over the top rows spanning the box, under it two narrow legs, the left one in
// from the bar's left end.
bool drawsPi(const QImage& gray, int threshold, const QRect& box);

// Each word of letters or figures whose ink is one shape drawn as a "π", no taller than
// the line's small letters and standing on its baseline, becomes "π". `shapes` are the ink
// shapes of `gray`.
void restorePiSigns(std::vector<LineWords>& lines, const QImage& gray, int threshold, const std::vector<InkShape>& shapes);

}  // namespace ZantrelReading
