/*
 * Files each box's id under every grid square its pixels touch, keyed by column and row packed
 * into one 64-bit number, and answers a query with the ids filed under the squares an area
 * touches. Both insert and near map pixels to squares through squareOf.
 */
#include "reading/BoxGrid.h"

#include <algorithm>
#include <cmath>

namespace ZantrelReading {

// The side is at least 4 pixels: 2.6 rounds to 3, then becomes 4.
BoxGrid::BoxGrid(double square) : side_(std::max(4, static_cast<int>(std::lround(square)))) {}

int BoxGrid::squareOf(int coordinate) const {
    // Rounds down for boxes left of or above the picture too.
    return coordinate >= 0 ? coordinate / side_ : -((-coordinate + side_ - 1) / side_);
}

std::int64_t BoxGrid::key(int column, int row) {
    // The row is cast to unsigned so a negative row fills only the low 32 bits and leaves the
    // column's bits unchanged.
    return (static_cast<std::int64_t>(column) << 32) ^ static_cast<std::uint32_t>(row);
}

void BoxGrid::insert(int id, const QRect& box) {
    if (box.isEmpty())
        return;
    for (int row = squareOf(box.top()); row <= squareOf(box.bottom()); ++row)
        for (int column = squareOf(box.left()); column <= squareOf(box.right()); ++column) {
            std::vector<int>& ids = squares_[key(column, row)];
            if (ids.empty() || ids.back() != id)
                ids.push_back(id);
        }
}

std::vector<int> BoxGrid::near(const QRect& area) const {
    std::vector<int> found;
    if (area.isEmpty())
        return found;
    for (int row = squareOf(area.top()); row <= squareOf(area.bottom()); ++row)
        for (int column = squareOf(area.left()); column <= squareOf(area.right()); ++column)
            if (const auto square = squares_.find(key(column, row)); square != squares_.end())
                found.insert(found.end(), square->second.begin(), square->second.end());
    // An id filed under several touched squares is gathered once per square; sorting lets unique
    // keep it once.
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

}  // namespace ZantrelReading
