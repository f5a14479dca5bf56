#pragma once

// What the passes know of a page before they change its reading: the text's size, the
// page's polarity, its side-by-side columns and the cell of its fixed-width font, each
// measured once from the prepared picture, its ink and the glyph boxes the bands read.
// Passes read them here instead of measuring again, so no two passes judge one page by
// two measures.

#include "reading/LineFragments.h"
#include "reading/PagePreparation.h"

#include <optional>
#include <vector>

namespace ZantrelReading {

struct PageMeasurements {
    // The text's median glyph height, in the pixels of the boxes; 10 where no glyph was found.
    double glyph = 10.0;
    // The picture was drawn light on dark: the passes see it turned.
    bool lightOnDark = false;
    // Where the page is cut into side-by-side columns, ascending.
    std::vector<int> columnCuts;
    // The cell of the page's fixed-width font, where its lines prove one.
    std::optional<double> cell;
};

// The page's, in the picture's pixels, before it is read: no cell yet.
PageMeasurements measurePage(const PreparedPage& page);

// A band's, in its prepared pixels: one column, and too few lines to prove a font.
PageMeasurements measureBand(const PageMeasurements& page, double scale);

// The cell of the fixed-width font the page's lines, as the bands read them, prove.
std::optional<double> provenCell(const std::vector<LineWords>& lines, const std::vector<InkShape>& shapes);

}  // namespace ZantrelReading
