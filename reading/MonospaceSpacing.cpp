#include "reading/MonospaceSpacing.h"

#include "reading/Median.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace ZantrelReading {
namespace {

// Glyphs drawn in one cell sit within about a fifth of a cell of its middle; a few
// ("r", brackets) lean further to one side. The recognizer boxes a glyph here and there
// off its ink; a line is on a grid when most of its neighbours are a whole number of
// cells apart.
constexpr double closeFit = 0.2;
constexpr double loosestFit = 0.4;
constexpr double closeShare = 0.75;
// Fewer neighbouring glyphs than this cannot tell a fixed-width font from a proportional one.
constexpr std::size_t fewestPairs = 6;
// Pairs within words, which give the first guess at the cell.
constexpr std::size_t fewestInnerPairs = 3;
// Fixed-width fonts draw an "i", "l" or "I" at least this share of a cell wide, with
// serifs; proportional ones as a stem, or with serifs under half of it.
constexpr double slimLetterWidth = 0.6;
// No glyph's ink is much wider than its cell.
constexpr double widestGlyph = 1.15;
// A proportional font's space is a third to a half of a figure's width, so a figure, a
// space and a figure stand about a cell and a half apart: where a run of such word gaps
// falls on whole cells, most of them one space, the spaces are cells too. Wider gaps may
// fall on whole cells by chance, and a table's columns of figures on whole cells of its
// own pitch, which its gaps of one space do not share.
constexpr double widestSpacedStep = 3.5;
constexpr std::size_t fewestSpacedSteps = 12;
constexpr double spacedShare = 0.8;
constexpr double singleSpaceShare = 0.5;
constexpr std::size_t fewestBroadLetters = 3;
// A glyph's ink spans this share of a cell either side of its middle.
constexpr double inkHalfCell = 0.3;

struct Placed {
    const GlyphBox* glyph = nullptr;
    std::size_t word = 0;
};

// The line's glyphs left to right with their words; nothing when the glyphs of a word
// do not spell it.
std::vector<Placed> placedGlyphs(const LineWords& line) {
    std::vector<Placed> placed;
    for (std::size_t w = 0; w < line.words.size(); ++w) {
        const WordBox& word = line.words[w];
        QString spelled;
        for (const GlyphBox& glyph : word.glyphs) {
            if (!(glyph.box.width() > 0))
                return {};
            spelled += glyph.text;
            placed.push_back({&glyph, w});
        }
        if (word.glyphs.empty() || spelled != word.text)
            return {};
    }
    for (std::size_t i = 1; i < placed.size(); ++i)
        if (!(centre(placed[i].glyph->box) > centre(placed[i - 1].glyph->box)))
            return {};
    return placed;
}

double distance(const std::vector<Placed>& placed, std::size_t i) {
    return centre(placed[i].glyph->box) - centre(placed[i - 1].glyph->box);
}

// The width of a slim letter's stem: the one tall shape its box holds, when the box is
// about that shape's. Nothing for a box the recognizer placed off the letter's ink.
double stemWidth(const GlyphBox& glyph, const InkGrid& ink) {
    const InkShape* stem = nullptr;
    for (const InkShape* shape : ink.centredIn(glyph.box)) {
        if (shape->box.height() < 0.5 * glyph.box.height())
            continue;
        if (stem)
            return 0;
        stem = shape;
    }
    if (!stem || stem->box.width() < 0.7 * glyph.box.width() || stem->box.width() > glyph.box.width() + 2)
        return 0;
    return stem->box.width();
}

std::optional<double> evenCell(const std::vector<Placed>& placed) {
    std::vector<double> inner, steps;
    for (std::size_t i = 1; i < placed.size(); ++i) {
        steps.push_back(distance(placed, i));
        if (placed[i].word == placed[i - 1].word)
            inner.push_back(steps.back());
    }
    // A line of short words (a calendar's days) holds few pairs within words; its gaps,
    // whole cells too, make up the count.
    if (inner.size() < fewestInnerPairs || steps.size() < fewestPairs)
        return std::nullopt;
    const double first = medianOf(std::move(inner));
    if (!(first > 0))
        return std::nullopt;
    // Over all neighbours, across word gaps too: a space is a cell as wide as a glyph's.
    const std::optional<double> cell = averageCell(steps, first, loosestFit);
    if (!cell || static_cast<double>(wholeCellSteps(steps, *cell, closeFit)) < closeShare * static_cast<double>(steps.size()))
        return std::nullopt;
    return cell;
}

// What the glyphs' own widths say of the font: the stems of its slim letters and the
// widths of its broad ones; and what their pitch says: the distances across word gaps.
struct FontEvidence {
    std::vector<double> stems;
    std::vector<double> broad;
    std::vector<double> spaced;

    void add(const FontEvidence& other) {
        stems.insert(stems.end(), other.stems.begin(), other.stems.end());
        broad.insert(broad.end(), other.broad.begin(), other.broad.end());
        spaced.insert(spaced.end(), other.spaced.begin(), other.spaced.end());
    }
};

FontEvidence evidenceOf(const std::vector<Placed>& placed, const InkGrid& ink) {
    FontEvidence evidence;
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const GlyphBox& glyph = *placed[i].glyph;
        if (i > 0 && placed[i].word != placed[i - 1].word)
            evidence.spaced.push_back(distance(placed, i));
        if (glyph.text.size() != 1)
            continue;
        if (QStringLiteral("ilI").contains(glyph.text.front())) {
            if (const double width = stemWidth(glyph, ink); width > 0)
                evidence.stems.push_back(width);
            continue;
        }
        if (!QStringLiteral("mwMW").contains(glyph.text.front()))
            continue;
        // A box reaching far over a neighbour's was placed off the letter's ink.
        const auto overlaps = [&](std::size_t j) {
            const QRectF& other = placed[j].glyph->box;
            return std::min(other.right(), glyph.box.right()) - std::max(other.left(), glyph.box.left()) >
                   0.5 * std::min(other.width(), glyph.box.width());
        };
        if ((i > 0 && overlaps(i - 1)) || (i + 1 < placed.size() && overlaps(i + 1)))
            continue;
        evidence.broad.push_back(glyph.box.width());
    }
    return evidence;
}

// Word gaps one or two spaces wide that all fall on whole cells: text without slim
// letters (a dump's hex bytes), or with bars the recognizer took for them, proves its
// font by its spaces.
bool spacedOnCells(const std::vector<double>& spaced, double cell) {
    std::size_t narrow = 0, whole = 0, single = 0;
    for (const double d : spaced) {
        if (d > widestSpacedStep * cell)
            continue;
        ++narrow;
        // Words a space apart stand two cells apart at least.
        const double cells = std::round(d / cell);
        if (cells < 2 || std::abs(d - cells * cell) > closeFit * cell)
            continue;
        ++whole;
        single += cells == 2 ? 1 : 0;
    }
    const auto share = [&](std::size_t count, double least) {
        return static_cast<double>(count) >= least * static_cast<double>(narrow);
    };
    return narrow >= fewestSpacedSteps && share(whole, spacedShare) && share(single, singleSpaceShare);
}

bool provesFixedWidth(FontEvidence evidence, double cell) {
    // Even spacing alone does not prove a fixed-width font on a short line; its slim
    // letters do. Nor wide letters: a fixed-width font squeezes "m" and "w" into the
    // cell, a proportional one draws them wider than its average advance.
    std::vector<double>& broad = evidence.broad;
    const bool spaced = spacedOnCells(evidence.spaced, cell);
    // A page's worth of spaces on whole cells outweighs a letter or two boxed over a
    // neighbour's ink (a dump's text column, blurred).
    if (spaced && broad.size() < fewestBroadLetters)
        return true;
    if (!broad.empty() && medianOf(broad) > widestGlyph * cell)
        return false;
    if (spaced)
        return true;
    // A proportional font draws "m" and "w" wider than its figures' even pitch; letters
    // within the cell prove the cell is the font's.
    if (broad.size() >= fewestBroadLetters && medianOf(broad) <= cell)
        return true;
    const std::vector<double>& stems = evidence.stems;
    const auto wide = std::count_if(stems.begin(), stems.end(), [&](double w) { return w >= slimLetterWidth * cell; });
    return stems.size() >= 2 && 5 * wide >= 4 * static_cast<std::ptrdiff_t>(stems.size());
}

std::optional<double> cellWidthOf(const std::vector<Placed>& placed, const InkGrid& ink) {
    const std::optional<double> cell = evenCell(placed);
    if (!cell || !provesFixedWidth(evidenceOf(placed, ink), *cell))
        return std::nullopt;
    return cell;
}

// The cells of a line: where their middles lie and which hold ink.
struct Cells {
    double width = 0;
    // The middle of cell 0.
    double origin = 0;
    const QImage* gray = nullptr;
    int threshold = 0;
    QRectF line;

    double column(double x) const { return (x - origin) / width; }

    // The picture's columns within `reach` cells either side of the cell's middle.
    std::pair<int, int> columns(long cell, double reach) const {
        const double middle = origin + static_cast<double>(cell) * width;
        return {std::max(0, static_cast<int>(std::ceil(middle - reach * width))),
                std::min(gray->width() - 1, static_cast<int>(std::floor(middle + reach * width)))};
    }

    // The box of the ink in those columns over the line's rows; empty for none.
    QRect ink(long cell, double reach) const {
        const auto [x0, x1] = columns(cell, reach);
        const int y0 = std::max(0, static_cast<int>(std::floor(line.top())));
        const int y1 = std::min(gray->height() - 1, static_cast<int>(std::ceil(line.bottom())));
        int top = y1 + 1, bottom = y0 - 1, left = x1 + 1, right = x0 - 1;
        for (int y = y0; y <= y1; ++y) {
            const uchar* row = gray->constScanLine(y);
            for (int x = x0; x <= x1; ++x) {
                if (row[x] >= threshold)
                    continue;
                top = std::min(top, y);
                bottom = y;
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
        return bottom < top ? QRect() : QRect(left, top, right - left + 1, bottom - top + 1);
    }

    // Ink within the middle of the cell: a glyph's own ink reaches there, a neighbour's
    // never does.
    bool inked(long cell) const { return !ink(cell, 0.3).isEmpty(); }
};

// The cell of each glyph, where the ink tells it; nothing for a glyph whose cell is in
// doubt. The recognizer boxes some glyphs off their ink, most often near a gap it got
// wrong: between two glyphs boxed on their cells, glyphs boxed off are given the inked
// cells there one by one, when there are as many of them.
std::vector<std::optional<long>> cellsOf(const std::vector<Placed>& placed, const Cells& cells) {
    const std::size_t n = placed.size();
    std::vector<std::optional<long>> found(n);
    std::vector<bool> sure(n, false);
    for (std::size_t i = 0; i < n; ++i) {
        const QRectF& box = placed[i].glyph->box;
        const double column = cells.column(centre(box));
        const long cell = std::lround(column);
        sure[i] = box.width() <= widestGlyph * cells.width && std::abs(column - static_cast<double>(cell)) <= 0.25 &&
                  cells.inked(cell);
        if (sure[i])
            found[i] = cell;
    }
    std::vector<std::size_t> anchors;
    for (std::size_t i = 0; i < n; ++i)
        if (sure[i])
            anchors.push_back(i);
    // The glyphs between two anchors fill the inked cells between them, one each; a
    // glyph boxed on the cell of its neighbour is no anchor, so a few later anchors are
    // tried too.
    const auto inkedBetween = [&](long from, long to) {
        std::vector<long> inked;
        for (long cell = from + 1; cell < to; ++cell)
            if (cells.inked(cell))
                inked.push_back(cell);
        return inked;
    };
    for (std::size_t a = 0; a + 1 < anchors.size();) {
        const std::size_t from = anchors[a];
        std::optional<std::size_t> matched;
        for (std::size_t b = a + 1; b < anchors.size() && b <= a + 4 && !matched; ++b) {
            const std::size_t to = anchors[b];
            if (*found[to] <= *found[from])
                continue;
            const std::vector<long> inked = inkedBetween(*found[from], *found[to]);
            if (inked.size() != to - from - 1)
                continue;
            for (std::size_t k = 0; k < inked.size(); ++k)
                found[from + 1 + k] = inked[k];
            matched = b;
        }
        if (matched) {
            a = *matched;
            continue;
        }
        for (std::size_t i = from + 1; i < anchors[a + 1]; ++i)
            found[i].reset();
        ++a;
    }
    return found;
}

// The cells' width and the middle of cell 0, fitted to the glyphs boxed on their cells.
std::pair<double, double> gridOf(const std::vector<Placed>& placed, double width) {
    std::vector<QRectF> boxes;
    for (const Placed& p : placed)
        boxes.push_back(p.glyph->box);
    const std::optional<CellGrid> fitted = lineGrid(boxes, width);
    if (!fitted)
        return {width, centre(placed.front().glyph->box)};
    return {fitted->width, fitted->origin};
}

// The ink of one cell when it is a bar along the line's foot, as wide as most of the
// cell and thin: an underscore, which the recognizer leaves out between two words.
std::optional<QRectF> underscoreIn(const Cells& cells, long cell, double baseline) {
    // The cell's middle only: its neighbours' ink may reach into its edges.
    constexpr double reach = 0.35;
    const QRect ink = cells.ink(cell, reach);
    if (ink.isEmpty())
        return std::nullopt;
    const auto [x0, x1] = cells.columns(cell, reach);
    const double height = cells.line.height();
    const bool thin = ink.height() <= std::max(2.0, 0.15 * height);
    const bool low = ink.top() >= baseline - 0.1 * height;
    const bool wide = ink.width() >= 0.6 * (x1 - x0 + 1);
    // A bar cut by the line's foot is the top of the next line's glyphs where the lines
    // stand close; an underscore has ground under it.
    const int under = ink.bottom() + 1;
    const bool ends = under >= cells.gray->height() ||
                      std::none_of(cells.gray->constScanLine(under) + ink.left(),
                                   cells.gray->constScanLine(under) + ink.right() + 1,
                                   [&](uchar v) { return v < cells.threshold; });
    if (!thin || !low || !wide || !ends)
        return std::nullopt;
    return QRectF(ink);
}

// The box of a glyph found on another cell than the one it was boxed on: the middle of
// that cell, where a glyph's ink lies; nothing for a glyph boxed on its cell.
std::optional<QRectF> cellBoxOf(const Cells& cells, std::optional<long> cell, const QRectF& box) {
    if (!cell || std::lround(cells.column(centre(box))) == *cell)
        return std::nullopt;
    const double middle = cells.origin + static_cast<double>(*cell) * cells.width;
    return QRectF(middle - inkHalfCell * cells.width, box.top(), 2 * inkHalfCell * cells.width, box.height());
}

void startWord(std::vector<WordBox>& words, const WordBox& from, const GlyphBox& glyph) {
    WordBox word;
    word.text = glyph.text;
    word.box = QRectF(glyph.box.left(), from.box.top(), glyph.box.width(), from.box.height());
    word.confidence = from.confidence;
    word.glyphs.push_back(glyph);
    words.push_back(std::move(word));
}

void extendWord(WordBox& word, const WordBox& from, const GlyphBox& glyph) {
    word.text += glyph.text;
    const double top = std::min(word.box.top(), from.box.top());
    const double bottom = std::max(word.box.bottom(), from.box.bottom());
    const double left = std::min(word.box.left(), glyph.box.left());
    const double right = std::max(word.box.right(), glyph.box.right());
    word.box = QRectF(left, top, right - left, bottom - top);
    word.confidence = std::min(word.confidence, from.confidence);
    word.glyphs.push_back(glyph);
}

// The glyphs of a line its glyphs prove fixed-width, its cells, and the cell of each glyph.
struct LineCells {
    std::vector<Placed> placed;
    Cells cells;
    std::vector<std::optional<long>> cell;
};

// A line too poor in slim and broad letters to prove its font alone (a table's row of
// figures) stands on the cells the page's lines prove when it is evenly spaced at their width.
std::optional<double> sharedCellWidth(const std::vector<Placed>& placed, std::optional<double> shared) {
    if (!shared)
        return std::nullopt;
    const std::optional<double> even = evenCell(placed);
    return even && std::abs(*even - *shared) <= sameCellShare * *shared ? even : std::nullopt;
}

// Which lines a cell is sought for: those that prove their font by their own glyphs, or
// only those that do not, but are evenly spaced at the cell others proved.
enum class Proof { own, shared };

std::optional<LineCells> lineCells(const LineWords& line, const QImage& gray, int threshold, const InkGrid& ink,
                                   Proof proof = Proof::own, std::optional<double> shared = std::nullopt) {
    std::vector<Placed> placed = placedGlyphs(line);
    if (placed.size() <= fewestPairs)
        return std::nullopt;
    std::optional<double> width = cellWidthOf(placed, ink);
    if (proof == Proof::shared)
        width = width ? std::nullopt : sharedCellWidth(placed, shared);
    if (!width)
        return std::nullopt;
    const auto [fitted, origin] = gridOf(placed, *width);
    const Cells cells{fitted, origin, &gray, threshold, line.box};
    std::vector<std::optional<long>> cell = cellsOf(placed, cells);
    return LineCells{std::move(placed), cells, std::move(cell)};
}

}  // namespace

std::optional<double> averageCell(const std::vector<double>& steps, double first, double fit) {
    double sum = 0, cells = 0;
    for (const double d : steps) {
        const double k = std::round(d / first);
        if (k >= 1 && std::abs(d - k * first) <= fit * first) {
            sum += d;
            cells += k;
        }
    }
    return cells > 0 ? std::optional<double>(sum / cells) : std::nullopt;
}

std::size_t wholeCellSteps(const std::vector<double>& steps, double cell, double fit) {
    return static_cast<std::size_t>(std::count_if(steps.begin(), steps.end(), [&](double d) {
        const double k = std::round(d / cell);
        return k >= 1 && std::abs(d - k * cell) <= fit * cell;
    }));
}

std::optional<CellGrid> fittedGrid(const std::vector<QPointF>& middles) {
    if (middles.empty())
        return std::nullopt;
    double meanColumn = 0, meanX = 0;
    for (const QPointF& p : middles) {
        meanColumn += p.y();
        meanX += p.x();
    }
    meanColumn /= static_cast<double>(middles.size());
    meanX /= static_cast<double>(middles.size());
    double covariance = 0, variance = 0;
    for (const QPointF& p : middles) {
        covariance += (p.y() - meanColumn) * (p.x() - meanX);
        variance += (p.y() - meanColumn) * (p.y() - meanColumn);
    }
    if (!(variance > 0))
        return std::nullopt;
    const double width = covariance / variance;
    return CellGrid{meanX - width * meanColumn, width};
}

std::optional<CellGrid> lineGrid(const std::vector<QRectF>& boxes, double cell) {
    std::vector<QPointF> points;
    std::size_t narrow = 0;
    long column = 0;
    std::optional<double> last;
    for (const QRectF& box : boxes) {
        const double middle = centre(box);
        if (!(box.width() > 0) || box.width() > widestGlyph * cell)
            continue;
        ++narrow;
        if (last) {
            const double cells = (middle - *last) / cell;
            const long whole = std::lround(cells);
            if (whole < 1 || std::abs(cells - static_cast<double>(whole)) > 0.25)
                continue;
            column += whole;
        }
        points.emplace_back(middle, static_cast<double>(column));
        last = middle;
    }
    if (points.size() < 3 || static_cast<double>(points.size()) < closeShare * static_cast<double>(narrow))
        return std::nullopt;
    return fittedGrid(points);
}

std::vector<QRectF> allGlyphBoxes(const LineWords& line) {
    std::vector<QRectF> boxes;
    for (const WordBox& word : line.words)
        for (const GlyphBox& glyph : word.glyphs)
            boxes.push_back(glyph.box);
    return boxes;
}

std::vector<qsizetype> spacesOnCells(const std::vector<WordBox>& words, const CellGrid& grid) {
    // A glyph of several characters (a ligature) spans as many cells about its middle.
    const auto column = [&](const GlyphBox& glyph, double side) {
        const double extra = static_cast<double>(std::max<qsizetype>(glyph.text.size(), 1) - 1) / 2.0;
        return std::lround((centre(glyph.box) - grid.origin) / grid.width + side * extra);
    };
    // The first and last cell of a word whose glyphs span as many cells as it has
    // characters: two glyphs boxed on one cell, or one boxed half a cell off, place
    // nothing.
    const auto span = [&](const WordBox& word) -> std::optional<std::pair<long, long>> {
        if (word.glyphs.empty() || !(grid.width > 0))
            return std::nullopt;
        const long first = column(word.glyphs.front(), -1);
        const long last = column(word.glyphs.back(), 1);
        if (last - first + 1 != word.text.trimmed().size())
            return std::nullopt;
        return std::pair{first, last};
    };
    std::vector<qsizetype> spaces;
    for (std::size_t i = 1; i < words.size(); ++i) {
        const auto before = span(words[i - 1]);
        const auto after = span(words[i]);
        spaces.push_back(before && after ? std::max<long>(after->first - before->second - 1, 1) : 1);
    }
    return spaces;
}

std::optional<double> cellFromWords(std::span<const LineWords> lines, double inset) {
    std::vector<double> widths;
    for (const LineWords& line : lines)
        for (const WordBox& word : line.words)
            if (const qsizetype length = word.text.trimmed().size(); length >= 3)
                widths.push_back(word.box.width() / (static_cast<double>(length) - inset));
    return widths.empty() ? std::nullopt : std::optional(medianOf(std::move(widths)));
}

std::optional<double> fixedCellWidth(const LineWords& line, const InkGrid& ink) {
    const std::vector<Placed> placed = placedGlyphs(line);
    return placed.size() > fewestPairs ? cellWidthOf(placed, ink) : std::nullopt;
}

QRectF boxOnCells(const WordBox& word, double cell) {
    QRectF box = word.box;
    if (word.glyphs.size() < 2)
        return box;
    const QRectF& first = word.glyphs[0].box;
    const QRectF& second = word.glyphs[1].box;
    // A sliver of a box within the second glyph's columns holds no ink of its own.
    const bool within = first.left() >= second.left() && first.right() <= second.right();
    if (within && first.width() < 0.3 * cell)
        box.setLeft(std::min(box.left(), second.left() - cell));
    return box;
}

std::optional<double> evenCellWidth(const LineWords& line) {
    const std::vector<Placed> placed = placedGlyphs(line);
    return placed.size() > fewestPairs ? evenCell(placed) : std::nullopt;
}

std::optional<double> pageCellWidth(const std::vector<LineWords>& lines, const std::vector<InkShape>& shapes) {
    const InkGrid ink(shapes);
    std::vector<std::pair<double, FontEvidence>> even;
    for (const LineWords& line : lines) {
        const std::vector<Placed> placed = placedGlyphs(line);
        if (placed.size() <= fewestPairs)
            continue;
        if (const std::optional<double> cell = evenCell(placed))
            even.emplace_back(*cell, evidenceOf(placed, ink));
    }
    if (even.size() < 2)
        return std::nullopt;
    std::vector<double> cells;
    for (const auto& [cell, evidence] : even)
        cells.push_back(cell);
    const double cell = medianOf(std::move(cells));
    // Lines of one font share its cell; a line of another size proves nothing of it.
    FontEvidence pooled;
    std::size_t agreeing = 0;
    for (const auto& [width, evidence] : even) {
        if (std::abs(width - cell) > sameCellShare * cell)
            continue;
        ++agreeing;
        pooled.add(evidence);
    }
    if (agreeing < 2 || !provesFixedWidth(std::move(pooled), cell))
        return std::nullopt;
    return cell;
}

namespace {

void respaceLines(std::vector<LineWords>& lines, const QImage& gray, int threshold, const InkGrid& ink, Proof proof,
                  std::optional<double> shared) {
    for (LineWords& line : lines) {
        const std::optional<LineCells> grid = lineCells(line, gray, threshold, ink, proof, shared);
        if (!grid)
            continue;
        const auto& [placed, cells, cell] = *grid;
        std::vector<bool> breaks(placed.size(), false);
        std::vector<std::optional<QRectF>> underscores(placed.size());
        // The glyphs' middle bottom is the baseline: most letters stand on it.
        std::vector<double> bottoms;
        for (const Placed& p : placed)
            bottoms.push_back(p.glyph->box.bottom());
        const double baseline = medianOf(std::move(bottoms));
        bool changed = false;
        for (std::size_t i = 1; i < placed.size(); ++i) {
            const bool sameWord = placed[i].word == placed[i - 1].word;
            breaks[i] = !sameWord;
            // Two glyphs on one cell: one of them is boxed off its ink.
            if (!cell[i - 1] || !cell[i] || *cell[i] <= *cell[i - 1])
                continue;
            // A cell with ink between them holds a glyph the recognizer left out.
            bool empty = true;
            for (long c = *cell[i - 1] + 1; c < *cell[i] && empty; ++c)
                empty = !cells.inked(c);
            if (*cell[i] - *cell[i - 1] == 1) {
                breaks[i] = false;
            } else if (empty) {
                breaks[i] = true;
            } else if (*cell[i] - *cell[i - 1] == 2 && !sameWord && proof == Proof::own) {
                // A grid borrowed from other lines places a cell too loosely to tell an
                // underscore from the foot of a neighbour's glyph.
                underscores[i] = underscoreIn(cells, *cell[i - 1] + 1, baseline);
                breaks[i] = !underscores[i];
            }
            changed = changed || breaks[i] == sameWord;
        }
        // A glyph boxed on a neighbour's cell ("\"name\":" with its colon boxed on the
        // quote) takes the cell its ink was found in, so its word ends where its ink does.
        std::vector<GlyphBox> glyphs;
        for (std::size_t i = 0; i < placed.size(); ++i) {
            glyphs.push_back(*placed[i].glyph);
            if (const std::optional<QRectF> moved = cellBoxOf(cells, cell[i], glyphs.back().box)) {
                glyphs.back().box = *moved;
                changed = true;
            }
        }
        if (!changed)
            continue;
        std::vector<WordBox> words;
        for (std::size_t i = 0; i < placed.size(); ++i) {
            const WordBox& from = line.words[placed[i].word];
            if (i == 0 || breaks[i]) {
                startWord(words, from, glyphs[i]);
                continue;
            }
            if (underscores[i])
                extendWord(words.back(), from, GlyphBox{QStringLiteral("_"), *underscores[i]});
            extendWord(words.back(), from, glyphs[i]);
        }
        line.words = std::move(words);
    }
}

}  // namespace

void respaceMonospaceLines(std::vector<LineWords>& lines, const QImage& gray, int threshold,
                           const std::vector<InkShape>& shapes) {
    const InkGrid ink(shapes);
    respaceLines(lines, gray, threshold, ink, Proof::own, std::nullopt);
}

void respaceOnProvenCell(std::vector<LineWords>& lines, const QImage& gray, int threshold,
                         const std::vector<InkShape>& shapes, std::optional<double> cell) {
    if (!cell)
        return;
    respaceLines(lines, gray, threshold, InkGrid(shapes), Proof::shared, cell);
}

namespace {

// The ink in a cell's columns over the line's rows; empty for none.
QRectF cellInk(const Cells& cells, long cell) { return QRectF(cells.ink(cell, 0.5)); }

double sharedArea(const QRectF& a, const QRectF& b) {
    const QRectF both = a.intersected(b);
    const double united = a.width() * a.height() + b.width() * b.height() - both.width() * both.height();
    return united > 0 ? both.width() * both.height() / united : 0;
}

}  // namespace

void dropGlyphsWithoutCells(std::vector<LineWords>& lines, const QImage& gray, int threshold,
                            const std::vector<InkShape>& shapes) {
    const InkGrid ink(shapes);
    for (LineWords& line : lines) {
        const std::optional<LineCells> grid = lineCells(line, gray, threshold, ink);
        if (!grid)
            continue;
        const auto& [placed, cells, cell] = *grid;
        std::vector<bool> extra(placed.size(), false);
        for (std::size_t i = 1; i < placed.size(); ++i) {
            if (!cell[i - 1] || !cell[i] || *cell[i - 1] != *cell[i])
                continue;
            const QRectF ink = cellInk(cells, *cell[i]);
            const bool firstFits = sharedArea(placed[i - 1].glyph->box, ink) >= sharedArea(placed[i].glyph->box, ink);
            extra[firstFits ? i : i - 1] = true;
        }
        for (std::size_t i = 1; i + 1 < placed.size(); ++i) {
            if (cell[i] || !cell[i - 1] || !cell[i + 1] || *cell[i + 1] <= *cell[i - 1] || extra[i - 1] || extra[i + 1])
                continue;
            bool empty = true;
            for (long c = *cell[i - 1] + 1; c < *cell[i + 1] && empty; ++c)
                empty = !cells.inked(c);
            extra[i] = empty;
        }
        if (std::none_of(extra.begin(), extra.end(), [](bool e) { return e; }))
            continue;
        // Boxes can sit a cell off their ink ("uses" boxed with its "u" on the "s"): a glyph
        // is read twice only when the line holds fewer inked cells than glyphs.
        const long first = std::lround(cells.column(centre(placed.front().glyph->box))) - 1;
        const long last = std::lround(cells.column(centre(placed.back().glyph->box))) + 1;
        std::size_t inked = 0;
        for (long c = first; c <= last; ++c)
            inked += cells.inked(c) ? 1 : 0;
        if (inked >= placed.size())
            continue;
        std::vector<WordBox> words;
        for (std::size_t w = 0; w < line.words.size(); ++w) {
            const WordBox& from = line.words[w];
            std::vector<std::size_t> own;
            for (std::size_t i = 0; i < placed.size(); ++i)
                if (placed[i].word == w)
                    own.push_back(i);
            const std::size_t before = words.size();
            for (const std::size_t i : own) {
                if (extra[i])
                    continue;
                if (words.size() == before)
                    startWord(words, from, *placed[i].glyph);
                else
                    extendWord(words.back(), from, *placed[i].glyph);
            }
            if (words.size() == before)
                continue;
            // The box keeps the ink its glyphs' boxes leave out, but not a dropped end glyph's.
            WordBox& word = words.back();
            const double left = extra[own.front()] ? word.glyphs.front().box.left() : from.box.left();
            const double right = extra[own.back()] ? word.glyphs.back().box.right() : from.box.right();
            word.box = QRectF(QPointF(left, from.box.top()), QPointF(right, from.box.bottom()));
        }
        line.words = std::move(words);
    }
}

}  // namespace ZantrelReading
