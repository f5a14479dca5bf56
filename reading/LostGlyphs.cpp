#include "reading/LostGlyphs.h"

#include "reading/InkGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>

namespace ZantrelReading {
namespace {

// Fewer glyphs than this place no grid a line can be trusted on.
constexpr std::size_t fewestGlyphs = 7;
// A glyph's ink lies within this share of a cell of the cell's middle.
constexpr double closeFit = 0.3;
// No glyph's ink is much wider than its cell.
constexpr double widestGlyph = 1.15;
// A glyph's box reaching this share of a cell into a neighbour's covers it.
constexpr double coverReach = 0.2;
// Ink no taller than this share of the line is a flat mark; a dash's middle lies above
// this share of the line's height from its top.
constexpr double flatMark = 0.12;
constexpr double lowestDash = 0.7;

double columnOf(const CellGrid& grid, double x) { return (x - grid.origin) / grid.width; }

double middleOf(const CellGrid& grid, long cell) { return grid.origin + static_cast<double>(cell) * grid.width; }

// The cells a glyph's box spans: its middle's, and any its box reaches well into.
std::pair<long, long> spannedCells(const CellGrid& grid, const QRectF& box) {
    const long middle = std::lround(columnOf(grid, centre(box)));
    const long from = std::min(middle, std::lround(columnOf(grid, box.left()) + coverReach));
    const long to = std::max(middle, std::lround(columnOf(grid, box.right()) - coverReach));
    return {from, to};
}

long glyphColumn(const CellGrid& grid, const GlyphBox& glyph) { return std::lround(columnOf(grid, centre(glyph.box))); }

bool spelledByGlyphs(const WordBox& word) {
    QString spelled;
    for (const GlyphBox& glyph : word.glyphs)
        spelled += glyph.text;
    return !word.glyphs.empty() && spelled == word.text;
}

}  // namespace

std::vector<LostRun> lostGlyphRuns(const std::vector<LineWords>& lines, const std::vector<InkShape>& shapes,
                                   double cell, int pictureWidth) {
    const InkGrid ink(shapes);
    // Lines by their middles: the layout can part one row into several lines, whose
    // glyphs take their cells too.
    std::vector<std::pair<double, std::size_t>> middles;
    for (std::size_t l = 0; l < lines.size(); ++l)
        middles.emplace_back(lines[l].box.center().y(), l);
    std::sort(middles.begin(), middles.end());
    std::vector<LostRun> runs;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const LineWords& line = lines[l];
        const std::vector<QRectF> boxes = allGlyphBoxes(line);
        if (boxes.size() < fewestGlyphs)
            continue;
        const std::optional<CellGrid> grid = lineGrid(boxes, cell);
        if (!grid)
            continue;
        qsizetype characters = 0;
        std::set<long> taken;
        std::map<long, QString> letters;
        long first = std::numeric_limits<long>::max(), last = std::numeric_limits<long>::min();
        const auto take = [&](const GlyphBox& glyph) {
            const auto [from, to] = spannedCells(*grid, glyph.box);
            for (long c = from; c <= to; ++c)
                taken.insert(c);
            if (from == to && glyph.text.size() == 1)
                letters[from] = glyph.text;
            return std::pair{from, to};
        };
        for (const WordBox& word : line.words)
            for (const GlyphBox& glyph : word.glyphs) {
                const auto [from, to] = take(glyph);
                first = std::min(first, from);
                last = std::max(last, to);
                characters += glyph.text.size();
            }
        const double half = line.box.height() / 2.0;
        for (auto it = std::lower_bound(middles.begin(), middles.end(), std::pair{line.box.center().y() - half, std::size_t{0}});
             it != middles.end() && it->first <= line.box.center().y() + half; ++it) {
            const LineWords& mate = lines[it->second];
            const double shared = std::min(mate.box.bottom(), line.box.bottom()) - std::max(mate.box.top(), line.box.top());
            if (it->second == l || shared < 0.5 * std::min(mate.box.height(), line.box.height()))
                continue;
            for (const WordBox& word : mate.words)
                for (const GlyphBox& glyph : word.glyphs)
                    take(glyph);
        }
        // The ink about a cell's middle, over the line's rows; empty for none.
        const auto inkOn = [&](long c) {
            const double middle = middleOf(*grid, c);
            QRect found;
            const QRectF area(middle - grid->width / 2.0, line.box.top(), grid->width, line.box.height());
            for (const InkShape* shape : ink.centredIn(area)) {
                const QRectF box(shape->box);
                if (box.width() <= widestGlyph * grid->width && std::abs(centre(box) - middle) <= closeFit * grid->width)
                    found = found.united(shape->box);
            }
            // A dash stands about the middle of the line; a flat mark low on it underlines.
            const bool flat = found.height() <= std::max(2.0, flatMark * line.box.height());
            if (flat && found.center().y() > line.box.top() + lowestDash * line.box.height())
                return QRect();
            return found;
        };
        std::vector<LostRun> found;
        const auto add = [&](long c, const QRect& cellInk) {
            if (!found.empty() && found.back().last == c - 1) {
                found.back().last = c;
                found.back().ink = found.back().ink.united(cellInk);
            } else if (!found.empty() && found.front().first == c + 1) {
                found.front().first = c;
                found.front().ink = found.front().ink.united(cellInk);
            } else {
                found.push_back({l, *grid, c, c, cellInk, {}, {}});
            }
        };
        long inked = 0, lost = 0;
        for (long c = first; c <= last; ++c) {
            const QRect cellInk = inkOn(c);
            if (cellInk.isEmpty())
                continue;
            ++inked;
            if (taken.contains(c))
                continue;
            ++lost;
            add(c, cellInk);
        }
        // Two glyphs boxed on one cell leave their neighbour's inked cell free, with no
        // glyph lost: only where the inked cells outnumber the characters by the cells
        // found is each a glyph of its own.
        if (inked - static_cast<long>(characters) != lost)
            continue;
        // Ink running on from the line's ends, up to a blank cell or another line's
        // glyph, within the picture: a cell cut by its edge holds no whole glyph.
        const auto within = [&](long c) {
            return middleOf(*grid, c) - grid->width / 2.0 >= 0 && middleOf(*grid, c) + grid->width / 2.0 <= pictureWidth;
        };
        for (long c = last + 1; within(c) && !taken.contains(c); ++c) {
            const QRect cellInk = inkOn(c);
            if (cellInk.isEmpty())
                break;
            add(c, cellInk);
        }
        for (long c = first - 1; within(c) && !taken.contains(c); --c) {
            const QRect cellInk = inkOn(c);
            if (cellInk.isEmpty())
                break;
            add(c, cellInk);
        }
        std::sort(found.begin(), found.end(), [](const LostRun& a, const LostRun& b) { return a.first < b.first; });
        for (LostRun& run : found) {
            const auto before = letters.find(run.first - 1);
            const auto after = letters.find(run.last + 1);
            run.before = before != letters.end() ? before->second : QString();
            run.after = after != letters.end() ? after->second : QString();
            if (!run.before.isEmpty() || !run.after.isEmpty())
                runs.push_back(std::move(run));
        }
    }
    return runs;
}

bool placeLostGlyphs(LineWords& line, const LostRun& run, const QString& letters, float confidence) {
    if (letters.size() != run.last - run.first + 1)
        return false;
    const CellGrid& grid = run.grid;
    std::vector<GlyphBox> added;
    for (qsizetype i = 0; i < letters.size(); ++i) {
        const double middle = middleOf(grid, run.first + static_cast<long>(i));
        added.push_back({QString(letters.at(i)),
                         QRectF(middle - closeFit * grid.width, run.ink.top(), 2 * closeFit * grid.width,
                                run.ink.height())});
    }
    const auto join = [](WordBox& word, const std::vector<GlyphBox>& glyphs, qsizetype at, std::size_t glyphAt) {
        QString text;
        for (const GlyphBox& glyph : glyphs) {
            text += glyph.text;
            word.box = word.box.united(QRectF(glyph.box.left(), word.box.top(), glyph.box.width(), word.box.height()));
        }
        word.text.insert(at, text);
        word.glyphs.insert(word.glyphs.begin() + static_cast<std::ptrdiff_t>(glyphAt), glyphs.begin(), glyphs.end());
    };
    std::optional<std::size_t> before, after;
    for (std::size_t w = 0; w < line.words.size(); ++w) {
        WordBox& word = line.words[w];
        if (word.glyphs.empty())
            continue;
        const long from = glyphColumn(grid, word.glyphs.front());
        const long to = glyphColumn(grid, word.glyphs.back());
        if (from < run.first && to > run.last) {
            // The glyphs of the word stand on both sides: the letters go between them.
            if (!spelledByGlyphs(word))
                return false;
            std::size_t at = 0;
            qsizetype position = 0;
            while (at < word.glyphs.size() && glyphColumn(grid, word.glyphs[at]) < run.first)
                position += word.glyphs[at++].text.size();
            join(word, added, position, at);
            word.confidence = std::min(word.confidence, confidence);
            return true;
        }
        if (to == run.first - 1)
            before = w;
        if (from == run.last + 1)
            after = w;
    }
    if (before && after) {
        WordBox& left = line.words[*before];
        const WordBox right = line.words[*after];
        join(left, added, left.text.size(), left.glyphs.size());
        left.text += right.text;
        left.glyphs.insert(left.glyphs.end(), right.glyphs.begin(), right.glyphs.end());
        left.box = left.box.united(right.box);
        left.confidence = std::min({left.confidence, right.confidence, confidence});
        line.words.erase(line.words.begin() + static_cast<std::ptrdiff_t>(*after));
        return true;
    }
    if (before) {
        WordBox& left = line.words[*before];
        join(left, added, left.text.size(), left.glyphs.size());
        left.confidence = std::min(left.confidence, confidence);
        return true;
    }
    if (after) {
        join(line.words[*after], added, 0, 0);
        line.words[*after].confidence = std::min(line.words[*after].confidence, confidence);
        return true;
    }
    WordBox word{QString(), QRectF(added.front().box.left(), line.box.top(), 0, line.box.height()), 0.0f};
    join(word, added, 0, 0);
    word.confidence = confidence;
    const auto at = std::find_if(line.words.begin(), line.words.end(),
                                 [&](const WordBox& other) { return other.box.left() > word.box.left(); });
    line.words.insert(at, std::move(word));
    return true;
}

}  // namespace ZantrelReading
