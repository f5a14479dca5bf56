#pragma once

// List markers told from their pixels. The line recognizer has no good reading for a
// bullet drawn as a shape: it gives "e", "«", "¢", "o" or nothing, and without the
// marker a list reads as one paragraph. The shape at the start of a line decides.

#include "reading/LineFragments.h"
#include "reading/PagePreparation.h"

#include <QImage>

#include <optional>
#include <vector>

namespace ZantrelReading {

enum class MarkerShape { disc, circle, square, dash };

// The marker's character: "•", "◦", "▪" or "–".
QString markerText(MarkerShape shape);

// The marker a shape of ink is, when it is one, given the x-height and the baseline
// (a row) of the line it starts, in the picture's pixels.
std::optional<MarkerShape> markerShape(const QImage& gray, int threshold, const InkShape& shape, double xHeight,
                                       double baseline);

// Gives each line that starts with a marker shape the marker as its first word, in
// place of whatever the recognizer read there. `shapes` are the picture's ink shapes at
// `threshold`; lines and shapes are in the picture's pixels.
void markListLines(std::vector<LineWords>& lines, const QImage& gray, int threshold,
                   const std::vector<InkShape>& shapes, double glyph);

// One list draws one marker. A small disc blurred into a square or a ring, or read as a
// character ("*", "»", ":"), takes the shape that most markers of its list told from
// their ink have, a disc on a tie: markers whose left edges line up, whose items' text
// lines up, and that follow each other down the page, nested items between them or not.
// `glyph` is the text's median glyph height, in the pixels of the boxes.
void unifyListMarkers(std::vector<LineWords>& lines, double glyph);

}  // namespace ZantrelReading
