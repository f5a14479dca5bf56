#pragma once

// A sign alone in a column before a block's text (a diff's "-" and "+"): the recognizer's
// page layout takes such a lone short mark, far from any word, for noise and drops it,
// and a removed line then reads as one left unchanged. The ink decides: a dash or a
// cross standing where other lines of the page start with a sign too is the line's text.

#include "reading/LineFragments.h"
#include "reading/PagePreparation.h"

#include <QImage>

#include <vector>

namespace ZantrelReading {

// Gives each line whose "-" or "+" was left out that sign as its first word, when the
// sign stands in a column with the sign of at least one other line (read or left out).
// `shapes` are the picture's ink shapes in `gray` at `threshold`; `glyph` is the text's
// median glyph height. All in the picture's pixels.
void restoreLeadingSigns(std::vector<LineWords>& lines, const QImage& gray, int threshold,
                         const std::vector<InkShape>& shapes, double glyph);

}  // namespace ZantrelReading
