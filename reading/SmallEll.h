#pragma once

// Fixed-width fonts draw "l" with a serif left of its stem at the top, and nothing right
// of it there, so that it fills its cell; the recognizer reads it "L" at a word's start
// ("function Link(list)", "> Limit:"), at times without weighing any other character.

#include "reading/LineFragments.h"
#include "reading/PagePreparation.h"

#include <QImage>

#include <vector>

namespace ZantrelReading {

// Gives an "L" that starts a word of small letters the text "l" where its ink is drawn
// like one. `shapes` are the ink shapes of `gray` at `threshold`, in the pixels of the
// word and glyph boxes. Needs the words' glyphs as read.
void restoreSmallEll(std::vector<LineWords>& lines, const QImage& gray, int threshold,
                     const std::vector<InkShape>& shapes);

}  // namespace ZantrelReading
