#include "reading/DashRuns.h"

#include "reading/BoxGrid.h"
#include "reading/GlyphInk.h"
#include "reading/Median.h"
#include "reading/MonospaceSpacing.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <set>
#include <utility>

namespace ZantrelReading {

namespace {

// What the recognizer makes of a row's dashes, or of the stroke a "+" leaves across it
// once the row is erased: marks, and in a longer run of them at most one stray glyph
// ("$--------").
bool isRowMark(const WordBox& word) {
    const QString text = word.text.trimmed();
    const auto others = std::count_if(text.begin(), text.end(), [](QChar c) {
        return !QStringView(u"-\u2010\u2011\u2012\u2013\u2014\u2015_=+~|\u00a6").contains(c);
    });
    return !text.isEmpty() && (others == 0 || (others == 1 && text.size() >= 4));
}

// One bar of a row: flat pieces side by side, no more than a joint or an empty cell apart.
struct Bar {
    std::vector<QRectF> pieces;
    QRectF span;
};

std::vector<Bar> barsOf(std::vector<QRectF> flat, double cell) {
    std::sort(flat.begin(), flat.end(), [](const QRectF& a, const QRectF& b) { return a.left() < b.left(); });
    std::vector<bool> used(flat.size(), false);
    std::vector<Bar> bars;
    for (std::size_t i = 0; i < flat.size(); ++i) {
        if (used[i])
            continue;
        Bar bar{{flat[i]}, flat[i]};
        for (std::size_t j = i + 1; j < flat.size() && flat[j].left() - bar.span.right() <= 2 * cell; ++j) {
            if (used[j] || flat[j].top() > bar.span.bottom() + 1 || flat[j].bottom() < bar.span.top() - 1)
                continue;
            used[j] = true;
            bar.pieces.push_back(flat[j]);
            bar.span = bar.span.united(flat[j]);
        }
        // Shorter than two dashes is no row.
        if (bar.span.width() >= 1.5 * cell)
            bars.push_back(std::move(bar));
    }
    return bars;
}

// A row of one bar, or of two one above the other ("====").
struct DashRow {
    Bar upper;
    std::optional<Bar> lower;

    QRectF span() const { return lower ? upper.span.united(lower->span) : upper.span; }
};

std::vector<DashRow> rowsOf(std::vector<Bar> bars, double glyph) {
    std::sort(bars.begin(), bars.end(), [](const Bar& a, const Bar& b) { return a.span.top() < b.span.top(); });
    std::vector<bool> paired(bars.size(), false);
    std::vector<DashRow> rows;
    for (std::size_t i = 0; i < bars.size(); ++i) {
        if (paired[i])
            continue;
        DashRow row{bars[i], std::nullopt};
        for (std::size_t j = i + 1; j < bars.size() && bars[j].span.top() - bars[i].span.bottom() <= 0.4 * glyph; ++j) {
            const QRectF& a = bars[i].span;
            const QRectF& b = bars[j].span;
            const double overlap = std::min(a.right(), b.right()) - std::max(a.left(), b.left());
            if (paired[j] || b.top() <= a.bottom() + 1 || overlap < 0.5 * std::min(a.width(), b.width()))
                continue;
            paired[j] = true;
            row.lower = bars[j];
            break;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

struct Placed {
    std::size_t line = 0;
    std::size_t word = 0;
};

// The page's words filed by place, each once.
class PlacedWords {
public:
    PlacedWords(const std::vector<LineWords>& lines, double glyph) : lines_(lines), grid_(std::max(4.0, 2 * glyph)) {
        for (std::size_t l = 0; l < lines.size(); ++l)
            for (std::size_t w = 0; w < lines[l].words.size(); ++w) {
                grid_.insert(static_cast<int>(placed_.size()), lines[l].words[w].box.toAlignedRect());
                placed_.push_back({l, w});
            }
    }
    std::vector<Placed> near(const QRectF& area) const {
        std::vector<Placed> found;
        for (const int id : grid_.near(area.toAlignedRect()))
            found.push_back(placed_[static_cast<std::size_t>(id)]);
        return found;
    }
    const WordBox& word(const Placed& at) const { return lines_[at.line].words[at.word]; }

private:
    const std::vector<LineWords>& lines_;
    BoxGrid grid_;
    std::vector<Placed> placed_;
};

// A line of the block around a row: its baseline and x-height.
struct BlockLine {
    std::size_t index = 0;
    double baseline = 0;
    double xHeight = 0;
};

std::optional<BlockLine> blockLine(const std::vector<LineWords>& lines, std::size_t index, const ShapeRows& rows,
                                   double glyph) {
    const LineWords& line = lines[index];
    if (std::all_of(line.words.begin(), line.words.end(), isRowMark))
        return std::nullopt;
    std::optional<LineHeights> heights = lineHeights(line, rows);
    if (!heights)
        heights = tallHeights(line, rows);
    if (!heights)
        return std::nullopt;
    const double xHeight =
        heights->xHeight > 0 ? heights->xHeight : 0.7 * heights->capHeight.value_or(glyph / 0.7);
    return BlockLine{index, heights->baseline, xHeight};
}

// How far off its cell a fixed-width glyph's middle stands on average, in cells, at most.
constexpr double mostDrift = 0.07;

// The cells of the lines around a row, fitted over all their glyphs: a row is as long as
// the longest of them, and a cell a little off adds up along it. Nothing where their
// glyphs are not fixed-width.
std::optional<CellGrid> gridAround(const std::vector<const LineWords*>& around, double cell) {
    std::optional<CellGrid> seed;
    double widest = 0;
    for (const LineWords* line : around) {
        const std::optional<CellGrid> grid = lineGrid(allGlyphBoxes(*line), cell);
        if (grid && std::abs(grid->width - cell) <= sameCellShare * cell && line->box.width() > widest) {
            seed = grid;
            widest = line->box.width();
        }
    }
    if (!seed)
        return std::nullopt;
    std::vector<QPointF> middles;
    for (const LineWords* line : around)
        for (const QRectF& box : allGlyphBoxes(*line)) {
            const double at = (box.center().x() - seed->origin) / seed->width;
            if (box.width() <= 1.2 * seed->width && std::abs(at - std::round(at)) <= 0.25)
                middles.emplace_back(box.center().x(), std::round(at));
        }
    const std::optional<CellGrid> fitted = fittedGrid(middles);
    const std::optional<CellGrid> grid = fitted && std::abs(fitted->width - cell) <= sameCellShare * cell ? fitted : seed;
    // Fixed-width glyphs stand on their cells within a twentieth of a cell or so. A
    // proportional font's (the rows of a ruled table beside its rule) fit loose cells too,
    // but drift off them by a tenth of a cell and more.
    double drift = 0;
    std::size_t glyphs = 0;
    for (const LineWords* line : around)
        for (const QRectF& box : allGlyphBoxes(*line))
            if (box.width() <= 1.2 * grid->width) {
                const double at = (box.center().x() - grid->origin) / grid->width;
                drift += std::abs(at - std::round(at));
                ++glyphs;
            }
    if (glyphs == 0 || drift > mostDrift * static_cast<double>(glyphs))
        return std::nullopt;
    return grid;
}

// The cells a bar's pieces cover on the grid, each marked with `mark`; false where a
// piece stands off the cells.
bool markCells(const Bar& bar, const CellGrid& grid, int mark, std::vector<std::pair<long, int>>& cells) {
    for (const QRectF& piece : bar.pieces) {
        const long dashes = std::max(1L, std::lround(piece.width() / grid.width));
        const double first = (piece.center().x() - grid.origin) / grid.width - 0.5 * static_cast<double>(dashes - 1);
        const long cell = std::lround(first);
        if (std::abs(first - static_cast<double>(cell)) > 0.3)
            return false;
        for (long k = cell; k < cell + dashes; ++k)
            cells.emplace_back(k, mark);
    }
    return true;
}

// The step from line to line of a block: the steps over a left-out row or an empty line
// are twice it, and may be as many as the plain ones.
double blockPitch(std::vector<double> steps) {
    const double quartile = shareOf(steps, 1, 4);
    std::erase_if(steps, [&](double step) { return step > 1.25 * quartile; });
    return medianOf(std::move(steps));
}

constexpr int upperMark = 1;
constexpr int lowerMark = 2;
constexpr int crossMark = 4;

}  // namespace

void restoreDashRows(std::vector<LineWords>& lines, const std::vector<InkShape>& shapes,
                     const std::vector<QRect>& erasedLines, std::optional<double> cell, double glyph) {
    if (!cell || !(*cell > 0) || !(glyph > 0))
        return;
    const PlacedWords placed(lines, glyph);
    const auto underWord = [&](const QPointF& point) {
        const std::vector<Placed> near = placed.near(QRectF(point, QSizeF(1, 1)));
        return std::any_of(near.begin(), near.end(), [&](const Placed& at) {
            const WordBox& word = placed.word(at);
            return !isRowMark(word) && word.box.contains(point);
        });
    };
    // Flat ink no word was read from, and the lines erased before reading.
    std::vector<QRectF> flat(erasedLines.begin(), erasedLines.end());
    for (const InkShape& shape : shapes) {
        const QRectF box(shape.box);
        if (box.height() <= std::max(3.0, 0.3 * glyph) && box.width() >= 2 * box.height() &&
            box.width() >= 0.3 * *cell && !underWord(box.center()))
            flat.push_back(box);
    }
    const std::vector<DashRow> rows = rowsOf(barsOf(std::move(flat), *cell), glyph);
    if (rows.empty())
        return;

    const ShapeRows shapeRows(shapes);
    std::vector<std::optional<std::optional<BlockLine>>> measured(lines.size());
    const auto measuredLine = [&](std::size_t index) -> const std::optional<BlockLine>& {
        if (!measured[index])
            measured[index] = blockLine(lines, index, shapeRows, glyph);
        return *measured[index];
    };
    std::set<std::pair<std::size_t, std::size_t>> replaced;
    std::vector<LineWords> restored;
    for (const DashRow& row : rows) {
        const QRectF span = row.span();
        const double middle = span.center().y();
        // A line of its own: no word of text on the row's height beside it or over it.
        const QRectF beside(span.left() - 2 * *cell, middle - 1, span.width() + 4 * *cell, 2);
        const std::vector<Placed> onRow = placed.near(beside);
        if (std::any_of(onRow.begin(), onRow.end(), [&](const Placed& at) {
                const WordBox& word = placed.word(at);
                return !isRowMark(word) && word.box.intersects(beside);
            }))
            continue;
        // The block: the lines over and under the row, by their baselines.
        std::vector<BlockLine> block;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const QRectF& box = lines[i].box;
            if (box.left() < span.right() && box.right() > span.left())
                if (const std::optional<BlockLine>& line = measuredLine(i))
                    block.push_back(*line);
        }
        std::sort(block.begin(), block.end(),
                  [](const BlockLine& a, const BlockLine& b) { return a.baseline < b.baseline; });
        // Pieces of one line share its baseline.
        std::vector<std::vector<BlockLine>> slots;
        for (const BlockLine& line : block) {
            if (slots.empty() || line.baseline - slots.back().back().baseline > 0.3 * glyph)
                slots.emplace_back();
            slots.back().push_back(line);
        }
        if (slots.size() < 2)
            continue;
        std::vector<double> steps;
        for (std::size_t i = 1; i < slots.size(); ++i)
            steps.push_back(slots[i].front().baseline - slots[i - 1].front().baseline);
        const double pitch = blockPitch(std::move(steps));
        const auto below = std::find_if(slots.begin(), slots.end(),
                                        [&](const std::vector<BlockLine>& slot) { return slot.front().baseline > middle; });
        const std::vector<BlockLine>* over = below == slots.begin() ? nullptr : &*std::prev(below);
        const std::vector<BlockLine>* under = below == slots.end() ? nullptr : &*below;
        // Between two lines of the block, with room for a line, and no longer than its
        // lines: a frame's edge runs past them, over the first line or under the last.
        double blockLeft = span.right();
        double blockRight = span.left();
        for (const BlockLine& line : block) {
            blockLeft = std::min(blockLeft, lines[line.index].box.left());
            blockRight = std::max(blockRight, lines[line.index].box.right());
        }
        if (!over || !under || under->front().baseline - over->front().baseline < 1.5 * pitch ||
            span.left() < blockLeft - 2 * *cell || span.right() > blockRight + 2 * *cell)
            continue;
        // A dash stands about half the x-height over its line's baseline.
        const auto dashAt = [&](const std::vector<BlockLine>* slot, double baseline) {
            const double xHeight = slot->front().xHeight;
            return std::abs(baseline - 0.5 * xHeight - middle) <= 0.3 * xHeight + 1;
        };
        std::optional<double> baseline;
        const std::vector<BlockLine>* neighbour = nullptr;
        if (over && dashAt(over, over->front().baseline + pitch)) {
            baseline = over->front().baseline + pitch;
            neighbour = over;
        } else if (under && dashAt(under, under->front().baseline - pitch)) {
            baseline = under->front().baseline - pitch;
            neighbour = under;
        }
        if (!baseline)
            continue;
        // The cells of the lines beside it.
        std::vector<const LineWords*> around;
        for (const std::vector<BlockLine>* slot : {over, under})
            for (std::size_t i = 0; slot && i < slot->size(); ++i)
                around.push_back(&lines[(*slot)[i].index]);
        const std::optional<CellGrid> grid = gridAround(around, *cell);
        if (!grid)
            continue;
        std::vector<std::pair<long, int>> cells;
        if (!markCells(row.upper, *grid, upperMark, cells) ||
            (row.lower && !markCells(*row.lower, *grid, lowerMark, cells)))
            continue;
        // A stroke through the row, clear of it above and below, is the "+" of a joint.
        const double reach = span.height() + 0.3 * glyph;
        for (const InkShape* shape : shapeRows.across(span.top() - reach, span.bottom() + reach)) {
            const QRectF box(shape->box);
            const double at = (box.center().x() - grid->origin) / grid->width;
            const long k = std::lround(at);
            if (box.top() < span.top() && box.bottom() > span.bottom() && box.width() <= 1.2 * grid->width &&
                box.height() <= pitch && std::abs(at - static_cast<double>(k)) <= 0.35 &&
                box.right() >= span.left() - grid->width && box.left() <= span.right() + grid->width &&
                !underWord(box.center()))
                cells.emplace_back(k, crossMark);
        }
        std::sort(cells.begin(), cells.end());
        const long first = cells.front().first;
        std::vector<int> marks(static_cast<std::size_t>(cells.back().first - first + 1), 0);
        for (const auto& [k, mark] : cells)
            marks[static_cast<std::size_t>(k - first)] |= mark;
        QString text;
        for (const int mark : marks)
            text += (mark & crossMark)                            ? u'+'
                    : (mark & upperMark) && (mark & lowerMark)   ? u'='
                    : mark                                       ? u'-'
                                                                 : u' ';
        if (text.count(u'-') + text.count(u'=') < 2)
            continue;

        // The new line takes the rows of its neighbour, a line's pitch away.
        const BlockLine& near = neighbour->front();
        const QRectF& nearBox = lines[near.index].box;
        const double top = nearBox.top() + (*baseline - near.baseline);
        const auto cellBox = [&](long k, qsizetype count) {
            return QRectF(grid->origin + (static_cast<double>(k) - 0.5) * grid->width, top,
                          grid->width * static_cast<double>(count), nearBox.height());
        };
        LineWords line{cellBox(first, text.size()), {}};
        for (qsizetype i = 0; i < text.size();) {
            if (text[i] == u' ') {
                ++i;
                continue;
            }
            qsizetype end = i;
            while (end < text.size() && text[end] != u' ')
                ++end;
            WordBox word{text.mid(i, end - i), cellBox(first + i, end - i), 0.9f, {}};
            for (qsizetype c = i; c < end; ++c)
                word.glyphs.push_back({QString(text[c]), cellBox(first + c, 1)});
            line.words.push_back(std::move(word));
            i = end;
        }
        // What the recognizer made of the row's ink gives way to it.
        const QRectF band(line.box.left() - grid->width, middle - 0.6 * near.xHeight - span.height(),
                          line.box.width() + 2 * grid->width, 1.2 * near.xHeight + 2 * span.height());
        for (const Placed& at : placed.near(band))
            if (isRowMark(placed.word(at)) && band.contains(placed.word(at).box.center()))
                replaced.insert({at.line, at.word});
        restored.push_back(std::move(line));
    }
    std::vector<bool> emptied(lines.size(), false);
    for (auto at = replaced.rbegin(); at != replaced.rend(); ++at) {
        std::vector<WordBox>& words = lines[at->first].words;
        words.erase(words.begin() + static_cast<std::ptrdiff_t>(at->second));
        emptied[at->first] = words.empty();
    }
    for (std::size_t i = lines.size(); i-- > 0;)
        if (emptied[i])
            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
    std::move(restored.begin(), restored.end(), std::back_inserter(lines));
}

}  // namespace ZantrelReading
