// Figures of a dump, a hash or an address read as the letters they look like, and a
// size's unit read as the figure it looks like, on glyphs drawn in a terminal font.

#include "reading/Confusions.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace ZantrelReading;
using Platform::Recognition::SymbolChoice;

namespace {

struct Drawn {
    QString ink;   // what is drawn
    QString read;  // what the recognizer gave for it
    // Per character read: what else it weighed, and how much.
    QString other = {};
    float weight = 0.5f;
};

// The words drawn in a row of DejaVu Sans Mono, each character boxed as the recognizer boxes
// it, and their
// readings once the table has settled them.
QStringList settled(const QList<Drawn>& words) {
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setPixelSize(24);
    const QFontMetrics metrics(font);
    QImage gray(1200, 60, QImage::Format_Grayscale8);
    gray.fill(255);
    QPainter painter(&gray);
    painter.setFont(font);
    painter.setPen(Qt::black);
    LineWords line{QRectF(0, 10, 1200, 40), {}};
    const int advance = metrics.horizontalAdvance(u'0');
    int x = 10;
    for (const Drawn& word : words) {
        // Cell by cell, as a terminal draws.
        for (qsizetype i = 0; i < word.ink.size(); ++i)
            painter.drawText(QPoint(x + static_cast<int>(i) * advance, 40), word.ink.mid(i, 1));
        WordBox box{word.read, {}, 0.9f};
        for (qsizetype i = 0; i < word.read.size(); ++i) {
            // Boxed tight around its ink, as the recognizer boxes it.
            const QRectF cell = QRectF(metrics.tightBoundingRect(word.ink.mid(i, 1)))
                                    .translated(x + static_cast<int>(i) * advance, 40)
                                    .adjusted(-1, -1, 1, 1);
            std::vector<SymbolChoice> choices{{word.read.mid(i, 1), 0.9f}};
            if (!word.other.isEmpty() && word.other[i] != u' ')
                choices.push_back({word.other.mid(i, 1), word.weight});
            box.glyphs.push_back({word.read.mid(i, 1), cell, choices});
            box.box = box.box.isNull() ? cell : box.box.united(cell);
        }
        line.words.push_back(box);
        x += static_cast<int>(word.ink.size() + 2) * advance;
    }
    painter.end();
    std::vector<LineWords> lines{line};
    settleConfusions(lines, gray, 128, inkShapes(gray, 128), {});
    QStringList read;
    for (const WordBox& word : lines.front().words)
        read.append(word.text);
    return read;
}

}  // namespace

TEST(ConfusionsHexFigures, ALetterReadForADigitOrInTheOtherCaseTakesTheDigitTheRecognizerWeighed) {
    EXPECT_EQ(settled({{"0xee646f5b", "Oxee646f5b", "0         "},
                       {"c5bcc6b", "cSbcc6b", " 5     "},
                       {"00000dc0", "@0000dcO", "0      0"},
                       {"8ee70cf2f", "8ee70cf2F", "        f"},
                       {"14:20:10", "14:20:1@", "       0"},
                       {"bf0f-fe5f7015", "bF0F-FESF7015", " f f fe5f    "}}),
              (QStringList{"0xee646f5b", "c5bcc6b", "00000dc0", "8ee70cf2f", "14:20:10", "bf0f-fe5f7015"}));
    // A dump's byte of hex letters alone counts between its neighbours.
    EXPECT_EQ(settled({{"2a", "2a"}, {"5c", "Sc", "5 "}, {"67", "67"}}), (QStringList{"2a", "5c", "67"}));
    EXPECT_EQ(settled({{"00000dc0", "00000dc0"}, {"60", "6@", " 0"}, {"2f", "2F", " f"}, {"bb", "bb"}}),
              (QStringList{"00000dc0", "60", "2f", "bb"}));
}

TEST(ConfusionsHexFigures, WordsThatAreNoHexFiguresKeepTheirLetters) {
    EXPECT_EQ(settled({{"CO2", "CO2", " 0 "},
                       {"file1", "file1", "  1  "},
                       {"-1l", "-1l", "  1"},
                       {"7.5G", "7.5G", "   6"},
                       {"Sc", "Sc", "5 "},
                       {"INFO:", "INFO:", "   0 "}}),
              (QStringList{"CO2", "file1", "-1l", "7.5G", "Sc", "INFO:"}));
    EXPECT_EQ(settled({{"Dec", "Dec", "d  "}, {"22", "22"}, {"11", "11"}}), (QStringList{"Dec", "22", "11"}));
    EXPECT_EQ(settled({{"53966", "53966"}, {"Field", "Field", "f    "}}), (QStringList{"53966", "Field"}));
    // Without small hex letters of its own, a word shows no case to take.
    EXPECT_EQ(settled({{"F11", "F11", "f  "}, {"79GB", "79GB", "   b"}}), (QStringList{"F11", "79GB"}));
    // A digit the recognizer weighed only as a last choice is not taken where the ink is
    // no digit's.
    EXPECT_EQ(settled({{"cSbcc6b", "cSbcc6b", " 5     ", 0.05f}}), (QStringList{"cSbcc6b"}));
}

TEST(ConfusionsHexFigures, AZeroReadAsASignIsTheZeroWhereTheRecognizerWeighedARing) {
    // A marked zero read "@" with a capital "O" as its next choice, in an address too.
    EXPECT_EQ(settled({{"0c06791", "@c06791", "O      "}, {"0xb908e38a", "@xb908e38a", "O         "}}),
              (QStringList{"0c06791", "0xb908e38a"}));
    // A real "@" with a ring weighed only as a last choice stays.
    EXPECT_EQ(settled({{"@c06791", "@c06791", "O      ", 0.05f}}), (QStringList{"@c06791"}));
}

TEST(ConfusionsHexFigures, ASixReadAsAnAccentedEOrAOneAsATInAHashIsTheFigureTheRecognizerWeighed) {
    EXPECT_EQ(settled({{"e0a16bb", "e@a1\u00e9bb", "0   6  "},
                       {"e5adec1a-bf61-4c38", "eSadecta-bf61-4c38", " 5    1           "}}),
              (QStringList{"e0a16bb", "e5adec1a-bf61-4c38"}));
    // Words with too few figures to be a hash keep their letters, and so does a letter the
    // recognizer weighed the figure for only as a last choice.
    EXPECT_EQ(settled({{"defeat1", "defeat1", "     1 "}, {"caf\u00e9", "caf\u00e9", "   6"}}),
              (QStringList{"defeat1", "caf\u00e9"}));
    EXPECT_EQ(settled({{"e0a1\u00e9bb", "e0a1\u00e9bb", "    6  ", 0.05f}}), (QStringList{"e0a1\u00e9bb"}));
}

TEST(ConfusionsUnits, ASizesUnitReadAsASixIsAGWhereItsBowlIsOpen) {
    EXPECT_EQ(settled({{"98G", "986", "  G"}, {"4.4G", "4.46", "   G"}, {"986", "986", "  G"}}),
              (QStringList{"98G", "4.4G", "986"}));
}

TEST(ConfusionsDeviceNames, AFigureOfADevicesNameReadAsALetterIsTheFigureWhereItsInkIsOne) {
    EXPECT_EQ(settled({{"/dev/sda1", "/dev/sdat", "        1", 0.4f},
                       {"/dev/nvme0n1p2", "/dev/nvmeOn1p2", "         0    "},
                       {"/dev/nvme1n1p1", "/dev/nvme1nip1", "           1  "}}),
              (QStringList{"/dev/sda1", "/dev/nvme0n1p2", "/dev/nvme1n1p1"}));
    // The ink decides even where the recognizer gave the figure little weight.
    EXPECT_EQ(settled({{"/dev/nvme1n1p2", "/dev/nvme1nip2", "           1  ", 0.05f},
                       {"/dev/sdai", "/dev/sdai", "        1", 0.05f}}),
              (QStringList{"/dev/nvme1n1p2", "/dev/sdai"}));
    // A marked zero read as a sign no device name holds is its zero by its ink alone, and
    // one read as a capital where the recognizer gave the zero little weight.
    EXPECT_EQ(settled({{"/dev/nvme0n1p2", "/dev/nvme@n1p2"}, {"/dev/nvme0n1p1", "/dev/nvmeOn1p1", "         0    ", 0.05f}}),
              (QStringList{"/dev/nvme0n1p2", "/dev/nvme0n1p1"}));
    // A "t" falls short of the "d", an "i" has its dot, and the device's own letters stay.
    EXPECT_EQ(settled({{"/dev/root", "/dev/root", "        1", 0.4f},
                       {"/dev/sdai", "/dev/sdai", "        1"},
                       {"/dev/loop0", "/dev/loop0", "      00  "}}),
              (QStringList{"/dev/root", "/dev/sdai", "/dev/loop0"}));
}

TEST(ConfusionsDeviceNames, WhereTheKernelPutsACountALookAlikeIsTheFigure) {
    // A ring with no zero weighed, and a stem with a one weighed however little.
    EXPECT_EQ(settled({{"/dev/nvme0n1p2", "/dev/nvme@n1p2", "         d    "},
                       {"/dev/nvme0n1p1", "/dev/nvme0nip1", "           1  ", 0.02f},
                       {"/dev/mmcblk0p1", "/dev/mmcblkOp1"}}),
              (QStringList{"/dev/nvme0n1p2", "/dev/nvme0n1p1", "/dev/mmcblk0p1"}));
    // The name's own letters stay, and so does a stem with no one weighed, and a name the
    // kernel's counting does not shape.
    EXPECT_EQ(settled({{"/dev/nvme0nip2", "/dev/nvme0nip2"},
                       {"/dev/loop0", "/dev/loop0", "      00  "},
                       {"/dev/mapper/Od", "/dev/mapper/Od", "            0 "}}),
              (QStringList{"/dev/nvme0nip2", "/dev/loop0", "/dev/mapper/Od"}));
}

namespace {

// A row of a dump: its offset, eight bytes and its text column.
QList<Drawn> dumpRow(const QList<Drawn>& bytes) {
    QList<Drawn> row{{"00000dc0", "00000dc0"}};
    row.append(bytes);
    row.append(Drawn{"|`.z|3L..|", "|`.z|3L..|"});
    return row;
}

}  // namespace

TEST(ConfusionsHexFigures, ADumpsByteReadWithALetterNoHexDigitHasIsTheDigitItsInkShows) {
    // Read as letters with no digit weighed at all: the zero's ring with its mark runs down
    // the glyph, the five's top bar starts on its stem; a byte beside the text column is
    // one too, and takes the row's case.
    EXPECT_EQ(settled(dumpRow({{"60", "6@"},
                               {"bb", "bb"},
                               {"0a", "Oa"},
                               {"7c", "7c"},
                               {"5c", "Sc"},
                               {"4c", "4c"},
                               {"ee", "ee"},
                               {"4f", "4F", " f"}})),
              (QStringList{"00000dc0", "60", "bb", "0a", "7c", "5c", "4c", "ee", "4f", "|`.z|3L..|"}));
    // An "S" drawn as one and an "@" whose hole is in its middle only stay, and so do bytes
    // between words that are no hex figures.
    EXPECT_EQ(settled(dumpRow({{"S0", "S0"},
                               {"bb", "bb"},
                               {"@a", "@a"},
                               {"7c", "7c"},
                               {"5c", "5c"},
                               {"4c", "4c"},
                               {"ee", "ee"},
                               {"4f", "4f"}})),
              (QStringList{"00000dc0", "S0", "bb", "@a", "7c", "5c", "4c", "ee", "4f", "|`.z|3L..|"}));
    EXPECT_EQ(settled({{"at", "at"}, {"60", "6@"}, {"5c", "Sc"}, {"and", "and"}}),
              (QStringList{"at", "6@", "Sc", "and"}));
}

TEST(ConfusionsZeros, ARingReadAsALetterBesideFiguresIsAZeroWhereItLooksLikeThePagesSureZeros) {
    // The page's dates read their zeros without doubt; a zero beside them read as a letter,
    // or heading an address, with no zero weighed, takes the zero its ink shows.
    EXPECT_EQ(settled({{"2026", "2026"}, {"300", "300"}, {"[50710]:", "[5e710]:"}, {"0xd640", "\u00aexd640"}, {"db01", "dbe1"}}),
              (QStringList{"2026", "300", "[50710]:", "0xd640", "db01"}));
    // A zero of its own in a row of counts, read as a sign.
    EXPECT_EQ(settled({{"2026", "2026"}, {"300", "300"}, {"20", "20"}, {"0", "\u00a9"}, {"8123", "8123"}}),
              (QStringList{"2026", "300", "20", "0", "8123"}));
}

TEST(ConfusionsZeros, ALetterBesideFiguresStaysWhereTheInkOrThePageCannotShowAZero) {
    // No sure zero on the page: nothing to tell the ring by.
    EXPECT_EQ(settled({{"[5071]:", "[5e71]:"}, {"db01", "dbe1"}}), (QStringList{"[5e71]:", "dbe1"}));
    // Letters drawn as letters keep their reading beside figures: an "e"'s hole stops at its
    // bar, an "@" closes its hole in its middle, and an "O" looks like the page's own sure
    // capitals.
    EXPECT_EQ(settled({{"2026", "2026"}, {"300", "300"},
                       {"INFO", "INFO"},
                       {"5e71", "5e71"},
                       {"a@10", "a@10"},
                       {"CO2", "CO2"},
                       {"Q1", "Q1"},
                       {"Oxford", "Oxford"}}),
              (QStringList{"2026", "300", "INFO", "5e71", "a@10", "CO2", "Q1", "Oxford"}));
    EXPECT_EQ(settled({{"2026", "2026"}, {"300", "300"}, {"1999", "1999"}, {"\u00a9", "\u00a9"}, {"2026", "2026"}}),
              (QStringList{"2026", "300", "1999", "\u00a9", "2026"}));
}
