// Join mode glues the wrapped lines of a paragraph and keeps the lines of anything set
// line by line, by the shape of the block's rows.

#include "text/JoinBreaks.h"
#include "text/TextLayout.h"

#include "LayoutTestPieces.h"

#include <gtest/gtest.h>

using namespace ZantrelText;
using namespace LayoutTestPieces;

namespace {

struct Line {
    QString text;
    double left = 0;
    double width = 400;
    double height = 10;
    double gapAbove = 4;
};

// One piece per row, in one block.
QString joined(const QList<Line>& lines)
{
    QList<TextPiece> pieces;
    double y = 0;
    for (const Line& line : lines) {
        y += pieces.isEmpty() ? 0 : line.gapAbove;
        pieces.append(piece(line.text, line.left, y, line.width, line.height));
        y += line.height;
    }
    const TextLayout layout(pieces);
    EXPECT_EQ(layout.blocks.size(), 1);
    return layout.text(LineMode::join);
}

QString keptLines(const QList<Line>& lines)
{
    QStringList texts;
    for (const Line& line : lines)
        texts.append(line.text);
    return texts.join(u'\n');
}

}  // namespace

TEST(JoinBreaks, LinesSetOneUnderAnotherKeepTheirBreaksHoweverFull) {
    // A traceback's frames step in and out.
    const QList<Line> traceback{{QStringLiteral("Traceback (most recent call last):")},
                                {QStringLiteral("File \"/srv/app/main.py\", line 12, in run_all"), 20},
                                {QStringLiteral("value = self.fetch(item, timeout=30)"), 40},
                                {QStringLiteral("File \"/srv/app/net.py\", line 80, in fetch"), 20},
                                {QStringLiteral("raise KeyError(key) from the last error"), 40}};
    EXPECT_EQ(utf8(joined(traceback)), utf8(keptLines(traceback)));
    // A month's rows of figures.
    const QList<Line> month{{QStringLiteral("3 4 5 6 7 8 9")}, {QStringLiteral("10 11 12 13 14 15 16")},
                            {QStringLiteral("17 18 19 20 21 22 23")}};
    EXPECT_EQ(utf8(joined(month)), utf8(keptLines(month)));
    // A config's keys.
    const QList<Line> config{{QStringLiteral("contact_device = config")}, {QStringLiteral("detail_client = 10.0.8.3")},
                             {QStringLiteral("token = 1569")}};
    EXPECT_EQ(utf8(joined(config)), utf8(keptLines(config)));
    // A diff's removed and added lines.
    const QList<Line> diff{{QStringLiteral("- return parse(value, strict)")}, {QStringLiteral("+ return parse(value)")}};
    EXPECT_EQ(utf8(joined(diff)), utf8(keptLines(diff)));
}

TEST(JoinBreaks, ATitleInALargerSizeOrSetApartStandsOverItsText) {
    // A notification: a larger title, its message, and the time under it.
    const QList<Line> notification{{QStringLiteral("Jonas Weber sent you a message"), 0, 400, 14},
                                   {QStringLiteral("Output delivery runs sorts view picture backup."), 0, 380},
                                   {QStringLiteral("Yesterday at 23:05"), 0, 150}};
    EXPECT_EQ(utf8(joined(notification)), utf8(keptLines(notification)));
    // A dialog's message over a detail: a label and its value.
    const QList<Line> dialog{{QStringLiteral("Full-screen number feature record parser host.")},
                             {QStringLiteral("Modified: 2026-06-05 18:29"), 0, 260}};
    EXPECT_EQ(utf8(joined(dialog)), utf8(keptLines(dialog)));
    // A banner's headline stands further from the line under it than the lines of a
    // paragraph stand apart; the paragraph's own lines still join.
    const QList<Line> banner{{QStringLiteral("Deploy budget layout and the growing team"), 0, 400, 10, 4},
                             {QStringLiteral("Layer dashboard owner deadline runs config"), 0, 395, 10, 8},
                             {QStringLiteral("search over each region"), 0, 200, 10, 4}};
    EXPECT_EQ(utf8(joined(banner)),
              "Deploy budget layout and the growing team\nLayer dashboard owner deadline runs config search over "
              "each region");
}

TEST(JoinBreaks, WrappedProseJoinsWhateverItsLinesEndWith) {
    // A sentence that ends at the wrap joins where other full lines show the column.
    const QList<Line> paragraph{{QStringLiteral("The window keeps its size when it opens")},
                                {QStringLiteral("again on the screen it was closed on. Then"), 0, 398},
                                {QStringLiteral("It moves along with the pointer"), 0, 396},
                                {QStringLiteral("to the screen it was on."), 0, 200}};
    EXPECT_EQ(utf8(joined(paragraph)),
              "The window keeps its size when it opens again on the screen it was closed on. Then It moves along "
              "with the pointer to the screen it was on.");
    // Two lines alone, the second nearly as long: a wrap after a full stop.
    const QList<Line> two{{QStringLiteral("Drop-down branch account engine opens window image. Account next format.")},
                          {QStringLiteral("Cloud budget layer new stream storage model default issue!"), 0, 300}};
    EXPECT_EQ(utf8(joined(two)), utf8(two[0].text + u' ' + two[1].text));
    // A list item's wrapped lines start under its text, a paragraph's first line is
    // indented: both run on.
    const QList<Line> item{{u16(u"\u2022 Move the window to the screen it was on before")},
                           {QStringLiteral("and keep its size there"), 12, 200}};
    EXPECT_EQ(utf8(joined(item)), utf8(item[0].text + u' ' + item[1].text));
    const QList<Line> indented{{QStringLiteral("The window keeps its size when it opens"), 30, 370},
                               {QStringLiteral("again on the screen it was closed on"), 0, 200}};
    EXPECT_EQ(utf8(joined(indented)), utf8(indented[0].text + u' ' + indented[1].text));
    // A figure split over the break after a word.
    const QList<Line> figure{{QStringLiteral("Le total s'élève à 1")}, {QStringLiteral("240,50 € pour cette année"), 0, 200}};
    EXPECT_EQ(utf8(joined(figure)), utf8(figure[0].text + u' ' + figure[1].text));
}

namespace {

// Rows of a terminal: one piece a row on cells 8 px wide, each as wide as its characters.
QString joinedOnCells(const QStringList& rows)
{
    QList<TextPiece> pieces;
    for (qsizetype i = 0; i < rows.size(); ++i)
        pieces.append({rows[i], QRectF(0, 14.0 * static_cast<double>(i), 8.0 * static_cast<double>(rows[i].size()), 10), 8});
    const TextLayout layout(pieces);
    EXPECT_EQ(layout.blocks.size(), 1);
    return layout.text(LineMode::join);
}

}  // namespace

TEST(JoinBreaks, ATerminalsCommandsAndHeadersKeepTheirLinesWhileItsProseWraps)
{
    // Each line ends in a word and the next starts with a small letter, as prose runs on.
    const QStringList diff{QStringLiteral("diff --git a/src/count.cpp b/src/count.cpp"),
                           QStringLiteral("index ac7575a..c9d4960 100644 for the index"),
                           QStringLiteral("make install prefix=/usr/local destdir=build")};
    EXPECT_EQ(utf8(joinedOnCells(diff)), utf8(diff.join(u'\n')));
    const QStringList prose{QStringLiteral("the reader keeps the lines of a terminal where"),
                            QStringLiteral("they hold commands, and joins the words of its"),
                            QStringLiteral("wrapped prose into one paragraph again.")};
    EXPECT_EQ(utf8(joinedOnCells(prose)), utf8(prose.join(u' ')));
}
