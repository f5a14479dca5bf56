#include "reading/SplitQuotes.h"

#include "reading/InkGrid.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace ZantrelReading {
namespace {

// How far apart, in tick heights, the ticks of one mark stand at most.
constexpr double tickSpan = 1.3;

bool isDoubleQuote(const QString& text) {
    return text.size() == 1 && (text.front() == u'"' || text.front() == QChar(0x201C) || text.front() == QChar(0x201D));
}

// The one ink shape a glyph's box holds; nothing for none or several.
const InkShape* soleShape(const GlyphBox& glyph, const InkGrid& ink) {
    const std::vector<const InkShape*> shapes = ink.centredIn(glyph.box);
    return shapes.size() == 1 ? shapes.front() : nullptr;
}

// Two shapes that are the ticks of one mark: alike, upright, and close. The ticks of one
// double quote stand less than a tick's height apart; two marks' ticks a cell apart.
bool ticksOfOneMark(const InkShape& a, const InkShape& b) {
    if (&a == &b)
        return false;
    const double height = std::max(a.box.height(), b.box.height());
    const bool alike = std::abs(a.box.height() - b.box.height()) <= std::max(1.0, 0.3 * height) &&
                       std::abs(a.box.width() - b.box.width()) <= std::max(1.0, 0.5 * std::max(a.box.width(), b.box.width()));
    const bool upright = a.box.width() <= a.box.height() && b.box.width() <= b.box.height();
    const double apart = QRectF(b.box).center().x() - QRectF(a.box).center().x();
    return alike && upright && apart > 0 && apart <= tickSpan * height;
}

}  // namespace

void joinSplitQuotes(std::vector<LineWords>& lines, const std::vector<InkShape>& shapes) {
    const InkGrid ink(shapes);
    for (LineWords& line : lines) {
        for (WordBox& word : line.words) {
            QString spelled;
            for (const GlyphBox& glyph : word.glyphs)
                spelled += glyph.text;
            if (spelled != word.text || word.glyphs.size() < 2)
                continue;
            std::vector<GlyphBox> kept;
            kept.reserve(word.glyphs.size());
            for (std::size_t i = 0; i < word.glyphs.size(); ++i) {
                const GlyphBox& glyph = word.glyphs[i];
                if (!kept.empty() && isDoubleQuote(kept.back().text) && isDoubleQuote(glyph.text)) {
                    const InkShape* first = soleShape(kept.back(), ink);
                    const InkShape* second = soleShape(glyph, ink);
                    if (first && second && ticksOfOneMark(*first, *second)) {
                        kept.back().box = kept.back().box.united(glyph.box);
                        continue;
                    }
                }
                kept.push_back(glyph);
            }
            if (kept.size() == word.glyphs.size())
                continue;
            word.text.clear();
            for (const GlyphBox& glyph : kept)
                word.text += glyph.text;
            word.glyphs = std::move(kept);
        }
    }
}

}  // namespace ZantrelReading
