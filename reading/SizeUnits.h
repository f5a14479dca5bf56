#pragma once

// A size's unit letter drawn round like a figure ("98G" read "986", "16G" read "160"): on a
// page that shows sizes with units, the last glyph of a bare figure beside them is judged
// by its ink against the page's own unit letters and its own figures.

#include "reading/LineFragments.h"
#include "reading/PagePreparation.h"

#include <QImage>

#include <vector>

namespace ZantrelReading {

// `gray` is the page the lines' boxes are in, dark text on a light ground, ink darker than
// `threshold`; `shapes` its ink shapes. A figure's last digit becomes a unit letter only
// where its ink is much nearer the page's letter than the page's figure of that digit.
void restoreSizeUnits(std::vector<LineWords>& lines, const QImage& gray, int threshold,
                      const std::vector<InkShape>& shapes);

}  // namespace ZantrelReading
