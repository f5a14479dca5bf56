#pragma once

// In a monospace font dashes in a row touch and make one flat line of ink, which the page
// layout takes for a rule and leaves out.

#include "reading/LineFragments.h"
#include "reading/PagePreparation.h"

#include <QRect>

#include <optional>
#include <vector>

namespace ZantrelReading {

// A row of dashes on a line of its own (a receipt's "--------", the "----+----" under a
// query's column names) is one flat line of ink too: it is erased as an underline, or the
// layout drops it. On a page whose fixed-width cell is proven, flat ink that stands where
// the next line of its block would, at a dash's height over that line's baseline, on the
// cells of the lines around it, is that line: a dash per cell, "+" where a stroke crosses
// it, "=" where it is doubled. A rule under or through text, or off the cells, stays out.
// `erasedLines` are the lines erased as underlines; `shapes` the ink left in the picture.
// All in the picture's pixels.
void restoreDashRows(std::vector<LineWords>& lines, const std::vector<InkShape>& shapes,
                     const std::vector<QRect>& erasedLines, std::optional<double> cell, double glyph);

}  // namespace ZantrelReading
