// Signs the layout left out before the lines of a column of them are read back; a column
// of nothing but plus-like marks (a mail list's unread dots) is no column of signs unless
// a sign the recognizer read stands in it.

#include "reading/LeadingSigns.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

#include <gtest/gtest.h>

using namespace ZantrelReading;

namespace {

constexpr double glyph = 12.0;

// A plus in the 9 px square, or a dash when `dash`.
void sign(QPainter& painter, const QRect& box, bool dash) {
    painter.drawRect(box.left(), box.top() + 3, box.width(), 3);
    if (!dash)
        painter.drawRect(box.left() + 3, box.top(), 3, box.height());
}

// Lines of words at x 60..200, each after the mark `marks` names: '+', '-', or 'r' for a
// line whose first word "+++" the recognizer read itself at the marks' place.
std::vector<LineWords> readAfter(const QString& marks) {
    QImage gray(240, 30 * static_cast<int>(marks.size()) + 10, QImage::Format_Grayscale8);
    gray.fill(255);
    std::vector<LineWords> lines;
    {
        QPainter painter(&gray);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        for (qsizetype i = 0; i < marks.size(); ++i) {
            const int top = 10 + 30 * static_cast<int>(i);
            const QRectF words(60, top, 140, 12);
            painter.drawRect(words);
            if (marks[i] == u'r') {
                painter.drawRect(20, top, 30, 12);
                const QRectF read(20, top, 30, 12);
                lines.push_back({read.united(words), {WordBox{QStringLiteral("+++"), read, 0.9f}, WordBox{QStringLiteral("words"), words, 0.9f}}});
                continue;
            }
            sign(painter, QRect(20, top + 2, 9, 9), marks[i] == u'-');
            lines.push_back({words, {WordBox{QStringLiteral("words"), words, 0.9f}}});
        }
    }
    restoreLeadingSigns(lines, gray, 128, inkShapes(gray, 128), glyph);
    return lines;
}

QStringList firstWords(const std::vector<LineWords>& lines) {
    QStringList words;
    for (const LineWords& line : lines)
        words.append(line.words.front().text);
    return words;
}

TEST(LeadingSigns, AColumnOfSignsIsReadBackWhereADashOrAReadSignVouchesForIt) {
    EXPECT_EQ(firstWords(readAfter(QStringLiteral("-++"))), QStringList({"-", "+", "+"}));
    EXPECT_EQ(firstWords(readAfter(QStringLiteral("r++"))), QStringList({"+++", "+", "+"}));
    EXPECT_EQ(firstWords(readAfter(QStringLiteral("--"))), QStringList({"-", "-"}));
    // Pluses alone may be a list's dots; one mark alone may be anything.
    EXPECT_EQ(firstWords(readAfter(QStringLiteral("+++"))), QStringList({"words", "words", "words"}));
    EXPECT_EQ(firstWords(readAfter(QStringLiteral("-"))), QStringList({"words"}));
}

}  // namespace

namespace {

// Diff lines drawn in DejaVu Sans Mono, their sign left for the layout to drop: each
// word boxed on its ink as the recognizer boxes it, the box's left a fraction of a
// pixel in as a band's scale leaves it.
std::vector<LineWords> readDiffLines(const QStringList& rows) {
    QImage gray(520, 30 * static_cast<int>(rows.size()) + 10, QImage::Format_Grayscale8);
    gray.fill(255);
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setPixelSize(18);
    const QFontMetricsF metrics(font);
    {
        QPainter painter(&gray);
        painter.setFont(font);
        painter.setPen(Qt::black);
        for (qsizetype i = 0; i < rows.size(); ++i)
            painter.drawText(QPointF(10, 28 + 30 * static_cast<double>(i)), rows[i]);
    }
    const auto inkBox = [&](int x0, int x1, int y0, int y1) {
        QRect box;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (qGray(gray.pixel(x, y)) < 128)
                    box |= QRect(x, y, 1, 1);
        return QRectF(box).adjusted(0.4, 0, 0, 0);
    };
    std::vector<LineWords> lines;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const int y0 = 8 + 30 * static_cast<int>(i);
        LineWords line;
        const QStringList words = rows[i].mid(1).split(u' ', Qt::SkipEmptyParts);
        qsizetype at = 1;
        for (const QString& word : words) {
            at = rows[i].indexOf(word, at);
            const double left = 10 + metrics.horizontalAdvance(rows[i].left(at));
            const double right = left + metrics.horizontalAdvance(word);
            line.words.push_back({word, inkBox(static_cast<int>(left), static_cast<int>(right) + 1, y0, y0 + 28), 0.9f});
            line.box |= line.words.back().box;
            at += word.size();
        }
        lines.push_back(std::move(line));
    }
    restoreLeadingSigns(lines, gray, 128, inkShapes(gray, 128), metrics.capHeight());
    return lines;
}

TEST(LeadingSigns, ADiffsSignsAreReadBackBeforeLinesOfFewWordsAndSigns) {
    // The recognizer read only "name =" of some lines: the "=" is boxed on its bars alone.
    const auto lines = readDiffLines({QStringLiteral("-    format_screen ="), QStringLiteral("+    model_team ="),
                                      QStringLiteral("-    note_format = 419;"), QStringLiteral("     kept_line = 1;")});
    EXPECT_EQ(firstWords(lines), QStringList({"-", "+", "-", "kept_line"}));
}

}  // namespace
