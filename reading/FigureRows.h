#pragma once

// A month's days stand in rows of figures alone. A thin "11" there, read alone, comes back as
// letters ("ll") or as nothing sure; a row that holds nothing but figures says the run is one
// too, and a reading with figure characters only may stand for it where its ink bears it out.

#include "reading/LineFragments.h"

#include <QRectF>

#include <initializer_list>
#include <vector>

namespace ZantrelReading {

// Whether the words of `read` level with `run` (their middles within its height), but for
// those over it, are at least three, every one a figure of digits alone.
bool standsAmongFigures(std::initializer_list<const std::vector<LineWords>*> read, const QRectF& run);

}  // namespace ZantrelReading
