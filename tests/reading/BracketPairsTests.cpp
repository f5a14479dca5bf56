// A pair of brackets read as two kinds, one square, is made square where the other's
// ink is a straight stem.

#include "reading/BracketPairs.h"

#include <QFont>
#include <QFontDatabase>
#include <QColor>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

#include <gtest/gtest.h>

using namespace ZantrelReading;

namespace {

// `drawn` in a fixed-width font of `size` pixels and `ink` grey, read as `read`, each
// glyph boxed on the ink of its cell, a pixel wider than it where `loose`; the word was
// read as `glyphs` before a rule respelled it as `read`, where given. `bitmap` draws it
// without anti-aliasing, as a terminal's bitmap face stands.
QString settled(const QString& drawn, const QString& read, int size = 20, int ink = 0, bool loose = false,
                const QString& glyphs = {}, bool bitmap = false) {
    QFont mono(QStringLiteral("DejaVu Sans Mono"));
    mono.setPixelSize(size);
    if (bitmap)
        mono.setStyleStrategy(QFont::NoAntialias);
    const double cell = QFontMetricsF(mono).horizontalAdvance(u'm');
    QImage picture(static_cast<int>(cell * drawn.size()) + 40, 50, QImage::Format_Grayscale8);
    picture.fill(255);
    {
        QPainter painter(&picture);
        painter.setFont(mono);
        painter.setPen(QColor(ink, ink, ink));
        painter.drawText(QPointF(20, 35), drawn);
    }
    // A page whose other text is black: the light ink's threshold is the black text's.
    const int threshold = ink == 0 ? inkThreshold(picture) : 176;
    const std::vector<InkShape> shapes = inkShapes(picture, threshold);
    const QString asRead = glyphs.isEmpty() ? read : glyphs;
    WordBox word{read, QRectF(), 0.5f};
    for (qsizetype k = 0; k < read.size(); ++k) {
        QRect box;
        for (const InkShape& shape : shapes)
            if (std::floor((shape.box.center().x() - 20) / cell) == k)
                box = box.united(shape.box);
        word.glyphs.push_back({asRead.mid(k, 1), QRectF(box).adjusted(0, 0, loose ? 1 : 0, 0)});
    }
    std::vector<LineWords> lines{{QRectF(picture.rect()), {word}}};
    settleBracketPairs(lines, picture, threshold, shapes);
    return lines.front().words.front().text;
}

}  // namespace

TEST(BracketPairs, ABracketReadAsAnotherKindIsSquareWhereItsInkIsAStem) {
    if (!QFontDatabase::hasFamily(QStringLiteral("DejaVu Sans Mono")))
        GTEST_SKIP() << "needs DejaVu Sans Mono";
    EXPECT_EQ(settled(QStringLiteral("s[i]"), QStringLiteral("s{i]")), QStringLiteral("s[i]"));
    EXPECT_EQ(settled(QStringLiteral("s[i]"), QStringLiteral("s[i)")), QStringLiteral("s[i]"));
    // Brackets that bend out are left as read: the pair cannot say which is wrong.
    EXPECT_EQ(settled(QStringLiteral("s{i]"), QStringLiteral("s{i]")), QStringLiteral("s{i]"));
    EXPECT_EQ(settled(QStringLiteral("f(x]"), QStringLiteral("f(x]")), QStringLiteral("f(x]"));
}

TEST(BracketPairs, ASmallLightBracketAndOneRespelledSinceItWasReadAreMeasuredToo) {
    if (!QFontDatabase::hasFamily(QStringLiteral("DejaVu Sans Mono")))
        GTEST_SKIP() << "needs DejaVu Sans Mono";
    // Black or grey ink drawn small, boxed a pixel wider than its shape.
    for (const int size : {10, 12, 14})
        for (const int ink : {0, 100}) {
            EXPECT_EQ(settled(QStringLiteral("[0]"), QStringLiteral("(0]"), size, ink, true), QStringLiteral("[0]"))
                << size << " px, ink " << ink;
            EXPECT_EQ(settled(QStringLiteral("(0]"), QStringLiteral("(0]"), size, ink, true), QStringLiteral("(0]"))
                << size << " px, ink " << ink;
        }
    // A figure mended after the word was read leaves its brackets' ink where it was.
    EXPECT_EQ(settled(QStringLiteral("[0]"), QStringLiteral("(0]"), 20, 0, false, QStringLiteral("(O]")),
              QStringLiteral("[0]"));
}

TEST(BracketPairs, ALoneSquareBracketsPartnerReadAsALookAlikeIsSquareWhereItsInkIsABracket) {
    if (!QFontDatabase::hasFamily(QStringLiteral("DejaVu Sans Mono")))
        GTEST_SKIP() << "needs DejaVu Sans Mono";
    EXPECT_EQ(settled(QStringLiteral("d[4]:"), QStringLiteral("dl4]:"), 20, 0, false, {}, true), QStringLiteral("d[4]:"));
    EXPECT_EQ(settled(QStringLiteral("d[4]"), QStringLiteral("d[41"), 20, 0, false, {}, true), QStringLiteral("d[4]"));
    // Letters that a bracket is read as keep their reading where their ink is theirs.
    EXPECT_EQ(settled(QStringLiteral("dl4]"), QStringLiteral("dl4]"), 20, 0, false, {}, true), QStringLiteral("dl4]"));
    EXPECT_EQ(settled(QStringLiteral("dL4]"), QStringLiteral("dL4]"), 20, 0, false, {}, true), QStringLiteral("dL4]"));
    EXPECT_EQ(settled(QStringLiteral("dC4]"), QStringLiteral("dC4]"), 20, 0, false, {}, true), QStringLiteral("dC4]"));
    EXPECT_EQ(settled(QStringLiteral("[t1]"), QStringLiteral("[t1]"), 20, 0, false, {}, true), QStringLiteral("[t1]"));
}
