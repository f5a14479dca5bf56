// A frame read as a word goes as a check box only where it stands taller than the line's
// small letters: a small "a" at a notification's size has a frame's straight sides too.

#include "reading/ControlMarks.h"

#include <QPainter>

#include <gtest/gtest.h>

using namespace ZantrelReading;

namespace {

WordBox wordOf(const QString& text, const QRect& box) {
    return {text, QRectF(box), 0.9f, {GlyphBox{text, QRectF(box)}}};
}

TEST(ControlMarks, AFrameNoTallerThanTheSmallLettersIsALetterAndATallerOneAFrame) {
    QImage picture(200, 40, QImage::Format_Grayscale8);
    picture.fill(255);
    std::vector<LineWords> lines{{QRectF(0, 5, 200, 30), {}}};
    {
        QPainter painter(&picture);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(Qt::black);
        // Small letters 7 px tall standing on row 27, an "a" drawn as a 7 px frame among
        // them, and an 11 px check box.
        for (const int left : {10, 30, 90}) {
            painter.fillRect(left, 20, 6, 7, Qt::black);
            lines.front().words.push_back(wordOf(QStringLiteral("n"), QRect(left, 20, 6, 7)));
        }
        painter.drawRect(QRect(50, 20, 6, 6));
        lines.front().words.push_back(wordOf(QStringLiteral("a"), QRect(50, 20, 7, 7)));
        painter.drawRect(QRect(120, 16, 10, 10));
        lines.front().words.push_back(wordOf(QStringLiteral("O"), QRect(120, 16, 11, 11)));
    }
    std::sort(lines.front().words.begin(), lines.front().words.end(),
              [](const WordBox& a, const WordBox& b) { return a.box.left() < b.box.left(); });
    const int threshold = 128;
    dropControlMarks(lines, picture, threshold, inkShapes(picture, threshold), 8.0);
    ASSERT_EQ(lines.size(), 1u);
    QStringList kept;
    for (const WordBox& word : lines.front().words)
        kept.append(word.text);
    EXPECT_EQ(kept, QStringList({"n", "n", "a", "n"}));
}

TEST(ControlMarks, ATerminalsCursorGoesAloneOrAfterWhatWasTypedWhileAFrameAsTallAsTheCapitalsStays) {
    // Capitals 12 px tall on row 30; a cursor is a cell 8 px wide and the line's 18 px tall.
    QImage picture(240, 40, QImage::Format_Grayscale8);
    picture.fill(255);
    std::vector<LineWords> lines{{QRectF(0, 10, 240, 24), {}}};
    {
        QPainter painter(&picture);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(Qt::black);
        // "42" then a cursor whose left side touches the "2", the focused terminal's solid one.
        painter.fillRect(10, 18, 7, 12, Qt::black);
        painter.fillRect(19, 18, 7, 12, Qt::black);
        painter.fillRect(26, 14, 8, 18, Qt::black);
        lines.front().words.push_back({QStringLiteral("42]"), QRectF(10, 14, 24, 18), 0.9f,
                                       {GlyphBox{QStringLiteral("4"), QRectF(10, 18, 7, 12)},
                                        GlyphBox{QStringLiteral("2"), QRectF(19, 18, 7, 12)},
                                        GlyphBox{QStringLiteral("]"), QRectF(24, 14, 12, 18)}}});
        // An unfocused terminal's empty one, alone.
        painter.drawRect(QRect(60, 14, 7, 17));
        lines.front().words.push_back(wordOf(QStringLiteral("Q"), QRect(60, 14, 8, 18)));
        // A "D" drawn as a frame, as tall as the capitals: a letter.
        painter.drawRect(QRect(100, 18, 7, 11));
        lines.front().words.push_back(wordOf(QStringLiteral("D"), QRect(100, 18, 8, 12)));
    }
    const int threshold = 128;
    dropControlMarks(lines, picture, threshold, inkShapes(picture, threshold), 12.0);
    ASSERT_EQ(lines.size(), 1u);
    QStringList kept;
    for (const WordBox& word : lines.front().words)
        kept.append(word.text);
    EXPECT_EQ(kept, QStringList({"42", "D"}));
}

}  // namespace
