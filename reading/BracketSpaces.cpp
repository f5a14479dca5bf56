#include "reading/BracketSpaces.h"

#include "reading/CharacterShapes.h"
#include "reading/InkGrid.h"
#include "reading/Median.h"
#include "reading/MonospaceSpacing.h"

#include <algorithm>
#include <cmath>

namespace ZantrelReading {
namespace {

// A fixed-width font centres a bracket in its cell, a little under half a glyph from the
// letter before it; a space sets it further apart, and well apart from the word's letters.
constexpr double spaceOfGlyph = 0.6;
constexpr double spaceOfLetterGap = 1.8;

bool opens(QChar c) { return c == u'(' || c == u'['; }

// The usual gap between the word's neighbouring characters, brackets left out.
std::optional<int> usualGap(const QString& text, const std::vector<QRect>& ink) {
    std::vector<int> gaps;
    for (std::size_t i = 1; i < ink.size(); ++i)
        if (!opens(text[static_cast<qsizetype>(i)]))
            gaps.push_back(std::max(1, ink[i].left() - ink[i - 1].right()));
    if (gaps.size() < 2)
        return std::nullopt;
    return medianOf(std::move(gaps));
}

// Signs that stand between operands, set apart by spaces in running text. A hyphen is left
// out: it joins words.
bool isSign(QChar c) { return QStringView(u"+=<>\u00b1\u00d7\u00f7\u2212\u2013\u2014\u2260\u2264\u2265\u2248\u00b7").contains(c); }

// What a sign stands a space from: a letter, a figure, or what closes one ("(a + b) × 2",
// "89% ± 4%"). Two signs side by side ("->", "<=") are one operator.
bool isOperand(QChar c) { return c.isLetterOrNumber() || QStringView(u")]}%\u00b0'\"").contains(c); }

// Operators take wider side bearings than letters (DejaVu's "+" about a quarter of a glyph
// on each side); a space adds half a glyph or more even in tight faces.
constexpr double signSpaceOfGlyph = 0.45;

// The ink of each glyph of the word: the shapes whose middles lie in its columns, nearest
// its middle where two glyphs' boxes overlap. Nothing for a glyph without ink of its own.
std::optional<std::vector<QRect>> glyphInk(const WordBox& word, const InkGrid& grid) {
    std::vector<QRect> ink(word.glyphs.size());
    for (const InkShape* inside : grid.centredIn(word.box.adjusted(-1, -1, 1, 1))) {
        const QRect& shape = inside->box;
        const double middle = QRectF(shape).center().x();
        std::optional<std::size_t> nearest;
        for (std::size_t g = 0; g < word.glyphs.size(); ++g) {
            const QRectF& box = word.glyphs[g].box;
            if (middle < box.left() || middle > box.right())
                continue;
            if (!nearest || std::abs(box.center().x() - middle) <
                                std::abs(word.glyphs[*nearest].box.center().x() - middle))
                nearest = g;
        }
        if (nearest)
            ink[*nearest] = ink[*nearest].united(shape);
    }
    if (std::any_of(ink.begin(), ink.end(), [](const QRect& box) { return box.isNull(); }))
        return std::nullopt;
    return ink;
}

// Where the word is to be split: beside each sign between operands that stands a space
// from what is on either side of it. A sign spaced on one side only ("Ctrl+ N") or beside
// a mark ("Ctrl+,") is kept where it is.
std::vector<qsizetype> cutsBesideSigns(const QString& text, const std::vector<QRect>& ink, double glyph) {
    std::vector<int> letterGaps;
    for (std::size_t i = 1; i < ink.size(); ++i)
        if (!isSign(text[static_cast<qsizetype>(i)]) && !isSign(text[static_cast<qsizetype>(i) - 1]))
            letterGaps.push_back(std::max(1, ink[i].left() - ink[i - 1].right()));
    // 0 where the word has too few letters to tell.
    const int usual = letterGaps.size() >= 2 ? medianOf(std::move(letterGaps)) : 0;
    // Whether a space stands before the glyph at `i`; the word's ends stand apart already.
    const auto spaced = [&](std::size_t i) {
        if (i == 0 || i == ink.size())
            return true;
        const int gap = ink[i].left() - ink[i - 1].right();
        return gap >= signSpaceOfGlyph * glyph && (usual == 0 || gap >= spaceOfLetterGap * usual);
    };
    std::vector<qsizetype> cuts;
    for (std::size_t i = 0; i < ink.size(); ++i) {
        const auto at = static_cast<qsizetype>(i);
        const bool betweenOperands =
            (at == 0 || isOperand(text[at - 1])) && (at + 1 == text.size() || isOperand(text[at + 1]));
        if (!isSign(text[at]) || !betweenOperands || !spaced(i) || !spaced(i + 1))
            continue;
        if (at > 0 && (cuts.empty() || cuts.back() != at))
            cuts.push_back(at);
        if (at + 1 < text.size())
            cuts.push_back(at + 1);
    }
    return cuts;
}

}  // namespace

void restoreSpacesBesideSigns(std::vector<LineWords>& lines, const std::vector<InkShape>& shapes, double glyph) {
    if (glyph <= 0)
        return;
    const InkGrid grid(shapes);
    for (LineWords& line : lines) {
        const bool anySign = std::any_of(line.words.begin(), line.words.end(), [](const WordBox& word) {
            return word.text.size() > 1 && std::any_of(word.text.begin(), word.text.end(), isSign);
        });
        if (!anySign || fixedCellWidth(line, grid))
            continue;
        std::vector<WordBox> split;
        for (const WordBox& word : line.words) {
            const bool spelled = word.glyphs.size() == static_cast<std::size_t>(word.text.size());
            const bool holdsSign = word.text.size() > 1 && std::any_of(word.text.begin(), word.text.end(), isSign);
            const std::optional<std::vector<QRect>> ink = spelled && holdsSign ? glyphInk(word, grid) : std::nullopt;
            const std::vector<qsizetype> cuts = ink ? cutsBesideSigns(word.text, *ink, glyph) : std::vector<qsizetype>{};
            qsizetype from = 0;
            for (std::size_t c = 0; c <= cuts.size(); ++c) {
                const qsizetype to = c < cuts.size() ? cuts[c] : word.text.size();
                WordBox piece{word.text.mid(from, to - from), word.box, word.confidence};
                if (!cuts.empty()) {
                    piece.box.setLeft((*ink)[static_cast<std::size_t>(from)].left());
                    piece.box.setRight((*ink)[static_cast<std::size_t>(to) - 1].right() + 1);
                }
                if (spelled)
                    piece.glyphs.assign(word.glyphs.begin() + from, word.glyphs.begin() + to);
                split.push_back(std::move(piece));
                from = to;
            }
        }
        line.words = std::move(split);
    }
}

void restoreSpacesBeforeBrackets(std::vector<LineWords>& lines, const std::vector<InkShape>& shapes, double glyph) {
    for (LineWords& line : lines) {
        std::vector<WordBox> split;
        for (const WordBox& word : line.words) {
            const QString& text = word.text;
            const auto bracket = std::find_if(text.begin() + std::min<qsizetype>(1, text.size()), text.end(), opens);
            const std::optional<std::vector<QRect>> ink =
                bracket != text.end() ? characterShapes(word, shapes) : std::nullopt;
            const std::optional<int> usual = ink ? usualGap(text, *ink) : std::nullopt;
            const auto at = static_cast<std::size_t>(bracket - text.begin());
            if (!usual || !text[static_cast<qsizetype>(at) - 1].isLetterOrNumber()) {
                split.push_back(word);
                continue;
            }
            const int gap = (*ink)[at].left() - (*ink)[at - 1].right();
            if (gap < spaceOfGlyph * glyph || gap < spaceOfLetterGap * *usual) {
                split.push_back(word);
                continue;
            }
            const qsizetype cut = static_cast<qsizetype>(at);
            const bool glyphsSpell = word.glyphs.size() == static_cast<std::size_t>(text.size());
            WordBox head{text.left(cut), word.box, word.confidence};
            WordBox tail{text.mid(cut), word.box, word.confidence};
            head.box.setRight((*ink)[at - 1].right() + 1);
            tail.box.setLeft((*ink)[at].left());
            if (glyphsSpell) {
                head.glyphs.assign(word.glyphs.begin(), word.glyphs.begin() + cut);
                tail.glyphs.assign(word.glyphs.begin() + cut, word.glyphs.end());
            }
            split.push_back(head);
            split.push_back(tail);
        }
        line.words = std::move(split);
    }
}

}  // namespace ZantrelReading
