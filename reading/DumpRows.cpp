#include "reading/DumpRows.h"

#include "reading/GlyphLooks.h"
#include "reading/Median.h"
#include "reading/MonospaceSpacing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <numbers>

namespace ZantrelReading {
namespace {

constexpr int offsetDigits = 8;
constexpr int bytesPerRow = 16;
constexpr int leftBar = 60;
constexpr int rightBar = 77;
constexpr int rowCells = rightBar + 1;
// Neighbouring bytes stand three cells apart, but for the wider gap between the groups:
// fewer such steps than this, and the line is no dump's row.
constexpr std::size_t fewestByteSteps = 8;
// Of the row's cells up to its right bar, inked or blank as a row's must be, at least this
// many: a glyph the recognizer left out still inks its cell, a line of other text does not
// keep the pattern.
constexpr int fewestFittingCells = rowCells - 3;
// A glyph read as no hex digit takes the one it looks this much nearer than any other;
// one read as a hex digit takes another only when it looks far nearer that one than its own.
constexpr double clearlyNearer = 0.75;
constexpr double farNearer = 0.3;

int byteCell(int byte) { return 10 + 3 * byte + (byte >= bytesPerRow / 2 ? 1 : 0); }
int textCell(int byte) { return leftBar + 1 + byte; }

// Whether the row's cell holds ink: the offset's and bytes' digits and the bars do, the
// gaps between them do not. The text column's cells may hold a space.
std::optional<bool> inkedInRow(int cell) {
    if (cell > leftBar && cell < rightBar)
        return std::nullopt;
    if (cell < offsetDigits || cell == leftBar || cell == rightBar)
        return true;
    for (int byte = 0; byte < bytesPerRow; ++byte)
        if (cell == byteCell(byte) || cell == byteCell(byte) + 1)
            return true;
    return false;
}

std::optional<int> hexValue(QChar c) {
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return std::nullopt;
}

QChar hexDigit(int value, bool capitals) {
    const QChar digit(u"0123456789abcdef"[value]);
    return capitals ? digit.toUpper() : digit;
}

// How far a row's glyphs reach over its figures' tops and under their foot, in figure heights.
constexpr double glyphsOver = 0.15;
constexpr double glyphsUnder = 0.4;

// The cells of a row: the middle of cell 0 and their width; the rows of the line.
struct RowGrid {
    double origin = 0;
    double width = 0;
    // The rows of its glyphs, from its figures' tops to below its descenders.
    QRectF line;

    double figureHeight() const { return line.height() / (1 + glyphsOver + glyphsUnder); }
    double baseline() const { return line.bottom() - glyphsUnder * figureHeight(); }
    double middle(int cell) const { return origin + cell * width; }
    long cellAt(double x) const { return std::lround((x - origin) / width); }
};

// A fixed-width word's characters stand a cell apart about the middle of its ink.
double characterMiddle(const WordBox& word, qsizetype at, double cell) {
    const double count = static_cast<double>(word.text.size());
    return word.box.center().x() + (static_cast<double>(at) - (count - 1) / 2.0) * cell;
}

// Its ink spans its characters' cells but for the bearings at its ends: a word read with a
// character too many or too few does not.
bool fillsItsCells(const WordBox& word, double cell) {
    const double cells = word.box.width() / cell;
    const auto count = static_cast<double>(word.text.size());
    return !word.text.isEmpty() && cells <= count + 0.2 && cells >= count - 1.0;
}

bool isPair(const WordBox& word) { return word.text.size() == 2; }

// The cell from neighbouring pairs of characters, most of them bytes three cells apart,
// averaged over the cells they span so that a width a little off does not add up.
std::optional<double> byteStepCell(const LineWords& line) {
    std::vector<double> steps;
    const WordBox* last = nullptr;
    for (const WordBox& word : line.words) {
        if (!isPair(word))
            continue;
        if (last)
            steps.push_back(word.box.center().x() - last->box.center().x());
        last = &word;
    }
    if (steps.size() < fewestByteSteps)
        return std::nullopt;
    const double step = medianOf(steps);
    return step > 0 ? averageCell(steps, step / 3.0, 0.25) : std::nullopt;
}

// The rows of the row's own glyphs, from its pairs' ink: from a little over the figures'
// tops to below the descenders, short of the rows above and below.
std::optional<QRectF> glyphRows(const LineWords& line) {
    std::vector<double> tops, bottoms;
    for (const WordBox& word : line.words) {
        if (!isPair(word))
            continue;
        tops.push_back(word.box.top());
        bottoms.push_back(word.box.bottom());
    }
    if (tops.empty())
        return std::nullopt;
    const double top = medianOf(tops);
    const double bottom = medianOf(bottoms);
    const double height = bottom - top;
    if (!(height > 0))
        return std::nullopt;
    return QRectF(line.box.left(), top - glyphsOver * height, line.box.width(), (1 + glyphsOver + glyphsUnder) * height);
}

// Ink darker than `threshold` within `reach` cells of the cell's middle, over the line's rows.
std::optional<QRect> inkIn(const QImage& gray, int threshold, const RowGrid& grid, long cell, double reach) {
    const double middle = grid.middle(static_cast<int>(cell));
    const int x0 = std::max(0, static_cast<int>(std::ceil(middle - reach * grid.width)));
    const int x1 = std::min(gray.width() - 1, static_cast<int>(std::floor(middle + reach * grid.width)));
    const int y0 = std::max(0, static_cast<int>(std::floor(grid.line.top())));
    const int y1 = std::min(gray.height() - 1, static_cast<int>(std::ceil(grid.line.bottom())));
    int left = x1 + 1, right = x0 - 1, top = y1 + 1, bottom = y0 - 1;
    for (int y = y0; y <= y1; ++y) {
        const uchar* row = gray.constScanLine(y);
        for (int x = x0; x <= x1; ++x) {
            if (row[x] >= threshold)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = y;
        }
    }
    if (right < left)
        return std::nullopt;
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// A glyph's own ink reaches the middle of its cell; a neighbour's never does.
bool inked(const QImage& gray, int threshold, const RowGrid& grid, long cell) {
    return inkIn(gray, threshold, grid, cell, 0.3).has_value();
}

int fittingCells(const QImage& gray, int threshold, const RowGrid& grid) {
    int fitting = 0;
    for (int cell = 0; cell < rowCells; ++cell) {
        const std::optional<bool> expected = inkedInRow(cell);
        fitting += !expected || *expected == inked(gray, threshold, grid, cell) ? 1 : 0;
    }
    return fitting;
}

// Where the pairs' first characters stand within a cell, as the middle of cell 0 nearest
// the line's first ink.
std::optional<double> pairPhase(const LineWords& line, double cell) {
    double across = 0, down = 0;
    for (const WordBox& word : line.words) {
        if (!isPair(word) || !fillsItsCells(word, cell))
            continue;
        const double angle = 2 * std::numbers::pi * characterMiddle(word, 0, cell) / cell;
        across += std::cos(angle);
        down += std::sin(angle);
    }
    if (across == 0 && down == 0)
        return std::nullopt;
    const double phase = std::atan2(down, across) / (2 * std::numbers::pi) * cell;
    const double first = line.words.front().box.left() + cell / 2;
    return phase + std::round((first - phase) / cell) * cell;
}

// The grid the row stands on: the cell its bytes step by, placed where the row's inked and
// blank cells fall as a dump row's do, then fitted to the characters on it.
std::optional<RowGrid> rowGrid(const LineWords& line, const QImage& gray, int threshold) {
    const std::optional<double> cell = byteStepCell(line);
    const std::optional<double> phase = cell ? pairPhase(line, *cell) : std::nullopt;
    const std::optional<QRectF> rows = glyphRows(line);
    if (!phase || !rows)
        return std::nullopt;
    std::optional<RowGrid> best;
    int bestFit = 0;
    // The line's first ink is the offset's first digit, give or take a cell boxed off it.
    for (int shift = -2; shift <= 2; ++shift) {
        const RowGrid grid{*phase + shift * *cell, *cell, *rows};
        if (const int fit = fittingCells(gray, threshold, grid); fit > bestFit) {
            bestFit = fit;
            best = grid;
        }
    }
    if (bestFit < fewestFittingCells)
        return std::nullopt;
    std::vector<QPointF> middles;
    for (const WordBox& word : line.words) {
        if (!fillsItsCells(word, best->width))
            continue;
        for (qsizetype at = 0; at < word.text.size(); ++at) {
            const double x = characterMiddle(word, at, best->width);
            const long onCell = best->cellAt(x);
            if (onCell >= 0 && onCell < rowCells && std::abs(x - best->middle(static_cast<int>(onCell))) <= 0.3 * best->width)
                middles.emplace_back(x, static_cast<double>(onCell));
        }
    }
    const std::optional<CellGrid> fitted = fittedGrid(middles);
    if (fitted && std::abs(fitted->width - best->width) <= 0.05 * best->width) {
        const RowGrid refit{fitted->origin, fitted->width, *rows};
        if (fittingCells(gray, threshold, refit) >= bestFit)
            return refit;
    }
    return best;
}

// A character the recognizer weighed less likely than this for a glyph is no reading of it.
constexpr float weighedAtLeast = 0.5f;

// What the recognizer read on each of the row's cells: one character, or none where it
// read none or two.
struct CellReadings {
    std::array<QChar, rowCells> read{};
    std::array<bool, rowCells> clash{};
    // The hex digits the recognizer weighed for the glyph on the cell, the likeliest first,
    // of those it weighed at all likely.
    std::array<QString, rowCells> weighed{};
    // Words wholly off the row's cells, before and after it.
    std::vector<WordBox> before;
    std::vector<WordBox> after;
};

CellReadings readingsOf(const LineWords& line, const RowGrid& grid) {
    CellReadings cells;
    for (const WordBox& word : line.words) {
        // The cells its ink spans, bearings aside.
        const long first = grid.cellAt(word.box.left() + 0.35 * grid.width);
        const long last = std::max(first, grid.cellAt(word.box.right() - 0.35 * grid.width));
        if (last < 0) {
            cells.before.push_back(word);
            continue;
        }
        if (first >= rowCells) {
            cells.after.push_back(word);
            continue;
        }
        const bool placed = fillsItsCells(word, grid.width);
        for (qsizetype at = 0; at < word.text.size(); ++at) {
            // A word of more or fewer characters than cells spreads them over its cells.
            const long spread = first + static_cast<long>((last - first) * at / std::max<qsizetype>(1, word.text.size() - 1));
            const long cell = placed ? grid.cellAt(characterMiddle(word, at, grid.width)) : spread;
            if (cell < 0 || cell >= rowCells)
                continue;
            const auto index = static_cast<std::size_t>(cell);
            if (!placed || !cells.read[index].isNull())
                cells.clash[index] = true;
            cells.read[index] = word.text[at];
            if (placed && word.glyphs.size() == static_cast<std::size_t>(word.text.size()))
                for (const Platform::Recognition::SymbolChoice& choice : word.glyphs[static_cast<std::size_t>(at)].choices)
                    if (choice.text.size() == 1 && hexValue(choice.text[0]) && choice.confidence >= weighedAtLeast)
                        cells.weighed[index] += choice.text;
        }
    }
    return cells;
}

// A digit the recognizer read on its cell, where no other reading clashes with it.
std::optional<int> readDigit(const CellReadings& cells, int cell) {
    const auto index = static_cast<std::size_t>(cell);
    return cells.clash[index] ? std::nullopt : hexValue(cells.read[index]);
}

std::vector<int> digitCells() {
    std::vector<int> cells;
    for (int cell = 0; cell < offsetDigits; ++cell)
        cells.push_back(cell);
    for (int byte = 0; byte < bytesPerRow; ++byte) {
        cells.push_back(byteCell(byte));
        cells.push_back(byteCell(byte) + 1);
    }
    return cells;
}

// The row's digit cells, their ink and what was read on them.
struct RowInk {
    RowGrid grid;
    CellReadings cells;
    std::array<std::optional<QRect>, rowCells> ink;
};

struct Digits {
    // The glyphs read as hex digits, and of them those whose bytes the text column confirms.
    SureLooks looks;
    SureLooks sure;
    bool capitals = false;
};

// The hex digits the dump rows read without a clash, as the looks the others are told by.
std::optional<int> readByte(const CellReadings& cells, int byte) {
    const std::optional<int> high = readDigit(cells, byteCell(byte));
    const std::optional<int> low = readDigit(cells, byteCell(byte) + 1);
    return high && low ? std::optional(*high * 16 + *low) : std::nullopt;
}

// A byte read twice alike: as its digits, and as the character of the text column they
// stand for. A point stands for half the bytes there are and confirms none.
bool readTwice(const CellReadings& cells, int byte) {
    const std::optional<int> value = readByte(cells, byte);
    const auto column = static_cast<std::size_t>(textCell(byte));
    const QChar shown = value ? shownCharacter(*value) : QChar();
    return value && shown != u'.' && shown != u' ' && !cells.clash[column] && cells.read[column] == shown;
}

Digits sureDigits(const std::vector<RowInk>& rows, const QImage& gray) {
    Digits digits;
    int capitals = 0, small = 0;
    for (const RowInk& row : rows) {
        for (const int cell : digitCells()) {
            const QChar read = row.cells.read[static_cast<std::size_t>(cell)];
            capitals += read.isUpper() && hexValue(read) ? 1 : 0;
            small += read.isLower() && hexValue(read) ? 1 : 0;
            const std::optional<int> value = readDigit(row.cells, cell);
            if (const std::optional<QRect>& ink = row.ink[static_cast<std::size_t>(cell)]; value && ink)
                digits.looks.add(hexDigit(*value, false), lookOf(gray, *ink));
        }
        for (int byte = 0; byte < bytesPerRow; ++byte) {
            if (!readTwice(row.cells, byte))
                continue;
            for (const int cell : {byteCell(byte), byteCell(byte) + 1})
                if (const std::optional<QRect>& ink = row.ink[static_cast<std::size_t>(cell)])
                    digits.sure.add(hexDigit(*readDigit(row.cells, cell), false), lookOf(gray, *ink));
        }
    }
    digits.capitals = capitals > small;
    return digits;
}

struct Nearest {
    int value = 0;
    double distance = 0;
    // To the next nearest digit's look.
    double next = 0;
};

// The hex digit whose sure glyphs a glyph looks most like; nothing without two to compare.
std::optional<Nearest> nearestDigit(const SureLooks& looks, const Look& look) {
    std::optional<Nearest> nearest;
    for (int value = 0; value < 16; ++value) {
        const std::optional<Look> typical = looks.typical(hexDigit(value, false), look.height);
        if (!typical)
            continue;
        const double d = distance(look, *typical);
        if (!nearest)
            nearest = Nearest{value, d, std::numeric_limits<double>::max()};
        else if (d < nearest->distance)
            nearest = Nearest{value, d, nearest->distance};
        else
            nearest->next = std::min(nearest->next, d);
    }
    if (!nearest || nearest->next == std::numeric_limits<double>::max())
        return std::nullopt;
    return nearest;
}

// The digit on a byte's or the offset's cell: as read, unless its ink looks far more like
// the page's sure glyphs of another; where no hex digit was read, the one its ink looks
// much more like than any other.
std::optional<int> digitOn(const RowInk& row, const Digits& digits, const QImage& gray, int cell) {
    const std::optional<int> read = readDigit(row.cells, cell);
    const std::optional<QRect>& ink = row.ink[static_cast<std::size_t>(cell)];
    if (!ink)
        return read;
    const Look look = lookOf(gray, *ink);
    if (!read) {
        const std::optional<Nearest> nearest = nearestDigit(digits.looks, look);
        return nearest && nearest->distance < clearlyNearer * nearest->next ? std::optional(nearest->value) : std::nullopt;
    }
    const std::optional<Nearest> nearest = nearestDigit(digits.sure, look);
    const std::optional<Look> own = digits.sure.typical(hexDigit(*read, false), look.height);
    if (nearest && own && nearest->value != *read && nearest->distance < farNearer * distance(look, *own))
        return nearest->value;
    return read;
}

// A point's ink in the text column: small, low and narrow, standing on the figures' foot.
bool pointInk(const QRect& ink, const RowGrid& grid) {
    const double h = grid.figureHeight();
    const double baseline = grid.baseline();
    return ink.height() <= 0.35 * h && ink.width() <= 0.5 * grid.width && ink.bottom() + 1 >= baseline - 0.25 * h &&
           ink.top() >= baseline - 0.5 * h;
}

// Signs small enough to pass for a point, or to stand where one would.
bool smallSign(QChar c) { return QStringView(u",-_'`\":;~^*=+").contains(c); }

// Whether the column cell's ink can be the character its byte shows.
bool inkShows(QChar shown, const std::optional<QRect>& middle, const RowGrid& grid) {
    if (shown == u' ')
        return !middle;
    if (!middle)
        return false;
    if (shown == u'.')
        return pointInk(*middle, grid);
    return smallSign(shown) || !pointInk(*middle, grid);
}

// A character on its cell, boxed around the cell's ink; a space, or a cell whose ink is
// lost, around the cell's middle.
GlyphBox glyphOn(QChar c, const RowGrid& grid, int cell, const std::optional<QRect>& ink) {
    const QRectF middle(grid.middle(cell) - 0.3 * grid.width, grid.line.top(), 0.6 * grid.width, grid.line.height());
    return GlyphBox{QString(c), ink ? QRectF(*ink) : middle};
}

WordBox wordOf(const std::vector<GlyphBox>& glyphs, float confidence) {
    WordBox word{{}, {}, confidence};
    for (const GlyphBox& glyph : glyphs) {
        word.text += glyph.text;
        word.box = word.box.isNull() ? glyph.box : word.box.united(glyph.box);
    }
    word.glyphs = glyphs;
    return word;
}

using RowDigits = std::array<std::optional<int>, rowCells>;

// A byte whose character the text column's ink denies (a point where the byte prints, or a
// glyph where it does not) takes the byte of the character read in the column, where that
// differs from it in one digit and the digit's ink looks no less like the column's. Where the
// ink allows both, the column's byte is taken only where the digit's ink looks more like it.
void settleByAColumn(const RowInk& row, const Digits& digits, const QImage& gray, int threshold, int byte, RowDigits& digit) {
    const std::array<std::size_t, 2> cells{static_cast<std::size_t>(byteCell(byte)), static_cast<std::size_t>(byteCell(byte) + 1)};
    const auto column = static_cast<std::size_t>(textCell(byte));
    const QChar read = row.cells.clash[column] ? QChar() : row.cells.read[column];
    if (!digit[cells[0]] || !digit[cells[1]] || read.unicode() <= 0x20 || read.unicode() >= 0x7f || read == u'.')
        return;
    const int value = *digit[cells[0]] * 16 + *digit[cells[1]];
    const std::optional<QRect> middle = inkIn(gray, threshold, row.grid, textCell(byte), 0.3);
    const bool denied = !inkShows(shownCharacter(value), middle, row.grid);
    if (!denied && (shownCharacter(value) == read || shownCharacter(value) == u'.' || !inkShows(read, middle, row.grid)))
        return;
    const std::array<int, 2> columnDigits{read.unicode() / 16, read.unicode() % 16};
    const std::array<int, 2> byteDigits{value / 16, value % 16};
    if ((columnDigits[0] != byteDigits[0]) == (columnDigits[1] != byteDigits[1]))
        return;
    const std::size_t differing = columnDigits[0] != byteDigits[0] ? 0 : 1;
    const std::optional<QRect>& ink = row.ink[cells[differing]];
    if (!ink)
        return;
    const Look look = lookOf(gray, *ink);
    const std::optional<Look> asRead = digits.looks.typical(hexDigit(byteDigits[differing], false), look.height);
    const std::optional<Look> asColumn = digits.looks.typical(hexDigit(columnDigits[differing], false), look.height);
    if (denied ? asRead && asColumn && distance(look, *asColumn) > distance(look, *asRead)
               : !asRead || !asColumn || distance(look, *asColumn) >= distance(look, *asRead))
        return;
    digit[cells[differing]] = columnDigits[differing];
}

// Of the hex digits the recognizer weighed for a glyph it read as none, in the dump's case,
// the likeliest the text column allows, unless the glyph's ink looks clearly more like
// another it allows.
std::optional<int> weighedDigit(const RowInk& row, const Digits& digits, const QImage& gray, std::size_t cell, const std::vector<int>& allowed) {
    std::optional<int> likeliest;
    for (const QChar c : row.cells.weighed[cell]) {
        const int value = *hexValue(c);
        if ((c.isLetter() && c.isUpper() != digits.capitals) || std::find(allowed.begin(), allowed.end(), value) == allowed.end())
            continue;
        likeliest = value;
        break;
    }
    if (!likeliest || !row.ink[cell])
        return std::nullopt;
    const Look look = lookOf(gray, *row.ink[cell]);
    const std::optional<Look> own = digits.looks.typical(hexDigit(*likeliest, false), look.height);
    if (!own)
        return std::nullopt;
    const double ownDistance = distance(look, *own);
    for (const int value : allowed) {
        const std::optional<Look> other = digits.looks.typical(hexDigit(value, false), look.height);
        if (value != *likeliest && other && distance(look, *other) < clearlyNearer * ownDistance)
            return std::nullopt;
    }
    return likeliest;
}

// A byte with a digit read as no hex digit is narrowed by its text column: where the column
// reads a character whose byte has the other digit, that byte; else the one digit the column's
// ink allows (a point for a byte that prints nothing, a glyph for one that prints, no ink for a
// space), if it allows one only. The glyph's own ink weighs too little against the sure digits
// to choose among several: the recognizer's second thoughts choose, where the ink allows.
void settleUnreadDigits(const RowInk& row, const Digits& digits, const QImage& gray, int threshold, int byte, RowDigits& digit) {
    const std::array<std::size_t, 2> cells{static_cast<std::size_t>(byteCell(byte)), static_cast<std::size_t>(byteCell(byte) + 1)};
    if (digit[cells[0]] && digit[cells[1]])
        return;
    const auto column = static_cast<std::size_t>(textCell(byte));
    const std::optional<QRect> middle = inkIn(gray, threshold, row.grid, textCell(byte), 0.3);
    const QChar read = row.cells.clash[column] ? QChar() : row.cells.read[column];
    if (read.unicode() > 0x20 && read.unicode() < 0x7f && read != u'.' && inkShows(read, middle, row.grid)) {
        const std::array<int, 2> columnDigits{read.unicode() / 16, read.unicode() % 16};
        const std::size_t known = digit[cells[0]] ? 0 : 1;
        if (digit[cells[known]] == columnDigits[known]) {
            digit[cells[1 - known]] = columnDigits[1 - known];
            return;
        }
    }
    for (const std::size_t at : {std::size_t{0}, std::size_t{1}}) {
        if (digit[cells[at]])
            continue;
        const std::optional<int> other = digit[cells[1 - at]];
        std::vector<int> allowed;
        for (int value = 0; value < 16; ++value)
            for (int o = 0; o < 16; ++o)
                if ((!other || o == *other) && inkShows(shownCharacter(at == 0 ? value * 16 + o : o * 16 + value), middle, row.grid)) {
                    allowed.push_back(value);
                    break;
                }
        if (allowed.size() == 1) {
            digit[cells[at]] = allowed.front();
            continue;
        }
        digit[cells[at]] = weighedDigit(row, digits, gray, cells[at], allowed);
    }
}

// The character of a byte's cell in the text column: the one the byte shows where the
// cell's ink agrees, else the one read there; a blank cell read as nothing is a space.
QChar columnCharacter(const RowInk& row, const RowDigits& digit, const QImage& gray, int threshold, int byte) {
    const auto cell = static_cast<std::size_t>(textCell(byte));
    const std::optional<int> high = digit[static_cast<std::size_t>(byteCell(byte))];
    const std::optional<int> low = digit[static_cast<std::size_t>(byteCell(byte) + 1)];
    const std::optional<QRect> middle = inkIn(gray, threshold, row.grid, textCell(byte), 0.3);
    if (high && low) {
        const QChar shown = shownCharacter(*high * 16 + *low);
        if (inkShows(shown, middle, row.grid))
            return shown;
    }
    const QChar read = row.cells.clash[cell] ? QChar() : row.cells.read[cell];
    if (read.isNull() && middle && pointInk(*middle, row.grid))
        return u'.';
    return read.isNull() && !middle ? QChar(u' ') : read;
}

// The row's words as its cells read: the offset, the bytes and the text column between its
// bars, each character decided by its cell.
std::vector<WordBox> rowWords(const RowInk& row, const Digits& digits, const QImage& gray, int threshold, float confidence) {
    RowDigits digit{};
    for (const int cell : digitCells())
        digit[static_cast<std::size_t>(cell)] = digitOn(row, digits, gray, cell);
    for (int byte = 0; byte < bytesPerRow; ++byte)
        settleByAColumn(row, digits, gray, threshold, byte, digit);
    for (int byte = 0; byte < bytesPerRow; ++byte)
        settleUnreadDigits(row, digits, gray, threshold, byte, digit);
    const auto glyph = [&](QChar c, int cell) {
        return glyphOn(c, row.grid, cell, c == u' ' ? std::nullopt : row.ink[static_cast<std::size_t>(cell)]);
    };
    std::vector<WordBox> words = row.cells.before;
    const auto addWord = [&](const std::vector<int>& cells) {
        std::vector<GlyphBox> glyphs;
        for (const int cell : cells) {
            const auto index = static_cast<std::size_t>(cell);
            const QChar c = digit[index] ? hexDigit(*digit[index], digits.capitals) : row.cells.read[index];
            if (!c.isNull())
                glyphs.push_back(glyph(c, cell));
        }
        if (!glyphs.empty())
            words.push_back(wordOf(glyphs, confidence));
    };
    addWord({0, 1, 2, 3, 4, 5, 6, 7});
    for (int byte = 0; byte < bytesPerRow; ++byte)
        addWord({byteCell(byte), byteCell(byte) + 1});
    std::vector<GlyphBox> column{glyph(u'|', leftBar)};
    for (int byte = 0; byte < bytesPerRow; ++byte)
        if (const QChar c = columnCharacter(row, digit, gray, threshold, byte); !c.isNull())
            column.push_back(glyph(c, textCell(byte)));
    column.push_back(glyph(u'|', rightBar));
    words.push_back(wordOf(column, confidence));
    words.insert(words.end(), row.cells.after.begin(), row.cells.after.end());
    return words;
}

// A row the recognizer read as several lines side by side, put together again.
struct RowPieces {
    LineWords line;
    // The lines it was read as, the first first.
    std::vector<std::size_t> lines;
};

bool sameRow(const QRectF& a, const QRectF& b) {
    const double shared = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top());
    return shared >= 0.5 * std::min(a.height(), b.height());
}

std::vector<RowPieces> rowsOf(const std::vector<LineWords>& lines) {
    std::vector<std::size_t> order(lines.size());
    for (std::size_t l = 0; l < lines.size(); ++l)
        order[l] = l;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return lines[a].box.center().y() < lines[b].box.center().y(); });
    std::vector<RowPieces> rows;
    for (const std::size_t l : order) {
        if (lines[l].words.empty())
            continue;
        if (!rows.empty() && sameRow(rows.back().line.box, lines[l].box)) {
            RowPieces& row = rows.back();
            row.line.box = row.line.box.united(lines[l].box);
            row.line.words.insert(row.line.words.end(), lines[l].words.begin(), lines[l].words.end());
            row.lines.push_back(l);
            continue;
        }
        rows.push_back({lines[l], {l}});
    }
    for (RowPieces& row : rows) {
        std::stable_sort(row.line.words.begin(), row.line.words.end(),
                         [](const WordBox& a, const WordBox& b) { return a.box.left() < b.box.left(); });
        std::sort(row.lines.begin(), row.lines.end());
    }
    return rows;
}


// An offset differing from its place's in more digits than this is no misreading of it.
constexpr int mostMisreadOffsetDigits = 3;

// A row as the dump rows are read: its offset, sixteen bytes and its text column.
bool isDumpRow(const LineWords& line) {
    const std::vector<WordBox>& words = line.words;
    if (words.size() != bytesPerRow + 2 || words.front().text.size() != offsetDigits || !words.back().text.startsWith(u'|') ||
        !words.back().text.endsWith(u'|'))
        return false;
    return std::all_of(words.begin() + 1, words.end() - 1, [](const WordBox& word) { return isPair(word); });
}

std::optional<long long> offsetValue(const QString& text) {
    bool ok = false;
    const long long value = text.toLongLong(&ok, 16);
    return ok && std::all_of(text.begin(), text.end(), [](QChar c) { return hexValue(c).has_value(); }) ? std::optional(value)
                                                                                                       : std::nullopt;
}

int differingCharacters(const QString& a, const QString& b) {
    int differing = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        differing += a[i] != b[i] ? 1 : 0;
    return differing;
}

// An offset digit whose ink looks nearer another digit than the one read (or, read as no
// digit of its height, than any other), by this much of that one's distance, is that digit
// as the ink reads it.
constexpr double offsetInkNearer = 0.75;

// A glyph's box within the picture, where it stands alone on its cell: far short of two.
std::optional<QRect> boxIn(const QImage& gray, const GlyphBox& glyph, double cell) {
    const QRect box = glyph.box.toAlignedRect() & gray.rect();
    return box.isEmpty() || box.width() > 1.5 * cell ? std::nullopt : std::optional(box);
}

// The bytes' glyphs stand a cell apart within each pair; none where no pair is boxed by glyph.
double pairCell(const std::vector<LineWords*>& rows) {
    std::vector<double> steps;
    for (const LineWords* row : rows)
        for (auto word = row->words.begin() + 1; word != row->words.end() - 1; ++word)
            if (word->glyphs.size() == 2)
                steps.push_back(word->glyphs[1].box.center().x() - word->glyphs[0].box.center().x());
    return steps.empty() ? 0 : std::max(0.0, medianOf(steps));
}

// The looks of the digits the dump rows' bytes read: the offset's digits are told by them.
SureLooks byteLooks(const std::vector<LineWords*>& rows, const QImage& gray, double cell) {
    SureLooks looks;
    for (const LineWords* row : rows)
        for (auto word = row->words.begin() + 1; word != row->words.end() - 1; ++word)
            for (const GlyphBox& glyph : word->glyphs)
                if (const std::optional<QRect> box = boxIn(gray, glyph, cell); box && glyph.text.size() == 1 && hexValue(glyph.text[0]))
                    looks.add(glyph.text[0].toLower(), lookOf(gray, *box));
    return looks;
}

// The offset as its ink reads it: each digit as read, unless its ink looks clearly nearer
// the bytes' typical glyph of another; nothing where its digits' ink does not stand a cell
// apart, each alone on its cell.
std::optional<QString> inkOffset(const WordBox& offset, const SureLooks& looks, const QImage& gray, double cell) {
    if (offset.glyphs.size() != static_cast<std::size_t>(offsetDigits))
        return std::nullopt;
    QString digits;
    for (std::size_t at = 0; at < offset.glyphs.size(); ++at) {
        const GlyphBox& glyph = offset.glyphs[at];
        const std::optional<QRect> box = boxIn(gray, glyph, cell);
        const double step = at == 0 ? cell : glyph.box.center().x() - offset.glyphs[at - 1].box.center().x();
        if (glyph.text.size() != 1 || !box || std::abs(step - cell) > 0.25 * cell)
            return std::nullopt;
        const QChar read = glyph.text[0].toLower();
        const Look look = lookOf(gray, *box);
        const std::optional<Nearest> nearest = nearestDigit(looks, look);
        const std::optional<Look> own = hexValue(read) ? looks.typical(read, look.height) : std::nullopt;
        const bool other = nearest && hexDigit(nearest->value, false) != read &&
                           nearest->distance < offsetInkNearer * (own ? distance(look, *own) : nearest->next);
        digits += other ? hexDigit(nearest->value, false) : read;
    }
    return digits;
}

// The start most rows' offsets agree on, if more than half do.
std::optional<long long> agreedStart(const std::map<long long, int>& starts, std::size_t rows) {
    const auto agreed = std::max_element(starts.begin(), starts.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    if (agreed == starts.end() || 2 * agreed->second <= static_cast<int>(rows))
        return std::nullopt;
    return agreed->first;
}

}  // namespace

QChar shownCharacter(int byte) { return byte >= 0x20 && byte < 0x7f ? QChar(byte) : QChar(u'.'); }

void readDumpRows(std::vector<LineWords>& lines, const QImage& gray, int threshold) {
    std::vector<RowInk> rows;
    std::vector<RowPieces> pieces;
    for (RowPieces& row : rowsOf(lines)) {
        const std::optional<RowGrid> grid = rowGrid(row.line, gray, threshold);
        if (!grid)
            continue;
        RowInk ink{*grid, readingsOf(row.line, *grid), {}};
        for (int cell = 0; cell < rowCells; ++cell)
            ink.ink[static_cast<std::size_t>(cell)] = inkIn(gray, threshold, *grid, cell, 0.5);
        rows.push_back(std::move(ink));
        pieces.push_back(std::move(row));
    }
    if (rows.empty())
        return;
    const Digits digits = sureDigits(rows, gray);
    std::vector<bool> merged(lines.size(), false);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        LineWords& line = lines[pieces[r].lines.front()];
        line.box = pieces[r].line.box;
        line.words = rowWords(rows[r], digits, gray, threshold, static_cast<float>(meanConfidence(pieces[r].line.words)));
        for (std::size_t i = 1; i < pieces[r].lines.size(); ++i)
            merged[pieces[r].lines[i]] = true;
    }
    std::size_t kept = 0;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        if (merged[l])
            continue;
        if (kept != l)
            lines[kept] = std::move(lines[l]);
        ++kept;
    }
    lines.resize(kept);
}

void numberDumpRows(std::vector<LineWords>& lines, const QImage& gray) {
    std::vector<LineWords*> rows;
    for (LineWords& line : lines)
        if (isDumpRow(line))
            rows.push_back(&line);
    if (rows.size() < 3)
        return;
    std::sort(rows.begin(), rows.end(), [](const LineWords* a, const LineWords* b) { return a->box.center().y() < b->box.center().y(); });
    // A row not read as one leaves a step of two pitches or more, longer than two rows'
    // height: the pitch is told by the steps short of that, where there are any.
    std::vector<double> heights, steps;
    for (const LineWords* row : rows)
        heights.push_back(row->box.height());
    for (std::size_t r = 1; r < rows.size(); ++r)
        steps.push_back(rows[r]->box.center().y() - rows[r - 1]->box.center().y());
    const double height = medianOf(heights);
    if (std::any_of(steps.begin(), steps.end(), [&](double step) { return step < 2 * height; }))
        std::erase_if(steps, [&](double step) { return step >= 2 * height; });
    const double pitch = medianOf(steps);
    if (!(pitch > 0))
        return;
    // Each row's place under the first, and where the dump starts as its offset says: as
    // read, and as its digits' ink reads it against the bytes' (as read where the ink cannot
    // tell). The ink decides where most rows agree by it, the reading where they do not.
    const double cell = gray.isNull() ? 0 : pairCell(rows);
    const SureLooks looks = cell > 0 ? byteLooks(rows, gray, cell) : SureLooks();
    std::vector<long> places;
    std::vector<std::optional<QString>> inkRead;
    std::map<long long, int> starts, inkStarts;
    for (const LineWords* row : rows) {
        places.push_back(std::lround((row->box.center().y() - rows.front()->box.center().y()) / pitch));
        if (const std::optional<long long> offset = offsetValue(row->words.front().text))
            ++starts[*offset - bytesPerRow * places.back()];
        inkRead.push_back(cell > 0 ? inkOffset(row->words.front(), looks, gray, cell) : std::nullopt);
        if (const std::optional<long long> offset = offsetValue(inkRead.back().value_or(row->words.front().text)))
            ++inkStarts[*offset - bytesPerRow * places.back()];
    }
    std::optional<long long> agreed = agreedStart(inkStarts, rows.size());
    if (!agreed)
        agreed = agreedStart(starts, rows.size());
    if (!agreed)
        return;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        QString& offset = rows[r]->words.front().text;
        const QString placed = QString::number(*agreed + bytesPerRow * places[r], 16).rightJustified(offsetDigits, u'0');
        // However many digits were misread, an offset whose ink shows its place's is that.
        if (placed.size() == offsetDigits && (differingCharacters(offset.toLower(), placed) <= mostMisreadOffsetDigits || inkRead[r] == placed))
            offset = offset.front().isUpper() || offset.back().isUpper() ? placed.toUpper() : placed;
    }
}

}  // namespace ZantrelReading
