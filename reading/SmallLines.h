#pragma once

// Small print on a page of larger text (footnotes under an article, a fine-print line
// under a form) is read at the scale the body text needs, too small for its own glyphs:
// "Built-in" comes back "Buln". Such a line is worth a second reading at the scale its
// own glyphs need.

#include "reading/LineFragments.h"
#include "reading/PagePreparation.h"

#include <optional>
#include <span>
#include <vector>

namespace ZantrelReading {

// The scale a line's own glyphs need, when it is clearly larger than the scale the
// page's text needs, `textScale`. `shapes` and the line's box are in the read picture's
// pixels, which are `pageScale` times the original's; `pictureHeight` is that picture's
// height. A page too large to be read at its text's scale is read below it: there every
// line is that small, and a second reading of each would cost more than the first.
// Nothing for a line of the page's own size or with too few glyphs to tell.
std::optional<double> smallLineScale(const LineWords& line, std::span<const InkShape> shapes, int pictureHeight,
                                     double pageScale, double textScale);

// Whether a second reading of a line stands for the first: one line, surer, and holding
// about as many characters (a reading that lost words is no better however sure).
bool replacesSmallLine(const std::vector<WordBox>& first, const std::vector<LineWords>& second);

}  // namespace ZantrelReading
