#include "reading/Confusions.h"

#include "reading/GlyphHoles.h"
#include "reading/GlyphLooks.h"
#include "reading/GlyphInk.h"
#include "reading/CharacterShapes.h"
#include "reading/MonospaceSpacing.h"
#include "reading/JoinedStems.h"
#include "reading/Median.h"
#include "reading/PlusSigns.h"
#include "reading/RadicalSigns.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace ZantrelReading {
namespace {

// Digits with the signs of amounts, dates and times.
bool isFigure(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); }) &&
           std::all_of(text.begin(), text.end(), [](QChar c) {
               return c.isDigit() || c == u'.' || c == u',' || c == u':' || c == u'-' || c == u'/';
           });
}

bool anywhere(const GlyphSight&) { return true; }

// A figure in brackets or quotes, or with its sign, is one too: "[2026-02-16", "+0200]".
bool inFigure(const GlyphSight& sight) {
    QStringView core(sight.word.text);
    const auto framing = [](QChar c) { return QStringView(u"[](){}<>\"'").contains(c); };
    while (!core.isEmpty() && framing(core.front()))
        core = core.mid(1);
    while (!core.isEmpty() && (framing(core.back()) || core.back() == u','))
        core.chop(1);
    if (!core.isEmpty() && (core.front() == u'+' || core.front() == u'-'))
        core = core.mid(1);
    return isFigure(core.toString());
}

// --- zeros: a terminal font marks its zero with a dot or a stroke inside the ring.

int inkWidth(const GlyphCells& cells, int y) {
    int left = -1;
    int right = -1;
    for (int x = 1; x < cells.width - 1; ++x) {
        if (!cells.at(x, y)) {
            left = left < 0 ? x : left;
            right = x;
        }
    }
    return left < 0 ? 0 : right - left + 1;
}

// Widening row by row to its widest rows and narrowing after them: no waist.
bool widestInMiddle(const GlyphCells& cells) {
    std::vector<int> widths;
    for (int y = 1; y < cells.height - 1; ++y)
        widths.push_back(inkWidth(cells, y));
    const auto widest = std::max_element(widths.begin(), widths.end());
    const auto lastWidest = std::find(widths.rbegin(), widths.rend(), *widest).base() - 1;
    return std::is_sorted(widths.begin(), std::next(widest)) &&
           std::all_of(widest, lastWidest, [&](int width) { return width == *widest; }) &&
           std::is_sorted(widths.rbegin(), std::make_reverse_iterator(lastWidest));
}

// A ring is round: between its two holes it is at least as wide as anywhere beside them.
// An "8" narrows there, if only by a pixel.
bool roundBetween(const GlyphCells& cells) {
    std::vector<Hole> holes = holesOf(cells);
    std::sort(holes.begin(), holes.end(), [](const Hole& a, const Hole& b) { return a.top < b.top; });
    int beside = 0;
    for (const Hole& hole : holes)
        for (int y = hole.top; y <= hole.bottom; ++y)
            beside = std::max(beside, inkWidth(cells, y));
    for (int y = holes.front().bottom + 1; y < holes.back().top; ++y)
        if (inkWidth(cells, y) < beside)
            return false;
    return true;
}

// The box of the ink under the glyph the recognizer boxed, in whole pixels.
std::optional<QRect> glyphInkBox(const GlyphSight& sight) {
    const std::optional<GlyphInk> ink = sight.glyph ? inkOf(*sight.glyph, sight.line.box, sight.shapes) : std::nullopt;
    if (!ink)
        return std::nullopt;
    return QRect(static_cast<int>(ink->left), static_cast<int>(ink->top), static_cast<int>(ink->width),
                 static_cast<int>(ink->bottom - ink->top));
}

// Small, the mark runs into the ring and splits the ground inside it in two, one hole over
// the other; a "6" or a "9" closes one hole, and a "6" whose hook runs into its bowl a
// sliver over it, not a second hole like the first.
bool splitRing(const GlyphSight& sight) {
    const std::optional<QRect> box = glyphInkBox(sight);
    if (!box)
        return false;
    const std::optional<GlyphCells> cells = glyphCells(sight.gray, sight.threshold, *box);
    return cells && closesStackedHoles(*cells, 3) && widestInMiddle(*cells) &&
           (sight.word.text[sight.at] != u'8' || roundBetween(*cells));
}

// Larger, the dot stands free in the middle of the ring: the glyph's box holds the ring
// and, well inside it, one small shape about its middle. No "6", "9" or "8" holds one.
bool dottedRing(const GlyphSight& sight) {
    if (!sight.glyph)
        return false;
    const QRectF& glyph = sight.glyph->box;
    std::vector<const InkShape*> inside;
    for (const InkShape& shape : sight.shapes) {
        const QPointF middle = QRectF(shape.box).center();
        if (middle.x() >= glyph.left() && middle.x() <= glyph.right() && middle.y() >= sight.line.box.top() &&
            middle.y() <= sight.line.box.bottom())
            inside.push_back(&shape);
    }
    if (inside.size() != 2)
        return false;
    const bool firstIsRing = inside[0]->box.width() * inside[0]->box.height() >=
                             inside[1]->box.width() * inside[1]->box.height();
    const QRect ring = (firstIsRing ? inside[0] : inside[1])->box;
    const QRect dot = (firstIsRing ? inside[1] : inside[0])->box;
    const QPointF offset = QRectF(dot).center() - QRectF(ring).center();
    return ring.height() >= 6 && ring.adjusted(1, 1, -1, -1).contains(dot) && dot.width() <= ring.width() / 2 &&
           dot.height() <= ring.height() / 3 && std::abs(offset.x()) <= 0.2 * ring.width() &&
           std::abs(offset.y()) <= 0.2 * ring.height();
}

// A bitmap face's zero has a slash across its ring, corner to corner: two holes side by
// side, sharing rows, where an "8"'s stand one over the other.
bool slashedRing(const GlyphSight& sight) {
    const std::optional<QRect> box = glyphInkBox(sight);
    if (!box)
        return false;
    const std::optional<GlyphCells> cells = glyphCells(sight.gray, sight.threshold, *box);
    if (!cells || !widestInMiddle(*cells))
        return false;
    const std::vector<Hole> holes = holesOf(*cells);
    if (holes.size() != 2)
        return false;
    const Hole& upper = holes[0].top <= holes[1].top ? holes[0] : holes[1];
    const Hole& lower = &upper == &holes[0] ? holes[1] : holes[0];
    const double height = cells->height - 2;
    return lower.top < upper.bottom && upper.top - 1 <= 0.3 * height && lower.bottom - 1 >= 0.7 * height - 1 &&
           upper.bottom < lower.bottom;
}

bool markedZero(const GlyphSight& sight) { return splitRing(sight) || dottedRing(sight) || slashedRing(sight); }

// A plain zero blurred (a JPEG's, a downscaled one's) closes one hole down most of its
// height; a "6" closes one in its lower half, a "9" in its upper half, an "8" two.
bool tallHole(const GlyphSight& sight) {
    const std::optional<GlyphCells> cells = sight.ink ? glyphCells(sight.gray, sight.threshold, *sight.ink) : std::nullopt;
    if (!cells)
        return false;
    const std::vector<Hole> holes = holesOf(*cells);
    const double height = cells->height - 2;
    return holes.size() == 1 && holes.front().top - 1 <= 0.3 * height && holes.front().bottom - 1 >= 0.7 * height - 1;
}

// No clock shows an hour of sixty or more, and no calendar a month or day of sixty or more.
bool clockField(const GlyphSight& sight) {
    static const QRegularExpression timeOrDate(QStringLiteral("^(?:\\d\\d:\\d\\d|(?:19|20)\\d\\d-\\d\\d-\\d\\d$)"));
    if (!timeOrDate.match(sight.word.text).hasMatch())
        return false;
    QStringList words;
    for (const WordBox& word : sight.line.words)
        words.append(word.text.trimmed());
    const auto index = static_cast<qsizetype>(&sight.word - sight.line.words.data());
    const QString mended = withClockZeros(words)[index];
    return mended.size() == sight.word.text.trimmed().size() && mended[sight.at] == u'0';
}

// Figures a font draws alike ("0" with a dot and "8"), zero first.
constexpr QStringView alikeFigures = u"0689";

// Letters and signs a zero's ring is read as. A "Q" beside a figure is most often one
// ("Q1 2025"), its tail too slight to tell from a zero's mark: it is only measured.
constexpr QStringView zeroLookAlikes = u"O@Qe\u00ae";

// --- hex figures: a dump's bytes, a hash, an address. The recognizer reads a digit as the
// letter it looks like ("@" or "O" for "0", "S" for "5") and a letter in the wrong case;
// inside a word otherwise of small hex digits, neither can stand.

bool isHexDigit(QChar c) { return c.isDigit() || (c >= u'a' && c <= u'f'); }

// The word without the brackets and marks around it, and where it starts in the word.
std::pair<qsizetype, QStringView> hexCore(const QString& text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    const auto framing = [](QChar c) { return QStringView(u"[](){}<>:;,'\"=").contains(c); };
    while (start < end && framing(text[start]))
        ++start;
    while (end > start && framing(text[end - 1]))
        --end;
    return {start, QStringView(text).mid(start, end - start)};
}

// How many decimal digits the word's other characters hold, where each is a small hex
// digit, a figure's sign or a look-alike read for one (a word may hold several misread);
// nothing where one is none of these.
std::optional<int> hexDigitsApartFrom(QStringView core, qsizetype at) {
    int digits = 0;
    for (qsizetype i = 0; i < core.size(); ++i) {
        const QChar c = core[i];
        // "0x" heads an address.
        const bool prefix = i == 1 && c == u'x' && QStringView(u"0O@").contains(core[0]);
        if (i == at || prefix)
            continue;
        // A long one (a hash, an id) may hold a capital read for a small letter too; a short
        // one of capitals ("CO2") is a name.
        const bool capital = c >= u'A' && c <= u'F' && core.size() >= 7;
        if (c.isDigit())
            ++digits;
        else if (!isHexDigit(c) && !capital && !QStringView(u":.-+/@OQoSGlIi|\u00e9t").contains(c))
            return std::nullopt;
    }
    return digits;
}

// Small hex digits alone, at least two.
bool plainHex(const WordBox& word) {
    const QStringView core = hexCore(word.text).second;
    return core.size() >= 2 && std::all_of(core.begin(), core.end(), isHexDigit);
}

// Hex digits as read, look-alikes and capitals among them: a dump's byte beside another
// may be misread too.
bool readAsHex(const WordBox& word) {
    const QStringView core = hexCore(word.text).second;
    return core.size() >= 2 && std::all_of(core.begin(), core.end(), [](QChar c) {
               return isHexDigit(c) || (c >= u'A' && c <= u'F') || QStringView(u"@OQoSGlIi|").contains(c);
           });
}

bool holdsFigure(const WordBox& word) {
    return std::any_of(word.text.begin(), word.text.end(), [](QChar c) { return c.isDigit(); });
}

// A dump's row holds eight bytes or more, misread or not: each pair of hex digits in it is a
// byte, whatever stands beside it (the row's offset, its text column).
bool inDumpRow(const LineWords& line) {
    constexpr std::ptrdiff_t fewestBytes = 8;
    return std::count_if(line.words.begin(), line.words.end(), [](const WordBox& word) {
               return hexCore(word.text).second.size() == 2 && readAsHex(word);
           }) >= fewestBytes;
}

float weight(const GlyphBox& glyph, QChar c);

// The zero and the letters drawn as a ring like it.
constexpr QStringView rings = u"0OQ";

// The recognizer weighed the digit in earnest, not as a last choice.
template <char16_t digit>
bool weighedInEarnest(const GlyphSight& sight) {
    return sight.glyph && weight(*sight.glyph, QChar(digit)) >= 0.3f;
}

bool inHexWord(const GlyphSight& sight) {
    const auto [start, core] = hexCore(sight.word.text);
    const qsizetype at = sight.at - start;
    // An option ("-1l") is no figure.
    if (at < 0 || at >= core.size() || core.size() < 2 || core.front() == u'-')
        return false;
    const std::optional<int> digits = hexDigitsApartFrom(core, at);
    if (!digits)
        return false;
    // A size's unit after its figures ("7.5G", "512B") stays.
    if (at == core.size() - 1 && at > 0 && core[at - 1].isDigit() && QStringView(u"GB").contains(core[at]))
        return false;
    // A name with a figure ("file1", "O2") is no hex word: a hash as short has more figures.
    if (*digits > 0 && core.size() >= 3 && (*digits * 3 >= core.size() - 1 || core.size() >= 7))
        return true;
    // A dump's byte ("5c", "bb") holds hex digits alone besides the glyph and stands between
    // hex words, one of them a byte as long and one with a figure; a month before its day
    // ("Dec 22") or a word after a number ("53966 Field") is no byte.
    for (qsizetype i = 0; i < core.size(); ++i)
        if (i != at && !isHexDigit(core[i]))
            return false;
    if (core.size() == 2 && inDumpRow(sight.line))
        return true;
    const std::vector<WordBox>& words = sight.line.words;
    const auto index = static_cast<std::size_t>(&sight.word - words.data());
    std::vector<const WordBox*> beside;
    if (index > 0)
        beside.push_back(&words[index - 1]);
    if (index + 1 < words.size())
        beside.push_back(&words[index + 1]);
    const auto asLong = [&](const WordBox* word) { return hexCore(word->text).second.size() == core.size(); };
    const auto withFigure = [](const WordBox* word) { return holdsFigure(*word); };
    return !beside.empty() && std::all_of(beside.begin(), beside.end(), [](const WordBox* word) { return readAsHex(*word); }) &&
           std::any_of(beside.begin(), beside.end(), asLong) && std::any_of(beside.begin(), beside.end(), withFigure);
}

// A hash or an id of many figures: a letter no hex digit is, a "t" or an "\u00e9", stands in
// it only where a figure was misread ("eSadecta", "e@a1\u00e9bb").
bool inFiguredHexWord(const GlyphSight& sight) {
    if (!inHexWord(sight))
        return false;
    const QStringView core = hexCore(sight.word.text).second;
    constexpr std::ptrdiff_t fewestFigures = 3;
    return core.size() >= 7 && std::count_if(core.begin(), core.end(), [](QChar c) { return c.isDigit(); }) >= fewestFigures;
}

bool smallHexLetter(QChar c) { return c >= u'a' && c <= u'f'; }

// A letter's case the small hex letters of the word or of a dump's bytes beside it decide:
// a function key ("F11") or a size ("79GB") shows none.
bool inSmallHexWord(const GlyphSight& sight) {
    if (!inHexWord(sight))
        return false;
    const auto [start, core] = hexCore(sight.word.text);
    for (qsizetype i = 0; i < core.size(); ++i)
        if (i != sight.at - start && smallHexLetter(core[i]))
            return true;
    const std::vector<WordBox>& words = sight.line.words;
    const auto index = static_cast<std::size_t>(&sight.word - words.data());
    const auto showsCase = [](const WordBox& word) {
        return plainHex(word) && std::any_of(word.text.begin(), word.text.end(), smallHexLetter);
    };
    // A dump's row shows its case in any of its bytes.
    if (inDumpRow(sight.line))
        return std::any_of(words.begin(), words.end(), showsCase);
    return (index > 0 && showsCase(words[index - 1])) || (index + 1 < words.size() && showsCase(words[index + 1]));
}

// The ground a zero closes, whole or split by its mark's dot or slash, runs down most of
// its height: a "6" or a "9" closes a hole in one half only.
bool holesDownTheRing(const GlyphSight& sight, const QRect& box) {
    const std::optional<GlyphCells> cells = glyphCells(sight.gray, sight.threshold, box);
    if (!cells)
        return false;
    const std::vector<Hole> holes = holesOf(*cells);
    if (holes.empty())
        return false;
    const double height = cells->height - 2;
    const auto top = std::min_element(holes.begin(), holes.end(), [](const Hole& a, const Hole& b) { return a.top < b.top; });
    const auto bottom = std::max_element(holes.begin(), holes.end(), [](const Hole& a, const Hole& b) { return a.bottom < b.bottom; });
    return top->top - 1 <= 0.3 * height && bottom->bottom - 1 >= 0.7 * height - 1;
}

// The glyph's ink: its piece of the word's, or where the word's ink does not part as its
// characters do, the one shape under the glyph.
std::optional<QRect> ownInk(const GlyphSight& sight) {
    if (sight.ink)
        return sight.ink;
    return glyphInkBox(sight);
}

std::optional<LineHeights> heightsOf(const GlyphSight& sight);

// At least as tall as the word's figures, near enough, or well above the line's small
// letters: a small "o" is not.
bool asTallAsFigures(const GlyphSight& sight, const QRect& box) {
    std::vector<int> heights;
    for (qsizetype i = 0; sight.pieces && i < sight.word.text.size(); ++i)
        if (sight.word.text[i].isDigit())
            heights.push_back((*sight.pieces)[static_cast<std::size_t>(i)].height());
    if (heights.empty()) {
        const std::optional<LineHeights> line = heightsOf(sight);
        return line && box.height() >= 1.2 * line->xHeight;
    }
    std::nth_element(heights.begin(), heights.begin() + static_cast<std::ptrdiff_t>(heights.size() / 2), heights.end());
    return box.height() >= 0.85 * heights[heights.size() / 2];
}

// The recognizer weighed a ring in earnest: a zero, or the capital it draws alike. A zero
// marked with a slash or a dot is often read "@" with the capital as its next choice.
bool weighedRingInEarnest(const GlyphSight& sight) {
    return sight.glyph && std::any_of(rings.begin(), rings.end(), [&](QChar c) { return weight(*sight.glyph, c) >= 0.3f; });
}

// The ring of a zero, marked or plain, as tall as the word's figures.
bool figureRing(const GlyphSight& sight) {
    if (!weighedRingInEarnest(sight))
        return false;
    if (markedZero(sight))
        return true;
    const std::optional<QRect> box = ownInk(sight);
    return box && holesDownTheRing(sight, *box) && asTallAsFigures(sight, *box);
}

std::optional<std::pair<int, int>> rowSpan(const GlyphSight& sight, const QRect& box, int y);
std::vector<QRect> stackOf(const GlyphSight& sight);

// The glyph's ink; where that is more than one shape, the ring that holds the others (a
// dotted zero's).
std::optional<QRect> ringOf(const std::vector<QRect>& stack) {
    if (stack.empty())
        return std::nullopt;
    const QRect ring = *std::max_element(stack.begin(), stack.end(), [](const QRect& a, const QRect& b) {
        return a.width() * a.height() < b.width() * b.height();
    });
    const bool holdsOthers = std::all_of(stack.begin(), stack.end(), [&](const QRect& shape) {
        return shape == ring || ring.adjusted(1, 1, -1, -1).contains(shape);
    });
    return holdsOthers ? std::optional(ring) : std::nullopt;
}

// The ring under a glyph the recognizer boxed, on the line's rows.
std::optional<QRect> ringUnder(const GlyphBox& glyph, const QRectF& line, const InkGrid& grid) {
    std::vector<QRect> stack;
    for (const InkShape* shape : grid.centredIn(QRectF(glyph.box.left(), line.top(), glyph.box.width(), line.height())))
        stack.push_back(shape->box);
    return ringOf(stack);
}

std::optional<QRect> ringInk(const GlyphSight& sight) {
    if (std::optional<QRect> own = ownInk(sight))
        return own;
    return ringOf(stackOf(sight));
}

// A face the recognizer barely knows draws its zero, slashed or dotted, unlike any zero it
// learned: it reads the letter or sign the ring looks like and weighs no "0" at all. In a hex
// word no "O" or "@" can stand; the ring is a zero where its ground runs down its height as a
// zero's does (an "@" closes a hole in its middle only) and it stands as tall as the figures.
// Where the page read zeros without doubt, it must look more like them than like the page's
// other round figures.
bool unweighedZeroRing(const GlyphSight& sight) {
    const std::optional<QRect> box = ringInk(sight);
    if (!box || !(markedZero(sight) || holesDownTheRing(sight, *box)) || !asTallAsFigures(sight, *box))
        return false;
    if (!sight.gray.rect().contains(*box))
        return false;
    const Look look = lookOf(sight.gray, *box);
    const std::optional<Look> zero = sight.looks.typical(u'0', look.height);
    if (!zero)
        return true;
    const double toZero = distance(look, *zero);
    return std::none_of(alikeFigures.begin() + 1, alikeFigures.end(), [&](QChar other) {
        const std::optional<Look> typical = sight.looks.typical(other, look.height);
        return typical && distance(look, *typical) <= toZero;
    });
}

bool inDeviceName(const GlyphSight& sight);

// No wider than the word's glyphs are, near enough: the recognizer boxes two touching
// characters as one at times.
bool aboutOneCharacterWide(const WordBox& word, const QRectF& box) {
    std::vector<double> widths;
    for (const GlyphBox& glyph : word.glyphs)
        widths.push_back(glyph.box.width());
    if (widths.size() < 3)
        return true;
    std::nth_element(widths.begin(), widths.begin() + static_cast<std::ptrdiff_t>(widths.size() / 2), widths.end());
    return box.width() <= 1.4 * widths[widths.size() / 2];
}

// A glyph that is a word of its own between two words of figures: a zero in a row of
// counts ("20  ©  812344" in a process list).
bool aloneBetweenFigures(const GlyphSight& sight) {
    const std::vector<WordBox>& words = sight.line.words;
    const auto at = std::find_if(words.begin(), words.end(), [&](const WordBox& word) { return &word == &sight.word; });
    const auto figures = [](const WordBox& word) {
        return !word.text.isEmpty() && std::all_of(word.text.begin(), word.text.end(), [](QChar c) { return c.isDigit(); });
    };
    return sight.word.text.size() == 1 && at != words.begin() && at != words.end() && std::next(at) != words.end() &&
           figures(*std::prev(at)) && figures(*std::next(at));
}

// A zero read as a letter or sign its ring looks like, beside a figure or heading an
// address ("db@1", "Oxeda5f1a"), the recognizer often weighing no zero at all.
bool besideFigure(const GlyphSight& sight) {
    const QString& text = sight.word.text;
    const auto digitAt = [&](qsizetype i) { return i >= 0 && i < text.size() && text[i].isDigit(); };
    const bool addressHead = sight.at + 2 < text.size() && text[sight.at + 1] == u'x' && isHexDigit(text[sight.at + 2]) &&
                             (sight.at == 0 || !text[sight.at - 1].isLetterOrNumber());
    return digitAt(sight.at - 1) || digitAt(sight.at + 1) || addressHead || inDeviceName(sight) ||
           aloneBetweenFigures(sight);
}

// The ring is the page's own zero: a zero's ring as tall as the figures that looks more
// like the zeros the page read without doubt than like its other round figures, and
// clearly more than like the letter it was read as, where the page read that letter
// without doubt in words of letters. With no sure zero the ink decides nothing.
bool likeSureZeros(const GlyphSight& sight) {
    const std::optional<QRect> box = ringInk(sight);
    if (!box || !sight.gray.rect().contains(*box) || !asTallAsFigures(sight, *box) ||
        !(markedZero(sight) || holesDownTheRing(sight, *box)))
        return false;
    // Ink run on into a neighbour's is no ring of its own.
    if (!sight.glyph || box->width() > sight.glyph->box.width() + 2 || !aboutOneCharacterWide(sight.word, sight.glyph->box))
        return false;
    const Look look = lookOf(sight.gray, *box);
    const std::optional<Look> zero = sight.rings.typical(u'0', look.height);
    if (!zero)
        return false;
    const double toZero = distance(look, *zero);
    const auto nearerThanZero = [&](QChar other, double margin) {
        const std::optional<Look> typical = sight.rings.typical(other, look.height);
        return typical && margin * distance(look, *typical) <= toZero;
    };
    constexpr double clearly = 0.7;
    return !nearerThanZero(sight.word.text[sight.at], clearly) &&
           std::none_of(alikeFigures.begin() + 1, alikeFigures.end(), [&](QChar other) { return nearerThanZero(other, 1.0); });
}


// A "5" opens with a bar from the top of its upright stem; an "S" with an arc whose side
// bulges out below it. So a "5"'s first row starts as far left as any row of its upper
// third and runs across most of the glyph.
bool barOnStem(const GlyphSight& sight) {
    const std::optional<QRect> box = ownInk(sight);
    if (!box || box->width() < 4 || box->height() < 6 || !sight.gray.rect().contains(*box))
        return false;
    const std::optional<std::pair<int, int>> top = rowSpan(sight, *box, box->top());
    if (!top || top->second - top->first + 1 < 0.6 * box->width())
        return false;
    int left = top->first;
    for (int y = box->top() + 1; y <= box->top() + box->height() / 3; ++y)
        if (const std::optional<std::pair<int, int>> span = rowSpan(sight, *box, y))
            left = std::min(left, span->first);
    return top->first - left <= static_cast<int>(0.08 * box->width());
}

// --- device names: the kernel names a disk or a partition by small letters and the
// figures that count them ("sda1", "nvme0n1p2"); its first letters say its kind.

bool inDeviceName(const GlyphSight& sight) {
    const QString& text = sight.word.text;
    if (!text.startsWith(QStringLiteral("/dev/")))
        return false;
    const qsizetype name = text.lastIndexOf(u'/') + 1;
    if (sight.at < name + 2)
        return false;
    // Its other characters may be misread too ("nvmeOnip1").
    for (qsizetype i = name; i < text.size(); ++i)
        if (!text[i].isLetterOrNumber() && text[i] != u'-' && text[i] != u'@')
            return false;
    return true;
}

// Where the kernel's naming puts a count, only figures stand: after "nvme", "n" and "p",
// "mmcblk", "loop" or "dm-". A figure's look-alike there is the figure the recognizer
// weighed for it ("nvme@nip2"); the name's letters stay as read.
bool inDeviceCount(const GlyphSight& sight) {
    static const QRegularExpression name(QStringLiteral(
        "^/dev/(?:nvme(?<a>[0-9@OQoiltI|]+)n(?<b>[0-9@OQoiltI|]+)(?:p(?<c>[0-9@OQoiltI|]+))?|"
        "mmcblk(?<d>[0-9@OQoiltI|]+)(?:p(?<e>[0-9@OQoiltI|]+))?|(?:loop|dm-)(?<f>[0-9@OQoiltI|]+))$"));
    const QRegularExpressionMatch match = name.match(sight.word.text);
    if (!match.hasMatch())
        return false;
    for (const QStringView count : {u"a", u"b", u"c", u"d", u"e", u"f"})
        if (match.capturedStart(count) <= sight.at && sight.at < match.capturedEnd(count))
            return true;
    return false;
}

// A one is one stroke standing on its stem, or on a foot centred under it; a "t"'s stroke
// turns right at its foot.
bool footUnderStem(const GlyphCells& cells) {
    const auto columnInk = [&](int x) {
        int ink = 0;
        for (int y = 1; y < cells.height - 1; ++y)
            ink += cells.at(x, y) ? 0 : 1;
        return ink;
    };
    int stem = 1;
    for (int x = 2; x < cells.width - 1; ++x)
        if (columnInk(x) > columnInk(stem))
            stem = x;
    // The stem's own width: the columns beside it nearly as long.
    const int longest = columnInk(stem);
    int stemLeft = stem;
    int stemRight = stem;
    while (stemLeft > 1 && columnInk(stemLeft - 1) >= 0.8 * longest)
        --stemLeft;
    while (stemRight < cells.width - 2 && columnInk(stemRight + 1) >= 0.8 * longest)
        ++stemRight;
    // An "i"'s dot stands apart from its stem over a blank row.
    for (int y = 1; y < cells.height - 1; ++y)
        if (inkWidth(cells, y) == 0)
            return false;
    const int bottom = cells.height - 2;
    int left = -1;
    int right = -1;
    for (int x = 1; x < cells.width - 1; ++x)
        if (!cells.at(x, bottom)) {
            left = left < 0 ? x : left;
            right = x;
        }
    const double middle = (left + right) / 2.0;
    const double stemMiddle = (stemLeft + stemRight) / 2.0;
    return left >= 0 && std::abs(middle - stemMiddle) <= std::max(1.0, 0.15 * (cells.width - 2));
}

// A one's stem: one shape, with no dot over it as an "i" has, standing as tall as the "d"
// of "/dev/" beside it and on its stem.
bool figureStem(const GlyphSight& sight) {
    const std::optional<QRect> box = ownInk(sight);
    if (!box)
        return false;
    const std::optional<GlyphInk> d = sight.pieces ? std::nullopt : inkOf(sight.word.glyphs[1], sight.line.box, sight.shapes);
    if (!sight.pieces && !d)
        return false;
    const QRectF ascender = sight.pieces ? QRectF((*sight.pieces)[1]) : QRectF(d->left, d->top, d->width, d->bottom - d->top);
    const double slack = 0.1 * ascender.height();
    const std::optional<GlyphCells> cells = glyphCells(sight.gray, sight.threshold, *box);
    return box->top() <= ascender.top() + slack && QRectF(*box).bottom() >= ascender.bottom() - slack && cells &&
           footUnderStem(*cells);
}

// --- keys: a function key's name is an "F" and its number, up to 24 ("F11" read "Fll").

bool inFunctionKey(const GlyphSight& sight) {
    static const QRegularExpression key(QStringLiteral("^F[0-9lIi|!]{1,2}$"));
    return sight.at > 0 && key.match(sight.word.text).hasMatch();
}

// A one's ink: a single shape, no dot over it, as tall as the key's "F" and standing where it does.
bool stemAsTallAsF(const GlyphSight& sight) {
    const std::vector<QRect> stack = stackOf(sight);
    if (stack.size() != 1 || !sight.glyph)
        return false;
    const std::optional<GlyphInk> f = sight.pieces ? std::nullopt : inkOf(sight.word.glyphs[0], sight.line.box, sight.shapes);
    if (!sight.pieces && !f)
        return false;
    const QRectF key = sight.pieces ? QRectF((*sight.pieces)[0]) : QRectF(f->left, f->top, f->width, f->bottom - f->top);
    const QRectF one(stack.front());
    const double slack = std::max(1.0, 0.1 * key.height());
    return std::abs(one.top() - key.top()) <= slack && std::abs(one.bottom() - key.bottom()) <= slack;
}

// Every look-alike of the key's number is a one by its ink: "Fil" with a dotted "i" is a word.
bool functionKeyOnes(const GlyphSight& sight) {
    const QString& text = sight.word.text;
    for (qsizetype i = 1; i < text.size(); ++i) {
        if (text[i].isDigit())
            continue;
        const auto index = static_cast<std::size_t>(i);
        GlyphSight other{sight.line,  sight.word,  i,           sight.glyph ? &sight.word.glyphs[index] : nullptr,
                         sight.pieces ? std::optional<QRect>((*sight.pieces)[index]) : std::nullopt,
                         sight.pieces, sight.gray, sight.threshold, sight.shapes, sight.grid, sight.heights,
                         sight.looks, sight.rings, sight.known, sight.glyphHeight, sight.crisp};
        if (!stemAsTallAsF(other))
            return false;
    }
    return true;
}

// A chord's key after its "+" ("Ctrl+C"): a capital or a figure. A small letter drawn as
// its capital is, only smaller ("c", "s"), is told by its height alone, which the recognizer
// at times does not weigh.
bool closesChord(const GlyphSight& sight) {
    const QString& text = sight.word.text;
    return sight.at > 1 && sight.at + 1 == text.size() && text[sight.at - 1] == u'+' && text.front().isUpper();
}

// As tall as the capital that opens the chord, and standing where it does.
bool asTallAsOpeningCapital(const GlyphSight& sight) {
    const std::optional<QRect> own = ownInk(sight);
    if (!own)
        return false;
    const std::optional<GlyphInk> first = sight.pieces ? std::nullopt : inkOf(sight.word.glyphs[0], sight.line.box, sight.shapes);
    if (!sight.pieces && !first)
        return false;
    const QRectF capital =
        sight.pieces ? QRectF((*sight.pieces)[0]) : QRectF(first->left, first->top, first->width, first->bottom - first->top);
    const double slack = std::max(1.0, 0.1 * capital.height());
    return std::abs(own->top() - capital.top()) <= slack && std::abs(own->bottom() + 1 - capital.bottom()) <= slack;
}

// A capital "O" is about as wide as it is tall; a zero is drawn narrower, an oval.
bool roundRing(const GlyphSight& sight) {
    const std::optional<QRect> own = ownInk(sight);
    return own && own->width() >= 0.9 * own->height() && asTallAsOpeningCapital(sight);
}

// --- units: a size's "G" read as the "6" it looks like ("98G" as "986"): a "6" closes its
// bowl, a "G" leaves it open.

bool endsFigure(const GlyphSight& sight) {
    static const QRegularExpression size(QStringLiteral("^\\d+(?:[.,]\\d+)?6$"));
    return sight.at == sight.word.text.size() - 1 && size.match(sight.word.text).hasMatch();
}

bool openBowl(const GlyphSight& sight) {
    const std::optional<GlyphCells> cells = sight.ink ? glyphCells(sight.gray, sight.threshold, *sight.ink) : std::nullopt;
    return cells && holesOf(*cells).empty();
}

// --- eights: a light, thin "8" read as the half of its outline the recognizer saw.

bool closedBowls(const GlyphSight& sight) {
    // An "8" draws its top bowl smaller than its bottom one, not a speck beside it.
    const std::optional<GlyphCells> cells = sight.ink ? glyphCells(sight.gray, sight.threshold, *sight.ink) : std::nullopt;
    return cells && closesStackedHoles(*cells, 4);
}

// --- open bowls: a small "c" read "e"; an "e" closes its eye with a bar that reaches
// across to its bowl's right side, a "c" leaves that side open.

bool openOnItsRight(const GlyphSight& sight) {
    // The glyph's own ink only: a box the recognizer placed over "ce" shows the "c".
    if (!openBowl(sight))
        return false;
    const std::optional<GlyphCells> cells = glyphCells(sight.gray, sight.threshold, *sight.ink);
    // The middle fifth of its rows, right of its middle, is ground.
    for (int y = cells->height * 2 / 5; y <= cells->height * 3 / 5; ++y)
        for (int x = cells->width / 2; x < cells->width - 1; ++x)
            if (!cells->at(x, y))
                return false;
    return true;
}

// --- fives: a small "5" read "$" for its hook's faint corners.

bool headsFigure(const GlyphSight& sight) {
    static const QRegularExpression figure(QStringLiteral("^\\$\\d[\\d.,:/\\-]*%?$"));
    return sight.at == 0 && figure.match(sight.word.text).hasMatch();
}

// A dollar sign's bar reaches past the digit after it by a sixth of its height or so on each
// side; a "5" keeps within it but for its round bottom's pixel.
bool keptWithinDigit(const GlyphSight& sight) {
    const std::optional<std::vector<QRect>> pieces = characterShapes(sight.word, sight.shapes);
    if (!pieces)
        return false;
    const QRect& sign = (*pieces)[0];
    const QRect& digit = (*pieces)[1];
    const double reach = 0.1 * digit.height();
    return sign.top() >= digit.top() - reach && sign.bottom() <= digit.bottom() + reach;
}

// A "5" opens with a flat bar across its top; a "$" drawn as short as its figures, as a
// small bold face draws it, still opens with its stroke's stub over its arc.
bool fiveWithinDigit(const GlyphSight& sight) { return keptWithinDigit(sight) && barOnStem(sight); }

// --- ones: an italic "1" leans and has a flag at its top, read "7".

// The ink's widest run in the given rows.
int widestRun(const GlyphSight& sight, const QRect& box, int from, int to) {
    int widest = 0;
    for (int y = from; y <= to; ++y) {
        std::optional<int> left, right;
        for (int x = box.left(); x <= box.right(); ++x)
            if (sight.gray.constScanLine(y)[x] < sight.threshold) {
                left = left.value_or(x);
                right = x;
            }
        if (left)
            widest = std::max(widest, *right - *left + 1);
    }
    return widest;
}

// A "7" has a bar across its whole top; a "1" its stem's end with the start of its flag,
// two thirds of it at most. Fewer rows than ten blur a bar into the rows below it.
bool barlessTop(const GlyphSight& sight) {
    if (!sight.ink)
        return false;
    const QRect& box = *sight.ink;
    if (box.height() < 10 || box != (box & sight.gray.rect()) || box.width() < 3)
        return false;
    return widestRun(sight, box, box.top(), box.top() + 1) < 0.75 * box.width();
}

// A "1" read "4": over the lower half, down to its foot, it is its stem alone, where a
// "4" crosses its stem with its bar and the slant above it.
bool stemAlone(const GlyphSight& sight) {
    if (!sight.ink)
        return false;
    const QRect& box = *sight.ink;
    if (box.height() < 8 || box != (box & sight.gray.rect()) || box.width() < 3)
        return false;
    const int from = box.top() + static_cast<int>(std::ceil(0.5 * box.height()));
    const int to = box.top() + static_cast<int>(std::floor(0.8 * box.height()));
    for (int y = from; y <= to; ++y)
        if (widestRun(sight, box, y, y) >= 0.6 * box.width())
            return false;
    return true;
}

// --- points: a small or bitmap face's point and colon come back as a comma and a
// semicolon. A comma hangs a tail below its dot, so its ink weighs on its upper rows; a
// point's dot weighs as much below its middle as above it, however blurred, and in a
// bitmap face drawn as a small cross too.

// Inside a word, between a letter or figure and another: an address, a time, a version or
// a call ("self.run"), where a comma or a semicolon seldom stands. One that ends a word
// ("count;") is as often as not what it was read as.
bool insideWord(const GlyphSight& sight) {
    const QString& text = sight.word.text;
    return sight.at > 0 && sight.at + 1 < text.size() && text[sight.at - 1].isLetterOrNumber() &&
           text[sight.at + 1].isLetterOrNumber();
}

// The lowest ink in the glyph's columns: a point's dot, a comma's, a colon's lower dot.
std::optional<QRect> lowestMark(const GlyphSight& sight) {
    if (!sight.glyph)
        return std::nullopt;
    const QRectF& box = sight.glyph->box;
    const QRectF columns(box.left(), sight.line.box.top(), box.width(), sight.line.box.height());
    std::optional<QRect> lowest;
    for (const InkShape* shape : sight.grid.centredIn(columns))
        if (!lowest || shape->box.bottom() > lowest->bottom())
            lowest = shape->box;
    return lowest;
}

// Where the mark's ink weighs, against its box: how far it runs on below its weight's
// middle less how far above it (a comma's tail hangs, a dot's does not), how far its lower
// half's ink stands right of its upper half's (a comma's tail curls left), and how widely
// it spreads across and down (a dot as much one way as the other, a comma's stroke not).
struct MarkWeight {
    double hang = 0;
    double lean = 0;
    double across = 0;
    double down = 0;
    int darkest = 255;
};

MarkWeight weightOf(const QImage& gray, int threshold, const QRect& mark) {
    const double half = (mark.top() + mark.bottom()) / 2.0;
    double weight = 0;
    double rows = 0;
    double columns = 0;
    double rowSquares = 0;
    double columnSquares = 0;
    double upper = 0;
    double upperColumns = 0;
    double lower = 0;
    double lowerColumns = 0;
    int darkest = 255;
    for (int y = mark.top(); y <= mark.bottom(); ++y) {
        const uchar* line = gray.constScanLine(y);
        for (int x = mark.left(); x <= mark.right(); ++x) {
            const double ink = std::max(0, threshold - static_cast<int>(line[x]));
            darkest = std::min(darkest, static_cast<int>(line[x]));
            weight += ink;
            rows += ink * y;
            columns += ink * x;
            rowSquares += ink * y * y;
            columnSquares += ink * x * x;
            if (y < half) {
                upper += ink;
                upperColumns += ink * x;
            } else if (y > half) {
                lower += ink;
                lowerColumns += ink * x;
            }
        }
    }
    MarkWeight result;
    result.darkest = darkest;
    if (weight > 0) {
        const double middle = rows / weight;
        const double centre = columns / weight;
        result.hang = (mark.bottom() - middle) - (middle - mark.top());
        result.down = std::sqrt(std::max(0.0, rowSquares / weight - middle * middle));
        result.across = std::sqrt(std::max(0.0, columnSquares / weight - centre * centre));
    }
    if (upper > 0 && lower > 0)
        result.lean = lowerColumns / lower - upperColumns / upper;
    return result;
}

// A figure's ink: its piece of the word's ink, or where the word's ink would not fall
// apart by its characters, the tallest shape in its glyph's columns.
std::optional<QRect> figureInk(const GlyphSight& sight, qsizetype at) {
    if (sight.pieces)
        return (*sight.pieces)[static_cast<std::size_t>(at)];
    if (!sight.glyph)
        return std::nullopt;
    const QRectF& box = sight.word.glyphs[static_cast<std::size_t>(at)].box;
    const QRectF columns(box.left(), sight.line.box.top(), box.width(), sight.line.box.height());
    std::optional<QRect> tallest;
    for (const InkShape* shape : sight.grid.centredIn(columns))
        if (!tallest || shape->box.height() > tallest->height())
            tallest = shape->box;
    return tallest;
}

// The line's baseline and x-height; on a line of figures alone, its figures' foot and
// about two thirds of their height.
std::optional<LineHeights> markHeights(const GlyphSight& sight) {
    if (const std::optional<LineHeights>& line = sight.heights.get())
        return line;
    std::optional<int> foot;
    int height = 0;
    for (qsizetype i = 0; i < sight.word.text.size(); ++i) {
        if (!sight.word.text[i].isDigit())
            continue;
        const std::optional<QRect> digit = figureInk(sight, i);
        if (!digit)
            continue;
        foot = std::max(foot.value_or(0), digit->bottom());
        height = std::max(height, digit->height());
    }
    if (!foot)
        return std::nullopt;
    return LineHeights{.baseline = static_cast<double>(*foot), .xHeight = 0.7 * height, .capHeight = {}};
}

// The darkest level within the box: the strokes of the text it holds.
int darkestIn(const QImage& gray, const QRect& box) {
    const QRect inside = box & gray.rect();
    int darkest = 255;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        const uchar* line = gray.constScanLine(y);
        darkest = std::min<int>(darkest, *std::min_element(line + inside.left(), line + inside.right() + 1));
    }
    return darkest;
}

// A dot on the baseline, small and low, whose ink neither hangs below its middle nor curls
// left as it goes down; blur or a bitmap face's small cross leaves a dot as even as it was.
bool noTail(const GlyphSight& sight) {
    const std::optional<QRect> found = lowestMark(sight);
    const std::optional<LineHeights> heights = markHeights(sight);
    if (!found || !heights || *found != (*found & sight.gray.rect()))
        return false;
    const QRect& mark = *found;
    const double x = heights->xHeight;
    if (mark.height() > 0.8 * x || mark.width() > 0.75 * x || mark.top() < heights->baseline - 0.55 * x ||
        mark.bottom() > heights->baseline + 0.3 * x || mark.height() > mark.width() + 1)
        return false;
    const MarkWeight weight = weightOf(sight.gray, sight.threshold, mark);
    // A faint mark's shape is lost in its blur: the ink cannot tell, the reading stays. A gray
    // or coloured line drawn without blur is as light as its marks: a mark about as dark as
    // its word's strokes is no blur.
    const int strokes = darkestIn(sight.gray, sight.word.box.toAlignedRect());
    if (!sight.crisp && weight.darkest > std::max(sight.threshold / 2, strokes + (sight.threshold - strokes) / 4))
        return false;
    return weight.hang <= 0.25 * mark.height() && weight.lean >= -0.1 * mark.width() &&
           weight.down <= 1.4 * weight.across + 0.55;
}

// A word's closing point before the next word, where its ink curls a comma's tail: a
// bitmap face's comma is its point's dot over one row set a pixel left, which the
// recognizer reads past ("line 583. in").
bool beforeNextWord(const GlyphSight& sight) {
    return sight.at > 0 && sight.at + 1 == sight.word.text.size() && &sight.word != &sight.line.words.back();
}

// Anywhere on a page drawn without smoothing: there a comma's tail is never lost to blur,
// so a mark without one is a point wherever it stands ("volume." closing a line).
bool onCrispPage(const GlyphSight& sight) {
    return sight.crisp;
}

bool curledTail(const GlyphSight& sight) {
    const std::optional<QRect> found = lowestMark(sight);
    const std::optional<LineHeights> heights = markHeights(sight);
    if (!found || !heights || *found != (*found & sight.gray.rect()))
        return false;
    const QRect& mark = *found;
    const double x = heights->xHeight;
    if (mark.height() > 0.8 * x || mark.width() > 0.75 * x || mark.top() < heights->baseline - 0.55 * x ||
        mark.bottom() < heights->baseline)
        return false;
    // A dot's rows stand one over another, blurred or not; the tail's row stands left of the
    // dot by more than a pixel and a good part of the mark.
    const double lean = weightOf(sight.gray, sight.threshold, mark).lean;
    return lean < -0.18 * mark.width() && lean < -0.08 * x;
}

// --- zones: a time's zone letter "Z" read as a "2". Seconds have two figures, so a third
// after them is no figure of the time; a "Z" opens with a flat bar about as wide as its
// foot.

bool closesClockTime(const GlyphSight& sight) {
    static const QRegularExpression time(QStringLiteral("\\d\\d:\\d\\d:\\d\\d(?:\\.\\d+)?$"));
    const QString& text = sight.word.text;
    const bool last = sight.at + 1 == text.size() || !text[sight.at + 1].isLetterOrNumber();
    return last && time.match(QStringView(text).left(sight.at)).hasMatch();
}

// The dark pixels' bounds in the glyph's box, where its own ink is not told apart.
std::optional<QRect> inkInBox(const GlyphSight& sight) {
    if (sight.ink)
        return sight.ink;
    if (!sight.glyph)
        return std::nullopt;
    const QRect area = sight.glyph->box.toAlignedRect() & sight.gray.rect();
    QRect found;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (sight.gray.constScanLine(y)[x] < sight.threshold)
                found |= QRect(x, y, 1, 1);
    return found.isEmpty() ? std::nullopt : std::optional<QRect>(found);
}

bool flatTop(const GlyphSight& sight) {
    const std::optional<QRect> ink = inkInBox(sight);
    if (!ink)
        return false;
    const QRect& box = *ink;
    if (box.height() < 5 || box != (box & sight.gray.rect()) || box.width() < 3)
        return false;
    const int top = widestRun(sight, box, box.top(), box.top());
    const int foot = widestRun(sight, box, box.bottom(), box.bottom());
    // A "2" opens with the crown of its arc, well short of its foot.
    return foot > 0 && top >= 0.8 * foot;
}

// Closing a word after a letter, a figure or a bracket ("sshd[412];", "timeout;"), where a
// colon and a semicolon stand alike often: only the ink tells.
bool endsWord(const GlyphSight& sight) {
    const QString& text = sight.word.text;
    return sight.at > 0 && sight.at + 1 == text.size() &&
           (text[sight.at - 1].isLetterOrNumber() || QStringView(u")]}\"'").contains(text[sight.at - 1]));
}

// A colon's two dots are one shape twice over; a semicolon's lower mark is its comma,
// another shape than the dot above it, however small its tail.
bool twinDots(const GlyphSight& sight) {
    const std::vector<QRect> stack = stackOf(sight);
    if (stack.size() != 2 || stack[0].size() != stack[1].size() || stack[1].top() <= stack[0].bottom())
        return false;
    const MarkWeight upper = weightOf(sight.gray, sight.threshold, stack[0]);
    const MarkWeight lower = weightOf(sight.gray, sight.threshold, stack[1]);
    return std::abs(upper.hang - lower.hang) <= 0.2 * stack[1].height() &&
           std::abs(upper.lean - lower.lean) <= 0.1 * stack[1].width() && noTail(sight);
}

// --- signs the recognizer's models cannot write: each is read as the part of it they can.

// The ink shapes in the glyph's columns, top to bottom.
std::vector<QRect> stackOf(const GlyphSight& sight) {
    std::vector<QRect> stack;
    if (!sight.glyph)
        return stack;
    const QRectF& box = sight.glyph->box;
    for (const InkShape& shape : sight.shapes) {
        const double middle = QRectF(shape.box).center().x();
        if (middle >= box.left() && middle <= box.right())
            stack.push_back(shape.box);
    }
    std::sort(stack.begin(), stack.end(), [](const QRect& a, const QRect& b) { return a.top() < b.top(); });
    return stack;
}

// The bar stands close under the sign and as wide, not a rule or a key's edge further down.
bool flatBarUnder(const QRect& bar, const QRect& above) {
    return bar.top() > above.bottom() && bar.top() - above.bottom() <= above.height() / 2 &&
           bar.height() * 3 <= bar.width() && bar.width() >= 0.6 * above.width() && bar.width() <= 1.5 * above.width() &&
           above.height() >= 2 * bar.height() && std::abs(bar.center().x() - above.center().x()) <= above.width() / 4;
}

// The columns the ink of row `y` spans within `box`.
std::optional<std::pair<int, int>> rowSpan(const GlyphSight& sight, const QRect& box, int y) {
    std::optional<std::pair<int, int>> span;
    for (int x = box.left(); x <= box.right(); ++x)
        if (sight.gray.constScanLine(y)[x] < sight.threshold)
            span = std::pair(span ? span->first : x, x);
    return span;
}

// A small or blurred sign's thin strokes are fainter than its bars, and its edge pixels
// fall either side of the page's threshold: its own ink is cut halfway between its
// darkest and lightest pixel, where that is darker, and its box drawn tight about it.
struct SignInk {
    QRect box;
    int threshold = 0;
};

std::optional<SignInk> signInk(const GlyphSight& sight, const QRect& piece) {
    int darkest = 255;
    int lightest = 0;
    for (int y = piece.top(); y <= piece.bottom(); ++y)
        for (int x = piece.left(); x <= piece.right(); ++x) {
            darkest = std::min<int>(darkest, sight.gray.constScanLine(y)[x]);
            lightest = std::max<int>(lightest, sight.gray.constScanLine(y)[x]);
        }
    SignInk ink{QRect(), std::min(sight.threshold, (darkest + lightest + 1) / 2)};
    for (int y = piece.top(); y <= piece.bottom(); ++y)
        for (int x = piece.left(); x <= piece.right(); ++x)
            if (sight.gray.constScanLine(y)[x] < ink.threshold)
                ink.box |= QRect(x, y, 1, 1);
    return ink.box.isEmpty() ? std::nullopt : std::optional(ink);
}

// "≠": two bars of the sign's width crossed by one slash that reaches past both, leaning
// right as it climbs. A "#" has two strokes between its bars and above and below them.
// Small or blurred, the slash is fainter than the bars and its edge pixels fall either
// side of the page's threshold: a row of the slash is told by how far its ink spans, a
// pixel's gap and all; the two strokes of a "#" stand further apart.
bool slashThroughBars(const GlyphSight& sight) {
    const std::vector<QRect> stack = stackOf(sight);
    if (stack.size() != 1 || stack.front() != (stack.front() & sight.gray.rect()))
        return false;
    const std::optional<SignInk> ink = signInk(sight, stack.front());
    if (!ink || ink->box.height() < 5 || ink->box.width() < 5)
        return false;
    const QRect& sign = ink->box;
    // Each row: 'b' a bar, 's' the slash alone, 'x' anything else, which only a bar's
    // blurred edge may be, or the slash's foot run into it.
    QString rows;
    std::vector<double> slash;
    for (int y = sign.top(); y <= sign.bottom(); ++y) {
        const auto runs = inkRunsInRow(sight.gray, ink->threshold, sign, y);
        const int inked = std::accumulate(runs.begin(), runs.end(), 0, [](int sum, const std::pair<int, int>& run) {
            return sum + run.second - run.first + 1;
        });
        const int across = runs.empty() ? 0 : runs.back().second - runs.front().first + 1;
        if (inked >= 0.7 * sign.width()) {
            rows += u'b';
        } else if (!runs.empty() && across <= 0.5 * sign.width() && across - inked <= std::max(1.0, 0.1 * sign.width())) {
            rows += u's';
            slash.push_back((runs.front().first + runs.back().second) / 2.0);
        } else {
            rows += u'x';
        }
    }
    static const QRegularExpression twoBars(QStringLiteral("^s+x?b+x?s+x?b+(x?s+|x)$"));
    return twoBars.match(rows).hasMatch() && slash.front() - slash.back() >= 0.25 * sign.width();
}

// Where a sign over a flat bar of its width starts at its top, as a share of its width from
// the left: "≤" at its right, "≥" at its left, "±" in its middle. Small or blurred, the
// sign and the bar run into one piece whose last row spans it whole and whose first a
// part only; apart, the bar lies flat and close under the sign.
std::optional<double> signOverBar(const GlyphSight& sight) {
    const std::vector<QRect> stack = stackOf(sight);
    if (stack.empty() || stack.size() > 2 || (stack.size() == 2 && !flatBarUnder(stack[1], stack[0])) ||
        stack[0] != (stack[0] & sight.gray.rect()))
        return std::nullopt;
    const std::optional<SignInk> ink = signInk(sight, stack[0]);
    if (!ink || ink->box.height() < 5 || ink->box.width() < 4)
        return std::nullopt;
    const QRect& sign = ink->box;
    const auto top = inkRunsInRow(sight.gray, ink->threshold, sign, sign.top());
    const auto bottom = inkRunsInRow(sight.gray, ink->threshold, sign, sign.bottom());
    const auto across = [](const std::vector<std::pair<int, int>>& runs) {
        return runs.back().second - runs.front().first + 1;
    };
    if (top.empty() || across(top) > 0.45 * sign.width() ||
        (stack.size() == 1 && (bottom.empty() || across(bottom) < 0.8 * sign.width())))
        return std::nullopt;
    return ((top.front().first + top.back().second) / 2.0 - sign.left()) / std::max(1, sign.width() - 1);
}

bool barUnderLeftChevron(const GlyphSight& sight) {
    const std::optional<double> top = signOverBar(sight);
    return top && *top > 0.65;
}

bool barUnderRightChevron(const GlyphSight& sight) {
    const std::optional<double> top = signOverBar(sight);
    return top && *top < 0.35;
}

bool barUnderCross(const GlyphSight& sight) {
    const std::optional<double> top = signOverBar(sight);
    return top && std::abs(*top - 0.5) < 0.15;
}

// "÷": a dot over a bar and one under it.
bool dotsAboutBar(const GlyphSight& sight) {
    const std::vector<QRect> stack = stackOf(sight);
    if (stack.size() != 3 || stack[1].height() * 3 > stack[1].width())
        return false;
    return std::all_of(stack.begin(), stack.end(), [&](const QRect& piece) {
        return piece == stack[1] || (piece.width() * 2 <= stack[1].width() &&
                                     std::abs(piece.center().x() - stack[1].center().x()) <= stack[1].width() / 4);
    });
}

// How far the middle of a piece's ink moves up and down across it, each column's middle
// weighed by how dark its pixels are, so that a blurred stroke three pixels thick still
// shows its climb. The end columns are left out: a bar's rounded caps are no climb.
double riseAcross(const GlyphSight& sight, const QRect& piece) {
    std::optional<double> low;
    std::optional<double> high;
    for (int x = piece.left() + 1; x < piece.right(); ++x) {
        double weight = 0;
        double rows = 0;
        for (int y = piece.top(); y <= piece.bottom(); ++y) {
            const int dark = std::max(0, sight.threshold - sight.gray.constScanLine(y)[x]);
            weight += dark;
            rows += dark * static_cast<double>(y);
        }
        if (weight <= 0)
            continue;
        const double middle = rows / weight;
        low = std::min(low.value_or(middle), middle);
        high = std::max(high.value_or(middle), middle);
    }
    return low ? *high - *low : 0;
}

// How dark a row of a piece is, all its pixels weighed.
int rowDarkness(const GlyphSight& sight, const QRect& piece, int y) {
    int dark = 0;
    for (int x = piece.left(); x <= piece.right(); ++x)
        dark += std::max(0, sight.threshold - sight.gray.constScanLine(y)[x]);
    return dark;
}

// The two strokes of a sign drawn one over the other. Blurred, they run into one piece:
// it is cut at its faintest row between them, where that is far fainter than its darkest.
std::optional<std::pair<QRect, QRect>> twoStrokes(const GlyphSight& sight, const std::vector<QRect>& stack) {
    if (stack.size() == 2)
        return std::pair(stack[0], stack[1]);
    if (stack.size() != 1 || stack[0].height() < 5)
        return std::nullopt;
    const QRect& piece = stack[0];
    int faintest = piece.top() + 2;
    int darkest = 0;
    for (int y = piece.top(); y <= piece.bottom(); ++y) {
        darkest = std::max(darkest, rowDarkness(sight, piece, y));
        if (y >= piece.top() + 2 && y <= piece.bottom() - 2 &&
            rowDarkness(sight, piece, y) < rowDarkness(sight, piece, faintest))
            faintest = y;
    }
    if (rowDarkness(sight, piece, faintest) * 4 > darkest)
        return std::nullopt;
    return std::pair(QRect(QPoint(piece.left(), piece.top()), QPoint(piece.right(), faintest - 1)),
                     QRect(QPoint(piece.left(), faintest + 1), QPoint(piece.right(), piece.bottom())));
}

// "≈": two waves one over the other, each a stroke that climbs and falls across the
// sign; an "=" draws two flat bars, whose every column inks alike, to a pixel's tenth.
// Cut out of one piece, each wave must cross its columns with about as much ink in each,
// which the strokes of a "#" running through its bars do not.
bool twoWaves(const GlyphSight& sight) {
    const std::vector<QRect> stack = stackOf(sight);
    const std::optional<std::pair<QRect, QRect>> strokes = twoStrokes(sight, stack);
    if (!strokes || std::abs(strokes->first.width() - strokes->second.width()) > strokes->first.width() / 4 ||
        strokes->second.top() <= strokes->first.bottom())
        return false;
    const auto even = [&](const QRect& piece) {
        std::vector<int> columns;
        for (int x = piece.left() + 1; x < piece.right(); ++x) {
            int dark = 0;
            for (int y = piece.top(); y <= piece.bottom(); ++y)
                dark += std::max(0, sight.threshold - sight.gray.constScanLine(y)[x]);
            columns.push_back(dark);
        }
        return !columns.empty() && *std::max_element(columns.begin(), columns.end()) <= 2 * medianOf(columns);
    };
    const auto wave = [&](const QRect& piece) {
        return piece.height() >= 2 && piece.width() >= 1.5 * piece.height() && piece == (piece & sight.gray.rect()) &&
               (stack.size() == 2 || even(piece)) && riseAcross(sight, piece) >= std::max(0.5, 0.15 * piece.height());
    };
    return wave(strokes->first) && wave(strokes->second);
}

// A unit's prefix heads the word after its figure, or follows the figure in one word
// ("5µs"); never inside a word of letters, nor heading one that follows a word.
bool headsUnit(const GlyphSight& sight) {
    const std::vector<WordBox>& words = sight.line.words;
    const auto index = static_cast<std::size_t>(&sight.word - words.data());
    return sight.at == 0 ? index > 0 && isFigure(words[index - 1].text) : sight.word.text[sight.at - 1].isDigit();
}

// A unit's prefix heads a short word of letters after a figure ("5 µs", "3 µm").
bool headsUnitAfterFigure(const GlyphSight& sight) {
    const std::vector<WordBox>& words = sight.line.words;
    const auto index = static_cast<std::size_t>(&sight.word - words.data());
    const QString& text = sight.word.text;
    return sight.at == 0 && index > 0 && isFigure(words[index - 1].text) && text.size() <= 3 &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); });
}

// The line's baseline and x-height. A line of figures and signs has no small letters to
// measure: its figures' height stands for theirs.
std::optional<LineHeights> heightsOf(const GlyphSight& sight) {
    std::optional<LineHeights> heights = sight.heights.get();
    if (!heights)
        if ((heights = tallHeights(sight.line, sight.shapes)) && heights->capHeight)
            heights->xHeight = 0.7 * *heights->capHeight;
    return heights && heights->xHeight > 0 ? heights : std::nullopt;
}

// "²": a small figure whose ink ends well above the line's baseline. The recognizer can box
// a power as wide as its neighbour: then its piece of the word's ink measures it, where that
// piece lies in the glyph's columns and follows a letter ("x²", "m³"), never within a figure.
bool raised(const GlyphSight& sight) {
    std::optional<QRect> ink;
    if (const std::optional<GlyphInk> own = sight.glyph ? inkOf(*sight.glyph, sight.line.box, sight.shapes) : std::nullopt)
        ink = QRect(static_cast<int>(own->left), static_cast<int>(own->top), static_cast<int>(own->width),
                    static_cast<int>(own->bottom - own->top));
    else if (sight.glyph && sight.ink && sight.at > 0 && sight.word.text[sight.at - 1].isLetter() &&
             sight.glyph->box.left() <= QRectF(*sight.ink).center().x() &&
             QRectF(*sight.ink).center().x() <= sight.glyph->box.right())
        ink = sight.ink;
    if (!ink || ink->height() > 0.6 * sight.line.box.height())
        return false;
    const std::optional<LineHeights> heights = heightsOf(sight);
    return heights && heights->xHeight > 0 && ink->bottom() + 1 <= heights->baseline - 0.4 * heights->xHeight &&
           ink->height() <= 1.1 * heights->xHeight;
}

// A sign read for a small raised figure says nothing of which: the figure the recognizer
// weighed more than the other power's.
template <char16_t figure, char16_t other>
bool outweighs(const GlyphSight& sight) {
    return sight.glyph && weight(*sight.glyph, QChar(figure)) > weight(*sight.glyph, QChar(other));
}

// The ink down the line from where the glyph before the word's `at`th ends, or the word
// starts, to where the recognizer's box of it ends. Its box can leave out an edge stroke
// or reach back over the glyph before; where a glyph runs into its neighbour, its own ink
// is no shape of its own.
std::optional<QRect> inkInGlyphColumns(const GlyphSight& sight, qsizetype at) {
    if (!sight.glyph)
        return std::nullopt;
    const auto index = static_cast<std::size_t>(at);
    const QRectF& glyph = sight.word.glyphs[index].box;
    const double left = at > 0 ? sight.word.glyphs[index - 1].box.right() + 1 : sight.word.box.left();
    const QRect area = QRect(QPoint(static_cast<int>(std::ceil(left)), static_cast<int>(sight.line.box.top())),
                             QPoint(static_cast<int>(std::floor(glyph.right())), static_cast<int>(sight.line.box.bottom()))) &
                       sight.gray.rect();
    QRect ink;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (sight.gray.constScanLine(y)[x] < sight.threshold)
                ink |= QRect(x, y, 1, 1);
    return ink.isEmpty() ? std::nullopt : std::optional(ink);
}

// The ink of the letter after the glyph in its word, where that letter stands on the
// baseline without a descender.
std::optional<QRect> nextLetterOnBaseline(const GlyphSight& sight) {
    const QString& text = sight.word.text;
    if (sight.at + 1 >= text.size() || !text[sight.at + 1].isLetter() ||
        QStringView(u"gjpqy").contains(text[sight.at + 1].toLower()))
        return std::nullopt;
    if (sight.pieces)
        return (*sight.pieces)[static_cast<std::size_t>(sight.at + 1)];
    return inkInGlyphColumns(sight, sight.at + 1);
}

// "µ": a "u" whose left stem runs down below the baseline. The unit's letter after it
// ("µs", "µm") shows where the baseline is, where the line's figures may hang below it
// (a face's old-style figures); its top, that the sign rises no higher than small letters.
bool tailedU(const GlyphSight& sight) {
    std::optional<QRect> box = ownInk(sight);
    if (!box)
        box = inkInGlyphColumns(sight, sight.at);
    if (!box)
        return false;
    const std::optional<GlyphCells> cells = glyphCells(sight.gray, sight.threshold, *box);
    if (!cells || !holesOf(*cells).empty())
        return false;
    // Open at the top between its stems, where a small "p" whose bowl a blur closed arches.
    const int middle = box->center().x();
    for (int y = box->top(); y <= box->top() + 0.3 * box->height(); ++y)
        if (sight.gray.constScanLine(y)[middle] < sight.threshold)
            return false;
    if (const std::optional<QRect> next = nextLetterOnBaseline(sight))
        return box->bottom() >= next->bottom() + std::max(2.0, 0.2 * next->height()) &&
               box->top() >= next->top() - 0.15 * next->height();
    const std::optional<LineHeights> heights = heightsOf(sight);
    return heights && box->bottom() + 1 >= heights->baseline + 0.25 * heights->xHeight &&
           box->top() >= heights->baseline - 1.2 * heights->xHeight;
}

// A unit's "s" after "µ", read as a capital: it rises no higher than the sign's small
// bowl, where an "S" stands a capital's height.
bool smallAfterMicro(const GlyphSight& sight) {
    if (sight.at == 0)
        return false;
    GlyphSight before = sight;
    before.at = sight.at - 1;
    before.glyph = sight.glyph ? sight.glyph - 1 : nullptr;
    before.ink = sight.pieces ? std::optional((*sight.pieces)[static_cast<std::size_t>(before.at)]) : std::nullopt;
    const QChar sign = sight.word.text[before.at];
    if (sign != u'\u00b5' && !(QStringView(u"uUp").contains(sign) && tailedU(before)))
        return false;
    const std::optional<QRect> letter = sight.ink ? sight.ink : inkInGlyphColumns(sight, sight.at);
    const std::optional<QRect> bowl = before.ink ? before.ink : inkInGlyphColumns(sight, before.at);
    return letter && bowl && std::abs(letter->top() - bowl->top()) <= 0.15 * letter->height();
}

// "β": a letter as tall as a capital whose stem runs on below the baseline; a "B" stands
// on it, a "p" rises no higher than the small letters.
bool descendingCapital(const GlyphSight& sight) {
    const std::optional<GlyphInk> ink = sight.glyph ? inkOf(*sight.glyph, sight.line.box, sight.shapes) : std::nullopt;
    const std::optional<LineHeights> heights = ink ? heightsOf(sight) : std::nullopt;
    return heights && ink->bottom >= heights->baseline + 0.25 * heights->xHeight &&
           ink->top <= heights->baseline - 1.25 * heights->xHeight;
}

// A letter standing apart from letters: a sign or a figure on each side, or none.
bool apartFromLetters(const GlyphSight& sight) {
    const QString& text = sight.word.text;
    return (sight.at == 0 || !text[sight.at - 1].isLetter()) && (sight.at + 1 == text.size() || !text[sight.at + 1].isLetter());
}

// "α": one bowl closed down the whole glyph, where a two-storey "a" closes a bowl in its
// lower half under an open arch. A face whose "a" is one bowl too draws it as "α": the
// sign stands only in a formula, apart from letters.
bool bowlDownTheGlyph(const GlyphSight& sight) {
    const std::optional<QRect> box = ownInk(sight);
    const std::optional<GlyphCells> cells = box ? glyphCells(sight.gray, sight.threshold, *box) : std::nullopt;
    if (!cells)
        return false;
    const std::vector<Hole> holes = holesOf(*cells);
    const double height = cells->height - 2;
    return holes.size() == 1 && holes.front().top - 1 <= 0.3 * height && holes.front().bottom - 1 >= 0.6 * height;
}

bool isFormulaSign(QChar c) { return QStringView(u"+=<>\u00b1\u00d7\u00f7\u2212\u2260\u2264\u2265\u2248").contains(c); }

bool inFormula(const GlyphSight& sight) {
    return apartFromLetters(sight) && std::any_of(sight.line.words.begin(), sight.line.words.end(), [](const WordBox& word) {
               return std::any_of(word.text.begin(), word.text.end(), isFormulaSign);
           });
}

// "–" between figures ("pages 80–73"): about as wide as a figure, where a hyphen is half as
// wide or less, in fixed-width fonts too.
bool inRange(const GlyphSight& sight) {
    static const QRegularExpression range(QStringLiteral("^\\d+-\\d+$"));
    return range.match(sight.word.text).hasMatch();
}

// Where the word's figures run into one another, as small light ones do, their height
// measures the dash: an en dash is some two thirds as long as a figure is tall or longer,
// a hyphen half as long or less.
bool figureHighBar(const GlyphSight& sight) {
    const std::optional<QRect> bar = glyphInkBox(sight);
    if (!bar || bar->height() * 2 > bar->width())
        return false;
    double tallest = 0;
    for (qsizetype i = 0; i < sight.word.text.size(); ++i)
        if (sight.word.text[i].isDigit())
            if (const std::optional<GlyphInk> figure =
                    inkOf(sight.word.glyphs[static_cast<std::size_t>(i)], sight.line.box, sight.shapes))
                tallest = std::max(tallest, figure->bottom - figure->top);
    return tallest > 0 && bar->width() >= 0.6 * tallest;
}

bool digitWide(const GlyphSight& sight) {
    if (!sight.ink)
        return sight.glyph && figureHighBar(sight);
    if (sight.ink->height() * 2 > sight.ink->width())
        return false;
    // Against the middle figure: a "1" is narrower than a hyphen in some faces, a "4" wider
    // than a dash in others.
    std::vector<int> widths;
    for (qsizetype i = 0; i < sight.word.text.size(); ++i)
        if (sight.word.text[i].isDigit() && sight.word.text[i] != u'1')
            widths.push_back((*sight.pieces)[static_cast<std::size_t>(i)].width());
    if (widths.empty())
        return false;
    std::nth_element(widths.begin(), widths.begin() + static_cast<std::ptrdiff_t>(widths.size() / 2), widths.end());
    return sight.ink->width() >= 0.7 * widths[widths.size() / 2];
}

// --- figures a font draws alike ("0" with a dot and "8"): told apart by the figures the
// recognizer read without doubt elsewhere on the page.

// The confidence the recognizer gave `c` for the glyph; 0 where it did not weigh it.
float weight(const GlyphBox& glyph, QChar c) {
    for (const Platform::Recognition::SymbolChoice& choice : glyph.choices)
        if (choice.text.size() == 1 && choice.text.front() == c)
            return choice.confidence;
    return 0;
}

bool inDoubt(const GlyphBox& glyph) {
    return std::count_if(alikeFigures.begin(), alikeFigures.end(), [&](QChar c) { return weight(glyph, c) >= 0.3f; }) >= 2;
}

void addSureFigures(SureLooks& sure, const WordBox& word, const std::vector<QRect>& pieces, const QImage& gray) {
    for (std::size_t i = 0; i < word.glyphs.size(); ++i) {
        const GlyphBox& glyph = word.glyphs[i];
        if (glyph.text.size() == 1 && alikeFigures.contains(glyph.text.front()) && !glyph.choices.empty() &&
            glyph.choices.front().confidence >= 0.8f && !inDoubt(glyph) && gray.rect().contains(pieces[i]))
            sure.add(glyph.text.front(), lookOf(gray, pieces[i]));
    }
}

// `boxes` holds each glyph's ink where it was found; a box over two glyphs of the word is
// no sure glyph's.
void addSureRings(SureLooks& sure, const WordBox& word, const std::vector<std::optional<QRect>>& boxes, const QImage& gray) {
    const bool withFigures = holdsFigure(word);
    for (std::size_t i = 0; i < word.glyphs.size(); ++i) {
        const GlyphBox& glyph = word.glyphs[i];
        if (glyph.text.size() != 1 || glyph.choices.empty() || glyph.choices.front().confidence < 0.8f || !boxes[i] ||
            !gray.rect().contains(*boxes[i]) || !aboutOneCharacterWide(word, glyph.box))
            continue;
        const QChar read = glyph.text.front();
        // A letter is sure in a word without figures, where the recognizer gave the zero no
        // thought: among figures it may be a zero misread every time.
        const bool sureFigure = alikeFigures.contains(read) && !inDoubt(glyph);
        const bool sureLetter = zeroLookAlikes.contains(read) && !withFigures && weight(glyph, u'0') < 0.3f;
        if (sureFigure || sureLetter)
            sure.add(read, lookOf(gray, *boxes[i]));
    }
}

bool looksLike(const GlyphSight& sight, QChar other) {
    return sight.glyph && sight.ink && inDoubt(*sight.glyph) && sight.gray.rect().contains(*sight.ink) &&
           sight.looks.nearer(lookOf(sight.gray, *sight.ink), sight.word.text[sight.at], other);
}

bool looksLikeZero(const GlyphSight& sight) { return looksLike(sight, u'0'); }

// --- ells: a plain "l" read as a bar inside a word.

bool spellsKnownWord(const GlyphSight& sight) { return withPipeElls(sight.word.text, sight.known)[sight.at] == u'l'; }

// --- ells: a plain "l" read as a capital drawn with the same stroke.

// The recognizer weighed the glyph's characters: a change the context alone decides needs
// the recognizer's own doubt.
bool weighedAlone(const GlyphSight& sight) { return sight.glyph && sight.glyph->choices.size() > 1; }

// "II" running on into small letters ("IIs", "IIlinois") or opening a sentence before a
// small word ("II faut") is "Il": roman numerals stand alone, before capitals.
bool secondOfTwoIs(const GlyphSight& sight) {
    const QString& text = sight.word.text;
    if (sight.at != 1 || text.size() < 2 || text[0] != u'I' || !weighedAlone(sight))
        return false;
    if (text.size() > 2)
        return text[2].isLower();
    const std::vector<WordBox>& words = sight.line.words;
    const auto index = static_cast<std::size_t>(&sight.word - words.data());
    const auto endsSentence = [](const QString& word) {
        return !word.isEmpty() && QStringLiteral(".!?:\u2026\"(\u00ab\u201c\u201e\u2018").contains(word.back());
    };
    return index + 1 < words.size() && !words[index + 1].text.isEmpty() && words[index + 1].text.front().isLower() &&
           (index == 0 || endsSentence(words[index - 1].text.trimmed()));
}

// --- ells: a plain "l" read as an "i", whose dot is a shape of its own above the stem.

// The run of letters the glyph stands in spells no known word, or spells one as an "l":
// small or scaled, a dot can run into its stem without a trace.
bool noKnownWordLost(const GlyphSight& sight) {
    const QString& text = sight.word.text;
    qsizetype start = sight.at;
    qsizetype end = sight.at + 1;
    while (start > 0 && text[start - 1].isLetter())
        --start;
    while (end < text.size() && text[end].isLetter())
        ++end;
    QString letters = text.mid(start, end - start).toLower();
    if (!sight.known || !sight.known(letters))
        return true;
    letters[sight.at - start] = u'l';
    return sight.known(letters);
}

// The top of the ink of the word's capitals, ascenders and figures the recognizer read
// beside the glyph, where it stands on the stroke's baseline: an "l" reaches it, an "i"
// whose dot is lost does not. A line read alone may have no small letter of its own to
// measure, or one run into its neighbour ("tr").
std::optional<int> tallLettersTop(const GlyphSight& sight, const QRect& stem) {
    std::optional<int> top;
    const double slack = 0.15 * stem.height();
    for (std::size_t i = 0; i < sight.word.glyphs.size(); ++i) {
        const GlyphBox& glyph = sight.word.glyphs[i];
        const bool tall = glyph.text.size() == 1 && (glyph.text.front().isUpper() || glyph.text.front().isDigit() ||
                                                     QStringView(u"bdfhkt").contains(glyph.text.front()));
        if (&glyph == sight.glyph || !tall)
            continue;
        for (const InkShape& shape : sight.shapes) {
            const double middle = QRectF(shape.box).center().x();
            if (middle >= glyph.box.left() && middle <= glyph.box.right() && shape.box.height() > stem.height() / 2 &&
                std::abs(shape.box.bottom() - stem.bottom()) <= slack)
                top = std::min(top.value_or(shape.box.top()), shape.box.top());
        }
    }
    return top;
}

// One narrow stroke in the glyph's columns, rising from the baseline past the x-height as
// an ascender does, or as high as the word's capitals, with no fainter neck along it above
// the small letters' height: no dot over it, apart or run into it. A neighbour's ink the
// glyph's box reaches over stands beside the stroke.
bool undottedStem(const GlyphSight& sight) {
    const std::vector<QRect> stack = stackOf(sight);
    if (stack.empty())
        return false;
    const QRect& stem = *std::max_element(stack.begin(), stack.end(), [](const QRect& a, const QRect& b) {
        return a.height() < b.height();
    });
    const bool overOrUnder = std::any_of(stack.begin(), stack.end(), [&](const QRect& other) {
        return other != stem && other.right() >= stem.left() && other.left() <= stem.right();
    });
    // A box reaching from a neighbour's stem over a dotted one ("li" boxed as the "i") holds
    // the dot the letter read stands for, beside the stem taken for it.
    const bool dottedBeside = std::any_of(stack.begin(), stack.end(), [&](const QRect& dot) {
        return dot != stem && std::any_of(stack.begin(), stack.end(), [&](const QRect& under) {
                   return under != stem && under != dot && under.top() > dot.bottom() &&
                          under.left() <= dot.right() && under.right() >= dot.left();
               });
    });
    if (overOrUnder || dottedBeside || stem.width() * 3 > stem.height() || stem != (stem & sight.gray.rect()))
        return false;
    const std::optional<LineHeights> heights = heightsOf(sight);
    const bool pastSmallLetters = heights && stem.top() <= heights->baseline - 1.25 * heights->xHeight &&
                                  std::abs(stem.bottom() - heights->baseline) <= 0.15 * heights->xHeight;
    const std::optional<int> capitals = pastSmallLetters ? std::nullopt : tallLettersTop(sight, stem);
    if (!pastSmallLetters && !(capitals && stem.top() <= *capitals + 0.1 * (stem.bottom() - *capitals)))
        return false;
    std::vector<int> rows;
    for (int y = stem.top(); y <= stem.bottom(); ++y)
        rows.push_back(darkestAlong(sight.gray, stem.left(), stem.right(), y));
    // A dot's neck lies over the small letters' tops, some three fifths of an "l" up; lower,
    // a faint row is noise along a thin stroke.
    const double xTop = pastSmallLetters ? heights->baseline - heights->xHeight : stem.bottom() + 1 - 0.6 * stem.height();
    return !hasDotNeck(rows, xTop - stem.top());
}

// --- bars: a dump's text column and a table's border stand between bars that run from
// the top of the tallest letters to below the descenders, as no letter, figure or
// bracket does; the recognizer reads such a bar at a word's edge as "l", "I", "1" or a
// bracket.

// A bracket whose partner the word holds ("[layout]") is one, however short its arms.
bool atWordEdge(const GlyphSight& sight) {
    const QString& text = sight.word.text;
    const QChar c = text[sight.at];
    if ((c == u']' && text.contains(u'[')) || (c == u'[' && text.contains(u']')))
        return false;
    return sight.at == 0 || sight.at + 1 == text.size();
}

// One thin stroke as wide all along (no bracket's arm, no serif, no foot), from the
// ascenders' height to below the baseline.
bool bareBarThroughLine(const GlyphSight& sight) {
    const std::vector<QRect> stack = stackOf(sight);
    const std::optional<LineHeights> heights = heightsOf(sight);
    if (stack.size() != 1 || !heights)
        return false;
    const QRect& bar = stack.front();
    if (bar.width() * 4 > bar.height() || bar != (bar & sight.gray.rect()) ||
        bar.top() > heights->baseline - 1.25 * heights->xHeight || bar.bottom() < heights->baseline + 0.2 * heights->xHeight)
        return false;
    std::vector<int> widths;
    for (int y = bar.top(); y <= bar.bottom(); ++y) {
        const uchar* row = sight.gray.constScanLine(y);
        const auto dark = [&](uchar v) { return v < sight.threshold; };
        const uchar* first = std::find_if(row + bar.left(), row + bar.right() + 1, dark);
        const auto last = std::find_if(std::make_reverse_iterator(row + bar.right() + 1),
                                       std::make_reverse_iterator(row + bar.left()), dark);
        widths.push_back(first == row + bar.right() + 1 ? 0 : static_cast<int>(last.base() - first));
    }
    std::vector<int> sorted = widths;
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2), sorted.end());
    const int stroke = sorted[sorted.size() / 2];
    return std::all_of(widths.begin(), widths.end(), [&](int w) { return w <= stroke + 1; });
}

// --- minus: the font draws its minus sign as the bar of its plus sign, as wide and as
// high; the recognizer reads it as a hyphen or a dash. A key combination names the minus
// key after a plus ("Ctrl+−").

bool afterPlus(const GlyphSight& sight) { return sight.at > 0 && sight.word.text[sight.at - 1] == u'+'; }

// As wide as the plus before it, within a tenth, and level with its middle: a hyphen is
// shorter and lower, an en dash shorter, an em dash longer.
bool plusBar(const GlyphSight& sight) {
    if (!sight.glyph || sight.word.glyphs.size() != static_cast<std::size_t>(sight.word.text.size()))
        return false;
    const std::optional<GlyphInk> barInk = inkOf(*sight.glyph, sight.line.box, sight.shapes);
    const std::optional<GlyphInk> plusInk =
        inkOf(sight.word.glyphs[static_cast<std::size_t>(sight.at - 1)], sight.line.box, sight.shapes);
    if (!barInk.has_value() || !plusInk.has_value())
        return false;
    const GlyphInk bar = barInk.value();
    const GlyphInk plus = plusInk.value();
    const double plusHeight = plus.bottom - plus.top;
    if (bar.bottom - bar.top > 0.3 * plusHeight)
        return false;
    const double middle = (bar.top + bar.bottom) / 2;
    const double plusMiddle = (plus.top + plus.bottom) / 2;
    return std::abs(bar.width - plus.width) <= 0.1 * plus.width &&
           std::abs(middle - plusMiddle) <= std::max(1.0, 0.1 * plusHeight);
}

// A formula's minus is drawn as the bar of its plus and as wide as its equals sign; the
// recognizer reads it as a hyphen or a dash ("x³ - y² = 9").

// A fixed-width face draws its hyphen as wide as its other signs: there the ink cannot
// tell, nor can it for a line's leading sign (a diff's), a range's dash or a dash beside
// marks.
bool inFormulaText(const GlyphSight& sight) {
    const QString& text = sight.word.text;
    const bool leading = sight.at == 0 && &sight.word == &sight.line.words.front();
    const bool range = sight.at > 0 && sight.at + 1 < text.size() && text[sight.at - 1].isDigit() && text[sight.at + 1].isDigit();
    // Between operands: a letter, a figure or a power on each side within the word.
    const bool operands = (sight.at == 0 || text[sight.at - 1].isLetterOrNumber()) &&
                          (sight.at + 1 == text.size() || text[sight.at + 1].isLetterOrNumber());
    return !leading && !range && operands && !fixedCellWidth(sight.line, sight.grid);
}

// The ink of the line's first "=": the shapes in its glyph's columns.
std::optional<QRect> lineSignInk(const GlyphSight& sight) {
    for (const WordBox& word : sight.line.words) {
        if (!glyphsSpell(word))
            continue;
        for (const GlyphBox& glyph : word.glyphs) {
            if (glyph.text != u"=")
                continue;
            QRect ink;
            for (const InkShape& shape : sight.shapes) {
                const QPointF middle = QRectF(shape.box).center();
                if (middle.x() >= glyph.box.left() && middle.x() <= glyph.box.right() && middle.y() >= sight.line.box.top() &&
                    middle.y() <= sight.line.box.bottom())
                    ink = ink.united(shape.box);
            }
            if (!ink.isNull())
                return ink;
        }
    }
    return std::nullopt;
}

// As wide as the equals sign, within an eighth, and level with its middle: a hyphen is shorter,
// an em dash longer.
bool signWideBar(const GlyphSight& sight) {
    const std::optional<QRect> bar = ownInk(sight);
    const std::optional<QRect> sign = bar ? lineSignInk(sight) : std::nullopt;
    if (!sign || *sign == *bar || bar->height() * 3 > bar->width())
        return false;
    const double middle = QRectF(*bar).center().y();
    return std::abs(bar->width() - sign->width()) <= 0.125 * sign->width() &&
           std::abs(middle - QRectF(*sign).center().y()) <= std::max(1.0, 0.15 * sign->height());
}

// --- dashes: a dash standing alone between two words, told by its length against the
// text's glyph height; the recognizer reads an en dash as a hyphen whatever its model.

bool betweenWords(const GlyphSight& sight) {
    const std::vector<WordBox>& words = sight.line.words;
    return sight.word.text.size() == 1 && &sight.word != &words.front() && &sight.word != &words.back();
}

// A hyphen's ink is at most about 0.64 glyph heights long, an en dash's from 0.72 to 1, an
// em dash's 1.5 or more; fixed-width fonts draw both dashes about 1.1 long, where the
// reading stands. A fixed-width hyphen can be as long as a proportional en dash, but never
// as long as its cell.
constexpr double enDashLength = 0.68;
constexpr double longestEnDash = 1.02;
constexpr double emDashLength = 1.3;
constexpr double longestMonospaceHyphen = 0.85;

// Its length in glyph heights; nothing for a box too tall for a dash ("=").
std::optional<double> dashLength(const GlyphSight& sight) {
    if (sight.glyphHeight <= 0 || sight.word.box.height() > 0.4 * sight.glyphHeight)
        return std::nullopt;
    return sight.word.box.width() / sight.glyphHeight;
}

bool emDashLong(const GlyphSight& sight) {
    const std::optional<double> length = dashLength(sight);
    return length && *length >= emDashLength;
}

bool enDashLong(const GlyphSight& sight) {
    const std::optional<double> length = dashLength(sight);
    if (!length)
        return false;
    if (sight.word.text.front() != u'-')
        return *length < longestEnDash;
    if (*length < enDashLength)
        return false;
    const std::optional<double> cell = fixedCellWidth(sight.line, sight.grid);
    return !cell || sight.word.box.width() >= longestMonospaceHyphen * *cell;
}

}  // namespace

const std::vector<Confusion>& confusions() {
    static const std::vector<Confusion> table{
        {"zeros", u"689", u'0', u"0", anywhere, markedZero},
        {"zeros", u"689", u'0', u"0", anywhere, looksLikeZero},
        {"zeros", u"689", u'0', u"0", inFigure, tallHole},
        {"zeros", u"689", u'0', u"0", clockField, nullptr},
        {"hex figures", u"@OQo", u'0', rings, inHexWord, figureRing},
        {"hex figures", u"@OQ", u'0', u"", inHexWord, unweighedZeroRing},
        {"hex figures", u"S", u'5', u"5", inHexWord, weighedInEarnest<u'5'>},
        {"hex figures", u"S", u'5', u"", inHexWord, barOnStem},
        {"hex figures", u"G", u'6', u"6", inHexWord, weighedInEarnest<u'6'>},
        {"hex figures", u"\u00e9", u'6', u"6", inHexWord, weighedInEarnest<u'6'>},
        {"hex figures", u"t", u'1', u"1", inFiguredHexWord, weighedInEarnest<u'1'>},
        {"hex figures", u"B", u'8', u"8", inHexWord, weighedInEarnest<u'8'>},
        {"hex figures", u"lIi|", u'1', u"1", inHexWord, weighedInEarnest<u'1'>},
        {"hex figures", u"F", u'f', u"f", inSmallHexWord, nullptr},
        {"hex figures", u"E", u'e', u"e", inSmallHexWord, nullptr},
        {"hex figures", u"C", u'c', u"c", inSmallHexWord, nullptr},
        {"hex figures", u"A", u'a', u"a", inSmallHexWord, nullptr},
        {"hex figures", u"B", u'b', u"b", inSmallHexWord, nullptr},
        {"hex figures", u"D", u'd', u"d", inSmallHexWord, nullptr},
        {"units", u"6", u'G', u"G", endsFigure, openBowl},
        {"keys", u"lIi|!", u'1', u"1", inFunctionKey, functionKeyOnes},
        {"keys", u"0", u'O', u"O", closesChord, roundRing},
        {"keys", u"c", u'C', u"", closesChord, asTallAsOpeningCapital},
        {"keys", u"o", u'O', u"", closesChord, asTallAsOpeningCapital},
        {"keys", u"s", u'S', u"", closesChord, asTallAsOpeningCapital},
        {"keys", u"v", u'V', u"", closesChord, asTallAsOpeningCapital},
        {"keys", u"w", u'W', u"", closesChord, asTallAsOpeningCapital},
        {"keys", u"x", u'X', u"", closesChord, asTallAsOpeningCapital},
        {"keys", u"z", u'Z', u"", closesChord, asTallAsOpeningCapital},
        {"device names", u"@OQo", u'0', u"", inDeviceCount, nullptr},
        {"device names", u"iltI|", u'1', u"1", inDeviceCount, nullptr},
        {"device names", u"@OQoeB", u'0', rings, inDeviceName, figureRing},
        {"device names", u"@", u'0', u"", inDeviceName, unweighedZeroRing},
        {"device names", u"OQ", u'0', u"0", inDeviceName, unweighedZeroRing},
        {"device names", u"itlI|", u'1', u"1", inDeviceName, figureStem},
        {"zeros", u"O@e\u00a9\u00ae", u'0', u"", besideFigure, likeSureZeros},
        {"eights", u"35", u'8', u"8", anywhere, closedBowls},
        {"open bowls", u"e", u'c', u"c", anywhere, openOnItsRight},
        {"fives", u"$", u'5', u"5", headsFigure, fiveWithinDigit},
        {"ones", u"7", u'1', u"1", inFigure, barlessTop},
        {"ones", u"4", u'1', u"1", anywhere, stemAlone},
        {"points", u",", u'.', u".", insideWord, noTail},
        {"points", u";", u':', u":", insideWord, noTail},
        {"zones", u"2", u'Z', u"", closesClockTime, flatTop},
        {"points", u";", u':', u":", endsWord, twinDots},
        {"points", u"3", u':', u"", anywhere, twinDots},
        {"points", u".", u',', u",", beforeNextWord, curledTail},
        {"points", u",", u'.', u".", onCrispPage, noTail},
        {"relations", u"<", u'\u2264', u"", anywhere, barUnderLeftChevron},
        {"relations", u">", u'\u2265', u"", anywhere, barUnderRightChevron},
        {"relations", u"2", u'\u2265', u">=", anywhere, barUnderRightChevron},
        {"relations", u"=", u'\u2264', u"<", anywhere, barUnderLeftChevron},
        {"relations", u"=", u'\u2265', u">", anywhere, barUnderRightChevron},
        {"relations", u"#4", u'\u2260', u"", anywhere, slashThroughBars},
        {"signs", u"+#", u'\u00b1', u"", anywhere, barUnderCross},
        {"signs", u"+", u'\u00f7', u"", anywhere, dotsAboutBar},
        {"signs", u"te#", u'+', u"+", insideWord, plusCross},
        {"powers", u"2?", u'\u00b2', u"2", anywhere, raised},
        {"powers", u"38", u'\u00b3', u"3", anywhere, raised},
        {"powers", u"%\u00a5", u'\u00b2', u"2", outweighs<u'2', u'3'>, raised},
        {"powers", u"%\u00a5", u'\u00b3', u"3", outweighs<u'3', u'2'>, raised},
        {"micro", u"uU", u'\u00b5', u"", headsUnit, tailedU},
        {"micro", u"p", u'\u00b5', u"", headsUnitAfterFigure, tailedU},
        {"micro", u"S", u's', u"", anywhere, smallAfterMicro},
        {"relations", u"=~*#\u00a9\u00ae", u'\u2248', u"", anywhere, twoWaves},
        {"roots", u"Vv\u00a5Y", u'\u221a', u"", anywhere, radicalBeforeFigure},
        {"greek", u"B\u00df", u'\u03b2', u"", anywhere, descendingCapital},
        {"greek", u"p", u'\u03b2', u"", apartFromLetters, descendingCapital},
        {"greek", u"a", u'\u03b1', u"", inFormula, bowlDownTheGlyph},
        {"dashes", u"-", u'\u2013', u"", inRange, digitWide},
        {"minus", u"-\u2013\u2014", u'\u2212', u"", afterPlus, plusBar},
        {"minus", u"-\u2013\u2014", u'\u2212', u"", inFormulaText, signWideBar},
        {"ells", u"|", u'l', u"", spellsKnownWord, nullptr},
        {"bars", u"lI1[]", u'|', u"|", atWordEdge, bareBarThroughLine},
        {"ells", u"I", u'l', u"l", secondOfTwoIs, nullptr},
        {"ells", u"i", u'l', u"l", noKnownWordLost, undottedStem},
        {"ells", u"i", u'l', u"l", noKnownWordLost, joinedUndottedStem},
        {"dashes", u"-", u'\u2014', u"", betweenWords, emDashLong},
        {"dashes", u"-\u2014", u'\u2013', u"", betweenWords, enDashLong},
    };
    return table;
}

bool weighed(const GlyphBox* glyph, QStringView witnesses) {
    return witnesses.isEmpty() || !glyph || glyph->choices.empty() ||
           std::any_of(glyph->choices.begin(), glyph->choices.end(), [&](const Platform::Recognition::SymbolChoice& choice) {
               return choice.text.size() == 1 && witnesses.contains(choice.text.front());
           });
}

void settleConfusions(std::vector<LineWords>& lines, const QImage& gray, int threshold,
                      const std::vector<InkShape>& shapes, const KnownWord& known, double glyph, bool crisp) {
    const std::vector<Confusion>& table = confusions();
    const auto doubted = [&](QChar c) {
        return std::any_of(table.begin(), table.end(), [&](const Confusion& entry) { return entry.read.contains(c); });
    };
    // Each line looks at its own ink only, so a dense page costs no more than its lines.
    struct WordInk {
        bool spelled = false;
        std::optional<std::vector<QRect>> pieces;
    };
    const ShapeRows rows(shapes);
    std::vector<std::vector<InkShape>> lineShapes;
    std::vector<std::vector<WordInk>> wordInk;
    SureLooks sure;
    SureLooks rings;
    for (const LineWords& line : lines) {
        lineShapes.emplace_back();
        for (const InkShape* shape : rows.across(line.box.top(), line.box.bottom()))
            lineShapes.back().push_back(*shape);
        wordInk.emplace_back();
        const InkGrid lineGrid(lineShapes.back());
        for (const WordBox& word : line.words) {
            WordInk& ink = wordInk.back().emplace_back();
            const auto alike = [](QChar c) { return alikeFigures.contains(c); };
            if (std::none_of(word.text.begin(), word.text.end(), doubted) &&
                std::none_of(word.text.begin(), word.text.end(), alike))
                continue;
            ink.spelled = glyphsSpell(word) && word.glyphs.size() == static_cast<std::size_t>(word.text.size());
            ink.pieces = characterShapes(word, lineShapes.back(), gray, threshold);
            if (ink.spelled && ink.pieces)
                addSureFigures(sure, word, *ink.pieces, gray);
            if (ink.spelled) {
                std::vector<std::optional<QRect>> boxes;
                for (std::size_t i = 0; i < word.glyphs.size(); ++i)
                    boxes.push_back(ink.pieces ? std::optional((*ink.pieces)[i]) : ringUnder(word.glyphs[i], line.box, lineGrid));
                addSureRings(rings, word, boxes, gray);
            }
        }
    }
    for (std::size_t l = 0; l < lines.size(); ++l) {
        LineWords& line = lines[l];
        LazyLineHeights heights(line, lineShapes[l]);
        const InkGrid grid(lineShapes[l]);
        for (std::size_t w = 0; w < line.words.size(); ++w) {
            WordBox& word = line.words[w];
            const WordInk& ink = wordInk[l][w];
            QString settled = word.text;
            for (qsizetype at = 0; at < word.text.size(); ++at) {
                if (!doubted(word.text[at]))
                    continue;
                const auto index = static_cast<std::size_t>(at);
                const GlyphSight sight{line,
                                       word,
                                       at,
                                       ink.spelled ? &word.glyphs[index] : nullptr,
                                       ink.pieces ? std::optional<QRect>((*ink.pieces)[index]) : std::nullopt,
                                       ink.pieces ? &*ink.pieces : nullptr,
                                       gray,
                                       threshold,
                                       lineShapes[l],
                                       grid,
                                       heights,
                                       sure,
                                       rings,
                                       known,
                                       glyph,
                                       crisp};
                for (const Confusion& entry : table) {
                    if (!entry.read.contains(word.text[at]) || !weighed(sight.glyph, entry.witnesses) ||
                        !entry.context(sight) || (entry.ink && !entry.ink(sight)))
                        continue;
                    settled[at] = entry.meant;
                    break;
                }
            }
            word.text = settled;
        }
    }
}

QString withPipeElls(const QString& word, const KnownWord& known) {
    if (!known || !word.contains(u'|'))
        return word;
    // The letters and bars of the word, without the punctuation around them.
    qsizetype start = 0;
    qsizetype end = word.size();
    while (start < end && !word[start].isLetter() && word[start] != u'|')
        ++start;
    while (end > start && !word[end - 1].isLetter() && word[end - 1] != u'|')
        --end;
    QString core = word.mid(start, end - start);
    // A bar opening the word is a border or a pipe more often than a letter.
    if (core.isEmpty() || !core.front().isLetter())
        return word;
    for (const QChar c : core)
        if (!c.isLetter() && c != u'|')
            return word;
    core.replace(u'|', u'l');
    if (!known(core.toLower()))
        return word;
    return word.left(start) + core + word.mid(end);
}

QStringList withClockZeros(QStringList words) {
    static const QRegularExpression time(QStringLiteral("^(\\d)\\d:[0-5]\\d(:[0-5]\\d)?$"));
    static const QRegularExpression date(QStringLiteral("^((?:19|20)\\d\\d)-(\\d)\\d-(\\d)\\d$"));
    static const QRegularExpression dateOnly(QStringLiteral("^(?:19|20)\\d\\d-\\d\\d-\\d\\d$"));
    static const QRegularExpression day(QStringLiteral("^\\d{1,2}$"));
    static const QStringList months{"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const auto readForZero = [](QChar c) { return c == u'6' || c == u'8' || c == u'9'; };
    const QStringList read = words;
    for (qsizetype at = 0; at < words.size(); ++at) {
        QString& word = words[at];
        if (const QRegularExpressionMatch match = date.match(word); match.hasMatch()) {
            for (const int field : {2, 3})
                if (readForZero(match.captured(field).front()))
                    word[match.capturedStart(field)] = u'0';
            continue;
        }
        const QRegularExpressionMatch match = time.match(word);
        if (!match.hasMatch() || !readForZero(word.front()))
            continue;
        // A time is taken for one only beside a date, after "Jan 18" as `ls -l` and `date`
        // print it, or with its seconds: a score such as "98:54" stays.
        const bool afterDate = at >= 1 && dateOnly.match(read[at - 1]).hasMatch();
        const bool afterMonthDay = at >= 2 && day.match(read[at - 1]).hasMatch() && months.contains(read[at - 2]);
        if (match.hasCaptured(2) || afterDate || afterMonthDay)
            word[0] = u'0';
    }
    return words;
}

}  // namespace ZantrelReading

