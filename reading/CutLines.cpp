#include "reading/CutLines.h"

#include "reading/Median.h"

#include <algorithm>
#include <cmath>

namespace ZantrelReading {
namespace {

// A line is that close to the edge when its box ends within these pixels of it.
constexpr double edgeReach = 2.0;
// Strokes crossing the edge row along the line: a glyph or two may touch it (a
// descender, a rule's end); a cut line's letters cross it everywhere.
constexpr int cutStrokes = 3;
// Read as sure as this, a line is its text, cut or not.
constexpr double sureReading = 0.9;
// Whole lines it takes to tell a cut one.
constexpr std::size_t wholeLinesNeeded = 1;
// What is left of a cut line is lower than the whole lines beside it.
constexpr double cutHeight = 0.85;
// Lower still, the cut ran through the letters' bodies, not their descenders or
// ascenders: whatever the recognizer makes of what is left, however sure, is not what
// was drawn ("Gettinne are caved" for "Settings are saved").
constexpr double bodiesCut = 0.65;
// A small letter stands whole when its ink stops this share of its height short of the
// edge: a tight drag that grazes the capitals and ascenders leaves the line whole, while
// the words' heights, without the descenders and the tall lines around, say it was cut.
// Closer, the ascenders lost enough to read "h" as "n".
constexpr double bodyClearance = 0.2;
// That many of the small letters standing whole say the cut missed the bodies.
constexpr double wholeBodiesShare = 0.75;

bool smallBodied(const QString& letter) {
    return letter.size() == 1 && QStringView(u"acemnorsuvwxz").contains(letter.front());
}

// The runs of ink on row `y` between the line's ends.
int strokesAcross(const QImage& gray, int y, const QRectF& box, int threshold) {
    const uchar* row = gray.constScanLine(y);
    const int left = std::clamp(static_cast<int>(std::floor(box.left())), 0, gray.width() - 1);
    const int right = std::clamp(static_cast<int>(std::ceil(box.right())), 0, gray.width() - 1);
    int runs = 0;
    for (int x = left; x <= right; ++x)
        runs += row[x] < threshold && (x == left || row[x - 1] >= threshold) ? 1 : 0;
    return runs;
}

// The height of the line's words, the middle one: a word boxed over ink beside it (a
// picture, a line above) makes the line's box no taller than its letters are.
double wordHeight(const LineWords& line) {
    std::vector<double> heights;
    for (const WordBox& word : line.words)
        heights.push_back(word.box.height());
    if (heights.empty())
        return line.box.height();
    return std::min(medianOf(std::move(heights)), line.box.height());
}

// Whether the glyph's ink keeps clear of the edge by the clearance.
bool clearOfEdge(const GlyphBox& glyph, const QImage& gray, bool topEdge, int threshold) {
    // Its columns a pixel in from each side: a neighbour's stem may share the box's edge.
    const QRectF columns = glyph.box.adjusted(1, 0, -1, 0);
    if (columns.width() < 1)
        return false;
    const int rows = std::max(1, static_cast<int>(std::lround(bodyClearance * glyph.box.height())));
    for (int i = 0; i < rows && i < gray.height(); ++i) {
        if (strokesAcross(gray, topEdge ? i : gray.height() - 1 - i, columns, threshold) > 0)
            return false;
    }
    return true;
}

// Whether the words' small letters stand whole by the edge they reach: the cut, if any, ran
// through ascenders or descenders only.
bool bodiesWhole(const std::vector<WordBox>& words, const QImage& gray, bool topEdge, int threshold) {
    int small = 0;
    int whole = 0;
    for (const WordBox& word : words) {
        for (const GlyphBox& glyph : word.glyphs) {
            if (!smallBodied(glyph.text))
                continue;
            ++small;
            whole += clearOfEdge(glyph, gray, topEdge, threshold) ? 1 : 0;
        }
    }
    return small >= 2 && whole >= wholeBodiesShare * small;
}

qsizetype characterCount(const LineWords& line) {
    qsizetype count = 0;
    for (const WordBox& word : line.words)
        count += word.text.size();
    return count;
}

}  // namespace

void dropCutLines(std::vector<LineWords>& lines, const QImage& gray, int threshold) {
    if (gray.isNull())
        return;
    const int bottom = gray.height() - 1;
    const auto atEdge = [&](const LineWords& line) {
        return line.box.top() <= edgeReach || line.box.bottom() >= bottom - edgeReach;
    };
    // Only whole lines elsewhere tell how tall a line is; one is enough (a sentence above
    // the half line a grab cut). Lines drawn tight against both edges (a cell, a row read
    // again) are all the text there is.
    std::vector<double> heights;
    for (const LineWords& line : lines)
        if (!atEdge(line) && !line.words.empty())
            heights.push_back(line.box.height());
    if (heights.size() < wholeLinesNeeded)
        return;
    const double wholeHeight = medianOf(std::move(heights));
    const auto crossesTop = [&](const QRectF& box, int strokes) {
        return box.top() <= edgeReach && strokesAcross(gray, 0, box, threshold) >= strokes;
    };
    const auto crossesBottom = [&](const QRectF& box, int strokes) {
        return box.bottom() >= bottom - edgeReach && strokesAcross(gray, bottom, box, threshold) >= strokes;
    };
    // Crosses an edge that cut its small letters' bodies.
    const auto cutThrough = [&](const QRectF& box, const std::vector<WordBox>& words, int strokes) {
        return (crossesTop(box, strokes) && !bodiesWhole(words, gray, true, threshold)) ||
               (crossesBottom(box, strokes) && !bodiesWhole(words, gray, false, threshold));
    };
    // The recognizer may hang a cut line's scraps on the whole line above or below it
    // ("the lazy dog Ce ee"): such words go, the line's own stay.
    for (LineWords& line : lines) {
        if (!atEdge(line) || line.words.size() < 2)
            continue;
        const auto cutWord = [&](const WordBox& word) {
            return word.box.height() < bodiesCut * wholeHeight && cutThrough(word.box, {word}, 1);
        };
        // A line whose every word reaches the edge is cut itself, and judged whole below.
        const bool clearOfEdge = std::any_of(line.words.begin(), line.words.end(), [&](const WordBox& word) {
            return word.box.top() > edgeReach && word.box.bottom() < bottom - edgeReach;
        });
        if (!clearOfEdge)
            continue;
        if (std::erase_if(line.words, cutWord) > 0) {
            QRectF box = line.words.front().box;
            for (const WordBox& word : line.words)
                box = box.united(word.box);
            line.box = box;
        }
    }
    std::erase_if(lines, [&](const LineWords& line) {
        if (!atEdge(line))
            return false;
        const double height = wordHeight(line);
        const bool unsure = meanConfidence(line.words) < sureReading && height < cutHeight * wholeHeight;
        const bool bodies = height < bodiesCut * wholeHeight;
        // A scrap of a glyph or two (a terminal's cursor block) crosses the edge once or twice.
        const int strokes = bodies && characterCount(line) <= cutStrokes ? 1 : cutStrokes;
        return (unsure || bodies) && cutThrough(line.box, line.words, strokes);
    });
}

}  // namespace ZantrelReading
