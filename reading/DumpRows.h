#pragma once

// A hex dump's row stands on the cells of a fixed-width font: an offset of eight hex
// digits, sixteen bytes as pairs of hex digits in two groups of eight, and the same bytes
// again as text between two bars, a point for each byte that prints nothing:
//
//   00000a60  2d f9 24 3b 50 e9 ca 2c  41 47 74 44 6e 60 83 78  |-.$;P..,AGtDn`.x|
//
// The text column holds whatever characters the bytes spell, which no word list helps the
// recognizer read, and its bars run into its first and last characters; the bytes are
// drawn from sixteen figures and read far better. So a row is read cell by cell: a digit
// read as no hex digit takes the one it looks like among the row's sure digits, and each
// cell of the text column the character its byte stands for, where the cell's ink agrees
// (none for a space, a dot on the baseline for a point, more for any other).

#include "reading/LineFragments.h"

#include <QImage>

#include <optional>
#include <vector>

namespace ZantrelReading {

// The character a byte shows in a dump's text column: itself where it prints, a point
// where it does not.
QChar shownCharacter(int byte);

// Each line of the band that stands on a dump row's cells is read again as one. `gray` is
// the band, dark text on a light ground, ink darker than `threshold`.
void readDumpRows(std::vector<LineWords>& lines, const QImage& gray, int threshold);

// A dump's rows stand one under another, each sixteen bytes on from the one above: where
// most of a page's rows agree on where the dump starts, a row whose offset differs in a few
// digits from its place's is read as its place's. The offsets' digits are weighed by their
// ink in `gray` (dark text on a light ground) against the bytes' digits, where it is given.
void numberDumpRows(std::vector<LineWords>& lines, const QImage& gray);

}  // namespace ZantrelReading
