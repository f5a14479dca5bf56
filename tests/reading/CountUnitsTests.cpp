// A count glued to its unit with its figures read as letters ("Spcs" for "5 pcs") is parted
// and given its figures only where the ink shows the space, the recognizer weighed the
// figures, and the page shows that unit after figures on other lines.

#include "reading/CountUnits.h"

#include <gtest/gtest.h>

using namespace ZantrelReading;
using Platform::Recognition::SymbolChoice;

namespace {

constexpr double glyph = 10;
constexpr int top = 0;
constexpr int height = 10;

struct Glyph {
    QString read;
    int left;
    int right;
    std::vector<SymbolChoice> choices = {};
};

// A word whose glyphs are each one shape over the columns given; its shapes are added to
// `shapes`. Each line stands 20 px below the one before.
WordBox word(std::vector<InkShape>& shapes, int line, std::initializer_list<Glyph> glyphs) {
    WordBox made;
    const int y = top + 20 * line;
    for (const Glyph& g : glyphs) {
        const QRect box(QPoint(g.left, y), QPoint(g.right, y + height - 1));
        shapes.push_back({box, static_cast<long>(box.width() * box.height())});
        std::vector<SymbolChoice> choices = g.choices.empty() ? std::vector<SymbolChoice>{{g.read, 0.95f}} : g.choices;
        made.glyphs.push_back({g.read, QRectF(box), choices});
        made.text += g.read;
        made.box = made.box.isNull() ? QRectF(box) : made.box.united(QRectF(box));
    }
    made.confidence = 0.9f;
    return made;
}

// Two lines of a count and its unit as the recognizer read them apart, at x 100 on.
std::vector<LineWords> unitsShown(std::vector<InkShape>& shapes, int times) {
    std::vector<LineWords> lines;
    for (int line = 0; line < times; ++line) {
        WordBox count = word(shapes, line, {{"7", 100, 105}});
        WordBox unit = word(shapes, line, {{"p", 112, 116}, {"c", 118, 122}, {"s", 124, 128}});
        lines.push_back({count.box.united(unit.box), {count, unit}});
    }
    return lines;
}

QStringList settled(std::vector<LineWords> lines, const std::vector<InkShape>& shapes) {
    separateCountsFromUnits(lines, shapes, glyph);
    QStringList words;
    for (const WordBox& w : lines.back().words)
        words.append(w.text);
    return words;
}

const std::vector<SymbolChoice> sOrFive{{"S", 0.9f}, {"5", 0.4f}};
const std::vector<SymbolChoice> oOrZero{{"O", 0.8f}, {"0", 0.3f}};

}  // namespace

TEST(CountUnits, ACountGluedToAUnitThePageShowsGetsItsFiguresAndItsSpace) {
    std::vector<InkShape> shapes;
    std::vector<LineWords> lines = unitsShown(shapes, 2);
    WordBox glued = word(shapes, 2, {{"S", 100, 105, sOrFive}, {"p", 112, 116}, {"c", 118, 122}, {"s", 124, 128}});
    lines.push_back({glued.box, {glued}});
    EXPECT_EQ(settled(lines, shapes), QStringList({"5", "pcs"}));

    // Two figures, the second read as a letter.
    shapes.clear();
    lines = unitsShown(shapes, 2);
    glued = word(shapes, 2, {{"1", 100, 102}, {"O", 104, 109, oOrZero}, {"p", 116, 120}, {"c", 122, 126}, {"s", 128, 132}});
    lines.push_back({glued.box, {glued}});
    EXPECT_EQ(settled(lines, shapes), QStringList({"10", "pcs"}));
}

TEST(CountUnits, AWordStaysWithoutTheSpaceTheFiguresOrThePagesUnits) {
    // The ink shows no space after the first letter: one word, as read.
    std::vector<InkShape> shapes;
    std::vector<LineWords> lines = unitsShown(shapes, 2);
    WordBox tight = word(shapes, 2, {{"S", 100, 105, sOrFive}, {"p", 107, 111}, {"c", 113, 117}, {"s", 119, 123}});
    lines.push_back({tight.box, {tight}});
    EXPECT_EQ(settled(lines, shapes), QStringList({"Spcs"}));

    // The recognizer weighed no figure for the letter.
    shapes.clear();
    lines = unitsShown(shapes, 2);
    WordBox letter = word(shapes, 2, {{"S", 100, 105, {{"S", 0.9f}, {"s", 0.2f}}}, {"p", 112, 116}, {"c", 118, 122}, {"s", 124, 128}});
    lines.push_back({letter.box, {letter}});
    EXPECT_EQ(settled(lines, shapes), QStringList({"Spcs"}));

    // One other line with the unit after figures proves nothing.
    shapes.clear();
    lines = unitsShown(shapes, 1);
    WordBox once = word(shapes, 1, {{"S", 100, 105, sOrFive}, {"p", 112, 116}, {"c", 118, 122}, {"s", 124, 128}});
    lines.push_back({once.box, {once}});
    EXPECT_EQ(settled(lines, shapes), QStringList({"Spcs"}));
}
