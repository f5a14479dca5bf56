#pragma once

// The clear strips that run down consecutive lines between their words. A list view or a
// compact grid sets its columns apart by little more than a word space, so the width of
// one gap cannot tell a cell boundary from a space; the strip shared by the rows can: the
// words on one side of it line up, as a column's cells do.

#include "reading/TableFinder.h"

#include <vector>

namespace ZantrelReading::TableFinder::detail {

struct Gutter {
    double left = 0;
    double right = 0;
    // The first and last of the lines it runs down, by index.
    std::size_t firstLine = 0;
    std::size_t lastLine = 0;
    // What lines up beside it: the left edges of the words after it, the right edges of
    // those before it, or the middles of those after it (figures centred in a column).
    enum class Edge { starts, ends, middles };
    Edge lining = Edge::starts;
    double at = 0;
    double tolerance = 0;
};

// The gutters of `lines` (top to bottom, each left to right, as visualLines gives them),
// where `unit` is the height of a line of text.
std::vector<Gutter> guttersOf(const std::vector<std::vector<const TableWord*>>& lines, double unit);

// Whether the gap in line `line` from `gapLeft` to the word `after` lies over one of the
// gutters, with the words beside it lined up as the column's are.
bool atGutter(const std::vector<Gutter>& gutters, std::size_t line, double gapLeft, const QRectF& after);

}  // namespace ZantrelReading::TableFinder::detail
