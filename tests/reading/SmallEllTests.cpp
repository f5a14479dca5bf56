/*
 * Draws a word's first cell as either a monoEll or a sansL stroke and fills every later cell with
 * one shared short stroke. It then checks that restoreSmallEll lowers a leading "L" only for the
 * monoEll ink followed by small letters.
 */
#include "reading/SmallEll.h"

#include "tests/reading/DrawnStrokes.h"

#include <gtest/gtest.h>

using namespace ZantrelReading;
using namespace StrokeTests;

TEST(SmallEll, OnlyAnEllStartingAWordOfSmallLettersIsLowered) {
    const auto read = [](std::initializer_list<Stroke> first, const QString& text) {
        QImage gray(80, 34, QImage::Format_Grayscale8);
        gray.fill(255);
        draw(gray, 10, first);
        WordBox word{text, QRectF(10, 10, 10.0 * double(text.size()), 14), 0.9f};
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (i > 0)
                draw(gray, 10 + 10 * int(i), {{4, 13, 2, 7}});
            word.glyphs.push_back({QString(text[i]), QRectF(10 + 10 * double(i), 10, 10, 14)});
        }
        std::vector<LineWords> lines{{word.box, {word}}};
        // The same threshold, 128, is given to restoreSmallEll and to inkShapes.
        restoreSmallEll(lines, gray, 128, inkShapes(gray, 128));
        return lines.front().words.front().text.toStdString();
    };
    EXPECT_EQ(read(monoEll, "Link"), "link");
    EXPECT_EQ(read(sansL, "Link"), "Link");
    // Capitals after it: a word of capitals keeps its "L".
    EXPECT_EQ(read(monoEll, "LIST"), "LIST");
}
