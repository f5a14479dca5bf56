#pragma once

// In many sans-serif fonts a capital "I" and a small "l" are the same stroke, and the
// Spanish "ll" comes back "Il" ("Ilegará").

#include "reading/LineFragments.h"
#include "reading/PagePreparation.h"

#include <QImage>
#include <QStringList>

#include <vector>

namespace ZantrelReading {

// A capital "I" stands as tall as the capitals, a little lower than an "l": in Spanish or Catalan text, a
// word going on a sentence that opens with two plain strokes of one height is "ll", and
// "Ilya" keeps its capital where the two heights can be told. `gray` is the page the
// lines' boxes are in, dark text on a light ground; `shapes` its ink shapes.
void restoreDoubleL(std::vector<LineWords>& lines, const QImage& gray, const std::vector<InkShape>& shapes,
                    const QStringList& languages);

}  // namespace ZantrelReading
