/*
 * Sorts characters by the height their ink should have and checks a lone unsure character against
 * the one ink shape beneath it, measured against the x-height that `lineHeights` finds in the
 * line's other glyphs. When the ink disagrees with the reading, `contradictedHeight` gives the
 * ink's height. `fitsInkHeight` then judges whether the glyph read again alone may replace the
 * word.
 */
#include "reading/GlyphHeights.h"

#include "reading/GlyphInk.h"
#include "reading/SingleGlyphs.h"

#include <algorithm>

namespace ZantrelReading {
namespace {

// A reading this sure stands whatever its ink.
constexpr float unsureBelow = 0.6f;
// Read again alone, the glyph need not be sure, only surer, and of the ink's height.
constexpr float likelyGlyph = 0.5f;

}  // namespace

std::optional<GlyphHeight> heightOf(QChar c) {
    // Capitals count as tall only below 0x80, so accented and non-Latin capitals give nothing.
    if (c.isDigit() || (c.isUpper() && c.unicode() < 0x80) || QStringView(u"bdfhkl").contains(c))
        return GlyphHeight::tall;
    if (QStringView(u"acemnorsuvwxz").contains(c))
        return GlyphHeight::small;
    return std::nullopt;
}

std::optional<GlyphHeight> contradictedHeight(const WordBox& word, const LineWords& line,
                                              const std::vector<InkShape>& shapes, int pictureHeight) {
    const QString text = word.text.trimmed();
    // Only single characters are judged, and only when read below 0.6.
    if (text.size() != 1 || word.confidence >= unsureBelow)
        return std::nullopt;
    const std::optional<GlyphHeight> read = heightOf(text.front());
    if (!read)
        return std::nullopt;
    const std::optional<LineHeights> heights = lineHeights(line, shapes);
    if (!heights)
        return std::nullopt;
    const double xHeight = heights->xHeight;
    const InkShape* only = onlyShapeUnder(word, shapes, pictureHeight);
    if (only == nullptr)
        return std::nullopt;
    // Between the two the ink is left to the reading.
    const double height = only->box.height();
    // With an x-height of 10, ink 12 high is tall, 10 small, and 11 says nothing.
    const std::optional<GlyphHeight> ink = height >= 1.15 * xHeight  ? std::optional(GlyphHeight::tall)
                                           : height <= 1.05 * xHeight ? std::optional(GlyphHeight::small)
                                                                     : std::nullopt;
    if (!ink || ink == read)
        return std::nullopt;
    return ink;
}

bool fitsInkHeight(const WordBox& word, const WordBox& reading, GlyphHeight ink) {
    const QString text = reading.text.trimmed();
    // The new reading must reach 0.5 and also beat the word's own confidence.
    return text.size() == 1 && text.front().isLetterOrNumber() && heightOf(text.front()) == ink &&
           reading.confidence >= likelyGlyph && reading.confidence > word.confidence;
}

}  // namespace ZantrelReading
