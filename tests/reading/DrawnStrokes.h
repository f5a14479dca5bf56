#pragma once

// Strokes drawn pixel by pixel, dark on white: a fixed-width "l" and the capitals drawn
// like it, and upright or leaning blocks standing on one baseline.

#include <QImage>

#include <cmath>
#include <initializer_list>

namespace StrokeTests {

// 14 rows of ink in a 10 px cell at `left`: each entry is a run [from, to] of columns
// filled over rows [top, bottom].
struct Stroke {
    int top, bottom, from, to;
};

inline void draw(QImage& gray, int left, std::initializer_list<Stroke> strokes) {
    for (const Stroke& s : strokes)
        for (int y = s.top; y <= s.bottom; ++y)
            for (int x = s.from; x <= s.to; ++x)
                gray.scanLine(10 + y)[left + x] = 0;
}

// A fixed-width "l": a serif left of the stem at the top, a tail to the right below.
inline const std::initializer_list<Stroke> monoEll{{0, 1, 1, 5}, {0, 13, 4, 5}, {12, 13, 4, 8}};
// A sans "L", and one whose stem stands on a fractional pixel: its foot reaches a pixel
// left of the stem.
inline const std::initializer_list<Stroke> sansL{{0, 13, 1, 2}, {12, 13, 1, 8}};
inline const std::initializer_list<Stroke> blurredL{{0, 13, 2, 3}, {12, 13, 1, 8}};
// A slab "L": serifs on both sides of its top.
inline const std::initializer_list<Stroke> slabL{{0, 1, 0, 5}, {0, 13, 2, 3}, {12, 13, 0, 8}};

inline constexpr int baseline = 24;  // one past the last row of ink
inline constexpr int xHeight = 10;
inline constexpr int tall = 14;

// A block `width` wide over rows [baseline - height, baseline), each row shifted right
// by `lean` per row above the baseline; rows 2 and 3 up from the baseline drawn `neck`.
inline void block(QImage& gray, int left, int height, int width, double lean, int neck = 0) {
    for (int r = 0; r < height; ++r) {
        const int y = baseline - 1 - r;
        const int shift = static_cast<int>(std::lround(lean * r));
        for (int x = left + shift; x < left + shift + width; ++x)
            gray.scanLine(y)[x] = static_cast<uchar>(r == 2 || r == 3 ? neck : 0);
    }
}

}  // namespace StrokeTests
