// A bar read for a plain "l" inside a word becomes the letter where the word list knows
// the word; bars in code and between words stay.

#include "reading/PipeElls.h"

#include <QStringList>

#include <gtest/gtest.h>


using namespace ZantrelReading;

TEST(PipeElls, ABarBetweenLettersIsAnEllOnlyWhereTheWordIsKnown) {
    const QStringList words{"il", "hello", "al"};
    const KnownWord known = [&](const QString& word) { return words.contains(word); };
    EXPECT_EQ(withPipeElls("I|", known), "Il");
    EXPECT_EQ(withPipeElls("\u00abhe||o,", known), "\u00abhello,");
    // Code, a table's border, a bar alone, and a word the list does not know.
    EXPECT_EQ(withPipeElls("a|b", known), "a|b");
    EXPECT_EQ(withPipeElls("|al", known), "|al");
    EXPECT_EQ(withPipeElls("|", known), "|");
    EXPECT_EQ(withPipeElls("x|y2", known), "x|y2");
    EXPECT_EQ(withPipeElls("I|", KnownWord()), "I|");
}
