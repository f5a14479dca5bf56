/*
 * Tests dropDoubledCapital: an accented capital read twice at a word's start, even after an
 * opening quote, is read once before lower-case letters, while other repeats stay.
 */
#include "reading/DoubledCapitals.h"

#include <gtest/gtest.h>

using namespace ZantrelReading;

TEST(DoubledCapitals, AMarkedCapitalReadTwiceBeforeLowerCaseIsOne) {
    EXPECT_EQ(dropDoubledCapital(QStringLiteral("„ÜÜbersicht“.")), QStringLiteral("„Übersicht“."));
    EXPECT_EQ(dropDoubledCapital(QStringLiteral("ÉÉté")), QStringLiteral("Été"));
    // Capitals without a mark, all capitals, and letters inside a word stay.
    EXPECT_EQ(dropDoubledCapital(QStringLiteral("OOo")), QStringLiteral("OOo"));
    // No lower-case letter follows the pair here, so it stays.
    EXPECT_EQ(dropDoubledCapital(QStringLiteral("ÄÄ")), QStringLiteral("ÄÄ"));
    EXPECT_EQ(dropDoubledCapital(QStringLiteral("ÜÜBER")), QStringLiteral("ÜÜBER"));
    EXPECT_EQ(dropDoubledCapital(QStringLiteral("kääntää")), QStringLiteral("kääntää"));
}
