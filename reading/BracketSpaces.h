#pragma once

// The recognizer can read a word and the bracket after it as one word when a space
// stands between them: a table's header "Rain (mm)" comes back as "Rain(mm)". A call
// such as "f(x)" has its bracket close to the name; a space leaves a gap wider than
// the word's own gaps between its letters.

#include "reading/LineFragments.h"
#include "reading/PagePreparation.h"

#include <vector>

namespace ZantrelReading {

// Splits a word before an opening bracket whose ink stands at least `glyph` × 0.6 from
// the letter or figure before it, and about twice as far as the word's letters stand
// from each other. `shapes` are the ink shapes of the picture the words' boxes are in;
// `glyph` the text's median glyph height there.
void restoreSpacesBeforeBrackets(std::vector<LineWords>& lines, const std::vector<InkShape>& shapes, double glyph);

// The same for a sign of arithmetic or relation ("x ± 3 ≤ 10", "45 ≠ 51", "a — b"): a word
// is split beside such a sign where the ink between them is as wide as a word space, and
// kept whole where the sign stands as close as letters do ("a+b"). Fixed-width lines are
// spaced by their cells instead. Each word's glyphs must spell its text.
void restoreSpacesBesideSigns(std::vector<LineWords>& lines, const std::vector<InkShape>& shapes, double glyph);

}  // namespace ZantrelReading
