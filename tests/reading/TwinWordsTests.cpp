// A key chord's part read with a slip takes the reading its ink twins share: a one-letter
// slip against two twins, a misread pair of letters only against three times as many. Ink
// that differs, words that are no chords, parts of figures and chords whose plus signs the
// ink and the text place differently keep their reading.

#include "reading/TwinWords.h"

#include <QImage>

#include <gtest/gtest.h>

#include <map>

using namespace ZantrelReading;

namespace {

constexpr int cell = 6;
constexpr int top = 3;

// Each glyph's pixels, seven rows from the line's top.
const std::map<QChar, QStringList>& face() {
    static const std::map<QChar, QStringList> glyphs{
        {u'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
        {u't', {".#...", ".#...", "####.", ".#...", ".#...", ".#..#", "..##."}},
        {u'r', {".....", ".....", "#.##.", "##..#", "#....", "#....", "#...."}},
        {u'l', {"..#..", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
        {u'f', {"...##", "..#..", "####.", "..#..", "..#..", "..#..", "..#.."}},
        {u'A', {"..#..", ".#.#.", "#...#", "#####", "#...#", "#...#", "#...#"}},
        {u'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
        {u'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
        {u'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
        {u'+', {".....", "..#..", "..#..", "#####", "..#..", "..#..", "....."}},
    };
    return glyphs;
}

struct Drawn {
    QString ink;   // drawn from the face
    QString read;  // what the recognizer gave
};

class Page {
public:
    explicit Page(const QList<Drawn>& words) : gray_(cell * 16, 12 * static_cast<int>(words.size()) + 4, QImage::Format_Grayscale8) {
        gray_.fill(255);
        int y = top;
        for (const Drawn& drawn : words) {
            words_.push_back({drawn.read, draw(drawn.ink, 2 + y % 3, y)});
            y += 12;
        }
    }

    QStringList settled() const {
        QStringList read;
        for (const QString& text : twinReadings(words_, gray_, 128, inkShapes(gray_, 128)))
            read.append(text);
        return read;
    }

    const QImage& gray() const { return gray_; }

private:
    QRectF draw(const QString& ink, int left, int y) {
        QRectF box;
        int x = left;
        for (const QChar c : ink) {
            const QStringList& rows = face().at(c);
            for (int r = 0; r < rows.size(); ++r)
                for (int i = 0; i < rows[r].size(); ++i)
                    if (rows[r][i] == u'#')
                        gray_.scanLine(y + r)[x + i] = 0;
            box = box.united(QRectF(x, y, 5, 7));
            x += cell;
        }
        return box;
    }

    QImage gray_;
    std::vector<TableWord> words_;
};

}  // namespace

TEST(TwinWords, AOneLetterSlipTakesTheReadingOfItsTwins) {
    EXPECT_EQ(Page({{"Ctrl+A", "Ctrl+A"}, {"Ctrl+D", "Ctrl+D"}, {"Ctrl+E", "Ctrll+E"}}).settled(),
              (QStringList{"Ctrl+A", "Ctrl+D", "Ctrl+E"}));
    // Each part of a longer chord on its own.
    EXPECT_EQ(Page({{"Ctrl+A", "Ctrl+A"}, {"Ctrl+D", "Ctrl+D"}, {"Ctrl+Ctrl+E", "Ctrl+Ctr+E"}}).settled().at(2),
              "Ctrl+Ctrl+E");
    // One twin is no majority.
    EXPECT_EQ(Page({{"Ctrl+A", "Ctrl+A"}, {"Ctrl+E", "Ctri+E"}}).settled().at(1), "Ctri+E");
}

TEST(TwinWords, AMisreadPairOfLettersYieldsOnlyToThreeTimesItsTwins) {
    const Drawn twin{"Ctrl+A", "Ctrl+A"};
    const Drawn slip{"Ctrl+D", "Cul+D"};
    EXPECT_EQ(Page({twin, twin, slip}).settled().at(2), "Cul+D");
    EXPECT_EQ(Page({twin, twin, twin, slip}).settled().at(3), "Ctrl+D");
    // The recognizer slips alike on alike ink: its slips in the majority overrule no one.
    EXPECT_EQ(Page({twin, twin, slip, slip, slip, slip}).settled().mid(0, 2), (QStringList{"Ctrl+A", "Ctrl+A"}));
}

TEST(TwinWords, InkThatDiffersKeepsItsReading) {
    // "Ctrf" has a bar and a hook where "Ctrl" has none.
    EXPECT_EQ(Page({{"Ctrl+A", "Ctrl+A"}, {"Ctrl+D", "Ctrl+D"}, {"Ctrf+E", "Ctrf+E"}}).settled().at(2), "Ctrf+E");
}

TEST(TwinWords, OnlyTheLetterPartsOfChordsTheInkPlacesAreSettled) {
    // Words that are no chords.
    EXPECT_EQ(Page({{"Ctrl", "Ctrl"}, {"Ctrl", "Ctrl"}, {"Ctrl", "Ctrll"}}).settled().at(2), "Ctrll");
    // A plus sign the text lacks leaves the parts unplaced.
    EXPECT_EQ(Page({{"Ctrl+A", "Ctrl+A"}, {"Ctrl+D", "Ctrl+D"}, {"Ctrl+E", "CtrllE"}}).settled().at(2), "CtrllE");
    // Figures are a pixel apart in small print.
    EXPECT_EQ(Page({{"A44+A", "A44+A"}, {"A44+D", "A44+D"}, {"A44+E", "A4A+E"}}).settled().at(2), "A4A+E");
}

TEST(TwinWords, APlusIsTwoCrossingBarsWithBareCorners) {
    const Page page({{"+", "+"}, {"t", "t"}, {"4", "4"}, {"A", "A"}});
    EXPECT_TRUE(isPlusInk(page.gray(), 128, QRect(2 + top % 3, top + 1, 5, 5)));
    for (int word = 1; word < 4; ++word) {
        const int y = top + 12 * word;
        EXPECT_FALSE(isPlusInk(page.gray(), 128, QRect(2 + y % 3, y, 5, 7))) << word;
    }
    // Too small to show its bars.
    EXPECT_FALSE(isPlusInk(page.gray(), 128, QRect(3 + top % 3, top + 2, 3, 3)));
}

TEST(TwinWords, InkIsAlikeWithinAPixelsOffset) {
    QImage gray(40, 20, QImage::Format_Grayscale8);
    gray.fill(255);
    for (const int left : {2, 21})
        for (int y = 3; y < 10; ++y)
            gray.scanLine(y)[left + (y == 9 ? 4 : 0)] = 0;
    // Its boxes a pixel out of step.
    EXPECT_TRUE(sameInk(gray, 128, QRect(2, 3, 5, 7), QRect(20, 3, 6, 7)));
    gray.scanLine(5)[23] = 0;
    gray.scanLine(5)[24] = 0;
    EXPECT_FALSE(sameInk(gray, 128, QRect(2, 3, 5, 7), QRect(21, 3, 5, 7)));
    EXPECT_FALSE(sameInk(gray, 128, QRect(2, 3, 5, 7), QRect(21, 3, 8, 7)));
}
