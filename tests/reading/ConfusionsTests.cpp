// The look-alike table's decisions on small drawn glyphs: where the ink decides, where it
// cannot and the first reading stays, and where the context decides.

#include "reading/Confusions.h"

#include "tests/text/DrawnGlyphs.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <map>

using namespace ZantrelReading;
using Platform::Recognition::SymbolChoice;

namespace {

constexpr int margin = GlyphTests::glyphMargin;

// The word as the table settles it when the recognizer read the drawn rows as `read`,
// one glyph box a character across the ink, each with `choices` where given.
// `crisp`: the page is drawn without smoothing.
std::string settle(const QStringList& rows, const QString& read, const std::vector<SymbolChoice>& choices = {},
                   bool crisp = false) {
    const QImage picture = GlyphTests::drawGlyphs(rows);
    const QRectF box = QRectF(picture.rect()).adjusted(margin, margin, -margin, -margin);
    const double width = box.width() / static_cast<double>(read.size());
    std::vector<GlyphBox> glyphs;
    for (qsizetype i = 0; i < read.size(); ++i)
        glyphs.push_back({read.mid(i, 1), QRectF(box.left() + static_cast<double>(i) * width, box.top(), width, box.height()),
                          choices});
    std::vector<LineWords> lines{{box.adjusted(0, -3, 0, 3), {WordBox{read, box, 0.9f, glyphs}}}};
    settleConfusions(lines, picture, 128, inkShapes(picture, 128), {}, 0, crisp);
    return lines.front().words.front().text.toStdString();
}

// The same word read after a figure standing before it ("5 µs"), a word of its own.
std::string settleAfterFigure(const QStringList& rows, const QString& read) {
    const QImage picture = GlyphTests::drawGlyphs(rows);
    const QRectF box = QRectF(picture.rect()).adjusted(margin, margin, -margin, -margin);
    const double width = box.width() / static_cast<double>(read.size());
    std::vector<GlyphBox> glyphs;
    for (qsizetype i = 0; i < read.size(); ++i)
        glyphs.push_back({read.mid(i, 1), QRectF(box.left() + static_cast<double>(i) * width, box.top(), width, box.height())});
    const QRectF figure(0, box.top(), margin / 2.0, box.height());
    std::vector<LineWords> lines{{box.adjusted(-margin, -3, 0, 3),
                                  {WordBox{QStringLiteral("5"), figure, 0.9f, {{QStringLiteral("5"), figure}}},
                                   WordBox{read, box, 0.9f, glyphs}}}};
    settleConfusions(lines, picture, 128, inkShapes(picture, 128), {});
    return lines.front().words.back().text.toStdString();
}

// The same, the word's ink drawn at gray `stroke` but for the columns from `markFrom` on,
// drawn at gray `mark`: a coloured line's text, or a mark fainter than its word.
std::string settleShaded(const QStringList& rows, const QString& read, int stroke, int mark, int markFrom,
                         bool crisp = false) {
    QImage picture = GlyphTests::drawGlyphs(rows);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.constScanLine(y)[x] < 128)
                picture.scanLine(y)[x] = static_cast<uchar>(x >= margin + 2 * markFrom ? mark : stroke);
    const QRectF box = QRectF(picture.rect()).adjusted(margin, margin, -margin, -margin);
    const double width = box.width() / static_cast<double>(read.size());
    std::vector<GlyphBox> glyphs;
    for (qsizetype i = 0; i < read.size(); ++i)
        glyphs.push_back({read.mid(i, 1), QRectF(box.left() + static_cast<double>(i) * width, box.top(), width, box.height())});
    std::vector<LineWords> lines{{box.adjusted(0, -3, 0, 3), {WordBox{read, box, 0.9f, glyphs}}}};
    settleConfusions(lines, picture, 128, inkShapes(picture, 128), {}, 0, crisp);
    return lines.front().words.front().text.toStdString();
}

// The line as the table settles it when the recognizer read the drawn rows as two words,
// `first` over the columns before `split` and "n" over the rest; each glyph with `choices`.
std::string settleTwoWords(const QStringList& rows, const QString& first, int split,
                           const std::vector<SymbolChoice>& choices = {}) {
    const QImage picture = GlyphTests::drawGlyphs(rows);
    const QRectF all = QRectF(picture.rect()).adjusted(margin, margin, -margin, -margin);
    const QRectF left(all.left(), all.top(), 2.0 * split, all.height());
    const QRectF right(all.left() + 2.0 * split, all.top(), all.width() - 2.0 * split, all.height());
    const double width = left.width() / static_cast<double>(first.size());
    std::vector<GlyphBox> glyphs;
    for (qsizetype i = 0; i < first.size(); ++i)
        glyphs.push_back({first.mid(i, 1), QRectF(left.left() + static_cast<double>(i) * width, left.top(), width, left.height()),
                          choices});
    std::vector<LineWords> lines{{all.adjusted(0, -3, 0, 3),
                                  {WordBox{first, left, 0.9f, glyphs},
                                   WordBox{QStringLiteral("n"), right, 0.9f, {{QStringLiteral("n"), right}}}}}};
    settleConfusions(lines, picture, 128, inkShapes(picture, 128), {});
    return (lines.front().words.front().text + u' ' + lines.front().words.back().text).toStdString();
}

std::vector<SymbolChoice> choices(std::initializer_list<const char16_t*> texts) {
    std::vector<SymbolChoice> weighed;
    for (const char16_t* text : texts)
        weighed.push_back({QString::fromUtf16(text), 0.5f});
    return weighed;
}

const QStringList markedZero{
    QStringLiteral("...####..."), QStringLiteral("..######.."), QStringLiteral(".##....##."),
    QStringLiteral(".##....##."), QStringLiteral(".##....##."), QStringLiteral(".########."),
    QStringLiteral(".##....##."), QStringLiteral(".##....##."), QStringLiteral(".##....##."),
    QStringLiteral("..######.."), QStringLiteral("...####..."),
};

// Small and round, the mark fills the ring's middle row from side to side.
const QStringList roundMarkedZero{
    QStringLiteral("...####..."), QStringLiteral("..######.."), QStringLiteral(".##....##."),
    QStringLiteral(".##....##."), QStringLiteral("##########"), QStringLiteral("##########"),
    QStringLiteral(".##....##."), QStringLiteral(".##....##."), QStringLiteral("..######.."),
    QStringLiteral("...####..."),
};

// A fixed-width zero at a size where its dot stands free in the middle of the ring.
const QStringList dottedZero{
    QStringLiteral("...###..."), QStringLiteral("..##.##.."), QStringLiteral(".##...##."),
    QStringLiteral(".#.....#."), QStringLiteral(".#.....#."), QStringLiteral(".#..##.#."),
    QStringLiteral(".#..##.#."), QStringLiteral(".#.....#."), QStringLiteral(".##...##."),
    QStringLiteral("..##.##.."), QStringLiteral("...###..."),
};

// A bitmap face's zero (Terminus at 24 px): a slash from corner to corner across the ring.
const QStringList slashedZero{
    QStringLiteral("..######.."), QStringLiteral(".##....##."), QStringLiteral("##......##"),
    QStringLiteral("##......##"), QStringLiteral("##.....###"), QStringLiteral("##....####"),
    QStringLiteral("##...##.##"), QStringLiteral("##..##..##"), QStringLiteral("##.##...##"),
    QStringLiteral("####....##"), QStringLiteral("###.....##"), QStringLiteral("##......##"),
    QStringLiteral("##......##"), QStringLiteral(".##....##."), QStringLiteral("..######.."),
};

const QStringList sixWithClosedHook{
    QStringLiteral("..######."), QStringLiteral(".#######."), QStringLiteral(".###..##."),
    QStringLiteral("########."), QStringLiteral("########."), QStringLiteral("###...###"),
    QStringLiteral("###...###"), QStringLiteral("###...###"), QStringLiteral(".##...###"),
    QStringLiteral(".#######."), QStringLiteral("..######."),
};

const QStringList eight{
    QStringLiteral("...####..."), QStringLiteral("..######.."), QStringLiteral(".##....##."),
    QStringLiteral(".##....##."), QStringLiteral("..######.."), QStringLiteral("...####..."),
    QStringLiteral("..######.."), QStringLiteral(".##....##."), QStringLiteral(".##....##."),
    QStringLiteral("..######.."), QStringLiteral("...####..."),
};

// DejaVu Sans Mono's "8" at 10 px: its waist is only a pixel narrower than its bowls.
const QStringList smallEight{
    QStringLiteral("..######.."), QStringLiteral(".#######.."), QStringLiteral(".##...###."),
    QStringLiteral(".###..###."), QStringLiteral(".#######.."), QStringLiteral("..######.."),
    QStringLiteral(".#######.."), QStringLiteral(".##...###."), QStringLiteral(".##...###."),
    QStringLiteral(".###..###."), QStringLiteral(".#######.."), QStringLiteral("..######.."),
};

// An "8" and a "1"; a "3" and a "1"; a "3" closing its upper bowl only; a "5" and a "1".
const QStringList eightOne{
    QStringLiteral("..####.....##"), QStringLiteral(".##..##...###"), QStringLiteral(".##..##....##"),
    QStringLiteral(".##..##....##"), QStringLiteral("..####.....##"), QStringLiteral(".##..##....##"),
    QStringLiteral("##....##...##"), QStringLiteral("##....##...##"), QStringLiteral(".##..##....##"),
    QStringLiteral("..####.....##"),
};
const QStringList threeOne{
    QStringLiteral(".#####.....##"), QStringLiteral("##...##...###"), QStringLiteral(".....##....##"),
    QStringLiteral(".....##....##"), QStringLiteral("..####.....##"), QStringLiteral(".....##....##"),
    QStringLiteral("......##...##"), QStringLiteral("......##...##"), QStringLiteral("##...##....##"),
    QStringLiteral(".#####.....##"),
};
const QStringList threeOneBowl{
    QStringLiteral(".#####.....##"), QStringLiteral("##...##...###"), QStringLiteral("##...##....##"),
    QStringLiteral("##...##....##"), QStringLiteral(".#####.....##"), QStringLiteral(".....##....##"),
    QStringLiteral("......##...##"), QStringLiteral("......##...##"), QStringLiteral("##...##....##"),
    QStringLiteral(".#####.....##"),
};
const QStringList fiveOne{
    QStringLiteral("#######....##"), QStringLiteral("##........###"), QStringLiteral("##.........##"),
    QStringLiteral("######.....##"), QStringLiteral(".....##....##"), QStringLiteral(".....##....##"),
    QStringLiteral(".....##....##"), QStringLiteral(".....##....##"), QStringLiteral("##..##.....##"),
    QStringLiteral(".####......##"),
};

// A "5", a "7", a point and a "1", the "5" a cell deeper for its round foot.
const QStringList fiveSevenPointOne{
    QStringLiteral("........................."), QStringLiteral("######.######........##.."),
    QStringLiteral("##..........##.......###.."), QStringLiteral("##.........##.........##.."),
    QStringLiteral("#####......##.........##.."), QStringLiteral(".....##...##..........##.."),
    QStringLiteral("......#...##..........##.."), QStringLiteral("......#..##...........##.."),
    QStringLiteral(".....##..##...........##.."), QStringLiteral("#####...##.....##.....##.."),
    QStringLiteral(".###....##.....##.....##.."), QStringLiteral(".#####..................."),
    QStringLiteral("........................."),
};

// A dollar sign before a "7": its bar two cells past the digit above and below.
const QStringList dollarSeven{
    QStringLiteral("...#.........."), QStringLiteral("...#.........."), QStringLiteral("######..######"),
    QStringLiteral("##.#........##"), QStringLiteral("##.#.......##."), QStringLiteral("#####......##."),
    QStringLiteral("...#.##...##.."), QStringLiteral("...#..#...##.."), QStringLiteral("...#..#..##..."),
    QStringLiteral("...#.##..##..."), QStringLiteral("######..##...."), QStringLiteral(".####...##...."),
    QStringLiteral("...#.........."), QStringLiteral("...#.........."),
};

// A small bold face's "$" no taller than the "7" after it (Agave at 13 px): its stroke's
// stub stands over its arc where a "5" draws a bar.
const QStringList compactDollarSeven{
    QStringLiteral("....#..........."), QStringLiteral("...###..#######."), QStringLiteral("...###.......##."),
    QStringLiteral("..######.....##."), QStringLiteral(".######.....##.."), QStringLiteral(".#####......##.."),
    QStringLiteral(".#####.....##..."), QStringLiteral(".######....##..."), QStringLiteral("..######...##..."),
    QStringLiteral("....####..##...."), QStringLiteral("....####..##...."), QStringLiteral(".#######..##...."),
    QStringLiteral(".######...##...."), QStringLiteral("...###....##...."), QStringLiteral("....##.........."),
};

// An italic "1", its flag short of a bar, then a "7" with its bar, each seven rows deep.
const QStringList italicOneSeven{
    QStringLiteral(".....###..#######"), QStringLiteral("....####......##."), QStringLiteral("...####.......##."),
    QStringLiteral(".....##......##.."), QStringLiteral("....##.......##.."), QStringLiteral("....##......##..."),
    QStringLiteral("....##......##..."), QStringLiteral("...##......##...."), QStringLiteral("...##......##...."),
};

// A bitmap font's "1", point and "1", the point a square on the baseline; then the same
// with a comma whose tail reaches below it.
const QStringList onePointOne{
    QStringLiteral("..##........##."), QStringLiteral(".###.......###."), QStringLiteral("..##........##."),
    QStringLiteral("..##........##."), QStringLiteral("..##........##."), QStringLiteral("..##...##...##."),
    QStringLiteral(".####..##..####"), QStringLiteral("..............."),
};
const QStringList oneCommaOne{
    QStringLiteral("..##........##."), QStringLiteral(".###.......###."), QStringLiteral("..##........##."),
    QStringLiteral("..##........##."), QStringLiteral("..##........##."), QStringLiteral("..##...##...##."),
    QStringLiteral(".####..##..####"), QStringLiteral("......##......."),
};

// Small letters about a bitmap face's point, a small cross standing a row below the
// baseline, and about its comma, whose tail curls left; then about a colon and a semicolon.
const QStringList letterPointLetter{
    QStringLiteral("####......####."), QStringLiteral("#...#.....#...#"), QStringLiteral("#...#.....#...#"),
    QStringLiteral("#...#..#..#...#"), QStringLiteral("#...#.###.#...#"), QStringLiteral(".......#......."),
    QStringLiteral("..............."),
};
const QStringList letterCommaLetter{
    QStringLiteral("####......####."), QStringLiteral("#...#.....#...#"), QStringLiteral("#...#.....#...#"),
    QStringLiteral("#...#..##.#...#"), QStringLiteral("#...#..#..#...#"), QStringLiteral("......##......."),
    QStringLiteral("..............."),
};
const QStringList letterColon{
    QStringLiteral("####...##.####."), QStringLiteral("#...#..##.#...#"), QStringLiteral("#...#.....#...#"),
    QStringLiteral("#...#..##.#...#"), QStringLiteral("#...#..##.#...#"), QStringLiteral("..............."),
    QStringLiteral("..............."),
};
const QStringList letterSemicolon{
    QStringLiteral("####...##.####."), QStringLiteral("#...#..##.#...#"), QStringLiteral("#...#.....#...#"),
    QStringLiteral("#...#..##.#...#"), QStringLiteral("#...#..##.#...#"), QStringLiteral("......##......."),
    QStringLiteral("..............."),
};

// A small letter closing its word with a bitmap face's comma, its dot over one row set a
// pixel left, or with its point, then a space and the next word.
const QStringList letterCommaThenWord{
    QStringLiteral("####.......####."), QStringLiteral("#...#......#...#"), QStringLiteral("#...#......#...#"),
    QStringLiteral("#...#..##..#...#"), QStringLiteral("#...#..##..#...#"), QStringLiteral("......##........"),
    QStringLiteral("................"),
};
const QStringList letterPointThenWord{
    QStringLiteral("####.......####."), QStringLiteral("#...#......#...#"), QStringLiteral("#...#......#...#"),
    QStringLiteral("#...#..##..#...#"), QStringLiteral("#...#..##..#...#"), QStringLiteral("................"),
    QStringLiteral("................"),
};

// A plain zero and a "6", as a JPEG leaves them: one hole down the zero's height, the six's
// in its lower half.
const QStringList plainZero{
    QStringLiteral("..####.."), QStringLiteral(".##..##."), QStringLiteral("##....##"), QStringLiteral("##....##"),
    QStringLiteral("##....##"), QStringLiteral("##....##"), QStringLiteral("##....##"), QStringLiteral(".##..##."),
    QStringLiteral("..####.."),
};
const QStringList plainSix{
    QStringLiteral("..####.."), QStringLiteral(".##....."), QStringLiteral("##......"), QStringLiteral("##......"),
    QStringLiteral("######.."), QStringLiteral("##...##."), QStringLiteral("##....##"), QStringLiteral(".##..##."),
    QStringLiteral("..####.."),
};

// Glyphs seven columns wide with a blank one after each, set side by side from `glyphs`:
// "0" a ring, ":" a colon, "Z" a flat bar over a diagonal, "2" an arc over one.
QStringList setInCells(const QString& glyphs) {
    static const std::map<QChar, QStringList> shapes{
        {u'0', {"..###..", ".#...#.", "#.....#", "#.....#", "#.....#", "#.....#", "#.....#", "#.....#", ".#...#.", "..###.."}},
        {u':', {".......", ".......", "..##...", "..##...", ".......", ".......", ".......", "..##...", "..##...", "......."}},
        {u'Z', {"#######", "#######", ".....##", "....##.", "...##..", "..##...", ".##....", "##.....", "#######", "#######"}},
        {u'2', {"..###..", ".#####.", "##...##", ".....##", "....##.", "...##..", "..##...", ".##....", "#######", "#######"}},
    };
    QStringList rows(10);
    for (const QChar c : glyphs)
        for (int y = 0; y < 10; ++y)
            rows[y] += shapes.at(c)[y] + u'.';
    return rows;
}

}  // namespace

TEST(ConfusionsInkDecides, ABitmapPointOnTheBaselineIsAPointAndABlurredRingAZero) {
    EXPECT_EQ(settle(onePointOne, QStringLiteral("1,1")), "1.1");
    EXPECT_EQ(settle(oneCommaOne, QStringLiteral("1,1")), "1,1");
    EXPECT_EQ(settle(plainZero, QStringLiteral("6")), "0");
    EXPECT_EQ(settle(plainSix, QStringLiteral("6")), "6");
}

TEST(ConfusionsInkDecides, AFigureInBracketsOrWithItsSignIsStillAFigure) {
    const QStringList bracket{
        QStringLiteral("#####..."), QStringLiteral("##......"), QStringLiteral("##......"), QStringLiteral("##......"),
        QStringLiteral("##......"), QStringLiteral("##......"), QStringLiteral("##......"), QStringLiteral("##......"),
        QStringLiteral("#####..."),
    };
    const QStringList plus{
        QStringLiteral("........"), QStringLiteral("........"), QStringLiteral("...##..."), QStringLiteral("...##..."),
        QStringLiteral(".######."), QStringLiteral("...##..."), QStringLiteral("...##..."), QStringLiteral("........"),
        QStringLiteral("........"),
    };
    const auto beside = [](const QStringList& first, const QStringList& second) {
        QStringList rows;
        for (qsizetype y = 0; y < first.size(); ++y)
            rows.push_back(first[y] + second[y]);
        return rows;
    };
    // "[2026-02-16" and "+0200]" with a blurred zero read as "6".
    EXPECT_EQ(settle(beside(bracket, plainZero), QStringLiteral("[6")), "[0");
    EXPECT_EQ(settle(beside(plus, plainZero), QStringLiteral("+6")), "+0");
    EXPECT_EQ(settle(beside(bracket, plainSix), QStringLiteral("[6")), "[6");
    // Letters inside the brackets make it no figure.
    EXPECT_EQ(settle(beside(bracket, beside(plainZero, plainZero)), QStringLiteral("[a6")), "[a6");
}

TEST(ConfusionsInkDecides, AOneReadAsAFourIsAOneWhereItsLowerHalfIsItsStemAlone) {
    const QStringList one{
        QStringLiteral("...##.."), QStringLiteral("..###.."), QStringLiteral(".####.."), QStringLiteral("##.##.."),
        QStringLiteral("...##.."), QStringLiteral("...##.."), QStringLiteral("...##.."), QStringLiteral("...##.."),
        QStringLiteral("...##.."), QStringLiteral("...##.."), QStringLiteral("...##.."), QStringLiteral("#######"),
    };
    const QStringList four{
        QStringLiteral("....##."), QStringLiteral("...###."), QStringLiteral("..####."), QStringLiteral(".##.##."),
        QStringLiteral("##..##."), QStringLiteral("##..##."), QStringLiteral("#######"), QStringLiteral("#######"),
        QStringLiteral("....##."), QStringLiteral("....##."), QStringLiteral("....##."), QStringLiteral("....##."),
    };
    EXPECT_EQ(settle(one, QStringLiteral("4"), choices({u"4", u"1"})), "1");
    EXPECT_EQ(settle(four, QStringLiteral("4"), choices({u"4", u"1"})), "4");
    // Where the recognizer never weighed a "1", the "4" stays.
    EXPECT_EQ(settle(one, QStringLiteral("4"), choices({u"4", u"A"})), "4");
}

TEST(ConfusionsInkDecides, APointOrColonReadAsACommaOrSemicolonInAWordIsOneWhereItsDotHasNoTail) {
    EXPECT_EQ(settle(letterPointLetter, QStringLiteral("n,n")), "n.n");
    EXPECT_EQ(settle(letterCommaLetter, QStringLiteral("n,n")), "n,n");
    EXPECT_EQ(settle(letterColon, QStringLiteral("n;n")), "n:n");
    EXPECT_EQ(settle(letterSemicolon, QStringLiteral("n;n")), "n;n");
    // Where the recognizer never weighed a point, the comma stays.
    EXPECT_EQ(settle(letterPointLetter, QStringLiteral("n,n"), choices({u",", u";"})), "n,n");
}

TEST(ConfusionsInkDecides, APointClosingAWordBeforeTheNextIsACommaWhereItsTailCurlsLeft) {
    const auto weighed = choices({u".", u","});
    EXPECT_EQ(settleTwoWords(letterCommaThenWord, QStringLiteral("n."), 10, weighed), "n, n");
    EXPECT_EQ(settleTwoWords(letterPointThenWord, QStringLiteral("n."), 10, weighed), "n. n");
    // Never weighed as a comma, the point stays.
    EXPECT_EQ(settleTwoWords(letterCommaThenWord, QStringLiteral("n."), 10, choices({u"."})), "n. n");
}

TEST(ConfusionsInkDecides, AColonClosingAWordIsOneWhereItsTwoDotsAreOneShapeTwice) {
    const auto first = [](const QStringList& rows) {
        QStringList cut;
        for (const QString& row : rows)
            cut.push_back(row.left(10));
        return cut;
    };
    EXPECT_EQ(settle(first(letterColon), QStringLiteral("n;")), "n:");
    EXPECT_EQ(settle(first(letterSemicolon), QStringLiteral("n;")), "n;");
    // A clock's colon read as a "3" between its fields: two dots are no figure.
    const QStringList oneColonOne{
        QStringLiteral("..##........##."), QStringLiteral(".###.......###."), QStringLiteral("..##...##...##."),
        QStringLiteral("..##...##...##."), QStringLiteral("..##........##."), QStringLiteral("..##...##...##."),
        QStringLiteral(".####..##..####"), QStringLiteral("..............."),
    };
    EXPECT_EQ(settle(oneColonOne, QStringLiteral("131")), "1:1");
    EXPECT_EQ(settle(threeOne, QStringLiteral("31")), "31");
    // A semicolon alone is no word's end: nothing tells it from its neighbours' punctuation.
    EXPECT_EQ(settle(first(letterColon).replaceInStrings(QStringLiteral("####"), QStringLiteral("....")),
                     QStringLiteral(";")),
              ";");
}

TEST(ConfusionsInkDecides, AMarkAsDarkAsItsGrayWordIsMeasuredAndAFainterOneStays) {
    // A gray line's point is as light as its letters, and its shape tells.
    EXPECT_EQ(settleShaded(letterPointLetter, QStringLiteral("n,n"), 100, 100, 5), "n.n");
    EXPECT_EQ(settleShaded(letterCommaLetter, QStringLiteral("n,n"), 100, 100, 5), "n,n");
    // A point far fainter than the black letters beside it is blurred past telling.
    EXPECT_EQ(settleShaded(letterPointLetter, QStringLiteral("n,n"), 0, 100, 5), "n,n");
}

TEST(ConfusionsInkDecides, OnACrispPageAPointIsToldByItsTailAloneWhereverItStands) {
    const auto closing = [](const QStringList& rows) {
        QStringList cut;
        for (const QString& row : rows)
            cut.push_back(row.left(10));
        return cut;
    };
    // "volume." closing a line: a smoothed face's closing comma is as often as not one...
    EXPECT_EQ(settle(closing(letterPointLetter), QStringLiteral("n,")), "n,");
    // ...a bitmap face's tailless dot is a point, its tailed one a comma.
    EXPECT_EQ(settle(closing(letterPointLetter), QStringLiteral("n,"), {}, true), "n.");
    EXPECT_EQ(settle(closing(letterCommaLetter), QStringLiteral("n,"), {}, true), "n,");
    EXPECT_EQ(settle(closing(letterPointLetter), QStringLiteral("n,"), choices({u",", u";"}), true), "n,");
    // A point made faint by scaling a bitmap face is still measured; a smoothed face's stays.
    EXPECT_EQ(settleShaded(letterPointLetter, QStringLiteral("n,n"), 0, 100, 5, true), "n.n");
    EXPECT_EQ(settleShaded(letterCommaLetter, QStringLiteral("n,n"), 0, 100, 5, true), "n,n");
}

TEST(ConfusionsInkDecides, AMarkedZeroIsAZeroWhateverDigitItWasReadAs) {
    for (const char16_t* read : {u"6", u"9", u"8"})
        EXPECT_EQ(settle(markedZero, QString::fromUtf16(read)), "0");
    // Small and round, a zero is no narrower between its holes than beside them, as an "8" is.
    EXPECT_EQ(settle(roundMarkedZero, QStringLiteral("8")), "0");
    EXPECT_EQ(settle(dottedZero, QStringLiteral("6")), "0");
    EXPECT_EQ(settle(dottedZero, QStringLiteral("9")), "0");
    EXPECT_EQ(settle(slashedZero, QStringLiteral("8")), "0");
}

TEST(ConfusionsInkDecides, TwoClosedBowlsAreAnEightAndABarlessSevenAOne) {
    EXPECT_EQ(settle(eightOne, QStringLiteral("31")), "81");
    EXPECT_EQ(settle(eightOne, QStringLiteral("51")), "81");
    EXPECT_EQ(settle(fiveSevenPointOne, QStringLiteral("$7.1")), "57.1");
    EXPECT_EQ(settle(italicOneSeven, QStringLiteral("77")), "17");
}

TEST(ConfusionsInkCannotDecide, TheFirstReadingStays) {
    EXPECT_EQ(settle(sixWithClosedHook, QStringLiteral("6")), "6");
    EXPECT_EQ(settle(eight, QStringLiteral("9")), "9");
    EXPECT_EQ(settle(eight, QStringLiteral("8")), "8");
    EXPECT_EQ(settle(smallEight, QStringLiteral("8")), "8");
    EXPECT_EQ(settle(threeOne, QStringLiteral("31")), "31");
    EXPECT_EQ(settle(threeOneBowl, QStringLiteral("31")), "31");
    EXPECT_EQ(settle(fiveOne, QStringLiteral("51")), "51");
    EXPECT_EQ(settle(dollarSeven, QStringLiteral("$7")), "$7");
    EXPECT_EQ(settle(compactDollarSeven, QStringLiteral("$7")), "$7");
    // Ink that falls apart otherwise than the characters (a glyph lost) places nothing.
    EXPECT_EQ(settle(fiveSevenPointOne, QStringLiteral("$71")), "$71");
}

TEST(ConfusionsInkCannotDecide, NoCharacterTheRecognizerDidNotWeighIsInvented) {
    EXPECT_EQ(settle(markedZero, QStringLiteral("6"), choices({u"6", u"5"})), "6");
    EXPECT_EQ(settle(markedZero, QStringLiteral("6"), choices({u"6", u"0"})), "0");
    // Inter's dollar sign keeps within its figures, but nothing there was ever a "5".
    EXPECT_EQ(settle(fiveSevenPointOne, QStringLiteral("$7.1"), choices({u"$", u"S", u"§"})), "$7.1");
}

namespace {

// "≤": a chevron pointing left over a flat bar; "±": a cross over one; "÷": a dot over a bar
// and one under it; a plain "+".
const QStringList lessOrEqual{
    QStringLiteral("......##"), QStringLiteral("....##.."), QStringLiteral("..##...."), QStringLiteral("##......"),
    QStringLiteral("..##...."), QStringLiteral("....##.."), QStringLiteral("......##"), QStringLiteral("........"),
    QStringLiteral("########"),
};
const QStringList plusMinus{
    QStringLiteral("...##..."), QStringLiteral("...##..."), QStringLiteral("########"), QStringLiteral("...##..."),
    QStringLiteral("...##..."), QStringLiteral("........"), QStringLiteral("########"),
};
const QStringList divide{
    QStringLiteral("...##..."), QStringLiteral("........"), QStringLiteral("########"), QStringLiteral("........"),
    QStringLiteral("...##..."),
};
// Small or blurred, the cross runs into its bar.
const QStringList plusMinusJoined{
    QStringLiteral("...##..."), QStringLiteral("...##..."), QStringLiteral("########"), QStringLiteral("...##..."),
    QStringLiteral("...##..."), QStringLiteral("...##..."), QStringLiteral("########"),
};
// Two figures with an en dash between them as wide as they are, then with a hyphen.
const QStringList enDashRange{
    QStringLiteral("####......####"), QStringLiteral("####......####"), QStringLiteral("####.####.####"),
    QStringLiteral("####......####"), QStringLiteral("####......####"),
};
const QStringList hyphenRange{
    QStringLiteral("####.....####"), QStringLiteral("####.....####"), QStringLiteral("####..#..####"),
    QStringLiteral("####.....####"), QStringLiteral("####.....####"),
};
// A range whose first two figures run into one piece ("40–3"), then the same with a hyphen.
const QStringList enDashAfterJoinedFigures{
    QStringLiteral("##.#####.........#####"), QStringLiteral("##.#...#.............#"),
    QStringLiteral("#####..#.............#"), QStringLiteral("...##..#..######..####"),
    QStringLiteral("...##..#.............#"), QStringLiteral("...##..#.............#"),
    QStringLiteral("...#####.........#####"),
};
const QStringList hyphenAfterJoinedFigures{
    QStringLiteral("##.#####.........#####"), QStringLiteral("##.#...#.............#"),
    QStringLiteral("#####..#.............#"), QStringLiteral("...##..#..###.....####"),
    QStringLiteral("...##..#.............#"), QStringLiteral("...##..#.............#"),
    QStringLiteral("...#####.........#####"),
};
const QStringList plus{
    QStringLiteral("...##..."), QStringLiteral("...##..."), QStringLiteral("########"), QStringLiteral("...##..."),
    QStringLiteral("...##..."),
};

// Three small letters and a "2" raised to their tops; then a "u" whose left stem runs
// below the baseline, and a small letter.
const QStringList smallLettersSquared{
    QStringLiteral("...............####"), QStringLiteral(".................##"),
    QStringLiteral("...............####"), QStringLiteral("...............#..."),
    QStringLiteral("...............####"), QStringLiteral("####.####.####....."),
    QStringLiteral("####.####.####....."), QStringLiteral("####.####.####....."),
    QStringLiteral("####.####.####....."), QStringLiteral("####.####.####....."),
};
const QStringList microM{
    QStringLiteral("##..##.######.######"), QStringLiteral("##..##.######.######"),
    QStringLiteral("##..##.######.######"), QStringLiteral("##..##.######.######"),
    QStringLiteral("######.######.######"), QStringLiteral("##.................."),
    QStringLiteral("##.................."),
};

}  // namespace

TEST(ConfusionsInkDecides, ASignTheModelsCannotWriteIsToldFromThePartTheyRead) {
    EXPECT_EQ(settle(lessOrEqual, QStringLiteral("<")), "\u2264");
    EXPECT_EQ(settle(plusMinus, QStringLiteral("+")), "\u00b1");
    EXPECT_EQ(settle(plusMinusJoined, QStringLiteral("+")), "\u00b1");
    EXPECT_EQ(settle(plusMinusJoined, QStringLiteral("#")), "\u00b1");
    EXPECT_EQ(settle(divide, QStringLiteral("+")), "\u00f7");
    EXPECT_EQ(settle(enDashRange, QStringLiteral("8-7")), "8\u20137");
    EXPECT_EQ(settle(enDashAfterJoinedFigures, QStringLiteral("40-3")), "40\u20133");
    EXPECT_EQ(settle(smallLettersSquared, QStringLiteral("ame2")), "ame\u00b2");
    EXPECT_EQ(settleAfterFigure(microM, QStringLiteral("umm")), "\u00b5mm");
    // A power read as a sign is the figure the recognizer weighed more; where it weighed
    // both alike the sign stays.
    const auto powers = [](float two, float three) {
        return std::vector<SymbolChoice>{{QStringLiteral("%"), 0.6f}, {QStringLiteral("2"), two}, {QStringLiteral("3"), three}};
    };
    EXPECT_EQ(settle(smallLettersSquared, QStringLiteral("ame%"), powers(0.3f, 0.1f)), "ame\u00b2");
    EXPECT_EQ(settle(smallLettersSquared, QStringLiteral("ame%"), powers(0.1f, 0.3f)), "ame\u00b3");
    EXPECT_EQ(settle(smallLettersSquared, QStringLiteral("ame%"), powers(0.2f, 0.2f)), "ame%");
    // Their plain look-alikes stay.
    EXPECT_EQ(settle(plus, QStringLiteral("+")), "+");
    EXPECT_EQ(settle(hyphenRange, QStringLiteral("8-7")), "8-7");
    EXPECT_EQ(settle(hyphenAfterJoinedFigures, QStringLiteral("40-3")), "40-3");
    EXPECT_EQ(settle(smallLettersSquared.mid(5), QStringLiteral("ame")), "ame");
}

namespace {

// "≠": two bars and a slash through them, then a "#".
const QStringList notEqual{
    QStringLiteral("........##"), QStringLiteral(".......##."), QStringLiteral("##########"), QStringLiteral(".....##..."),
    QStringLiteral("....##...."), QStringLiteral("##########"), QStringLiteral("..##......"), QStringLiteral(".##......."),
};
const QStringList hash{
    QStringLiteral("..##..##.."), QStringLiteral("..##..##.."), QStringLiteral("##########"), QStringLiteral("..##..##.."),
    QStringLiteral("..##..##.."), QStringLiteral("##########"), QStringLiteral("..##..##.."), QStringLiteral("..##..##.."),
};
// "≥" and a plain "=".
const QStringList greaterOrEqual{
    QStringLiteral("##......"), QStringLiteral("..##...."), QStringLiteral("....##.."), QStringLiteral("......##"),
    QStringLiteral("....##.."), QStringLiteral("..##...."), QStringLiteral("##......"), QStringLiteral("........"),
    QStringLiteral("########"),
};
const QStringList equals{
    QStringLiteral("########"), QStringLiteral("########"), QStringLiteral("........"), QStringLiteral("........"),
    QStringLiteral("########"), QStringLiteral("########"),
};
// "≈": two waves, one over the other.
const QStringList almostEqual{
    QStringLiteral(".####....."), QStringLiteral("###.###..#"), QStringLiteral("#.....####"), QStringLiteral(".........."),
    QStringLiteral(".####....."), QStringLiteral("###.###..#"), QStringLiteral("#.....####"),
};
// Drawn small, each wave is a pixel deep under a stroke two pixels thick; bars as tall
// are solid.
const QStringList shallowWaves{
    QStringLiteral("######......"), QStringLiteral("############"), QStringLiteral("......######"),
    QStringLiteral("............"), QStringLiteral("######......"), QStringLiteral("############"),
    QStringLiteral("......######"),
};
const QStringList thickEquals{
    QStringLiteral("############"), QStringLiteral("############"), QStringLiteral("############"),
    QStringLiteral("............"), QStringLiteral("############"), QStringLiteral("############"),
    QStringLiteral("############"),
};
// Two figures with "≥" run in between them, as the recognizer reads "39 ≥ 9" as "3929".
const QStringList figuresAboutGreaterOrEqual{
    QStringLiteral("#####.##.........#####"), QStringLiteral("#####...##.......#####"),
    QStringLiteral("#####.....##.....#####"), QStringLiteral("#####.......##...#####"),
    QStringLiteral("#####.....##.....#####"), QStringLiteral("#####...##.......#####"),
    QStringLiteral("#####.##.........#####"), QStringLiteral("#####.........#..#####"),
    QStringLiteral("#####.#########..#####"),
};

}  // namespace

TEST(ConfusionsInkDecides, ARelationSignTheModelsCannotWriteIsToldFromItsInkAndItsLookAlikeStays) {
    EXPECT_EQ(settle(notEqual, QStringLiteral("#")), "\u2260");
    EXPECT_EQ(settle(hash, QStringLiteral("#")), "#");
    EXPECT_EQ(settle(almostEqual, QStringLiteral("=")), "\u2248");
    EXPECT_EQ(settle(almostEqual, QStringLiteral("~")), "\u2248");
    EXPECT_EQ(settle(equals, QStringLiteral("=")), "=");
    // Whatever mark the recognizer made of the waves, however shallow; flat bars stay.
    EXPECT_EQ(settle(almostEqual, QStringLiteral("*")), "\u2248");
    EXPECT_EQ(settle(almostEqual, QStringLiteral("\u00a9")), "\u2248");
    EXPECT_EQ(settle(shallowWaves, QStringLiteral("=")), "\u2248");
    EXPECT_EQ(settle(thickEquals, QStringLiteral("=")), "=");
    EXPECT_EQ(settle(equals, QStringLiteral("*")), "*");
    EXPECT_EQ(settle(greaterOrEqual, QStringLiteral("="), choices({u"=", u">"})), "\u2265");
    EXPECT_EQ(settle(figuresAboutGreaterOrEqual, QStringLiteral("323"), choices({u"2", u">"})), "3\u22653");
    // An "=" stays; so does an "=" or "2" the recognizer never weighed as a relation.
    EXPECT_EQ(settle(equals, QStringLiteral("="), choices({u"=", u">"})), "=");
    EXPECT_EQ(settle(greaterOrEqual, QStringLiteral("="), choices({u"=", u"2"})), "=");
    EXPECT_EQ(settle(figuresAboutGreaterOrEqual, QStringLiteral("323"), choices({u"2", u"3"})), "323");
}

TEST(ConfusionsContextDecides, AClockOrCalendarFieldOfSixtyOrMoreBeganWithAZero) {
    EXPECT_EQ(withClockZeros({"2026-02-05", "90:39", "path"}), (QStringList{"2026-02-05", "00:39", "path"}));
    EXPECT_EQ(withClockZeros({"Jan", "18", "68:06", "config.png"}), (QStringList{"Jan", "18", "08:06", "config.png"}));
    EXPECT_EQ(withClockZeros({"Tue", "Nov", "10", "98:54:42", "UTC"}), (QStringList{"Tue", "Nov", "10", "08:54:42", "UTC"}));
    EXPECT_EQ(withClockZeros({"2026-98-05", "02:26"}), (QStringList{"2026-08-05", "02:26"}));
    EXPECT_EQ(withClockZeros({"2026-01-69"}), (QStringList{"2026-01-09"}));
    // A time alone, a score, a ratio: nothing says they are clocks.
    EXPECT_EQ(withClockZeros({"2026-12-07", "23:08", "16:23:59"}), (QStringList{"2026-12-07", "23:08", "16:23:59"}));
    EXPECT_EQ(withClockZeros({"Final", "score", "98:54"}), (QStringList{"Final", "score", "98:54"}));
    EXPECT_EQ(withClockZeros({"Ratio", "3", "90:39"}), (QStringList{"Ratio", "3", "90:39"}));
}

TEST(ConfusionsContextDecides, ABarBetweenLettersIsAnEllOnlyWhereTheWordIsKnown) {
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

TEST(ConfusionsContextDecides, AnEntryOutsideItsContextChangesNothing) {
    // A "7" among letters, a "$" before no figure.
    EXPECT_EQ(settle(italicOneSeven, QStringLiteral("a7")), "a7");
    EXPECT_EQ(settle(fiveSevenPointOne, QStringLiteral("$7.x")), "$7.x");
}

namespace {

const QStringList ring{
    QStringLiteral("...####..."), QStringLiteral("..######.."), QStringLiteral(".##....##."),
    QStringLiteral(".##....##."), QStringLiteral(".##....##."), QStringLiteral(".##....##."),
    QStringLiteral(".##....##."), QStringLiteral(".##....##."), QStringLiteral(".##....##."),
    QStringLiteral("..######.."), QStringLiteral("...####..."),
};

struct DrawnWord {
    std::vector<const QStringList*> glyphs;
    QString read;
    std::vector<SymbolChoice> choices;
};

// The words side by side on one line, each glyph with the choices of its word; the words'
// texts as the table leaves them.
std::vector<std::string> settleLine(const std::vector<DrawnWord>& words) {
    QStringList rows(11);
    std::vector<std::pair<int, int>> spans;  // each glyph's columns
    for (const DrawnWord& word : words) {
        for (const QStringList* glyph : word.glyphs) {
            spans.emplace_back(static_cast<int>(rows.front().size()), static_cast<int>(rows.front().size() + glyph->front().size()));
            for (qsizetype y = 0; y < rows.size(); ++y)
                rows[y] += (*glyph)[y] + QStringLiteral("..");
        }
        for (QString& row : rows)
            row += QStringLiteral("....");
    }
    const QImage picture = GlyphTests::drawGlyphs(rows);
    const auto column = [](int cell) { return static_cast<double>(margin + 2 * cell); };
    LineWords line{QRectF(margin, margin - 3, picture.width() - 2 * margin, 2 * 11 + 6), {}};
    std::size_t next = 0;
    for (const DrawnWord& word : words) {
        WordBox box{word.read, {}, 0.9f};
        for (qsizetype i = 0; i < word.read.size(); ++i, ++next) {
            const QRectF glyph(column(spans[next].first), margin, column(spans[next].second) - column(spans[next].first), 22);
            box.glyphs.push_back({word.read.mid(i, 1), glyph, word.choices});
            box.box = box.box.isNull() ? glyph : box.box.united(glyph);
        }
        line.words.push_back(box);
    }
    std::vector<LineWords> lines{line};
    settleConfusions(lines, picture, 128, inkShapes(picture, 128), {});
    std::vector<std::string> texts;
    for (const WordBox& word : lines.front().words)
        texts.push_back(word.text.toStdString());
    return texts;
}

}  // namespace

TEST(ConfusionsInkDecides, AFigureInDoubtIsTheOneThePagesSureFiguresItLooksLike) {
    const std::vector<SymbolChoice> sureZero{{QStringLiteral("0"), 0.95f}};
    const std::vector<SymbolChoice> sureEight{{QStringLiteral("8"), 0.95f}};
    const std::vector<SymbolChoice> doubt{{QStringLiteral("8"), 0.6f}, {QStringLiteral("0"), 0.5f}};
    // Among letters, where no figure's value or lone ring says more.
    EXPECT_EQ(settleLine({{{&ring, &ring}, QStringLiteral("00"), sureZero},
                          {{&eight, &eight}, QStringLiteral("88"), sureEight},
                          {{&eight, &ring}, QStringLiteral("x8"), doubt},
                          {{&ring, &eight}, QStringLiteral("x8"), doubt}}),
              (std::vector<std::string>{"00", "88", "x0", "x8"}));
    // Without sure eights on the page nothing tells them apart: the first reading stays.
    EXPECT_EQ(settleLine({{{&ring, &ring}, QStringLiteral("00"), sureZero}, {{&eight, &ring}, QStringLiteral("x8"), doubt}}),
              (std::vector<std::string>{"00", "x8"}));
}

namespace {

// The line's words as the table leaves them, on a blank page unless `gray` is given.
QStringList settledWords(std::vector<LineWords> lines, double glyph, const std::vector<InkShape>& shapes = {},
                         const QImage& gray = {}, int threshold = 128) {
    QImage page = gray;
    if (page.isNull()) {
        page = QImage(700, 60, QImage::Format_Grayscale8);
        page.fill(255);
    }
    settleConfusions(lines, page, threshold, shapes, {}, glyph);
    QStringList texts;
    for (const WordBox& word : lines.front().words)
        texts.append(word.text);
    return texts;
}

// Each glyph of `text` boxed a tenth of the word's width, weighed with `other` beside it.
WordBox weighedWord(const QString& text, double left, const QString& other = {}) {
    WordBox word{text, QRectF(left, 10, 10.0 * static_cast<double>(text.size()), 14), 0.9f};
    for (qsizetype i = 0; i < text.size(); ++i) {
        std::vector<SymbolChoice> choices{{text.mid(i, 1), 0.6f}};
        if (!other.isEmpty())
            choices.push_back({other, 0.3f});
        word.glyphs.push_back({text.mid(i, 1), QRectF(left + 10.0 * static_cast<double>(i), 10, 10, 14), choices});
    }
    return word;
}

QStringList settledLine(const QStringList& words, const QString& other) {
    LineWords line{QRectF(0, 8, 700, 18), {}};
    double left = 0;
    for (const QString& text : words) {
        line.words.push_back(weighedWord(text, left, other));
        left += 10.0 * static_cast<double>(text.size()) + 8;
    }
    return settledWords({line}, 0);
}

}  // namespace

TEST(ConfusionsContextDecides, TwoCapitalIsRunningIntoSmallLettersOrOpeningASentenceAreIl) {
    const QList<std::pair<QStringList, QStringList>> cases{
        {{"II", "faut"}, {"Il", "faut"}},
        {{"séance.", "«", "II", "faut"}, {"séance.", "«", "Il", "faut"}},
        {{"IIs", "disent"}, {"Ils", "disent"}},
        {{"in", "IIlinois"}, {"in", "Illinois"}},
        // Roman numerals: after a name, before a capital or a period, alone.
        {{"Louis", "II", "est"}, {"Louis", "II", "est"}},
        {{"II", "Methods"}, {"II", "Methods"}},
        {{"Part", "II."}, {"Part", "II."}},
        {{"II"}, {"II"}},
        {{"III", "est"}, {"III", "est"}},
    };
    for (const auto& [read, meant] : cases)
        EXPECT_EQ(settledLine(read, QStringLiteral("l")), meant) << read.join(u' ').toStdString();
    // Where the recognizer did not weigh the "l", the capital stays.
    EXPECT_EQ(settledLine({"II", "faut"}, {}), QStringList({"II", "faut"}));
}

namespace {

WordBox box(const QString& text, double left, double top, double width, double height) {
    return WordBox{text, QRectF(left, top, width, height), 0.9f};
}

WordBox dash(const QString& text, double left, double length, double height = 3) {
    return box(text, left, 18, length * 12.5, height);
}

}  // namespace

TEST(ConfusionsInkDecides, ALoneDashBetweenWordsIsToldByItsLength) {
    const auto word = [](const QString& text, double left, double width) { return box(text, left, 12, width, 11); };
    const LineWords line{QRectF(0, 10, 600, 20),
                         {word("pages", 0, 50), dash("-", 60, 0.56), word("to", 80, 20), dash("-", 110, 0.8),
                          word("so", 130, 20), dash("-", 160, 1.7), word("and", 190, 30), dash("\u2014", 230, 0.88),
                          word("or", 250, 20), dash("\u2014", 280, 1.12), word("end", 300, 30)}};
    // A hyphen stays; long enough it is an en dash, longer an em dash; an em dash as short
    // as an en dash is one; a monospace dash, between the two, keeps its reading.
    EXPECT_EQ(settledWords({line}, 12.5),
              QStringList({"pages", "-", "to", "\u2013", "so", "\u2014", "and", "\u2013", "or", "\u2014", "end"}));
    // At the ends of a line a dash is a list marker or cut off; a tall box is another sign;
    // an unknown glyph height leaves everything alone.
    const LineWords edges{QRectF(0, 10, 300, 20),
                          {dash("-", 0, 0.8), word("item", 20, 40), dash("-", 70, 0.9, 11), word("x", 90, 10),
                           dash("-", 110, 0.8)}};
    EXPECT_EQ(settledWords({edges}, 12.5), QStringList({"-", "item", "-", "x", "-"}));
    EXPECT_EQ(settledWords({line}, 0)[3], "-");
}

namespace {

constexpr int monoCell = 10;

// "action - list" in cells 10 pixels wide, the dash `length` pixels long; "i" and "l"
// drawn `stem` pixels wide, the others 7: the dash's length against its cell.
QString monospaceDash(int length, int stem) {
    QImage gray(200, 40, QImage::Format_Grayscale8);
    gray.fill(255);
    LineWords line{QRectF(0, 10, 200, 20), {}};
    int x = 10;
    for (const QString text : {"action", "-", "list"}) {
        WordBox word{text, QRectF(), 0.9f};
        for (const QChar c : text) {
            const int width = c == u'-' ? length : (c == u'i' || c == u'l') ? stem : 7;
            const bool flat = c == u'-';
            const QRect ink(x + (monoCell - width) / 2, flat ? 19 : 12, width, flat ? 2 : 14);
            for (int y = ink.top(); y <= ink.bottom(); ++y)
                std::fill_n(gray.scanLine(y) + ink.left(), ink.width(), uchar(0));
            word.glyphs.push_back({QString(c), QRectF(ink)});
            x += monoCell;
        }
        x += monoCell;
        word.box = QRectF(word.glyphs.front().box.topLeft(), word.glyphs.back().box.bottomRight());
        line.words.push_back(word);
    }
    return settledWords({line}, 8, inkShapes(gray, 128), gray)[1];
}

}  // namespace

TEST(ConfusionsInkDecides, AFixedWidthDashShorterThanItsCellStaysAHyphen) {
    EXPECT_EQ(monospaceDash(6, 6), "-");
    // As long as the cell: the font's en dash.
    EXPECT_EQ(monospaceDash(10, 6), "\u2013");
    // Thin stems: a proportional font set evenly, where the length against the glyphs decides.
    EXPECT_EQ(monospaceDash(6, 1), "\u2013");
}

namespace {

// A line drawn in DejaVu Sans and read as `read`, a glyph box around each character's
// ink, each glyph weighing `weighed` ("i" and "l" unless given); the line as the table settles it.
// The box of the character at `reachingBack` reaches over the ink of the one before it too.
// Each character at `bridged` runs into the next by a bar across the x-height's middle, as
// small or scaled letters touch.
std::string settleDrawn(const QString& drawn, const QString& read, const KnownWord& known = {},
                        const std::vector<SymbolChoice>& weighed = choices({u"i", u"l"}), qsizetype reachingBack = -1,
                        const std::vector<qsizetype>& bridged = {}) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(20);
    QImage picture(260, 40, QImage::Format_Grayscale8);
    picture.fill(255);
    QPainter painter(&picture);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPointF(10, 28), drawn);
    const QFontMetricsF metrics(font);
    const auto at = [&](qsizetype i) { return 10 + metrics.horizontalAdvance(drawn.left(i)); };
    for (const qsizetype i : bridged)
        painter.fillRect(QRectF(at(i) + 2, 22, at(i + 2) - at(i) - 4, 2), Qt::black);
    painter.end();
    LineWords line{QRectF(10, 5, at(drawn.size()) - 10, 27), {}};
    qsizetype start = 0;
    for (const QString& text : read.split(u' ')) {
        std::vector<GlyphBox> glyphs;
        for (qsizetype i = start; i < start + text.size(); ++i) {
            // Boxed close around the glyph's ink, as the recognizer boxes it.
            const QRectF ink = metrics.tightBoundingRect(drawn.mid(i, 1));
            const double left = i == reachingBack ? at(i - 1) : at(i) + ink.left();
            glyphs.push_back({read.mid(i, 1), QRectF(left, 8, at(i) + ink.right() + 1 - left, 21), weighed});
        }
        line.words.push_back(WordBox{text, QRectF(at(start), 8, at(start + text.size()) - at(start), 21), 0.9f, glyphs});
        start += text.size() + 1;
    }
    std::vector<LineWords> lines{line};
    const int threshold = 128;
    settleConfusions(lines, picture, threshold, inkShapes(picture, threshold), known);
    QStringList settled;
    for (const WordBox& word : lines.front().words)
        settled.push_back(word.text);
    return settled.join(u' ').toStdString();
}

}  // namespace

TEST(ConfusionsInkDecides, AnIWithoutADotOverItsStemIsAnEll) {
    EXPECT_EQ(settleDrawn(QStringLiteral("Save Ctrl+S"), QStringLiteral("Save Ctri+S")), "Save Ctrl+S");
    // A dotted "i" stays.
    EXPECT_EQ(settleDrawn(QStringLiteral("Save Ctri+S"), QStringLiteral("Save Ctri+S")), "Save Ctri+S");
    // Boxed over the "r" beside it as well, the stroke still shows no dot.
    EXPECT_EQ(settleDrawn(QStringLiteral("Save Ctrl+S"), QStringLiteral("Save Ctri+S"), {}, choices({u"i", u"l"}), 8), "Save Ctrl+S");
    EXPECT_EQ(settleDrawn(QStringLiteral("Save Ctri+S"), QStringLiteral("Save Ctri+S"), {}, choices({u"i", u"l"}), 8), "Save Ctri+S");
    // Boxed from the "l" beside it, a dotted "i" stays: the dot is in the box.
    EXPECT_EQ(settleDrawn(QStringLiteral("foo-cli now"), QStringLiteral("foo-cli now"), {}, choices({u"i", u"l"}), 6),
              "foo-cli now");
    // Read alone, with its one small letter run into the "t": the stroke reaches the
    // capitals' tops, where an "i" that lost its dot stops at the small letters'.
    const std::vector<SymbolChoice> weighed = choices({u"i", u"l"});
    EXPECT_EQ(settleDrawn(QStringLiteral("Ctrl+S"), QStringLiteral("Ctri+S"), {}, weighed, -1, {1}), "Ctrl+S");
    EXPECT_EQ(settleDrawn(QStringLiteral("Ctr\u0131+S"), QStringLiteral("Ctri+S"), {}, weighed, -1, {1}), "Ctri+S");
    EXPECT_EQ(settleDrawn(QStringLiteral("Ctri+S"), QStringLiteral("Ctri+S"), {}, weighed, -1, {1}), "Ctri+S");
    // Small or scaled, a dot runs into its stem: a known word is not spelled out of the list.
    const KnownWord known = [](const QString& word) { return word == QStringLiteral("delivery"); };
    EXPECT_EQ(settleDrawn(QStringLiteral("Dellvery now"), QStringLiteral("Delivery now"), known), "Delivery now");
    EXPECT_EQ(settleDrawn(QStringLiteral("Dellvery now"), QStringLiteral("Delivery now")), "Dellvery now");
}

TEST(ConfusionsInkDecides, AnEllRunIntoTheLetterBeforeItIsFoundInItsColumns) {
    // Small or scaled, the "r" and "l" of "Ctrl" are one shape: the stroke rising to the
    // capitals' height within the glyph's columns is still no dotted "i".
    EXPECT_EQ(settleDrawn(QStringLiteral("Save Ctrl+S"), QStringLiteral("Save Ctri+S"), {}, choices({u"i", u"l"}), -1, {7}),
              "Save Ctrl+S");
    EXPECT_EQ(settleDrawn(QStringLiteral("Save Ctrl+S"), QStringLiteral("Save Ctri+S"), {}, choices({u"i", u"l"}), 8, {7}),
              "Save Ctrl+S");
    // A dotted "i" run into its "r" keeps its dot over a gap, and stays.
    EXPECT_EQ(settleDrawn(QStringLiteral("Save Ctri+S"), QStringLiteral("Save Ctri+S"), {}, choices({u"i", u"l"}), 8, {7}),
              "Save Ctri+S");
    // Nor does a stroke that stops at the small letters' tops, or one the recognizer never
    // weighed as an "l".
    EXPECT_EQ(settleDrawn(QStringLiteral("Save Ctr\u0131+S"), QStringLiteral("Save Ctri+S"), {}, choices({u"i", u"l"}), 8, {7}),
              "Save Ctri+S");
    EXPECT_EQ(settleDrawn(QStringLiteral("Save Ctrl+S"), QStringLiteral("Save Ctri+S"), {}, choices({u"i", u"j"}), -1, {7}),
              "Save Ctri+S");
    // A "d" whose bowl closes against its stem, boxed and read as an "i", is no "l"; nor is a
    // stroke among figures, where it may as well be a one.
    EXPECT_EQ(settleDrawn(QStringLiteral("Code"), QStringLiteral("Coie")), "Coie");
    EXPECT_EQ(settleDrawn(QStringLiteral("Cb now"), QStringLiteral("Ci now")), "Ci now");
    EXPECT_EQ(settleDrawn(QStringLiteral("Ctrl+F1"), QStringLiteral("Ctri+F1"), {}, choices({u"i", u"l"}), -1, {2}),
              "Ctri+F1");
    // Without a capital or figure in the word to measure it by, the stroke proves nothing: an
    // ascender is no taller than a dot run into its stem.
    EXPECT_EQ(settleDrawn(QStringLiteral("save curl"), QStringLiteral("save curi"), {}, choices({u"i", u"l"}), -1, {7}),
              "save curi");
}

TEST(ConfusionsInkDecides, AShortcutsPlusReadAsALetterIsAPlusWhereItsBarAndStemCrossAtTheirMiddles) {
    const std::vector<SymbolChoice> plus = choices({u"t", u"+"});
    EXPECT_EQ(settleDrawn(QStringLiteral("Ctrl+H"), QStringLiteral("CtrltH"), {}, plus), "Ctrl+H");
    EXPECT_EQ(settleDrawn(QStringLiteral("Shift+Super"), QStringLiteral("ShifttSuper"), {}, plus), "Shift+Super");
    // A "t"'s bar crosses high up its stem.
    EXPECT_EQ(settleDrawn(QStringLiteral("Ctrl+Alt+T"), QStringLiteral("Ctrl+Alt+T"), {}, plus), "Ctrl+Alt+T");
    // Read as a "#", a plus is one by the same ink; a "#" drawn with its two bars stays.
    const std::vector<SymbolChoice> hash = choices({u"#", u"+"});
    EXPECT_EQ(settleDrawn(QStringLiteral("Ctrl+H"), QStringLiteral("Ctrl#H"), {}, hash), "Ctrl+H");
    EXPECT_EQ(settleDrawn(QStringLiteral("page#top"), QStringLiteral("page#top"), {}, hash), "page#top");
    // Not weighed as a "+", or ending a word, the reading stays.
    EXPECT_EQ(settleDrawn(QStringLiteral("Ctrl+H"), QStringLiteral("CtrltH"), {}, choices({u"t", u"f"})), "CtrltH");
    EXPECT_EQ(settleDrawn(QStringLiteral("Zoom Ctrl+"), QStringLiteral("Zoom Ctrlt"), {}, plus), "Zoom Ctrlt");
}

TEST(ConfusionsInkDecides, AFunctionKeysOnesReadAsEllsAreOnesWhereTheyStandAsTallAsItsF) {
    const std::vector<SymbolChoice> one = choices({u"l", u"1"});
    EXPECT_EQ(settleDrawn(QStringLiteral("Full Screen F11"), QStringLiteral("Full Screen Fll"), {}, one),
              "Full Screen F11");
    EXPECT_EQ(settleDrawn(QStringLiteral("Close Alt+F4 F1"), QStringLiteral("Close Alt+F4 Fl"), {}, one),
              "Close Alt+F4 F1");
    // A dotted "i" stays, and so does a one the recognizer never weighed, or an "l" outside
    // a key's name.
    EXPECT_EQ(settleDrawn(QStringLiteral("Fil"), QStringLiteral("Fil"), {}, choices({u"i", u"1"})), "Fil");
    EXPECT_EQ(settleDrawn(QStringLiteral("Full Screen F11"), QStringLiteral("Full Screen Fll"), {}, choices({u"l", u"i"})),
              "Full Screen Fll");
    EXPECT_EQ(settleDrawn(QStringLiteral("Fell"), QStringLiteral("Fell"), {}, one), "Fell");
}

TEST(ConfusionsInkDecides, AChordsKeyReadAsASmallLetterIsItsCapitalWhereItStandsAsTallAsTheChordsFirst) {
    EXPECT_EQ(settleDrawn(QStringLiteral("Copy Ctrl+C"), QStringLiteral("Copy Ctrl+c"), {}, {}), "Copy Ctrl+C");
    EXPECT_EQ(settleDrawn(QStringLiteral("Shift+Ctrl+S"), QStringLiteral("Shift+Ctrl+s"), {}, {}), "Shift+Ctrl+S");
    // A small letter drawn small stays, and so does one that closes no chord.
    EXPECT_EQ(settleDrawn(QStringLiteral("Copy Ctrl+c"), QStringLiteral("Copy Ctrl+c"), {}, {}), "Copy Ctrl+c");
    EXPECT_EQ(settleDrawn(QStringLiteral("a+c"), QStringLiteral("a+c"), {}, {}), "a+c");
    EXPECT_EQ(settleDrawn(QStringLiteral("Ctrl+Cs"), QStringLiteral("Ctrl+cs"), {}, {}), "Ctrl+cs");
}

TEST(ConfusionsInkDecides, ABareBarFromTheAscendersToBelowTheBaselineAtAWordsEdgeIsABar) {
    const std::vector<SymbolChoice> bar = choices({u"l", u"]", u"|"});
    // A dump's text column between its bars, read with an ell and a bracket.
    EXPECT_EQ(settleDrawn(QStringLiteral("|ab.cde|"), QStringLiteral("lab.cde]"), {}, bar), "|ab.cde|");
    // Brackets with their arms and an ell standing on the baseline stay, and so does a bar
    // the recognizer never weighed.
    EXPECT_EQ(settleDrawn(QStringLiteral("[ab.cde]"), QStringLiteral("[ab.cde]"), {}, bar), "[ab.cde]");
    // A bracket closing one the word opens stays, drawn however like a bar.
    EXPECT_EQ(settleDrawn(QStringLiteral("|ab.cde|"), QStringLiteral("[ab.cde]"), {}, bar), "[ab.cde]");
    EXPECT_EQ(settleDrawn(QStringLiteral("lane"), QStringLiteral("lane"), {}, bar), "lane");
    EXPECT_EQ(settleDrawn(QStringLiteral("|ab.cde|"), QStringLiteral("lab.cde]")), "lab.cde]");
}

TEST(ConfusionsInkDecides, ADashAfterAPlusAsWideAsItAndLevelWithItsBarIsAMinus) {
    EXPECT_EQ(settleDrawn(QStringLiteral("Zoom Ctrl+\u2212"), QStringLiteral("Zoom Ctrl+\u2014")), "Zoom Ctrl+\u2212");
    EXPECT_EQ(settleDrawn(QStringLiteral("Zoom Ctrl+\u2212"), QStringLiteral("Zoom Ctrl+-")), "Zoom Ctrl+\u2212");
    // A hyphen, an en dash and an em dash keep their readings.
    for (const QString& dash : {QStringLiteral("-"), QStringLiteral("\u2013"), QStringLiteral("\u2014")})
        EXPECT_EQ(settleDrawn(QStringLiteral("Zoom Ctrl+") + dash, QStringLiteral("Zoom Ctrl+") + dash),
                  (QStringLiteral("Zoom Ctrl+") + dash).toStdString());
}

TEST(ConfusionsInkDecides, AFormulasMinusAsWideAsItsEqualsSignIsAMinus) {
    EXPECT_EQ(settleDrawn(QStringLiteral("x\u00b3 \u2212 y = 9"), QStringLiteral("x\u00b3 - y = 9")), "x\u00b3 \u2212 y = 9");
    EXPECT_EQ(settleDrawn(QStringLiteral("x\u00b3 \u2212 y = 9"), QStringLiteral("x\u00b3 \u2013 y = 9")), "x\u00b3 \u2212 y = 9");
    // A hyphen, an en dash and an em dash keep their readings.
    for (const QString& dash : {QStringLiteral("-"), QStringLiteral("\u2013"), QStringLiteral("\u2014")})
        EXPECT_EQ(settleDrawn(QStringLiteral("x ") + dash + QStringLiteral(" y = 9"), QStringLiteral("x ") + dash + QStringLiteral(" y = 9")),
                  (QStringLiteral("x ") + dash + QStringLiteral(" y = 9")).toStdString());
}

TEST(ConfusionsInkDecides, GreekLettersAreToldFromTheLatinOnesTheyWereReadAs) {
    // "\u03b2" runs below the baseline, "\u03b1" closes one bowl down its whole height.
    EXPECT_EQ(settleDrawn(QStringLiteral("\u03b1 + \u03b2 = 3"), QStringLiteral("a + B = 3")), "\u03b1 + \u03b2 = 3");
    EXPECT_EQ(settleDrawn(QStringLiteral("a + B = 3"), QStringLiteral("a + B = 3")), "a + B = 3");
    // Outside a formula a single bowl may be a face's plain "a": it stays.
    EXPECT_EQ(settleDrawn(QStringLiteral("\u03b1 and \u03b2"), QStringLiteral("a and B")), "a and \u03b2");
}

namespace {

// A serif font's "c" and "e" at 15 px as a page draws them: the "c" open on its right,
// the "e" closing its eye with a bar across.
const QStringList smallC{
    QStringLiteral("....####"), QStringLiteral("..###.##"), QStringLiteral(".###...#"), QStringLiteral("####...."),
    QStringLiteral("###....."), QStringLiteral("###....."), QStringLiteral("###....."), QStringLiteral("####...."),
    QStringLiteral(".###...."), QStringLiteral("..######"), QStringLiteral("...#####"),
};
const QStringList smallE{
    QStringLiteral("..####.."), QStringLiteral(".######."), QStringLiteral("###..###"), QStringLiteral("###.####"),
    QStringLiteral("#######."), QStringLiteral("###....."), QStringLiteral("###....."), QStringLiteral("####...."),
    QStringLiteral(".######."), QStringLiteral("...##..."),
};

}  // namespace

TEST(ConfusionsInkDecides, AnOpenBowlReadAsAnEIsACWhereTheRecognizerWeighedIt) {
    EXPECT_EQ(settle(smallC, QStringLiteral("e"), choices({u"e", u"c"})), "c");
    // An "e" keeps its reading, and a "c" the recognizer never weighed is not invented.
    EXPECT_EQ(settle(smallE, QStringLiteral("e"), choices({u"e", u"c"})), "e");
    EXPECT_EQ(settle(smallC, QStringLiteral("e"), choices({u"e", u"o"})), "e");
}

namespace {

// "pcs" at a small size: the "p"'s bowl runs into the "c" by a pixel, so the two are one
// shape. Smoothed more, the "c"'s top runs into a wider "s" as well.
QStringList touchingPcs(const QStringList& bowl, bool intoTheS) {
    const QStringList p{"#####.", "##..##", "##..##", "##..##", "##..##", "##..##", "##..##",
                        "##..##", "##..##", "#####.", "##....", "##....", "##....", "##...."};
    const QStringList s = intoTheS ? QStringList{"######", "##....", "##....", "######", "....##", "....##", "....##", "######"}
                                   : QStringList{"####", "##..", "##..", "####", "..##", "..##", "..##", "####"};
    const QString clear(s.front().size(), u'.');
    QStringList rows;
    for (qsizetype y = 0; y < p.size(); ++y) {
        const QString letter = y < bowl.size() ? bowl[y] : QString(bowl.front().size(), u'.');
        const QString last = y >= 2 && y - 2 < s.size() ? s[y - 2] : clear;
        const QString bridge = intoTheS && y == 2 ? QStringLiteral("##") : QStringLiteral("..");
        rows.append(p[y] + (y == 5 ? u'#' : u'.') + letter + bridge + last);
    }
    return rows;
}

}  // namespace

TEST(ConfusionsInkDecides, ABowlTouchingTheLetterBeforeItIsCutFromItsInk) {
    // Cut at the faint bridge, the "c" shows its open side.
    EXPECT_EQ(settle(touchingPcs(smallC, false), QStringLiteral("pes"), choices({u"e", u"c"})), "pcs");
    EXPECT_EQ(settle(touchingPcs(smallE, false), QStringLiteral("pes"), choices({u"e", u"c"})), "pes");
}

TEST(ConfusionsInkDecides, ABowlTouchingBothNeighboursIsCutFromEach) {
    // The word is one shape, cut one pair at a time along the faint bridges.
    EXPECT_EQ(settle(touchingPcs(smallC, true), QStringLiteral("pes"), choices({u"e", u"c"})), "pcs");
    EXPECT_EQ(settle(touchingPcs(smallE, true), QStringLiteral("pes"), choices({u"e", u"c"})), "pes");
    // Read with a letter too many for its ink, the word is not carved into letters.
    EXPECT_EQ(settle(touchingPcs(smallC, true), QStringLiteral("pess"), choices({u"e", u"c"})), "pess");
}

TEST(ConfusionsInkDecides, AFigureAfterATimesSecondsIsItsZoneWhereItOpensWithAFlatBar) {
    EXPECT_EQ(settle(setInCells(QStringLiteral("00:00:00Z")), QStringLiteral("00:00:002")), "00:00:00Z");
    // A "2" drawn as one, and a figure after minutes only, stay as read.
    EXPECT_EQ(settle(setInCells(QStringLiteral("00:00:002")), QStringLiteral("00:00:002")), "00:00:002");
    EXPECT_EQ(settle(setInCells(QStringLiteral("00:0Z")), QStringLiteral("00:02")), "00:02");
}

namespace {

// "µs" with the sign's stem hanging two cells below the "s", where no line of small letters
// gives a baseline.
// "pcs" at a small size, the "p"'s bowl blurred shut.
const QStringList smallPieces{"#####.#####.#####.", "######....#.#.....", "######....#.#####.", "######....#.....#.",
                              "#####.#####.#####.", "#.................", "#................."};

QStringList unit(bool tailed) {
    QStringList rows{"#...#.#####.", "#...#.#.....", "#...#.#####.", "#...#.....#.", "#####.#####."};
    if (tailed)
        rows << "#..........." << "#...........";
    return rows;
}

// Gray levels from a page, one pixel each, the word read as `read`, its one glyph over
// the ink.
using Grays = std::vector<std::vector<int>>;

std::string settleGray(const Grays& rows, const QString& read, int threshold) {
    QImage picture(static_cast<int>(rows.front().size()) + 2 * margin, static_cast<int>(rows.size()) + 2 * margin,
                   QImage::Format_Grayscale8);
    picture.fill(255);
    for (std::size_t y = 0; y < rows.size(); ++y)
        for (std::size_t x = 0; x < rows[y].size(); ++x)
            picture.scanLine(margin + static_cast<int>(y))[margin + static_cast<int>(x)] = static_cast<uchar>(rows[y][x]);
    const QRectF box = QRectF(picture.rect()).adjusted(margin, margin, -margin, -margin);
    std::vector<LineWords> lines{{box.adjusted(0, -3, 0, 3), {WordBox{read, box, 0.9f, {{read, box}}}}}};
    settleConfusions(lines, picture, threshold, inkShapes(picture, threshold), {});
    return lines.front().words.front().text.toStdString();
}

// Small signs from a dark page at 11 px, inverted: a "≠" whose slash is fainter than its
// bars and runs into them, a "≈" whose waves blur into one piece, and a "≥" over a
// blurred fringe.
const Grays blurredNotEqual{
    {255, 255, 255, 233, 199, 147, 196, 255}, {206, 189, 189, 163, 135, 106, 167, 234},
    {121, 76, 76, 57, 51, 72, 134, 199},      {206, 169, 124, 128, 146, 183, 211, 234},
    {206, 166, 116, 128, 151, 184, 211, 234}, {97, 42, 37, 38, 41, 44, 113, 190},
    {127, 92, 125, 143, 155, 155, 187, 224},  {178, 163, 210, 238, 255, 255, 255, 255}};
const Grays blurredAlmostEqual{
    {235, 203, 191, 192, 225, 244, 254, 236, 236}, {202, 155, 138, 139, 173, 195, 209, 200, 214},
    {145, 118, 115, 114, 85, 77, 85, 136, 191},    {189, 164, 166, 172, 153, 140, 135, 180, 219},
    {231, 195, 196, 211, 226, 222, 209, 230, 246}, {164, 89, 76, 94, 152, 180, 189, 183, 204},
    {158, 116, 112, 124, 142, 145, 141, 161, 197}, {189, 212, 226, 225, 168, 123, 91, 156, 210}};
const Grays blurredGreaterOrEqual{
    {186, 144, 161, 198, 234, 250, 255, 255}, {187, 133, 131, 147, 168, 187, 205, 231},
    {234, 189, 141, 95, 66, 79, 118, 189},    {247, 231, 202, 166, 118, 91, 82, 167},
    {234, 209, 191, 174, 147, 127, 116, 183}, {187, 106, 88, 100, 147, 193, 237, 245},
    {199, 156, 161, 183, 207, 231, 254, 254}, {203, 183, 197, 218, 218, 218, 219, 237},
    {174, 112, 100, 104, 104, 104, 108, 181}, {209, 172, 163, 163, 163, 163, 165, 210}};
// Their look-alikes as blurred: a "#" whose strokes stand two pixels apart, and an "=".
const Grays blurredHash{
    {255, 255, 120, 255, 255, 120, 255, 255}, {255, 255, 120, 255, 255, 120, 255, 255},
    {110, 60, 50, 50, 50, 50, 60, 110},       {255, 255, 120, 255, 255, 120, 255, 255},
    {255, 255, 120, 255, 255, 120, 255, 255}, {110, 60, 50, 50, 50, 50, 60, 110},
    {255, 255, 120, 255, 255, 120, 255, 255}, {255, 255, 120, 255, 255, 120, 255, 255}};
const Grays blurredEquals{
    {188, 147, 124, 124, 124, 124, 136, 167}, {163, 108, 76, 76, 76, 76, 93, 135},
    {190, 180, 170, 170, 170, 170, 175, 190}, {197, 162, 143, 143, 143, 143, 153, 179},
    {153, 92, 58, 58, 58, 58, 76, 122}};

}  // namespace

TEST(ConfusionsInkDecides, AUnitsMicroSignIsToldByTheLetterAfterIt) {
    EXPECT_EQ(settleAfterFigure(unit(true), QStringLiteral("Us")), "\u00b5s");
    EXPECT_EQ(settleAfterFigure(unit(false), QStringLiteral("us")), "us");
    // Its "s" read as a capital is as low as the sign's bowl.
    EXPECT_EQ(settleAfterFigure(unit(true), QStringLiteral("US")), "\u00b5s");
    // A "p" arches over its middle; a tailed "u" inside a word, or heading one that follows
    // no figure, is no unit's.
    EXPECT_EQ(settleAfterFigure(smallPieces, QStringLiteral("pcs")), "pcs");
    EXPECT_EQ(settle(unit(true), QStringLiteral("ou")), "ou");
    EXPECT_EQ(settle(unit(true), QStringLiteral("Us")), "Us");
}

TEST(ConfusionsInkDecides, ASmallBlurredSignIsToldFromItsOwnInkAndItsLookAlikeStays) {
    EXPECT_EQ(settleGray(blurredNotEqual, QStringLiteral("#"), 195), "\u2260");
    EXPECT_EQ(settleGray(blurredAlmostEqual, QStringLiteral("="), 196), "\u2248");
    EXPECT_EQ(settleGray(blurredGreaterOrEqual, QStringLiteral("2"), 195), "\u2265");
    EXPECT_EQ(settleGray(blurredHash, QStringLiteral("#"), 195), "#");
    EXPECT_EQ(settleGray(blurredEquals, QStringLiteral("="), 196), "=");
}
