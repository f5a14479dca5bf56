/*
 * Runs zxing-cpp over a picture twice, once in gray and once inverted, and turns each valid result
 * into a BarcodeObservation with a symbology, optional text and a normalized box. perform converts
 * the picture with grayPicture and hands the gray copy to readInto once per pass. readInto appends
 * to one shared list and skips a result that matches an earlier one. Cancellation is checked
 * before the first pass and after each pass.
 */
#include "platform/recognition/DetectBarcodesRequest.h"

#include "platform/async/Cancellation.h"
#include "platform/recognition/GrayPicture.h"
#include "platform/recognition/NormalizedBox.h"

#include <ZXing/ReadBarcode.h>

#include <algorithm>

namespace Platform::Recognition {
namespace {

BarcodeSymbology symbologyOf(const ZXing::Result& result) {
    using ZXing::BarcodeFormat;
    const std::string id = result.symbologyIdentifier();  // "]cm": symbology code, modifier
    // Without a third character the modifier counts as '0', which maps Code 39 to the plain
    // symbology.
    const char modifier = id.size() >= 3 ? id[2] : '0';
    switch (result.format()) {
    case BarcodeFormat::Aztec: return BarcodeSymbology::aztec;
    case BarcodeFormat::Codabar: return BarcodeSymbology::codabar;
    case BarcodeFormat::Code39: {
        // Modifier '5', for example, is at least '4' and odd, so it gives code39FullASCIIChecksum,
        // while '3' gives code39Checksum.
        const bool fullASCII = modifier >= '4';
        const bool checksum = modifier == '1' || modifier == '3' || modifier == '5' || modifier == '7';
        if (fullASCII)
            return checksum ? BarcodeSymbology::code39FullASCIIChecksum : BarcodeSymbology::code39FullASCII;
        return checksum ? BarcodeSymbology::code39Checksum : BarcodeSymbology::code39;
    }
    case BarcodeFormat::Code93: return BarcodeSymbology::code93;
    case BarcodeFormat::Code128: return BarcodeSymbology::code128;
    case BarcodeFormat::DataBar: return BarcodeSymbology::gs1DataBar;
    case BarcodeFormat::DataBarExpanded: return BarcodeSymbology::gs1DataBarExpanded;
    case BarcodeFormat::DataMatrix: return BarcodeSymbology::dataMatrix;
    case BarcodeFormat::EAN8: return BarcodeSymbology::ean8;
    case BarcodeFormat::EAN13: return BarcodeSymbology::ean13;
    case BarcodeFormat::UPCA: return BarcodeSymbology::ean13;  // a UPC-A is an EAN-13 led by 0
    case BarcodeFormat::ITF:
        // An ITF text of 14 characters is taken as ITF-14, and any other length as plain
        // interleaved 2 of 5.
        return result.text().size() == 14 ? BarcodeSymbology::itf14 : BarcodeSymbology::i2of5;
    case BarcodeFormat::MaxiCode: return BarcodeSymbology::maxiCode;
    case BarcodeFormat::PDF417: return BarcodeSymbology::pdf417;
    case BarcodeFormat::QRCode: return BarcodeSymbology::qr;
    case BarcodeFormat::MicroQRCode: return BarcodeSymbology::microQR;
    case BarcodeFormat::UPCE: return BarcodeSymbology::upce;
    // Formats with no matching symbology fall back to qr.
    default: return BarcodeSymbology::qr;
    }
}

QRectF pixelBoxOf(const ZXing::Position& position) {
    int left = position[0].x, right = left, top = position[0].y, bottom = top;
    for (const auto& point : position) {
        left = std::min(left, point.x);
        right = std::max(right, point.x);
        top = std::min(top, point.y);
        bottom = std::max(bottom, point.y);
    }
    // Corner coordinates are inclusive pixel positions, hence the +1: points spanning x 10 to 19
    // give a width of 10.
    return {static_cast<double>(left), static_cast<double>(top), right - left + 1.0, bottom - top + 1.0};
}

void readInto(const QImage& gray, DetectBarcodesRequest::Result& found, const QSizeF& size) {
    const ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(), ZXing::ImageFormat::Lum,
                                static_cast<int>(gray.bytesPerLine()));
    const auto hints = ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::Any).setTryHarder(true);
    for (const ZXing::Result& result : ZXing::ReadBarcodes(view, hints)) {
        if (!result.isValid())
            continue;
        BarcodeObservation observation;
        observation.symbology = symbologyOf(result);
        // Binary content leaves payloadString empty, so two binary codes compare equal on payload
        // in the duplicate check below.
        if (result.contentType() != ZXing::ContentType::Binary) {
            QString payload = QString::fromStdString(result.text());
            // The leading 0 makes the text match the EAN-13 symbology reported for this format.
            if (result.format() == ZXing::BarcodeFormat::UPCA)
                payload.prepend(u'0');
            observation.payloadString = payload;
        }
        observation.boundingBox = normalizedBox(pixelBoxOf(result.position()), size);
        // The same code seen in both polarities counts once.
        const bool seen = std::any_of(found.begin(), found.end(), [&](const BarcodeObservation& earlier) {
            return earlier.payloadString == observation.payloadString && earlier.symbology == observation.symbology &&
                   earlier.boundingBox.intersects(observation.boundingBox);
        });
        if (!seen)
            found.push_back(std::move(observation));
    }
}

}  // namespace

ComputeStageDevices DetectBarcodesRequest::supportedComputeStageDevices() const {
    return {{ComputeStage::main, {ComputeDevice::cpu}}};
}

// The request holds no engine, so the chosen device changes nothing.
void DetectBarcodesRequest::setComputeDevice(ComputeDevice /*device*/, ComputeStage /*stage*/) {}

DetectBarcodesRequest::Result DetectBarcodesRequest::perform(const QImage& picture, std::stop_token stop) const {
    checkCancellation(stop);
    Result found;
    // A null or empty picture yields an empty list without running the reader.
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0)
        return found;
    QImage gray = grayPicture(picture);
    const QSizeF size = picture.size();
    readInto(gray, found, size);
    checkCancellation(stop);
    // zxing reads dark modules only; light codes on a dark ground need the negative.
    gray.invertPixels();
    // Results from this pass go into the same list, after those of the first pass.
    readInto(gray, found, size);
    checkCancellation(stop);
    return found;
}

}  // namespace Platform::Recognition
