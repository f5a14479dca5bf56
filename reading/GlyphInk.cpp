/*
 * Finds the ink shape under each recognized glyph and takes a line's baseline, x-height and cap
 * height from medians of that ink. `ShapeRows` sorts pointers to the page's shapes by vertical
 * middle, so a line's rows can be cut out by binary search. `LineInk` re-sorts that line's shapes
 * by horizontal middle, so each glyph's columns select its candidates, and `inkAmong` accepts a
 * shape only when it belongs to that glyph alone. Smaller helpers measure ink directly in the gray
 * image: a baseline from a line's shapes, the darkest box by local contrast, runs of ink in a row,
 * and a light neck between dark rows.
 */
#include "reading/GlyphInk.h"

#include "reading/Median.h"

#include <QString>

#include <algorithm>
#include <ranges>
#include <span>
#include <utility>

namespace ZantrelReading {
namespace {

// Tops of these letters give the x-height; tops of `isTallGlyph`'s set give the cap or ascender
// height.
bool isSmallLetter(const QString& text) { return text.size() == 1 && QStringLiteral("aemnru").contains(text.front()); }
bool isTallGlyph(const QString& text) {
    return text.size() == 1 && QStringLiteral("ABDEFHKLMNPRTUbdhkl0123456789").contains(text.front());
}

}  // namespace

namespace {

// The one shape whose middle lies within the glyph's columns and the line's rows, among
// `candidates` (all of them within the rows when no line is given); nothing when there
// are two or it is not the glyph's alone.
template <class Candidates>
std::optional<GlyphInk> inkAmong(const GlyphBox& glyph, const std::optional<QRectF>& line, const Candidates& candidates) {
    std::optional<GlyphInk> ink;
    for (const InkShape* shape : candidates) {
        const QPointF middle = QRectF(shape->box).center();
        // A shape is a candidate when its middle lies within the glyph's columns and, when a line
        // is given, within its rows.
        if (middle.x() < glyph.box.left() || middle.x() > glyph.box.right() ||
            (line && (middle.y() < line->top() || middle.y() > line->bottom())))
            continue;
        // Glyphs that touch make one shape: not this glyph's ink alone.
        const double within = std::min(glyph.box.right(), shape->box.right() + 1.0) -
                              std::max(glyph.box.left(), static_cast<double>(shape->box.left()));
        // A second candidate or too little overlap gives nothing. A glyph 10 wide under a shape 20
        // wide overlaps by 10, which is under 15, so the shape is taken for touching glyphs.
        if (ink || within < 0.75 * std::max<double>(shape->box.width(), glyph.box.width()))
            return std::nullopt;
        // `bottom` is one past the last ink row, since QRect's bottom is inclusive, so bottom
        // minus top is the ink's height.
        ink = GlyphInk{static_cast<double>(shape->box.top()), static_cast<double>(shape->box.bottom() + 1),
                       static_cast<double>(shape->box.width()), static_cast<double>(shape->box.left())};
    }
    return ink;
}

// The entries of `shapes` whose key in `keys` (ascending, one per shape) lies in [low, high].
std::pair<std::size_t, std::size_t> keyRange(const std::vector<double>& keys, double low, double high) {
    const auto first = std::lower_bound(keys.begin(), keys.end(), low);
    // Searching on from `first` makes both ends of the range inclusive.
    const auto last = std::upper_bound(first, keys.end(), high);
    return {static_cast<std::size_t>(first - keys.begin()), static_cast<std::size_t>(last - keys.begin())};
}

// Pointers to the shapes, ascending by `key`, with the keys beside them.
template <class Key>
void sortBy(std::vector<const InkShape*>& shapes, std::vector<double>& keys, Key key) {
    // Stable, so shapes with equal keys keep their input order.
    std::stable_sort(shapes.begin(), shapes.end(), [&](const InkShape* a, const InkShape* b) { return key(*a) < key(*b); });
    keys.clear();
    keys.reserve(shapes.size());
    for (const InkShape* shape : shapes)
        keys.push_back(key(*shape));
}

double middleX(const InkShape& shape) { return QRectF(shape.box).center().x(); }
double middleY(const InkShape& shape) { return QRectF(shape.box).center().y(); }

template <class Measure>
std::optional<LineHeights> heightsOf(const LineWords& line, Measure inkOfGlyph) {
    // Small and tall tops are kept apart; baselines come from both kinds.
    std::vector<double> small, tall, baselines;
    for (const WordBox& word : line.words) {
        for (const GlyphBox& glyph : word.glyphs) {
            const bool isSmall = isSmallLetter(glyph.text);
            if (!isSmall && !isTallGlyph(glyph.text))
                continue;
            if (const std::optional<GlyphInk> ink = inkOfGlyph(glyph)) {
                (isSmall ? small : tall).push_back(ink->top);
                baselines.push_back(ink->bottom);
            }
        }
    }
    // Without a single small letter there is no x-height.
    if (small.empty())
        return std::nullopt;
    LineHeights heights;
    heights.baseline = medianOf(baselines);
    // With a baseline of 40, a median small top of 30 and a median tall top of 26, the x-height is
    // 10 and the cap height 14.
    heights.xHeight = heights.baseline - medianOf(small);
    if (!tall.empty())
        heights.capHeight = heights.baseline - medianOf(tall);
    // Small tops at or below the baseline give no heights.
    if (!(heights.xHeight > 0))
        return std::nullopt;
    return heights;
}

template <class Measure>
std::optional<LineHeights> tallHeightsOf(const LineWords& line, Measure inkOfGlyph, const std::vector<InkShape>& shapes) {
    std::vector<double> tops, baselines;
    for (const WordBox& word : line.words) {
        for (const GlyphBox& glyph : word.glyphs) {
            if (!isTallGlyph(glyph.text))
                continue;
            if (const std::optional<GlyphInk> ink = inkOfGlyph(glyph)) {
                tops.push_back(ink->top);
                baselines.push_back(ink->bottom);
                continue;
            }
            // A letter read alone may come back boxed on a part of its ink.
            if (word.glyphs.size() != 1)
                continue;
            // The first shape in `shapes` that holds the centre is used.
            const auto holder = std::find_if(shapes.begin(), shapes.end(), [&](const InkShape& shape) {
                return QRectF(shape.box).contains(glyph.box.center());
            });
            if (holder != shapes.end()) {
                tops.push_back(holder->box.top());
                baselines.push_back(holder->box.bottom() + 1);
            }
        }
    }
    if (tops.empty())
        return std::nullopt;
    LineHeights heights;
    heights.baseline = medianOf(baselines);
    heights.capHeight = heights.baseline - medianOf(tops);
    if (!(*heights.capHeight > 0))
        return std::nullopt;
    return heights;
}

std::vector<const InkShape*> pointersTo(const std::vector<InkShape>& shapes) {
    std::vector<const InkShape*> pointers;
    pointers.reserve(shapes.size());
    for (const InkShape& shape : shapes)
        pointers.push_back(&shape);
    return pointers;
}

}  // namespace

// Holds the address of `shapes` and pointers into it, so that vector must outlive this object and
// must not be resized while it is in use.
ShapeRows::ShapeRows(const std::vector<InkShape>& shapes) : all_(&shapes), shapes_(pointersTo(shapes)) {
    sortBy(shapes_, middles_, middleY);
}

std::vector<const InkShape*> ShapeRows::across(double top, double bottom) const {
    const auto [first, last] = keyRange(middles_, top, bottom);
    return {shapes_.begin() + static_cast<std::ptrdiff_t>(first), shapes_.begin() + static_cast<std::ptrdiff_t>(last)};
}

// Keeps only shapes whose middle lies in the line's rows, then orders them by column for `inkOf`.
LineInk::LineInk(const QRectF& line, const ShapeRows& rows) : shapes_(rows.across(line.top(), line.bottom())) {
    sortBy(shapes_, middles_, middleX);
}

// The same selection by a linear scan, for callers without a `ShapeRows`.
LineInk::LineInk(const QRectF& line, const std::vector<InkShape>& shapes) {
    for (const InkShape& shape : shapes) {
        const double middle = middleY(shape);
        if (middle >= line.top() && middle <= line.bottom())
            shapes_.push_back(&shape);
    }
    sortBy(shapes_, middles_, middleX);
}

std::optional<GlyphInk> LineInk::inkOf(const GlyphBox& glyph) const {
    // Binary search narrows the candidates to shapes centred within the glyph's columns; no row
    // test is passed on, because the rows were filtered at construction.
    const auto [first, last] = keyRange(middles_, glyph.box.left(), glyph.box.right());
    return inkAmong(glyph, std::nullopt, std::span<const InkShape* const>(shapes_.data() + first, last - first));
}

std::optional<GlyphInk> inkOf(const GlyphBox& glyph, const QRectF& line, const std::vector<InkShape>& shapes) {
    return inkAmong(glyph, line, shapes | std::views::transform([](const InkShape& shape) { return &shape; }));
}

std::optional<LineHeights> lineHeights(const LineWords& line, const std::vector<InkShape>& shapes) {
    const LineInk ink(line.box, shapes);
    return heightsOf(line, [&ink](const GlyphBox& glyph) { return ink.inkOf(glyph); });
}

std::optional<LineHeights> lineHeights(const LineWords& line, const ShapeRows& rows) {
    const LineInk ink(line.box, rows);
    return heightsOf(line, [&ink](const GlyphBox& glyph) { return ink.inkOf(glyph); });
}

std::optional<LineHeights> tallHeights(const LineWords& line, const std::vector<InkShape>& shapes) {
    const LineInk ink(line.box, shapes);
    return tallHeightsOf(line, [&ink](const GlyphBox& glyph) { return ink.inkOf(glyph); }, shapes);
}

std::optional<LineHeights> tallHeights(const LineWords& line, const ShapeRows& rows) {
    const LineInk ink(line.box, rows);
    return tallHeightsOf(line, [&ink](const GlyphBox& glyph) { return ink.inkOf(glyph); }, rows.shapes());
}

std::optional<BaselineInk> baselineInk(const std::vector<const InkShape*>& inLine) {
    // A baseline needs at least four shapes in the line.
    if (inLine.size() < 4)
        return std::nullopt;
    std::vector<int> bottoms;
    for (const InkShape* shape : inLine)
        bottoms.push_back(shape->box.bottom());
    // The baseline is the median of the shapes' inclusive bottom rows; `tall` is filled only once
    // the shapes sitting on it are known.
    BaselineInk ink{.baseline = medianOf(std::move(bottoms)), .tall = 0};
    std::vector<int> heights;
    for (const InkShape* shape : inLine)
        if (ink.onBaseline(shape->box.bottom(), shape->box.height()))
            heights.push_back(shape->box.height());
    // Fewer than four shapes sitting on the baseline give nothing.
    if (heights.size() < 4)
        return std::nullopt;
    ink.tall = shareOf(std::move(heights), 9, 10);
    return ink;
}

bool glyphsSpell(const WordBox& word) {
    QString spelled;
    for (const GlyphBox& glyph : word.glyphs)
        spelled += glyph.text;
    // A word with no glyphs never counts as spelled.
    return !word.glyphs.empty() && spelled == word.text;
}

std::optional<std::vector<const GlyphBox*>> glyphsOfCharacters(const WordBox& word) {
    const bool oneEach = std::all_of(word.glyphs.begin(), word.glyphs.end(),
                                     [](const GlyphBox& glyph) { return glyph.text.size() == 1; });
    // One glyph per character: each character maps straight to its glyph.
    if (oneEach && !word.glyphs.empty() && word.glyphs.size() == static_cast<std::size_t>(word.text.size())) {
        std::vector<const GlyphBox*> glyphs;
        for (const GlyphBox& glyph : word.glyphs)
            glyphs.push_back(&glyph);
        return glyphs;
    }
    if (!glyphsSpell(word))
        return std::nullopt;
    std::vector<const GlyphBox*> glyphs;
    for (const GlyphBox& glyph : word.glyphs)
        for (qsizetype k = 0; k < glyph.text.size(); ++k)
            glyphs.push_back(glyph.text.size() == 1 ? &glyph : nullptr);
    return glyphs;
}

// Gives nothing when the area misses the image or its range of grays is below `contrast`;
// otherwise the box of pixels darker than midway between the darkest and lightest.
std::optional<QRect> localInk(const QImage& gray, const QRect& area, int contrast) {
    const QRect inside = area.intersected(gray.rect());
    if (inside.isEmpty())
        return std::nullopt;
    int darkest = 255;
    int lightest = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        const uchar* row = gray.constScanLine(y);
        for (int x = inside.left(); x <= inside.right(); ++x) {
            darkest = std::min<int>(darkest, row[x]);
            lightest = std::max<int>(lightest, row[x]);
        }
    }
    if (lightest - darkest < contrast)
        return std::nullopt;
    QRect ink;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        const uchar* row = gray.constScanLine(y);
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (2 * row[x] < darkest + lightest)
                ink = ink.united(QRect(x, y, 1, 1));
    }
    return ink;
}

// Runs of pixels darker than `threshold` along row `y` of `box`, as inclusive start and end
// columns; `box` and `y` must lie within the image.
std::vector<std::pair<int, int>> inkRunsInRow(const QImage& gray, int threshold, const QRect& box, int y) {
    std::vector<std::pair<int, int>> runs;
    const uchar* row = gray.constScanLine(y);
    for (int x = box.left(); x <= box.right(); ++x) {
        if (row[x] >= threshold)
            continue;
        // A dark pixel right after a run extends it; any lighter pixel between starts a new one.
        if (!runs.empty() && runs.back().second == x - 1)
            runs.back().second = x;
        else
            runs.emplace_back(x, x);
    }
    return runs;
}

int darkestAlong(const QImage& gray, int left, int right, int y) {
    const uchar* line = gray.constScanLine(y);
    // Both ends are inclusive, so `left` must not exceed `right`.
    return *std::min_element(line + left, line + right + 1);
}

// `above[i]` is the darkest row value before i and `below[i]` the darkest after it. A row passes
// when it is lighter than both by `contrast`, so dark ink lies above and below it.
bool hasDotNeck(const std::vector<int>& rows, double lastRow, int contrast) {
    std::vector<int> above(rows.size(), 255);
    std::vector<int> below(rows.size(), 255);
    for (std::size_t i = 1; i < rows.size(); ++i)
        above[i] = std::min(above[i - 1], rows[i - 1]);
    for (std::size_t i = rows.size(); i-- > 1;)
        below[i - 1] = std::min(below[i], rows[i]);
    // Only rows up to `lastRow` are tested. The first and last rows never pass, since one side
    // stays at 255. With rows 50, 200, 60 and a contrast of 100, the middle row stands 140 over 60
    // and passes.
    for (std::size_t i = 0; i < rows.size() && static_cast<double>(i) <= lastRow; ++i)
        if (rows[i] - std::max(above[i], below[i]) >= contrast)
            return true;
    return false;
}

}  // namespace ZantrelReading
