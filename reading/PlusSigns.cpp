/*
 * Decides whether a glyph's ink is a plus sign. It measures the word's capital or figure height
 * with tallInkOf, then uses loneShape to pick the single ink shape centred in the glyph's columns
 * within the line's rows. That shape must fit the capitals' height and be roughly square. Ink is
 * then counted per row and per column, and the nearly full rows and the nearly full columns must
 * each form a thin band through the shape's middle.
 */
#include "reading/PlusSigns.h"

#include "reading/WordTallInk.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace ZantrelReading {
namespace {

// The one ink shape centred in the glyph's columns, within `rows`; nothing where there
// are none or several.
std::optional<QRect> loneShape(const GlyphSight& sight, const QRect& rows) {
    const QRectF& box = sight.glyph->box;
    std::optional<QRect> found;
    for (const InkShape& shape : sight.shapes) {
        const QPointF centre = QRectF(shape.box).center();
        if (centre.x() < box.left() || centre.x() > box.right() || centre.y() < rows.top() || centre.y() > rows.bottom())
            continue;
        // A second centred shape means the glyph is more than one piece of ink, so no cross is
        // taken.
        if (found)
            return std::nullopt;
        found = shape.box;
    }
    return found;
}

}  // namespace

bool plusCross(const GlyphSight& sight) {
    if (!sight.glyph)
        return false;
    const QImage& gray = sight.gray;
    // The line's rows, widened to the glyph and clipped to the image so every scan line read below
    // exists.
    const QRect lineRows = sight.line.box.toAlignedRect().united(sight.glyph->box.toAlignedRect()) & gray.rect();
    const std::optional<InkRows> capitals = tallInkOf(sight.word, sight.glyph, gray, sight.threshold, lineRows);
    if (!capitals || capitals->height() < 6)
        return false;
    const double tall = capitals->height();
    const std::optional<QRect> cross = loneShape(sight, lineRows);
    // Within the capitals' height (a "t" or "f" rises past it in some faces), about as wide as tall.
    const double slack = std::max(1.0, 0.1 * tall);
    // Example: capitals 20 rows tall give a slack of 2 pixels; a 10-row cross may then be 6 to 16
    // pixels wide.
    if (!cross || cross->bottom() > capitals->bottom + slack || cross->top() < capitals->top - slack ||
        cross->height() < 5 || cross->width() < 0.6 * cross->height() || cross->width() > 1.6 * cross->height())
        return false;
    std::vector<int> rowInk(static_cast<std::size_t>(cross->height()), 0);
    std::vector<int> columnInk(static_cast<std::size_t>(cross->width()), 0);
    for (int y = cross->top(); y <= cross->bottom(); ++y) {
        const uchar* line = gray.constScanLine(y);
        for (int x = cross->left(); x <= cross->right(); ++x)
            if (line[x] < sight.threshold) {
                ++rowInk[static_cast<std::size_t>(y - cross->top())];
                ++columnInk[static_cast<std::size_t>(x - cross->left())];
            }
    }
    // The middle of the rows (or columns) inked nearly all across: the bar (or the stem).
    const auto fullMiddle = [](const std::vector<int>& ink, int across) -> std::optional<double> {
        std::vector<std::size_t> full;
        for (std::size_t i = 0; i < ink.size(); ++i)
            if (ink[i] >= 0.8 * across)
                full.push_back(i);
        // Full rows must form a narrow band: with 12 rows, at most 4 may be nearly all inked; the
        // band's midpoint is returned.
        if (full.empty() || full.back() - full.front() + 1 > std::max<std::size_t>(2, ink.size() / 3))
            return std::nullopt;
        return (static_cast<double>(full.front()) + static_cast<double>(full.back())) / 2;
    };
    const std::optional<double> bar = fullMiddle(rowInk, cross->width());
    const std::optional<double> stem = fullMiddle(columnInk, cross->height());
    // Example: with height 11 the centre is row 5, and a bar anywhere from 3.68 to 6.32 passes.
    const auto central = [](double at, int length) { return std::abs(at - (length - 1) / 2.0) <= 0.12 * length; };
    return bar && stem && central(*bar, cross->height()) && central(*stem, cross->width());
}

}  // namespace ZantrelReading
