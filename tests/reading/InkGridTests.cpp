// A box's shapes are found through the grid exactly as a look at every shape finds them.

#include "reading/InkGrid.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace ZantrelReading;

namespace {

std::vector<const InkShape*> everyShapeCentredIn(const std::vector<InkShape>& shapes, const QRectF& box) {
    std::vector<const InkShape*> found;
    for (const InkShape& shape : shapes)
        if (box.contains(QRectF(shape.box).center()))
            found.push_back(&shape);
    return found;
}

}  // namespace

TEST(InkGrid, FindsTheShapesCentredInABoxInTheirOrderEdgesIncluded) {
    std::vector<InkShape> shapes;
    // Glyphs of two sizes, a rule across the page, and shapes filed out of order.
    for (int row = 0; row < 12; ++row)
        for (int column = 0; column < 40; ++column)
            shapes.push_back(InkShape{QRect(7 * column + (row % 3), 15 * row, 5, row % 2 ? 9 : 20), 30});
    shapes.push_back(InkShape{QRect(0, 100, 400, 2), 800});
    std::swap(shapes.front(), shapes[200]);
    const InkGrid grid(shapes);
    for (const QRectF& box : {QRectF(0, 0, 20, 20), QRectF(13.5, 30, 7, 12), QRectF(-50, -50, 1000, 1000),
                              QRectF(199, 100, 2, 2), QRectF(500, 500, 10, 10), QRectF(30, 30, 0, 0)})
        EXPECT_EQ(grid.centredIn(box), everyShapeCentredIn(shapes, box));
    // A box whose edge runs through a middle holds that shape.
    EXPECT_EQ(grid.centredIn(QRectF(2.5, 10, 1, 1)).size(), 1u);
}

TEST(InkGrid, AroundABoxAreTheShapesCentredInItAndThoseHoldingAPointOfIt) {
    std::vector<InkShape> shapes;
    for (int column = 0; column < 30; ++column)
        shapes.push_back(InkShape{QRect(6 * column, 0, 4, 10), 40});
    // A frame far wider than the boxes asked about.
    shapes.push_back(InkShape{QRect(-20, -20, 300, 50), 600});
    const InkGrid grid(shapes);
    // Boxes of no width too: a middle on their edge still counts for a rule's own test.
    for (const QRectF& box : {QRectF(13, 2, 9, 6), QRectF(8, 5, 0, 0), QRectF(26, 0, 0, 10), QRectF(40, 40, 0, 0)}) {
        const std::vector<const InkShape*> near = grid.around(box);
        EXPECT_TRUE(std::is_sorted(near.begin(), near.end()));
        for (const InkShape& shape : shapes) {
            const QRectF own(shape.box);
            const QPointF middle = own.center();
            const bool centred = middle.x() >= box.left() && middle.x() <= box.right() && middle.y() >= box.top() &&
                                 middle.y() <= box.bottom();
            const bool holds = own.left() <= box.right() && own.right() >= box.left() && own.top() <= box.bottom() &&
                               own.bottom() >= box.top();
            if (centred || holds) {
                EXPECT_NE(std::find(near.begin(), near.end(), &shape), near.end()) << box.x() << "," << box.y();
            }
        }
    }
}

TEST(InkGrid, APageWithoutInkHasNoShapes) {
    const std::vector<InkShape> none;
    EXPECT_TRUE(InkGrid(none).centredIn(QRectF(0, 0, 100, 100)).empty());
}
