#include "reading/TableFinder.h"
#include "reading/TableFinderSteps.h"

#include <QHash>
#include <QPoint>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace ZantrelReading::TableFinder {

namespace {

// Light spreadsheet grid lines (#d4d4d4 on white) still count; faint zebra stripes do not.
constexpr int inkContrast = 32;
constexpr int shortestRule = 20;
constexpr int thickestRule = 6;

int backgroundLevel(const QImage& gray) {
    std::array<long, 256> histogram{};
    const int width = gray.width();
    for (int y = 0; y < gray.height(); ++y) {
        const uchar* line = gray.constScanLine(y);
        for (int x = 0; x < width; ++x)
            ++histogram[line[x]];
    }
    return static_cast<int>(std::max_element(histogram.begin(), histogram.end()) - histogram.begin());
}

struct Run {
    int across;  // the row of a horizontal run, the column of a vertical one
    int start;
    int end;     // one past the last pixel
};

struct OpenLine {
    int firstAcross;
    int lastAcross;
    int start;
    int end;
};

// Runs of ink along one direction, grouped across neighbouring rows (or columns) into
// lines; groups thicker than a rule (filled areas, big letters) are dropped.
template <class IsInk>
std::vector<Rule> linesAlong(int length, int breadth, const IsInk& isInk) {
    std::vector<Rule> rules;
    std::vector<OpenLine> open;
    auto close = [&](const OpenLine& line) {
        const int thickness = line.lastAcross - line.firstAcross + 1;
        if (thickness <= thickestRule)
            rules.push_back(Rule{(line.firstAcross + line.lastAcross + 1) / 2.0, double(line.start),
                                 double(line.end), thickness});
    };
    for (int across = 0; across <= breadth; ++across) {
        std::vector<Run> runs;
        if (across < breadth) {
            int along = 0;
            while (along < length) {
                if (!isInk(along, across)) {
                    ++along;
                    continue;
                }
                const int start = along;
                while (along < length && isInk(along, across))
                    ++along;
                if (along - start >= shortestRule)
                    runs.push_back(Run{across, start, along});
            }
        }
        std::vector<OpenLine> next;
        std::vector<bool> continued(open.size(), false);
        for (const Run& run : runs) {
            bool joined = false;
            for (std::size_t i = 0; i < open.size(); ++i) {
                OpenLine& line = open[i];
                const int overlap = std::min(line.end, run.end) - std::max(line.start, run.start);
                const int shorter = std::min(line.end - line.start, run.end - run.start);
                if (!continued[i] && overlap * 2 >= shorter) {
                    continued[i] = true;
                    next.push_back(OpenLine{line.firstAcross, across, std::min(line.start, run.start),
                                            std::max(line.end, run.end)});
                    joined = true;
                    break;
                }
            }
            if (!joined)
                next.push_back(OpenLine{across, across, run.start, run.end});
        }
        for (std::size_t i = 0; i < open.size(); ++i)
            if (!continued[i])
                close(open[i]);
        open = std::move(next);
    }
    std::stable_sort(rules.begin(), rules.end(), [](const Rule& a, const Rule& b) { return a.position < b.position; });
    return rules;
}

}  // namespace

Rulings findRulings(const QImage& picture) {
    if (picture.isNull())
        return {};
    const QImage gray = picture.convertToFormat(QImage::Format_Grayscale8);
    const int background = backgroundLevel(gray);
    auto ink = [&](int x, int y) { return std::abs(int(gray.constScanLine(y)[x]) - background) >= inkContrast; };
    Rulings rulings;
    rulings.horizontal = linesAlong(gray.width(), gray.height(), [&](int along, int across) { return ink(along, across); });
    rulings.vertical = linesAlong(gray.height(), gray.width(), [&](int along, int across) { return ink(across, along); });
    return rulings;
}

namespace detail {

Rulings withoutGlyphStrokes(const Rulings& rulings, const std::vector<TableWord>& words) {
    // Words of letters or figures, by the cells of a coarse grid their boxes cover, so each
    // rule is checked against the few words near its middle.
    std::vector<const TableWord*> lettered;
    double tallest = 1;
    for (const TableWord& word : words)
        if (std::any_of(word.text.begin(), word.text.end(), [](QChar c) { return c.isLetterOrNumber(); })) {
            lettered.push_back(&word);
            tallest = std::max(tallest, word.box.height());
        }
    if (lettered.empty())
        return rulings;
    const double cell = tallest;
    auto cellOf = [&](double x, double y) { return QPoint(int(std::floor(x / cell)), int(std::floor(y / cell))); };
    QMultiHash<QPoint, const TableWord*> grid;
    for (const TableWord* word : lettered) {
        const QPoint first = cellOf(word->box.left(), word->box.top());
        const QPoint last = cellOf(word->box.right(), word->box.bottom());
        for (int y = first.y(); y <= last.y(); ++y)
            for (int x = first.x(); x <= last.x(); ++x)
                grid.insert(QPoint(x, y), word);
    }
    // A rule stuck to a word may widen its box by a pixel or so, never by a rule's length.
    constexpr double slack = 1.5;
    auto inside = [&](QPointF from, QPointF to) {
        const QPoint middle = cellOf((from.x() + to.x()) / 2, (from.y() + to.y()) / 2);
        for (auto it = grid.constFind(middle); it != grid.cend() && it.key() == middle; ++it) {
            const QRectF box = (*it)->box.adjusted(-slack, -slack, slack, slack);
            if (box.left() <= from.x() && to.x() <= box.right() && box.top() <= from.y() && to.y() <= box.bottom())
                return true;
        }
        return false;
    };
    Rulings kept;
    for (const Rule& rule : rulings.horizontal)
        if (!inside(QPointF(rule.start, rule.position), QPointF(rule.end, rule.position)))
            kept.horizontal.push_back(rule);
    for (const Rule& rule : rulings.vertical)
        if (!inside(QPointF(rule.position, rule.start), QPointF(rule.position, rule.end)))
            kept.vertical.push_back(rule);
    return kept;
}

bool drawsAGrid(const Rulings& rulings) {
    constexpr double reach = 2;
    // A table's row rules all run from its left edge to its right one; the edges of a
    // gradient or of text on it stop wherever the colour does.
    std::vector<Rule> across = rulings.horizontal;
    std::sort(across.begin(), across.end(), [](const Rule& a, const Rule& b) {
        return a.start != b.start ? a.start < b.start : a.end < b.end;
    });
    for (std::size_t first = 0; first < across.size();) {
        std::size_t last = first;
        std::vector<double> rows{across[first].position};
        for (std::size_t k = first + 1; k < across.size() && across[k].start - across[first].start <= reach; ++k)
            if (std::abs(across[k].end - across[first].end) <= reach) {
                rows.push_back(across[k].position);
                last = k;
            }
        const double left = across[first].start;
        const double right = across[first].end;
        first = std::max(first + 1, last + 1);
        if (rows.size() < 4)
            continue;
        const auto [top, bottom] = std::minmax_element(rows.begin(), rows.end());
        // Its column rules run from the top rule to the bottom one, the outer two on its edges.
        int columns = 0;
        bool leftEdge = false;
        bool rightEdge = false;
        for (const Rule& down : rulings.vertical)
            if (down.position >= left - reach && down.position <= right + reach && down.start <= *top + reach &&
                down.end >= *bottom - reach) {
                ++columns;
                leftEdge = leftEdge || std::abs(down.position - left) <= reach + down.thickness;
                rightEdge = rightEdge || std::abs(down.position - right) <= reach + down.thickness;
            }
        if (columns >= 3 && leftEdge && rightEdge)
            return true;
    }
    return false;
}

}  // namespace detail

}  // namespace ZantrelReading::TableFinder
