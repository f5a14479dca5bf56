// Of a run of loose ink read alone, a doubted word stands beside a word the recognizer is
// sure of; a doubted mark, or a doubted word alone, goes.

#include "reading/EngineRereads.h"

#include <gtest/gtest.h>

using namespace ZantrelReading;

namespace {

WordBox word(const QString& text, float confidence, double left) {
    return WordBox{text, QRectF(left, 0, 10.0 * static_cast<double>(text.size()), 12), confidence};
}

}  // namespace

TEST(LoneGlyphs, ADoubtedWordStandsOnlyBesideASureOneAndOnlyWhenItIsMoreThanAMark) {
    const WordBox key = word(QStringLiteral("\"port\":"), 0.58f, 0);
    const WordBox value = word(QStringLiteral("3098,"), 0.97f, 80);
    EXPECT_TRUE(standsBesideSureWord(LineWords{QRectF(0, 0, 130, 12), {key, value}}, key));

    // Beside a word read no better than itself, the run may be an icon's scraps.
    const WordBox unsure = word(QStringLiteral("3098,"), 0.75f, 80);
    EXPECT_FALSE(standsBesideSureWord(LineWords{QRectF(0, 0, 130, 12), {key, unsure}}, key));

    // A frame's edge read as a mark, and a word read at less than a tail's confidence.
    const WordBox bar = word(QStringLiteral("|"), 0.4f, 70);
    const WordBox faint = word(QStringLiteral("port"), 0.3f, 0);
    EXPECT_FALSE(standsBesideSureWord(LineWords{QRectF(0, 0, 130, 12), {bar, value}}, bar));
    EXPECT_FALSE(standsBesideSureWord(LineWords{QRectF(0, 0, 130, 12), {faint, value}}, faint));
}
