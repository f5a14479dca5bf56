#pragma once

// What the text recognizer hands back, shaped the way the reader consumes it: one
// observation per visually separate run of text, boxes normalized to the unit square with
// the origin at the bottom left of the picture.

#include "platform/recognition/BarcodeObservation.h"
#include "platform/recognition/ComputeDevices.h"
#include "platform/recognition/NormalizedBox.h"

#include <QRectF>
#include <QSizeF>
#include <QString>

#include <map>
#include <optional>
#include <vector>

namespace ZantrelReading {

// A range of UTF-16 code units in a candidate string.
struct TextRange {
    qsizetype start = 0;
    qsizetype length = 0;

    qsizetype end() const { return start + length; }
    friend bool operator==(const TextRange&, const TextRange&) = default;
};

// One reading of a run of text.
struct RecognizedText {
    QString string;
    // 0 to 1.
    float confidence = 0;
    // The normalized box of each word, by its range in `string`.
    struct Word {
        TextRange range;
        QRectF box;
        // 0 to 1: how sure the recognizer is of this word alone.
        float confidence = 0;
        friend bool operator==(const Word&, const Word&) = default;
    };
    std::vector<Word> words;

    // The normalized box covering the words that the range touches; nothing when it
    // touches none.
    std::optional<QRectF> boundingBox(TextRange range) const;

    friend bool operator==(const RecognizedText&, const RecognizedText&) = default;
};

struct RecognizedTextObservation {
    // Normalized, origin at the bottom left.
    QRectF boundingBox;
    // Best first.
    std::vector<RecognizedText> candidates;
    // The width of the character cells its glyphs stand on, normalized like the box, when
    // the page's glyphs prove a fixed-width font; 0 otherwise.
    double cellWidth = 0;

    std::vector<RecognizedText> topCandidates(std::size_t count) const;

    friend bool operator==(const RecognizedTextObservation&, const RecognizedTextObservation&) = default;
};

}  // namespace ZantrelReading
