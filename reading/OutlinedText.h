#pragma once

// Letters drawn over a picture with a ring of the other polarity around them (subtitles
// over a video frame, a caption over a photo): white letters outlined in black, or dark
// ones with a light halo. Against the ground under it, the ring is as far from the ground
// as the letter, and both read as one bold blob; only the letter is ink.

#include <QImage>

namespace ZantrelReading {

struct GroundInk {
    // Dark ink on white, Grayscale8.
    QImage ink;
    // How many shapes were letters inside a ring.
    int ringed = 0;
};

// Each pixel's distance from its ground, doubled, is its ink, except that a shape of
// ink whose lighter (or darker) side lies inside a ring of the other side keeps that
// inner side only, the ring going white. `gray` and `ground` are Grayscale8, one size.
GroundInk inkAgainstGround(const QImage& gray, const QImage& ground);

// Ink too faint to belong to any shape goes white: over a picture with ringed letters it
// is the picture's own grain, which a band of the page without text would read as ink.
void clearFaintInk(QImage& ink);

}  // namespace ZantrelReading
