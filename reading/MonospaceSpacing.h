#pragma once

// In a fixed-width font every character, a space too, takes one cell of the same width.
// The recognizer places its word breaks by the width of the gaps between glyphs, which
// says little in code: "::" comes back as ": :", "list.filter" as "list. filter", and
// "i < n" as "i <n". A line whose glyphs stand on a grid of equal cells is broken into
// words where the grid has an empty cell, and nowhere else.

#include "reading/InkGrid.h"
#include "reading/LineFragments.h"
#include "reading/PagePreparation.h"

#include <QImage>

#include <optional>
#include <span>
#include <vector>

namespace ZantrelReading {

// Breaks each line in a fixed-width font into words at its empty cells: neighbouring
// words with no empty cell between them become one word, and a word with an empty cell
// inside it becomes two. A cell with ink in it (a glyph the recognizer left out) is no
// word break; one holding a thin bar along the line's foot between two words is the
// underscore that joins them ("starts_with"). `gray` is the picture of the word boxes, darker than `threshold` is ink;
// `shapes` are its ink shapes.
void respaceMonospaceLines(std::vector<LineWords>& lines, const QImage& gray, int threshold,
                           const std::vector<InkShape>& shapes);

// A line that proves nothing by its own glyphs (a table's row of figures and a word or
// two) is respaced the same way on the cell `cell` the page's lines proved, when its
// glyphs stand evenly at that width. Lines that prove their own cells are left alone.
void respaceOnProvenCell(std::vector<LineWords>& lines, const QImage& gray, int threshold,
                         const std::vector<InkShape>& shapes, std::optional<double> cell);

// Each glyph of a fixed-width line takes a cell of its own. The recognizer at times reads
// one glyph twice ("i< <", "on" for "n"), the second box on the first's cell or on an
// empty one: of two glyphs on one cell, the one whose box fits the cell's ink worse is
// dropped, and so is a glyph between two neighbours with no inked cell between them.
void dropGlyphsWithoutCells(std::vector<LineWords>& lines, const QImage& gray, int threshold,
                            const std::vector<InkShape>& shapes);

// The width of the line's cells when its glyphs stand on the grid of a fixed-width font;
// nothing for proportional text, or a line too short to tell. `ink` files the picture's ink shapes.
std::optional<double> fixedCellWidth(const LineWords& line, const InkGrid& ink);

// The word's box on a fixed-width line of cells `cell` wide. A first glyph boxed as a
// sliver within the second's columns ("!==" with its "!" boxed on the first "=") stands
// in the cell before the second's, so the box starts there.
QRectF boxOnCells(const WordBox& word, double cell);

// The middle of a glyph's box across the line: where its cell's middle lies.
inline double centre(const QRectF& box) { return box.left() + box.width() / 2.0; }

// The cell that neighbouring glyphs' distances `steps` average to over the cells they
// span, counting the distances within `fit` of a cell of a whole number of cells `first` wide.
std::optional<double> averageCell(const std::vector<double>& steps, double first, double fit);

// How many of the distances are a whole number of cells, one at least, within `fit` of a cell.
std::size_t wholeCellSteps(const std::vector<double>& steps, double cell, double fit);

// The grid through glyphs' middles (x) on their cells' columns (y is the column),
// least squares: the middle of cell 0 and the cells' width; nothing without two columns.
struct CellGrid {
    double origin = 0;
    double width = 0;
};
std::optional<CellGrid> fittedGrid(const std::vector<QPointF>& middles);

// The boxes of the line's glyphs, word by word in their order.
std::vector<QRectF> allGlyphBoxes(const LineWords& line);

// The grid a line's glyph boxes (left to right) stand on, cells about `cell` wide:
// counted from neighbour to neighbour, leaving out glyphs wider than a cell and those a
// part of a cell off, then fitted so that a width a little off does not add up along a
// long line. Nothing unless three glyphs and three quarters of the narrow ones stand on it.
std::optional<CellGrid> lineGrid(const std::vector<QRectF>& boxes, double cell);

// The spaces between each pair of neighbouring words of a fixed-width line: as many as
// the empty cells between their glyphs on `grid`, one at least; one where a word's glyphs
// do not place it (none, or spanning other than a cell a character).
std::vector<qsizetype> spacesOnCells(const std::vector<WordBox>& words, const CellGrid& grid);

// The width of a character cell from the lines' words of three characters or more, each
// as wide as its characters less `inset` cells (ink stops short of its cells' edges);
// nothing without such a word. A rough cell for lines whose glyphs prove no grid.
std::optional<double> cellFromWords(std::span<const LineWords> lines, double inset);

// Lines of one font measure its cell within this share of it.
inline constexpr double sameCellShare = 0.05;

// The width of the line's cells when its glyphs stand evenly, a whole number of cells
// apart, whatever its font: a line of a page whose font is proven otherwise.
std::optional<double> evenCellWidth(const LineWords& line);

// The cell of a page's fixed-width lines: evenly spaced lines of one cell width, whose
// slim and broad letters together prove the font, where no one line holds enough of them
// (a listing's rows of modes and figures), or whose word gaps all fall on whole cells (a
// dump's hex bytes, which hold no slim letter). Nothing for fewer than two such lines.
std::optional<double> pageCellWidth(const std::vector<LineWords>& lines, const std::vector<InkShape>& shapes);

}  // namespace ZantrelReading
