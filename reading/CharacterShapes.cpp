#include "reading/CharacterShapes.h"

#include "reading/Median.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <utility>

namespace ZantrelReading {
namespace {

// Shapes a character's ink falls into: a colon has two dots, an "i" its dot.
int partsOf(QChar c) {
    if (c == u':' || c == u';' || c == u'i' || c == u'j' || c == u'=' || c == u'"' || c == u'!' || c == u'?')
        return 2;
    if (c == u'%')
        return 3;
    return 1;
}

int inkIn(const QImage& gray, int threshold, int x, int top, int bottom) {
    int count = 0;
    for (int y = top; y <= bottom; ++y)
        count += gray.constScanLine(y)[x] < threshold ? 1 : 0;
    return count;
}

// Where a word's box looks for its shapes' middles.
QRectF searchedArea(const WordBox& word) { return word.box.adjusted(-1, -1, 1, 1); }

// Where two glyphs' ink touches, the cut goes down through the faintest path, stepping at
// most a column a row and kept within `reach` of `around`: smoothed letters touch at a
// corner ("pcs"), where no one column parts them. One column per row of `box`.
std::vector<int> valleySeam(const QImage& gray, int threshold, const QRect& box, int around, int reach) {
    const int left = std::max(box.left() + 1, around - reach);
    const int right = std::max(left, std::min(box.right() - 1, around + reach));
    const int width = right - left + 1;
    const int height = box.height();
    const auto cost = [&](int x, int y) {
        const int level = gray.constScanLine(y)[x];
        return (255 - level) + (level < threshold ? 512 : 0) + 4 * std::abs(x - around);
    };
    std::vector<long> total(static_cast<std::size_t>(width * height));
    std::vector<int> from(total.size());
    const auto at = [&](int column, int row) { return static_cast<std::size_t>(row * width + column); };
    for (int c = 0; c < width; ++c)
        total[at(c, 0)] = cost(left + c, box.top());
    for (int r = 1; r < height; ++r)
        for (int c = 0; c < width; ++c) {
            int best = c;
            for (int step = std::max(0, c - 1); step <= std::min(width - 1, c + 1); ++step)
                if (total[at(step, r - 1)] < total[at(best, r - 1)])
                    best = step;
            total[at(c, r)] = total[at(best, r - 1)] + cost(left + c, box.top() + r);
            from[at(c, r)] = best;
        }
    int column = 0;
    for (int c = 1; c < width; ++c)
        if (total[at(c, height - 1)] < total[at(column, height - 1)])
            column = c;
    std::vector<int> seam(static_cast<std::size_t>(height));
    for (int r = height - 1; r >= 0; --r) {
        seam[static_cast<std::size_t>(r)] = left + column;
        column = from[at(column, r)];
    }
    return seam;
}

// The ink of one shape on each side of a seam; nothing where a side holds none.
std::optional<std::pair<QRect, QRect>> cutAlong(const QImage& gray, int threshold, const QRect& shape,
                                                const std::vector<int>& seam) {
    QRect left;
    QRect right;
    for (int y = shape.top(); y <= shape.bottom(); ++y) {
        const int cut = seam[static_cast<std::size_t>(y - shape.top())];
        const uchar* line = gray.constScanLine(y);
        for (int x = shape.left(); x <= shape.right(); ++x)
            if (x != cut && line[x] < threshold)
                (x < cut ? left : right) |= QRect(x, y, 1, 1);
    }
    if (left.isNull() || right.isNull())
        return std::nullopt;
    return std::pair{left, right};
}

// The column about the middle of a shape with the least ink: where two characters touch.
int faintestColumn(const QImage& gray, int threshold, const QRect& shape) {
    int cut = shape.left() + shape.width() / 2;
    int faintest = shape.height() + 1;
    const int middle = shape.left() + shape.width() / 2;
    for (int x = shape.left() + shape.width() / 4; x <= shape.right() - shape.width() / 4; ++x) {
        const int ink = inkIn(gray, threshold, x, shape.top(), shape.bottom());
        if (ink < faintest || (ink == faintest && std::abs(x - middle) < std::abs(cut - middle))) {
            faintest = ink;
            cut = x;
        }
    }
    return cut;
}

// Touching characters, one shape as wide as two of the others (or, alone, three quarters as
// wide as it is tall), cut one pair at a time until the word holds a shape per character: each cut about
// the shape's faintest column, along the valley of its ink.
std::optional<std::vector<QRect>> cutTouching(const QImage& gray, int threshold, std::vector<QRect> inside,
                                              qsizetype characters) {
    while (inside.size() < static_cast<std::size_t>(characters)) {
        const auto widest = std::max_element(inside.begin(), inside.end(),
                                             [](const QRect& a, const QRect& b) { return a.width() < b.width(); });
        std::vector<int> others;
        for (auto it = inside.begin(); it != inside.end(); ++it)
            if (it != widest)
                others.push_back(it->width());
        const QRect pair = *widest;
        const double single = others.empty() ? 0.5 * pair.height() : medianOf(std::move(others));
        if (pair.width() < 1.5 * single || pair.width() < 6)
            return std::nullopt;
        const int cut = faintestColumn(gray, threshold, pair);
        const std::optional<std::pair<QRect, QRect>> parts =
            cutAlong(gray, threshold, pair, valleySeam(gray, threshold, pair, cut, std::max(1, pair.width() / 8)));
        if (!parts)
            return std::nullopt;
        *widest = parts->second;
        inside.insert(widest, parts->first);
    }
    return inside;
}

std::vector<QRect> leftToRight(std::vector<QRect> boxes) {
    std::sort(boxes.begin(), boxes.end(), [](const QRect& a, const QRect& b) { return a.left() < b.left(); });
    return boxes;
}

std::optional<std::vector<QRect>> eachCharacter(const QString& text, const std::vector<QRect>& inside) {
    std::vector<QRect> glyphs;
    std::size_t next = 0;
    for (const QChar c : text) {
        const auto parts = static_cast<std::size_t>(partsOf(c));
        if (next + parts > inside.size())
            return std::nullopt;
        QRect glyph;
        for (std::size_t k = 0; k < parts; ++k)
            glyph = glyph.united(inside[next + k]);
        glyphs.push_back(glyph);
        next += parts;
    }
    if (next != inside.size())
        return std::nullopt;
    return glyphs;
}

}  // namespace

std::vector<InkShape> withoutRingedParts(const std::vector<InkShape>& shapes) {
    // Shapes of one line are few, and a ring is near its part: sorted by left edge, only the
    // shapes starting before a part can ring it.
    std::vector<InkShape> byLeft = shapes;
    std::sort(byLeft.begin(), byLeft.end(), [](const InkShape& a, const InkShape& b) { return a.box.left() < b.box.left(); });
    std::vector<InkShape> whole;
    std::vector<QRect> open;
    for (const InkShape& shape : byLeft) {
        const QRect& part = shape.box;
        std::erase_if(open, [&](const QRect& ring) { return ring.right() <= part.left(); });
        const bool ringed = std::any_of(open.begin(), open.end(), [&](const QRect& ring) {
            return ring.left() < part.left() && ring.right() > part.right() && ring.top() < part.top() &&
                   ring.bottom() > part.bottom();
        });
        if (!ringed)
            whole.push_back(shape);
        open.push_back(part);
    }
    return whole;
}

std::vector<QRect> wordShapes(const WordBox& word, const std::vector<InkShape>& shapes) {
    const QRectF area = searchedArea(word);
    std::vector<QRect> inside;
    for (const InkShape& shape : shapes)
        if (area.contains(QRectF(shape.box).center()))
            inside.push_back(shape.box);
    return leftToRight(std::move(inside));
}

std::vector<QRect> wordShapes(const WordBox& word, const InkGrid& shapes) {
    std::vector<QRect> inside;
    for (const InkShape* shape : shapes.centredIn(searchedArea(word)))
        inside.push_back(shape->box);
    return leftToRight(std::move(inside));
}

std::optional<std::vector<QRect>> characterShapes(const WordBox& word, const std::vector<InkShape>& shapes) {
    return eachCharacter(word.text, wordShapes(word, shapes));
}

std::optional<std::vector<QRect>> characterShapes(const WordBox& word, const InkGrid& shapes) {
    return eachCharacter(word.text, wordShapes(word, shapes));
}

std::optional<std::vector<QRect>> characterShapes(const WordBox& word, const std::vector<InkShape>& shapes,
                                                  const QImage& gray, int threshold) {
    if (std::optional<std::vector<QRect>> plain = characterShapes(word, shapes))
        return plain;
    const std::vector<QRect> inside = wordShapes(word, shapes);
    if (inside.empty() || inside.size() >= static_cast<std::size_t>(word.text.size()) ||
        std::any_of(word.text.begin(), word.text.end(), [](QChar c) { return partsOf(c) != 1; }) ||
        std::any_of(inside.begin(), inside.end(), [&](const QRect& shape) { return (shape & gray.rect()) != shape; }))
        return std::nullopt;
    return cutTouching(gray, threshold, inside, word.text.size());
}

}  // namespace ZantrelReading
