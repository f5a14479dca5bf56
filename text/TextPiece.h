#pragma once

// One recognized line fragment: its string and where it sits in the picture.

#include <QRectF>
#include <QString>

namespace ZantrelText {

struct TextPiece {
    QString text;
    // In picture pixels, origin at the top left, y growing downward.
    QRectF box;
    // The width of the character cells the recognizer found its glyphs on, in pixels,
    // when the picture's glyphs prove a fixed-width font; 0 otherwise.
    double cell = 0;

    friend bool operator==(const TextPiece&, const TextPiece&) = default;
};

}  // namespace ZantrelText
