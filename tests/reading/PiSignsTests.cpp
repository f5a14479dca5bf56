// A "π" read as the letters its parts look like is told by its bar and its two legs.

#include "reading/PiSigns.h"

#include <gtest/gtest.h>

using namespace ZantrelReading;

namespace {

QImage blank() {
    QImage gray(120, 40, QImage::Format_Grayscale8);
    gray.fill(255);
    return gray;
}

void fill(QImage& gray, int left, int top, int right, int bottom) {
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            gray.scanLine(y)[x] = 0;
}

// A sans "π" over rows 10 to 19 from column `left`: a bar 12 wide, legs set in under it.
void sansPi(QImage& gray, int left) {
    fill(gray, left, 10, left + 11, 11);
    fill(gray, left + 2, 12, left + 3, 19);
    fill(gray, left + 8, 12, left + 9, 19);
}

}  // namespace

TEST(PiSigns, ABarOverTwoLegsSetInIsPiAndLettersAreNot) {
    QImage pi = blank();
    sansPi(pi, 10);
    EXPECT_TRUE(drawsPi(pi, 128, QRect(10, 10, 12, 10)));

    // A serif face curls the left foot out past the bar and turns the right one up.
    QImage serif = blank();
    fill(serif, 11, 10, 22, 11);
    fill(serif, 13, 12, 14, 19);
    fill(serif, 10, 18, 14, 19);
    fill(serif, 19, 12, 20, 19);
    fill(serif, 19, 19, 23, 19);
    fill(serif, 23, 18, 23, 19);
    EXPECT_TRUE(drawsPi(serif, 128, QRect(10, 10, 14, 10)));

    // An "n" drawn flat on top at a small size: its stem is the top's left end.
    QImage n = blank();
    fill(n, 10, 10, 21, 11);
    fill(n, 10, 12, 11, 19);
    fill(n, 20, 12, 21, 19);
    EXPECT_FALSE(drawsPi(n, 128, QRect(10, 10, 12, 10)));

    // A "T" has one leg, an "m" three, and a bar that stops short of the right leg is an arch.
    QImage t = blank();
    fill(t, 10, 10, 21, 11);
    fill(t, 15, 12, 16, 19);
    EXPECT_FALSE(drawsPi(t, 128, QRect(10, 10, 12, 10)));
    QImage m = blank();
    sansPi(m, 10);
    fill(m, 15, 12, 15, 19);
    EXPECT_FALSE(drawsPi(m, 128, QRect(10, 10, 12, 10)));
    QImage arch = blank();
    fill(arch, 10, 10, 17, 11);
    fill(arch, 12, 12, 13, 19);
    fill(arch, 18, 12, 21, 19);
    EXPECT_FALSE(drawsPi(arch, 128, QRect(10, 10, 12, 10)));

    // Too small to tell, or reaching off the picture.
    EXPECT_FALSE(drawsPi(pi, 128, QRect(10, 10, 12, 4)));
    EXPECT_FALSE(drawsPi(pi, 128, QRect(110, 10, 12, 10)));
}

TEST(PiSigns, OnlyAWordOfLettersOnOnePiShapeAsShortAsSmallLettersBecomesPi) {
    // Figures 14 rows tall on the baseline at row 19, and a "π" 10 rows tall beside them.
    QImage gray = blank();
    sansPi(gray, 10);
    std::vector<InkShape> shapes{{QRect(10, 10, 12, 10), 60}};
    for (int left : {40, 50, 60, 70})
        shapes.push_back({QRect(left, 6, 7, 14), 50});
    const auto lineOf = [](const QString& text) {
        return LineWords{QRectF(0, 2, 120, 22), {{text, QRectF(9, 8, 14, 13), 0.5f}, {QStringLiteral("3.14"), QRectF(39, 5, 40, 16), 0.9f}}};
    };

    std::vector<LineWords> lines{lineOf(QStringLiteral("Te")), lineOf(QStringLiteral("r"))};
    restorePiSigns(lines, gray, 128, shapes);
    EXPECT_EQ(lines[0].words[0].text, QStringLiteral("\u03c0"));
    EXPECT_EQ(lines[1].words[0].text, QStringLiteral("\u03c0"));
    EXPECT_EQ(lines[0].words[1].text, QStringLiteral("3.14"));

    // A sign or a Cyrillic letter read for it is left as read.
    std::vector<LineWords> others{lineOf(QStringLiteral("T=")), lineOf(QStringLiteral("\u043f"))};
    restorePiSigns(others, gray, 128, shapes);
    EXPECT_EQ(others[0].words[0].text, QStringLiteral("T="));
    EXPECT_EQ(others[1].words[0].text, QStringLiteral("\u043f"));

    // As tall as the figures it is a capital's shape ("Π", a "T" run into a letter).
    QImage tall = blank();
    fill(tall, 10, 6, 21, 7);
    fill(tall, 12, 8, 13, 19);
    fill(tall, 18, 8, 19, 19);
    std::vector<InkShape> tallShapes = shapes;
    tallShapes[0].box = QRect(10, 6, 12, 14);
    std::vector<LineWords> capital{lineOf(QStringLiteral("Te"))};
    restorePiSigns(capital, tall, 128, tallShapes);
    EXPECT_EQ(capital[0].words[0].text, QStringLiteral("Te"));

    // A word over two shapes is letters, whatever one of them looks like.
    std::vector<InkShape> twoShapes = shapes;
    twoShapes.push_back({QRect(14, 14, 2, 2), 4});
    std::vector<LineWords> pair{lineOf(QStringLiteral("Te"))};
    restorePiSigns(pair, gray, 128, twoShapes);
    EXPECT_EQ(pair[0].words[0].text, QStringLiteral("Te"));
}
