/*
 * Reads one word out of the gap between two neighbouring words in a band the engine already holds
 * as its picture. The ink run must stand a quarter of its height apart from both neighbours. The
 * gap is cropped two pixels inside their boxes over the given rows and read in single-word mode.
 * Only a single non-blank word whose box meets the run is returned, and the engine is set back to
 * single-line reading on every path after recognition.
 */
#include "reading/GapWords.h"

#include "reading/RecognizedLines.h"

#include <tesseract/baseapi.h>
#include <tesseract/ocrclass.h>

#include <cmath>
#include <vector>

namespace ZantrelReading {

std::optional<WordBox> readGapWord(tesseract::TessBaseAPI& api, const QImage& band, const WordBox& before,
                                   const WordBox& after, const QRect& run, const QRect& rows,
                                   tesseract::ETEXT_DESC& monitor) {
    // Ink nearer a word than a quarter of its own height is a piece of that word.
    const double space = 0.25 * run.height();
    // With a run 20 pixels high the space is 5, so ink 4 pixels from either neighbour is taken as
    // part of it and nothing is read.
    if (run.left() - before.box.right() < space || after.box.left() - run.right() < space)
        return std::nullopt;
    // Two pixels inside each neighbour's edge keep their ink out of the crop.
    const int left = static_cast<int>(std::ceil(before.box.right())) + 2;
    const int right = static_cast<int>(std::floor(after.box.left())) - 2;
    const QRect gap = QRect(QPoint(left, rows.top()), QPoint(right, rows.bottom())) & band.rect();
    if (gap.isEmpty())
        return std::nullopt;
    api.SetPageSegMode(tesseract::PSM_SINGLE_WORD);
    api.SetRectangle(gap.left(), gap.top(), gap.width(), gap.height());
    std::vector<LineWords> read;
    // A failed recognition leaves `read` empty, which the size check below turns into nothing.
    if (api.Recognize(&monitor) == 0)
        read = collectLines(api);
    // Set back before any of the returns below, so callers keep reading single lines.
    api.SetPageSegMode(tesseract::PSM_SINGLE_LINE);
    if (read.size() != 1 || read.front().words.size() != 1)
        return std::nullopt;
    WordBox& word = read.front().words.front();
    // The word must overlap the run; a word read from elsewhere in the gap is not the one sought.
    if (word.text.trimmed().isEmpty() || !word.box.intersects(QRectF(run)))
        return std::nullopt;
    return std::move(word);
}

}  // namespace ZantrelReading
