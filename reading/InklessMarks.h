#pragma once

// The recognizer may read a quote mark at a word's start or end where there is no glyph,
// only a faint ring: the anti-aliased rim of a button around the word ("‘Customer").
// A mark with no ink of its own, beside the glyph it was read over, is no part of the word.

#include "reading/LineFragments.h"
#include "reading/PagePreparation.h"

#include <QImage>

#include <vector>

namespace ZantrelReading {

// Drops quote marks that begin or end a word where `gray` (the picture the boxes are in)
// has no pixel darker than `threshold` under the mark's glyph box, beside the glyph next to it.
void dropInklessQuotes(std::vector<LineWords>& lines, const QImage& gray, int threshold);

// The recognizer at times closes a word with a point read over its last letter, a smoothed
// "A"'s foot ("Ctrl+A."): a closing "." or "," boxed within the capital before it goes where
// none of the ink `shapes` low in the line under it or just past the capital is a dot.
void dropInklessPoints(std::vector<LineWords>& lines, const std::vector<InkShape>& shapes);

// The recognizer can read the gap between two glyphs as one more letter or figure ("β≥"
// read "β2≥"): a glyph beside a sign inside a word that none of the ink `shapes` is centred
// under, and whose columns beside its neighbours' hold no pixel darker than `threshold` in
// `gray`, goes, where the word's ink parts into fewer glyphs than were read.
void dropInklessGlyphs(std::vector<LineWords>& lines, const QImage& gray, int threshold, const std::vector<InkShape>& shapes);

// The recognizer at times ends a bold word with a mark that has no ink of its own
// ("Mean_", "Mean’"): a sliver of a box within the last letter's, or begins one with such
// slivers within its first letter's ("—_Local"). Such lines and quotes go; a period or
// comma can come back boxed like that and stays.
void dropMarksWithoutInk(WordBox& word);

}  // namespace ZantrelReading
