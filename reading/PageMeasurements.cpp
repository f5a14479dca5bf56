/*
 * Builds the page's measurements, scales them down to a band's (without columns or cell), and
 * proves the fixed-width cell from the lines the bands read.
 */
#include "reading/PageMeasurements.h"

#include "reading/MonospaceSpacing.h"
#include "reading/PageColumns.h"

namespace ZantrelReading {

PageMeasurements measurePage(const PreparedPage& page) {
    return {.glyph = page.glyphHeight.value_or(10.0),
            .lightOnDark = page.inverted,
            .columnCuts = columnCuts(page.image, page.glyphHeight.value_or(0)),
            .cell = {}};
}

PageMeasurements measureBand(const PageMeasurements& page, double scale) {
    // A band gets no column cuts and no cell of its own.
    return {.glyph = page.glyph * scale, .lightOnDark = page.lightOnDark, .columnCuts = {}, .cell = {}};
}

std::optional<double> provenCell(const std::vector<LineWords>& lines, const std::vector<InkShape>& shapes) {
    // A rule that mended a word's letters left its glyphs where they were read.
    std::vector<LineWords> spelled;
    spelled.reserve(lines.size());
    for (const LineWords& line : lines)
        spelled.push_back(spelledAsRead(line));
    return pageCellWidth(spelled, shapes);
}

}  // namespace ZantrelReading
