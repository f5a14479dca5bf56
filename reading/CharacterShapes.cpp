#include "reading/CharacterShapes.h"

#include "reading/Median.h"

#include <algorithm>
#include <optional>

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

// The box of the ink within `area` of `gray`; nothing where it holds none.
std::optional<QRect> inkWithin(const QImage& gray, int threshold, const QRect& area) {
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const uchar* row = gray.constScanLine(y);
        for (int x = area.left(); x <= area.right(); ++x)
            if (row[x] < threshold)
                box = box.united(QRect(x, y, 1, 1));
    }
    return box.isNull() ? std::nullopt : std::optional(box);
}

int inkIn(const QImage& gray, int threshold, int x, int top, int bottom) {
    int count = 0;
    for (int y = top; y <= bottom; ++y)
        count += gray.constScanLine(y)[x] < threshold ? 1 : 0;
    return count;
}

// Where a word's box looks for its shapes' middles.
QRectF searchedArea(const WordBox& word) { return word.box.adjusted(-1, -1, 1, 1); }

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
    std::vector<QRect> inside = wordShapes(word, shapes);
    if (inside.size() < 2 || inside.size() + 1 != static_cast<std::size_t>(word.text.size()) ||
        std::any_of(word.text.begin(), word.text.end(), [](QChar c) { return partsOf(c) != 1; }))
        return std::nullopt;
    const auto widest = std::max_element(inside.begin(), inside.end(),
                                         [](const QRect& a, const QRect& b) { return a.width() < b.width(); });
    std::vector<int> others;
    for (auto it = inside.begin(); it != inside.end(); ++it)
        if (it != widest)
            others.push_back(it->width());
    const QRect pair = *widest & gray.rect();
    if (pair != *widest || pair.width() < 1.5 * medianOf(std::move(others)) || pair.width() < 6)
        return std::nullopt;
    int cut = -1;
    int faintest = pair.height() + 1;
    for (int x = pair.left() + pair.width() / 4; x <= pair.right() - pair.width() / 4; ++x) {
        const int ink = inkIn(gray, threshold, x, pair.top(), pair.bottom());
        if (ink < faintest) {
            faintest = ink;
            cut = x;
        }
    }
    const std::optional<QRect> left = inkWithin(gray, threshold, QRect(pair.topLeft(), QPoint(cut - 1, pair.bottom())));
    const std::optional<QRect> right = inkWithin(gray, threshold, QRect(QPoint(cut + 1, pair.top()), pair.bottomRight()));
    if (!left || !right)
        return std::nullopt;
    *widest = *right;
    inside.insert(widest, *left);
    return inside;
}

}  // namespace ZantrelReading
