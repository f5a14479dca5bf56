#pragma once

// A bitmap face draws a character with the same pixels wherever it stands. Where a page
// reads one pattern of pixels as one character far more often than as any other, a glyph
// of that very pattern read as another character is that character: the ink decides, with
// no knowledge of the font ("Nar" beside many a "Mar" is "Mar").

#include "reading/LineFragments.h"
#include "reading/PagePreparation.h"

#include <QChar>
#include <QImage>
#include <QRect>

#include <map>
#include <optional>
#include <vector>

namespace ZantrelReading {

// A glyph's ink, pixel for pixel: its bounding box's pixels in two or four levels, and
// how far its foot stands from its line's baseline, which tells a comma from a quote.
struct InkPattern {
    int width = 0;
    int height = 0;
    int drop = 0;
    std::vector<uchar> ink;

    friend auto operator<=>(const InkPattern&, const InkPattern&) = default;
};

// `box` lies in `gray` (dark ink on a light ground); `baseline` is the row its line stands on.
// `levels` is 2 (ink or ground) or 4 (each halved again).
std::optional<InkPattern> inkPattern(const QImage& gray, int threshold, const QRect& box, int baseline, int levels);

// The characters the page's glyphs of each pattern were read as.
class TwinVotes {
public:
    void add(const InkPattern& pattern, QChar read) { ++votes_[pattern][read]; }
    // The character the glyphs of `pattern` were read as at least twice and three times as
    // often as all others together; nothing where they disagree more or are too few.
    std::optional<QChar> agreed(const InkPattern& pattern) const;

private:
    std::map<InkPattern, std::map<QChar, int>> votes_;
};

// `gray` is the page the lines' boxes are in, dark text on a light ground, ink darker than
// `threshold`; `shapes` its ink shapes. Settles a page of a fixed-width face, whose
// characters all differ, or one drawn in two levels without smoothing; changes only glyphs
// still spelled as read, on a smoothed page to a character the recognizer weighed for them.
void settleTwinGlyphs(std::vector<LineWords>& lines, const QImage& gray, int threshold,
                      const std::vector<InkShape>& shapes, bool fixedWidth);

}  // namespace ZantrelReading
