#pragma once

// Where a recognized glyph's ink lies, and the baseline and x-height of a line measured
// on its letters' ink: what rules that tell glyphs apart by height and place go by.

#include "reading/LineFragments.h"
#include "reading/PagePreparation.h"

#include <QImage>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

namespace ZantrelReading {

struct GlyphInk {
    double top = 0;
    // One past the last row.
    double bottom = 0;
    double width = 0;
    double left = 0;
};

// The ink of a glyph that is one shape: the one shape whose middle lies within the
// glyph's columns and the line's rows, and that lies within them. Nothing for a box the
// recognizer placed over two shapes or none, or for glyphs that touch.
std::optional<GlyphInk> inkOf(const GlyphBox& glyph, const QRectF& line, const std::vector<InkShape>& shapes);

// The page's ink shapes by the rows their middles lie on, so that a line finds its own
// by halving rather than by looking at every shape of the page. Keeps pointers into the
// shapes it was made from, which must outlive it.
class ShapeRows {
public:
    explicit ShapeRows(const std::vector<InkShape>& shapes);
    // The shapes whose middle lies within the rows [top, bottom], in no particular order.
    std::vector<const InkShape*> across(double top, double bottom) const;
    const std::vector<InkShape>& shapes() const { return *all_; }

private:
    const std::vector<InkShape>* all_;
    std::vector<double> middles_;  // ascending
    std::vector<const InkShape*> shapes_;  // in the order of their middles
};

// The shapes of one line, by the columns their middles lie on.
class LineInk {
public:
    LineInk(const QRectF& line, const ShapeRows& rows);
    // From the page's shapes as they are: one pass over them.
    LineInk(const QRectF& line, const std::vector<InkShape>& shapes);
    // As inkOf on the whole page's shapes.
    std::optional<GlyphInk> inkOf(const GlyphBox& glyph) const;

private:
    std::vector<double> middles_;  // ascending
    std::vector<const InkShape*> shapes_;
};

struct LineHeights {
    double baseline = 0;
    double xHeight = 0;
    // Of capitals and ascenders; nothing when the line has none to measure.
    std::optional<double> capHeight;
};

// Measured on the line's letters that are only ever small ("a", "e", "m", "n", "r", "u")
// and only ever tall without a descender; nothing without a small letter.
std::optional<LineHeights> lineHeights(const LineWords& line, const std::vector<InkShape>& shapes);
std::optional<LineHeights> lineHeights(const LineWords& line, const ShapeRows& rows);

// A line's heights measured the first time a rule asks for them: most lines hold no
// glyph in doubt.
class LazyLineHeights {
public:
    LazyLineHeights(const LineWords& line, const std::vector<InkShape>& shapes) : line_(line), shapes_(shapes) {}
    const std::optional<LineHeights>& get() {
        if (!measured_)
            heights_ = lineHeights(line_, shapes_);
        measured_ = true;
        return heights_;
    }

private:
    const LineWords& line_;
    const std::vector<InkShape>& shapes_;
    std::optional<LineHeights> heights_;
    bool measured_ = false;
};

// The baseline and capital height measured on the line's capitals and figures alone;
// the x-height is left at nothing. Nothing without such a glyph.
std::optional<LineHeights> tallHeights(const LineWords& line, const std::vector<InkShape>& shapes);
std::optional<LineHeights> tallHeights(const LineWords& line, const ShapeRows& rows);

// The ink a line stands on, measured on its shapes alone: the median of their bottoms,
// and the height of its tall glyphs there (figures, capitals, ascenders), the ninth
// tenth of the heights of the shapes that end on it.
struct BaselineInk {
    int baseline = 0;
    int tall = 0;
    // Ends on the baseline, within a tenth of its height and at least a pixel.
    bool onBaseline(int bottom, int height) const { return std::abs(bottom - baseline) <= std::max(1, height / 10); }
};

// Nothing with fewer than four shapes in the line or on its baseline.
std::optional<BaselineInk> baselineInk(const std::vector<const InkShape*>& inLine);

// The word's glyphs spell its text.
bool glyphsSpell(const WordBox& word);

// The glyph each character of the word's text was read from: where the glyphs spell the
// text, or where each glyph read one character and a rule respelled the word character
// for character since. A character of a glyph read as several has none. Nothing where the
// glyphs no longer tell which ink each character stands on.
std::optional<std::vector<const GlyphBox*>> glyphsOfCharacters(const WordBox& word);

// The box of the ink in `area` of `gray` darker than halfway between the area's lightest
// and darkest pixels: a small mark fainter than the page's ink threshold (a light dot on
// a coloured ground) measured against its own ground. Nothing where the area's pixels
// differ by less than `contrast` levels.
std::optional<QRect> localInk(const QImage& gray, const QRect& area, int contrast);

// The runs of pixels darker than `threshold` in row `y` of `gray` within `box`, left to
// right, each as its first and last column.
std::vector<std::pair<int, int>> inkRunsInRow(const QImage& gray, int threshold, const QRect& box, int y);

// The darkest level of row `y` of `gray` within the columns `left`..`right`.
int darkestAlong(const QImage& gray, int left, int right, int y);

// Whether a stroke whose rows, top down, are darkest at `rows` has a row among the
// first `lastRow` + 1 fainter by `contrast` grays than the darkest rows above and below
// it: the neck a dot run into its stem by blurred or scaled ink still leaves.
bool hasDotNeck(const std::vector<int>& rows, double lastRow, int contrast = 24);

}  // namespace ZantrelReading
