#include "reading/CharacterShapes.h"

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

}  // namespace

std::vector<QRect> wordShapes(const WordBox& word, const std::vector<InkShape>& shapes) {
    const QRectF area = word.box.adjusted(-1, -1, 1, 1);
    std::vector<QRect> inside;
    for (const InkShape& shape : shapes)
        if (area.contains(QRectF(shape.box).center()))
            inside.push_back(shape.box);
    std::sort(inside.begin(), inside.end(), [](const QRect& a, const QRect& b) { return a.left() < b.left(); });
    return inside;
}

std::optional<std::vector<QRect>> characterShapes(const WordBox& word, const std::vector<InkShape>& shapes) {
    const std::vector<QRect> inside = wordShapes(word, shapes);
    std::vector<QRect> glyphs;
    std::size_t next = 0;
    for (const QChar c : word.text) {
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

}  // namespace ZantrelReading
