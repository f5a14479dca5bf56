#pragma once

// The ink of a word's characters: the ink shapes its box holds, and where those fall apart
// as its characters do, the ink of each.

#include "reading/LineFragments.h"
#include "reading/PagePreparation.h"

#include <QRect>

#include <optional>
#include <vector>

namespace ZantrelReading {

// The ink shapes a word's box holds, left to right.
std::vector<QRect> wordShapes(const WordBox& word, const std::vector<InkShape>& shapes);

// The ink of each character of a word, in its order, when the word's ink falls apart
// into shapes as its characters do (a colon is two, an "i" two).
std::optional<std::vector<QRect>> characterShapes(const WordBox& word, const std::vector<InkShape>& shapes);

}  // namespace ZantrelReading
