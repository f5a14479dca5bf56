#pragma once

// A shortcut's "+" set tight between its keys' names ("Ctrl+H") is read as a "t" or an
// "e" at small sizes. Its ink tells it: one shape, a bar and a stem crossing at both their
// middles, where a "t"'s or an "f"'s bar crosses high up its stem.

#include "reading/Confusions.h"

namespace ZantrelReading {

// Whether the glyph's ink is one shape whose full-width bar and full-height stem cross
// at both their middles, within the height of the word's own capitals or figures. Needs the glyph as read.
bool plusCross(const GlyphSight& sight);

}  // namespace ZantrelReading
