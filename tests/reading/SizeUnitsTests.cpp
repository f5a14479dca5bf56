// A size's unit letter read as a figure ("98G" as "986", "16G" as "160") gets its letter back
// where its ink looks like the page's own unit letters; a figure that looks like the page's
// figures stays, and so does one on a line that shows no sizes.

#include "reading/SizeUnits.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace ZantrelReading;

namespace {

struct Drawn {
    QString ink;   // what is drawn
    QString read;  // what the recognizer gave for it
};

// Each list of words drawn as a row, dark on white, and the rows' readings after settling.
std::vector<QStringList> settled(const std::vector<QList<Drawn>>& rows, const QString& family) {
    QFont font(family);
    font.setPixelSize(22);
    const QFontMetrics metrics(font);
    QImage gray(900, 50 * static_cast<int>(rows.size()) + 20, QImage::Format_Grayscale8);
    gray.fill(255);
    QPainter painter(&gray);
    painter.setFont(font);
    painter.setPen(Qt::black);
    std::vector<LineWords> lines;
    int y = 40;
    for (const QList<Drawn>& row : rows) {
        LineWords line{QRectF(0, y - 30, 900, 40), {}};
        int x = 10;
        for (const Drawn& word : row) {
            painter.drawText(QPoint(x, y), word.ink);
            const QRect box = metrics.tightBoundingRect(word.ink).translated(x, y);
            line.words.push_back({word.read, QRectF(box), 0.9f});
            x += metrics.horizontalAdvance(word.ink) + 30;
        }
        lines.push_back(line);
        y += 50;
    }
    painter.end();
    restoreSizeUnits(lines, gray, 128, inkShapes(gray, 128));
    std::vector<QStringList> read;
    for (const LineWords& line : lines) {
        read.emplace_back();
        for (const WordBox& word : line.words)
            read.back().append(word.text);
    }
    return read;
}

}  // namespace

TEST(SizeUnits, AUnitReadAsAFigureGetsItsLetterBackAndRealFiguresStay) {
    for (const QString& family : {QStringLiteral("Anonymous Pro"), QStringLiteral("Go Mono")}) {
        const std::vector<QStringList> read =
            settled({{{"/dev/sda1", "/dev/sda1"}, {"98G", "986"}, {"16G", "16G"}, {"36G", "36G"}, {"54%", "54%"}},
                     {{"tmpfs", "tmpfs"}, {"7.8G", "7.80"}, {"2.0G", "2.0G"}, {"5.0G", "5.0G"}, {"986", "986"}},
                     {{"/dev/sdb1", "/dev/sdb1"}, {"160", "160"}, {"4.6G", "4.6G"}, {"11G", "11G"}}},
                    family);
        ASSERT_EQ(read.size(), 3u);
        EXPECT_EQ(read[0].join(u' ').toStdString(), "/dev/sda1 98G 16G 36G 54%") << family.toStdString();
        EXPECT_EQ(read[1].join(u' ').toStdString(), "tmpfs 7.8G 2.0G 5.0G 986") << family.toStdString();
        EXPECT_EQ(read[2].join(u' ').toStdString(), "/dev/sdb1 160 4.6G 11G") << family.toStdString();
    }
}

TEST(SizeUnits, AFigureOnALineWithoutSizesStays) {
    const std::vector<QStringList> read =
        settled({{{"total", "total"}, {"98G", "986"}, {"160", "160"}}, {{"16G", "16G"}, {"36G", "36G"}}},
                QStringLiteral("DejaVu Sans Mono"));
    EXPECT_EQ(read[0].join(u' ').toStdString(), "total 986 160");
}

TEST(SizeUnits, APageWithoutUnitsChangesNothing) {
    const std::vector<QStringList> read =
        settled({{{"98G", "986"}, {"160", "160"}, {"54%", "54%"}}}, QStringLiteral("DejaVu Sans Mono"));
    EXPECT_EQ(read[0].join(u' ').toStdString(), "986 160 54%");
}
