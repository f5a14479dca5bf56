#include "reading/LostSpaces.h"

#include "reading/CharacterShapes.h"
#include "reading/GlyphInk.h"
#include "reading/InkGrid.h"
#include "reading/Median.h"

#include <QRegularExpression>

#include <algorithm>
#include <optional>
#include <utility>

namespace ZantrelReading {

namespace {

// Figures share one width, so their ink stands at an even pitch inside a group ("5918557"),
// even a narrow "1" centred in its cell; a space between groups stretches one pitch and
// widens one gap. Only a word of figures alone, long enough to tell the usual from the odd.
struct FigurePitch {
    double pitch;
    int gap;
};

std::optional<FigurePitch> usualFigurePitch(const QString& text, const std::vector<QRect>& ink) {
    if (text.size() < 4 || !std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); }))
        return std::nullopt;
    std::vector<double> pitches;
    std::vector<int> gaps;
    for (std::size_t i = 1; i < ink.size(); ++i) {
        pitches.push_back(QRectF(ink[i]).center().x() - QRectF(ink[i - 1]).center().x());
        gaps.push_back(ink[i].left() - ink[i - 1].right());
    }
    return FigurePitch{medianOf(std::move(pitches)), std::max(1, medianOf(std::move(gaps)))};
}

// The middle gap between a word's characters' ink, at least a pixel.
int usualCharacterGap(const std::vector<QRect>& ink) {
    std::vector<int> gaps;
    for (std::size_t i = 1; i < ink.size(); ++i)
        gaps.push_back(ink[i].left() - ink[i - 1].right());
    if (gaps.empty())
        return 1;
    return std::max(1, medianOf(std::move(gaps)));
}

// A figure and a unit after it ("10pcs", "38.0MB"): the unit's own letters measure how close
// letters stand, figures sitting in cells as wide as their widest ("1" stands as far from the
// next figure as a space would). Nothing for any other word: in a hash or a name ("2b3cc7f",
// "nvme0n1p2") letters and figures mix at a fixed width.
std::optional<int> unitLetterGap(const QString& text, const std::vector<QRect>& ink) {
    static const QRegularExpression figureAndUnit(QStringLiteral("^\\d+(?:[.,]\\d+)?\\p{L}{2,}$"));
    if (!figureAndUnit.match(text).hasMatch())
        return std::nullopt;
    std::vector<int> gaps;
    for (std::size_t i = 1; i < ink.size(); ++i)
        if (text[static_cast<qsizetype>(i) - 1].isLetter() && text[static_cast<qsizetype>(i)].isLetter())
            gaps.push_back(ink[i].left() - ink[i - 1].right());
    return std::max(1, medianOf(std::move(gaps)));
}

bool isPointLike(QChar c) { return c == u'.' || c == u',' || c == u':' || c == u';'; }

// The recognizer's box for a word can reach over its neighbour's figures ("10" and a
// selected "11" beside "12") and over slivers of the line above. Where the whole box
// does not spell the word, its characters are sought again within its neighbours and
// the height of the line's words of a usual height.
WordBox withinNeighbours(const LineWords& line, std::size_t at, double glyph) {
    WordBox word = line.words[at];
    QRectF& box = word.box;
    if (at + 1 < line.words.size() && line.words[at + 1].box.left() < box.right())
        box.setRight(std::max(box.left(), line.words[at + 1].box.left()));
    if (at > 0 && line.words[at - 1].box.right() > box.left())
        box.setLeft(std::min(box.right(), line.words[at - 1].box.right()));
    if (box.height() <= 1.5 * glyph)
        return word;
    std::optional<std::pair<double, double>> usual;
    for (const WordBox& other : line.words) {
        if (other.box.height() > 1.5 * glyph)
            continue;
        usual = usual ? std::pair{std::min(usual->first, other.box.top()), std::max(usual->second, other.box.bottom())}
                      : std::pair{other.box.top(), other.box.bottom()};
    }
    if (usual && usual->first < box.bottom() && usual->second > box.top()) {
        box.setTop(std::max(box.top(), usual->first));
        box.setBottom(std::min(box.bottom(), usual->second));
    }
    return word;
}

// The glyphs of the characters [from, from + count) of a word whose glyphs spell it one by
// one, so that a part split off keeps what the recognizer weighed for its characters.
std::vector<GlyphBox> glyphsOf(const WordBox& word, qsizetype from, qsizetype count) {
    if (word.glyphs.size() != static_cast<std::size_t>(word.text.size()) || !glyphsSpell(word))
        return {};
    const auto first = word.glyphs.begin() + from;
    return {first, first + count};
}

// A unit's small letters can touch at a small size ("pcs"), so the word's characters are
// not one shape each; its figures still are, and the space after them shows between the
// shapes: "12pcs" is "12" and "pcs" where the gap after the figures is a space's width
// and twice the gaps between the other shapes.
std::optional<std::pair<WordBox, WordBox>> figureApartFromUnit(const WordBox& word, const InkGrid& shapes,
                                                                double glyph) {
    const qsizetype figures = std::find_if(word.text.begin(), word.text.end(), [](QChar c) { return !c.isDigit(); }) -
                              word.text.begin();
    if (figures == 0 || figures == word.text.size() ||
        !std::all_of(word.text.begin() + figures, word.text.end(), [](QChar c) { return c.isLetter(); }))
        return std::nullopt;
    const std::vector<QRect> ink = wordShapes(word, shapes);
    const auto at = static_cast<std::size_t>(figures);
    if (ink.size() <= at || ink.size() > static_cast<std::size_t>(word.text.size()))
        return std::nullopt;
    std::vector<int> otherGaps;
    for (std::size_t i = 1; i < ink.size(); ++i)
        if (i != at)
            otherGaps.push_back(ink[i].left() - ink[i - 1].right());
    const int usualGap = otherGaps.empty() ? 1 : std::max(1, medianOf(std::move(otherGaps)));
    const int gap = ink[at].left() - ink[at - 1].right();
    if (gap < 0.4 * glyph || gap < 2 * usualGap)
        return std::nullopt;
    const auto across = [&](int left, int right) {
        return QRectF(left, word.box.top(), right - left + 1, word.box.height());
    };
    const qsizetype letters = word.text.size() - figures;
    return std::pair{WordBox{word.text.left(figures), across(ink.front().left(), ink[at - 1].right()), word.confidence,
                             glyphsOf(word, 0, figures)},
                     WordBox{word.text.mid(figures), across(ink[at].left(), ink.back().right()), word.confidence,
                             glyphsOf(word, figures, letters)}};
}

using WordInks = std::vector<std::optional<std::vector<QRect>>>;

// Each word's characters' ink, where it parts as they do.
WordInks lineCharacterShapes(const LineWords& line, const InkGrid& shapes, double glyph) {
    WordInks inks;
    inks.reserve(line.words.size());
    for (std::size_t at = 0; at < line.words.size(); ++at) {
        const WordBox& word = line.words[at];
        std::optional<std::vector<QRect>> ink = word.text.size() >= 2 ? characterShapes(word, shapes) : std::nullopt;
        if (!ink && word.text.size() >= 2)
            ink = characterShapes(withinNeighbours(line, at, glyph), shapes);
        inks.push_back(std::move(ink));
    }
    return inks;
}

// The middle gap between the characters of the lines' words: what a word too short to
// measure its own ("3x") is measured by.
std::optional<int> usualLetterGap(const std::vector<WordInks>& lines) {
    std::vector<int> gaps;
    for (const WordInks& inks : lines)
        for (const std::optional<std::vector<QRect>>& ink : inks)
            for (std::size_t i = 1; ink && i < ink->size(); ++i)
                gaps.push_back((*ink)[i].left() - (*ink)[i - 1].right());
    if (gaps.size() < 3)
        return std::nullopt;
    return std::max(1, medianOf(std::move(gaps)));
}

}  // namespace

void restoreLostSpaces(std::vector<LineWords>& lines, const std::vector<InkShape>& bandShapes, double glyph) {
    const InkGrid shapes(bandShapes);
    std::vector<WordInks> inks;
    inks.reserve(lines.size());
    for (const LineWords& line : lines)
        inks.push_back(lineCharacterShapes(line, shapes, glyph));
    const std::optional<int> letterGap = usualLetterGap(inks);
    for (std::size_t l = 0; l < lines.size(); ++l) {
        LineWords& line = lines[l];
        std::vector<WordBox> split;
        for (std::size_t at = 0; at < line.words.size(); ++at) {
            const WordBox& word = line.words[at];
            const std::optional<std::vector<QRect>>& ink = inks[l][at];
            if (!ink) {
                if (const auto parts = word.text.size() >= 2 ? figureApartFromUnit(word, shapes, glyph) : std::nullopt) {
                    split.push_back(parts->first);
                    split.push_back(parts->second);
                } else {
                    split.push_back(word);
                }
                continue;
            }
            // The parts keep the word's height.
            const auto across = [&](const QRect& ink) {
                return QRectF(ink.left(), word.box.top(), ink.width(), word.box.height());
            };
            const std::optional<FigurePitch> figures = usualFigurePitch(word.text, *ink);
            // One gap measures nothing but itself. A point, and a narrow "1" beside it in a
            // wide cell, stand further from their neighbours than letters do ("1.4 MB"): the
            // lines' letters measure such a word too.
            const bool pointed = std::any_of(word.text.begin(), word.text.end(), isPointLike);
            const int usualGap = ink->size() < 3 && letterGap ? *letterGap
                                 : pointed && letterGap    ? std::min(usualCharacterGap(*ink), *letterGap)
                                                           : usualCharacterGap(*ink);
            const int unitGap = std::min(usualGap, unitLetterGap(word.text, *ink).value_or(usualGap));
            qsizetype partStart = 0;
            const auto closed = [&](WordBox part) {
                part.glyphs = glyphsOf(word, partStart, part.text.size());
                return part;
            };
            WordBox part{QString(word.text.front()), across((*ink)[0]), word.confidence};
            for (qsizetype i = 1; i < word.text.size(); ++i) {
                const QRect& previous = (*ink)[static_cast<std::size_t>(i - 1)];
                const QRect& next = (*ink)[static_cast<std::size_t>(i)];
                // A prompt's sign stuck to the command ("$ls"); a link's "/" or a word's
                // letters keep their word whatever the gap.
                const bool sign = QStringView(u"$#%>").contains(word.text[i - 1]) && word.text[i].isLetterOrNumber();
                const int gap = next.left() - previous.right();
                const bool groups =
                    figures && QRectF(next).center().x() - QRectF(previous).center().x() >= figures->pitch + 0.28 * glyph &&
                    gap >= 1.8 * figures->gap;
                // A figure and its unit a space apart ("18.4 kB", "7 items"), measured by the
                // unit's own letters. A unit holds no figure: a hash's narrow "1" stands as wide
                // of the letter after it ("1ecd79d79ef3").
                const bool unit = word.text[i - 1].isDigit() && word.text[i].isLetter() && gap >= 0.4 * glyph &&
                                  gap >= 2 * unitGap &&
                                  std::none_of(word.text.begin() + i, word.text.end(), [](QChar c) { return c.isDigit(); });
                // Numbers a cell or more apart, as a month's days stand in a terminal
                // ("1  2  3" read "123"): no figure stands that far from the next in one.
                const bool numbers = word.text[i - 1].isDigit() && word.text[i].isDigit() && gap >= 0.85 * glyph;
                if ((sign && gap >= 0.85 * glyph) || groups || unit || numbers) {
                    split.push_back(closed(part));
                    partStart = i;
                    part = WordBox{QString(), across(next), word.confidence};
                }
                part.text += word.text[i];
                part.box = part.box.united(across(next));
            }
            if (part.text.size() == word.text.size()) {
                split.push_back(word);
                continue;
            }
            split.push_back(closed(part));
        }
        line.words = std::move(split);
    }
}

}  // namespace ZantrelReading
