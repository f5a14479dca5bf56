// Signs the layout left out before the lines of a column of them are read back; a column
// of nothing but plus-like marks (a mail list's unread dots) is no column of signs unless
// a sign the recognizer read stands in it.

#include "reading/LeadingSigns.h"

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
