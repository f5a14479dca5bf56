#include "reading/CellDashes.h"

#include <gtest/gtest.h>

using namespace ZantrelReading;

namespace {

using Platform::Recognition::SymbolChoice;

// A line of cells 10 px wide: first a hyphen 5 px wide when `pageHyphen`, then a dash read
// `read` whose stroke is `width` px wide, the recognizer weighing `choices` for it.
std::string settled(int width, const QString& read, std::vector<SymbolChoice> choices, bool pageHyphen,
                    std::optional<double> cell = 10) {
    QImage gray(100, 30, QImage::Format_Grayscale8);
    gray.fill(255);
    const auto stroke = [&gray](int left, int w) {
        for (int y = 14; y < 16; ++y)
            std::fill_n(gray.scanLine(y) + left, w, uchar(0));
    };
    LineWords line{QRectF(0, 5, 100, 20), {}};
    if (pageHyphen) {
        stroke(12, 5);
        line.words.push_back({QStringLiteral("-"), QRectF(12, 10, 5, 10), 0.9f, {{QStringLiteral("-"), QRectF(12, 10, 5, 10)}}});
    }
    const int left = 30 + (10 - width) / 2;
    stroke(left, width);
    const QRectF box(left, 10, width, 10);
    line.words.push_back({read, box, 0.9f, {{read, box, std::move(choices)}}});
    std::vector<LineWords> lines{line};
    shortenCellDashes(lines, inkShapes(gray, 128), cell);
    return lines.front().words.back().text.toStdString();
}

const QString em = QStringLiteral("\u2014");
const QString en = QStringLiteral("\u2013");

}  // namespace

TEST(CellDashes, ALongDashAsWideAsThePagesHyphensIsOne) {
    EXPECT_EQ(settled(5, em, {{em, 0.6f}, {QStringLiteral("-"), 0.3f}}, true), "-");
    EXPECT_EQ(settled(6, en, {{en, 0.6f}, {QStringLiteral("-"), 0.3f}}, true), "-");
    // A stroke over its whole cell is the long dash, however the page's hyphens look.
    EXPECT_EQ(settled(10, em, {{em, 0.6f}, {QStringLiteral("-"), 0.3f}}, true), "\u2014");
}

TEST(CellDashes, WithoutThePagesHyphensAStrokeShortOfItsCellIsOne) {
    EXPECT_EQ(settled(8, em, {{em, 0.6f}, {QStringLiteral("-"), 0.3f}}, false), "-");
    EXPECT_EQ(settled(10, em, {{em, 0.6f}, {QStringLiteral("-"), 0.3f}}, false), "\u2014");
}

TEST(CellDashes, TheRecognizersReadingStaysWhereNothingBacksAHyphen) {
    // Never weighed as a hyphen.
    EXPECT_EQ(settled(5, em, {{em, 0.6f}, {QStringLiteral("_"), 0.3f}}, true), "\u2014");
    // No fixed-width cell proven: a proportional font's dashes differ in width by right.
    EXPECT_EQ(settled(5, em, {{em, 0.6f}, {QStringLiteral("-"), 0.3f}}, true, std::nullopt), "\u2014");
}
