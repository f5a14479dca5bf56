#pragma once

// Small and plain, an "l" is a bare stroke, and the recognizer can read it as "|": "« Il
// faut" comes back "« I| faut". A bar inside a word or at its end, between letters, is
// such an "l" where the word list knows the word it then spells; "a|b" in code, or a
// bar between words, stays.

#include "reading/LineFragments.h"

#include <vector>

namespace ZantrelReading {

// The word with each bar between or after its letters read "l", when `known` knows it
// so spelled; as read otherwise.
QString withPipeElls(const QString& word, const KnownWord& known);

void restorePipeElls(std::vector<LineWords>& lines, const KnownWord& known);

}  // namespace ZantrelReading
