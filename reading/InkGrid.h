#pragma once

// Ink shapes filed by where they lie, so that the shapes of a glyph's box are found
// among its neighbours' instead of among every shape of the page.

#include "reading/BoxGrid.h"
#include "reading/PagePreparation.h"

#include <QRectF>

#include <vector>

namespace ZantrelReading {

class InkGrid {
public:
    // Keeps a reference to `shapes`, which must outlive the grid.
    explicit InkGrid(const std::vector<InkShape>& shapes);

    // The shapes whose middle lies in `box`, edges included, in the order `shapes` holds them.
    std::vector<const InkShape*> centredIn(const QRectF& box) const;

    // The shapes with a pixel within a pixel of `box`, in the order `shapes` holds them:
    // every shape whose middle lies in the box or on its edges, and every shape that holds
    // a point of it, among others a rule's own test then sorts out.
    std::vector<const InkShape*> around(const QRectF& box) const;

private:
    const std::vector<InkShape>& shapes_;
    BoxGrid grid_;
};

}  // namespace ZantrelReading
