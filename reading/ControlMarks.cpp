#include "reading/ControlMarks.h"

#include "reading/GlyphInk.h"
#include "reading/InkGrid.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <optional>

namespace ZantrelReading {
namespace {

constexpr qsizetype longestMark = 2;

bool inkIn(const QImage& gray, const QRect& area, int threshold) {
    const QRect clipped = area & gray.rect();
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        const uchar* line = gray.constScanLine(y);
        for (int x = clipped.left(); x <= clipped.right(); ++x)
            if (line[x] < threshold)
                return true;
    }
    return false;
}

// The shapes of the word's ink, in the page's order. The recognizer's box may cover only
// part of a control's shape.
std::vector<const InkShape*> shapesOf(const WordBox& word, const InkGrid& ink) {
    std::vector<const InkShape*> shapes = ink.around(word.box);
    std::erase_if(shapes, [&word](const InkShape* shape) {
        const QRectF box(shape->box);
        return !word.box.contains(box.center()) && !box.contains(word.box.center());
    });
    return shapes;
}

// The box around all the word's ink.
QRect inkBox(const std::vector<const InkShape*>& shapes) {
    QRect box;
    for (const InkShape* shape : shapes)
        box = box.united(shape->box);
    return box;
}

// The one shape that holds (nearly) all the word's ink, if there is one.
std::optional<InkShape> onlyShape(const std::vector<const InkShape*>& shapes) {
    std::optional<InkShape> biggest;
    long total = 0;
    for (const InkShape* shape : shapes) {
        total += shape->ink;
        if (!biggest || shape->ink > biggest->ink)
            biggest = *shape;
    }
    if (!biggest || 10 * biggest->ink < 9 * total)
        return std::nullopt;
    return biggest;
}

// A frame's sides are straight: the middle of each runs along the box's edge, whatever
// the rounding of its corners. A small "C", "D" or "O" puts ink in its box's corners
// too, but its sides bow in or are open.
// `end` is the share of each side left out at either end, `share` how much of the rest
// must be inked.
bool hasStraightSides(const QImage& gray, const QRect& box, int threshold, double end = 0.2, double share = 0.8) {
    const auto straight = [&](int length, auto edgeAt) {
        const int from = static_cast<int>(end * length);
        const int to = length - from;
        int inked = 0;
        for (int i = from; i < to; ++i)
            inked += inkIn(gray, edgeAt(i), threshold) ? 1 : 0;
        return inked >= share * (to - from);
    };
    return straight(box.height(), [&](int y) { return QRect(box.left(), box.top() + y, 1, 1); }) &&
           straight(box.height(), [&](int y) { return QRect(box.right(), box.top() + y, 1, 1); }) &&
           straight(box.width(), [&](int x) { return QRect(box.left() + x, box.top(), 1, 1); }) &&
           straight(box.width(), [&](int x) { return QRect(box.left() + x, box.bottom(), 1, 1); });
}

// A square, either solid with ink in all four corners or an empty frame with straight
// sides. Round glyphs ("O", "@", "®") leave their corners empty and bow at their sides;
// letters with corners ("H", "N") have ink inside. A frame's corners may be rounded off.
bool isCheckBox(const QImage& gray, const QRect& box, int threshold, double glyph) {
    const double aspect = static_cast<double>(box.width()) / box.height();
    if (aspect < 0.8 || aspect > 1.25 || box.height() < 0.8 * glyph || box.height() > 3.0 * glyph)
        return false;
    const int corner = std::max(1, static_cast<int>(std::lround(0.15 * box.width())));
    const QSize size(corner, corner);
    bool corners = true;
    for (const QPoint& at : {box.topLeft(), QPoint(box.right() - corner + 1, box.top()),
                             QPoint(box.left(), box.bottom() - corner + 1),
                             QPoint(box.right() - corner + 1, box.bottom() - corner + 1)})
        corners = corners && inkIn(gray, QRect(at, size), threshold);
    const QRect middle(box.left() + static_cast<int>(0.3 * box.width()), box.top() + static_cast<int>(0.3 * box.height()),
                       std::max(1, static_cast<int>(0.4 * box.width())), std::max(1, static_cast<int>(0.4 * box.height())));
    long ink = 0;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        const uchar* line = gray.constScanLine(y);
        for (int x = box.left(); x <= box.right(); ++x)
            ink += line[x] < threshold ? 1 : 0;
    }
    const bool solid = corners && ink >= 0.8 * box.width() * box.height();
    // Rounded corners leave the corners empty; the sides then run straight nearly to them,
    // which the bowed side of a small "D" does not.
    return solid || (!inkIn(gray, middle, threshold) && hasStraightSides(gray, box, threshold) &&
                     (corners || hasStraightSides(gray, box, threshold, 0.15, 0.8)));
}

// A terminal's cursor in `area`: a block a cell wide and a whole line tall, solid where
// the terminal has the focus and an empty frame where it has not, found from its right
// side, which nothing else touches. The letter typed before it may touch its left side.
// No letter is a box taller than the capitals; a small "0", "O" or "D" drawn with
// straight sides stands no taller than they do.
std::optional<QRect> cursorIn(const QImage& gray, const QRect& area, int threshold, double glyph) {
    const QRect clipped = area & gray.rect();
    const int tallest = static_cast<int>(std::ceil(1.3 * glyph));
    for (int right = clipped.right(); right >= clipped.left(); --right) {
        // The column's longest run of ink.
        int top = -1, bottom = -1;
        for (int y = clipped.top(), start = -1; y <= clipped.bottom() + 1; ++y) {
            const bool inked = y <= clipped.bottom() && gray.constScanLine(y)[right] < threshold;
            if (inked && start < 0)
                start = y;
            if (!inked && start >= 0) {
                if (y - start > bottom - top + 1)
                    top = start, bottom = y - 1;
                start = -1;
            }
        }
        if (top < 0)
            continue;
        const int height = bottom - top + 1;
        if (height < tallest)
            return std::nullopt;  // the rightmost ink is no cursor's side
        // The top edge runs left from the side as far as the cell is wide.
        int left = right;
        while (left > clipped.left() && gray.constScanLine(top)[left - 1] < threshold)
            --left;
        const int width = right - left + 1;
        const double aspect = static_cast<double>(width) / height;
        // A bold stem is as tall and its top as flat, but narrower than any cell.
        if (width < 6 || aspect < 0.4 || aspect >= 0.8)
            return std::nullopt;
        const QRect box(left, top, width, height);
        const auto full = [&](bool row, int at, int from, int to) {
            int inked = 0;
            for (int i = from; i <= to; ++i)
                inked += (row ? gray.constScanLine(at)[i] : gray.constScanLine(i)[at]) < threshold ? 1 : 0;
            return inked >= 0.9 * (to - from + 1);
        };
        if (!full(true, bottom, left, right) || !full(false, left, top, bottom))
            return std::nullopt;
        const QRect inside = box.adjusted(2, 2, -2, -2);
        const bool hollow = !inkIn(gray, inside, threshold);
        bool solid = true;
        for (int y = inside.top(); solid && y <= inside.bottom(); ++y)
            solid = full(true, y, inside.left(), inside.right());
        return hollow || solid ? std::optional<QRect>(box) : std::nullopt;
    }
    return std::nullopt;
}

// Whether the word's last glyph is a cursor standing right after what was typed.
bool endsInCursor(const WordBox& word, const QImage& gray, int threshold, double glyph) {
    if (word.glyphs.size() < 2 || !glyphsSpell(word))
        return false;
    const QRectF& last = word.glyphs.back().box;
    const std::optional<QRect> cursor = cursorIn(gray, last.toAlignedRect().adjusted(-2, -2, 2, 2), threshold, glyph);
    return cursor && QRectF(*cursor).center().x() > word.glyphs[word.glyphs.size() - 2].box.center().x();
}

// A chevron's lowest ink is its one tip, in the middle; two capitals ("VY", "VW"),
// kerned into one shape, stand on two or more points.
bool standsOnMiddleTip(const QImage& gray, const QRect& box, int threshold) {
    const QRect clipped = box & gray.rect();
    for (int y = clipped.bottom(); y >= clipped.top(); --y) {
        const uchar* line = gray.constScanLine(y);
        int left = -1, right = -1;
        for (int x = clipped.left(); x <= clipped.right(); ++x)
            if (line[x] < threshold) {
                left = left < 0 ? x : left;
                right = x;
            }
        if (left >= 0)
            return left - clipped.left() >= 0.3 * clipped.width() && clipped.right() - right >= 0.3 * clipped.width();
    }
    return false;
}

// A chevron: a "v" wider than it is tall, no taller than small letters. A "w" is as
// wide as that, so a reading with one needs a flatter shape. A drop-down's chevron may
// stand as tall as capitals: no "V" is that wide either, and one shape read as two
// letters ("VW", "VY") is no word: two such capitals stand twice as wide.
bool isChevron(const QString& text, const QRect& box, double glyph, bool oneShape, const QImage& gray, int threshold) {
    if (box.isEmpty() || box.height() > 1.3 * glyph)
        return false;
    const bool readAsV = std::all_of(text.begin(), text.end(), [](QChar ch) { return QStringLiteral("vVy").contains(ch); });
    const bool readAsW = std::all_of(text.begin(), text.end(), [](QChar ch) { return QStringLiteral("vVwW").contains(ch); });
    const double aspect = static_cast<double>(box.width()) / box.height();
    if (box.height() > 0.9 * glyph) {
        if (text.size() == 1)
            return readAsV && aspect >= 1.3;
        const bool readAsVs = std::all_of(text.begin(), text.end(),
                                          [](QChar ch) { return QStringLiteral("vVwWyY").contains(ch); });
        return readAsVs && oneShape && aspect >= 1.3 && standsOnMiddleTip(gray, box, threshold);
    }
    return (readAsV && aspect >= 1.3) || (readAsW && aspect >= 1.8);
}

}  // namespace

void dropControlMarks(std::vector<LineWords>& lines, const QImage& gray, int threshold,
                      const std::vector<InkShape>& shapes, double glyph) {
    if (glyph <= 0)
        return;
    const InkGrid ink(shapes);
    // Filed by rows the first time a line's heights are asked for: most pages hold no frame.
    std::optional<ShapeRows> rows;
    for (LineWords& line : lines) {
        std::optional<std::optional<LineHeights>> measured;
        const auto heights = [&]() -> const std::optional<LineHeights>& {
            if (!rows)
                rows.emplace(shapes);
            if (!measured)
                measured = lineHeights(line, *rows);
            return *measured;
        };
        std::vector<bool> marks(line.words.size(), false);
        for (std::size_t i = 0; i < line.words.size(); ++i) {
            WordBox& word = line.words[i];
            if (endsInCursor(word, gray, threshold, glyph)) {
                word.glyphs.pop_back();
                word.text.chop(1);
                word.box.setRight(word.glyphs.back().box.right());
            }
            const QString text = word.text.trimmed();
            if (text.isEmpty() || text.size() > longestMark)
                continue;
            const std::vector<const InkShape*> own = shapesOf(word, ink);
            // A chevron's two strokes may part at its tip.
            const std::optional<InkShape> shape = onlyShape(own);
            if (isChevron(text, inkBox(own), glyph, shape.has_value(), gray, threshold)) {
                marks[i] = true;
                continue;
            }
            // A thin frame can break into pieces at the ink level: judged by their box. A
            // small "a" at a notification's size can pass for a frame, but a box stands
            // taller than the line's small letters.
            const QRect box = shape ? shape->box : inkBox(own);
            if (text.size() == 1 && cursorIn(gray, box.adjusted(-2, -2, 2, 2), threshold, glyph)) {
                marks[i] = true;
                continue;
            }
            if (isCheckBox(gray, box, threshold, glyph)) {
                const std::optional<LineHeights>& sizes = heights();
                marks[i] = !sizes || box.height() > 1.2 * sizes->xHeight;
            }
        }
        std::vector<WordBox> kept;
        for (std::size_t i = 0; i < line.words.size(); ++i)
            if (!marks[i])
                kept.push_back(std::move(line.words[i]));
        line.words = std::move(kept);
    }
    std::erase_if(lines, [](const LineWords& line) { return line.words.empty(); });
}

}  // namespace ZantrelReading
