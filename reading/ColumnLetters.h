#pragma once

// A spreadsheet heads its columns "A B C D E": lone capitals a column apart, which the
// recognizer reads one by one, and some unsurely. A capital read right after the one
// before it in the alphabet, nearest to its left in its row, is sure of its place.

#include "reading/LineFragments.h"

#include <initializer_list>
#include <vector>

namespace ZantrelReading {

// Whether `word`, one capital, follows the letter the nearest word to its left in its
// row ends on, among the lines of `read`.
bool continuesColumnLetters(const WordBox& word, std::initializer_list<const std::vector<LineWords>*> read);

}  // namespace ZantrelReading
