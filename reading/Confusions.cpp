#include "reading/Confusions.h"

#include "reading/GlyphHoles.h"
#include "reading/GlyphInk.h"
#include "reading/LookAlikes.h"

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

}  // namespace

const std::vector<Confusion>& confusions() {
    static const std::vector<Confusion> table{
        {"zeros", u"689", u'0', anywhere, markedZero},
        {"zeros", u"689", u'0', clockField, nullptr},
        {"eights", u"35", u'8', anywhere, closedBowls},
        {"fives", u"$", u'5', headsFigure, keptWithinDigit},
        {"ones", u"7", u'1', inFigure, barlessTop},
    };
    return table;
}

bool weighed(const GlyphBox* glyph, QChar c) {
    return !glyph || glyph->choices.empty() ||
           std::any_of(glyph->choices.begin(), glyph->choices.end(),
                       [&](const Platform::Recognition::SymbolChoice& choice) { return choice.text == c; });
}

void settleConfusions(std::vector<LineWords>& lines, const QImage& gray, int threshold,
                      const std::vector<InkShape>& shapes) {
    const std::vector<Confusion>& table = confusions();
    const auto doubted = [&](QChar c) {
        return std::any_of(table.begin(), table.end(), [&](const Confusion& entry) { return entry.read.contains(c); });
    };
    const ShapeRows rows(shapes);
    for (LineWords& line : lines) {
        // Each line looks at its own ink only, so a dense page costs no more than its lines.
        std::vector<InkShape> lineShapes;
        for (const InkShape* shape : rows.across(line.box.top(), line.box.bottom()))
            lineShapes.push_back(*shape);
        for (WordBox& word : line.words) {
            if (std::none_of(word.text.begin(), word.text.end(), doubted))
                continue;
            const bool spelled = glyphsSpell(word) && word.glyphs.size() == static_cast<std::size_t>(word.text.size());
            const std::optional<std::vector<QRect>> pieces = characterShapes(word, lineShapes);
            QString settled = word.text;
            for (qsizetype at = 0; at < word.text.size(); ++at) {
                if (!doubted(word.text[at]))
                    continue;
                const auto index = static_cast<std::size_t>(at);
                const GlyphSight sight{line,  word,    at,        spelled ? &word.glyphs[index] : nullptr,
                                       pieces ? std::optional<QRect>((*pieces)[index]) : std::nullopt,
                                       gray,  threshold, lineShapes};
                for (const Confusion& entry : table) {
                    if (!entry.read.contains(word.text[at]) || !weighed(sight.glyph, entry.meant) ||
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
