#pragma once

// A window's border, a panel's divider or an editor's indent guide runs down past
// several lines of text. Where it stands a pixel or two from a line's first glyph (a
// grab that starts on a terminal's edge), the recognizer reads its piece beside each
// line as an "l" or a "|". A thin vertical line taller than any glyph is no part of the
// text and goes before reading.

#include "reading/LineFragments.h"
#include "reading/PagePreparation.h"

#include <QImage>
#include <QRect>

#include <optional>
#include <vector>

namespace ZantrelReading {

// Erases, in a gray picture of dark text on a light ground, the ink of thin vertical
// lines at least three glyph heights long; glyphs that touch such a line keep their own
// ink. Returns the boxes of the lines erased. `glyph` is the text's median glyph height;
// without it nothing is erased.
std::vector<QRect> eraseVerticalRules(QImage& gray, std::optional<double> glyph);

// In a fixed-width table ("id | name") the bars of the rows stand one over the other and
// touch: one tall thin line of ink, which is erased as a rule or left out by the page
// layout, so the rows come back without their bars. A thin vertical line crossing a line
// of a page whose fixed-width cell is proven, between two of its words and under none,
// is that line's "|". `rules` are the lines erased before reading, `shapes` the ink left;
// all in the picture's pixels.
void restoreBarColumns(std::vector<LineWords>& lines, const std::vector<InkShape>& shapes,
                       const std::vector<QRect>& rules, std::optional<double> cell, double glyph);

}  // namespace ZantrelReading
