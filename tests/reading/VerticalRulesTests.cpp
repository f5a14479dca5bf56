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
    const std::vector<QRect> erased = eraseVerticalRules(picture, 10.0);
    EXPECT_EQ(erased.size(), 2u);
    EXPECT_EQ(inkIn(picture, QRect(0, 0, 2, 120)), 0);
    EXPECT_EQ(inkIn(picture, QRect(100, 0, 1, 120)), 0);
    EXPECT_EQ(inkIn(picture, QRect(2, 20, 2, 10)), 20);
    EXPECT_EQ(inkIn(picture, QRect(50, 20, 2, 20)), 40);
    EXPECT_EQ(inkIn(picture, QRect(150, 0, 40, 120)), 40 * 120);
    // Without a glyph height there is nothing to measure a rule by.
    QImage unmeasured = page();
    QPainter(&unmeasured).fillRect(0, 0, 2, 120, Qt::black);
    EXPECT_TRUE(eraseVerticalRules(unmeasured, std::nullopt).empty());
}

namespace {

constexpr double cell = 10.0;
constexpr double glyph = 12.0;

WordBox wordAt(const QString& text, double left, double top) {
    const QRectF box(left, top, cell * static_cast<double>(text.size()) - 2, glyph);
    return WordBox{text, box, 0.9f, {}};
}

// A row of a fixed-width table read as pieces, the bars between the columns left out.
LineWords pieceAt(const QString& text, double left, double top) {
    const WordBox word = wordAt(text, left, top);
    return LineWords{word.box, {word}};
}

InkShape barAt(double middle, double top) {
    return InkShape{QRect(static_cast<int>(middle), static_cast<int>(top) - 2, 1, static_cast<int>(glyph) + 5), 17};
}

QStringList rowTexts(const std::vector<LineWords>& lines) {
    QStringList texts;
    for (const LineWords& line : lines) {
        QStringList words;
        for (const WordBox& word : line.words)
            words.append(word.text);
        texts.append(words.join(u' '));
    }
    return texts;
}

}  // namespace

TEST(BarColumns, StackedBarsBetweenATablesPiecesAreReadBack) {
    std::vector<LineWords> lines;
    std::vector<InkShape> shapes;
    for (int row = 0; row < 3; ++row) {
        const double top = 20.0 + 20.0 * row;
        lines.push_back(pieceAt(QStringLiteral("4024"), 10, top));
        lines.push_back(pieceAt(QStringLiteral("engine"), 70, top));
        shapes.push_back(barAt(55, top));
    }
    // The last row's bar the recognizer did read: it is not read twice.
    lines.back().words.insert(lines.back().words.begin(), WordBox{QStringLiteral("|"), QRectF(54, 58, 3, glyph), 0.9f, {}});
    lines.back().box = lines.back().box.united(QRectF(54, 58, 3, glyph));
    restoreBarColumns(lines, shapes, {}, cell, glyph);
    EXPECT_EQ(rowTexts(lines), (QStringList{QStringLiteral("4024 |"), QStringLiteral("engine"), QStringLiteral("4024 |"),
                                            QStringLiteral("engine"), QStringLiteral("4024"), QStringLiteral("| engine")}));
}

TEST(BarColumns, ARuleErasedDownTheRowsStandsInEach) {
    std::vector<LineWords> lines{pieceAt(QStringLiteral("id"), 10, 20), pieceAt(QStringLiteral("name"), 50, 20),
                                 pieceAt(QStringLiteral("7"), 10, 40), pieceAt(QStringLiteral("panel"), 50, 40)};
    restoreBarColumns(lines, {}, {QRect(40, 15, 1, 50)}, cell, glyph);
    EXPECT_EQ(rowTexts(lines), (QStringList{QStringLiteral("id |"), QStringLiteral("name"), QStringLiteral("7 |"),
                                            QStringLiteral("panel")}));
}

TEST(BarColumns, StrokesThatAreNoTablesBarsStayOut) {
    const std::vector<LineWords> read{pieceAt(QStringLiteral("let"), 30, 20), pieceAt(QStringLiteral("ab"), 80, 20),
                                      pieceAt(QStringLiteral("let"), 30, 40), pieceAt(QStringLiteral("cd"), 80, 40)};
    const auto restored = [&](const std::vector<InkShape>& shapes, std::optional<double> proven) {
        std::vector<LineWords> lines = read;
        restoreBarColumns(lines, shapes, {}, proven, glyph);
        return rowTexts(lines);
    };
    const QStringList asRead = rowTexts(read);
    // A lone stroke may be a letter the recognizer dropped.
    EXPECT_EQ(restored({barAt(70, 20)}, cell), asRead);
    // An indent guide left of the lines, and bars against a word's ink.
    EXPECT_EQ(restored({barAt(15, 20), barAt(15, 40)}, cell), asRead);
    EXPECT_EQ(restored({barAt(59, 20), barAt(59, 40)}, cell), asRead);
    // Strokes a cell wide are letters; without a proven cell nothing is a table's.
    std::vector<InkShape> wide{barAt(70, 20), barAt(70, 40)};
    for (InkShape& shape : wide)
        shape.box.setWidth(static_cast<int>(cell));
    EXPECT_EQ(restored(wide, cell), asRead);
    EXPECT_EQ(restored({barAt(70, 20), barAt(70, 40)}, std::nullopt), asRead);
    EXPECT_NE(restored({barAt(70, 20), barAt(70, 40)}, cell), asRead);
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
    EXPECT_FALSE(eraseVerticalRules(picture, 12.0).empty());
    EXPECT_EQ(inkIn(picture, QRect(0, 0, 5, 28)), 0);
    EXPECT_EQ(inkIn(picture, QRect(8, 8, 6, 12)), 72);
    EXPECT_EQ(inkIn(picture, QRect(196, 5, 2, 18)), 36);
    // Cropped tight to the line, a strip as tall as it may be a glyph's stem: it stays.
    QImage tight(200, 16, QImage::Format_Grayscale8);
    tight.fill(255);
    QPainter(&tight).fillRect(0, 0, 3, 16, Qt::black);
    EXPECT_TRUE(eraseVerticalRules(tight, 12.0).empty());
}

TEST(VerticalRules, ScrapsTheGrabsEdgeCutBeyondAWindowsBorderGoWhileWholeGlyphsThereStay) {
    // A grab that starts a few pixels left of a window's border: the window beside it shows
    // as glyphs cut by the picture's edge, beyond a gray border from top to bottom.
    QImage picture(200, 60, QImage::Format_Grayscale8);
    picture.fill(255);
    {
        QPainter painter(&picture);
        for (const int top : {4, 24, 44})
            painter.fillRect(0, top, 5, 12, Qt::black);
        painter.fillRect(6, 0, 1, 60, QColor(110, 110, 110));
        painter.fillRect(20, 4, 6, 12, Qt::black);
        painter.fillRect(194, 4, 6, 12, Qt::black);
    }
    eraseVerticalRules(picture, 12.0);
    EXPECT_EQ(inkIn(picture, QRect(0, 0, 7, 60)), 0);
    EXPECT_EQ(inkIn(picture, QRect(20, 4, 6, 12)), 72);
    // No border on the right: a glyph the edge cuts there is the text's own.
    EXPECT_EQ(inkIn(picture, QRect(194, 4, 6, 12)), 72);

    // A ruled table grabbed from its frame: its narrow first column's figures stand whole
    // between the frame and the next rule, and stay.
    QImage table(200, 60, QImage::Format_Grayscale8);
    table.fill(255);
    {
        QPainter painter(&table);
        painter.fillRect(0, 0, 1, 60, Qt::black);
        painter.fillRect(18, 0, 1, 60, Qt::black);
        for (const int top : {4, 24, 44})
            painter.fillRect(6, top, 6, 12, Qt::black);
    }
    eraseVerticalRules(table, 12.0);
    EXPECT_EQ(inkIn(table, QRect(6, 0, 6, 60)), 3 * 72);
}
