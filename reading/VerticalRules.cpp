#include "reading/VerticalRules.h"

#include "reading/PagePreparation.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ZantrelReading {
namespace {

// Taller than any glyph's stroke: a bar or a bracket reaches about two glyph heights.
constexpr double ruleGlyphs = 3.0;
// A rule is a stroke or two wide; a strip along the picture's side (the desktop beside
// a window's border) may be wider, up to two glyphs.
constexpr double thinGlyphs = 0.35;
constexpr int thinnest = 3;
constexpr double sideGlyphs = 2.0;
// Such a strip running from the picture's top to its bottom is no glyph however few lines
// the grab holds, once the picture is this many glyphs tall: a "|" stands clear of them.
constexpr double sideStripGlyphs = 1.6;

}  // namespace

long eraseVerticalRules(QImage& gray, std::optional<double> glyph) {
    if (gray.isNull() || gray.format() != QImage::Format_Grayscale8 || !glyph || !(*glyph > 0))
        return 0;
    const int width = gray.width();
    const int height = gray.height();
    const int longest = static_cast<int>(std::ceil(ruleGlyphs * *glyph));
    const bool sideStrips = height >= sideStripGlyphs * *glyph;
    if (height < longest && !sideStrips)
        return 0;
    const int thin = std::max(thinnest, static_cast<int>(std::lround(thinGlyphs * *glyph)));
    const int side = std::max(thin, static_cast<int>(std::lround(sideGlyphs * *glyph)));
    const auto bySide = [&](int x) { return x < side || x >= width - side; };
    const int threshold = inkThreshold(gray);
    // Pixels on a long vertical run of ink, found column by column.
    std::vector<unsigned char> onRun(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    bool any = false;
    for (int x = 0; x < width; ++x) {
        int start = -1;
        for (int y = 0; y <= height; ++y) {
            const bool ink = y < height && gray.constScanLine(y)[x] < threshold;
            if (ink && start < 0)
                start = y;
            if (!ink && start >= 0) {
                if (y - start >= longest || (sideStrips && start == 0 && y == height && bySide(x))) {
                    any = true;
                    for (int r = start; r < y; ++r)
                        onRun[static_cast<std::size_t>(r) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] = 1;
                }
                start = -1;
            }
        }
    }
    if (!any)
        return 0;
    // Row by row, a narrow stretch of such pixels is a rule's cross-section; a wide one is
    // a filled area (a picture, a bar chart), which stays.
    long erased = 0;
    for (int y = 0; y < height; ++y) {
        const unsigned char* marks = onRun.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        uchar* row = gray.scanLine(y);
        for (int x = 0; x < width;) {
            if (!marks[x]) {
                ++x;
                continue;
            }
            int end = x;
            while (end < width && marks[end])
                ++end;
            const bool atSide = x == 0 || end == width;
            if (end - x <= (atSide ? side : thin)) {
                std::fill(row + x, row + end, uchar(255));
                erased += end - x;
            }
            x = end;
        }
    }
    return erased;
}

}  // namespace ZantrelReading
