// Word breaks of text in a fixed-width font come from its character cells, not from the
// recognizer's sense of a word gap; proportional text keeps the recognizer's breaks.

#include "reading/MonospaceSpacing.h"
#include "text/TextReader.h"

#include "tests/text/AwaitResult.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>

#include <gtest/gtest.h>

using namespace ZantrelText;
using namespace ZantrelReading;

namespace {

QImage drawCode(const QString& family, int pixels, const QStringList& code) {
    QFont mono(family);
    mono.setPixelSize(pixels);
    const QFontMetricsF metrics(mono);
    const double pitch = metrics.height() * 1.5;
    QImage picture(40 + static_cast<int>(metrics.horizontalAdvance(code.front()) * 1.6),
                   static_cast<int>(code.size() * pitch + 40), QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setFont(mono);
    painter.setPen(QColor(0x24, 0x29, 0x2e));
    for (qsizetype i = 0; i < code.size(); ++i)
        painter.drawText(QPointF(20, 20 + metrics.ascent() + i * pitch), code[i]);
    return picture;
}

// A line of glyphs in cells 10 pixels wide, the ink of each drawn in: `stem` pixels wide
// for "i" and "l", 7 for the others. `texts` are the words read, `spaces` the empty cells
// before each of them.
struct DrawnLine {
    QImage gray;
    LineWords line;
};

DrawnLine evenlySpaced(const QStringList& texts, const QList<int>& spaces, int stem) {
    DrawnLine drawn{QImage(400, 40, QImage::Format_Grayscale8), {QRectF(0, 10, 400, 20), {}}};
    drawn.gray.fill(255);
    double x = 10;
    for (qsizetype w = 0; w < texts.size(); ++w) {
        const QString& text = texts[w];
        x += 10 * spaces[w];
        WordBox word{text, QRectF(), 0.9f};
        for (const QChar c : text) {
            const int width = (c == u'i' || c == u'l') ? stem : 7;
            const QRect ink(static_cast<int>(x + 5 - width / 2.0), 12, width, 14);
            for (int y = ink.top(); y <= ink.bottom(); ++y)
                for (int px = ink.left(); px <= ink.right(); ++px)
                    drawn.gray.scanLine(y)[px] = 0;
            word.glyphs.push_back({QString(c), QRectF(ink)});
            x += 10;
        }
        word.box = QRectF(word.glyphs.front().box.left(), 10, word.glyphs.back().box.right() - word.glyphs.front().box.left(), 20);
        drawn.line.words.push_back(word);
    }
    return drawn;
}

QStringList wordsOf(const LineWords& line) {
    QStringList words;
    for (const WordBox& word : line.words)
        words.append(word.text);
    return words;
}

}  // namespace

TEST(MonospaceSpacing, CodeKeepsItsSpacesAsDrawnInEveryFixedWidthFont) {
    // Operators and separators that the recognizer's word gaps get wrong in code.
    const QStringList code{QStringLiteral("use std::collections::HashMap;"),
                           QStringLiteral("for (int i = 0; i < limit; ++i) {"),
                           QStringLiteral("return list.filter((x) => x.id !== null)")};
    for (const QString& family : {QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Liberation Mono"),
                                  QStringLiteral("Noto Sans Mono")}) {
        if (!QFontDatabase::hasFamily(family))
            continue;
        for (const int pixels : {13, 18}) {
            const Reading reading = TestAwait::result(TextReader::read(drawCode(family, pixels, code), {}));
            QStringList lines = reading.text(LineMode::keep).split(u'\n');
            lines.removeAll(QString());
            ASSERT_EQ(lines.size(), code.size()) << family.toStdString() << " " << pixels;
            for (qsizetype i = 0; i < code.size(); ++i)
                EXPECT_EQ(lines[i].trimmed().toStdString(), code[i].toStdString()) << family.toStdString() << " " << pixels;
        }
    }
}

TEST(MonospaceSpacing, OnlyALineWhoseSlimLettersFillTheirCellsIsRespaced) {
    // "list. filter" read with a space after the period, ": :" with one between colons.
    const QStringList read{QStringLiteral("list."), QStringLiteral("filter"), QStringLiteral("a:"),
                           QStringLiteral(":b")};
    // No empty cell after the period or between the colons; one before "a:".
    const QList<int> spaces{0, 0, 1, 0};
    const DrawnLine serifs = evenlySpaced(read, spaces, 6);
    // The same cells with thin stems for "i" and "l": a proportional font set evenly.
    const DrawnLine stems = evenlySpaced(read, spaces, 1);

    const auto respaced = [](DrawnLine drawn) {
        std::vector<LineWords> lines{drawn.line};
        const int threshold = inkThreshold(drawn.gray);
        respaceMonospaceLines(lines, drawn.gray, threshold, inkShapes(drawn.gray, threshold));
        return wordsOf(lines.front());
    };
    EXPECT_EQ(respaced(serifs), QStringList({"list.filter", "a::b"}));
    EXPECT_EQ(respaced(stems), read);
}

TEST(MonospaceSpacing, ARowOfFiguresIsRespacedOnTheCellThePageProves) {
    // "1480 06:59" read with a space after the colon: figures and a colon prove no font.
    const auto respaced = [](std::optional<double> cell, const QList<int>& spaces, bool bar = false) {
        DrawnLine drawn = evenlySpaced({QStringLiteral("1480"), QStringLiteral("06:"), QStringLiteral("59")}, spaces, 6);
        for (int y = 27; bar && y < 29; ++y)
            std::fill_n(drawn.gray.scanLine(y) + 91, 8, uchar(0));
        std::vector<LineWords> lines{drawn.line};
        const int threshold = inkThreshold(drawn.gray);
        const std::vector<InkShape> shapes = inkShapes(drawn.gray, threshold);
        EXPECT_FALSE(fixedCellWidth(lines.front(), InkGrid(shapes)));
        respaceOnProvenCell(lines, drawn.gray, threshold, shapes, cell);
        return wordsOf(lines.front());
    };
    EXPECT_EQ(respaced(10, {0, 1, 0}), QStringList({"1480", "06:59"}));
    // A break over an empty cell stays, on a cell measured a little off too.
    EXPECT_EQ(respaced(10.3, {0, 1, 1}), QStringList({"1480", "06:", "59"}));
    // No proven cell, or one of another font size, leaves the row as read.
    EXPECT_EQ(respaced(std::nullopt, {0, 1, 0}), QStringList({"1480", "06:", "59"}));
    EXPECT_EQ(respaced(12, {0, 1, 0}), QStringList({"1480", "06:", "59"}));
    // A borrowed grid is too loose to take a low bar for an underscore: the break stays.
    EXPECT_EQ(respaced(10, {0, 1, 1}, true), QStringList({"1480", "06:", "59"}));
}

TEST(MonospaceUnderscores, ALowBarInTheCellBetweenTwoWordsJoinsThemWithAnUnderscore) {
    // "still_with" read as two words: the bar in the cell between them is left out.
    const auto respacedWithBar = [](int top, int rows) {
        DrawnLine drawn = evenlySpaced({QStringLiteral("still"), QStringLiteral("with")}, {0, 1}, 6);
        for (int y = top; y < top + rows; ++y)
            std::fill_n(drawn.gray.scanLine(y) + 61, 8, uchar(0));
        std::vector<LineWords> lines{drawn.line};
        const int threshold = inkThreshold(drawn.gray);
        respaceMonospaceLines(lines, drawn.gray, threshold, inkShapes(drawn.gray, threshold));
        return wordsOf(lines.front());
    };
    EXPECT_EQ(respacedWithBar(27, 2), QStringList({"still_with"}));
    // A dash halfway up, or a bar as thick as a block, is no underscore.
    EXPECT_EQ(respacedWithBar(18, 2), QStringList({"still", "with"}));
    EXPECT_EQ(respacedWithBar(22, 7), QStringList({"still", "with"}));
    // The tops of the next line's glyphs, cut by this line's foot where the lines stand
    // close, have ink under them; an underscore has ground.
    EXPECT_EQ(respacedWithBar(29, 6), QStringList({"still", "with"}));
}

TEST(MonospaceCells, AGlyphReadOnACellAlreadyReadOrOnAnEmptyOneIsDropped) {
    // "filter(count) i < n;" in cells 10 pixels wide, read as "i<", "<", "on;": the
    // second "<" a sliver on the first one's cell, the "o" a sliver on the space before "n".
    const auto read = [](int stem) {
        DrawnLine drawn = evenlySpaced({QStringLiteral("filter(count)"), QStringLiteral("i"), QStringLiteral("<"),
                                        QStringLiteral("n;")},
                                       {0, 1, 1, 1}, stem);
        std::vector<WordBox>& words = drawn.line.words;
        const QRectF less = words[2].glyphs.front().box;
        words[1].text += u'<';
        words[1].glyphs.push_back({QStringLiteral("<"), QRectF(less.left(), less.top() + 4, 4, 5)});
        const QRectF n = words[3].glyphs.front().box;
        words[3].text.prepend(u'o');
        words[3].glyphs.insert(words[3].glyphs.begin(), {QStringLiteral("o"), QRectF(n.left() - 1, n.top(), 1, n.height())});
        words[3].box.setLeft(n.left() - 1);
        std::vector<LineWords> lines{drawn.line};
        const int threshold = inkThreshold(drawn.gray);
        dropGlyphsWithoutCells(lines, drawn.gray, threshold, inkShapes(drawn.gray, threshold));
        return wordsOf(lines.front());
    };
    EXPECT_EQ(read(6), QStringList({"filter(count)", "i", "<", "n;"}));
    // Glyph boxes of a proportional font overlap often: nothing is dropped there.
    EXPECT_EQ(read(1), QStringList({"filter(count)", "i<", "<", "on;"}));
}

TEST(MonospaceCells, GlyphsBoxedACellOffTheirInkAreKept) {
    // "uses" read right but boxed a cell short: the "u" a sliver on its own ink, each later
    // letter on the ink before its own. Every glyph still has an inked cell of its own.
    DrawnLine drawn = evenlySpaced({QStringLiteral("filter(count)"), QStringLiteral("a"), QStringLiteral("team"),
                                    QStringLiteral("uses")},
                                   {0, 1, 1, 1}, 6);
    std::vector<GlyphBox>& glyphs = drawn.line.words[3].glyphs;
    const std::vector<GlyphBox> drawnBoxes = glyphs;
    glyphs[0].box = QRectF(drawnBoxes[0].box.left(), drawnBoxes[0].box.top(), 4, drawnBoxes[0].box.height());
    for (std::size_t i = 1; i < glyphs.size(); ++i)
        glyphs[i].box = drawnBoxes[i - 1].box;
    std::vector<LineWords> lines{drawn.line};
    const int threshold = inkThreshold(drawn.gray);
    dropGlyphsWithoutCells(lines, drawn.gray, threshold, inkShapes(drawn.gray, threshold));
    EXPECT_EQ(wordsOf(lines.front()), QStringList({"filter(count)", "a", "team", "uses"}));
}

TEST(MonospaceCells, AWordsLastGlyphBoxedOnItsNeighboursCellEndsTheWordAtItsOwnInk) {
    // "team:" read right, its colon boxed as a sliver on the "m"'s edge: the word's box
    // would end a cell short and leave the gap after it a space too wide.
    DrawnLine drawn = evenlySpaced({QStringLiteral("filter(count)"), QStringLiteral("a"), QStringLiteral("team:"),
                                    QStringLiteral("uses")},
                                   {0, 1, 1, 1}, 6);
    WordBox& word = drawn.line.words[2];
    const QRectF colonInk = word.glyphs.back().box;
    const QRectF m = word.glyphs[3].box;
    word.glyphs.back().box = QRectF(m.right() - 2, m.top(), 2, m.height());
    word.box.setRight(m.right());
    std::vector<LineWords> lines{drawn.line};
    const int threshold = inkThreshold(drawn.gray);
    respaceMonospaceLines(lines, drawn.gray, threshold, inkShapes(drawn.gray, threshold));
    EXPECT_EQ(wordsOf(lines.front()), QStringList({"filter(count)", "a", "team:", "uses"}));
    EXPECT_GT(lines.front().words[2].box.right(), colonInk.center().x());
    EXPECT_LT(lines.front().words[2].box.right(), lines.front().words[3].box.left() - 5);
}

TEST(MonospaceSpacing, ThePagesCellIsProvenByTheSlimLettersOfAllItsEvenLines) {
    // Listing rows hold one slim letter each at most: no row proves the font alone, and
    // a broad letter boxed over its neighbour says nothing of the font's width.
    const auto row = [](const QString& name, int stem, int y) {
        DrawnLine drawn = evenlySpaced({QStringLiteral("-rw-r--r--"), QStringLiteral("7"), QStringLiteral("root"), name},
                                       {0, 1, 1, 1}, stem);
        // The mode's "w" boxed over the "r" before it as well, as the recognizer does.
        GlyphBox& w = drawn.line.words.front().glyphs[2];
        w.box.setLeft(drawn.line.words.front().glyphs[1].box.left());
        const int threshold = inkThreshold(drawn.gray);
        std::vector<InkShape> shapes = inkShapes(drawn.gray, threshold);
        for (InkShape& shape : shapes)
            shape.box.translate(0, y);
        for (WordBox& word : drawn.line.words) {
            word.box.translate(0, y);
            for (GlyphBox& glyph : word.glyphs)
                glyph.box.translate(0, y);
        }
        return std::pair{drawn.line, shapes};
    };
    const auto page = [&](int stem) {
        const auto [first, firstInk] = row(QStringLiteral("data.log"), stem, 0);
        const auto [second, secondInk] = row(QStringLiteral("index.md"), stem, 40);
        EXPECT_FALSE(fixedCellWidth(first, InkGrid(firstInk)));
        EXPECT_FALSE(fixedCellWidth(second, InkGrid(secondInk)));
        std::vector<InkShape> shapes = firstInk;
        shapes.insert(shapes.end(), secondInk.begin(), secondInk.end());
        return std::pair{std::vector<LineWords>{first, second}, shapes};
    };
    const auto [fixed, fixedInk] = page(6);
    ASSERT_TRUE(pageCellWidth(fixed, fixedInk));
    EXPECT_NEAR(*pageCellWidth(fixed, fixedInk), 10, 0.01);
    // One line alone proves nothing, nor do stems of a proportional font.
    EXPECT_FALSE(pageCellWidth({fixed.front()}, fixedInk));
    const auto [slim, slimInk] = page(1);
    EXPECT_FALSE(pageCellWidth(slim, slimInk));
}

TEST(MonospaceSpacing, AListingOfLongRowsKeepsItsAlignedColumns) {
    // Whole rows, too long to show the font by their widths: only the glyphs prove it.
    const QStringList listing{QStringLiteral("-rw-r--r-- 1 mia staff  4096 2026-10-20 09:14 schedule"),
                              QStringLiteral("drwxr-xr-x 3 mia staff  4096 2026-11-02 17:45 projects"),
                              QStringLiteral("-rw------- 1 mia staff 81920 2026-09-30 08:02 invoices")};
    for (const QString& family : {QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Liberation Mono")}) {
        if (!QFontDatabase::hasFamily(family))
            continue;
        const Reading reading = TestAwait::result(TextReader::read(drawCode(family, 12, listing), {}));
        const QStringList lines = reading.text(LineMode::keep).split(u'\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), listing.size()) << family.toStdString();
        for (qsizetype i = 0; i < listing.size(); ++i)
            EXPECT_EQ(lines[i].toStdString(), listing[i].toStdString()) << family.toStdString();
    }
}

TEST(MonospaceSpacing, AWordWhoseFirstGlyphIsASliverOnTheSecondStartsACellBefore) {
    // "!==" with its "!" boxed on the first "=", cells 9 px wide.
    const WordBox marks{QStringLiteral("!=="), QRectF(381.9, 131.5, 17.3, 5.1), 0.87f,
                        {{QStringLiteral("!"), QRectF(381.9, 131.5, 0.7, 5.1)},
                         {QStringLiteral("="), QRectF(381.9, 131.5, 8.3, 5.1)},
                         {QStringLiteral("="), QRectF(390.9, 131.5, 8.3, 5.1)}}};
    EXPECT_DOUBLE_EQ(boxOnCells(marks, 9).left(), 372.9);
    EXPECT_DOUBLE_EQ(boxOnCells(marks, 9).right(), marks.box.right());
    // Boxes that only overlap, each on ink of its own, stay.
    const WordBox label{QStringLiteral("LA"), QRectF(10, 0, 16, 10), 0.9f,
                        {{QStringLiteral("L"), QRectF(10, 0, 8, 10)}, {QStringLiteral("A"), QRectF(15, 0, 11, 10)}}};
    EXPECT_EQ(boxOnCells(label, 9), label.box);
}

TEST(MonospaceSpacing, ADumpWithoutSlimLettersProvesItsCellByTheSpacesBetweenItsBytes) {
    // Hex bytes offer no slim letter; their spaces, whole cells each, prove the font.
    const auto row = [](const QString& offset, int y, double gapShift) {
        QStringList words{offset};
        for (int b = 0; b < 8; ++b)
            words.append(QString::number(0x2f + 7 * b + y, 16));
        QList<int> spaces(words.size(), 1);
        spaces.front() = 0;
        DrawnLine drawn = evenlySpaced(words, spaces, 6);
        const int threshold = inkThreshold(drawn.gray);
        std::vector<InkShape> shapes = inkShapes(drawn.gray, threshold);
        for (InkShape& shape : shapes)
            shape.box.translate(0, y);
        // A proportional font's space is narrower than its figures.
        for (std::size_t w = 0; w < drawn.line.words.size(); ++w) {
            const QPointF by(-gapShift * static_cast<double>(w), y);
            drawn.line.words[w].box.translate(by);
            for (GlyphBox& glyph : drawn.line.words[w].glyphs)
                glyph.box.translate(by);
        }
        return std::pair{drawn.line, shapes};
    };
    const auto page = [&](double gapShift) {
        const auto [first, firstInk] = row(QStringLiteral("00000010"), 0, gapShift);
        const auto [second, secondInk] = row(QStringLiteral("00000020"), 40, gapShift);
        std::vector<InkShape> shapes = firstInk;
        shapes.insert(shapes.end(), secondInk.begin(), secondInk.end());
        return pageCellWidth({first, second}, shapes);
    };
    ASSERT_TRUE(page(0));
    EXPECT_NEAR(*page(0), 10, 0.01);
    EXPECT_FALSE(page(5));
    // A letter or two boxed wider than their cells (a blurred text column's "M") do not
    // outweigh the spaces; as many broad letters as a proportional font shows do.
    const auto withBroad = [&](std::size_t broad) {
        auto [first, firstInk] = row(QStringLiteral("00000010"), 0, 0);
        const auto [second, secondInk] = row(QStringLiteral("00000020"), 40, 0);
        for (std::size_t w = 1; w <= broad; ++w) {
            GlyphBox& glyph = first.words[w].glyphs.back();
            glyph.text = QStringLiteral("M");
            glyph.box.adjust(-2.5, 0, 2.5, 0);
            first.words[w].text = first.words[w].glyphs.front().text + glyph.text;
        }
        std::vector<InkShape> shapes = firstInk;
        shapes.insert(shapes.end(), secondInk.begin(), secondInk.end());
        return pageCellWidth({first, second}, shapes);
    };
    EXPECT_TRUE(withBroad(2));
    EXPECT_FALSE(withBroad(3));
    // A calendar's columns of days, evenly pitched on whole cells but never a single space
    // apart, prove no font.
    const auto days = [](int first, int y) {
        QStringList words;
        for (int day = first; day < first + 7; ++day)
            words.append(QString::number(day));
        QList<int> spaces(words.size(), 2);
        spaces.front() = 0;
        DrawnLine drawn = evenlySpaced(words, spaces, 6);
        for (WordBox& word : drawn.line.words) {
            word.box.translate(0, y);
            for (GlyphBox& glyph : word.glyphs)
                glyph.box.translate(0, y);
        }
        return drawn.line;
    };
    EXPECT_FALSE(pageCellWidth({days(10, 0), days(17, 40)}, {}));
}

TEST(MonospaceSpacing, ALineOfShortWordsIsEvenOnItsCellsGapsIncluded) {
    // A calendar's last days hold few pairs within their words; the gaps, whole cells too, count.
    const auto cellOf = [](double gapShift) {
        DrawnLine drawn = evenlySpaced({QStringLiteral("28"), QStringLiteral("29"), QStringLiteral("30"), QStringLiteral("31")},
                                       {0, 1, 1, 1}, 6);
        for (std::size_t w = 0; w < drawn.line.words.size(); ++w)
            for (GlyphBox& glyph : drawn.line.words[w].glyphs)
                glyph.box.translate(-gapShift * static_cast<double>(w), 0);
        return evenCellWidth(drawn.line);
    };
    ASSERT_TRUE(cellOf(0));
    EXPECT_NEAR(*cellOf(0), 10, 0.01);
    // Gaps a proportional space wide, half a figure, are no whole cells.
    EXPECT_FALSE(cellOf(5));
}

TEST(MonospaceSpacing, BroadLettersWithinTheirCellsProveThePagesFont) {
    // A listing's columns: no slim letter, gaps too wide to prove the cell by single
    // spaces; its "m" and "w" fit their cells, as no proportional font's do.
    const auto page = [](int broadWidth, const QString& last) {
        std::vector<LineWords> lines;
        for (const QString& name : {QStringLiteral("tmpfs"), QStringLiteral("swap")}) {
            DrawnLine row = evenlySpaced({name, QStringLiteral("1843G"), QStringLiteral("516G"), last}, {0, 4, 3, 2}, 6);
            for (WordBox& word : row.line.words)
                for (GlyphBox& glyph : word.glyphs)
                    if (glyph.text == u"m" || glyph.text == u"w")
                        glyph.box.adjust((7 - broadWidth) / 2.0, 0, (broadWidth - 7) / 2.0, 0);
            lines.push_back(row.line);
        }
        return pageCellWidth(lines, {});
    };
    ASSERT_TRUE(page(7, QStringLiteral("/mnt")));
    EXPECT_NEAR(*page(7, QStringLiteral("/mnt")), 10, 0.01);
    // Broad letters wider than the cell are a proportional font's; two are too few to tell.
    EXPECT_FALSE(page(13, QStringLiteral("/mnt")));
    EXPECT_FALSE(page(7, QStringLiteral("/run")));
}

TEST(MonospaceSpacing, ADumpReadsAsLinesWithItsRunsOfSpacesAndNoTable) {
    const QStringList dump{QStringLiteral("00000010  2f 62 69 6e 2f 62 61 73  68 0a 65 63 68 6f 20 22  |/bin/bash.echo \"|"),
                           QStringLiteral("00000020  24 48 4f 4d 45 22 0a 63  64 20 2f 74 6d 70 0a 6c  |$HOME\".cd /tmp.l|"),
                           QStringLiteral("00000030  73 20 2d 6c 61 0a 65 78  69 74 20 30 0a 00 00 00  |s -la.exit 0....|"),
                           QStringLiteral("00000040  7f 45 4c 46 02 01 01 00  00 00 00 00 00 00 00 00  |.ELF............|")};
    for (const QString& family : {QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Liberation Mono")}) {
        if (!QFontDatabase::hasFamily(family))
            continue;
        const Reading reading = TestAwait::result(TextReader::read(drawCode(family, 14, dump), {}));
        EXPECT_FALSE(reading.table) << family.toStdString();
        const QStringList lines = reading.text(LineMode::keep).split(u'\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), dump.size()) << family.toStdString();
        // The gutters between the offset, the byte groups and the text stay two spaces,
        // whatever the recognizer makes of a byte's figures.
        const auto spacing = [](const QString& line) {
            QString spaces = line.left(59);
            for (QChar& c : spaces)
                c = c == u' ' ? u' ' : u'x';
            return spaces.toStdString();
        };
        for (qsizetype i = 0; i < dump.size(); ++i)
            EXPECT_EQ(spacing(lines[i]), spacing(dump[i])) << family.toStdString();
    }
}
