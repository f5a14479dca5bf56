#include "reading/Strokes.h"

#include "reading/Median.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ZantrelReading {
namespace {

// The leftmost and rightmost ink of each row of one shape.
struct RowSpan {
    int y, left, right;
};

// The rows of the 8-connected shape whose box is `box`: other glyphs' ink can reach into
// the box of an italic letter.
std::vector<RowSpan> shapeRows(const QImage& gray, int threshold, const QRect& box) {
    const int w = box.width();
    std::vector<int> label(static_cast<std::size_t>(w * box.height()), 0);
    const auto dark = [&](int x, int y) { return gray.constScanLine(y)[x] < threshold; };
    const auto at = [&](int x, int y) { return static_cast<std::size_t>((y - box.top()) * w + (x - box.left())); };
    std::vector<QPoint> stack;
    int next = 0;
    for (int x = box.left(); x <= box.right(); ++x) {
        if (!dark(x, box.top()) || label[at(x, box.top())] != 0)
            continue;
        ++next;
        QRect reach;
        stack.push_back({x, box.top()});
        label[at(x, box.top())] = next;
        while (!stack.empty()) {
            const QPoint p = stack.back();
            stack.pop_back();
            reach |= QRect(p, QSize(1, 1));
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const QPoint q(p.x() + dx, p.y() + dy);
                    if (box.contains(q) && dark(q.x(), q.y()) && label[at(q.x(), q.y())] == 0) {
                        label[at(q.x(), q.y())] = next;
                        stack.push_back(q);
                    }
                }
        }
        if (reach != box)
            continue;
        std::vector<RowSpan> rows;
        for (int y = box.top(); y <= box.bottom(); ++y) {
            std::optional<RowSpan> row;
            for (int x2 = box.left(); x2 <= box.right(); ++x2) {
                if (label[at(x2, y)] != next)
                    continue;
                if (!row)
                    row = RowSpan{y, x2, x2};
                row->right = x2;
            }
            if (row)
                rows.push_back(*row);
        }
        return rows;
    }
    return {};
}

// The lean that makes the shapes narrowest together: the middle of the leans within
// half a pixel of the least width, since a round letter is about as narrow over a range.
std::optional<double> narrowestLean(const std::vector<std::vector<RowSpan>>& shapes) {
    constexpr double from = -0.3, to = 0.9, step = 0.02;
    std::vector<std::pair<double, double>> widths;
    double least = std::numeric_limits<double>::max();
    for (double lean = from; lean <= to; lean += step) {
        double total = 0;
        for (const std::vector<RowSpan>& rows : shapes) {
            const double middle = (rows.front().y + rows.back().y) / 2.0;
            double left = std::numeric_limits<double>::max(), right = std::numeric_limits<double>::lowest();
            for (const RowSpan& row : rows) {
                const double shift = lean * (row.y - middle);
                left = std::min(left, row.left + shift);
                right = std::max(right, row.right + shift);
            }
            total += right - left;
        }
        widths.emplace_back(lean, total);
        least = std::min(least, total);
    }
    if (widths.empty())
        return std::nullopt;
    double low = to, high = from;
    for (const auto& [lean, width] : widths)
        if (width <= least + 0.5) {
            low = std::min(low, lean);
            high = std::max(high, lean);
        }
    return (low + high) / 2.0;
}

// Fewer rows than this leave a stroke's lean to a pixel's rounding.
constexpr int leastRows = 6;

// An italic "l" leans with its letters, about 0.2; a slash leans 0.17 to 0.4 further
// than the letters beside it, upright or italic.
constexpr double ellLeanMargin = 0.12;

// A word of upright letters has no "l" to read as a slash.
constexpr double italicLean = 0.08;

struct RowInk {
    int left = 0;
    int right = 0;
};

std::optional<RowInk> rowInk(const QImage& gray, int threshold, const QRect& box, int y) {
    const uchar* line = gray.constScanLine(y);
    std::optional<RowInk> ink;
    for (int x = box.left(); x <= box.right(); ++x) {
        if (line[x] >= threshold)
            continue;
        if (!ink)
            ink = RowInk{x, x};
        ink->right = x;
    }
    return ink;
}

}  // namespace

bool isSerifedEll(const QImage& gray, int threshold, const QRect& box) {
    const QRect area = box & gray.rect();
    // Too few rows to tell a serif from the stem's anti-aliased end.
    if (area.height() < 7)
        return false;
    std::vector<std::optional<RowInk>> rows;
    for (int y = area.top(); y <= area.bottom(); ++y)
        rows.push_back(rowInk(gray, threshold, area, y));
    const int h = area.height();
    std::vector<int> lefts, rights;
    for (int r = 3 * h / 10; r <= 7 * h / 10; ++r)
        if (rows[static_cast<std::size_t>(r)]) {
            lefts.push_back(rows[static_cast<std::size_t>(r)]->left);
            rights.push_back(rows[static_cast<std::size_t>(r)]->right);
        }
    if (lefts.size() < 2)
        return false;
    const int stemLeft = medianOf(lefts);
    const int stemRight = medianOf(rights);
    // A stem, not a bowl: the middle rows are narrow.
    if (stemRight - stemLeft + 1 > area.width() / 2)
        return false;
    // The serif reaches a clear pixel beyond the stem's anti-aliased edge, at the top:
    // the foot of an "L" stands at the bottom.
    bool leftAtTop = false;
    bool rightAtTop = false;
    for (int r = 0; r < std::max(1, h / 4); ++r) {
        const auto& row = rows[static_cast<std::size_t>(r)];
        leftAtTop = leftAtTop || (row && row->left <= stemLeft - 2);
        rightAtTop = rightAtTop || (row && row->right > stemRight);
    }
    return leftAtTop && !rightAtTop;
}

bool isEvenStroke(const QImage& gray, const QRect& box) {
    std::vector<int> rows;
    for (int y = box.top() + 1; y < box.bottom(); ++y) {
        int ink = 0;
        for (int x = box.left(); x <= box.right(); ++x)
            ink += 255 - gray.constScanLine(y)[x];
        rows.push_back(ink);
    }
    if (rows.size() < 3)
        return false;
    const int middle = medianOf(rows);
    return *std::min_element(rows.begin(), rows.end()) >= 0.6 * middle;
}

std::optional<double> inkLean(const QImage& gray, int threshold, const QRect& box) {
    const QRect area = box & gray.rect();
    if (area != box || box.height() < leastRows)
        return std::nullopt;
    std::vector<RowSpan> rows = shapeRows(gray, threshold, box);
    if (rows.empty())
        return std::nullopt;
    return narrowestLean({std::move(rows)});
}

bool leansAsLetters(const QImage& gray, int threshold, const QRect& stroke, const std::vector<QRect>& letters) {
    std::vector<std::vector<RowSpan>> shapes;
    for (const QRect& box : letters) {
        if (box.height() < leastRows || box != (box & gray.rect()))
            continue;
        // Empty for a letter of more than one shape.
        std::vector<RowSpan> rows = shapeRows(gray, threshold, box);
        if (!rows.empty())
            shapes.push_back(std::move(rows));
    }
    const double letterLean = shapes.size() >= 2 ? narrowestLean(shapes).value_or(0.0) : 0.0;
    const std::optional<double> lean = inkLean(gray, threshold, stroke);
    return lean && letterLean >= italicLean && *lean <= letterLean + ellLeanMargin;
}

}  // namespace ZantrelReading
