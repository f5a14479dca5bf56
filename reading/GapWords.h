#pragma once

// The recognizer can read a line around a small word and leave the word out: "mars à 9"
// comes back "mars 9", and read again with its neighbours it is left out again. Read
// alone, bounded by its neighbours so that their edges cannot turn it into another mark
// ("a:"), it is read.

#include "reading/LineFragments.h"

#include <QImage>
#include <QRect>

#include <optional>

namespace tesseract {
class ETEXT_DESC;
class TessBaseAPI;
}

namespace ZantrelReading {

// The one word read in the gap between `before` and `after`, over the rows of `rows`,
// when the ink `run` in it stands a space apart from both and the word covers it.
// `api` holds `band` as its picture; boxes are in its pixels. Leaves the engine reading
// single lines.
std::optional<WordBox> readGapWord(tesseract::TessBaseAPI& api, const QImage& band, const WordBox& before,
                                   const WordBox& after, const QRect& run, const QRect& rows,
                                   tesseract::ETEXT_DESC& monitor);

}  // namespace ZantrelReading
