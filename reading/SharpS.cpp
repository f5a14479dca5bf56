/*
 * Repairs a sharp s misread as a capital: one pass drops the "B" of "ßB", the other, only when
 * German is among the languages, turns a "B" or "R" after a small letter into "ß". Each pass
 * rewrites every word's text in place.
 */
#include "reading/SharpS.h"

#include "platform/recognition/TesseractLanguages.h"

#include <algorithm>

namespace ZantrelReading {

QString dropDoubledSharpS(const QString& word) {
    QString text = word;
    return text.replace(QStringLiteral("\u00DFB"), QStringLiteral("\u00DF"));
}

void dropDoubledSharpS(std::vector<LineWords>& lines) {
    for (LineWords& line : lines)
        for (WordBox& word : line.words)
            word.text = dropDoubledSharpS(word.text);
}

QString readSharpS(const QString& word) {
    QString text = word;
    auto lookalike = [](QChar c) { return c == u'B' || c == u'R'; };
    for (qsizetype i = 1; i < text.size(); ++i) {
        // Only a look-alike after a small letter is a candidate, so starting at 1 leaves a word's
        // first character alone.
        if (!lookalike(text[i]) || !text[i - 1].isLower())
            continue;
        // The one glyph read twice, once for each look-alike ("ÄuRBerst").
        const qsizetype glyphs = i + 1 < text.size() && lookalike(text[i + 1]) ? 2 : 1;
        const qsizetype next = i + glyphs;
        const bool ends = next == text.size() || !text[next].isLetterOrNumber();
        // "StraBe": the "B" at 4 has "e" after it and becomes "ß"; in "ÄuRBerst" the "R" at 2 and
        // "B" at 3 become one "ß" before "e".
        if (ends || text[next].isLower())
            text.replace(i, glyphs, QChar(0x00DF));
    }
    return text;
}

void readSharpS(std::vector<LineWords>& lines, const QStringList& languages) {
    const bool german = std::any_of(languages.begin(), languages.end(), [](const QString& tag) {
        return Platform::Recognition::languageSubtag(tag) == u"de";
    });
    if (!german)
        return;
    for (LineWords& line : lines)
        for (WordBox& word : line.words)
            word.text = readSharpS(word.text);
}

}  // namespace ZantrelReading
