#pragma once

// A small "l" is one stroke from the ascender to the baseline, and the recognizer can
// take it for a mark: "Channel" comes back "Channe!", an italic "old" "o/d", "local"
// "/oca/". A "!" has a dot apart from its stroke; a "/" leans further than the letters
// of its word, italic or not.

#include "reading/LineFragments.h"
#include "reading/PagePreparation.h"

#include <QImage>

#include <vector>

namespace ZantrelReading {

// Gives the text "l" to each "!" beside a small letter whose ink is one stroke standing
// on the baseline, and to each "/" beside a letter that leans no further than the other
// letters of its word lean. `shapes` are the ink shapes of `gray` at `threshold`, in the
// pixels of the word and glyph boxes. Needs the words' glyphs as read.
void restoreEllMarks(std::vector<LineWords>& lines, const QImage& gray, int threshold,
                     const std::vector<InkShape>& shapes);

}  // namespace ZantrelReading
