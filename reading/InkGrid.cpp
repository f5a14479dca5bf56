#include "reading/InkGrid.h"

#include "reading/Median.h"

#include <algorithm>
#include <cmath>

namespace ZantrelReading {
namespace {

// Buckets about a glyph wide: a glyph's box spans a few of them.
constexpr double smallestBucket = 8;

QPointF middleOf(const InkShape& shape) { return QRectF(shape.box).center(); }

}  // namespace

InkGrid::InkGrid(const std::vector<InkShape>& shapes) : shapes_(shapes) {
    if (shapes.empty())
        return;
    std::vector<int> heights;
    heights.reserve(shapes.size());
    double right = 0, bottom = 0;
    for (const InkShape& shape : shapes) {
        heights.push_back(shape.box.height());
        right = std::max(right, middleOf(shape).x());
        bottom = std::max(bottom, middleOf(shape).y());
    }
    size_ = std::max(smallestBucket, static_cast<double>(medianOf(std::move(heights))));
    columns_ = static_cast<long>(std::max(0.0, right) / size_) + 1;
    rows_ = static_cast<long>(std::max(0.0, bottom) / size_) + 1;
    const auto bucketOf = [&](const InkShape& shape) {
        const QPointF at = middleOf(shape);
        const long column = std::clamp(static_cast<long>(std::floor(at.x() / size_)), 0L, columns_ - 1);
        const long row = std::clamp(static_cast<long>(std::floor(at.y() / size_)), 0L, rows_ - 1);
        return static_cast<std::size_t>(row * columns_ + column);
    };
    starts_.assign(static_cast<std::size_t>(columns_ * rows_) + 1, 0);
    for (const InkShape& shape : shapes)
        ++starts_[bucketOf(shape) + 1];
    for (std::size_t b = 1; b < starts_.size(); ++b)
        starts_[b] += starts_[b - 1];
    order_.resize(shapes.size());
    std::vector<std::size_t> filled(starts_.begin(), starts_.end() - 1);
    for (std::size_t i = 0; i < shapes.size(); ++i)
        order_[filled[bucketOf(shapes[i])]++] = i;
}

std::vector<const InkShape*> InkGrid::centredIn(const QRectF& box) const {
    std::vector<std::size_t> found;
    if (order_.empty() || box.isNull())
        return {};
    const auto clampColumn = [&](double x) { return std::clamp(static_cast<long>(std::floor(x / size_)), 0L, columns_ - 1); };
    const auto clampRow = [&](double y) { return std::clamp(static_cast<long>(std::floor(y / size_)), 0L, rows_ - 1); };
    const QRectF normal = box.normalized();
    for (long row = clampRow(normal.top()); row <= clampRow(normal.bottom()); ++row)
        for (long column = clampColumn(normal.left()); column <= clampColumn(normal.right()); ++column) {
            const auto bucket = static_cast<std::size_t>(row * columns_ + column);
            for (std::size_t k = starts_[bucket]; k < starts_[bucket + 1]; ++k)
                if (box.contains(middleOf(shapes_[order_[k]])))
                    found.push_back(order_[k]);
        }
    std::sort(found.begin(), found.end());
    std::vector<const InkShape*> shapes;
    shapes.reserve(found.size());
    for (const std::size_t i : found)
        shapes.push_back(&shapes_[i]);
    return shapes;
}

}  // namespace ZantrelReading
