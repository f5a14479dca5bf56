#pragma once

// The shape of a single stroke of ink: a plain "l" is one stroke from the ascender to the
// baseline, and the recognizer takes it for a mark or a capital that is one stroke too.
// What sets them apart is a serif, a dot or a lean.

#include <QImage>
#include <QRect>

#include <optional>
#include <vector>

namespace ZantrelReading {

// Whether the ink of `box` in `gray` (darker than `threshold`) is drawn like a fixed-width
// "l": its top rows reach two pixels or more left of the stem its middle rows share, and
// have no ink right of that stem. An "L" has no ink left of its stem, or (with slab
// serifs) ink on both sides of its top.
bool isSerifedEll(const QImage& gray, int threshold, const QRect& box);

// Whether the rows of `box` carry about the same ink: a "!" small enough for its dot to
// touch its stem is faint where they meet.
bool isEvenStroke(const QImage& gray, const QRect& box);

// How far the ink shape at `box` leans: the shift to the right per row upwards that makes
// it narrowest. Nothing for a shape too small to tell.
std::optional<double> inkLean(const QImage& gray, int threshold, const QRect& box);

// Whether the stroke at `stroke` leans with the italic letters at `letters` (an italic "l")
// rather than further (a slash). Upright letters have no "l" to read as a slash.
bool leansAsLetters(const QImage& gray, int threshold, const QRect& stroke, const std::vector<QRect>& letters);

}  // namespace ZantrelReading
