#include "reading/RadicalSigns.h"

#include "reading/Confusions.h"

#include <cmath>
#include <optional>

namespace ZantrelReading {
namespace {

// The leftmost inked column of row `y` within `box`; nothing for a blank row.
std::optional<int> firstInk(const QImage& gray, int threshold, const QRect& box, int y) {
    const uchar* row = gray.constScanLine(y);
    for (int x = box.left(); x <= box.right(); ++x)
        if (row[x] < threshold)
            return x;
    return std::nullopt;
}

}  // namespace

bool drawsRadical(const QImage& gray, int threshold, const QRect& box) {
    if (box.height() < 6 || box.width() < 4 || box != (box & gray.rect()) || gray.format() != QImage::Format_Grayscale8)
        return false;
    const double middle = box.left() + 0.5 * box.width();
    // The top third: only the long stroke, on the right.
    const int topRows = std::max(2, static_cast<int>(std::lround(0.3 * box.height())));
    for (int y = box.top(); y < box.top() + topRows; ++y)
        if (const std::optional<int> left = firstInk(gray, threshold, box, y); left && *left < middle)
            return false;
    // Lower down the tick reaches the left quarter, and the strokes meet again at the
    // bottom, right of it.
    const double leftQuarter = box.left() + 0.25 * box.width();
    bool tick = false;
    for (int y = box.top() + topRows; y <= box.bottom(); ++y)
        if (const std::optional<int> left = firstInk(gray, threshold, box, y); left && *left < leftQuarter)
            tick = true;
    const std::optional<int> foot = firstInk(gray, threshold, box, box.bottom());
    return tick && foot && *foot > leftQuarter;
}

bool radicalBeforeFigure(const GlyphSight& sight) {
    const QString& text = sight.word.text;
    if (sight.at + 1 >= text.size() || !text[sight.at + 1].isDigit())
        return false;
    std::optional<QRect> box = sight.ink;
    if (!box && sight.glyph)
        if (const std::optional<GlyphInk> ink = inkOf(*sight.glyph, sight.line.box, sight.shapes))
            box = QRect(static_cast<int>(ink->left), static_cast<int>(ink->top), static_cast<int>(ink->width),
                        static_cast<int>(ink->bottom - ink->top));
    return box && drawsRadical(sight.gray, sight.threshold, *box);
}

}  // namespace ZantrelReading
