#include "reading/JoinedStems.h"

#include "reading/GlyphHoles.h"
#include "reading/GlyphInk.h"
#include "reading/WordTallInk.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace ZantrelReading {
namespace {

// The columns holding ink darker than `threshold` in rows `top`..`bottom`, as runs.
std::vector<std::pair<int, int>> inkColumnRuns(const QImage& gray, int threshold, int left, int right, int top,
                                               int bottom) {
    std::vector<std::pair<int, int>> runs;
    for (int x = left; x <= right; ++x) {
        bool ink = false;
        for (int y = top; y <= bottom && !ink; ++y)
            ink = gray.constScanLine(y)[x] < threshold;
        if (!ink)
            continue;
        if (!runs.empty() && runs.back().second == x - 1)
            runs.back().second = x;
        else
            runs.emplace_back(x, x);
    }
    return runs;
}

// Whether the ink facing the stroke's column `from` on row `middle`, `step` by `step` and
// at most `reach` away, closes a hole with it in `rows`: walked to its far side, the ground
// between is looked at.
bool closesBowlBeside(const QImage& gray, int threshold, const QRect& rows, int middle, int from, int step, int reach) {
    const uchar* row = gray.constScanLine(middle);
    const auto inked = [&](int x) { return x >= 0 && x < gray.width() && row[x] < threshold; };
    int x = from + step;
    for (int walked = 0; walked < reach && x >= 0 && x < gray.width() && !inked(x); ++walked)
        x += step;
    if (!inked(x) || x == from + step)
        return false;
    while (inked(x + step))
        x += step;
    const QRect between = QRect(QPoint(std::min(x, from) - 1, rows.top()), QPoint(std::max(x, from) + 1, rows.bottom())) &
                          gray.rect();
    const std::optional<GlyphCells> cells = glyphCells(gray, threshold, between);
    return cells && std::ranges::any_of(holesOf(*cells), [](const Hole& hole) { return hole.cells >= 2; });
}

}  // namespace

bool joinedUndottedStem(const GlyphSight& sight) {
    // Among figures a plain stroke is as likely a one.
    const QString& text = sight.word.text;
    if (!sight.glyph || std::any_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); }))
        return false;
    const QImage& gray = sight.gray;
    const QRect box = sight.glyph->box.toAlignedRect() & gray.rect();
    const QRect lineRows = sight.line.box.toAlignedRect().united(box) & gray.rect();
    const std::optional<InkRows> capitals = tallInkOf(sight.word, sight.glyph, gray, sight.threshold, lineRows);
    if (box.isEmpty() || !capitals || capitals->height() < 6)
        return false;
    const int baseline = capitals->bottom;
    const double tall = capitals->height();
    // Rows near the capitals' tops: only an ascender or a dot reaches them, no small letter.
    const int zoneTop = std::max(0, static_cast<int>(std::floor(capitals->top - 0.3 * tall)));
    const int zoneBottom = static_cast<int>(std::floor(capitals->top + 0.2 * tall));
    const std::vector<std::pair<int, int>> runs =
        inkColumnRuns(gray, sight.threshold, box.left(), box.right(), zoneTop, zoneBottom);
    if (runs.size() != 1)
        return false;
    // The stroke may stand on the box's edge: it is followed past it, as far as a stroke is wide.
    const double widest = std::max(2.0, 0.3 * tall);
    auto [left, right] = runs.front();
    const auto inkAbove = [&](int x) { return !inkColumnRuns(gray, sight.threshold, x, x, zoneTop, zoneBottom).empty(); };
    while (left > 0 && right - left + 1 <= widest && inkAbove(left - 1))
        --left;
    while (right + 1 < gray.width() && right - left + 1 <= widest && inkAbove(right + 1))
        ++right;
    if (right - left + 1 > widest)
        return false;
    int top = zoneTop;
    while (top <= zoneBottom && darkestAlong(gray, left, right, top) >= sight.threshold)
        ++top;
    if (top > capitals->top + 0.1 * tall)
        return false;
    std::vector<int> rows;
    // The capitals' round bottoms overshoot the baseline a little.
    const int foot = baseline - std::max(1, static_cast<int>(std::lround(0.1 * tall)));
    for (int y = top; y <= foot; ++y)
        rows.push_back(darkestAlong(gray, left, right, y));
    // From its top down to the baseline the stroke never breaks, as a dot's gap would.
    if (std::any_of(rows.begin(), rows.end(), [&](int v) { return v >= sight.threshold; }))
        return false;
    if (hasDotNeck(rows, capitals->top + 0.3 * tall - top))
        return false;
    // A bowl closed against the stroke is a "d" or a "b" the boxes slid over.
    const int middle = baseline - static_cast<int>(std::lround(0.3 * tall));
    const QRect height(QPoint(0, top), QPoint(gray.width() - 1, baseline));
    const int reach = static_cast<int>(tall);
    return !closesBowlBeside(gray, sight.threshold, height, middle, left, -1, reach) &&
           !closesBowlBeside(gray, sight.threshold, height, middle, right, 1, reach);
}

}  // namespace ZantrelReading
