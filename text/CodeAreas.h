#pragma once

// A QR code's modules or a barcode's bars are no letters, yet the text recognizer reads
// them as some ("|", "Git |", "si O"). The barcode pass knows where each code it found
// stands; the text pass leaves those areas out.

#include "text/TextReader.h"

#include <QImage>

namespace ZantrelText {

// Whether the text pass read any word inside a found code. Boxes of both kinds are
// normalized alike.
bool readsInsideCodes(const TextObservations& observations, const BarcodeObservations& codes);

// The picture with each found code's area painted over in the ground around it, for the
// text pass to read again.
QImage withCodesBlanked(QImage picture, const BarcodeObservations& codes);

// The observations without the words that stand inside a found code: a word whose
// middle lies in a code's area goes, and an observation left without words goes whole.
TextObservations withoutCodeAreas(TextObservations observations, const BarcodeObservations& codes);

}  // namespace ZantrelText
