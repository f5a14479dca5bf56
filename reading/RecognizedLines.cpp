/*
 * Walks the engine's result iterator word by word, opening a line at each text-line start and
 * attaching to every kept word its symbols' text, boxes and choices, all in the recognized
 * picture's pixels.
 */
#include "reading/RecognizedLines.h"

#include <QString>

#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

#include <memory>

namespace ZantrelReading {
namespace {

// The characters of the word the iterator stands on.
std::vector<GlyphBox> glyphsOf(const tesseract::ResultIterator& word) {
    std::vector<GlyphBox> glyphs;
    // A copy walks the symbols, so the caller's iterator stays on the word; the walk ends at the
    // word's final symbol.
    tesseract::ResultIterator it(word);
    do {
        const std::unique_ptr<char[]> text(it.GetUTF8Text(tesseract::RIL_SYMBOL));
        int l = 0, t = 0, r = 0, b = 0;
        // One symbol without text or box leaves the whole word with no glyphs rather than with
        // some of them.
        if (!text || !it.BoundingBox(tesseract::RIL_SYMBOL, &l, &t, &r, &b))
            return {};
        glyphs.push_back({QString::fromUtf8(text.get()), QRectF(l, t, r - l, b - t), Platform::Recognition::symbolChoices(it)});
    } while (!it.IsAtFinalElement(tesseract::RIL_WORD, tesseract::RIL_SYMBOL) && it.Next(tesseract::RIL_SYMBOL));
    return glyphs;
}

}  // namespace

std::vector<LineWords> collectLines(tesseract::TessBaseAPI& api) {
    std::vector<LineWords> lines;
    std::unique_ptr<tesseract::ResultIterator> it(api.GetIterator());
    if (!it)
        return lines;
    it->Begin();
    do {
        // In a do-while, continue still runs the Next in the condition, so empty words are
        // skipped, not looped on.
        if (it->Empty(tesseract::RIL_WORD))
            continue;
        int l = 0, t = 0, r = 0, b = 0;
        // The line is opened before the blank-word check, so a line whose words all read blank
        // stays with no words.
        if (lines.empty() || it->IsAtBeginningOf(tesseract::RIL_TEXTLINE)) {
            it->BoundingBox(tesseract::RIL_TEXTLINE, &l, &t, &r, &b);
            lines.push_back({QRectF(l, t, r - l, b - t), {}});
        }
        const std::unique_ptr<char[]> text(it->GetUTF8Text(tesseract::RIL_WORD));
        // A word read as blank hides its ink from the second look.
        if (!text || QString::fromUtf8(text.get()).trimmed().isEmpty())
            continue;
        it->BoundingBox(tesseract::RIL_WORD, &l, &t, &r, &b);
        // Confidence comes as 0 to 100 and is kept as 0 to 1.
        lines.back().words.push_back(
            {QString::fromUtf8(text.get()), QRectF(l, t, r - l, b - t), it->Confidence(tesseract::RIL_WORD) / 100.0f});
        lines.back().words.back().glyphs = glyphsOf(*it);
    } while (it->Next(tesseract::RIL_WORD));
    return lines;
}

}  // namespace ZantrelReading
