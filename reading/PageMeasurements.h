#pragma once

// What the passes know of a page before they change its reading: the text's size, the
// page's polarity and the cell of its fixed-width font, each measured once from the
// glyph boxes and the ink the reading already has. Passes read them here instead of
// measuring again, so no two passes judge one page by two measures.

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
    // The cell of the page's fixed-width font, where its lines prove one.
    std::optional<double> cell;
};

// A band's, in its prepared pixels: a band holds too few lines to prove a font, so no cell.
PageMeasurements measureBand(const PreparedPage& page);

// The page's, in the picture's pixels, from its lines as the bands read them and its ink.
PageMeasurements measurePage(const PreparedPage& page, const std::vector<LineWords>& lines,
                             const std::vector<InkShape>& shapes);

}  // namespace ZantrelReading
