#include "reading/RecognizeTextRequest.h"
#include "platform/recognition/ReadingMemory.h"

#include "platform/async/Cancellation.h"
#include "platform/recognition/TesseractEngine.h"
#include "platform/recognition/TesseractLanguages.h"
#include "reading/EngineRereads.h"
#include "reading/LanguageLetters.h"
#include "reading/LineFragments.h"
#include "reading/MonospaceSpacing.h"
#include "reading/PageColumns.h"
#include "reading/PagePreparation.h"
#include "reading/PassRunner.h"
#include "reading/Passes.h"
#include "reading/RecognizedLines.h"

#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

#include <tesseract/baseapi.h>
#include <tesseract/ocrclass.h>
#include <tesseract/resultiterator.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <iterator>
#include <numeric>
#include <memory>
#include <optional>

namespace ZantrelReading {
namespace {

// A band of about this many prepared pixels (two or three lines of a region) keeps one
// engine busy for a useful while: a region of a screen is read on all cores, and small
// pictures in one piece. On a 960 × 320 region of 14 px text this halves the wall time
// of bands of 200 000 pixels.
constexpr double pixelsPerBand = 80'000.0;
// The most a band holds, scaled for the recognizer, however large its page.
constexpr double largestBandPixels = 1'000'000.0;
// Bands up to this wide, scaled for the recognizer, are read on every core at once.
constexpr double widestBandAtFullPace = 4096.0;

struct BandResult {
    std::vector<LineWords> lines;
    std::exception_ptr error;
};

// One band of the page, an area of its pixels, read on one engine. Boxes come back in
// the original picture's pixels.
std::vector<LineWords> readBand(const PreparedPage& page, const PageMeasurements& measured, const QRect& area,
                                const Platform::Recognition::EngineSettings& settings, const QString& whitelist,
                                const QString& blacklist, Platform::Recognition::ComputeDevice device,
                                const PassSwitches& switches, PassTrace* trace, int part,
                                const std::stop_token& stop) {
    Platform::checkCancellation(stop);
    const PreparedPage::Strip strip = page.strip(area);
    const QImage& band = strip.image;

    using Platform::Recognition::EnginePool;
    EnginePool::Lease engine = device == Platform::Recognition::ComputeDevice::cpu
                                   ? EnginePool::fresh(settings)
                                   : EnginePool::shared().acquire(settings, stop);
    tesseract::TessBaseAPI& api = engine->api();
    const BlacklistScope excluded(api, blacklist);
    const bool restricted = !whitelist.isEmpty();
    api.SetPageSegMode(restricted ? tesseract::PSM_SINGLE_LINE : tesseract::PSM_AUTO);
    api.SetVariable("tessedit_char_whitelist", restricted ? whitelist.toUtf8().constData() : "");
    api.SetImage(band.constBits(), band.width(), band.height(), 1, static_cast<int>(band.bytesPerLine()));
    const int resolution = std::max(70, static_cast<int>(std::lround(96 * page.scale)));
    api.SetSourceResolution(resolution);
    tesseract::ETEXT_DESC monitor;
    monitor.cancel = &stopRequested;
    monitor.cancel_this = const_cast<std::stop_token*>(&stop);
    const int status = api.Recognize(&monitor);
    if (restricted) {
        // Engines are lent out again: the next reading gets the whole alphabet.
        api.SetVariable("tessedit_char_whitelist", "");
        api.SetPageSegMode(tesseract::PSM_AUTO);
    }
    Platform::checkCancellation(stop);
    if (status != 0)
        throw Platform::Recognition::RecognitionError("the text recognizer could not read the picture");

    const int pad = strip.padding;
    BandContext context{
        .api = api,
        .monitor = monitor,
        .page = page,
        .strip = strip,
        .band = band,
        .resolution = resolution,
        .threshold = inkThreshold(band),
        .shapes = {},
        .measured = measureBand(measured, page.scale),
        .blacklist = blacklist,
        .known = [&api](const QString& word) { return api.IsValidWord(word.toUtf8().constData()) != 0; },
        .picture = band.rect().adjusted(pad, area.top() == 0 ? pad : -band.height(), -pad,
                                        area.bottom() + 1 == page.image.height() ? -pad : band.height()),
        .lines = collectLines(api),
    };
    context.shapes = inkShapes(band, context.threshold);
    std::vector<PassChange> trail;
    runPasses(restricted ? cellPasses() : bandPasses(), context, switches, stop, trace ? &trail : nullptr);
    std::vector<LineWords> lines = std::move(context.lines);
    if (trace) {
        for (PassChange& change : trail)
            change.box = strip.toOriginal(change.box);
        trace->add(part, std::move(trail));
    }
    Platform::checkCancellation(stop);
    api.Clear();
    for (LineWords& line : lines) {
        line.box = strip.toOriginal(line.box);
        for (WordBox& word : line.words) {
            word.box = strip.toOriginal(word.box);
            for (GlyphBox& glyph : word.glyphs)
                glyph.box = strip.toOriginal(glyph.box);
        }
    }
    return lines;
}

// Each column of the page is cut into bands of its own.
std::vector<QRect> bandsOf(const PreparedPage& page, const std::vector<int>& columnCuts) {
    const QImage& image = page.image;
    const int threads = std::max(1, QThread::idealThreadCount());
    std::vector<QRect> bands;
    for (const QRect& column : columnRegions(image.size(), columnCuts)) {
        const QImage part = column.width() == image.width() ? image : image.copy(column);
        const double pixels = static_cast<double>(column.width()) * column.height() * page.scale * page.scale;
        // A large page is cut finer than the cores need: every band in flight holds the
        // recognizer's copies of itself, and its layout passes grow faster than the band.
        const int most = std::max(2 * threads, static_cast<int>(std::ceil(pixels / largestBandPixels)));
        const int parts = std::clamp(static_cast<int>(pixels / pixelsPerBand), 1, most);
        int top = 0;
        for (const int cut : bandCuts(part, parts)) {
            bands.emplace_back(column.left(), top, column.width(), cut - top);
            top = cut;
        }
        bands.emplace_back(column.left(), top, column.width(), image.height() - top);
    }
    return bands;
}

// How many bands of the page are read at once. The recognizer holds a band's lines whole
// while it reads them, so a band's memory grows with its width: bands wider than a large
// screen are read fewer at a time, keeping a page of any shape to what a square one holds.
int readersFor(const PreparedPage& page, const std::vector<QRect>& bands) {
    const int threads = std::max(1, QThread::idealThreadCount());
    int widest = 1;
    for (const QRect& band : bands)
        widest = std::max(widest, static_cast<int>(std::lround(band.width() * page.scale)));
    const int byWidth = std::max(1, static_cast<int>(static_cast<double>(threads) * widestBandAtFullPace / widest));
    return std::clamp(byWidth, 1, std::min(threads, static_cast<int>(bands.size())));
}

// Bands with more ink hold more text and take longer to read. They start first, so that
// the bands still running at the end are short ones and no core idles long while another
// finishes a long band.
std::vector<std::size_t> mostInkFirst(const QImage& gray, int threshold, const std::vector<QRect>& bands) {
    std::vector<std::size_t> order(bands.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    if (bands.size() < 2)
        return order;
    std::vector<long> ink(bands.size(), 0);
    for (std::size_t i = 0; i < bands.size(); ++i) {
        const QRect& band = bands[i];
        for (int y = band.top(); y <= band.bottom(); ++y) {
            const uchar* line = gray.constScanLine(y) + band.left();
            ink[i] += std::count_if(line, line + band.width(), [&](uchar v) { return v < threshold; });
        }
    }
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return ink[a] > ink[b]; });
    return order;
}

}  // namespace

QThreadPool& recognitionPool() {
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;  // lives for the process, like the engines it feeds
        p->setMaxThreadCount(std::max(2, QThread::idealThreadCount()));
        p->setExpiryTimeout(-1);
        return p;
    }();
    return *pool;
}

Platform::Recognition::ComputeStageDevices RecognizeTextRequest::supportedComputeStageDevices() const {
    return {{Platform::Recognition::ComputeStage::main, {Platform::Recognition::ComputeDevice::sharedEngine, Platform::Recognition::ComputeDevice::cpu}}};
}

void RecognizeTextRequest::setComputeDevice(Platform::Recognition::ComputeDevice device, Platform::Recognition::ComputeStage /*stage*/) { device_ = device; }

RecognizeTextRequest::Result RecognizeTextRequest::perform(const QImage& picture, std::stop_token stop) const {
    Platform::checkCancellation(stop);
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0)
        return {};
    using Platform::Recognition::ReadingMemory;
    const ReadingMemory::Share memory = ReadingMemory::shared().enter(
        ReadingMemory::estimate(std::int64_t{picture.width()} * picture.height()), stop);
    const PreparedPage page = preparePage(picture, recognitionLevel == RecognitionLevel::accurate);
    if (page.image.isNull())
        throw Platform::Recognition::RecognitionError("the picture cannot be converted for recognition");
    const Platform::Recognition::EngineSettings settings{Platform::Recognition::engineLanguages(recognitionLanguages), usesLanguageCorrection};
    const QString foreignLetters = foreignMarkedLetters(recognitionLanguages);

    // One line of a few characters is read whole.
    const PageMeasurements measured = measurePage(page);
    const auto bands =
        characterWhitelist.isEmpty() ? bandsOf(page, measured.columnCuts) : std::vector<QRect>{page.image.rect()};
    const int pageThreshold = inkThreshold(page.image);
    // Bands are taken in that order by as many readers as may run at once.
    const std::vector<std::size_t> order = mostInkFirst(page.image, pageThreshold, bands);
    std::vector<BandResult> results(bands.size());
    std::atomic<std::size_t> next = 0;
    std::vector<QFuture<void>> readers;
    for (int reader = 0; reader < readersFor(page, bands); ++reader) {
        readers.push_back(QtConcurrent::run(&recognitionPool(), [&] {
            for (std::size_t at; (at = next++) < order.size();) {
                const std::size_t band = order[at];
                try {
                    results[band].lines = readBand(page, measured, bands[band], settings, characterWhitelist,
                                                   foreignLetters, device_, passes, trace.get(),
                                                   static_cast<int>(band), stop);
                } catch (...) {
                    results[band].error = std::current_exception();
                }
            }
        }));
    }
    for (QFuture<void>& reader : readers)
        reader.waitForFinished();  // every band ends before `page` does
    Platform::checkCancellation(stop);
    for (const BandResult& result : results) {
        if (result.error)
            std::rethrow_exception(result.error);
    }

    // A list runs across bands; its markers are made alike over the whole picture.
    PageContext context{
        .page = page,
        .threshold = pageThreshold,
        .shapes = inkShapes(page.image, pageThreshold),
        .measured = measured,
        .languages = recognitionLanguages,
        .settings = settings,
        .blacklist = foreignLetters,
        .device = device_,
        .restricted = !characterWhitelist.isEmpty(),
        .stop = stop,
        .lines = {},
    };
    for (BandResult& result : results)
        std::move(result.lines.begin(), result.lines.end(), std::back_inserter(context.lines));
    context.measured.cell = provenCell(context.lines, context.shapes);
    std::vector<PassChange> trail;
    runPasses(pagePasses(), context, passes, stop, trace ? &trail : nullptr);
    if (trace)
        trace->add(static_cast<int>(bands.size()), std::move(trail));
    const std::vector<LineWords> lines = std::move(context.lines);
    const std::optional<double> pageCell = context.measured.cell;

    const QSizeF size = picture.size();
    const QRectF bounds(QPointF(0, 0), size);
    const double minimumHeight = minimumTextHeightFraction * picture.height();
    // The lines that stand on the cells of the page's proven fixed-width font tell the
    // layout so: whole lines of a terminal are too long to show the font by their widths.
    Result observations;
    for (const LineWords& line : lines) {
        const double lineCell = pageCell ? evenCellWidth(spelledAsRead(line)).value_or(0) : 0;
        const bool onCells = lineCell > 0 && std::abs(lineCell - *pageCell) <= sameCellShare * *pageCell;
        const double cellWidth = onCells ? lineCell / size.width() : 0;
        // Words of a fixed-width line stand as many spaces apart as the empty cells between them.
        const std::optional<CellGrid> grid = onCells ? lineGrid(allGlyphBoxes(line), lineCell) : std::nullopt;
        LineWords original{line.box & bounds, {}};
        for (const WordBox& word : line.words)
            original.words.push_back({word.text, (onCells ? boxOnCells(word, lineCell) : word.box) & bounds,
                                      word.confidence, grid ? word.glyphs : std::vector<GlyphBox>{}});
        for (const LineWords& fragment : splitAtWideGaps(original)) {
            if (fragment.box.height() < minimumHeight)
                continue;
            observations.push_back(
                observationFor(fragment, size, grid ? spacesOnCells(fragment.words, *grid) : std::vector<qsizetype>{}));
            observations.back().cellWidth = cellWidth;
        }
    }
    return observations;
}

}  // namespace ZantrelReading
