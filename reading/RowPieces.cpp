/*
 * Joins two pieces of one row that the recognizer read as separate lines with the ink between them
 * lost. Each line is paired with the nearest line to its right that shares at least half the
 * smaller height. When the gap between them is inked like a word, the span from the left piece's
 * last word to the right piece's first word is read again as one line. An accepted reading
 * replaces those two words in the left line, and the right line is emptied and dropped at the end.
 */
#include "reading/RowPieces.h"

#include "reading/RecognizedLines.h"

#include <tesseract/baseapi.h>
#include <tesseract/ocrclass.h>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace ZantrelReading {

void joinRowPieces(tesseract::TessBaseAPI& api, const QImage& band, int threshold, std::vector<LineWords>& lines,
                   tesseract::ETEXT_DESC& monitor) {
    bool reread = false;
    for (LineWords& left : lines) {
        if (left.words.empty())
            continue;
        LineWords* right = nullptr;
        for (LineWords& other : lines) {
            // The vertical overlap of the two boxes; it is negative when they do not overlap.
            const double shared =
                std::min(left.box.bottom(), other.box.bottom()) - std::max(left.box.top(), other.box.top());
            if (&other == &left || other.words.empty() || other.box.left() <= left.box.right() ||
                shared < 0.5 * std::min(left.box.height(), other.box.height()))
                continue;
            // Among qualifying lines, the one starting furthest left is the neighbour.
            if (right == nullptr || other.box.left() < right->box.left())
                right = &other;
        }
        if (right == nullptr)
            continue;
        const WordBox& last = left.words.back();
        const WordBox& first = right->words.front();
        // The smaller height scales every test below: at 20 px the gap needs 6 inked columns and
        // no blank run over 30 px.
        const double height = std::min(left.box.height(), right->box.height());
        // Across the gap, the columns of the rows both pieces share: inked ones hold the
        // lost word, and no blank stretch in it is wider than a word space.
        const int top = std::max(0, static_cast<int>(std::ceil(std::max(left.box.top(), right->box.top()))));
        const int bottom =
            std::min(band.height() - 1, static_cast<int>(std::floor(std::min(left.box.bottom(), right->box.bottom()))));
        // Only columns strictly between the two words count, clamped to the band.
        const int from = std::max(0, static_cast<int>(std::ceil(last.box.right())) + 1);
        const int to = std::min(band.width() - 1, static_cast<int>(std::floor(first.box.left())) - 1);
        int inked = 0, blank = 0, widestBlank = 0;
        for (int x = from; x <= to; ++x) {
            bool ink = false;
            for (int y = top; y <= bottom && !ink; ++y)
                ink = band.constScanLine(y)[x] < threshold;
            inked += ink ? 1 : 0;
            // blank is the length of the current run of empty columns.
            blank = ink ? 0 : blank + 1;
            widestBlank = std::max(widestBlank, blank);
        }
        if (inked < 0.3 * height || widestBlank > 1.5 * height)
            continue;
        // At least 4 px of room around the words; a 20 px row gets 5.
        const int margin = std::max(4, static_cast<int>(height / 4));
        const QRect area =
            last.box.united(first.box).toAlignedRect().adjusted(-margin, -margin, margin, margin) & band.rect();
        // The mode is switched on the first reread only and set back to automatic after the loop.
        if (!reread)
            api.SetPageSegMode(tesseract::PSM_SINGLE_LINE);
        reread = true;
        api.SetRectangle(area.left(), area.top(), area.width(), area.height());
        // A failed reading stops all further rereads, but the mode is still restored.
        if (api.Recognize(&monitor) != 0)
            break;
        const std::vector<LineWords> read = collectLines(api);
        // The reread must come back as exactly one line with words.
        if (read.size() != 1 || read.front().words.empty())
            continue;
        const std::vector<WordBox>& words = read.front().words;
        const QString before = last.text.trimmed();
        const QString after = first.text.trimmed();
        bool spaced = true;
        for (std::size_t i = 1; i < words.size(); ++i)
            spaced = spaced && words[i].box.left() - words[i - 1].box.right() <= 1.5 * height;
        // The two pieces may be the ends of one word: "16:" and ":59" of "16:23:59".
        const bool keepsBefore = words.size() == 1 ? words.front().text.trimmed().startsWith(before)
                                                   : words.front().text.trimmed() == before;
        // The reading must keep both ends, add characters between them, keep word spaces, and not
        // fall more than 0.1 below the weaker end's confidence.
        if (!keepsBefore || !words.back().text.trimmed().endsWith(after) ||
            characterCount(words) <= before.size() + after.size() || !spaced ||
            meanConfidence(words) < std::min(last.confidence, first.confidence) - 0.1)
            continue;
        // The reread words already hold the left line's last word and the right line's first word,
        // so both are replaced.
        left.words.pop_back();
        left.words.insert(left.words.end(), words.begin(), words.end());
        left.words.insert(left.words.end(), std::next(right->words.begin()), right->words.end());
        left.box = left.box.united(right->box);
        // The right line is emptied rather than erased so the references held in this loop stay
        // valid; an empty line is never picked again as a neighbour.
        right->words.clear();
    }
    std::erase_if(lines, [](const LineWords& line) { return line.words.empty(); });
    if (reread)
        api.SetPageSegMode(tesseract::PSM_AUTO);
}

}  // namespace ZantrelReading
