#pragma once

// The recognizer now and then reads the two ticks of one double quote as two marks, one
// per tick ("\"“range"): the ink under them is one mark's, two ticks close together, where
// two marks would show a tick pair each, or two blobs a cell apart.

#include "reading/LineFragments.h"
#include "reading/PagePreparation.h"

#include <vector>

namespace ZantrelReading {

// Reads as one mark two neighbouring double-quote glyphs of a word whose boxes each hold
// a single tick of ink, the ticks alike and no further apart than a tick is tall. The mark
// keeps the first glyph's reading. `shapes` are the ink shapes in the glyph boxes' pixels.
void joinSplitQuotes(std::vector<LineWords>& lines, const std::vector<InkShape>& shapes);

}  // namespace ZantrelReading
