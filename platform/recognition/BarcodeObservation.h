#pragma once

// What the barcode reader hands back: one observation per code, its box normalized to the
// unit square with the origin at the bottom left of the picture.

#include <QRectF>
#include <QString>

#include <optional>

namespace Platform::Recognition {

enum class BarcodeSymbology {
    aztec,
    codabar,
    code39,
    code39Checksum,
    code39FullASCII,
    code39FullASCIIChecksum,
    code93,
    code93i,
    code128,
    dataMatrix,
    ean8,
    ean13,
    gs1DataBar,
    gs1DataBarExpanded,
    gs1DataBarLimited,
    i2of5,
    i2of5Checksum,
    itf14,
    maxiCode,
    microPDF417,
    microQR,
    msiPlessey,
    pdf417,
    qr,
    upce,
};

struct BarcodeObservation {
    // Absent when the content is not text.
    std::optional<QString> payloadString;
    BarcodeSymbology symbology = BarcodeSymbology::qr;
    // Normalized, origin at the bottom left.
    QRectF boundingBox;

    friend bool operator==(const BarcodeObservation&, const BarcodeObservation&) = default;
};

}  // namespace Platform::Recognition
