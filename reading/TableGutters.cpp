#include "reading/TableGutters.h"

#include "reading/Median.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace ZantrelReading::TableFinder::detail {

namespace {

// In line heights: the narrowest strip that still parts two columns,
constexpr double narrowest = 0.1;
// and how far the edges of words lined up in a column may stray; the middle of a word
// strays further, as both its edges do.
constexpr double straying = 0.2;
constexpr double middleStraying = 0.3;
// The cells before a gutter end at different places, so some rows leave at least this
// much more room at it than the row that leaves the least, and half a line height at
// least; word spaces stacked in running text are about as wide as each other.
constexpr double uneven = 1.5;
constexpr double roomiest = 0.5;
// A gutter runs down at least this many lines with words on both sides of it.
constexpr std::size_t fewestRows = 3;
// Lines in a row that stop short of a gutter before it ends; this keeps the gutters open
// at once, and so the work for each line, few.
constexpr std::size_t shortRows = 8;

// One line's gap over a gutter: the words on either side.
struct Side {
    QRectF before;
    QRectF after;
};

struct Open {
    double left = 0;
    double right = 0;
    std::size_t firstLine = 0;
    std::size_t lastLine = 0;
    std::vector<Side> sides;
    // Lines whose ink runs over it between lines that leave it clear: a cell over two
    // columns, or two figures the recognizer took for one word.
    std::size_t crossings = 0;
    bool crossed = false;
    std::size_t unreached = 0;
};

// The value `values` lie within `tolerance` of: every one of them when `every`, else most.
std::optional<double> linedUp(const std::vector<double>& values, double tolerance, bool every) {
    const double middle = medianOf(values);
    const auto near = std::count_if(values.begin(), values.end(),
                                    [&](double value) { return std::abs(value - middle) <= tolerance; });
    const auto count = static_cast<std::ptrdiff_t>(values.size());
    if (near < static_cast<std::ptrdiff_t>(fewestRows) || (every ? near < count : 4 * near < 3 * count))
        return std::nullopt;
    return middle;
}

// The gutter, when its lines show a column's edge beside it. Words of one width line up
// at both edges (a river of spaces between equal words, or fixed-width text), which shows
// no column.
std::optional<Gutter> gutterOf(const Open& open, double unit) {
    if (open.sides.size() < fewestRows || 4 * open.crossings > open.sides.size())
        return std::nullopt;
    std::vector<double> gaps;
    for (const Side& side : open.sides)
        gaps.push_back(side.after.left() - side.before.right());
    const double least = *std::min_element(gaps.begin(), gaps.end());
    if (*std::max_element(gaps.begin(), gaps.end()) < std::max(uneven * least, roomiest * unit))
        return std::nullopt;
    // Figures set right in fixed-width text (a terminal's calendar) leave one space at
    // most of their rows; a column set right leaves more room at most rows than at its
    // widest cell's.
    const bool roomyMostly = medianOf(gaps) >= uneven * least;
    std::vector<double> endsBefore, startsBefore, startsAfter, endsAfter, middlesAfter;
    for (const Side& side : open.sides) {
        endsBefore.push_back(side.before.right());
        startsBefore.push_back(side.before.left());
        startsAfter.push_back(side.after.left());
        endsAfter.push_back(side.after.right());
        middlesAfter.push_back(side.after.center().x());
    }
    const double tolerance = straying * unit;
    Gutter gutter{open.left, open.right, open.firstLine, open.lastLine, Gutter::Edge::starts, 0, tolerance};
    // Every line lined up at one edge settles it; most of them only when no other edge
    // lines up as well.
    for (const bool every : {true, false}) {
        const auto starts = linedUp(startsAfter, tolerance, every);
        const auto endsAfterLinedUp = linedUp(endsAfter, tolerance, every);
        if (starts && !endsAfterLinedUp && (every || roomyMostly)) {
            gutter.at = *starts;
            return gutter;
        }
        if (const auto ends = linedUp(endsBefore, tolerance, every);
            ends && roomyMostly && !linedUp(startsBefore, tolerance, every)) {
            gutter.lining = Gutter::Edge::ends;
            gutter.at = *ends;
            return gutter;
        }
        // Middles line up by chance more often than edges: every line must show them.
        const double middleTolerance = middleStraying * unit;
        const auto middles = every ? linedUp(middlesAfter, middleTolerance, true) : std::nullopt;
        if (middles && !starts && !endsAfterLinedUp) {
            gutter.lining = Gutter::Edge::middles;
            gutter.at = *middles;
            gutter.tolerance = middleTolerance;
            return gutter;
        }
    }
    return std::nullopt;
}

}  // namespace

std::vector<Gutter> guttersOf(const std::vector<std::vector<const TableWord*>>& lines, double unit) {
    std::vector<Gutter> gutters;
    std::vector<Open> open;
    auto close = [&](const Open& gutter) {
        if (const auto found = gutterOf(gutter, unit))
            gutters.push_back(*found);
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::vector<const TableWord*>& line = lines[i];
        if (line.empty())
            continue;
        const double lineLeft = line.front()->box.left();
        double lineRight = lineLeft;
        const TableWord* widest = line.front();
        std::vector<Side> gaps;
        for (std::size_t k = 0; k < line.size(); ++k) {
            if (k > 0 && line[k]->box.left() - lineRight >= narrowest * unit)
                gaps.push_back(Side{widest->box, line[k]->box});
            if (line[k]->box.right() >= lineRight) {
                lineRight = line[k]->box.right();
                widest = line[k];
            }
        }
        // Both the open gutters and the gaps run left to right: one walk pairs them.
        std::vector<Open> next;
        // Gutters as they stood before this line narrowed them: a short header leaves one
        // wide gap over the gutters of two columns, and each column's gutter runs up
        // through it.
        std::vector<Open> narrowed;
        std::vector<bool> gapTaken(gaps.size(), false);
        std::size_t g = 0;
        for (Open& gutter : open) {
            if (gutter.right <= lineLeft || gutter.left >= lineRight) {
                // A short row (empty cells at its end) neither crosses nor supports it.
                if (++gutter.unreached > shortRows)
                    close(gutter);
                else
                    next.push_back(std::move(gutter));
                continue;
            }
            gutter.unreached = 0;
            while (g < gaps.size() && gaps[g].after.left() <= gutter.left)
                ++g;
            const bool over = g < gaps.size() && gaps[g].before.right() < gutter.right;
            const double left = over ? std::max(gutter.left, gaps[g].before.right()) : 0;
            const double right = over ? std::min(gutter.right, gaps[g].after.left()) : 0;
            if (!over || right - left < narrowest * unit) {
                // One line may run over it; a second in a row ends it.
                if (gutter.crossed) {
                    close(gutter);
                } else {
                    gutter.crossed = true;
                    next.push_back(std::move(gutter));
                }
                continue;
            }
            if (gutter.crossed) {
                ++gutter.crossings;
                gutter.crossed = false;
            }
            gapTaken[g] = true;
            if (left > gutter.left || right < gutter.right)
                narrowed.push_back(gutter);
            gutter.left = left;
            gutter.right = right;
            gutter.lastLine = i;
            gutter.sides.push_back(gaps[g]);
            next.push_back(std::move(gutter));
        }
        for (std::size_t k = 0; k < gaps.size(); ++k) {
            if (gapTaken[k])
                continue;
            const double left = gaps[k].before.right();
            const double right = gaps[k].after.left();
            const auto wider = std::find_if(narrowed.begin(), narrowed.end(), [&](const Open& gutter) {
                return gutter.left <= left && right <= gutter.right;
            });
            Open gutter = wider != narrowed.end() ? *wider : Open{left, right, i, i, {}};
            gutter.left = left;
            gutter.right = right;
            gutter.lastLine = i;
            gutter.sides.push_back(gaps[k]);
            next.push_back(std::move(gutter));
        }
        std::sort(next.begin(), next.end(), [](const Open& a, const Open& b) { return a.left < b.left; });
        open = std::move(next);
    }
    for (const Open& gutter : open)
        close(gutter);
    return gutters;
}

bool atGutter(const std::vector<Gutter>& gutters, std::size_t line, double gapLeft, const QRectF& after) {
    return std::any_of(gutters.begin(), gutters.end(), [&](const Gutter& gutter) {
        const double side = gutter.lining == Gutter::Edge::starts ? after.left()
                            : gutter.lining == Gutter::Edge::ends ? gapLeft
                                                                  : after.center().x();
        return line >= gutter.firstLine && line <= gutter.lastLine && gapLeft <= gutter.left &&
               after.left() >= gutter.right && std::abs(side - gutter.at) <= gutter.tolerance;
    });
}

}  // namespace ZantrelReading::TableFinder::detail
