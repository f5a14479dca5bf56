// A label of a capital and a figure ("Q1") or a hash ("e0a16bb") read with an "l" for
// its one is settled by the page's ones and ells, like a figure; real words stay as they are.

#include "reading/LookAlikes.h"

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

// The words drawn in a row, dark on white, and their readings after settling.
QStringList settled(const QList<Drawn>& words, const QString& family = QStringLiteral("DejaVu Sans")) {
    QFont font(family);
    font.setPixelSize(24);
    const QFontMetrics metrics(font);
    QImage gray(900, 60, QImage::Format_Grayscale8);
    gray.fill(255);
    QPainter painter(&gray);
    painter.setFont(font);
    painter.setPen(Qt::black);
    LineWords line{QRectF(0, 10, 900, 40), {}};
    int x = 10;
    for (const Drawn& word : words) {
        painter.drawText(QPoint(x, 40), word.ink);
        const QRect box = metrics.tightBoundingRect(word.ink).translated(x, 40);
        line.words.push_back({word.read, QRectF(box), 0.9f});
        x += metrics.horizontalAdvance(word.ink) + 24;
    }
    painter.end();
    std::vector<LineWords> lines{line};
    settleLookAlikes(lines, gray, inkShapes(gray, 128));
    QStringList read;
    for (const WordBox& word : lines.front().words)
        read.append(word.text);
    return read;
}

}  // namespace

TEST(LookAlikeLabels, ALabelsOneReadAsAnLIsSettledByItsLook) {
    const QList<Drawn> page{{"2021", "2021"}, {"1911", "1911"}, {"allow", "allow"}, {"hello", "hello"},
                            {"Q1", "Ql"},     {"Al", "Al"}};
    const QStringList read = settled(page);
    ASSERT_EQ(read.size(), page.size());
    EXPECT_EQ(read[4].toStdString(), "Q1");
    EXPECT_EQ(read[5].toStdString(), "Al");
}

TEST(LookAlikeLabels, AHashsOneReadAsAnLIsSettledByItsLook) {
    // "e0a16bb" read "e0al6bb": a word of hex digits holds no "l"; "deal" is a word.
    const QList<Drawn> page{{"2021", "2021"}, {"1911", "1911"},       {"allow", "allow"},
                            {"hello", "hello"}, {"e0a16bb", "e0al6bb"}, {"deal", "deal"}};
    const QStringList read = settled(page);
    ASSERT_EQ(read.size(), page.size());
    EXPECT_EQ(read[4].toStdString(), "e0a16bb");
    EXPECT_EQ(read[5].toStdString(), "deal");
}

TEST(LookAlikeLabels, AHashsOneIsSettledWithNoSureEllOnThePage) {
    // A terminal's figures and a hash, and no word of letters with an "l" to weigh against.
    // The mono face's zero has a dot inside its ring: one glyph, not two.
    const QList<Drawn> page{{"1204", "1204"}, {"e0a16bb4e1d2a9", "e0al6bb4e1d2a9"}, {"HEAD", "HEAD"}};
    const QStringList read = settled(page, QStringLiteral("DejaVu Sans Mono"));
    ASSERT_EQ(read.size(), page.size());
    EXPECT_EQ(read[1].toStdString(), "e0a16bb4e1d2a9");
}
