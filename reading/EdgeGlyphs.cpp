#include "reading/EdgeGlyphs.h"

#include "reading/MonospaceSpacing.h"

#include <algorithm>
#include <cmath>

namespace ZantrelReading {
namespace {

// A glyph cut by the edge has its ink up to the last column or so.
constexpr double edgeReach = 1.5;
// A line's own cell differs from the page's by rounding only.
constexpr double cellAgreement = 0.05;
// Fewer glyphs than this cannot place a grid.
constexpr std::size_t fewestPairs = 6;
// A glyph's ink starts up to this far into its cell, or a little before it.
constexpr double inkIntoCell = 0.25;

// The line's glyph boxes left to right; nothing when they are out of order or empty.
std::vector<QRectF> glyphBoxes(const LineWords& line) {
    std::vector<QRectF> boxes;
    for (const WordBox& word : line.words) {
        if (word.glyphs.empty())
            return {};
        for (const GlyphBox& glyph : word.glyphs) {
            if (!(glyph.box.width() > 0) || (!boxes.empty() && !(centre(glyph.box) > centre(boxes.back()))))
                return {};
            boxes.push_back(glyph.box);
        }
    }
    return boxes;
}

// The cells the boxes stand on, about `cell` wide; the last box, which may be cut, is left out.
std::optional<CellGrid> gridOf(std::vector<QRectF> boxes, double cell) {
    if (boxes.size() < fewestPairs + 2)
        return std::nullopt;
    boxes.pop_back();
    const std::optional<CellGrid> grid = lineGrid(boxes, cell);
    if (!grid || std::abs(grid->width - cell) > cellAgreement * cell)
        return std::nullopt;
    return grid;
}

}  // namespace

void dropEdgeGlyphs(std::vector<LineWords>& lines, int width, std::optional<double> cell) {
    const auto atEdge = [&](const LineWords& line) {
        return !line.words.empty() && !line.words.back().glyphs.empty() &&
               line.words.back().glyphs.back().box.right() >= width - edgeReach;
    };
    if (!cell || std::none_of(lines.begin(), lines.end(), atEdge))
        return;
    const double pageCell = *cell;
    bool emptied = false;
    for (LineWords& line : lines) {
        if (!atEdge(line))
            continue;
        const std::optional<CellGrid> grid = gridOf(glyphBoxes(line), pageCell);
        if (!grid)
            continue;
        // Trailing glyphs are dropped while their cells' middles lie past the edge.
        while (!line.words.empty()) {
            WordBox& word = line.words.back();
            const GlyphBox& last = word.glyphs.back();
            const double column = std::lround((last.box.left() - grid->origin) / grid->width + inkIntoCell);
            const double middle = grid->origin + column * grid->width;
            if (middle < width || !word.text.endsWith(last.text))
                break;
            word.text.chop(last.text.size());
            word.glyphs.pop_back();
            if (word.glyphs.empty() || word.text.isEmpty()) {
                line.words.pop_back();
                continue;
            }
            word.box.setRight(word.glyphs.back().box.right());
        }
        emptied = emptied || line.words.empty();
    }
    if (emptied)
        std::erase_if(lines, [](const LineWords& line) { return line.words.empty(); });
}

}  // namespace ZantrelReading
