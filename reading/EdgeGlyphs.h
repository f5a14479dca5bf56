#pragma once

// A line of a fixed-width font that runs past the picture's right edge leaves part of a
// glyph there, which the recognizer reads as a letter: "output" cut after its "u" comes
// back "outpui". A character whose cell has its middle past the edge is not on the
// screen for anyone to read; its glyph is dropped.

#include "reading/LineFragments.h"

#include <optional>
#include <vector>

namespace ZantrelReading {

// Drops the trailing glyphs of fixed-width lines whose cells' middles lie past the right
// edge of a picture `width` pixels wide, and the words and lines that leaves empty.
// Lines short of slim letters to prove their font count as fixed-width when their glyphs
// stand on the page's fixed-width `cell`; without one nothing is dropped.
void dropEdgeGlyphs(std::vector<LineWords>& lines, int width, std::optional<double> cell);

}  // namespace ZantrelReading
