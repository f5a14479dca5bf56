#include "reading/CellDashes.h"

#include "reading/InkGrid.h"
#include "reading/Median.h"

#include <algorithm>
#include <cmath>

namespace ZantrelReading {
namespace {

// A long dash spans its cell, its ink reaching the cell's edges; less than this share of
// a cell is a hyphen's stroke.
constexpr double longDashCover = 0.9;
// Hyphens of one font and size are this alike in width, or a pixel.
constexpr double sameWidthShare = 0.15;

bool isLongDash(const QString& text) {
    return text.size() == 1 && (text.front() == QChar(0x2013) || text.front() == QChar(0x2014));
}

// The glyph's ink when it is one flat stroke; nothing otherwise.
std::optional<QRect> strokeOf(const GlyphBox& glyph, const InkGrid& ink) {
    const std::vector<const InkShape*> under = ink.centredIn(glyph.box);
    if (under.size() != 1 || under.front()->box.width() < 2 * under.front()->box.height())
        return std::nullopt;
    return under.front()->box;
}

bool weighedAsHyphen(const GlyphBox& glyph) {
    return std::any_of(glyph.choices.begin(), glyph.choices.end(),
                       [](const Platform::Recognition::SymbolChoice& choice) { return choice.text == u"-"; });
}

}  // namespace

void shortenCellDashes(std::vector<LineWords>& lines, const std::vector<InkShape>& shapes, std::optional<double> cell) {
    if (!cell)
        return;
    const InkGrid ink(shapes);
    std::vector<double> hyphens;
    for (const LineWords& line : lines)
        for (const WordBox& word : line.words)
            for (const GlyphBox& glyph : word.glyphs)
                if (glyph.text == u"-")
                    if (const std::optional<QRect> stroke = strokeOf(glyph, ink); stroke && stroke->width() < *cell)
                        hyphens.push_back(stroke->width());
    // Without a hyphen of the page's own to hold it to, a stroke short of its cell is one.
    const double hyphen = hyphens.empty() ? 0 : medianOf(std::move(hyphens));
    const auto hyphenWide = [&](double width) {
        if (hyphen > 0)
            return std::abs(width - hyphen) <= std::max(1.0, sameWidthShare * hyphen);
        return width < longDashCover * *cell;
    };
    for (LineWords& line : lines)
        for (WordBox& word : line.words) {
            QString spelled;
            for (const GlyphBox& glyph : word.glyphs)
                spelled += glyph.text;
            if (spelled != word.text)
                continue;
            bool changed = false;
            for (GlyphBox& glyph : word.glyphs) {
                if (!isLongDash(glyph.text) || !weighedAsHyphen(glyph))
                    continue;
                const std::optional<QRect> stroke = strokeOf(glyph, ink);
                if (!stroke || !hyphenWide(stroke->width()))
                    continue;
                glyph.text = QStringLiteral("-");
                changed = true;
            }
            if (!changed)
                continue;
            word.text.clear();
            for (const GlyphBox& glyph : word.glyphs)
                word.text += glyph.text;
        }
}

}  // namespace ZantrelReading
