// A row read twice keeps, stretch by stretch, the reading the recognizer was surer of.

#include "reading/SurerWords.h"

#include <gtest/gtest.h>

using namespace ZantrelReading;

namespace {

QStringList textsOf(const std::vector<TableWord>& words) {
    QStringList texts;
    for (const TableWord& word : words)
        texts.append(word.text);
    return texts;
}

}  // namespace

TEST(SurerWords, EachWordComesFromTheSurerReading) {
    // "record_6.png  317 bytes": the first reading is surer of the name, the second of the size.
    const std::vector<TableWord> first{{"record_6.png", {10, 0, 80, 14}, 0.91f},
                                       {"317", {120, 0, 20, 14}, 0.55f},
                                       {"bytcs", {145, 0, 35, 14}, 0.40f}};
    const std::vector<TableWord> second{{"record", {10, 0, 40, 14}, 0.62f},
                                        {"_6.", {52, 0, 16, 14}, 0.50f},
                                        {"png", {70, 0, 20, 14}, 0.70f},
                                        {"317", {120, 0, 20, 14}, 0.93f},
                                        {"bytes", {145, 0, 35, 14}, 0.95f}};
    EXPECT_EQ(textsOf(surerWords(first, second)), (QStringList{"record_6.png", "317", "bytes"}));
}

TEST(SurerWords, AWordOnlyOneReadingHasIsKept) {
    // The second reading finds a lost day number; the first alone holds the last one.
    const std::vector<TableWord> first{{"8", {10, 0, 8, 14}, 0.9f}, {"14", {200, 0, 16, 14}, 0.9f}};
    const std::vector<TableWord> second{{"8", {10, 0, 8, 14}, 0.8f}, {"11", {60, 0, 16, 14}, 0.7f}};
    EXPECT_EQ(textsOf(surerWords(first, second)), (QStringList{"8", "11", "14"}));
}

TEST(SurerWords, WordsThatOnlyTouchAreWeighedApart) {
    const std::vector<TableWord> first{{"12", {10, 0, 16, 14}, 0.9f}, {"pes", {26, 0, 24, 14}, 0.3f}};
    const std::vector<TableWord> second{{"1Z", {10, 0, 16, 14}, 0.5f}, {"pcs", {26, 0, 24, 14}, 0.8f}};
    EXPECT_EQ(textsOf(surerWords(first, second)), (QStringList{"12", "pcs"}));
}

TEST(SurerWords, TheRowsOwnReadingWinsUnlessTheFirstWasClearlySurer) {
    const auto read = [](float first, float second) {
        return textsOf(surerWords({{"pes", {0, 0, 30, 14}, first}}, {{"pcs", {0, 0, 30, 14}, second}}));
    };
    EXPECT_EQ(read(0.5f, 0.5f), QStringList{"pcs"});
    EXPECT_EQ(read(0.96f, 0.86f), QStringList{"pcs"});
    EXPECT_EQ(read(0.96f, 0.6f), QStringList{"pes"});
    // A word a correction rebuilt was never weighed.
    EXPECT_EQ(read(0.9f, 0.0f), QStringList{"pcs"});
    EXPECT_EQ(read(0.0f, 0.1f), QStringList{"pcs"});
    EXPECT_TRUE(surerWords({}, {}).empty());
}
