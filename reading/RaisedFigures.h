#pragma once

// A power ("m³", "x²") is a small figure raised above the line's baseline, and the
// recognizer often reads past it. Such ink, standing where no glyph of the line was read,
// is read again alone with figure characters only and put back as the raised figure.

#include "reading/LineFragments.h"
#include "reading/PagePreparation.h"

#include <QChar>
#include <QRect>

#include <tesseract/baseapi.h>
#include <tesseract/ocrclass.h>

#include <cstddef>
#include <optional>
#include <vector>

namespace ZantrelReading {

// A piece of raised ink no glyph was read for, and the word it follows or lies in.
struct RaisedInk {
    std::size_t word = 0;
    QRect box;
    // The glyph of the word read for it as a mark that stands on the baseline ("x?" for
    // "x³"), where one was.
    std::optional<std::size_t> misread;
};

// The raised ink of `line` that no glyph covers, or only such a misread mark: each piece
// ends well above the baseline, is about as tall as a small letter and lies within a word
// or right after one. `shapes` are the line's own.
std::vector<RaisedInk> uncoveredRaisedInk(const LineWords& line, const std::vector<InkShape>& shapes);

// The raised form of a figure ("2" → "²"); nothing for any other character.
std::optional<QChar> raisedFigure(QChar figure);

// `word` with `power` put in among its glyphs where `box` lies, left to right.
void insertRaised(WordBox& word, QChar power, const QRect& box);

// Each line's uncovered raised ink read again alone, larger; what reads as one figure
// surely goes back into the line as its raised form, in place of a mark misread for it. Sets the crop as the
// engine's picture.
void restoreRaisedFigures(tesseract::TessBaseAPI& api, const QImage& band, std::vector<LineWords>& lines,
                          const std::vector<InkShape>& shapes, double glyph, tesseract::ETEXT_DESC& monitor);

}  // namespace ZantrelReading
