#include "reading/SmallEll.h"

#include "reading/InkGrid.h"
#include "reading/Strokes.h"

namespace ZantrelReading {

void restoreSmallEll(std::vector<LineWords>& lines, const QImage& gray, int threshold,
                     const std::vector<InkShape>& shapes) {
    const InkGrid ink(shapes);
    for (LineWords& line : lines) {
        for (WordBox& word : line.words) {
            QString& text = word.text;
            for (qsizetype i = 0; i + 1 < text.size(); ++i) {
                // The start of a word of small letters: "Link", "(Limit".
                if (text[i] != u'L' || (i > 0 && text[i - 1].isLetterOrNumber()) || !text[i + 1].isLower())
                    continue;
                // The glyph read at that place, when the glyphs spell the word.
                QString spelled;
                const GlyphBox* glyph = nullptr;
                for (const GlyphBox& g : word.glyphs) {
                    if (spelled.size() == i && g.text == QStringLiteral("L"))
                        glyph = &g;
                    spelled += g.text;
                }
                if (!glyph || spelled != text)
                    continue;
                // The tallest ink shape whose middle lies in the glyph's box.
                const InkShape* shape = nullptr;
                for (const InkShape* found : ink.centredIn(glyph->box))
                    if (!shape || found->box.height() > shape->box.height())
                        shape = found;
                if (shape && shape->box.height() >= 0.5 * word.box.height() &&
                    isSerifedEll(gray, threshold, shape->box))
                    text[i] = u'l';
            }
        }
    }
}

}  // namespace ZantrelReading
