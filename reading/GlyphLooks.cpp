/*
 * Turns a glyph's box into a coarse grid of mean darkness plus its size, measures how far two such
 * looks lie apart, and keeps the looks of a page's sure glyphs by the character they were read as.
 * A glyph in doubt is weighed against the mean look of those sure glyphs near its own height. The
 * means are kept in a mutable map filled by `typical` and emptied by each `add`, so they are
 * averaged again once new sure glyphs arrive.
 */
#include "reading/GlyphLooks.h"

#include <algorithm>
#include <cmath>

namespace ZantrelReading {

Look lookOf(const QImage& gray, const QRect& box) {
    Look look;
    look.width = box.width();
    look.height = box.height();
    std::array<double, Look::columns * Look::rows> weight{};
    for (int y = box.top(); y <= box.bottom(); ++y) {
        const uchar* line = gray.constScanLine(y);
        // Spreads the box's rows evenly over the grid's twelve rows: a box 24 pixels tall gives
        // each grid row two pixel rows, and the sixth row (offset 5) lands in grid row 2.
        const int row = std::min(Look::rows - 1, (y - box.top()) * Look::rows / box.height());
        for (int x = box.left(); x <= box.right(); ++x) {
            const int column = std::min(Look::columns - 1, (x - box.left()) * Look::columns / box.width());
            // White (255) adds nothing and black adds 1, so after the division below each cell
            // holds its pixels' mean darkness between 0 and 1.
            look.ink[static_cast<std::size_t>(row * Look::columns + column)] += (255 - line[x]) / 255.0;
            weight[static_cast<std::size_t>(row * Look::columns + column)] += 1;
        }
    }
    for (std::size_t i = 0; i < look.ink.size(); ++i)
        look.ink[i] = weight[i] > 0 ? look.ink[i] / weight[i] : 0;
    return look;
}

double distance(const Look& a, const Look& b) {
    double sum = 0;
    for (std::size_t i = 0; i < a.ink.size(); ++i)
        sum += std::abs(a.ink[i] - b.ink[i]);
    // The mean cell difference plus the relative differences of the sizes: widths 8 and 10 add
    // 0.2.
    return sum / static_cast<double>(a.ink.size()) + std::abs(a.width - b.width) / std::max(a.width, b.width) +
           std::abs(a.height - b.height) / std::max(a.height, b.height);
}

std::optional<Look> SureLooks::typical(QChar read, double height) const {
    const auto key = std::pair(read, height);
    const auto known = typical_.find(key);
    if (known != typical_.end())
        return known->second;
    return typical_[key] = averaged(read, height);
}

std::optional<Look> SureLooks::averaged(QChar read, double height) const {
    const auto found = looks_.find(read);
    if (found == looks_.end())
        return std::nullopt;
    Look mean;
    int count = 0;
    for (const Look& look : found->second) {
        // Only sure glyphs within 15% of the asked height count: for height 20, those from 17 to
        // 23.
        if (std::abs(look.height - height) > 0.15 * height)
            continue;
        for (std::size_t i = 0; i < mean.ink.size(); ++i)
            mean.ink[i] += look.ink[i];
        mean.width += look.width;
        mean.height += look.height;
        ++count;
    }
    if (count == 0)
        return std::nullopt;
    for (double& value : mean.ink)
        value /= count;
    mean.width /= count;
    mean.height /= count;
    return mean;
}

bool SureLooks::nearer(const Look& look, QChar read, QChar other) const {
    // The other glyph's look must be this much nearer than the one read.
    constexpr double clearlyNearer = 0.7;
    const std::optional<Look> asRead = typical(read, look.height);
    const std::optional<Look> asOther = typical(other, look.height);
    // With a distance of 0.3 to the typical read look, the other must lie nearer than 0.21.
    return asRead && asOther && distance(look, *asOther) < clearlyNearer * distance(look, *asRead);
}

bool SureLooks::among(const Look& look, QChar read) const {
    // Sure glyphs of a crisp face can be pixel for pixel alike: their spread is no less than this.
    constexpr double narrowest = 0.05;
    constexpr double spreadRoom = 1.5;
    const std::optional<Look> mean = typical(read, look.height);
    const auto found = looks_.find(read);
    if (!mean || found == looks_.end())
        return false;
    // A typical look means at least one sure glyph of about this height.
    double spread = 0;
    for (const Look& sure : found->second)
        if (std::abs(sure.height - look.height) <= 0.15 * look.height)
            spread = std::max(spread, distance(sure, *mean));
    // With a single sure glyph the spread is 0, so the floor applies and the look must lie within
    // 0.075 of it.
    return distance(look, *mean) <= spreadRoom * std::max(spread, narrowest);
}

}  // namespace ZantrelReading
