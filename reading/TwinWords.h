#pragma once

// A menu draws the same modifier word ("Ctrl", "Shift") down its shortcut column many
// times, with the same ink, and the recognizer slips on one of them ("Ctrll+O", "Ctri+H").
// The parts of key chords between their "+" signs whose ink matches read the same: where
// most of them agree on a reading, the others take it.

#include "reading/LineFragments.h"
#include "reading/PagePreparation.h"
#include "reading/TableFinder.h"

#include <QImage>
#include <QRect>
#include <QString>

#include <vector>

namespace ZantrelReading {

// Whether the ink in `box` is a plus sign: two bars of one stroke crossing at their middles,
// the corners between them bare.
bool isPlusInk(const QImage& gray, int threshold, const QRect& box);

// Whether two runs of ink in `gray` are drawn alike: of one size and, placed at their best
// offset of a pixel, darker and lighter at much the same pixels, with no ink of one farther
// than a pixel from ink of the other.
bool sameInk(const QImage& gray, int threshold, const QRect& a, const QRect& b);

// `gray` holds dark text on a light ground, ink darker than `threshold`; `shapes` are its ink
// shapes; the words' boxes lie in its pixels. Each word's text, its chords' parts settled.
std::vector<QString> twinReadings(const std::vector<TableWord>& words, const QImage& gray, int threshold,
                                  const std::vector<InkShape>& shapes);

void settleTwinWords(std::vector<LineWords>& lines, const QImage& gray, int threshold,
                     const std::vector<InkShape>& shapes);

}  // namespace ZantrelReading
