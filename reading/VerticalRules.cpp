#include "reading/VerticalRules.h"

#include "reading/PagePreparation.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numeric>
#include <span>
#include <vector>

namespace ZantrelReading {
namespace {

// Taller than any glyph's stroke: a bar or a bracket reaches about two glyph heights.
constexpr double ruleGlyphs = 3.0;
// A rule is a stroke or two wide; a strip along the picture's side (the desktop beside
// a window's border) may be wider, up to two glyphs.
constexpr double thinGlyphs = 0.35;
constexpr int thinnest = 3;
constexpr double sideGlyphs = 2.0;
// Such a strip running from the picture's top to its bottom is no glyph however few lines
// the grab holds, once the picture is this many glyphs tall: a "|" stands clear of them.
constexpr double sideStripGlyphs = 1.6;

// The long runs of neighbouring columns that overlap, as one box each; `runs` column by column.
std::vector<QRect> unitedRuns(const std::vector<QRect>& runs) {
    std::vector<QRect> united;
    std::vector<std::size_t> open;
    for (const QRect& run : runs) {
        std::vector<std::size_t> still;
        std::optional<std::size_t> joined;
        for (const std::size_t index : open) {
            QRect& box = united[index];
            if (box.right() + 1 < run.left())
                continue;
            if (!joined && box.right() + 1 == run.left() && box.top() <= run.bottom() && run.top() <= box.bottom()) {
                box = box.united(run);
                joined = index;
            }
            still.push_back(index);
        }
        if (!joined) {
            united.push_back(run);
            still.push_back(united.size() - 1);
        }
        open = std::move(still);
    }
    return united;
}

// Whether the picture's column `x` holds ink that is not one run from its top to its bottom.
bool scrapsInColumn(const QImage& gray, int x, int threshold) {
    int ink = 0;
    for (int y = 0; y < gray.height(); ++y)
        ink += gray.constScanLine(y)[x] < threshold ? 1 : 0;
    return ink > 0 && ink < gray.height();
}

// A border from the picture's top to its bottom near one of its sides parts the grabbed
// window from what lay beside it. Where the grab's edge cuts glyphs beyond that border,
// they are another window's scraps ("Mia" read "yMia"), and everything up to the border
// goes. Glyphs standing whole beyond it (a table's narrow first column) stay.
void eraseBeyondSideBorders(QImage& gray, const std::vector<QRect>& runs, int side, int threshold) {
    const int width = gray.width();
    const int height = gray.height();
    std::optional<int> left;
    std::optional<int> right;
    for (const QRect& run : runs) {
        if (run.top() != 0 || run.height() != height)
            continue;
        if (run.left() > 0 && run.left() < side && (!left || run.left() > *left))
            left = run.left();
        if (run.left() < width - 1 && run.left() >= width - side && (!right || run.left() < *right))
            right = run.left();
    }
    const auto erase = [&](int from, int to) {
        for (int y = 0; y < height; ++y)
            std::fill(gray.scanLine(y) + from, gray.scanLine(y) + to, uchar(255));
    };
    if (left && scrapsInColumn(gray, 0, threshold))
        erase(0, *left);
    if (right && scrapsInColumn(gray, width - 1, threshold))
        erase(*right + 1, width);
}

}  // namespace

std::vector<QRect> eraseVerticalRules(QImage& gray, std::optional<double> glyph) {
    if (gray.isNull() || gray.format() != QImage::Format_Grayscale8 || !glyph || !(*glyph > 0))
        return {};
    const int width = gray.width();
    const int height = gray.height();
    const int longest = static_cast<int>(std::ceil(ruleGlyphs * *glyph));
    const bool sideStrips = height >= sideStripGlyphs * *glyph;
    if (height < longest && !sideStrips)
        return {};
    const int thin = std::max(thinnest, static_cast<int>(std::lround(thinGlyphs * *glyph)));
    const int side = std::max(thin, static_cast<int>(std::lround(sideGlyphs * *glyph)));
    const auto bySide = [&](int x) { return x < side || x >= width - side; };
    const int threshold = inkThreshold(gray);
    // Pixels on a long vertical run of ink, found column by column.
    std::vector<unsigned char> onRun(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    std::vector<QRect> runs;
    for (int x = 0; x < width; ++x) {
        int start = -1;
        for (int y = 0; y <= height; ++y) {
            const bool ink = y < height && gray.constScanLine(y)[x] < threshold;
            if (ink && start < 0)
                start = y;
            if (!ink && start >= 0) {
                if (y - start >= longest || (sideStrips && start == 0 && y == height && bySide(x))) {
                    runs.emplace_back(x, start, 1, y - start);
                    for (int r = start; r < y; ++r)
                        onRun[static_cast<std::size_t>(r) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] = 1;
                }
                start = -1;
            }
        }
    }
    if (runs.empty())
        return {};
    eraseBeyondSideBorders(gray, runs, side, threshold);
    // Row by row, a narrow stretch of such pixels is a rule's cross-section; a wide one is
    // a filled area (a picture, a bar chart), which stays.
    for (int y = 0; y < height; ++y) {
        const unsigned char* marks = onRun.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        uchar* row = gray.scanLine(y);
        for (int x = 0; x < width;) {
            if (!marks[x]) {
                ++x;
                continue;
            }
            int end = x;
            while (end < width && marks[end])
                ++end;
            const bool atSide = x == 0 || end == width;
            if (end - x <= (atSide ? side : thin))
                std::fill(row + x, row + end, uchar(255));
            x = end;
        }
    }
    std::vector<QRect> erased = unitedRuns(runs);
    std::erase_if(erased, [&](const QRect& box) {
        const bool atSide = box.left() == 0 || box.right() == width - 1;
        return box.width() > (atSide ? side : thin);
    });
    return erased;
}

namespace {

// A bar of a table's column is a stroke, not a cell wide, reaching past the line's
// letters; stacked over two rows it is taller than any one glyph.
constexpr double barCells = 0.4;
constexpr double barGlyphs = 1.1;
constexpr double stackedGlyphs = 2.5;
// Bars of one column stand on one cell: their middles within this share of a cell.
constexpr double columnCells = 0.25;
// A bar crosses the line's middle by this share of a glyph either way.
constexpr double crossingGlyphs = 0.25;
// Pieces of one row have their middles within this share of a glyph.
constexpr double rowGlyphs = 0.5;
// Ink of the words beside it stands this share of a cell clear of the bar.
constexpr double clearCells = 0.25;

double middleOf(const QRect& box) { return QRectF(box).center().x(); }

// The erased rules and the bars that stand in a column with another, left to right: a
// lone stroke may be a letter's stem the recognizer dropped.
std::vector<QRect> barsOf(const std::vector<InkShape>& shapes, const std::vector<QRect>& rules, double cell,
                          double glyph) {
    std::vector<QRect> bars;
    for (const QRect& rule : rules)
        if (rule.width() <= barCells * cell && rule.height() >= stackedGlyphs * glyph)
            bars.push_back(rule);
    std::vector<QRect> strokes;
    for (const InkShape& shape : shapes)
        if (shape.box.width() <= barCells * cell && shape.box.height() >= barGlyphs * glyph)
            strokes.push_back(shape.box);
    std::sort(strokes.begin(), strokes.end(), [](const QRect& a, const QRect& b) { return middleOf(a) < middleOf(b); });
    for (std::size_t first = 0; first < strokes.size();) {
        std::size_t end = first + 1;
        while (end < strokes.size() && middleOf(strokes[end]) - middleOf(strokes[end - 1]) <= columnCells * cell)
            ++end;
        if (end - first >= 2)
            bars.insert(bars.end(), strokes.begin() + static_cast<std::ptrdiff_t>(first),
                        strokes.begin() + static_cast<std::ptrdiff_t>(end));
        first = end;
    }
    std::sort(bars.begin(), bars.end(), [](const QRect& a, const QRect& b) { return a.left() < b.left(); });
    return bars;
}

// The word nearest left of a bar on one row of lines (the pieces a wide gap parts it
// into): the line and the word's index, when a word stands clear on either side of the
// bar and none over it.
struct WordPlace {
    std::size_t line = 0;
    std::size_t word = 0;
};

std::optional<WordPlace> wordLeftOfBar(const std::vector<LineWords>& lines, std::span<const std::size_t> row,
                                       const QRectF& bar, double cell) {
    const double clear = clearCells * cell;
    std::optional<WordPlace> left;
    double leftEdge = 0;
    bool right = false;
    for (const std::size_t l : row) {
        const std::vector<WordBox>& words = lines[l].words;
        for (std::size_t w = 0; w < words.size(); ++w) {
            const QRectF& box = words[w].box;
            if (box.right() > bar.left() - clear && box.left() < bar.right() + clear)
                return std::nullopt;
            if (box.left() >= bar.right() + clear) {
                right = true;
            } else if (!left || box.right() > leftEdge) {
                left = WordPlace{l, w};
                leftEdge = box.right();
            }
        }
    }
    return right ? left : std::nullopt;
}

}  // namespace

void restoreBarColumns(std::vector<LineWords>& lines, const std::vector<InkShape>& shapes,
                       const std::vector<QRect>& rules, std::optional<double> cell, double glyph) {
    if (!cell || !(*cell > 0) || !(glyph > 0))
        return;
    const std::vector<QRect> bars = barsOf(shapes, rules, *cell, glyph);
    if (bars.empty())
        return;
    // Measured before any bar widens a line's box.
    std::vector<double> middles;
    for (const LineWords& line : lines)
        middles.push_back(line.box.center().y());
    const auto middle = [&](std::size_t l) { return middles[l]; };
    std::vector<std::size_t> byMiddle(lines.size());
    std::iota(byMiddle.begin(), byMiddle.end(), std::size_t{0});
    std::sort(byMiddle.begin(), byMiddle.end(), [&](std::size_t a, std::size_t b) { return middle(a) < middle(b); });
    // Left to right, so each bar goes in among the words and bars already placed.
    for (const QRect& found : bars) {
        const QRectF bar(found);
        const double reach = crossingGlyphs * glyph;
        auto from = std::lower_bound(byMiddle.begin(), byMiddle.end(), bar.top() + reach,
                                     [&](std::size_t l, double y) { return middle(l) < y; });
        const auto to = std::upper_bound(from, byMiddle.end(), bar.bottom() - reach,
                                         [&](double y, std::size_t l) { return y < middle(l); });
        // The lines the bar crosses, row by row: pieces of one row share its middle.
        while (from != to) {
            auto rowEnd = std::next(from);
            while (rowEnd != to && middle(*rowEnd) - middle(*std::prev(rowEnd)) <= rowGlyphs * glyph)
                ++rowEnd;
            const std::span<const std::size_t> row(&*from, static_cast<std::size_t>(rowEnd - from));
            if (const std::optional<WordPlace> left = wordLeftOfBar(lines, row, bar, *cell)) {
                LineWords& line = lines[left->line];
                const WordBox& before = line.words[left->word];
                const QRectF box(bar.left(), before.box.top(), bar.width(), before.box.height());
                const WordBox barWord{QStringLiteral("|"), box, before.confidence, {GlyphBox{QStringLiteral("|"), box}}};
                line.words.insert(line.words.begin() + static_cast<std::ptrdiff_t>(left->word + 1), barWord);
                line.box = line.box.united(box);
            }
            from = rowEnd;
        }
    }
}

}  // namespace ZantrelReading
