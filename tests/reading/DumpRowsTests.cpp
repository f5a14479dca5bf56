// A hex dump's rows read cell by cell: the text column from the bytes where its ink agrees,
// digits the recognizer read as letters from the page's sure digits, rows read in pieces
// put together; other fixed-width lines stay as read.

#include "reading/DumpRows.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace ZantrelReading;

namespace {

constexpr int rowHeight = 40;

// Rows drawn cell by cell in DejaVu Sans Mono, as a terminal draws them, and read as the
// recognizer would: each word of `read` boxed tight around the ink of the cells of the
// word of `drawn` it stands for. `pieces` cuts a row's words into lines at these words.
struct Page {
    QImage gray{1900, 400, QImage::Format_Grayscale8};
    std::vector<LineWords> lines;
    QFont font{QStringLiteral("DejaVu Sans Mono")};

    Page() {
        gray.fill(255);
        font.setPixelSize(20);
    }

    void add(const QString& drawn, const QString& read, const QList<int>& pieces = {}) {
        const QFontMetrics metrics(font);
        const int advance = metrics.horizontalAdvance(u'0');
        const int baseline = static_cast<int>(lines.size()) * rowHeight + 30;
        QPainter painter(&gray);
        painter.setFont(font);
        painter.setPen(Qt::black);
        for (qsizetype i = 0; i < drawn.size(); ++i)
            painter.drawText(QPoint(10 + static_cast<int>(i) * advance, baseline), drawn.mid(i, 1));
        painter.end();
        const QStringList readWords = read.split(u' ', Qt::SkipEmptyParts);
        std::vector<WordBox> words;
        qsizetype at = 0;
        for (const QString& text : readWords) {
            while (drawn[at] == u' ')
                ++at;
            const qsizetype end = drawn.indexOf(u' ', at) < 0 ? drawn.size() : drawn.indexOf(u' ', at);
            QRectF box;
            for (qsizetype i = at; i < end; ++i) {
                const QRectF ink = QRectF(metrics.tightBoundingRect(drawn.mid(i, 1)))
                                       .translated(10 + static_cast<int>(i) * advance, baseline);
                box = box.isNull() ? ink : box.united(ink);
            }
            words.push_back({text, box, 0.8f});
            at = end;
        }
        const QRectF row(0, baseline - 24, gray.width(), 32);
        std::size_t from = 0;
        for (const int cut : pieces + QList<int>{static_cast<int>(words.size())}) {
            lines.push_back({row, std::vector<WordBox>(words.begin() + from, words.begin() + cut)});
            from = static_cast<std::size_t>(cut);
        }
    }

    QStringList read() {
        readDumpRows(lines, gray, 128);
        QStringList rows;
        for (const LineWords& line : lines) {
            QStringList words;
            for (const WordBox& word : line.words)
                words.append(word.text);
            rows.append(words.join(u' '));
        }
        return rows;
    }
};

const QString firstRow =
    QStringLiteral("00000dc0  60 bb 7a 7c 33 4c ee bd  29 39 5c 6c 20 60 9e 74  |`.z|3L..)9\\l `.t|");
const QString secondRow =
    QStringLiteral("00000dd0  71 74 90 55 20 34 9c 17  20 25 ec 56 66 69 56 68  |qt.U 4.. %.VfiVh|");

}  // namespace

TEST(DumpRows, TheTextColumnShowsTheBytesWhereItsInkAgrees) {
    Page page;
    // Bars read as letters, the column's characters misread; a space byte leaves its cell blank.
    page.add(firstRow, "00000dc0 60 bb 7a 7c 33 4c ee bd 29 39 5c 6c 20 60 9e 74 I`.zI3L..)4\\1 \".E1");
    page.add(secondRow, "00000dd0 71 74 90 55 20 34 9c 17 20 25 ec 56 66 69 56 68 Iqt.U 4.. %.VFiVhI");
    EXPECT_EQ(page.read(),
              (QStringList{"00000dc0 60 bb 7a 7c 33 4c ee bd 29 39 5c 6c 20 60 9e 74 |`.z|3L..)9\\l `.t|",
                           "00000dd0 71 74 90 55 20 34 9c 17 20 25 ec 56 66 69 56 68 |qt.U 4.. %.VfiVh|"}));
}

TEST(DumpRows, ARowReadInPiecesIsOneRow) {
    Page page;
    page.add(firstRow, "00000dc0 60 bb 7a 7c 33 4c ee bd 29 39 5c 6c 20 60 9e 74 |`.z|3L..)9\\l `.t|");
    page.add(secondRow, "00000dd0 71 74 90 55 20 34 9c 17 20 25 ec 56 66 69 56 68 Iqt.U 4.. %.VFiVhI", {9, 12});
    EXPECT_EQ(page.read().last(), "00000dd0 71 74 90 55 20 34 9c 17 20 25 ec 56 66 69 56 68 |qt.U 4.. %.VfiVh|");
}

TEST(DumpRows, ADigitReadAsNoHexDigitTakesTheOneItLooksLike) {
    Page page;
    page.add(firstRow, "00000dc0 60 bb 7a 7c 33 4c ee bd 29 39 5c 6c 20 60 9e 74 |`.z|3L..)9\\l `.t|");
    // "9" read "Y" and "1" read "l": the other rows' nines and ones tell them.
    page.add(secondRow, "00000dd0 71 74 Y0 55 20 34 9c l7 20 25 ec 56 66 69 56 68 |qt.U 4.. %.VfiVh|");
    page.add(QStringLiteral("00000de0  4d 6d 72 6b 56 ec 7b 3e  b3 32 36 3d 1a 34 21 37  |MmrkV.{>.26=.4!7|"),
             "00000de0 4d 6d 72 6b 56 ec 7b 3e b3 32 36 3d 1a 34 21 37 |MmrkV.{>.26=.4!7|");
    EXPECT_EQ(page.read()[1], "00000dd0 71 74 90 55 20 34 9c 17 20 25 ec 56 66 69 56 68 |qt.U 4.. %.VfiVh|");
}

TEST(DumpRows, OtherFixedWidthLinesStayAsRead) {
    Page page;
    // Pairs of figures that stand on no dump's cells: a log's times and counts.
    const QString log = QStringLiteral("12 34 56 78 90 12 34 56 78 90 12 34 ok done 98 76 54 32 10 xx");
    page.add(log, log);
    const QString address = QStringLiteral("00000dc0 60 bb 7a 7c 33 4c ee bd 29 39 5c 6c 20 60 9e 74 is free");
    page.add(address, address);
    EXPECT_EQ(page.read(), (QStringList{log, address}));
}

TEST(DumpRows, AnOffsetMisreadInAFewDigitsTakesItsPlaceInTheDump) {
    // Rows as the dump rows are read, one under another.
    const auto row = [](const QString& offset, int place) {
        LineWords line{QRectF(0, 30.0 * place, 800, 20), {{offset, QRectF(0, 30.0 * place, 80, 20)}}};
        for (int byte = 0; byte < 16; ++byte)
            line.words.push_back({QStringLiteral("2e"), QRectF(100 + 30 * byte, 30.0 * place, 20, 20)});
        line.words.push_back({QStringLiteral("|................|"), QRectF(600, 30.0 * place, 180, 20)});
        return line;
    };
    std::vector<LineWords> lines{row("00000a60", 0), row("000003a0", 1), row("00000a80", 2), row("e00ee4a0", 3),
                                 row("00000ab0", 5)};
    numberDumpRows(lines, QImage());
    QStringList offsets;
    for (const LineWords& line : lines)
        offsets.append(line.words.front().text);
    // Five digits off are no misreading; a row missing between two leaves their places apart.
    EXPECT_EQ(offsets, (QStringList{"00000a60", "00000a70", "00000a80", "e00ee4a0", "00000ab0"}));

    // More rows missing than read one under another: the steps of two and three rows do not
    // make the pitch.
    lines = {row("00000800", 0), row("00000820", 2), row("00000850", 5), row("00000a60", 6)};
    numberDumpRows(lines, QImage());
    EXPECT_EQ(lines.back().words.front().text, "00000860");
}

TEST(DumpRows, AByteTheColumnsInkDeniesTakesTheColumnsCharacterOneDigitOff) {
    Page page;
    page.add(firstRow, "00000dc0 60 bb 7a 7c 33 4c ee bd 29 39 5c 6c 20 60 9e 74 |`.z|3L..)9\\l `.t|");
    page.add(secondRow, "00000dd0 71 74 90 55 20 34 9c 17 20 25 ec 56 66 69 56 68 |qt.U 4.. %.VfiVh|");
    // "6c" read "bc", a byte that prints nothing, over a column whose "l" is plainly no point.
    page.add(QStringLiteral("00000de0  4d 6d 72 6b 56 ec 7b 3e  b3 32 36 3d 1a 34 21 6c  |MmrkV.{>.26=.4!l|"),
             "00000de0 4d 6d 72 6b 56 ec 7b 3e b3 32 36 3d 1a 34 21 bc |MmrkV.{>.26=.4!l|");
    // Read "lc" over a point, the column tells nothing.
    page.add(QStringLiteral("00000df0  1e 7b 4d 73 3e 01 73 24  26 56 51 af e8 9d 52 bc  |.{Ms>.s$&VQ...R.|"),
             "00000df0 1e 7b 4d 73 3e 01 73 24 26 56 51 af e8 9d 52 bc |.{Ms>.s$&VQ...R.|");
    const QStringList read = page.read();
    EXPECT_EQ(read[2], "00000de0 4d 6d 72 6b 56 ec 7b 3e b3 32 36 3d 1a 34 21 6c |MmrkV.{>.26=.4!l|");
    EXPECT_EQ(read[3], "00000df0 1e 7b 4d 73 3e 01 73 24 26 56 51 af e8 9d 52 bc |.{Ms>.s$&VQ...R.|");
}

TEST(DumpRows, TheTextColumnDecidesADigitReadAsNoHexDigit) {
    Page page;
    page.add(firstRow, "00000dc0 60 bb 7a 7c 33 4c ee bd 29 39 5c 6c 20 60 9e 74 |`.z|3L..)9\\l `.t|");
    page.add(secondRow, "00000dd0 71 74 90 55 20 34 9c 17 20 25 ec 56 66 69 56 68 |qt.U 4.. %.VfiVh|");
    // A blot whose ink looks like no digit: the "?" read in the column says "3f". Over a point
    // read as nothing the column keeps its point, and the blot stays as read.
    page.add(QStringLiteral("00000de0  4d 6d 72 6b 56 ec 7b 3█  b3 32 36 3d 1a 34 21 37  |MmrkV.{?.26=.4!7|"),
             "00000de0 4d 6d 72 6b 56 ec 7b 3T b3 32 36 3d 1a 34 21 37 |MmrkV.{?.26=.4!7|");
    page.add(QStringLiteral("00000df0  1e 7b 4d 73 3e 01 73 24  26 56 51 9█ e8 9d 52 34  |.{Ms>.s$&VQ...R4|"),
             "00000df0 1e 7b 4d 73 3e 01 73 24 26 56 51 9T e8 9d 52 34 |.{Ms>.s$&VQ..R4|");
    const QStringList read = page.read();
    EXPECT_EQ(read[2], "00000de0 4d 6d 72 6b 56 ec 7b 3f b3 32 36 3d 1a 34 21 37 |MmrkV.{?.26=.4!7|");
    EXPECT_EQ(read[3], "00000df0 1e 7b 4d 73 3e 01 73 24 26 56 51 9T e8 9d 52 34 |.{Ms>.s$&VQ...R4|");
}

TEST(DumpRows, TwoReadingsOfAByteOneDigitApartAreSettledByTheDigitsInk) {
    // No byte that prints holds a "0": no text column confirms one, so the bytes' sure
    // digits cannot tell a "0" read "8".
    Page page;
    page.add(QStringLiteral("00000dc0  4d 6d 72 6b 56 ec 7b 3e  b3 32 36 3d 1a 34 21 37  |MmrkV.{>.26=.4!7|"),
             "00000dc0 4d 6d 72 6b 56 ec 7b 3e b3 32 36 3d 1a 34 21 37 |MmrkV.{>.26=.4!7|");
    page.add(QStringLiteral("00000dd0  71 74 90 55 2b 34 9c 17  28 25 ec 56 66 69 56 68  |qt.U+4..(%.VfiVh|"),
             "00000dd0 71 74 90 55 2b 34 9c 17 28 25 ec 56 66 69 56 68 |qt.U+4..(%.VfiVh|");
    // Both characters print and neither is a point: the "0" read "8" is told by its ink.
    page.add(QStringLiteral("00000de0  1e 7b 4d 73 3e 01 73 24  26 56 51 af e8 9d 52 60  |.{Ms>.s$&VQ...R`|"),
             "00000de0 1e 7b 4d 73 3e 01 73 24 26 56 51 af e8 9d 52 68 |.{Ms>.s$&VQ...R`|");
    // The column misread instead: the byte's "8" stays.
    page.add(QStringLiteral("00000df0  e1 7b 4d 73 3e 01 73 24  26 56 51 af e8 9d 52 68  |.{Ms>.s$&VQ...Rh|"),
             "00000df0 e1 7b 4d 73 3e 01 73 24 26 56 51 af e8 9d 52 68 |.{Ms>.s$&VQ...R`|");
    const QStringList read = page.read();
    EXPECT_EQ(read[2], "00000de0 1e 7b 4d 73 3e 01 73 24 26 56 51 af e8 9d 52 60 |.{Ms>.s$&VQ...R`|");
    EXPECT_EQ(read[3], "00000df0 e1 7b 4d 73 3e 01 73 24 26 56 51 af e8 9d 52 68 |.{Ms>.s$&VQ...Rh|");
}

TEST(DumpRows, OffsetsReadAlikeWrongAreTheDigitsTheirInkShows) {
    // The offsets' "a" read "3" in every row, so the rows agree on the wrong start; an "a"
    // stands only in bytes that print nothing, so no byte confirms one.
    const QStringList drawn{
        QStringLiteral("00000a60  2d f9 24 3b 50 e9 ca 2c  41 47 74 44 6e 60 83 78  |-.$;P..,AGtDn`.x|"),
        QStringLiteral("00000a70  eb 23 9d 46 56 66 eb 7c  41 79 be 2d 46 a7 6c fe  |.#.FVf.|Ay.-F.l.|"),
        QStringLiteral("00000a80  2c a5 db fc ae fb 51 38  45 2f 7b 23 24 02 68 54  |,.....Q8E/{#$.hT|"),
        QStringLiteral("00000a90  0c 60 ba 40 68 94 49 43  48 98 37 87 47 7e 5b 45  |.`.@h.ICH.7.G~[E|")};
    const auto offsets = [&](bool withInk) {
        Page page;
        for (const QString& row : drawn)
            page.add(row, QString(row).replace(5, 1, u'3').replace(QStringLiteral("  "), QStringLiteral(" ")));
        // Its zeros read as letters too: five digits off its place, yet its ink shows it.
        page.lines.front().words.front().text.replace(0, 4, QStringLiteral("eeee"));
        page.read();
        numberDumpRows(page.lines, withInk ? page.gray : QImage());
        QStringList read;
        for (const LineWords& line : page.lines)
            read.append(line.words.front().text);
        return read;
    };
    EXPECT_EQ(offsets(true), (QStringList{"00000a60", "00000a70", "00000a80", "00000a90"}));
    // Without the ink the reading stands.
    EXPECT_EQ(offsets(false), (QStringList{"eeee0360", "00000370", "00000380", "00000390"}));
}

TEST(DumpRows, ADigitReadAsNoHexDigitTakesTheLikeliestTheRecognizerWeighedThatTheColumnAllows) {
    Page page;
    page.add(firstRow, "00000dc0 60 bb 7a 7c 33 4c ee bd 29 39 5c 6c 20 60 9e 74 |`.z|3L..)9\\l `.t|");
    page.add(secondRow, "00000dd0 71 74 90 55 20 34 9c 17 20 25 ec 56 66 69 56 68 |qt.U 4.. %.VfiVh|");
    // A smudge like no digit over a point's byte, read "T": its ink tells little, the weighed
    // "9" is taken; a weighed "4" is not ("4e" prints), nor a "9" weighed unlikely.
    const QString smudged = QStringLiteral("00000de0  4d 6d 72 6b 56 ec 7b 3e  b3 32 36 3d 1a 34 21 #e  |MmrkV.{>.26=.4!.|");
    const QString read = QStringLiteral("00000de0 4d 6d 72 6b 56 ec 7b 3e b3 32 36 3d 1a 34 21 Te |MmrkV.{>.26=.4!.|");
    using Platform::Recognition::SymbolChoice;
    const std::vector<std::vector<SymbolChoice>> weighed{
        {{"T", 0.9f}, {"9", 0.6f}}, {{"T", 0.9f}, {"4", 0.8f}}, {{"T", 0.9f}, {"9", 0.3f}}};
    for (const std::vector<SymbolChoice>& choices : weighed) {
        page.add(smudged, read);
        WordBox& pair = page.lines.back().words[16];
        const QRectF box = pair.box;
        pair.glyphs = {GlyphBox{"T", QRectF(box.left(), box.top(), box.width() / 2, box.height()), choices},
                       GlyphBox{"e", QRectF(box.center().x(), box.top(), box.width() / 2, box.height())}};
    }
    const QStringList rows = page.read();
    EXPECT_EQ(rows[2], "00000de0 4d 6d 72 6b 56 ec 7b 3e b3 32 36 3d 1a 34 21 9e |MmrkV.{>.26=.4!.|");
    EXPECT_EQ(rows[3], read);
    EXPECT_EQ(rows[4], read);
}
