/*
 * Each line holding a dash the recognizer lengthened is spelled back as its glyphs read,
 * fixedCellWidth finds its cell from one InkGrid built from `shapes`, and only then are its short
 * dashes turned back to "-".
 */
#include "reading/MonospaceHyphens.h"

#include "reading/MonospaceSpacing.h"

#include <algorithm>

namespace ZantrelReading {
namespace {

const QString enDashText(QChar(0x2013));

// A lone word read "–" whose only glyph was read "-".
bool lengthenedHyphen(const WordBox& word) {
    return word.text == enDashText && word.glyphs.size() == 1 && word.glyphs.front().text == QLatin1String("-");
}

}  // namespace

void restoreMonospaceHyphens(std::vector<LineWords>& lines, const std::vector<InkShape>& shapes) {
    const InkGrid ink(shapes);
    for (LineWords& line : lines) {
        if (std::none_of(line.words.begin(), line.words.end(), lengthenedHyphen))
            continue;
        // The grid is judged on the line as the recognizer spelled it.
        LineWords asRead = line;
        for (WordBox& word : asRead.words)
            if (lengthenedHyphen(word))
                word.text = word.glyphs.front().text;
        const std::optional<double> cell = fixedCellWidth(asRead, ink);
        if (!cell)
            continue;
        // With a 10-pixel cell, a 8-pixel dash is below 8.5 and becomes "-"; a 9-pixel one stays
        // "–".
        for (WordBox& word : line.words)
            if (lengthenedHyphen(word) && word.box.width() < longestMonospaceHyphen * *cell)
                word.text = QStringLiteral("-");
    }
}

}  // namespace ZantrelReading
