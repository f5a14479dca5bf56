#include "reading/IconWords.h"

#include "reading/InkGrid.h"
#include "reading/SolidShapes.h"

#include <QString>

#include <algorithm>

namespace ZantrelReading {
namespace {

// Icons read as a word of a few letters; a longer word is text whatever its ink.
constexpr qsizetype longestIconWord = 4;
// A blob fills most of its box and has no ground between its first and last ink on any
// row; a bold glyph at screen sizes leaves more of its box as ground, or has a counter
// or a gap between its legs.
constexpr double blobFill = 0.65;
// Filled this much, a shape is solid.
constexpr double solidFill = 0.8;
// Blobs at least this share of the text's glyph height both ways: a period or a dot is
// smaller, a stem narrower.
constexpr double blobSide = 0.5;
// The share of the word's ink in such blobs.
constexpr double blobInk = 0.75;

// Halfway between the shape's darkest ink and the ground beside it. On a light page of
// faint text the page's ink level sits close to the ground, and the small counter of a
// bold letter, gray with anti-aliasing, would read as ink: a blob.
int counterLevel(const QImage& gray, const QRect& box, int threshold) {
    int darkest = 255, ground = 0;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        const uchar* line = gray.constScanLine(y);
        for (int x = box.left(); x <= box.right(); ++x)
            darkest = std::min<int>(darkest, line[x]);
    }
    const QRect around = box.adjusted(-1, -1, 1, 1) & gray.rect();
    for (int y = around.top(); y <= around.bottom(); ++y) {
        const uchar* line = gray.constScanLine(y);
        for (int x = around.left(); x <= around.right(); ++x)
            if (!box.contains(x, y))
                ground = std::max<int>(ground, line[x]);
    }
    return std::min(threshold, (darkest + ground + 1) / 2);
}

// `sign`: read as a sign drawn in strokes ("®"), which a shape this full cannot be,
// whatever ground shows inside it (a file's icon draws its lines of text there). A bold
// small letter can fill as much, all but its counter.
bool isBlob(const QImage& gray, int threshold, const InkShape& shape, double glyph, bool sign) {
    const QRect& box = shape.box;
    const double area = static_cast<double>(box.width()) * box.height();
    if (box.width() < blobSide * glyph || box.height() < blobSide * glyph || static_cast<double>(shape.ink) < blobFill * area)
        return false;
    return (sign && static_cast<double>(shape.ink) >= solidFill * area) ||
           !hasGroundInside(gray, box, counterLevel(gray, box, threshold));
}

bool isIcon(const QImage& gray, int threshold, const WordBox& word, const InkGrid& shapes, double glyph) {
    const QString text = word.text.trimmed();
    // Signs drawn in strokes ("®", "©"); not the shapes list markers take ("■"), which
    // are solid.
    const auto drawnSign = [](QChar c) {
        return c.category() == QChar::Symbol_Other && !(c >= u'\u25a0' && c <= u'\u25ff');
    };
    const bool sign = !text.isEmpty() && std::all_of(text.begin(), text.end(), drawnSign);
    if (text.isEmpty() || text.size() > longestIconWord ||
        !(sign || std::all_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); })))
        return false;
    long all = 0;
    long blobs = 0;
    for (const InkShape* shape : shapes.centredIn(word.box)) {
        all += shape->ink;
        blobs += isBlob(gray, threshold, *shape, glyph, sign) ? shape->ink : 0;
    }
    return all > 0 && static_cast<double>(blobs) >= blobInk * static_cast<double>(all);
}

}  // namespace

void dropIconWords(std::vector<LineWords>& lines, const QImage& gray, int threshold, const std::vector<InkShape>& shapes,
                   double glyph) {
    if (glyph <= 0)
        return;
    const InkGrid ink(shapes);
    for (LineWords& line : lines)
        std::erase_if(line.words, [&](const WordBox& word) { return isIcon(gray, threshold, word, ink, glyph); });
    std::erase_if(lines, [](const LineWords& line) { return line.words.empty(); });
}

}  // namespace ZantrelReading
