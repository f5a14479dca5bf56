#include "reading/OutlinedText.h"

#include "reading/PixelRuns.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>
#include <utility>
#include <vector>

namespace ZantrelReading {
namespace {

// Pixels at least this far from their ground are part of a shape of ink.
constexpr int shapeContrast = 32;
// Each side holds at least this share of a ringed shape: a letter's fill and its outline
// are of one order, where a plain letter's anti-aliasing or a picture's grain is not.
constexpr double smallerSideShare = 0.1;
// The ring meets the ground on its outer edge and in the letter's counters; the letter
// inside meets it only where a thin ring fades: the ring holds at least this share of
// the shape's pixels touching the ground. A letter and its drop shadow share it evenly.
constexpr double ringEdgeShare = 0.6;

// A letter stands out from the ground at least about as far as its ring does. Where
// the ground under dense bold text is measured too dark, the true ground between the
// letters comes out light around them, but only a little lighter.
constexpr double innerContrastShare = 0.5;
// A ring is drawn to part the letters from any picture: the two lie at least this many
// grays apart, the ground between them. Where the ground under bold text was measured
// too light, the letters and the true ground around them come out as two sides too, but
// no further apart than the text's own contrast.
constexpr double ringSeparation = 128;

// A word or two of lines in a ring is far shorter than the picture; a banner's panel of
// a colour of its own, with its text, is not.
constexpr int tallestRingedShare = 4;

struct Sides {
    long light = 0;
    long dark = 0;
    int top = 0;
    int bottom = -1;
    long lightContrast = 0;  // the light pixels' distances from the ground, summed
    long darkContrast = 0;
    long lightEdge = 0;  // light pixels with a four-neighbour of ground
    long darkEdge = 0;
};

enum class Keep : unsigned char { both, light, dark };

Keep keptSide(const Sides& sides, int pictureHeight) {
    if ((sides.bottom - sides.top + 1) * tallestRingedShare > pictureHeight)
        return Keep::both;
    const double total = static_cast<double>(sides.light + sides.dark);
    if (sides.light < smallerSideShare * total || sides.dark < smallerSideShare * total)
        return Keep::both;
    const double edges = static_cast<double>(sides.lightEdge + sides.darkEdge);
    const double lightContrast = static_cast<double>(sides.lightContrast) / static_cast<double>(sides.light);
    const double darkContrast = static_cast<double>(sides.darkContrast) / static_cast<double>(sides.dark);
    if (lightContrast + darkContrast < ringSeparation)
        return Keep::both;
    if (static_cast<double>(sides.darkEdge) >= ringEdgeShare * edges && lightContrast >= innerContrastShare * darkContrast)
        return Keep::light;
    if (static_cast<double>(sides.lightEdge) >= ringEdgeShare * edges && darkContrast >= innerContrastShare * lightContrast)
        return Keep::dark;
    return Keep::both;
}

}  // namespace

GroundInk inkAgainstGround(const QImage& gray, const QImage& ground) {
    const int width = gray.width();
    const int height = gray.height();
    const auto distance = [&](int x, int y) { return gray.constScanLine(y)[x] - ground.constScanLine(y)[x]; };
    const auto inShape = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < width && y < height && std::abs(distance(x, y)) >= shapeContrast;
    };

    // Runs of shape pixels row by row, joined eight-connected.
    const ConnectedRuns connected = connectedRuns(width, height, inShape);
    const std::vector<PixelRun>& runs = connected.runs;

    std::vector<Sides> sides(runs.size());
    for (std::size_t i = 0; i < runs.size(); ++i) {
        Sides& shape = sides[static_cast<std::size_t>(connected.shape[i])];
        const PixelRun& run = runs[i];
        shape.top = shape.bottom < 0 ? run.y : std::min(shape.top, run.y);
        shape.bottom = std::max(shape.bottom, run.y);
        for (int x = run.x0; x <= run.x1; ++x) {
            const bool edge =
                !inShape(x - 1, run.y) || !inShape(x + 1, run.y) || !inShape(x, run.y - 1) || !inShape(x, run.y + 1);
            const int d = distance(x, run.y);
            if (d > 0) {
                ++shape.light;
                shape.lightContrast += d;
                shape.lightEdge += edge ? 1 : 0;
            } else {
                ++shape.dark;
                shape.darkContrast -= d;
                shape.darkEdge += edge ? 1 : 0;
            }
        }
    }

    QImage ink(gray.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < height; ++y) {
        const uchar* in = gray.constScanLine(y);
        const uchar* under = ground.constScanLine(y);
        uchar* out = ink.scanLine(y);
        for (int x = 0; x < width; ++x)
            out[x] = static_cast<uchar>(255 - std::min(255, 2 * std::abs(in[x] - under[x])));
    }
    std::vector<Keep> kept(runs.size(), Keep::both);
    int ringed = 0;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        if (connected.shape[i] == static_cast<int>(i)) {
            kept[i] = keptSide(sides[i], height);
            ringed += kept[i] == Keep::both ? 0 : 1;
        }
    }
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const Keep keep = kept[static_cast<std::size_t>(connected.shape[i])];
        if (keep == Keep::both)
            continue;
        const PixelRun& run = runs[i];
        uchar* out = ink.scanLine(run.y);
        for (int x = run.x0; x <= run.x1; ++x) {
            if ((distance(x, run.y) > 0) != (keep == Keep::light))
                out[x] = 255;
        }
    }
    return {ink, ringed};
}

void clearFaintInk(QImage& ink) {
    const int faintest = 255 - 2 * shapeContrast;
    for (int y = 0; y < ink.height(); ++y) {
        uchar* line = ink.scanLine(y);
        for (int x = 0; x < ink.width(); ++x)
            line[x] = line[x] > faintest ? uchar{255} : line[x];
    }
}

}  // namespace ZantrelReading
