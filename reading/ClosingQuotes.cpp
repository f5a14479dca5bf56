/*
 * Replaces the double quote that closes a quotation opened with „ by the closing mark the
 * recognition languages pair with it. The mark is chosen once per call. Each line is then scanned
 * character by character across its words, with a flag that „ sets and a replacement clears.
 */
#include "reading/ClosingQuotes.h"

#include "platform/recognition/TesseractLanguages.h"

#include <algorithm>

namespace ZantrelReading {
namespace {

constexpr char16_t lowQuote = 0x201E;

bool isDoubleQuote(QChar c) { return c == u'"' || c == QChar(0x201C) || c == QChar(0x201D); }

}  // namespace

QChar closingPartnerOfLowQuote(const QStringList& languages) {
    static const QStringList rightQuoted{"pl", "hu", "ro", "nl"};
    // An empty list, or any language outside the four, falls back to U+201C.
    const bool right = !languages.isEmpty() && std::all_of(languages.begin(), languages.end(), [](const QString& tag) {
        return rightQuoted.contains(Platform::Recognition::languageSubtag(tag));
    });
    return right ? QChar(0x201D) : QChar(0x201C);
}

void restoreClosingQuotes(std::vector<LineWords>& lines, const QStringList& languages) {
    const QChar partner = closingPartnerOfLowQuote(languages);
    for (LineWords& line : lines) {
        // Reset for each line, so a quotation left open never carries on to the next.
        bool open = false;
        for (WordBox& word : line.words) {
            QString& text = word.text;
            for (qsizetype i = 0; i < text.size(); ++i) {
                if (text[i] == QChar(lowQuote)) {
                    open = true;
                } else if (open && isDoubleQuote(text[i]) && i > 0 && !isDoubleQuote(text[i - 1]) &&
                           text[i - 1] != QChar(lowQuote)) {
                    // Closes the word: nothing but punctuation after it.
                    const bool closing = std::none_of(text.begin() + i + 1, text.end(),
                                                      [](QChar c) { return c.isLetterOrNumber(); });
                    if (closing) {
                        text[i] = partner;
                        open = false;
                    }
                }
            }
        }
    }
}

}  // namespace ZantrelReading
