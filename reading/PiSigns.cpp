#include "reading/PiSigns.h"

#include "reading/GlyphInk.h"
#include "reading/InkGrid.h"
#include "reading/Median.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace ZantrelReading {
namespace {

using Run = std::pair<int, int>;

// The column of the darkest pixel of `run` in row `y`, the leftmost of equals.
int darkestIn(const QImage& gray, int y, const Run& run) {
    const uchar* row = gray.constScanLine(y);
    return static_cast<int>(std::min_element(row + run.first, row + run.second + 1) - row);
}

// A "π" stands about as tall as the small letters: well under the capitals and figures.
constexpr double tallestOfCapital = 0.85;
constexpr double shortestOfCapital = 0.45;

}  // namespace

bool drawsPi(const QImage& gray, int threshold, const QRect& box) {
    if (box.height() < 5 || box.width() < 4 || box != (box & gray.rect()))
        return false;
    // The bar: a row within the top rows that spans the box from end to end, bar alone.
    const int barRows = std::max(1, (box.height() * 2) / 5);
    int barEnd = -1;
    int barLeft = box.right();
    for (int y = box.top(); y < box.top() + barRows; ++y) {
        const std::vector<Run> runs = inkRunsInRow(gray, threshold, box, y);
        if (runs.size() == 1 && runs[0].first <= box.left() + 1 && runs[0].second >= box.right() - 1 &&
            runs[0].second - runs[0].first + 1 >= 0.85 * box.width()) {
            barEnd = y;
            barLeft = std::min(barLeft, runs[0].first);
        } else if (barEnd >= 0)
            break;
    }
    if (barEnd < 0)
        return false;
    // Under the bar, the legs: two narrow runs down their middle third. Where they meet the
    // bar and at their feet, a serif face curls them and they may widen or run together.
    const int legRows = box.bottom() - barEnd;
    if (legRows < 3)
        return false;
    std::vector<int> leftLegStarts;
    std::vector<int> legWidths;
    for (int y = barEnd + 1 + legRows / 3; y <= box.bottom() - legRows / 3; ++y) {
        const std::vector<Run> runs = inkRunsInRow(gray, threshold, box, y);
        if (runs.size() != 2)
            return false;
        legWidths.push_back(std::max(runs[0].second - runs[0].first, runs[1].second - runs[1].first) + 1);
        leftLegStarts.push_back(darkestIn(gray, y, runs[0]));
    }
    if (medianOf(std::move(legWidths)) > 0.4 * box.width())
        return false;
    // The bar reaches past the left leg; an "n"'s stem is its left edge. Small, the leg's
    // antialiased edge can reach the bar's end: its darkest column is its place.
    return medianOf(std::move(leftLegStarts)) > barLeft;
}

void restorePiSigns(std::vector<LineWords>& lines, const QImage& gray, int threshold, const std::vector<InkShape>& shapes) {
    const ShapeRows rows(shapes);
    const InkGrid grid(shapes);
    for (LineWords& line : lines) {
        std::vector<const InkShape*> inLine = rows.across(line.box.top(), line.box.bottom());
        std::erase_if(inLine, [&](const InkShape* shape) { return !line.box.contains(QRectF(shape->box).center()); });
        std::optional<BaselineInk> base;
        bool measured = false;
        for (WordBox& word : line.words) {
            const QString& text = word.text;
            // What the Latin models make of it; a Cyrillic "п" read by its own model stays.
            const auto latin = [](QChar c) { return c.unicode() < 0x80 && c.isLetterOrNumber(); };
            if (text.isEmpty() || text.size() > 3 || !std::all_of(text.begin(), text.end(), latin))
                continue;
            const std::vector<const InkShape*> inWord = grid.centredIn(word.box);
            if (inWord.size() != 1)
                continue;
            if (!measured) {
                base = baselineInk(inLine);
                measured = true;
            }
            const QRect& ink = inWord.front()->box;
            if (!base || !base->onBaseline(ink.bottom(), base->tall) || ink.height() > tallestOfCapital * base->tall ||
                ink.height() < shortestOfCapital * base->tall || !drawsPi(gray, threshold, ink))
                continue;
            word.text = QStringLiteral("\u03c0");
        }
    }
}

}  // namespace ZantrelReading
