#include "reading/QuotePairs.h"

#include "reading/Apostrophes.h"
#include "reading/GlyphInk.h"
#include "reading/GlyphLooks.h"
#include "reading/InkGrid.h"

#include <cmath>
#include <optional>

namespace ZantrelReading {
namespace {

enum class Family { none, single, dual };

Family familyOf(QChar c) {
    if (c == u'\'' || c == QChar(0x2018) || c == QChar(0x2019))
        return Family::single;
    if (c == u'"' || c == QChar(0x201C) || c == QChar(0x201D))
        return Family::dual;
    return Family::none;
}

bool isStraight(QChar c) { return c == u'\'' || c == u'"'; }

// A run of marks of one family in a word, the marks of a Python docstring's """ too.
struct Run {
    qsizetype from = 0;
    qsizetype to = 0;  // one past the last mark
    Family family = Family::none;
    bool opening = false;
};

std::vector<Run> runsOf(const QString& text) {
    std::vector<Run> runs;
    for (qsizetype i = 0; i < text.size();) {
        const Family family = familyOf(text[i]);
        if (family == Family::none) {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < text.size() && familyOf(text[end]) == family)
            ++end;
        const bool letterBefore = i > 0 && text[i - 1].isLetterOrNumber();
        const bool letterAfter = end < text.size() && text[end].isLetterOrNumber();
        // Between letters it is an apostrophe, no quotation mark.
        if (!(letterBefore && letterAfter))
            runs.push_back({i, end, family, !letterBefore && end < text.size()});
        i = end;
    }
    return runs;
}

// The ink of the word's n-th quotation mark, found through the glyph the recognizer
// read as one; nothing when its glyphs do not hold as many marks as its text.
std::optional<QRect> markInk(const WordBox& word, qsizetype index, qsizetype marks,
                             const std::vector<InkShape>& shapes) {
    std::vector<const GlyphBox*> glyphs;
    for (const GlyphBox& glyph : word.glyphs)
        if (glyph.text.size() == 1 && familyOf(glyph.text.front()) != Family::none)
            glyphs.push_back(&glyph);
    if (static_cast<qsizetype>(glyphs.size()) != marks)
        return std::nullopt;
    const QRectF& box = glyphs[static_cast<std::size_t>(index)]->box;
    // The one shape of ink the glyph's box holds (one tick of a double mark is enough).
    const InkShape* found = nullptr;
    for (const InkShape& shape : shapes) {
        if (!box.contains(QRectF(shape.box).center()))
            continue;
        if (!found || shape.box.left() < found->box.left())
            found = &shape;
    }
    if (!found || found->box.height() > 1.2 * box.height() || found->box.height() < 3)
        return std::nullopt;
    return found->box;
}

// Where a mark's ink sits in its box: how far down its weight lies and how far its upper
// half stands right of its lower half, both in parts of its height.
struct MarkShape {
    double fall = 0;
    double lean = 0;
    int height = 0;
};

std::optional<MarkShape> shapeOf(const QImage& gray, const QRect& box) {
    const QRect area = box & gray.rect();
    if (area.height() < 3)
        return std::nullopt;
    const int middle = area.top() + area.height() / 2;
    double weight = 0, rows = 0;
    double upperWeight = 0, upperX = 0, lowerWeight = 0, lowerX = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const uchar* line = gray.constScanLine(y);
        for (int x = area.left(); x <= area.right(); ++x) {
            const double ink = 255 - line[x];
            weight += ink;
            rows += ink * (y - area.top() + 0.5);
            (y < middle ? upperWeight : lowerWeight) += ink;
            (y < middle ? upperX : lowerX) += ink * x;
        }
    }
    if (weight <= 0 || upperWeight <= 0 || lowerWeight <= 0)
        return std::nullopt;
    const double height = area.height();
    return MarkShape{rows / weight / height, (upperX / upperWeight - lowerX / lowerWeight) / height, area.height()};
}

// A typographic pair opens and closes with marks turned about (a "6" and a "9"); a
// typewriter pair with one mark twice. Nothing where the two are neither plainly.
std::optional<bool> sameMarks(const QImage& gray, const QRect& first, const QRect& last) {
    const std::optional<MarkShape> a = shapeOf(gray, first);
    const std::optional<MarkShape> b = shapeOf(gray, last);
    if (!a || !b || std::abs(a->height - b->height) > 1)
        return std::nullopt;
    const double fall = std::abs(a->fall - b->fall);
    const double lean = std::abs(a->lean - b->lean);
    if (fall < 0.05 && lean < 0.08)
        return true;
    if (fall > 0.1 || lean > 0.16)
        return false;
    return std::nullopt;
}

// The ink of a glyph the recognizer boxed: the shapes its box holds the middles of.
std::optional<QRect> glyphInk(const GlyphBox& glyph, const InkGrid& grid) {
    QRect ink;
    for (const InkShape* shape : grid.centredIn(glyph.box))
        ink |= shape->box;
    return ink.isEmpty() ? std::nullopt : std::optional(ink);
}

bool readSure(const GlyphBox& glyph) {
    constexpr float sure = 0.9f;
    return !glyph.choices.empty() && glyph.choices.front().confidence >= sure;
}

// Where a double mark stands: at a word's edge, or before the word's closing signs.
bool atQuotesPlace(const QString& text, qsizetype at) {
    const auto sign = [](QChar c) { return QStringView(u",:;)]}").contains(c); };
    qsizetype end = text.size();
    while (end > 0 && sign(text[end - 1]))
        --end;
    return at == 0 || at == end - 1;
}

// A fixed-width font draws one typewriter double quote wherever it stands: a glyph read as
// a typographic mark, or as a sign it looks like ("*", "\u2122"), whose ink looks like
// the page's sure typewriter quotes is one.
void settleTypewriterQuotes(std::vector<LineWords>& lines, const QImage& gray, const std::vector<InkShape>& shapes) {
    const InkGrid grid(shapes);
    SureLooks sure;
    for (const LineWords& line : lines)
        for (const WordBox& word : line.words)
            for (const GlyphBox& glyph : word.glyphs)
                if (glyph.text == QStringLiteral("\"") && readSure(glyph))
                    if (const std::optional<QRect> ink = glyphInk(glyph, grid); ink && gray.rect().contains(*ink))
                        sure.add(u'"', lookOf(gray, *ink));
    constexpr QStringView lookAlikes = u"\u201c\u201d*\u2122";
    for (LineWords& line : lines)
        for (WordBox& word : line.words) {
            if (!glyphsSpell(word) || word.glyphs.size() != static_cast<std::size_t>(word.text.size()))
                continue;
            for (qsizetype at = 0; at < word.text.size(); ++at) {
                if (!lookAlikes.contains(word.text[at]) || !atQuotesPlace(word.text, at))
                    continue;
                const std::optional<QRect> ink = glyphInk(word.glyphs[static_cast<std::size_t>(at)], grid);
                if (!ink || !gray.rect().contains(*ink))
                    continue;
                const Look look = lookOf(gray, *ink);
                const std::optional<Look> straight = sure.typical(u'"', look.height);
                // Glyphs of one face and size differ by their edges' shading alone.
                constexpr double sameGlyph = 0.1;
                if (straight && distance(look, *straight) <= sameGlyph)
                    word.text[at] = u'"';
            }
        }
}

}  // namespace

void settleQuotePairs(std::vector<LineWords>& lines, const QImage& gray, const std::vector<InkShape>& shapes,
                      bool fixedWidth) {
    if (fixedWidth)
        settleTypewriterQuotes(lines, gray, shapes);
    for (LineWords& line : lines) {
        struct Mark {
            WordBox* word;
            Run run;
            qsizetype index;  // of the run's first mark among the word's marks
            qsizetype marks;
        };
        std::vector<Mark> marks;
        for (WordBox& word : line.words) {
            qsizetype count = 0;
            for (const QChar c : word.text)
                count += familyOf(c) != Family::none ? 1 : 0;
            qsizetype seen = 0;
            qsizetype before = 0;
            for (const Run& run : runsOf(word.text)) {
                for (; before < run.from; ++before)
                    seen += familyOf(word.text[before]) != Family::none ? 1 : 0;
                marks.push_back({&word, run, seen, count});
            }
        }
        std::optional<std::size_t> open;
        for (std::size_t i = 0; i < marks.size(); ++i) {
            if (marks[i].run.opening) {
                open = i;
                continue;
            }
            if (!open || marks[*open].run.family != marks[i].run.family) {
                open.reset();
                continue;
            }
            Mark& first = marks[*open];
            Mark& last = marks[i];
            open.reset();
            bool straight = false, curly = false;
            for (const Mark* mark : {&first, &last})
                for (qsizetype k = mark->run.from; k < mark->run.to; ++k)
                    (isStraight(mark->word->text[k]) ? straight : curly) = true;
            // A fixed-width font draws its typewriter quotes as upright ticks, so there a
            // typographic pair is held to its ink as well.
            if (!curly || (!straight && !fixedWidth))
                continue;
            std::optional<bool> leaning;
            bool agreed = true;
            std::vector<QRect> inks;
            for (const Mark* mark : {&first, &last}) {
                const std::optional<QRect> ink = markInk(*mark->word, mark->index, mark->marks, shapes);
                if (!ink) {
                    agreed = false;
                    break;
                }
                inks.push_back(*ink);
                const bool leans = isCurlyMark(gray, *ink);
                if (leaning && *leaning != leans)
                    agreed = false;
                leaning = leans;
            }
            // A fixed-width font's typewriter marks may taper like a comma: there one mark
            // drawn twice is the surer sign.
            if (fixedWidth && inks.size() == 2 && sameMarks(gray, inks[0], inks[1]).value_or(false)) {
                agreed = true;
                leaning = false;
            }
            if (!agreed || !leaning || (!straight && *leaning))
                continue;
            const bool dual = first.run.family == Family::dual;
            const QChar opening = *leaning ? QChar(dual ? 0x201C : 0x2018) : QChar(dual ? u'"' : u'\'');
            const QChar closing = *leaning ? QChar(dual ? 0x201D : 0x2019) : opening;
            for (qsizetype k = first.run.from; k < first.run.to; ++k)
                first.word->text[k] = opening;
            for (qsizetype k = last.run.from; k < last.run.to; ++k)
                last.word->text[k] = closing;
        }
    }
}

}  // namespace ZantrelReading
