#pragma once

// In a fixed-width font a hyphen, an en dash and an em dash all take one cell, and the
// recognizer, seeing a flat stroke alone before a word (a YAML list's "- item", a diff's
// "--- a/file"), at times reads a hyphen as one of the long dashes. Their ink tells them
// apart: the long dashes run across their whole cell, a hyphen stops short of its edges,
// as wide as the page's other hyphens.

#include "reading/LineFragments.h"
#include "reading/PagePreparation.h"

#include <optional>
#include <vector>

namespace ZantrelReading {

// Reads as "-" each "–" or "—" glyph the recognizer also weighed as "-", whose ink is a
// single flat stroke as wide as the page's hyphens or, where the page shows none, clearly
// short of its cell, on a page whose fixed-width cell `cell` is proven. `shapes` are the
// ink shapes in the glyph boxes' pixels.
void shortenCellDashes(std::vector<LineWords>& lines, const std::vector<InkShape>& shapes, std::optional<double> cell);

}  // namespace ZantrelReading
