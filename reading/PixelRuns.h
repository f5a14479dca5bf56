#pragma once

// Pixels that pass a test, gathered row by row into runs and the runs joined into shapes
// where they touch, diagonally too.

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <vector>

namespace ZantrelReading {

struct PixelRun {
    int y;
    int x0;
    int x1;  // inclusive
};

struct ConnectedRuns {
    // Top to bottom, each row's left to right.
    std::vector<PixelRun> runs;
    // For each run, the index of its shape's first run: runs of one shape share it.
    std::vector<int> shape;
};

// `inside(x, y)` says whether the pixel belongs to any shape.
template <typename Inside>
ConnectedRuns connectedRuns(int width, int height, Inside inside) {
    ConnectedRuns found;
    std::vector<PixelRun>& runs = found.runs;
    std::vector<std::size_t> rowStart(static_cast<std::size_t>(std::max(height, 0)) + 1, 0);
    for (int y = 0; y < height; ++y) {
        rowStart[static_cast<std::size_t>(y)] = runs.size();
        for (int x = 0; x < width;) {
            if (!inside(x, y)) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < width && inside(x, y))
                ++x;
            runs.push_back({y, start, x - 1});
        }
    }
    rowStart[static_cast<std::size_t>(std::max(height, 0))] = runs.size();

    std::vector<int> parent(runs.size());
    std::iota(parent.begin(), parent.end(), 0);
    const auto root = [&parent](int i) {
        while (parent[static_cast<std::size_t>(i)] != i) {
            int& up = parent[static_cast<std::size_t>(i)];
            up = parent[static_cast<std::size_t>(up)];
            i = up;
        }
        return i;
    };
    for (int y = 1; y < height; ++y) {
        std::size_t above = rowStart[static_cast<std::size_t>(y - 1)];
        const std::size_t aboveEnd = rowStart[static_cast<std::size_t>(y)];
        for (std::size_t i = aboveEnd; i < rowStart[static_cast<std::size_t>(y) + 1]; ++i) {
            while (above < aboveEnd && runs[above].x1 < runs[i].x0 - 1)
                ++above;
            for (std::size_t j = above; j < aboveEnd && runs[j].x0 <= runs[i].x1 + 1; ++j) {
                const int a = root(static_cast<int>(i));
                const int b = root(static_cast<int>(j));
                if (a != b)
                    parent[static_cast<std::size_t>(std::max(a, b))] = std::min(a, b);
            }
        }
    }
    found.shape.resize(runs.size());
    for (std::size_t i = 0; i < runs.size(); ++i)
        found.shape[i] = root(static_cast<int>(i));
    return found;
}

}  // namespace ZantrelReading
