#pragma once

// The ink of a word's characters: the ink shapes its box holds, and where those fall apart
// as its characters do, the ink of each.

#include "reading/InkGrid.h"
#include "reading/LineFragments.h"
#include "reading/PagePreparation.h"

#include <QImage>
#include <QRect>

#include <optional>
#include <vector>

namespace ZantrelReading {

// The shapes without those standing inside another's box: a dot inside a zero's ring (a
// dotted zero) or the "c" of "©" is part of the glyph that rings it.
std::vector<InkShape> withoutRingedParts(const std::vector<InkShape>& shapes);

// The ink shapes a word's box holds, left to right. Among a line's shapes, or a grid of a
// band's: a band's words each looking through all its shapes cost its square.
std::vector<QRect> wordShapes(const WordBox& word, const std::vector<InkShape>& shapes);
std::vector<QRect> wordShapes(const WordBox& word, const InkGrid& shapes);

// The ink of each character of a word, in its order, when the word's ink falls apart
// into shapes as its characters do (a colon is two, an "i" two).
std::optional<std::vector<QRect>> characterShapes(const WordBox& word, const std::vector<InkShape>& shapes);
std::optional<std::vector<QRect>> characterShapes(const WordBox& word, const InkGrid& shapes);

// As above, and where neighbouring characters' ink touches, as a small "pcs" can, the
// widest shape is cut, a pair at a time, along the faintest valley of its ink about its
// middle. `gray` is the picture the shapes were found in, ink darker than `threshold`.
std::optional<std::vector<QRect>> characterShapes(const WordBox& word, const std::vector<InkShape>& shapes,
                                                  const QImage& gray, int threshold);

}  // namespace ZantrelReading
