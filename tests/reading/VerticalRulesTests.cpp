// Thin vertical lines taller than any glyph go before reading; glyphs and filled areas stay.

#include "reading/VerticalRules.h"

#include <QPainter>

#include <gtest/gtest.h>

using namespace ZantrelReading;

namespace {

QImage page() {
    QImage picture(200, 120, QImage::Format_Grayscale8);
    picture.fill(255);
    return picture;
}

int inkIn(const QImage& picture, const QRect& area) {
    int ink = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ink += picture.pixelColor(x, y).lightness() < 128 ? 1 : 0;
    return ink;
}

}  // namespace

TEST(VerticalRules, ATallThinLineGoesWhileGlyphsBarsAndFilledAreasStay) {
    QImage picture = page();
    {
        QPainter painter(&picture);
        // A border along the left side, a glyph's stem touching it, and a divider mid-page.
        painter.fillRect(0, 0, 2, 120, Qt::black);
        painter.fillRect(2, 20, 2, 10, Qt::black);
        painter.fillRect(100, 5, 1, 110, Qt::black);
        // A bar as tall as two glyphs, and a filled area as tall as the page.
        painter.fillRect(50, 20, 2, 20, Qt::black);
        painter.fillRect(150, 0, 40, 120, Qt::black);
    }
    EXPECT_GT(eraseVerticalRules(picture, 10.0), 0);
    EXPECT_EQ(inkIn(picture, QRect(0, 0, 2, 120)), 0);
    EXPECT_EQ(inkIn(picture, QRect(100, 0, 1, 120)), 0);
    EXPECT_EQ(inkIn(picture, QRect(2, 20, 2, 10)), 20);
    EXPECT_EQ(inkIn(picture, QRect(50, 20, 2, 20)), 40);
    EXPECT_EQ(inkIn(picture, QRect(150, 0, 40, 120)), 40 * 120);
    // Without a glyph height there is nothing to measure a rule by.
    QImage unmeasured = page();
    QPainter(&unmeasured).fillRect(0, 0, 2, 120, Qt::black);
    EXPECT_EQ(eraseVerticalRules(unmeasured, std::nullopt), 0);
}

TEST(VerticalRules, ADarkStripDownTheSideOfAOneLineGrabGoesAndABarInTheLineStays) {
    // A line 12 px tall in a grab 28 px tall: the desktop beside the window is a strip from
    // top to bottom at the left; the line's own "|" stands clear of the top and bottom.
    QImage picture(200, 28, QImage::Format_Grayscale8);
    picture.fill(255);
    {
        QPainter painter(&picture);
        painter.fillRect(0, 0, 5, 28, Qt::black);
        painter.fillRect(8, 8, 6, 12, Qt::black);
        painter.fillRect(196, 5, 2, 18, Qt::black);
    }
    EXPECT_GT(eraseVerticalRules(picture, 12.0), 0);
    EXPECT_EQ(inkIn(picture, QRect(0, 0, 5, 28)), 0);
    EXPECT_EQ(inkIn(picture, QRect(8, 8, 6, 12)), 72);
    EXPECT_EQ(inkIn(picture, QRect(196, 5, 2, 18)), 36);
    // Cropped tight to the line, a strip as tall as it may be a glyph's stem: it stays.
    QImage tight(200, 16, QImage::Format_Grayscale8);
    tight.fill(255);
    QPainter(&tight).fillRect(0, 0, 3, 16, Qt::black);
    EXPECT_EQ(eraseVerticalRules(tight, 12.0), 0);
}
