// Letters over a picture with a ring of the other polarity (subtitles over a video frame):
// only the letters are ink, while plain letters keep all of theirs.

#include "reading/OutlinedText.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

#include <gtest/gtest.h>

using namespace ZantrelReading;

namespace {

// A left-to-right ramp from 70 to 170, the frame under the letters.
QImage ramp() {
    QImage picture(420, 200, QImage::Format_Grayscale8);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.scanLine(y)[x] = static_cast<uchar>(70 + 100 * x / (picture.width() - 1));
    return picture;
}

// The letters filled with `fill`, ringed with `ring` when it is given.
QImage lettersOver(const QImage& ground, const QColor& fill, const std::optional<QColor>& ring) {
    QImage picture = ground.copy();
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(30);
    font.setBold(true);
    QPainterPath path;
    path.addText(QPointF(12, 110), font, QStringLiteral("Content needs a port."));
    if (ring)
        painter.strokePath(path, QPen(*ring, 4));
    painter.fillPath(path, fill);
    painter.end();
    return picture;
}

struct Shares {
    double letterInked = 0;  // of the pixels at the fill's level
    double ringInked = 0;    // of the pixels at the ring's level
};

Shares inked(const QImage& picture, const QImage& ink, int fill, int ring) {
    long letter = 0, letterInk = 0, ringPixels = 0, ringInk = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const int level = picture.constScanLine(y)[x];
            const bool dark = ink.constScanLine(y)[x] < 128;
            if (std::abs(level - fill) <= 2) {
                ++letter;
                letterInk += dark ? 1 : 0;
            } else if (std::abs(level - ring) <= 2) {
                ++ringPixels;
                ringInk += dark ? 1 : 0;
            }
        }
    }
    return {letter ? static_cast<double>(letterInk) / letter : 0, ringPixels ? static_cast<double>(ringInk) / ringPixels : 0};
}

}  // namespace

TEST(OutlinedText, OnlyTheLettersInsideARingOfEitherPolarityAreInk) {
    const QImage ground = ramp();
    // White subtitles outlined in black.
    const QImage subtitle = lettersOver(ground, Qt::white, QColor(Qt::black));
    const Shares light = inked(subtitle, inkAgainstGround(subtitle, ground).ink, 255, 0);
    EXPECT_GT(light.letterInked, 0.95);
    EXPECT_LT(light.ringInked, 0.05);
    // Dark letters with a light halo.
    const QImage haloed = lettersOver(ground, Qt::black, QColor(Qt::white));
    const Shares dark = inked(haloed, inkAgainstGround(haloed, ground).ink, 0, 255);
    EXPECT_GT(dark.letterInked, 0.95);
    EXPECT_LT(dark.ringInked, 0.05);
}

TEST(OutlinedText, PlainLettersOfEitherPolarityKeepAllTheirInk) {
    const QImage ground = ramp();
    for (const QColor fill : {QColor(Qt::white), QColor(Qt::black)}) {
        const QImage plain = lettersOver(ground, fill, std::nullopt);
        const int level = qGray(fill.rgb());
        EXPECT_GT(inked(plain, inkAgainstGround(plain, ground).ink, level, -100).letterInked, 0.95) << level;
    }
}
