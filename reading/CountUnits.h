#pragma once

// A count glued to its unit ("5 pcs" read "Spcs", "10 pcs" read "1Opcs"): the recognizer
// read the figures as the letters they look like because it took them for the start of one
// word. Where the page shows the same unit after figures on other lines, the ink stands a
// space apart after the count, and the recognizer weighed a figure for each of its glyphs,
// the count is those figures and the unit a word of its own.

#include "reading/LineFragments.h"
#include "reading/PagePreparation.h"

#include <vector>

namespace ZantrelReading {

// `shapes` are the ink shapes of the picture the boxes are in; `glyph` the text's median
// glyph height there.
void separateCountsFromUnits(std::vector<LineWords>& lines, const std::vector<InkShape>& shapes, double glyph);

}  // namespace ZantrelReading
