#pragma once

// Small or scaled, an "l" runs into the letter before it ("rl" in "Ctrl" inked as one
// shape), and the recognizer reads it "i". Its stroke is then no shape of its own: it is
// found in the glyph's columns instead, as the one stroke rising past the small letters.

#include "reading/Confusions.h"

namespace ZantrelReading {

// Whether the glyph's columns hold one narrow stroke that rises from the baseline to the
// height of the word's own capitals or figures with no dot over it: no blank row
// along it, nor a fainter neck above the small letters' tops; and no bowl closed against
// it, as a "d" or "b" has. A word holding figures, where a stroke may be a one, is left
// alone. Needs the glyph as read.
bool joinedUndottedStem(const GlyphSight& sight);

}  // namespace ZantrelReading
