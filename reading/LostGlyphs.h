#pragma once

// In a fixed-width font every glyph stands on a cell of its own, so a line's cells say
// where glyphs must be. The recognizer at times reads past a few faint glyphs of a line
// as if the cells were blank ("[2026-11-03 i 49" for "[2026-11-03 05:31:49"): ink on a
// cell between the line's glyphs that no glyph was read for is a glyph lost.

#include "reading/LineFragments.h"
#include "reading/MonospaceSpacing.h"
#include "reading/PagePreparation.h"

#include <QRect>

#include <vector>

namespace ZantrelReading {

// Neighbouring cells of one line with ink on them and no glyph read there.
struct LostRun {
    std::size_t line = 0;
    // The line's grid, and the run's first and last cell on it.
    CellGrid grid;
    long first = 0;
    long last = 0;
    // The ink of the run's cells, over the line's rows.
    QRect ink;
    // The letters read on the cells either side of the run, when one glyph stands there:
    // read again with the run, they show the run is read in its setting.
    QString before;
    QString after;
};

// The runs of lost glyphs of each line whose glyphs stand on cells `cell` wide (the
// page's fixed-width cell), line by line, left to right: between its first and last
// glyph, and running on from either end up to a blank cell or a glyph of another line of
// the row. A cell is inked when ink shapes no wider than a glyph stand about its middle;
// a glyph's box takes the cells it spans. A run with no glyph on either side, or whose
// ink is a flat mark low on the line (an underline, a leader), is none. `shapes` are the
// ink shapes of the lines' picture, `pictureWidth` its width.
std::vector<LostRun> lostGlyphRuns(const std::vector<LineWords>& lines, const std::vector<InkShape>& shapes,
                                   double cell, int pictureWidth);

// The line with `letters`, read at `confidence`, one a cell on the run's cells: joined to
// the word whose glyphs end on the cell before the run or start on the cell after it (both
// become one word), put into a word whose glyphs stand on both sides of it, or as a word
// of their own. False, the line as it was, when the letters are not one a cell or a word
// around the run is not spelled by its glyphs.
bool placeLostGlyphs(LineWords& line, const LostRun& run, const QString& letters, float confidence);

}  // namespace ZantrelReading
