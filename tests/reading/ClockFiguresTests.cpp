// A marked zero read "6", "8" or "9" at the head of a time, a month or a day gives a
// value no clock or calendar has; a score keeps its figures.

#include "reading/ClockFigures.h"

#include <gtest/gtest.h>

using namespace ZantrelReading;

TEST(ClockFigures, AnHourMonthOrDayOfSixtyOrMoreBeganWithAZero) {
    EXPECT_EQ(withClockZeros({"2026-02-05", "90:39", "path"}), (QStringList{"2026-02-05", "00:39", "path"}));
    EXPECT_EQ(withClockZeros({"Jan", "18", "68:06", "config.png"}), (QStringList{"Jan", "18", "08:06", "config.png"}));
    EXPECT_EQ(withClockZeros({"Tue", "Nov", "10", "98:54:42", "UTC"}), (QStringList{"Tue", "Nov", "10", "08:54:42", "UTC"}));
    EXPECT_EQ(withClockZeros({"2026-98-05", "02:26"}), (QStringList{"2026-08-05", "02:26"}));
    EXPECT_EQ(withClockZeros({"2026-01-69"}), (QStringList{"2026-01-09"}));
    // Figures a clock or a calendar can show, and a time with nothing to say it is one.
    EXPECT_EQ(withClockZeros({"2026-12-07", "23:08", "16:23:59"}), (QStringList{"2026-12-07", "23:08", "16:23:59"}));
    EXPECT_EQ(withClockZeros({"Final", "score", "98:54"}), (QStringList{"Final", "score", "98:54"}));
    EXPECT_EQ(withClockZeros({"Ratio", "3", "90:39"}), (QStringList{"Ratio", "3", "90:39"}));
}
