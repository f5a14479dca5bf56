#include "reading/InkGrid.h"

namespace ZantrelReading {
namespace {

// About a glyph's height at the sizes the reader sees.
constexpr double square = 16;

}  // namespace

InkGrid::InkGrid(const std::vector<InkShape>& shapes) : shapes_(shapes), grid_(square) {
    for (std::size_t i = 0; i < shapes.size(); ++i)
        grid_.insert(static_cast<int>(i), shapes[i].box);
}

std::vector<const InkShape*> InkGrid::centredIn(const QRectF& box) const {
    std::vector<const InkShape*> found;
    // A shape whose middle is in the box has a pixel in it.
    for (const int i : grid_.near(box.normalized().toAlignedRect())) {
        const InkShape& shape = shapes_[static_cast<std::size_t>(i)];
        if (box.contains(QRectF(shape.box).center()))
            found.push_back(&shape);
    }
    return found;
}

std::vector<const InkShape*> InkGrid::around(const QRectF& box) const {
    std::vector<const InkShape*> found;
    // A box of no width still holds the point its edges stand on.
    for (const int i : grid_.near(box.normalized().adjusted(-1, -1, 1, 1).toAlignedRect()))
        found.push_back(&shapes_[static_cast<std::size_t>(i)]);
    return found;
}

}  // namespace ZantrelReading
