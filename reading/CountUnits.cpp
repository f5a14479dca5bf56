#include "reading/CountUnits.h"

#include "reading/CharacterShapes.h"
#include "reading/GlyphInk.h"
#include "reading/Median.h"

#include <QHash>

#include <algorithm>
#include <optional>

namespace ZantrelReading {
namespace {

// A count is at most this many figures read as letters.
constexpr qsizetype longestCount = 2;

bool allDigits(const QString& text) {
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

bool allLetters(const QString& text) {
    return text.size() >= 2 && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); });
}

// How often each word of letters follows a word of figures on the page: its units.
QHash<QString, int> unitsAfterFigures(const std::vector<LineWords>& lines) {
    QHash<QString, int> units;
    for (const LineWords& line : lines)
        for (std::size_t w = 1; w < line.words.size(); ++w)
            if (allDigits(line.words[w - 1].text) && allLetters(line.words[w].text))
                ++units[line.words[w].text];
    return units;
}

// The figure the recognizer weighed most for a glyph; the glyph's own where it read one.
std::optional<QChar> weighedFigure(const GlyphBox& glyph) {
    if (glyph.text.size() == 1 && glyph.text.front().isDigit())
        return glyph.text.front();
    std::optional<QChar> best;
    float most = -1;
    for (const Platform::Recognition::SymbolChoice& choice : glyph.choices)
        if (choice.text.size() == 1 && choice.text.front().isDigit() && choice.confidence > most) {
            best = choice.text.front();
            most = choice.confidence;
        }
    return best;
}

// The word's ink parted where its count ends: the shapes left of the widest gap between
// them, when that gap is a space wide (`glyph` × 0.4 and twice the unit's own letter gaps)
// and as many shapes stand left of it as the count has characters.
std::optional<std::pair<QRectF, QRectF>> spaceAfterCount(const WordBox& word, qsizetype count,
                                                         const std::vector<InkShape>& shapes, double glyph) {
    const std::vector<QRect> ink = wordShapes(word, shapes);
    if (ink.size() <= static_cast<std::size_t>(count) + 1)
        return std::nullopt;
    const auto at = static_cast<std::size_t>(count);
    int countRight = ink[0].right();
    for (std::size_t i = 1; i < at; ++i)
        countRight = std::max(countRight, ink[i].right());
    const int gap = ink[at].left() - countRight;
    std::vector<int> letterGaps;
    for (std::size_t i = at + 1; i < ink.size(); ++i)
        letterGaps.push_back(ink[i].left() - ink[i - 1].right());
    const int usual = std::max(1, medianOf(std::move(letterGaps)));
    if (gap < 0.4 * glyph || gap < 2 * usual)
        return std::nullopt;
    const auto across = [&](int left, int right) { return QRectF(left, word.box.top(), right - left + 1, word.box.height()); };
    return std::pair{across(ink.front().left(), countRight), across(ink[at].left(), ink.back().right())};
}

}  // namespace

void separateCountsFromUnits(std::vector<LineWords>& lines, const std::vector<InkShape>& shapes, double glyph) {
    const QHash<QString, int> units = unitsAfterFigures(lines);
    if (units.isEmpty())
        return;
    for (LineWords& line : lines) {
        std::vector<WordBox> words;
        for (WordBox& word : line.words) {
            std::optional<std::pair<WordBox, WordBox>> parted;
            // Where a rule respelled the unit since ("pes" into "pcs"), each character still has its glyph.
            const std::optional<std::vector<const GlyphBox*>> read = glyphsOfCharacters(word);
            for (qsizetype count = 1; read && !parted && count <= longestCount && count < word.text.size(); ++count) {
                const QString unit = word.text.mid(count);
                // One line's unit proves nothing: the page shows it after figures twice.
                if (units.value(unit) < 2 || allDigits(word.text.left(count)))
                    continue;
                QString figures;
                for (qsizetype at = 0; at < count; ++at)
                    if (const std::optional<QChar> figure = weighedFigure(*(*read)[static_cast<std::size_t>(at)]))
                        figures += *figure;
                if (figures.size() != count)
                    continue;
                if (const auto boxes = spaceAfterCount(word, count, shapes, glyph)) {
                    const auto glyphs = [&](qsizetype from, qsizetype length) {
                        std::vector<GlyphBox> part;
                        for (qsizetype at = from; at < from + length; ++at)
                            part.push_back(*(*read)[static_cast<std::size_t>(at)]);
                        return part;
                    };
                    parted = std::pair{WordBox{figures, boxes->first, word.confidence, glyphs(0, count)},
                                       WordBox{unit, boxes->second, word.confidence, glyphs(count, unit.size())}};
                }
            }
            if (parted) {
                words.push_back(std::move(parted->first));
                words.push_back(std::move(parted->second));
            } else {
                words.push_back(std::move(word));
            }
        }
        line.words = std::move(words);
    }
}

}  // namespace ZantrelReading
