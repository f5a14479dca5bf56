#include "reading/Confusions.h"

#include "reading/GlyphHoles.h"
#include "reading/GlyphLooks.h"
#include "reading/GlyphInk.h"
#include "reading/CharacterShapes.h"
#include "reading/MonospaceSpacing.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cmath>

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

bool inFigure(const GlyphSight& sight) { return isFigure(sight.word.text); }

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

// Small, the mark runs into the ring and splits the ground inside it in two, one hole over
// the other; a "6" or a "9" closes one hole, and a "6" whose hook runs into its bowl a
// sliver over it, not a second hole like the first.
bool splitRing(const GlyphSight& sight) {
    const std::optional<GlyphInk> ink = sight.glyph ? inkOf(*sight.glyph, sight.line.box, sight.shapes) : std::nullopt;
    if (!ink)
        return false;
    const QRect box(static_cast<int>(ink->left), static_cast<int>(ink->top), static_cast<int>(ink->width),
                    static_cast<int>(ink->bottom - ink->top));
    const std::optional<GlyphCells> cells = glyphCells(sight.gray, sight.threshold, box);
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

bool markedZero(const GlyphSight& sight) { return splitRing(sight) || dottedRing(sight); }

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

// --- eights: a light, thin "8" read as the half of its outline the recognizer saw.

bool closedBowls(const GlyphSight& sight) {
    // An "8" draws its top bowl smaller than its bottom one, not a speck beside it.
    const std::optional<GlyphCells> cells = sight.ink ? glyphCells(sight.gray, sight.threshold, *sight.ink) : std::nullopt;
    return cells && closesStackedHoles(*cells, 4);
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

// --- ones: an italic "1" leans and has a flag at its top, read "7".

// A "7" has a bar across its whole top; a "1" its stem's end with the start of its flag,
// two thirds of it at most. Fewer rows than ten blur a bar into the rows below it.
bool barlessTop(const GlyphSight& sight) {
    if (!sight.ink)
        return false;
    const QRect& box = *sight.ink;
    if (box.height() < 10 || box != (box & sight.gray.rect()) || box.width() < 3)
        return false;
    int widest = 0;
    for (int y = box.top(); y < box.top() + 2; ++y) {
        std::optional<int> left, right;
        for (int x = box.left(); x <= box.right(); ++x)
            if (sight.gray.constScanLine(y)[x] < sight.threshold) {
                left = left.value_or(x);
                right = x;
            }
        if (left)
            widest = std::max(widest, *right - *left + 1);
    }
    return widest < 0.75 * box.width();
}

// --- points: a bitmap font's point, a small square on the baseline, read as "," and its
// colon as ";". A comma's or semicolon's tail reaches below the figures beside it.

bool betweenDigits(const GlyphSight& sight) {
    const QString& text = sight.word.text;
    return sight.at > 0 && sight.at + 1 < text.size() && text[sight.at - 1].isDigit() && text[sight.at + 1].isDigit();
}

bool noTail(const GlyphSight& sight) {
    if (!sight.ink)
        return false;
    std::optional<int> baseline;
    int height = 0;
    for (qsizetype i = 0; i < sight.word.text.size(); ++i) {
        if (!sight.word.text[i].isDigit())
            continue;
        const QRect& digit = (*sight.pieces)[static_cast<std::size_t>(i)];
        baseline = std::max(baseline.value_or(0), digit.bottom());
        height = std::max(height, digit.height());
    }
    // A point drawn as a small cross can end a pixel lower than the figures; it is no taller
    // than wide, where a tail makes a comma taller.
    const QRect& mark = *sight.ink;
    return baseline && mark.bottom() <= *baseline + std::max(1, height / 10) && mark.height() <= mark.width();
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

// The runs of ink in row `y` within `box`, left to right.
std::vector<std::pair<int, int>> rowRuns(const GlyphSight& sight, const QRect& box, int y) {
    std::vector<std::pair<int, int>> runs;
    for (int x = box.left(); x <= box.right(); ++x) {
        if (sight.gray.constScanLine(y)[x] >= sight.threshold)
            continue;
        if (!runs.empty() && runs.back().second == x - 1)
            runs.back().second = x;
        else
            runs.emplace_back(x, x);
    }
    return runs;
}

// "≠": two bars of the sign's width crossed by one slash that reaches past both. A "#"
// has two strokes between its bars and above and below them.
bool slashThroughBars(const GlyphSight& sight) {
    const std::vector<QRect> stack = stackOf(sight);
    if (stack.size() != 1)
        return false;
    const QRect& sign = stack.front();
    if (sign.height() < 7 || sign.width() < 5 || sign != (sign & sight.gray.rect()))
        return false;
    // Each row: 'b' a bar, 's' the slash alone, anything else rules the sign out.
    QString rows;
    for (int y = sign.top(); y <= sign.bottom(); ++y) {
        const auto runs = rowRuns(sight, sign, y);
        if (runs.size() == 1 && runs[0].second - runs[0].first + 1 >= 0.7 * sign.width())
            rows += u'b';
        else if (runs.size() == 1 && runs[0].second - runs[0].first + 1 <= 0.45 * sign.width())
            rows += u's';
        else
            return false;
    }
    static const QRegularExpression twoBars(QStringLiteral("^s+b+s+b+s+$"));
    return twoBars.match(rows).hasMatch();
}

// Where a sign over a flat bar of its width starts at its top, as a share of its width from
// the left: "≤" at its right, "≥" at its left, "±" in its middle. Small or blurred, the
// sign and the bar run into one piece whose last row spans it whole and whose first a
// part only; apart, the bar lies flat and close under the sign.
std::optional<double> signOverBar(const GlyphSight& sight) {
    const std::vector<QRect> stack = stackOf(sight);
    if (stack.empty() || stack.size() > 2 || (stack.size() == 2 && !flatBarUnder(stack[1], stack[0])))
        return std::nullopt;
    const QRect& sign = stack[0];
    if (sign.height() < 5 || sign.width() < 4 || sign != (sign & sight.gray.rect()))
        return std::nullopt;
    const auto top = rowSpan(sight, sign, sign.top());
    const auto bottom = rowSpan(sight, sign, sign.bottom());
    if (!top || top->second - top->first + 1 > 0.45 * sign.width() ||
        (stack.size() == 1 && (!bottom || bottom->second - bottom->first + 1 < 0.8 * sign.width())))
        return std::nullopt;
    return ((top->first + top->second) / 2.0 - sign.left()) / std::max(1, sign.width() - 1);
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

// The line's baseline and x-height. A line of figures and signs has no small letters to
// measure: its figures' height stands for theirs.
std::optional<LineHeights> heightsOf(const GlyphSight& sight) {
    std::optional<LineHeights> heights = sight.heights.get();
    if (!heights)
        if ((heights = tallHeights(sight.line, sight.shapes)) && heights->capHeight)
            heights->xHeight = 0.7 * *heights->capHeight;
    return heights && heights->xHeight > 0 ? heights : std::nullopt;
}

// "²": a small figure whose ink ends well above the line's baseline.
bool raised(const GlyphSight& sight) {
    const std::optional<GlyphInk> ink = sight.glyph ? inkOf(*sight.glyph, sight.line.box, sight.shapes) : std::nullopt;
    if (!ink || ink->bottom - ink->top > 0.6 * sight.line.box.height())
        return false;
    const std::optional<LineHeights> heights = heightsOf(sight);
    return heights && heights->xHeight > 0 && ink->bottom <= heights->baseline - 0.4 * heights->xHeight &&
           ink->bottom - ink->top <= 1.1 * heights->xHeight;
}

// "µ": a "u" whose left stem runs down below the baseline.
bool tailedU(const GlyphSight& sight) {
    const std::optional<GlyphInk> ink = sight.glyph ? inkOf(*sight.glyph, sight.line.box, sight.shapes) : std::nullopt;
    if (!ink)
        return false;
    const QRect box(static_cast<int>(ink->left), static_cast<int>(ink->top), static_cast<int>(ink->width),
                    static_cast<int>(ink->bottom - ink->top));
    const std::optional<GlyphCells> cells = glyphCells(sight.gray, sight.threshold, box);
    if (!cells || !holesOf(*cells).empty())
        return false;
    const std::optional<LineHeights> heights = heightsOf(sight);
    return heights && ink->bottom >= heights->baseline + 0.25 * heights->xHeight &&
           ink->top >= heights->baseline - 1.2 * heights->xHeight;
}

// "–" between figures ("pages 80–73"): about as wide as a figure, where a hyphen is half as
// wide or less, in fixed-width fonts too.
bool inRange(const GlyphSight& sight) {
    static const QRegularExpression range(QStringLiteral("^\\d+-\\d+$"));
    return range.match(sight.word.text).hasMatch();
}

bool digitWide(const GlyphSight& sight) {
    if (!sight.ink || sight.ink->height() * 2 > sight.ink->width())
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

constexpr QStringView alikeFigures = u"0689";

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
        {"eights", u"35", u'8', u"8", anywhere, closedBowls},
        {"fives", u"$", u'5', u"5", headsFigure, keptWithinDigit},
        {"ones", u"7", u'1', u"1", inFigure, barlessTop},
        {"points", u",", u'.', u".", betweenDigits, noTail},
        {"points", u";", u':', u":", betweenDigits, noTail},
        {"relations", u"<", u'\u2264', u"", anywhere, barUnderLeftChevron},
        {"relations", u">", u'\u2265', u"", anywhere, barUnderRightChevron},
        {"relations", u"2", u'\u2265', u">=", anywhere, barUnderRightChevron},
        {"relations", u"=", u'\u2264', u"<", anywhere, barUnderLeftChevron},
        {"relations", u"=", u'\u2265', u">", anywhere, barUnderRightChevron},
        {"relations", u"#", u'\u2260', u"", anywhere, slashThroughBars},
        {"signs", u"+#", u'\u00b1', u"", anywhere, barUnderCross},
        {"signs", u"+", u'\u00f7', u"", anywhere, dotsAboutBar},
        {"powers", u"2?", u'\u00b2', u"2", anywhere, raised},
        {"powers", u"38", u'\u00b3', u"3", anywhere, raised},
        {"micro", u"uU", u'\u00b5', u"", anywhere, tailedU},
        {"dashes", u"-", u'\u2013', u"", inRange, digitWide},
        {"ells", u"|", u'l', u"", spellsKnownWord, nullptr},
        {"ells", u"I", u'l', u"l", secondOfTwoIs, nullptr},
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
                      const std::vector<InkShape>& shapes, const KnownWord& known, double glyph) {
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
    for (const LineWords& line : lines) {
        lineShapes.emplace_back();
        for (const InkShape* shape : rows.across(line.box.top(), line.box.bottom()))
            lineShapes.back().push_back(*shape);
        wordInk.emplace_back();
        for (const WordBox& word : line.words) {
            WordInk& ink = wordInk.back().emplace_back();
            const auto alike = [](QChar c) { return alikeFigures.contains(c); };
            if (std::none_of(word.text.begin(), word.text.end(), doubted) &&
                std::none_of(word.text.begin(), word.text.end(), alike))
                continue;
            ink.spelled = glyphsSpell(word) && word.glyphs.size() == static_cast<std::size_t>(word.text.size());
            ink.pieces = characterShapes(word, lineShapes.back());
            if (ink.spelled && ink.pieces)
                addSureFigures(sure, word, *ink.pieces, gray);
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
                                       known,
                                       glyph};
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
