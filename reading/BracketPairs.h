#pragma once

// A bracket closes with its own kind: "s[i]", "f(x)", "{ }". The recognizer reads a
// square bracket in code as a brace now and then ("s{i]"); a square bracket's outer side
// is one straight stem, a brace's and a parenthesis's bend out at the middle.

#include "reading/LineFragments.h"
#include "reading/PagePreparation.h"

#include <QImage>

#include <vector>

namespace ZantrelReading {

// Of a pair of brackets of two kinds, one of them square, the other is made square when
// its ink's outer side is a straight stem. `gray` is the picture the boxes are in, darker
// than `threshold` is ink; `shapes` its ink shapes. A word whose glyphs do not spell it
// is left as read. A word holding one square bracket alone ("kernel[412]:" read
// "kernell412]:") gets its partner back where one look-alike on that side is inked as a
// square bracket: a straight stem meeting a bar at its head and at its foot.
void settleBracketPairs(std::vector<LineWords>& lines, const QImage& gray, int threshold,
                        const std::vector<InkShape>& shapes);

}  // namespace ZantrelReading
