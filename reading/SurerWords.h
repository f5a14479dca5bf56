#pragma once

// A table row read again alone mends some words and spoils others: each stretch of the row
// keeps the reading the recognizer was surer of.

#include "reading/TableFinder.h"

#include <vector>

namespace ZantrelReading {

// The row's words: where words of the two readings overlap across the row, that stretch
// comes whole from the second reading unless the first one's words there were clearly
// surer; words only one reading has are kept. Boxes in one picture's pixels.
std::vector<TableWord> surerWords(const std::vector<TableWord>& first, const std::vector<TableWord>& second);

}  // namespace ZantrelReading
