#pragma once

// A small "c" and an "e" differ where their bowls open on the right: a "c" opens from its
// top arc down past its middle, an "e" only under its bar. At small sizes the recognizer
// reads a "c" as "e" ("pcs" as "pes") where no word around tells it; the page's own
// sure "c"s and "e"s show where each opens in this font, and the glyph in doubt is told by
// which of them its own opening starts nearer.

#include "reading/LineFragments.h"
#include "reading/PagePreparation.h"

#include <QImage>
#include <QRect>

#include <optional>
#include <vector>

namespace ZantrelReading {

// Where a glyph's right side first opens onto the ground, as a share of its height from its
// top: the first row whose right two fifths hold no ink, below an inked top. Nothing where
// the glyph never opens or its box does not start on ink. `gray` is dark text on a light
// ground, ink darker than `threshold`.
std::optional<double> mouthTop(const QImage& gray, int threshold, const QRect& glyph);

// The lines' boxes are in `page`'s pixels; ink is darker than `threshold`. A glyph read "e"
// becomes "c" only where the recognizer weighed it, the page shows sure glyphs of both about
// as tall whose openings start at least a row apart, and its own opening starts clearly
// nearer the "c"s'. A "c" read stays: the recognizer leans to the commoner "e", and a faint
// "e" whose bar breaks opens as high as a "c".
void settleBowlMouths(std::vector<LineWords>& lines, const PreparedPage& page, int threshold);

}  // namespace ZantrelReading
