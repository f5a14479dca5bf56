#include "reading/PageMeasurements.h"

#include "reading/MonospaceSpacing.h"

namespace ZantrelReading {

PageMeasurements measureBand(const PreparedPage& page) {
    return {.glyph = page.glyphHeight.value_or(10.0) * page.scale, .lightOnDark = page.inverted, .cell = {}};
}

PageMeasurements measurePage(const PreparedPage& page, const std::vector<LineWords>& lines,
                             const std::vector<InkShape>& shapes) {
    // A rule that mended a word's letters left its glyphs where they were read.
    std::vector<LineWords> spelled;
    spelled.reserve(lines.size());
    for (const LineWords& line : lines)
        spelled.push_back(spelledAsRead(line));
    return {.glyph = page.glyphHeight.value_or(10.0),
            .lightOnDark = page.inverted,
            .cell = pageCellWidth(spelled, shapes)};
}

}  // namespace ZantrelReading
