/*
 * Turns marks that the recognizer read for a small "l" back into "l". For each line it gathers the
 * page's ink shapes across the line's rows, finds each "!" beside a small letter and each "/"
 * beside any letter, and has characterShapes split the word's ink by a spelling with "l" for every
 * "!". A mark becomes "l" when its ink stands on the line's baseline and rises well above the
 * x-height, and then is an even stroke for "!" or leans like the word's letters for "/".
 */
#include "reading/EllMarks.h"

#include "reading/CharacterShapes.h"
#include "reading/GlyphInk.h"
#include "reading/Strokes.h"

#include <cmath>

namespace ZantrelReading {

void restoreEllMarks(std::vector<LineWords>& lines, const QImage& gray, int threshold,
                     const std::vector<InkShape>& pageShapes) {
    const ShapeRows rows(pageShapes);
    for (LineWords& line : lines) {
        std::vector<InkShape> shapes;
        for (const InkShape* shape : rows.across(line.box.top(), line.box.bottom()))
            shapes.push_back(*shape);
        LazyLineHeights measured(line, shapes);
        for (WordBox& word : line.words) {
            const QString& text = word.text;
            const auto besideLetter = [&](qsizetype i, bool small) {
                const auto fits = [&](qsizetype k) {
                    return k >= 0 && k < text.size() && (small ? text[k].isLower() : text[k].isLetter());
                };
                return fits(i - 1) || fits(i + 1);
            };
            // Spelled with an "l" for each "!": its ink has to fall apart as that spelling's.
            QString spelled = text;
            std::vector<qsizetype> marks;
            for (qsizetype i = 0; i < text.size(); ++i) {
                // In "Channe!" the "!" has the small "e" before it, so it is checked; in "/oca/"
                // each "/" has a letter beside it.
                if ((text[i] == u'!' && besideLetter(i, true)) || (text[i] == u'/' && besideLetter(i, false)))
                    marks.push_back(i);
                if (text[i] == u'!')
                    spelled[i] = u'l';
            }
            if (marks.empty())
                continue;
            // The recognizer's box can end before a last stroke's ink.
            std::optional<std::vector<QRect>> ink = characterShapes(WordBox{spelled, word.box}, shapes);
            if (!ink) {
                // The second try widens the box on the right by 0.3 of its height, 6 px for a 20
                // px word.
                const double reach = 0.3 * word.box.height();
                ink = characterShapes(WordBox{spelled, word.box.adjusted(0, 0, reach, 0)}, shapes);
            }
            if (!ink)
                continue;
            const std::optional<LineHeights>& heights = measured.get();
            // The heights belong to the whole line, so no later word of it can be checked either.
            if (!heights)
                break;
            std::vector<QRect> letters;
            for (qsizetype k = 0; k < text.size(); ++k)
                if (text[k].isLetter())
                    letters.push_back((*ink)[static_cast<std::size_t>(k)]);
            QString restored = text;
            for (const qsizetype i : marks) {
                const QRect& stroke = (*ink)[static_cast<std::size_t>(i)];
                // One stroke from above the small letters down to the baseline.
                if (std::abs(stroke.bottom() + 1 - heights->baseline) > std::max(1.0, 0.15 * heights->xHeight) ||
                    heights->baseline - stroke.top() < 1.2 * heights->xHeight)
                    continue;
                // The stroke is clipped to the picture before its ink is weighed.
                if (text[i] == u'!' ? isEvenStroke(gray, stroke & gray.rect())
                                    : leansAsLetters(gray, threshold, stroke, letters))
                    restored[i] = u'l';
            }
            if (restored == text)
                continue;
            for (GlyphBox& glyph : word.glyphs)
                if (glyph.text == u"!" || glyph.text == u"/")
                    glyph.text = QStringLiteral("l");
            word.text = restored;
        }
    }
}

}  // namespace ZantrelReading
