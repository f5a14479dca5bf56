#pragma once

// The recognizer reads a period that starts a word (".map(", ".gitignore") as a hyphen.
// The two differ in where their ink sits: a hyphen is a stroke longer than thick halfway
// up the x-height, a period a dot on the baseline.

#include "reading/LineFragments.h"
#include "reading/PagePreparation.h"

#include <vector>

namespace ZantrelReading {

struct LineHeights;

// A period's dot, its ink from `top` to `bottom`: about as wide as high, its foot on the
// baseline, no higher than a third of the x-height.
bool standsAsDot(double top, double bottom, double width, const LineHeights& heights);

// Gives each "-" whose ink is a dot standing on the line's baseline the text ".".
// `shapes` are the ink shapes of the picture of the word boxes. Needs the words' glyphs
// as read.
void restorePeriods(std::vector<LineWords>& lines, const std::vector<InkShape>& shapes);

// The recognizer cannot write "…" and reads it as three periods. Three dots closing a
// word, or standing as one, are "…" where they are alike, evenly spaced, no further apart
// than an ellipsis draws them and together narrower than two x-heights: three periods of
// a fixed-width font each fill a cell and span far more. Proportional periods look the
// same as the sign, so only dots that close an item (its line, or its words before a wide
// gap such as a menu's shortcut column) are taken for it; prose keeps its periods.
void restoreEllipses(std::vector<LineWords>& lines, const std::vector<InkShape>& shapes);

}  // namespace ZantrelReading
