/*
 * Turns a glyph's box into a grid of ground and ink with a one-cell ground frame, and flood-fills
 * the ground into regions. Regions that never reach the frame are the holes the ink closes.
 * `closesStackedHoles` then asks whether two such holes sit one above the other across the glyph's
 * middle. The grid from `glyphCells` is what `holesOf` and `closesStackedHoles` read.
 */
#include "reading/GlyphHoles.h"

#include <algorithm>
#include <utility>

namespace ZantrelReading {

std::optional<GlyphCells> glyphCells(const QImage& band, int threshold, const QRect& box) {
    // Boxes under 6 rows or 3 columns are refused, and so are boxes reaching off the band, which
    // keeps the scan lines below in range.
    if (box.height() < 6 || box.width() < 3 || !band.rect().contains(box))
        return std::nullopt;
    // Two extra columns and rows form the frame; every cell starts as ground, so the frame stays
    // ground and the box is copied in at an offset of one.
    GlyphCells cells{box.width() + 2, box.height() + 2, {}};
    cells.ground.assign(static_cast<std::size_t>(cells.width * cells.height), 1);
    for (int y = 0; y < box.height(); ++y) {
        const uchar* line = band.constScanLine(box.top() + y) + box.left();
        for (int x = 0; x < box.width(); ++x)
            cells.ground[static_cast<std::size_t>((y + 1) * cells.width + x + 1)] = line[x] >= threshold ? 1 : 0;
    }
    return cells;
}

std::vector<Hole> holesOf(const GlyphCells& cells) {
    std::vector<int> label(cells.ground.size(), -1);
    std::vector<Hole> spans;
    std::vector<bool> open;
    // Each ground cell not yet labelled starts a new region, filled from an explicit stack through
    // its four side neighbours.
    for (std::size_t start = 0; start < cells.ground.size(); ++start) {
        if (!cells.ground[start] || label[start] >= 0)
            continue;
        const int id = static_cast<int>(spans.size());
        // `top` starts at the grid's height and `bottom` at -1, so the region's first cell sets
        // both.
        spans.push_back({cells.height, -1, 0});
        open.push_back(false);
        std::vector<std::size_t> stack{start};
        label[start] = id;
        while (!stack.empty()) {
            const std::size_t at = stack.back();
            stack.pop_back();
            const int x = static_cast<int>(at) % cells.width;
            const int y = static_cast<int>(at) / cells.width;
            spans.back().top = std::min(spans.back().top, y);
            spans.back().bottom = std::max(spans.back().bottom, y);
            ++spans.back().cells;
            // A region touching the frame is the ground outside the glyph. Since the frame is one
            // connected ring of ground, all outside ground joins that one region.
            if (x == 0 || y == 0 || x == cells.width - 1 || y == cells.height - 1)
                open.back() = true;
            for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
                const int nx = x + dx;
                const int ny = y + dy;
                if (nx < 0 || ny < 0 || nx >= cells.width || ny >= cells.height)
                    continue;
                const auto next = static_cast<std::size_t>(ny * cells.width + nx);
                if (cells.ground[next] && label[next] < 0) {
                    label[next] = id;
                    stack.push_back(next);
                }
            }
        }
    }
    std::vector<Hole> holes;
    for (std::size_t i = 0; i < spans.size(); ++i)
        if (!open[i])
            holes.push_back(spans[i]);
    return holes;
}

bool closesStackedHoles(const GlyphCells& cells, int ratio) {
    std::vector<Hole> holes = holesOf(cells);
    if (holes.size() != 2)
        return false;
    std::sort(holes.begin(), holes.end(), [](const Hole& a, const Hole& b) { return a.top < b.top; });
    // With a frame 14 rows high the middle is row 7: the upper hole must start above it and the
    // lower hole end below it.
    const int middle = cells.height / 2;
    const int smaller = std::min(holes[0].cells, holes[1].cells);
    const int larger = std::max(holes[0].cells, holes[1].cells);
    // The holes must not share a row. With a ratio of 3, holes of 10 and 30 cells pass, while 10
    // and 31 fail.
    return holes[0].bottom < holes[1].top && holes[0].top < middle && holes[1].bottom > middle &&
           ratio * smaller >= larger;
}

}  // namespace ZantrelReading
