#include "reading/SmallLines.h"

#include "reading/Median.h"

#include <algorithm>

namespace ZantrelReading {

namespace {

// Below this the page's scale is near enough for the line's glyphs.
constexpr double smallerBy = 1.3;
constexpr std::size_t fewestGlyphs = 3;
// The second reading must be clearly surer, not a draw of the recognizer.
constexpr double surerBy = 0.05;

}  // namespace

std::optional<double> smallLineScale(const LineWords& line, std::span<const InkShape> shapes, int pictureHeight,
                                     double pageScale, double textScale) {
    if (line.words.empty() || pageScale <= 0)
        return std::nullopt;
    std::vector<int> heights;
    for (const InkShape& shape : shapes)
        if (looksLikeGlyph(shape, pictureHeight) && line.box.contains(QRectF(shape.box).center()))
            heights.push_back(shape.box.height());
    if (heights.size() < fewestGlyphs)
        return std::nullopt;
    const double own = scaleForGlyphHeight(medianOf(std::move(heights)) / pageScale);
    if (own < smallerBy * std::max(pageScale, textScale))
        return std::nullopt;
    return own;
}

bool replacesSmallLine(const std::vector<WordBox>& first, const std::vector<LineWords>& second) {
    if (second.size() != 1 || second.front().words.empty())
        return false;
    const std::vector<WordBox>& words = second.front().words;
    return meanConfidence(words) >= meanConfidence(first) + surerBy &&
           5 * characterCount(words) >= 4 * characterCount(first);
}

}  // namespace ZantrelReading
