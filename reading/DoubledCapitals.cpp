/*
 * Drops the first of two identical marked capitals that open a word before a lower-case letter;
 * dropDoubledCapitals rewrites every word of every line in place.
 */
#include "reading/DoubledCapitals.h"

#include <algorithm>

namespace ZantrelReading {

QString dropDoubledCapital(const QString& word) {
    // After an opening quote or bracket at most.
    const auto first = std::find_if(word.begin(), word.end(), [](QChar c) { return c.isLetter(); });
    const qsizetype at = first - word.begin();
    // With no letter, at equals the size and the word stays as it is; the word also needs room for
    // the letter, its copy and a letter after them.
    if (at > 1 || at + 2 >= word.size())
        return word;
    const QChar letter = word[at];
    // A capital with a mark decomposes into more than one character, as "Ü" does, while a plain
    // "A" has no decomposition.
    const bool marked = letter.isUpper() && letter.decomposition().size() > 1;
    if (!marked || word[at + 1] != letter || !word[at + 2].isLower())
        return word;
    QString text = word;
    return text.remove(at, 1);
}

void dropDoubledCapitals(std::vector<LineWords>& lines) {
    for (LineWords& line : lines)
        for (WordBox& word : line.words)
            word.text = dropDoubledCapital(word.text);
}

}  // namespace ZantrelReading
