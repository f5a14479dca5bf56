/*
 * Rebuilds words' text from their glyphs, measures word lists, cuts a recognized line into
 * fragments at wide gaps, and turns a fragment into a recognition observation. Fragments from
 * splitAtWideGaps keep the line's top and height, and observationFor stretches each word box to
 * that height, so a fragment's words share one row. Everything stays in picture pixels until
 * observationFor normalizes the boxes against the picture size.
 */
#include "reading/LineFragments.h"

#include <numeric>

namespace ZantrelReading {

LineWords spelledAsRead(LineWords line) {
    for (WordBox& word : line.words) {
        // A word without glyphs keeps its text, since there are no read characters to rebuild it
        // from.
        if (word.glyphs.empty())
            continue;
        word.text.clear();
        for (const GlyphBox& glyph : word.glyphs)
            word.text += glyph.text;
    }
    return line;
}

double meanConfidence(const std::vector<WordBox>& words) {
    double sum = 0;
    for (const WordBox& word : words)
        sum += word.confidence;
    // An empty list gives 0 instead of dividing by zero.
    return words.empty() ? 0 : sum / static_cast<double>(words.size());
}

qsizetype characterCount(const std::vector<WordBox>& words) {
    qsizetype count = 0;
    for (const WordBox& word : words)
        count += word.text.trimmed().size();
    return count;
}

std::vector<LineWords> splitAtWideGaps(const LineWords& line) {
    std::vector<LineWords> fragments;
    const double height = line.box.height();
    for (const WordBox& word : line.words) {
        // Blank words are skipped before the gap test, so each gap is measured from the last kept
        // word.
        if (word.text.trimmed().isEmpty())
            continue;
        const bool startsNew = fragments.empty() ||
                               word.box.left() - fragments.back().words.back().box.right() >= fragmentGap * height;
        if (startsNew)
            fragments.push_back({QRectF(), {}});
        fragments.back().words.push_back(word);
    }
    for (LineWords& fragment : fragments) {
        const double left = fragment.words.front().box.left();
        double right = fragment.words.front().box.right();
        // The right edge is taken as the largest of all the words' right edges, not just the last
        // word's.
        for (const WordBox& word : fragment.words)
            right = std::max(right, word.box.right());
        fragment.box = QRectF(left, line.box.top(), right - left, height);
    }
    return fragments;
}

RecognizedTextObservation observationFor(const LineWords& fragment, const QSizeF& pictureSize,
                                         const std::vector<qsizetype>& spaces) {
    RecognizedText text;
    float confidence = 0;
    for (std::size_t i = 0; i < fragment.words.size(); ++i) {
        const WordBox& word = fragment.words[i];
        const QString trimmed = word.text.trimmed();
        if (!text.string.isEmpty())
            text.string.append(QString(i - 1 < spaces.size() ? spaces[i - 1] : 1, u' '));
        // The range's start is read before the append, so it is the word's offset in the joined
        // string.
        const TextRange range{text.string.size(), trimmed.size()};
        text.string.append(trimmed);
        // A word spans the line's height, like the fragment, so word boxes line up.
        const QRectF box(word.box.left(), fragment.box.top(), word.box.width(), fragment.box.height());
        text.words.push_back({range, Platform::Recognition::normalizedBox(box, pictureSize), word.confidence});
        confidence += word.confidence;
    }
    // A fragment without words leaves the confidence unset rather than dividing by zero.
    if (!fragment.words.empty())
        text.confidence = confidence / static_cast<float>(fragment.words.size());
    RecognizedTextObservation observation;
    observation.boundingBox = Platform::Recognition::normalizedBox(fragment.box, pictureSize);
    observation.candidates.push_back(std::move(text));
    return observation;
}

}  // namespace ZantrelReading
