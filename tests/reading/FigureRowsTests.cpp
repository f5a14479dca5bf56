// A run of ink stands among figures where every word level with it is a figure alone, and
// there are enough of them to make a row.

#include "reading/FigureRows.h"

#include <gtest/gtest.h>

using namespace ZantrelReading;

namespace {

LineWords cell(const QString& text, double left, double top = 10) {
    const QRectF box(left, top, 12, 12);
    return LineWords{box, {WordBox{text, box, 0.9f}}};
}

// The blank where a day of the row above's week went unread.
const QRectF run(100, 11, 12, 11);

}  // namespace

TEST(FigureRows, ARunInARowOfFiguresAloneStandsAmongThem) {
    // Its row's figures can come from the first reading and from runs read since, alike.
    const std::vector<LineWords> lines{cell("9", 20), cell("10", 60), cell("Tuesday", 20, 40)};
    const std::vector<LineWords> found{cell("12", 140), cell("13", 180)};
    EXPECT_TRUE(standsAmongFigures({&lines, &found}, run));
    EXPECT_FALSE(standsAmongFigures({&lines}, run)) << "two figures are no row";
    // Rows above and below count for nothing: a heading over the days leaves them figures.
    const std::vector<LineWords> heading{cell("Su", 20, -20), cell("Mo", 60, -20), cell("Tu", 100, -20)};
    EXPECT_TRUE(standsAmongFigures({&lines, &found, &heading}, run));
}

TEST(FigureRows, AWordOfAnotherKindBesideTheRunLeavesItUntold) {
    const std::vector<LineWords> figures{cell("9", 20), cell("10", 60), cell("12", 140)};
    // A unit, a price or a sign beside the figures: a row of amounts, not of days.
    for (const QString& other : {QStringLiteral("pcs"), QStringLiteral("$4.20"), QStringLiteral("-3"), QString()}) {
        const std::vector<LineWords> row{cell(other, 180)};
        EXPECT_FALSE(standsAmongFigures({&figures, &row}, run)) << other.toStdString();
    }
    // A reading over the run itself ("ll") is the run's own, not its row's: it neither
    // spoils the row nor counts towards it.
    const std::vector<LineWords> over{cell("ll", 102)};
    EXPECT_TRUE(standsAmongFigures({&figures, &over}, run));
    const std::vector<LineWords> two{cell("9", 20), cell("10", 60)};
    EXPECT_FALSE(standsAmongFigures({&two, &over}, run));
}
