/*
 * Answers two questions about the recognizer's output: which box covers the words a text range
 * overlaps, and which readings of an observation rank first.
 */
#include "reading/Observations.h"

#include <algorithm>

namespace ZantrelReading {

std::optional<QRectF> RecognizedText::boundingBox(TextRange range) const {
    std::optional<QRectF> box;
    for (const Word& word : words) {
        // Ranges are half-open, so a word that ends exactly where the range starts is not counted.
        const bool touches = word.range.start < range.end() && range.start < word.range.end();
        if (!touches)
            continue;
        box = box ? box->united(word.box) : word.box;
    }
    return box;
}

std::vector<RecognizedText> RecognizedTextObservation::topCandidates(std::size_t count) const {
    // Clamped so that asking for more candidates than exist returns them all.
    const auto n = std::min(count, candidates.size());
    return {candidates.begin(), candidates.begin() + static_cast<std::ptrdiff_t>(n)};
}

}  // namespace ZantrelReading
