#pragma once

// How tall a word's capitals and figures are drawn, measured on the word's own
// ink: a line's x-height measured on its small letters fails where one runs into an
// ascender ("rl" inked as one shape), and a lone sign has no letters of its own to stand on.

#include "reading/LineFragments.h"

#include <QImage>
#include <QRect>

#include <optional>

namespace ZantrelReading {

// The top row of the ink and the row it stands on.
struct InkRows {
    int top = 0;
    int bottom = 0;
    int height() const { return bottom - top + 1; }
};

// The rows within `rows` the ink darker than `threshold` in `gray` spans in the columns of
// `word`'s glyphs read as capitals (but "Q" and "J") or figures, the glyph `apart` left
// out. Nothing where the word has none.
std::optional<InkRows> tallInkOf(const WordBox& word, const GlyphBox* apart, const QImage& gray, int threshold,
                                 const QRect& rows);

}  // namespace ZantrelReading
