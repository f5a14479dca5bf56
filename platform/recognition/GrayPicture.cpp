/*
 * Converts any picture to 8-bit gray, flattening transparency onto white first.
 */
#include "platform/recognition/GrayPicture.h"

#include <QPainter>

namespace Platform::Recognition {

QImage grayPicture(const QImage& picture) {
    // A picture that is already gray comes back unchanged.
    if (picture.format() == QImage::Format_Grayscale8)
        return picture;
    if (picture.hasAlphaChannel()) {
        // Transparent parts read as a white ground, not as black.
        QImage flat(picture.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QPainter painter(&flat);
        painter.drawImage(0, 0, picture);
        painter.end();
        return flat.convertToFormat(QImage::Format_Grayscale8);
    }
    return picture.convertToFormat(QImage::Format_Grayscale8);
}

}  // namespace Platform::Recognition
