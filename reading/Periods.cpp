#include "reading/Periods.h"

#include "reading/GlyphInk.h"

#include <cmath>
#include <optional>

namespace ZantrelReading {

bool standsAsDot(double top, double bottom, double width, const LineHeights& heights) {
    return width <= 1.5 * (bottom - top) && std::abs(bottom - heights.baseline) <= 0.15 * heights.xHeight &&
           heights.baseline - top <= 0.4 * heights.xHeight;
}

void restorePeriods(std::vector<LineWords>& lines, const std::vector<InkShape>& shapes) {
    for (LineWords& line : lines) {
        LazyLineHeights measured(line, shapes);
        for (WordBox& word : line.words) {
            if (!word.text.contains(u'-') || !glyphsSpell(word))
                continue;
            const std::optional<LineHeights>& heights = measured.get();
            if (!heights)
                break;
            qsizetype at = 0;
            for (GlyphBox& glyph : word.glyphs) {
                const std::optional<GlyphInk> ink =
                    glyph.text == u"-" ? inkOf(glyph, line.box, shapes) : std::nullopt;
                if (ink && standsAsDot(ink->top, ink->bottom, ink->width, *heights)) {
                    glyph.text = QStringLiteral(".");
                    word.text[at] = u'.';
                }
                at += glyph.text.size();
            }
        }
    }
}

}  // namespace ZantrelReading
