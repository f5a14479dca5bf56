// A period that starts a word is read as drawn, not as a hyphen; a hyphen stays one. An
// ellipsis read as three periods is the sign again where its dots stand as the sign's do.

#include "reading/Periods.h"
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

// `drawn` in `family` at 20 px, read as `read` (as long as drawn, or drawn with an
// ellipsis and read with three periods), one glyph box around each character's ink; the
// word after the rule. With `after`, a second word, boxed alike, follows a space later on
// the line. The characters from `joinedFrom` on to the last `joinedTo` run into each other
// by a bar across the x-height's middle, as small or scaled letters touch.
std::string ellipsesOf(const QString& family, const QString& drawn, const QString& read, const QString& after = {},
                       qsizetype joinedFrom = -1, qsizetype joinedTo = -1) {
    QFont font(family);
    font.setPixelSize(20);
    QImage picture(300, 40, QImage::Format_Grayscale8);
    picture.fill(255);
    QPainter painter(&picture);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPointF(10, 28), after.isEmpty() ? drawn : drawn + u' ' + after);
    const QFontMetricsF metrics(font);
    const auto at = [&](qsizetype i) { return 10 + metrics.horizontalAdvance(drawn.left(i)); };
    if (joinedFrom >= 0)
        painter.fillRect(QRectF(at(joinedFrom) + 2, 22, at(joinedTo) - at(joinedFrom) - 4, 2), Qt::black);
    painter.end();
    WordBox word{read, QRectF(10, 8, at(drawn.size()) - 10, 25), 0.9f};
    for (qsizetype i = 0; i < drawn.size(); ++i) {
        const QRectF ink = metrics.tightBoundingRect(drawn.mid(i, 1));
        word.glyphs.push_back({drawn.mid(i, 1), QRectF(at(i) + ink.left(), 28 + ink.top(), ink.width() + 1, ink.height() + 1)});
    }
    std::vector<LineWords> lines{{QRectF(10, 5, at(drawn.size()) - 10, 30), {word}}};
    if (!after.isEmpty()) {
        const double start = at(drawn.size()) + metrics.horizontalAdvance(u' ');
        WordBox next{after, QRectF(start, 8, metrics.horizontalAdvance(after), 25), 0.9f};
        for (qsizetype i = 0; i < after.size(); ++i) {
            const QRectF ink = metrics.tightBoundingRect(after.mid(i, 1));
            const double left = start + metrics.horizontalAdvance(after.left(i));
            next.glyphs.push_back({after.mid(i, 1), QRectF(left + ink.left(), 28 + ink.top(), ink.width() + 1, ink.height() + 1)});
        }
        lines.front().box |= next.box;
        lines.front().words.push_back(next);
    }
    const int threshold = 128;
    restoreEllipses(lines, inkShapes(picture, threshold));
    QStringList words;
    for (const WordBox& read : lines.front().words)
        words << read.text;
    return words.join(u' ').toStdString();
}

}  // namespace

TEST(Ellipses, ThreeCloseDotsClosingAWordAreTheSignAndAFixedWidthFontsPeriodsStay) {
    for (const QString& family : {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")}) {
        if (!QFontDatabase::hasFamily(family))
            continue;
        EXPECT_EQ(ellipsesOf(family, QStringLiteral("Save As\u2026"), QStringLiteral("Save As...")), "Save As\u2026")
            << family.toStdString();
    }
    // Each of a fixed-width font's periods fills a cell: three span far more than an ellipsis.
    if (QFontDatabase::hasFamily(QStringLiteral("DejaVu Sans Mono"))) {
        EXPECT_EQ(ellipsesOf(QStringLiteral("DejaVu Sans Mono"), QStringLiteral("manual..."), QStringLiteral("manual...")),
                  "manual...");
    }
    // Prose writes both signs alike: dots the next word follows closely stay periods.
    EXPECT_EQ(ellipsesOf(QStringLiteral("DejaVu Sans"), QStringLiteral("Wait\u2026"), QStringLiteral("Wait..."),
                         QStringLiteral("then")),
              "Wait... then");
    // Dots standing alone between words, as a range's, are the sign the next word follows.
    EXPECT_EQ(ellipsesOf(QStringLiteral("DejaVu Sans"), QStringLiteral("\u2026"), QStringLiteral("..."), QStringLiteral("30")),
              "\u2026 30");
    // A short word alone on its line, too few letters to measure or its descenders taken
    // for its baseline: the dots' own foot is.
    EXPECT_EQ(ellipsesOf(QStringLiteral("DejaVu Sans"), QStringLiteral("Open\u2026"), QStringLiteral("Open..."), {}, 1, 4),
              "Open\u2026");
    EXPECT_EQ(ellipsesOf(QStringLiteral("DejaVu Sans"), QStringLiteral("Copy\u2026"), QStringLiteral("Copy...")), "Copy\u2026");
    EXPECT_EQ(ellipsesOf(QStringLiteral("DejaVu Sans"), QStringLiteral("Apply\u2026"), QStringLiteral("Apply...")), "Apply\u2026");
    EXPECT_EQ(ellipsesOf(QStringLiteral("DejaVu Sans"), QStringLiteral("Open. . ."), QStringLiteral("Open..."), {}, 1, 4),
              "Open...");
    // Dots standing well apart are no ellipsis.
    EXPECT_EQ(ellipsesOf(QStringLiteral("DejaVu Sans"), QStringLiteral("manual. . ."), QStringLiteral("manual...")),
              "manual...");
}

TEST(Periods, AMethodCallOnItsOwnLineStartsWithItsPeriod) {
    const QStringList code{QStringLiteral("  return items.filter((x) => x.ready)"),
                           QStringLiteral("    .map((x) => x.total * 12);"),
                           QStringLiteral("  const gap = width - 2;")};
    for (const QString& family : {QStringLiteral("Noto Sans Mono"), QStringLiteral("DejaVu Sans Mono")}) {
        if (!QFontDatabase::hasFamily(family))
            continue;
        for (const int pixels : {12, 18}) {
            QFont mono(family);
            mono.setPixelSize(pixels);
            const QFontMetricsF metrics(mono);
            QImage picture(40 + static_cast<int>(metrics.horizontalAdvance(code.front()) * 1.2),
                           static_cast<int>(code.size() * metrics.height() * 1.5 + 40), QImage::Format_RGB32);
            picture.fill(QColor(0x28, 0x2c, 0x34));
            QPainter painter(&picture);
            painter.setFont(mono);
            painter.setPen(QColor(0xab, 0xb2, 0xbf));
            for (qsizetype i = 0; i < code.size(); ++i)
                painter.drawText(QPointF(20, 20 + metrics.ascent() + i * metrics.height() * 1.5), code[i]);
            painter.end();
            QStringList lines = TestAwait::result(TextReader::read(picture, {})).text(LineMode::keep).split(u'\n');
            lines.removeAll(QString());
            ASSERT_EQ(lines.size(), code.size()) << family.toStdString() << " " << pixels;
            EXPECT_EQ(lines[1].trimmed().toStdString(), code[1].trimmed().toStdString()) << family.toStdString() << " " << pixels;
            EXPECT_TRUE(lines[2].contains(QStringLiteral(" - 2"))) << lines[2].toStdString();
        }
    }
}
