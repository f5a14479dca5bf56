#pragma once

// A quotation opens and closes with marks of one kind: typewriter quotes ('x', "x") or
// typographic ones (‘x’, “x”). The recognizer reads one of the two marks as the other
// kind now and then ("require(‘release')"); the ink of the pair tells which kind the
// text was set in.

#include "reading/LineFragments.h"
#include "reading/PagePreparation.h"

#include <QImage>

#include <vector>

namespace ZantrelReading {

// Gives both marks of each quotation read with one typewriter and one typographic mark
// the kind their ink shows: upright strokes are typewriter marks, marks leaning like a
// comma typographic ones. A pair whose marks disagree, or whose ink cannot be found,
// stays as read. On a page set in a fixed-width font (`fixedWidth`) a typographic pair
// whose two marks stand upright is typewriter quotes too. `gray` is dark ink on light in
// the pixels of the word and glyph boxes; `shapes` its ink shapes.
void settleQuotePairs(std::vector<LineWords>& lines, const QImage& gray, const std::vector<InkShape>& shapes,
                      bool fixedWidth = false);

}  // namespace ZantrelReading
