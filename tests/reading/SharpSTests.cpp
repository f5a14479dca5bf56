/*
 * Checks how a misread sharp s is restored. dropDoubledSharpS drops a B that follows a ß.
 * readSharpS turns into one ß a B, an R, or an R and B together, where it stands after a small
 * letter inside a word. It keeps a capital that starts a word, a compound's part or an
 * abbreviation. The line-level readSharpS leaves an English-only page alone and changes it once
 * de-AT is among the languages.
 */
#include "reading/SharpS.h"

#include <gtest/gtest.h>

using namespace ZantrelReading;

TEST(SharpS, AGlyphReadTwiceAsSharpSAndBIsOneSharpS) {
    EXPECT_EQ(dropDoubledSharpS(QStringLiteral("ÄußBerst")), QStringLiteral("Äußerst"));
    // A ß with no B after it is kept as it is.
    EXPECT_EQ(dropDoubledSharpS(QStringLiteral("Straße")), QStringLiteral("Straße"));
    EXPECT_EQ(dropDoubledSharpS(QStringLiteral("GmbH")), QStringLiteral("GmbH"));
}

TEST(SharpSReadAsB, ABAfterASmallLetterIsASharpSForAReaderOfGerman) {
    EXPECT_EQ(readSharpS(QStringLiteral("ÄuBerst")), QStringLiteral("Äußerst"));
    // The trailing comma does not stop the B after "u" from being read as ß.
    EXPECT_EQ(readSharpS(QStringLiteral("FuB,")), QStringLiteral("Fuß,"));
    // A capital that starts a word, a part of a compound or an abbreviation stays.
    for (const char* word : {"Bericht", "Web-Browser", "GmbH", "ABB", "DB2", "mB2"})
        EXPECT_EQ(readSharpS(QString::fromUtf8(word)), QString::fromUtf8(word)) << word;
    std::vector<LineWords> lines{{QRectF(0, 0, 80, 14), {WordBox{QStringLiteral("StraBe"), QRectF(0, 0, 80, 14), 0.7f}}}};
    // A copy, so the same line can be read once under each language list.
    auto english = lines;
    readSharpS(english, {QStringLiteral("en-US")});
    EXPECT_EQ(english.front().words.front().text, QStringLiteral("StraBe"));
    readSharpS(lines, {QStringLiteral("en-US"), QStringLiteral("de-AT")});
    EXPECT_EQ(lines.front().words.front().text, QStringLiteral("Straße"));
}

TEST(SharpSReadAsR, AnRInsideASmallWordIsASharpSAsTheBIs) {
    EXPECT_EQ(readSharpS(QStringLiteral("StraRe")), QStringLiteral("Straße"));
    EXPECT_EQ(readSharpS(QStringLiteral("ÄuRerst")), QStringLiteral("Äußerst"));
    for (const char* word : {"Rückfragen", "Info-Reihe", "RBB", "mR2", "BRD"})
        EXPECT_EQ(readSharpS(QString::fromUtf8(word)), QString::fromUtf8(word)) << word;
}

TEST(SharpSReadAsTwoLookAlikes, AnRAndABTogetherInsideASmallWordAreOneSharpS) {
    EXPECT_EQ(readSharpS(QStringLiteral("ÄuRBerst")), QStringLiteral("Äußerst"));
    // B then R collapses to one ß just as R then B does, and the period stays.
    EXPECT_EQ(readSharpS(QStringLiteral("FuBR.")), QStringLiteral("Fuß."));
    // A capital before the pair, a figure after it, or capitals after it keep the letters.
    for (const char* word : {"ARBeit", "zBR2", "uRBAN"})
        EXPECT_EQ(readSharpS(QString::fromUtf8(word)), QString::fromUtf8(word)) << word;
}
