#include "reading/PipeElls.h"

namespace ZantrelReading {

QString withPipeElls(const QString& word, const KnownWord& known) {
    if (!known || !word.contains(u'|'))
        return word;
    // The letters and bars of the word, without the punctuation around them.
    qsizetype start = 0;
    qsizetype end = word.size();
    while (start < end && !word[start].isLetter() && word[start] != u'|')
        ++start;
    while (end > start && !word[end - 1].isLetter() && word[end - 1] != u'|')
        --end;
    QString core = word.mid(start, end - start);
    // A bar opening the word is a border or a pipe more often than a letter.
    if (core.isEmpty() || !core.front().isLetter())
        return word;
    for (const QChar c : core)
        if (!c.isLetter() && c != u'|')
            return word;
    core.replace(u'|', u'l');
    if (!known(core.toLower()))
        return word;
    return word.left(start) + core + word.mid(end);
}

void restorePipeElls(std::vector<LineWords>& lines, const KnownWord& known) {
    for (LineWords& line : lines)
        for (WordBox& word : line.words)
            word.text = withPipeElls(word.text, known);
}

}  // namespace ZantrelReading
