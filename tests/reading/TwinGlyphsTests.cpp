// A bitmap face's glyph takes the character the page reads its twins of the very same pixels
// as; too few twins, twins that disagree, a character the recognizer never weighed on a
// smoothed face, a smoothed proportional face, a twin at another height, a word respelled
// since it was read or one whose glyph boxes straddle their ink leave the reading as it was.

#include "reading/TwinGlyphs.h"

#include <QImage>

#include <gtest/gtest.h>

#include <map>

using namespace ZantrelReading;

namespace {

constexpr int cell = 8;
constexpr int baseline = 20;

// Each glyph's pixels, rows top to bottom, foot on the baseline unless raised.
const std::map<QChar, QStringList>& face() {
    static const std::map<QChar, QStringList> glyphs{
        {u'M', {"#...#", "##.##", "#.#.#", "#...#", "#...#", "#...#"}},
        {u'N', {"#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#"}},
        {u'a', {".###.", "....#", ".####", "#...#", ".####"}},
        {u',', {"##", "##", ".#"}},
    };
    return glyphs;
}

struct Drawn {
    QString ink;   // drawn from the face; a "'" is a comma drawn raised
    QString read;  // what the recognizer gave
    float sureness = 0.99f;
    QString text = {};  // the word's text now, when a pass respelled it
    bool weighed = true;  // whether the recognizer weighed the drawn character too
    bool straddled = false;  // the first glyph's box reaches over the second's ink
};

// `edge` is the gray of a smoothed face's pixels beside its ink; white for a bitmap face.
QStringList settled(const QList<Drawn>& words, int edge = 255, bool fixedWidth = false) {
    QImage gray(cell * 64, 40, QImage::Format_Grayscale8);
    gray.fill(255);
    LineWords line{QRectF(0, 4, gray.width(), 24), {}};
    int x = 4;
    for (const Drawn& drawn : words) {
        WordBox word{drawn.text.isEmpty() ? drawn.read : drawn.text, QRectF(), 0.9f, {}};
        for (qsizetype i = 0; i < drawn.ink.size(); ++i) {
            const bool raised = drawn.ink[i] == u'\'';
            const QStringList& rows = face().at(raised ? u',' : drawn.ink[i]);
            const int top = (raised ? baseline - 8 : baseline) - static_cast<int>(rows.size()) + 1;
            for (int r = 0; r < rows.size(); ++r) {
                const QString& row = rows[r];
                for (int c = 0; c < row.size(); ++c) {
                    const bool beside = (c > 0 && row[c - 1] == u'#') || (c + 1 < row.size() && row[c + 1] == u'#');
                    gray.scanLine(top + r)[x + c] = static_cast<uchar>(row[c] == u'#' ? 0 : beside ? edge : 255);
                }
            }
            const QRectF box(x, 6, (drawn.straddled && i == 0 ? 2 * cell : cell) - 1, 18);
            GlyphBox glyph{QString(drawn.read[i]), box, {{QString(drawn.read[i]), drawn.sureness}}};
            if (drawn.weighed && drawn.read[i] != drawn.ink[i])
                glyph.choices.push_back({QString(drawn.ink[i]), drawn.sureness / 2});
            word.glyphs.push_back(glyph);
            word.box = word.box.isNull() ? box : word.box.united(box);
            x += cell;
        }
        line.words.push_back(word);
        x += cell;
    }
    std::vector<LineWords> lines{line};
    settleTwinGlyphs(lines, gray, 128, inkShapes(gray, 128), fixedWidth);
    QStringList read;
    for (const WordBox& word : lines.front().words)
        read.append(word.text);
    return read;
}

}  // namespace

TEST(TwinGlyphs, AGlyphTakesTheCharacterItsTwinsAreReadAs) {
    const QStringList read = settled({{"MaM", "MaM"}, {"aM", "aM"}, {"Ma", "Na", 0.6f}, {"Na", "Na"}});
    EXPECT_EQ(read, (QStringList{"MaM", "aM", "Ma", "Na"}));
}

TEST(TwinGlyphs, TooFewDisagreeingOrUnweighedTwinsLeaveTheReading) {
    // Twins, but too few to outvote the reading.
    EXPECT_EQ(settled({{"Ma", "Ma"}, {"aM", "aM"}, {"Ma", "Na", 0.6f}}).at(2), "Na");
    // Twins enough, but the recognizer never weighed their character for this glyph: a
    // smoothed face's four levels are no proof...
    const QList<Drawn> unweighed{{"MaM", "MaM"}, {"Ma", "Ma"}, {"Ma", "Na", 0.6f, {}, false}};
    EXPECT_EQ(settled(unweighed, 128, true).at(2), "Na");
    // ...a bitmap face's pixels, ink for ink, are.
    EXPECT_EQ(settled(unweighed).at(2), "Ma");
    // One twin only.
    EXPECT_EQ(settled({{"Ma", "Ma"}, {"Ma", "Na", 0.6f}}), (QStringList{"Ma", "Na"}));
    // The same pixels read as two characters alike often: the ink cannot decide.
    EXPECT_EQ(settled({{"MM", "MM"}, {"M", "N"}, {"M", "N"}, {"Ma", "Na", 0.6f}}),
              (QStringList{"MM", "N", "N", "Na"}));
}

TEST(TwinGlyphs, ASmoothedProportionalFaceIsLeftAlone) {
    const QList<Drawn> page{{"MaM", "MaM"}, {"aM", "aM"}, {"Ma", "Na", 0.6f}};
    EXPECT_EQ(settled(page, 128).at(2), "Na");
    // A fixed-width face tells its characters apart however smoothed.
    EXPECT_EQ(settled(page, 128, true).at(2), "Ma");
}

TEST(TwinGlyphs, ATwinAtAnotherHeightIsAnotherMark) {
    // A quote drawn as a raised comma is no comma, however many the commas.
    const QStringList read = settled({{"a,", "a,"}, {"a,", "a,"}, {"a'a", "a'a", 0.6f}, {"Maa", "Maa"}});
    EXPECT_EQ(read.at(2), "a'a");
}

TEST(TwinGlyphs, AWordRespelledOrBoxedAmissIsLeftAlone) {
    const QStringList read =
        settled({{"MaM", "MaM"}, {"aM", "aM"}, {"Ma", "Na", 0.6f, "Nb"}, {"Ma", "Na", 0.6f}});
    EXPECT_EQ(read.at(2), "Nb");
    EXPECT_EQ(read.at(3), "Ma");
    // Nor a word whose glyph boxes straddle their neighbours' ink.
    EXPECT_EQ(settled({{"MaM", "MaM"}, {"aM", "aM"}, {"aMM", "aNN", 0.6f, {}, true, true}}).at(2), "aNN");
}

TEST(TwinGlyphs, PatternsDifferByAPixelOrByTheirFoot) {
    QImage gray(10, 10, QImage::Format_Grayscale8);
    gray.fill(255);
    gray.setPixel(2, 2, 0);
    gray.setPixel(3, 3, 0);
    gray.scanLine(2)[3] = 100;
    const std::optional<InkPattern> a = inkPattern(gray, 128, QRect(2, 2, 2, 2), 3, 2);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->ink, (std::vector<uchar>{0, 0, 3, 0}));
    // Four levels tell an edge pixel from full ink.
    EXPECT_EQ(inkPattern(gray, 128, QRect(2, 2, 2, 2), 3, 4)->ink, (std::vector<uchar>{0, 1, 3, 0}));
    EXPECT_NE(*a, *inkPattern(gray, 128, QRect(2, 2, 2, 2), 5, 2));
    gray.setPixel(2, 3, 0);
    EXPECT_NE(*a, *inkPattern(gray, 128, QRect(2, 2, 2, 2), 3, 2));
    EXPECT_FALSE(inkPattern(gray, 128, QRect(8, 8, 4, 4), 9, 2));
}
