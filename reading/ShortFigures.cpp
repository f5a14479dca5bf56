/*
 * Finds figures whose ink stands on the line's baseline but is shorter than its tall ink, measured
 * against shapes centred in the line, then takes letters for those places from a solo reading of
 * the word.
 */
#include "reading/ShortFigures.h"

#include "reading/GlyphInk.h"

#include <algorithm>
#include <cmath>

namespace ZantrelReading {
namespace {

// A small letter stands about 0.7 of a figure's height, an ascender a little over a
// figure's; old-style figures, as short as small letters, are read the same alone.
constexpr double smallShare = 0.85;

bool isXHeightLetter(QChar c) { return QStringLiteral("acemnorsuvwxz").contains(c); }

}  // namespace

std::vector<qsizetype> shortFigures(const WordBox& word, const LineWords& line, const std::vector<InkShape>& shapes) {
    // Positions count glyph texts from the word's start, so they index the word's text only when
    // the glyphs spell it.
    if (std::none_of(word.text.begin(), word.text.end(), [](QChar c) { return c.isDigit(); }) || !glyphsSpell(word))
        return {};
    std::vector<const InkShape*> inLine;
    for (const InkShape& shape : shapes)
        if (line.box.contains(QRectF(shape.box).center()))
            inLine.push_back(&shape);
    const std::optional<BaselineInk> base = baselineInk(inLine);
    if (!base)
        return {};
    std::vector<qsizetype> found;
    qsizetype at = 0;
    for (const GlyphBox& glyph : word.glyphs) {
        if (glyph.text.size() == 1 && glyph.text.front().isDigit()) {
            const std::optional<GlyphInk> ink = inkOf(glyph, line.box, shapes);
            const int height = ink ? static_cast<int>(ink->bottom - ink->top) : 0;
            // With the line's tall height at 20, a figure on the baseline 16 pixels high counts;
            // one 17 high does not, as 0.85 × 20 is 17.
            if (ink && base->onBaseline(static_cast<int>(ink->bottom) - 1, height) && height < smallShare * base->tall)
                found.push_back(at);
        }
        at += glyph.text.size();
    }
    return found;
}

std::optional<QString> withShortFiguresRead(const QString& text, const std::vector<qsizetype>& at,
                                            const QString& alone) {
    if (at.empty() || alone.size() != text.size())
        return std::nullopt;
    QString read = text;
    for (const qsizetype p : at) {
        // One such place without an x-height letter in the solo reading rejects the whole word,
        // not only that figure.
        if (!isXHeightLetter(alone[p]))
            return std::nullopt;
        read[p] = alone[p];
    }
    return read;
}

}  // namespace ZantrelReading
