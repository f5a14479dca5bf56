#include "reading/Periods.h"

#include "reading/GlyphInk.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace ZantrelReading {

bool standsAsDot(double top, double bottom, double width, const LineHeights& heights) {
    return width <= 1.5 * (bottom - top) && std::abs(bottom - heights.baseline) <= 0.15 * heights.xHeight &&
           heights.baseline - top <= 0.4 * heights.xHeight;
}

void restorePeriods(std::vector<LineWords>& lines, const std::vector<InkShape>& bandShapes) {
    const ShapeRows rows(bandShapes);
    for (LineWords& line : lines) {
        std::vector<InkShape> shapes;
        for (const InkShape* shape : rows.across(line.box.top(), line.box.bottom()))
            shapes.push_back(*shape);
        LazyLineHeights measured(line, shapes);
        for (WordBox& word : line.words) {
            if (!word.text.contains(u'-') || !glyphsSpell(word))
                continue;
            const std::optional<LineHeights>& heights = measured.get();
            if (!heights)
                break;
            qsizetype at = 0;
            for (GlyphBox& glyph : word.glyphs) {
                const std::optional<GlyphInk> ink =
                    glyph.text == u"-" ? inkOf(glyph, line.box, shapes) : std::nullopt;
                if (ink && standsAsDot(ink->top, ink->bottom, ink->width, *heights)) {
                    glyph.text = QStringLiteral(".");
                    word.text[at] = u'.';
                }
                at += glyph.text.size();
            }
        }
    }
}

namespace {

// An ellipsis's dots stand at most about 2.3 dot widths apart; a fixed-width font's
// ellipsis packs them closer still.
constexpr double widestEllipsisGap = 2.5;
// Its three dots span at most about 1.7 x-heights; three fixed-width periods 2.2 or more.
constexpr double widestEllipsis = 2.0;

// About where a face's small letters end on its figures.
constexpr double figureShareOfCapital = 0.7;

// Within a pixel, or a third of the larger, of each other: a blurred dot grows a pixel.
bool alike(double a, double b) { return std::abs(a - b) <= std::max(1.0, std::max(a, b) / 3); }

// Low ink on the baseline: a dot, or dots a blur ran together.
bool onBaseline(const QRect& ink, const LineHeights& heights) {
    return std::abs(ink.bottom() + 1 - heights.baseline) <= std::max(1.0, 0.15 * heights.xHeight) &&
           ink.height() <= 0.4 * heights.xHeight;
}

// The baseline ink that closes a word: its last shapes low on the baseline, and those
// just after its box the recognizer may have cut off, each close to the one before.
std::vector<QRect> closingDots(const WordBox& word, const std::vector<InkShape>& lineShapes, const LineHeights& heights) {
    std::vector<QRect> near;
    for (const InkShape& shape : lineShapes) {
        const double middle = QRectF(shape.box).center().x();
        if (middle >= word.box.left() - 1 && middle <= word.box.right() + heights.xHeight)
            near.push_back(shape.box);
    }
    std::sort(near.begin(), near.end(), [](const QRect& a, const QRect& b) { return a.left() < b.left(); });
    std::size_t last = 0;
    while (last < near.size() && QRectF(near[last]).center().x() <= word.box.right() + 1)
        ++last;
    while (last < near.size() && onBaseline(near[last], heights) && last > 0 &&
           near[last].left() - near[last - 1].right() - 1 <= widestEllipsisGap * near[last].height())
        ++last;
    std::size_t first = last;
    while (first > 0 && onBaseline(near[first - 1], heights))
        --first;
    return {near.begin() + static_cast<std::ptrdiff_t>(first), near.begin() + static_cast<std::ptrdiff_t>(last)};
}

// A short word's own measure, where the line's letters give none or give its descenders
// for its baseline ("Copy..." alone on its line): the foot of its last shape, a dot low in
// the word, is the baseline, and where the line gave no x-height, its shortest letter
// standing there gives it.
std::optional<LineHeights> dotFootHeights(const WordBox& word, const std::vector<InkShape>& lineShapes,
                                          const std::optional<LineHeights>& measured) {
    std::vector<const InkShape*> own;
    for (const InkShape& shape : lineShapes) {
        const double middle = QRectF(shape.box).center().x();
        if (middle >= word.box.left() - 1 && middle <= word.box.right() + 1)
            own.push_back(&shape);
    }
    const auto last = std::max_element(own.begin(), own.end(),
                                       [](const InkShape* a, const InkShape* b) { return a->box.right() < b->box.right(); });
    const double size = word.box.height();
    if (last == own.end() || (*last)->box.height() > 0.25 * size || (*last)->box.width() > 0.5 * size ||
        (*last)->box.top() < word.box.center().y())
        return std::nullopt;
    const int foot = (*last)->box.bottom() + 1;
    if (measured)
        return LineHeights{.baseline = static_cast<double>(foot), .xHeight = measured->xHeight, .capHeight = measured->capHeight};
    std::optional<int> shortest;
    for (const InkShape* shape : own)
        if (std::abs(shape->box.bottom() + 1 - foot) <= 1 && shape->box.height() > 2 * (*last)->box.height())
            shortest = std::min(shortest.value_or(shape->box.height()), shape->box.height());
    if (!shortest)
        return std::nullopt;
    return LineHeights{.baseline = static_cast<double>(foot), .xHeight = static_cast<double>(*shortest), .capHeight = {}};
}

// Three dots alike and evenly spaced, or fewer shapes where a blur ran them together; all
// within an ellipsis's width.
bool drawsEllipsis(const std::vector<QRect>& dots, const LineHeights& heights) {
    if (dots.empty() || dots.size() > 3)
        return false;
    const int span = dots.back().right() - dots.front().left() + 1;
    const int height = std::max_element(dots.begin(), dots.end(), [](const QRect& a, const QRect& b) {
                           return a.height() < b.height();
                       })->height();
    if (span > widestEllipsis * heights.xHeight || span < 3 * height)
        return false;
    if (dots.size() < 3)
        return true;
    for (const QRect& dot : dots)
        if (!standsAsDot(dot.top(), dot.bottom() + 1, dot.width(), heights) || !alike(dot.width(), dots[0].width()) ||
            !alike(dot.height(), dots[0].height()))
            return false;
    const int firstGap = dots[1].left() - dots[0].right() - 1;
    const int secondGap = dots[2].left() - dots[1].right() - 1;
    // A small dot comes out a pixel narrower than tall or wider: its larger side is its size.
    const int dot = std::max(dots[0].width(), dots[0].height());
    return firstGap > 0 && secondGap > 0 && alike(firstGap, secondGap) &&
           std::max(firstGap, secondGap) <= widestEllipsisGap * dot;
}

// A wide gap after the dots, such as before a menu's shortcut column, ends the item.
bool closesItem(const WordBox& word, const WordBox& next) {
    return next.box.left() - word.box.right() > word.box.height();
}

}  // namespace

void restoreEllipses(std::vector<LineWords>& lines, const std::vector<InkShape>& shapes) {
    const ShapeRows rows(shapes);
    for (LineWords& line : lines) {
        std::vector<InkShape> lineShapes;
        std::optional<LazyLineHeights> measured;
        for (std::size_t at = 0; at < line.words.size(); ++at) {
            WordBox& word = line.words[at];
            // Exactly three: a fourth dot makes them no ellipsis.
            if (!word.text.endsWith(u"...") || word.text.endsWith(u"...."))
                continue;
            // Prose writes both signs alike, and there the recognizer's periods stay; an item
            // that ends in the dots (a menu's "Save As…", a button's) is the ellipsis's place,
            // and so are dots standing alone between words, as a range's ("4 µs … 9 µs").
            const bool alone = word.text == u"...";
            if (at + 1 < line.words.size() && !alone && !closesItem(word, line.words[at + 1]))
                continue;
            if (!measured) {
                for (const InkShape* shape : rows.across(line.box.top(), line.box.bottom()))
                    lineShapes.push_back(*shape);
                measured.emplace(line, lineShapes);
            }
            // A line of figures and units may hold no letter that is only ever small: its
            // figures' height stands for its capitals'.
            std::optional<LineHeights> heights = measured->get();
            if (!heights && (heights = tallHeights(line, lineShapes)))
                heights->xHeight = figureShareOfCapital * *heights->capHeight;
            std::vector<QRect> dots = heights ? closingDots(word, lineShapes, *heights) : std::vector<QRect>{};
            if (dots.empty() && (heights = dotFootHeights(word, lineShapes, heights)))
                dots = closingDots(word, lineShapes, *heights);
            if (heights && drawsEllipsis(dots, *heights))
                word.text = word.text.chopped(3) + QChar(u'\u2026');
        }
    }
}

}  // namespace ZantrelReading
