#include "reading/InklessMarks.h"

#include "reading/GlyphInk.h"
#include "reading/InkGrid.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace ZantrelReading {
namespace {

bool isQuoteMark(const QString& text) {
    static const QString marks = QStringLiteral("'\"`\u00b4\u2018\u2019\u201c\u201d");
    return text.size() == 1 && marks.contains(text.front());
}

// Whether the mark has ink of its own: beside the columns of the glyph next to it, which
// the recognizer may have boxed it over.
bool holdsInk(const QImage& gray, const QRectF& mark, const QRectF& neighbour, int threshold) {
    QRect area = mark.toAlignedRect() & gray.rect();
    const QRect beside = neighbour.toAlignedRect();
    if (beside.left() <= area.left())
        area.setLeft(std::max(area.left(), beside.right() + 1));
    if (beside.right() >= area.right())
        area.setRight(std::min(area.right(), beside.left() - 1));
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const uchar* line = gray.constScanLine(y);
        if (std::any_of(line + area.left(), line + area.right() + 1, [&](uchar v) { return v < threshold; }))
            return true;
    }
    return false;
}

// Whether the columns of `glyph` right of `before`'s box and left of `after`'s are at least
// `fewest` wide and hold no ink.
bool blankBetween(const QImage& gray, const QRectF& glyph, const QRectF& before, const QRectF& after, int threshold,
                  int fewest) {
    QRect area = glyph.toAlignedRect() & gray.rect();
    area.setLeft(std::max(area.left(), before.toAlignedRect().right() + 1));
    area.setRight(std::min(area.right(), after.toAlignedRect().left() - 1));
    if (area.width() < fewest)
        return false;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const uchar* line = gray.constScanLine(y);
        if (std::any_of(line + area.left(), line + area.right() + 1, [&](uchar v) { return v < threshold; }))
            return false;
    }
    return true;
}

// A sign of arithmetic or relation as the recognizer reads it: its models know few of a
// formula's signs, and beside one it reads the blank between glyphs as one more.
bool isSign(const QString& text) {
    return text.size() == 1 && QStringView(u"+=<>#~\u00b1\u00d7\u00f7\u2212\u2260\u2264\u2265\u2248").contains(text.front());
}

// How many glyphs the word's ink parts into: its shapes, those sharing columns (a dot over
// its stem, a bar under its sign) as one.
std::size_t columnGroups(const WordBox& word, const QRectF& line, const InkGrid& grid) {
    std::vector<std::pair<int, int>> spans;
    for (const InkShape* shape : grid.centredIn(QRectF(word.box.left(), line.top(), word.box.width(), line.height())))
        spans.emplace_back(shape->box.left(), shape->box.right());
    std::sort(spans.begin(), spans.end());
    std::size_t groups = 0;
    std::optional<int> reach;
    for (const auto& [left, right] : spans) {
        if (!reach || left > *reach)
            ++groups;
        reach = std::max(reach.value_or(right), right);
    }
    return groups;
}

}  // namespace

void dropInklessQuotes(std::vector<LineWords>& lines, const QImage& gray, int threshold) {
    if (gray.isNull() || gray.format() != QImage::Format_Grayscale8)
        return;
    for (LineWords& line : lines) {
        for (WordBox& word : line.words) {
            // Only where the glyphs say which characters the boxes hold.
            if (word.glyphs.size() < 2 || !glyphsSpell(word))
                continue;
            const auto inkless = [&](const GlyphBox& glyph, const GlyphBox& neighbour) {
                return isQuoteMark(glyph.text) && !holdsInk(gray, glyph.box, neighbour.box, threshold);
            };
            if (inkless(word.glyphs.front(), word.glyphs[1])) {
                word.glyphs.erase(word.glyphs.begin());
                word.text.remove(0, 1);
                word.box.setLeft(word.glyphs.front().box.left());
            }
            if (word.glyphs.size() >= 2 && inkless(word.glyphs.back(), word.glyphs[word.glyphs.size() - 2])) {
                word.glyphs.pop_back();
                word.text.chop(1);
                word.box.setRight(word.glyphs.back().box.right());
            }
        }
    }
}

void dropInklessGlyphs(std::vector<LineWords>& lines, const QImage& gray, int threshold, const std::vector<InkShape>& shapes) {
    if (gray.isNull() || gray.format() != QImage::Format_Grayscale8)
        return;
    const InkGrid grid(shapes);
    for (LineWords& line : lines) {
        for (WordBox& word : line.words) {
            if (word.glyphs.size() < 3 || !glyphsSpell(word))
                continue;
            // The recognizer's boxes can drift off their glyphs by a glyph's width: only
            // where the ink parts into fewer glyphs than were read does a blank box say that
            // one of them is none.
            const std::size_t groups = columnGroups(word, line.box, grid);
            if (groups >= word.glyphs.size())
                continue;
            std::vector<GlyphBox> kept{word.glyphs.front()};
            for (std::size_t i = 1; i + 1 < word.glyphs.size(); ++i) {
                const GlyphBox& glyph = word.glyphs[i];
                const GlyphBox& after = word.glyphs[i + 1];
                const bool character = glyph.text.size() == 1 && glyph.text.front().isLetterOrNumber() &&
                                       (isSign(kept.back().text) || isSign(after.text));
                // Only a gap of a third of the box tells: a box the recognizer drew mostly
                // within its neighbours' (a ligature's second letter) leaves little to look at.
                const int fewestColumns = std::max(2, static_cast<int>(std::ceil(glyph.box.width() / 3)));
                const QRectF columns(glyph.box.left(), line.box.top(), glyph.box.width(), line.box.height());
                if (character && grid.centredIn(columns).empty() &&
                    blankBetween(gray, glyph.box, kept.back().box, after.box, threshold, fewestColumns))
                    continue;
                kept.push_back(glyph);
            }
            kept.push_back(word.glyphs.back());
            if (kept.size() == word.glyphs.size() || kept.size() < groups)
                continue;
            word.glyphs = std::move(kept);
            word.text.clear();
            for (const GlyphBox& glyph : word.glyphs)
                word.text += glyph.text;
        }
    }
}

void dropInklessPoints(std::vector<LineWords>& lines, const std::vector<InkShape>& shapes) {
    const InkGrid grid(shapes);
    for (LineWords& line : lines) {
        const double lowHalf = line.box.center().y();
        const double dotSize = 0.3 * line.box.height();
        for (WordBox& word : line.words) {
            if (word.glyphs.size() < 2 || !glyphsSpell(word))
                continue;
            const GlyphBox& point = word.glyphs.back();
            const GlyphBox& before = word.glyphs[word.glyphs.size() - 2];
            const QRectF& letter = before.box;
            // After a capital, whose foot stands out to the right ("A", "O"): a small letter's
            // period can be too faint or too close to show as a dot of its own.
            if ((point.text != u"." && point.text != u",") || before.text.size() != 1 || !before.text.front().isUpper())
                continue;
            // Boxed over the letter before it, as a period tucked under its letter can be too.
            const double within = std::min(point.box.right(), letter.right()) - std::max(point.box.left(), letter.left());
            if (within < 0.75 * point.box.width())
                continue;
            // A dot of its own is a small shape low in the line, under the point's box or
            // just past the letter's; the letter's own foot is no dot.
            const QRectF dotSpan(point.box.left() - 1, lowHalf, letter.right() + dotSize - point.box.left() + 1,
                                 line.box.bottom() - lowHalf);
            const std::vector<const InkShape*> under = grid.centredIn(dotSpan);
            if (std::any_of(under.begin(), under.end(), [&](const InkShape* shape) {
                    return shape->box.width() <= dotSize && shape->box.height() <= dotSize;
                }))
                continue;
            word.glyphs.pop_back();
            word.text.chop(1);
            word.box.setRight(std::max(word.glyphs.back().box.right(), word.box.left() + 1));
        }
    }
}

void dropMarksWithoutInk(WordBox& word) {
    if (!glyphsSpell(word) || word.glyphs.size() < 2)
        return;
    // A pixel's slack on the side the mark stands out of the letter.
    const auto sliverIn = [](const GlyphBox& mark, const QRectF& letter, bool atEnd) {
        const bool sliver = mark.box.width() <= 0.3 * mark.box.height();
        const bool inLetter = mark.box.left() >= letter.left() - (atEnd ? 0 : 1) &&
                              mark.box.right() <= letter.right() + (atEnd ? 1 : 0);
        const bool lineOrQuote = mark.text.size() == 1 && QStringLiteral("_\u2014\u2013\u2019'").contains(mark.text);
        return lineOrQuote && sliver && inLetter;
    };
    // Marks read over one another ("Mean_—") share the sliver.
    std::size_t keep = word.glyphs.size();
    for (; keep > 1 && sliverIn(word.glyphs[keep - 1], word.glyphs[keep - 2].box, true); --keep) {
    }
    // The same slivers can open a word, at its first letter's left edge ("—_Local").
    std::size_t first = 0;
    for (; first + 1 < keep && sliverIn(word.glyphs[first], word.glyphs[first + 1].box, false); ++first) {
    }
    if (keep == word.glyphs.size() && first == 0)
        return;
    word.glyphs.resize(keep);
    word.glyphs.erase(word.glyphs.begin(), word.glyphs.begin() + static_cast<std::ptrdiff_t>(first));
    word.text.clear();
    for (const GlyphBox& glyph : word.glyphs)
        word.text += glyph.text;
    if (first > 0)
        word.box.setLeft(std::min(word.glyphs.front().box.left(), word.box.right() - 1));
    word.box.setRight(std::max(word.glyphs.back().box.right(), word.box.left() + 1));
}

}  // namespace ZantrelReading
