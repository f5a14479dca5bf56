#pragma once

// The reader's correction passes, in the order they run. Band passes run on each band as
// soon as the engine has read it, in the band's prepared pixels; page passes run once the
// bands are put together, in the picture's pixels.

#include "platform/recognition/ComputeDevices.h"
#include "platform/recognition/TesseractEngine.h"
#include "reading/LineFragments.h"
#include "reading/PageMeasurements.h"
#include "reading/PagePreparation.h"

#include <QRect>
#include <QString>
#include <QStringList>

#include <span>
#include <stop_token>
#include <string_view>
#include <vector>

namespace tesseract {
class TessBaseAPI;
class ETEXT_DESC;
}  // namespace tesseract

namespace ZantrelReading {

// What a pass looks at to decide.
enum class PassStage { page, band, line, word, glyph };

std::string_view stageName(PassStage stage);

template <typename Context>
struct Pass {
    // Short and stable: the bench switches passes off by it.
    std::string_view name;
    PassStage stage;
    std::string_view purpose;
    void (*run)(Context&);
};

// One band of the page as the engine read it.
struct BandContext {
    tesseract::TessBaseAPI& api;
    tesseract::ETEXT_DESC& monitor;
    const PreparedPage& page;
    const PreparedPage::Strip& strip;
    // The strip's picture, set as the engine's.
    const QImage& band;
    int resolution = 0;
    // Darker than this is ink.
    int threshold = 0;
    std::vector<InkShape> shapes;
    // In the band's pixels.
    PageMeasurements measured;
    // Letters none of the reader's languages write.
    QString blacklist;
    KnownWord known;
    // The picture's own rows in the band; a cut between bands runs along blank rows.
    QRect picture;
    std::vector<LineWords> lines;
};

// The whole page, its bands' lines put together.
struct PageContext {
    const PreparedPage& page;
    int threshold = 0;
    std::vector<InkShape> shapes;
    // In the picture's pixels, of the lines as the bands read them.
    PageMeasurements measured;
    QStringList languages;
    const Platform::Recognition::EngineSettings& settings;
    QString blacklist;
    Platform::Recognition::ComputeDevice device;
    // A table cell read again with a few characters only: no glyph is read again alone.
    bool restricted = false;
    std::stop_token stop;
    std::vector<LineWords> lines;
};

// Each band read in full.
std::span<const Pass<BandContext>> bandPasses();
// Each band read again as one line of a few characters (a table cell).
std::span<const Pass<BandContext>> cellPasses();
std::span<const Pass<PageContext>> pagePasses();

// Whether a pass of any table has this name.
bool isPassName(std::string_view name);

}  // namespace ZantrelReading
