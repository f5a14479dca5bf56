// Words read inside a found code are left out; words beside it stay.

#include "text/CodeAreas.h"

#include <gtest/gtest.h>

using namespace ZantrelText;
using Platform::Recognition::BarcodeObservation;
using ZantrelReading::RecognizedText;
using ZantrelReading::RecognizedTextObservation;

namespace {

// Builds one recognized line from space-separated words, one box per word in order, with
// confidence 0.8. The line's box is the union of the word boxes, and `wordBoxes` must not be
// empty. For "Git | Scan me" the words get ranges (0,3), (4,1), (6,4) and (11,2).
RecognizedTextObservation line(const QString& text, const std::vector<QRectF>& wordBoxes) {
    RecognizedText read{text, 0.8f, {}};
    qsizetype start = 0;
    QRectF box = wordBoxes.front();
    for (const QRectF& wordBox : wordBoxes) {
        const qsizetype end = text.indexOf(u' ', start);
        // When no space is left, the last word runs to the end of the text.
        const qsizetype length = (end < 0 ? text.size() : end) - start;
        read.words.push_back({{start, length}, wordBox});
        // Skips exactly one space, so the texts passed in must not contain runs of spaces.
        start += length + 1;
        box = box.united(wordBox);
    }
    return {box, {read}, 0};
}

}  // namespace

TEST(CodeAreas, WordsInsideACodeGoAndTheRestOfTheirLineStays) {
    // The code spans x 0 to 0.3 and y 0.5 to 0.9. Both words of "si O" fall inside it, so that
    // whole line goes. "Git" and "|" are inside too, while "Scan", which starts at 0.4, is
    // outside, and so is "Below" at y 0.1.
    const BarcodeObservation code{QStringLiteral("x"), Platform::Recognition::BarcodeSymbology::qr,
                                  QRectF(0.0, 0.5, 0.3, 0.4)};
    TextObservations observations{
        line(QStringLiteral("si O"), {QRectF(0.05, 0.6, 0.1, 0.05), QRectF(0.2, 0.6, 0.05, 0.05)}),
        line(QStringLiteral("Git | Scan me"),
             {QRectF(0.02, 0.7, 0.1, 0.05), QRectF(0.15, 0.7, 0.02, 0.05), QRectF(0.4, 0.7, 0.1, 0.05),
              QRectF(0.52, 0.7, 0.05, 0.05)}),
        line(QStringLiteral("Below"), {QRectF(0.05, 0.1, 0.2, 0.05)}),
    };
    const TextObservations kept = withoutCodeAreas(observations, {code});
    ASSERT_EQ(kept.size(), 2u);
    const RecognizedText& beside = kept[0].candidates.front();
    EXPECT_EQ(beside.string, QStringLiteral("Scan me"));
    ASSERT_EQ(beside.words.size(), 2u);
    // The ranges of the kept words are renumbered against the shortened text, so "me" starts at 5
    // in "Scan me".
    EXPECT_EQ(beside.string.mid(beside.words[1].range.start, beside.words[1].range.length), QStringLiteral("me"));
    // The line's box shrinks to the words that are left, so its left edge moves from 0.02 to 0.4.
    EXPECT_DOUBLE_EQ(kept[0].boundingBox.left(), 0.4);
    EXPECT_EQ(kept[1].candidates.front().string, QStringLiteral("Below"));
    // No code found: every observation stays as it was.
    EXPECT_EQ(withoutCodeAreas(observations, {}), observations);
}
