/*
 * Reads one picture by starting the text and barcode recognitions together, re-reading with the
 * codes blanked when letters were read inside a code, and dropping what still lies in a code. It
 * then cuts lines into pieces at the vertical rules of a drawn grid, lays them out, and runs the
 * document pass for a table only when the layout or a ruled grid calls for it. ReadPasses::live
 * gives the text and document passes one shared slot holding the latest text reading, which the
 * document pass reuses for the same picture and options. Word-level reading, the shared text
 * request and the normalized-to-pixel box conversion live here too.
 */
#include "text/TextReader.h"

#include "text/CodeAreas.h"
#include "text/DocumentPass.h"
#include "text/VisionRunner.h"

#include "reading/DocumentRequest.h"
#include "reading/TableFinder.h"
#include "reading/TableFinderSteps.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <optional>

namespace ZantrelText {

using ZantrelReading::RecognitionLevel;
using ZantrelReading::RecognizeTextRequest;
using ZantrelReading::TextRange;

namespace {

// The text pass's reading of one picture, kept for the document pass of the same reading.
struct TextPassReading {
    // The picture's QImage cache key, compared later against the image the document pass gets.
    qint64 picture = 0;
    ReadOptions options;
    TextObservations observations;
};

// The slot is written only after the run returns, so a failed or stopped run leaves the previous
// reading in place.
QCoro::Task<TextObservations> readKeeping(std::shared_ptr<std::optional<TextPassReading>> kept, QImage image,
                                          ReadOptions options, std::stop_token stop) {
    // Taken before the image is moved into the runner, which leaves `image` empty.
    const qint64 picture = image.cacheKey();
    TextObservations observations =
        co_await VisionRunner::shared().run(TextReader::textRequest(options), std::move(image), std::move(stop));
    *kept = TextPassReading{picture, std::move(options), observations};
    co_return observations;
}

}  // namespace

ReadPasses ReadPasses::live() {
    // The document request's first reading of the whole picture is the text pass's own.
    auto kept = std::make_shared<std::optional<TextPassReading>>();
    ReadPasses passes;
    passes.text = [kept](QImage image, ReadOptions options, std::stop_token stop) {
        return readKeeping(kept, std::move(image), std::move(options), std::move(stop));
    };
    passes.barcodes = [](QImage image, std::stop_token stop) {
        return TextReader::findCodes(std::move(image), std::move(stop));
    };
    // The kept reading is handed on only when both the cache key and the options match; otherwise
    // the document requests get no reading.
    passes.document = [kept](QImage image, double width, double height, ReadOptions options, QList<TextPiece> pieces,
                             std::stop_token stop) {
        std::optional<TextObservations> reading;
        if (*kept && (*kept)->picture == image.cacheKey() && (*kept)->options == options)
            reading = (*kept)->observations;
        DocumentPassRequests requests = DocumentPassRequests::live(options, std::move(reading));
        return TextReader::readTable(std::move(image), width, height, std::move(options), std::move(pieces),
                                     std::move(requests), std::move(stop));
    };
    return passes;
}

namespace TextReader {

QCoro::Task<Reading> read(QImage image, ReadOptions options, std::stop_token stop) {
    co_return co_await read(std::move(image), std::move(options), ReadPasses::live(), std::move(stop));
}

// Both passes are started before either is awaited, so they run side by side.
QCoro::Task<Reading> read(QImage image, ReadOptions options, ReadPasses passes, std::stop_token stop) {
    const double width = image.width();
    const double height = image.height();
    // The barcode pass has a stop of its own: a failed text pass ends it.
    std::stop_source barcodeStop;
    // A caller's stop reaches the barcode pass through this callback; `barcodeStop` can also be
    // stopped alone when the text pass fails.
    const std::stop_callback forwardStop(stop, [&barcodeStop] { barcodeStop.request_stop(); });

    QCoro::Task<TextObservations> textPass = passes.text(image, options, stop);
    QCoro::Task<BarcodeObservations> barcodePass = passes.barcodes(image, barcodeStop.get_token());

    TextObservations textObservations;
    std::exception_ptr textError;
    try {
        textObservations = co_await textPass;
    } catch (...) {
        textError = std::current_exception();
    }
    // The barcode pass is stopped and awaited so that it has ended before the text error leaves
    // this coroutine.
    if (textError) {
        barcodeStop.request_stop();
        try {
            co_await barcodePass;
        } catch (...) {
            // The text pass's error is the one reported.
        }
        std::rethrow_exception(textError);
    }
    // A barcode failure is thrown from here only after the text pass has succeeded.
    const BarcodeObservations barcodeObservations = co_await barcodePass;
    // Codes are rare: only a picture whose code was read as letters is read again,
    // without it. What is left inside a code after that goes too.
    if (readsInsideCodes(textObservations, barcodeObservations))
        textObservations = co_await passes.text(withCodesBlanked(image, barcodeObservations), options, stop);
    const TextObservations outsideCodes = withoutCodeAreas(std::move(textObservations), barcodeObservations);
    const ZantrelReading::Rulings rulings = ZantrelReading::TableFinder::findRulings(image);
    // Only a grid's rules part a line into cells: a gradient's or a button's edges pass for
    // rules too.
    const std::vector<ZantrelReading::Rule> cellBorders =
        ZantrelReading::TableFinder::detail::drawsAGrid(rulings) ? rulings.vertical : std::vector<ZantrelReading::Rule>{};
    // With no grid, `cellBorders` is empty, so no line is cut and each observation becomes one
    // piece.
    const QList<TextPiece> pieces = textPieces(outsideCodes, width, height, cellBorders);
    // Codes are taken from the barcode observations of the first pass; a re-read of the text does
    // not change them.
    QList<FoundCode> codes = foundCodes(barcodeObservations, width, height);

    TextLayout layout(pieces);
    std::optional<TableText> table;
    // The document pass runs only with `options.tables` on, and then only when the layout has
    // enough tabbed rows or the words stand in a ruled grid.
    if (options.tables &&
        (looksTabular(layout) ||
         standsInRuledGrid(outsideCodes, rulings, width, height)))
        table = co_await passes.document(image, width, height, options, pieces, stop);

    // Deduplicated at the end; the first code of each payload wins.
    codes = uniqueCodes(codes);
    co_return Reading{std::move(layout), std::move(table), std::move(codes)};
}

QCoro::Task<QList<QList<TextPiece>>> readWords(QImage image, QStringList languages, std::stop_token stop) {
    RecognizeTextRequest request;
    request.recognitionLevel = RecognitionLevel::accurate;
    request.usesLanguageCorrection = true;
    // Languages are detected automatically only when the caller names none.
    request.automaticallyDetectsLanguage = languages.isEmpty();
    request.minimumTextHeightFraction = 0.0;
    request.recognitionLanguages = languages;
    const double width = image.width();
    const double height = image.height();
    const TextObservations observations = co_await VisionRunner::shared().run(request, std::move(image), stop);
    co_return wordLines(observations, width, height);
}

// Each line's top candidate is split at whitespace runs; for example "ab  cd" gives ranges {0,2}
// and {4,2}. A word whose box the candidate cannot give takes the whole observation's box.
QList<QList<TextPiece>> wordLines(const TextObservations& observations, double width, double height) {
    QList<QList<TextPiece>> lines;
    for (const auto& observation : observations) {
        const auto top = observation.topCandidates(1);
        // Observations with no candidate or an empty string add no line, so every line has at
        // least one word and `front()` below is valid.
        if (top.empty() || top.front().string.isEmpty())
            continue;
        const auto& candidate = top.front();
        const QString& string = candidate.string;
        QList<TextPiece> words;
        qsizetype i = 0;
        while (i < string.size()) {
            if (string[i].isSpace()) {
                ++i;
                continue;
            }
            const qsizetype start = i;
            while (i < string.size() && !string[i].isSpace())
                ++i;
            const TextRange range{start, i - start};
            const QRectF normalized = candidate.boundingBox(range).value_or(observation.boundingBox);
            words.append({string.mid(start, i - start), pixelBox(normalized, width, height)});
        }
        if (!words.isEmpty())
            lines.append(words);
    }
    // Ordered by the first word's top; stable, so lines at the same height keep the recognizer's
    // order.
    std::stable_sort(lines.begin(), lines.end(), [](const QList<TextPiece>& a, const QList<TextPiece>& b) {
        return a.front().box.top() < b.front().box.top();
    });
    return lines;
}

RecognizeTextRequest textRequest(const ReadOptions& options) {
    RecognizeTextRequest request;
    request.recognitionLevel = RecognitionLevel::accurate;
    request.usesLanguageCorrection = options.correction;
    request.automaticallyDetectsLanguage = options.detectLanguage;
    request.minimumTextHeightFraction = 0.0;
    // With no languages the request keeps its own default list.
    if (!options.languages.isEmpty())
        request.recognitionLanguages = options.languages;
    request.passes = options.passes;
    request.trace = options.trace;
    return request;
}

QList<TextPiece> textPieces(const TextObservations& observations, double width, double height,
                            const std::vector<ZantrelReading::Rule>& verticalRules) {
    QList<TextPiece> pieces;
    for (const auto& observation : observations) {
        const auto top = observation.topCandidates(1);
        if (top.empty())
            continue;
        const auto& text = top.front();
        const QRectF box = pixelBox(observation.boundingBox, width, height);
        // The normalized cell width scaled by the picture's width; 0 stays 0 for observations
        // without a proven fixed-width font.
        const double cell = observation.cellWidth * width;
        // A rule drawn down through the line between two of its words and rows beyond it
        // parts them: the line is a row of a ruled table, its words its cells. The ground
        // between the letters of a coloured patch passes for short rules.
        const auto ruledBetween = [&](const QRectF& before, const QRectF& after) {
            return std::any_of(verticalRules.begin(), verticalRules.end(), [&](const ZantrelReading::Rule& rule) {
                return rule.length() >= 3 * box.height() && rule.start <= box.center().y() &&
                       rule.end >= box.center().y() && rule.position > before.right() && rule.position < after.left();
            });
        };
        qsizetype from = 0;
        QRectF span;
        QRectF last;
        for (std::size_t i = 0; i < text.words.size(); ++i) {
            const QRectF word = pixelBox(text.words[i].box, width, height);
            if (i > 0 && ruledBetween(last, word)) {
                // The cut falls at the start of the word's range in the string, and the text
                // before it is trimmed; each piece keeps the line's top and height.
                const qsizetype cut = text.words[i].range.start;
                pieces.append({text.string.mid(from, cut - from).trimmed(),
                               QRectF(span.left(), box.top(), span.width(), box.height()), cell});
                from = cut;
                // Reset so the next piece's span starts from its first word.
                span = QRectF();
            }
            span = span.isNull() ? word : span.united(word);
            last = word;
        }
        // An uncut line keeps its untrimmed string and the observation's full box; the last piece
        // of a cut line reaches the line's right edge.
        if (from == 0)
            pieces.append({text.string, box, cell});
        else
            pieces.append({text.string.mid(from).trimmed(),
                           QRectF(span.left(), box.top(), box.right() - span.left(), box.height()), cell});
    }
    return pieces;
}

bool looksTabular(const TextLayout& layout) {
    int tabbed = 0;
    for (const auto& block : layout.blocks)
        for (const auto& row : block.rows)
            tabbed += row.tabbed ? 1 : 0;
    // Counts tabbed rows across all blocks and needs at least three.
    return tabbed > 2;
}

bool standsInRuledGrid(const TextObservations& observations, const ZantrelReading::Rulings& rulings, double width,
                       double height) {
    namespace Steps = ZantrelReading::TableFinder::detail;
    // Only observations without a cell width count, so fixed-width text cannot make a grid here.
    TextObservations proportional;
    for (const auto& observation : observations)
        if (observation.cellWidth <= 0)
            proportional.push_back(observation);
    const QSizeF size(width, height);
    const auto words = ZantrelReading::RecognizeDocumentsRequest::wordsOf(proportional, size);
    // Rulings that are the strokes of the words' own glyphs are removed before the grid test.
    const ZantrelReading::Rulings drawn = Steps::withoutGlyphStrokes(rulings, words);
    if (!Steps::drawsAGrid(drawn))
        return false;
    std::vector<const ZantrelReading::TableWord*> usable;
    for (const auto& word : words)
        usable.push_back(&word);
    std::vector<const ZantrelReading::TableWord*> remaining;
    const auto tables = Steps::ruledTables(usable, drawn, size, remaining);
    // True when some ruled table has three or more rows and at least one row of two or more cells.
    return std::any_of(tables.begin(), tables.end(), [](const auto& table) {
        return table.rows.size() >= 3 && std::any_of(table.rows.begin(), table.rows.end(),
                                                     [](const auto& row) { return row.size() >= 2; });
    });
}

// The y axis is flipped. For example, the normalized box (0.1, 0.2, 0.3, 0.4) in a 1000 × 500
// picture has a bottom of 0.6, so its top is (1 − 0.6) × 500 = 200, giving the box (100, 200, 300,
// 200).
QRectF pixelBox(const QRectF& normalized, double width, double height) {
    return {normalized.left() * width, (1.0 - normalized.bottom()) * height, normalized.width() * width,
            normalized.height() * height};
}

}  // namespace TextReader
}  // namespace ZantrelText
