/*
 * Tells whether a lone capital continues the alphabet from the word just left of it in its row.
 */
#include "reading/ColumnLetters.h"

#include <algorithm>

namespace ZantrelReading {

bool continuesColumnLetters(const WordBox& word, std::initializer_list<const std::vector<LineWords>*> read) {
    const QString text = word.text.trimmed();
    if (text.size() != 1 || !text.front().isUpper())
        return false;
    const WordBox* nearest = nullptr;
    for (const std::vector<LineWords>* lines : read) {
        for (const LineWords& line : *lines) {
            if (line.words.empty())
                continue;
            const WordBox& last = line.words.back();
            const double shared =
                std::min(last.box.bottom(), word.box.bottom()) - std::max(last.box.top(), word.box.top());
            // Only each line's last word can qualify. It must end left of the word and share half
            // the shorter height, and the one ending furthest right wins.
            if (last.box.right() < word.box.left() && shared >= 0.5 * std::min(last.box.height(), word.box.height()) &&
                (!nearest || last.box.right() > nearest->box.right()))
                nearest = &last;
        }
    }
    const QString before = nearest ? nearest->text.trimmed() : QString();
    // The neighbour must be one letter, one code point lower, as "B" before "C".
    return before.size() == 1 && before.front().unicode() + 1 == text.front().unicode();
}

}  // namespace ZantrelReading
