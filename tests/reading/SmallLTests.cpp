#include "reading/SmallL.h"

#include <QFont>
#include <QPainter>
#include <QStringList>

#include <gtest/gtest.h>

using namespace ZantrelReading;

namespace {

// A word drawn after "número" and read with an "I" for its first letter, as the rule
// leaves it.
QString readAfterAWord(const char16_t* drawn, const char* family, int pixels, const QStringList& languages) {
    QImage picture(200, 2 * pixels, QImage::Format_Grayscale8);
    picture.fill(250);
    QPainter painter(&picture);
    QFont font{QLatin1String(family)};
    font.setPixelSize(pixels);
    painter.setFont(font);
    painter.setPen(QColor(30, 30, 30));
    painter.drawText(QPointF(10.3, 1.5 * pixels), QString::fromUtf16(drawn));
    painter.end();
    QString read = QString::fromUtf16(drawn);
    read[0] = u'I';
    const QRectF box(0, 0, picture.width(), picture.height());
    std::vector<LineWords> lines{
        {box, {WordBox{QStringLiteral("n\u00famero"), QRectF(-50, 0, 40, 20), 0.9f}, WordBox{read, box, 0.9f}}}};
    restoreDoubleL(lines, picture, inkShapes(picture, 160), languages);
    return lines.front().words.back().text;
}

}  // namespace

// Mid-sentence in Spanish, two strokes of one height open "llegará"; a capital that
// stands lower than the "l" after it stays, and so does everything in other languages.
TEST(DoubleL, TwoStrokesOfOneHeightAreLlInSpanish) {
    const QStringList spanish{QStringLiteral("es-ES")};
    for (const char* family : {"DejaVu Sans", "Liberation Sans", "Noto Sans"}) {
        for (const int pixels : {13, 18, 26, 36})
            EXPECT_EQ(readAfterAWord(u"llegar\u00e1", family, pixels, spanish), QStringLiteral("llegar\u00e1"))
                << family << " " << pixels;
        EXPECT_EQ(readAfterAWord(u"Ilya", family, 36, spanish), QStringLiteral("Ilya")) << family;
        EXPECT_EQ(readAfterAWord(u"llegar\u00e1", family, 36, {QStringLiteral("en-US")}), QStringLiteral("Ilegar\u00e1"))
            << family;
    }
}
