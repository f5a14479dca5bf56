#include "reading/SizeUnits.h"

#include "reading/CharacterShapes.h"
#include "reading/GlyphInk.h"
#include "reading/GlyphLooks.h"

#include <QRegularExpression>

#include <algorithm>
#include <optional>

namespace ZantrelReading {
namespace {

// The letters a size ends in: kilo to exa.
constexpr QStringView unitLetters = u"KMGTPE";

bool isSize(const QString& text) {
    static const QRegularExpression size(QStringLiteral("^\\d+(?:[.,]\\d+)?[KMGTPE]$"));
    return size.match(text).hasMatch();
}

// A figure whose last digit may be a unit letter misread: figures before it.
bool isBareFigure(const QString& text) {
    static const QRegularExpression figure(QStringLiteral("^\\d+(?:[.,]\\d+)?\\d$"));
    return figure.match(text).hasMatch();
}

// A word of figures the lines' looks are gathered from, with the ink of each character.
struct FigureWord {
    std::size_t line = 0;
    std::size_t word = 0;
    std::vector<QRect> pieces;
};

// The nearest of the page's looks of `characters`, and its distance; nothing where the
// page shows none about as tall.
std::optional<std::pair<QChar, double>> nearest(const SureLooks& looks, QStringView characters, const Look& look) {
    std::optional<std::pair<QChar, double>> best;
    for (const QChar c : characters)
        if (const std::optional<Look> typical = looks.typical(c, look.height)) {
            const double apart = distance(look, *typical);
            if (!best || apart < best->second)
                best = std::pair(c, apart);
        }
    return best;
}

}  // namespace

void restoreSizeUnits(std::vector<LineWords>& lines, const QImage& gray, int threshold,
                      const std::vector<InkShape>& shapes) {
    // The ink of each figure word, line by line off the shapes across its rows only.
    const ShapeRows rows(shapes);
    std::vector<FigureWord> figures;
    std::vector<bool> linesWithSizes(lines.size(), false);
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const LineWords& line = lines[l];
        std::vector<InkShape> lineShapes;
        for (std::size_t w = 0; w < line.words.size(); ++w) {
            const QString& text = line.words[w].text;
            const bool size = isSize(text);
            if (!size && !isBareFigure(text))
                continue;
            linesWithSizes[l] = linesWithSizes[l] || size;
            if (lineShapes.empty())
                for (const InkShape* shape : rows.across(line.box.top(), line.box.bottom()))
                    lineShapes.push_back(*shape);
            std::optional<std::vector<QRect>> pieces = characterShapes(line.words[w], lineShapes, gray, threshold);
            if (pieces && std::all_of(pieces->begin(), pieces->end(), [&](const QRect& piece) {
                    return gray.rect().contains(piece);
                }))
                figures.push_back({l, w, std::move(*pieces)});
        }
    }
    // The page's unit letters, and its digits apart from those in doubt: a bare figure's
    // last.
    SureLooks units;
    SureLooks digits;
    for (const FigureWord& figure : figures) {
        const QString& text = lines[figure.line].words[figure.word].text;
        const bool size = isSize(text);
        for (qsizetype at = 0; at < text.size(); ++at) {
            const Look look = lookOf(gray, figure.pieces[static_cast<std::size_t>(at)]);
            if (text[at].isDigit() && (size || at + 1 < text.size()))
                digits.add(text[at], look);
            else if (size && at + 1 == text.size())
                units.add(text[at], look);
        }
    }
    // Much nearer the unit than the digit read, or than any digit where the page shows none
    // of that one.
    constexpr double clearlyNearer = 0.75;
    for (const FigureWord& figure : figures) {
        if (!linesWithSizes[figure.line])
            continue;
        QString& text = lines[figure.line].words[figure.word].text;
        if (!isBareFigure(text))
            continue;
        const Look look = lookOf(gray, figure.pieces.back());
        const std::optional<std::pair<QChar, double>> unit = nearest(units, unitLetters, look);
        if (!unit)
            continue;
        const QChar read = text.back();
        const std::optional<Look> asRead = digits.typical(read, look.height);
        const std::optional<std::pair<QChar, double>> digit =
            asRead ? std::optional(std::pair(read, distance(look, *asRead))) : nearest(digits, u"0123456789", look);
        if (digit && unit->second < clearlyNearer * digit->second)
            text.back() = unit->first;
    }
}

}  // namespace ZantrelReading
