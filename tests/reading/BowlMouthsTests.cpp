// A small "c" read "e" gets its letter back where its bowl opens as the page's own sure "c"s
// do; where the page cannot tell, or the recognizer never weighed the "c", the reading stays,
// and so does every "c" read.

#include "reading/BowlMouths.h"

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
    // The letter it also weighed for each of the read word's "c" and "e" glyphs, if any.
    QChar weighed = QChar();
};

QFont smallFont(const QString& family) {
    QFont font(family);
    font.setPixelSize(22);
    return font;
}

// Each row of words drawn dark on white, and the rows' readings after settling.
std::vector<QStringList> settled(const std::vector<QList<Drawn>>& rows, const QString& family) {
    const QFont font = smallFont(family);
    const QFontMetrics metrics(font);
    PreparedPage page;
    page.image = QImage(900, 50 * static_cast<int>(rows.size()) + 20, QImage::Format_Grayscale8);
    page.image.fill(255);
    page.glyphHeight = 12;
    QPainter painter(&page.image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    std::vector<LineWords> lines;
    int y = 40;
    for (const QList<Drawn>& row : rows) {
        LineWords line{QRectF(0, y - 30, 900, 40), {}};
        int x = 10;
        for (const Drawn& drawn : row) {
            painter.drawText(QPoint(x, y), drawn.ink);
            WordBox word{drawn.read, QRectF(metrics.tightBoundingRect(drawn.ink).translated(x, y)), 0.9f};
            int advance = x;
            for (qsizetype at = 0; at < drawn.read.size(); ++at) {
                const QString letter = drawn.ink.mid(at, 1);
                GlyphBox glyph{drawn.read.mid(at, 1), QRectF(metrics.tightBoundingRect(letter).translated(advance, y)),
                               {{drawn.read.mid(at, 1), 0.95f}}};
                if (!drawn.weighed.isNull() && (drawn.read[at] == u'c' || drawn.read[at] == u'e'))
                    glyph.choices.push_back({QString(drawn.weighed), 0.05f});
                word.glyphs.push_back(glyph);
                advance += metrics.horizontalAdvance(letter);
            }
            line.words.push_back(word);
            x += metrics.horizontalAdvance(drawn.ink) + 30;
        }
        lines.push_back(line);
        y += 50;
    }
    painter.end();
    settleBowlMouths(lines, page, 128);
    std::vector<QStringList> read;
    for (const LineWords& line : lines) {
        read.emplace_back();
        for (const WordBox& word : line.words)
            read.back().append(word.text);
    }
    return read;
}

// The opening of one glyph drawn alone.
std::optional<double> openingOf(const QString& glyph, const QString& family) {
    const QFont font = smallFont(family);
    QImage gray(60, 60, QImage::Format_Grayscale8);
    gray.fill(255);
    QPainter painter(&gray);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPoint(10, 40), glyph);
    painter.end();
    return mouthTop(gray, 128, QFontMetrics(font).tightBoundingRect(glyph).translated(10, 40));
}

}  // namespace

TEST(BowlMouths, ACOpensAboveAnEAndAClosedOrBlankGlyphNotAtAll) {
    for (const QString& family : {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Serif")}) {
        const std::optional<double> c = openingOf(QStringLiteral("c"), family);
        const std::optional<double> e = openingOf(QStringLiteral("e"), family);
        ASSERT_TRUE(c && e) << family.toStdString();
        EXPECT_LT(*c, *e) << family.toStdString();
        EXPECT_FALSE(openingOf(QStringLiteral("o"), family)) << family.toStdString();
    }
    QImage blank(20, 20, QImage::Format_Grayscale8);
    blank.fill(255);
    EXPECT_FALSE(mouthTop(blank, 128, QRect(2, 2, 10, 12)));
}

TEST(BowlMouths, ACReadAsEGetsItsLetterBackWhereThePageShowsBoth) {
    for (const QString& family : {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Serif")}) {
        const std::vector<QStringList> read =
            settled({{{"Pack", "Pack"}, {"Price", "Price"}, {"scene", "scene"}, {"check", "check"}},
                     {{"pcs", "pes", u'c'}, {"pes", "pes", u'c'}, {"ten", "ten", u'c'}, {"ten", "tcn", u'e'}}},
                    family);
        ASSERT_EQ(read.size(), 2u);
        EXPECT_EQ(read[0].join(u' ').toStdString(), "Pack Price scene check") << family.toStdString();
        EXPECT_EQ(read[1].join(u' ').toStdString(), "pcs pes ten tcn") << family.toStdString();
    }
}

TEST(BowlMouths, WithoutTheOtherLetterWeighedOrSureOnThePageTheReadingStays) {
    const QString family = QStringLiteral("DejaVu Sans");
    // Not weighed: the recognizer gave only the "e".
    EXPECT_EQ(settled({{{"Pack", "Pack"}, {"scene", "scene"}}, {{"pcs", "pes"}}}, family)[1].join(u' ').toStdString(),
              "pes");
    // No sure "c" anywhere on the page.
    EXPECT_EQ(settled({{{"there", "there"}, {"three", "three"}}, {{"pcs", "pes", u'c'}}}, family)[1]
                  .join(u' ')
                  .toStdString(),
              "pes");
    // Beside a figure, as in a hex code, either letter may stand.
    EXPECT_EQ(settled({{{"Pack", "Pack"}, {"scene", "scene"}}, {{"3b8c", "3b8e", u'c'}}}, family)[1]
                  .join(u' ')
                  .toStdString(),
              "3b8e");
}
