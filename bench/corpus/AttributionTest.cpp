/*
 * Tests the two functions of Attribution.h. `undone` is checked on a single change inside a line,
 * on whole lines added or dropped, on a chain of later rewrites, on repeated words told apart by
 * place, and on words it cannot find. `attribute` is checked on a two-line page read by three
 * passes: one that fixes a line, one that breaks a line, and one whose words are gone.
 */
#include "Attribution.h"

#include <gtest/gtest.h>

namespace Corpus {
namespace {

using ZantrelReading::PassChange;

// Only pass, box, before and after are set; the default box is a 10×10 square at the picture's
// top-left.
PassChange change(const char* pass, const QString& before, const QString& after, QRectF box = {0, 0, 10, 10}) {
    PassChange made;
    made.pass = pass;
    made.box = box;
    made.before = before;
    made.after = after;
    return made;
}

TEST(Attribution, UndoesOnlyTheChangedWordsAndKeepsTheLinesSpacing) {
    // Only "X" is swapped back to "Y"; the double spaces on either side stay as read.
    EXPECT_EQ(undone(QStringLiteral("a  b  X  c"), change("p", QStringLiteral("Y"), QStringLiteral("X")), {}, 0.5),
              QStringLiteral("a  b  Y  c"));
    // A word the pass added at a line's head, one it dropped, one it joined.
    EXPECT_EQ(undone(QStringLiteral("bd 29   39"), change("p", QStringLiteral("29 39"), QStringLiteral("bd 29 39")), {}, 0),
              QStringLiteral("29   39"));
    // The dropped "x" goes back after the first space, and the run of three spaces that follows is
    // kept as read.
    EXPECT_EQ(undone(QStringLiteral("29   39"), change("p", QStringLiteral("29 x 39"), QStringLiteral("29 39")), {}, 0),
              QStringLiteral("29 x   39"));
    EXPECT_EQ(undone(QStringLiteral("one foobar two"), change("p", QStringLiteral("foo bar"), QStringLiteral("foobar")), {}, 0),
              QStringLiteral("one foo bar two"));
    // A table's cells keep their tabs.
    EXPECT_EQ(undone(QStringLiteral("x\t54.25\ty"), change("p", QStringLiteral("$4.25"), QStringLiteral("54.25")), {}, 0),
              QStringLiteral("x\t$4.25\ty"));
}

TEST(Attribution, UndoesWholeLinesThePassAddedOrDropped) {
    // An empty `before` empties the added line but keeps its line break, so the page keeps three
    // lines.
    EXPECT_EQ(undone(QStringLiteral("top\njunk\nend"), change("p", {}, QStringLiteral("junk")), {}, 0.5),
              QStringLiteral("top\n\nend"));
    // An empty `after` puts the dropped line back as its own line; place 0.5 falls between "top"
    // and "end".
    EXPECT_EQ(undone(QStringLiteral("top\nend"), change("p", QStringLiteral("middle"), {}), {}, 0.5),
              QStringLiteral("top\nmiddle\nend"));
}

TEST(Attribution, FollowsLaterRewritesAndPicksTheNearestPlace) {
    const PassChange first = change("a", QStringLiteral("x"), QStringLiteral("y"));
    const PassChange second = change("b", QStringLiteral("y"), QStringLiteral("z"));
    // "a" made x into y, then "b" made y into z; undoing "a" looks for z through the later change
    // and puts back x.
    EXPECT_EQ(undone(QStringLiteral("w z"), first, {&second}, 0), QStringLiteral("w x"));
    // "foo" is on lines one and three; place 0.9 is nearest the third of three lines, so only that
    // one is undone.
    EXPECT_EQ(undone(QStringLiteral("foo\nbar\nfoo"), change("p", QStringLiteral("fob"), QStringLiteral("foo")), {}, 0.9),
              QStringLiteral("foo\nbar\nfob"));
    // Words no longer in the text cannot be undone.
    EXPECT_EQ(undone(QStringLiteral("foo"), change("p", QStringLiteral("a"), QStringLiteral("b")), {}, 0), std::nullopt);
    // Nor a word that only starts another.
    EXPECT_EQ(undone(QStringLiteral("bar"), change("p", QStringLiteral("a"), QStringLiteral("b")), {}, 0), std::nullopt);
}

TEST(Attribution, CountsLinesMadeRightAndWrongAndErrorsSaved) {
    Page page;
    page.lines = {{QStringLiteral("total 12"), false, {}}, {QStringLiteral("$4.25"), false, {}}};
    // In a picture 30 high, the box at y 0 places "fixes" on the top line, and the boxes at y 20
    // place "breaks" and "lost" on the bottom line.
    const std::vector<PassChange> changes{
        change("fixes", QStringLiteral("l2"), QStringLiteral("12"), {0, 0, 50, 10}),
        change("breaks", QStringLiteral("$4.25"), QStringLiteral("54.25"), {0, 20, 50, 10}),
        change("lost", QStringLiteral("gone"), QStringLiteral("x"), {0, 20, 50, 10}),
    };
    // The read text gets line one right and line two wrong. Undoing "fixes" gives "total l2",
    // wrong by one character and one number. Undoing "breaks" gives "$4.25", which is right.
    const std::map<std::string, PassEffect> effects = attribute(page, QStringLiteral("total 12\n54.25"), changes, 30);
    const PassEffect& fixes = effects.at("fixes");
    EXPECT_EQ(fixes.edits, 1);
    EXPECT_EQ(fixes.madeRight, 1);
    EXPECT_EQ(fixes.madeWrong, 0);
    EXPECT_EQ(fixes.errorsSaved, 1);
    EXPECT_EQ(fixes.numbersSaved, 1);
    const PassEffect& breaks = effects.at("breaks");
    EXPECT_EQ(breaks.madeRight, 0);
    EXPECT_EQ(breaks.madeWrong, 1);
    EXPECT_EQ(breaks.errorsSaved, -1);
    // "lost" wrote "x", which the text read does not hold, so its edit is counted as unplaced
    // rather than scored.
    EXPECT_EQ(effects.at("lost").unplaced, 1);
}

}  // namespace
}  // namespace Corpus
