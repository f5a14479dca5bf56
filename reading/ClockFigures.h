#pragma once

// A terminal font's marked zero can be read "6", "8" or "9" where its ink is too small to
// tell it from them ("00:39" comes back "90:39", "2026-08-05" as "2026-98-05"). The value
// tells where the ink does not: no clock shows an hour of sixty or more, and no calendar
// a month or a day of sixty or more. Such a figure at the head of a time or of a date's
// month or day began with a zero. A time is taken for one only beside a date or with its
// seconds, so a score such as "98:54" stays as read.

#include "reading/LineFragments.h"

#include <QStringList>

#include <vector>

namespace ZantrelReading {

// `words` with each such figure's first digit read as the zero it is.
QStringList withClockZeros(QStringList words);

void restoreClockZeros(std::vector<LineWords>& lines);

}  // namespace ZantrelReading
