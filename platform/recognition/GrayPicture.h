#pragma once

#include <QImage>

namespace Platform::Recognition {

// Any picture as 8-bit gray.
QImage grayPicture(const QImage& picture);

}  // namespace Platform::Recognition
