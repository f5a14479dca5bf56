#pragma once

// Boxes filed under the squares of a grid that they touch, so that the boxes near one box
// are found without looking at every box of the page: a page's words and ink shapes are
// compared with their neighbours only.

#include <QRect>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace ZantrelReading {

class BoxGrid {
public:
    // `square`: the side of the grid's squares in pixels, about a glyph's height.
    explicit BoxGrid(double square);

    // Files `box` under `id`. A box filed again (it grew) keeps its first squares too.
    void insert(int id, const QRect& box);

    // The ids of the boxes filed under a square that `area` touches, each once, ascending:
    // every box that shares a pixel with `area` is among them.
    std::vector<int> near(const QRect& area) const;

private:
    int squareOf(int coordinate) const;
    static std::int64_t key(int column, int row);

    int side_;
    std::unordered_map<std::int64_t, std::vector<int>> squares_;
};

}  // namespace ZantrelReading
