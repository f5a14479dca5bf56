#pragma once

// A table row read again alone can glue words that the first reading kept apart where the
// ink shows a space: "Days > 1 mm" read again as "Days>1mm". The spaces between the first
// reading's word boxes are the ink's own.

#include <QRectF>

#include <vector>

namespace ZantrelReading {

// Whether a word box of `second` spans a space between two word boxes of `first` that
// both stand within it: a gap of at least a fifth of their height. Boxes in one picture's
// pixels.
bool gluesWords(std::vector<QRectF> first, const std::vector<QRectF>& second);

}  // namespace ZantrelReading
