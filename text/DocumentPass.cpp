/*
 * Finds the one table the document recognizer sees in a picture and turns its cells into a
 * TableText, kept only when it has enough rows and text. DocumentPassRequests holds the two
 * recognizer calls as functions, and readTable and rereadCell make every request through them; the
 * live ones run on the shared VisionRunner. readTable walks the cells and sends each cell whose
 * transcript FigureCheck flags as an accented figure to rereadCell. FigureCheck then repairs that
 * cell from the candidates. rereadCell crops a grown box around the cell and reads it once for
 * each entry of rereadScales, in order.
 */
#include "text/DocumentPass.h"

#include "text/FigureCheck.h"
#include "text/TableSurroundings.h"
#include "text/TextPieceCharacters.h"
#include "text/TextReader.h"
#include "text/VisionRunner.h"

#include <cmath>

namespace ZantrelText {

namespace {

// The text pass's request reads the picture as the document request's first reading does;
// whether it guesses the language plays no part in the reading.
bool readsAlike(const ReadOptions& options) {
    ZantrelReading::RecognizeTextRequest text = TextReader::textRequest(options);
    const ZantrelReading::RecognizeTextRequest words =
        ZantrelReading::RecognizeDocumentsRequest::wordRequest(options.languages, options.passes);
    // Both fields are copied from the word request so that the comparison below ignores them; any
    // other difference makes the two requests unlike.
    text.automaticallyDetectsLanguage = words.automaticallyDetectsLanguage;
    // Nor whether its passes' changes are recorded.
    text.trace = words.trace;
    return text == words;
}

}  // namespace

DocumentPassRequests DocumentPassRequests::live(const ReadOptions& options,
                                                std::optional<ZantrelReading::RecognizeTextRequest::Result> reading) {
    // A reading made by an unlike request is dropped, so the document request is then made without
    // picture words.
    if (!readsAlike(options))
        reading.reset();
    return {
        [languages = options.languages, passes = options.passes, reading = std::move(reading)](
            QImage image, std::stop_token stop) -> QCoro::Task<DocumentObservations> {
            ZantrelReading::RecognizeDocumentsRequest request;
            request.recognitionLanguages = languages;
            request.passes = passes;
            // The text pass's words are handed on through wordsOf with this picture's size;
            // without a reading, pictureWords keeps its default.
            if (reading)
                request.pictureWords = ZantrelReading::RecognizeDocumentsRequest::wordsOf(*reading, image.size());
            co_return co_await VisionRunner::shared().run(request, std::move(image), stop);
        },
        [](QImage image, ReadOptions options, std::stop_token stop)
            -> QCoro::Task<ZantrelReading::RecognizeTextRequest::Result> {
            const auto request = TextReader::textRequest(options);
            co_return co_await VisionRunner::shared().run(request, std::move(image), stop);
        },
    };
}

namespace TextReader {

namespace {

// Halves away from zero.
int rounded(double value) { return static_cast<int>(std::lround(value)); }

// The smallest rectangle on whole pixel edges that holds the box.
QRect integral(const QRectF& box) {
    // Edges are rounded outward: a box from x 1.2 to 3.5 becomes left 1 and width 3, so the crop
    // never cuts into the box.
    const int left = static_cast<int>(std::floor(box.left()));
    const int top = static_cast<int>(std::floor(box.top()));
    const int right = static_cast<int>(std::ceil(box.right()));
    const int bottom = static_cast<int>(std::ceil(box.bottom()));
    return QRect(QPoint(left, top), QSize(right - left, bottom - top));
}

}  // namespace

QCoro::Task<std::optional<TableText>> readTable(QImage image, double width, double height, ReadOptions options,
                                                QList<TextPiece> pieces, std::stop_token stop) {
    DocumentPassRequests requests = DocumentPassRequests::live(options);
    co_return co_await readTable(std::move(image), width, height, std::move(options), std::move(pieces),
                                 std::move(requests), stop);
}

QCoro::Task<std::optional<TableText>> readTable(QImage image, double width, double height, ReadOptions options,
                                                QList<TextPiece> pieces, DocumentPassRequests requests,
                                                std::stop_token stop) {
    const DocumentObservations observations = co_await requests.documents(image, stop);
    // Only the first observation is looked at, and a picture with no table, or with two or more,
    // gives nothing.
    if (observations.empty() || observations.front().document.tables.size() != 1)
        co_return std::nullopt;
    const ZantrelReading::DocumentTable found = observations.front().document.tables.front();

    QList<TableText::Cell> cells;
    QRectF tableBox;
    for (const auto& row : found.rows) {
        for (const auto& cell : row) {
            // The table's box is the union of all its cells' boxes, which TableSurroundings later
            // uses to place the text around the table.
            tableBox = tableBox.united(pixelBox(cell.content.boundingBox, width, height));
            const QString transcript = cell.content.transcript;
            QString text = transcript;
            if (FigureCheck::isAccentedFigure(transcript)) {
                const QRectF box = pixelBox(cell.content.boundingBox, width, height);
                QStringList candidates;
                try {
                    candidates = co_await rereadCell(image, box, options, requests, stop);
                } catch (...) {
                    // A failed re-read leaves the cell as the recognizer read it.
                    candidates.clear();
                }
                text = FigureCheck::repairedFigure(transcript, candidates);
            }
            cells.append(TableText::Cell{{cell.rowRange.lowerBound, cell.rowRange.upperBound},
                                         {cell.columnRange.lowerBound, cell.columnRange.upperBound}, text});
        }
    }
    const TableText table = TableText::fromCells(cells);

    qsizetype total = 0;
    for (const TextPiece& piece : pieces)
        total += Characters::count(piece.text);
    // With pieces holding 200 characters the threshold is 120, so a table of 119 characters is
    // refused, as is one with a single row.
    const double threshold = tableShare * static_cast<double>(total);
    if (table.isBlank() || table.rows.size() < fewestTableRows ||
        static_cast<double>(table.characterCount()) < threshold)
        co_return std::nullopt;
    co_return TableSurroundings::withTextAround(table, tableBox, pieces);
}

QCoro::Task<QStringList> rereadCell(QImage image, QRectF box, ReadOptions options, std::stop_token stop) {
    co_return co_await rereadCell(std::move(image), box, std::move(options), DocumentPassRequests::live(), stop);
}

QCoro::Task<QStringList> rereadCell(QImage image, QRectF box, ReadOptions options, DocumentPassRequests requests,
                                    std::stop_token stop) {
    // The box is widened by half its height plus 4 pixels on each side and by 4 pixels above and
    // below: a 60 by 20 box at (100, 50) grows to 88 by 28 at (86, 46), before it is clipped to
    // the picture.
    const double side = 0.5 * box.height() + 4;
    const QRectF grown = box.adjusted(-side, -4, side, 4);
    const QRectF clipped = grown.intersected(QRectF(0, 0, image.width(), image.height()));
    if (clipped.isEmpty())
        co_return QStringList{};
    const QRect area = integral(clipped);
    if (area.isEmpty() || !image.rect().contains(area))
        co_return QStringList{};
    const QImage crop = image.copy(area);
    if (crop.isNull())
        co_return QStringList{};

    QStringList candidates;
    for (const double scale : rereadScales) {
        const int w = rounded(scale * crop.width());
        const int h = rounded(scale * crop.height());
        // An empty candidate is still appended so that the list keeps one entry per scale, in the
        // order of rereadScales; a 30 by 15 crop at 0.5 becomes 15 by 8, since 7.5 rounds up.
        if (w <= 0 || h <= 0) {
            candidates.append(QString());
            continue;
        }
        const QImage scaled = crop.convertToFormat(QImage::Format_RGB32)
                                  .scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (scaled.isNull()) {
            candidates.append(QString());
            continue;
        }
        const auto observations = co_await requests.text(scaled, options, stop);
        const ZantrelReading::RecognizedTextObservation* only = nullptr;
        // Observations without candidates are skipped; when exactly one has candidates, its first
        // candidate is this scale's reading, and none or several give an empty string.
        int withCandidate = 0;
        for (const auto& observation : observations) {
            if (observation.candidates.empty())
                continue;
            ++withCandidate;
            only = &observation;
        }
        candidates.append(withCandidate == 1 ? only->candidates.front().string : QString());
    }
    co_return candidates;
}

}  // namespace TextReader
}  // namespace ZantrelText
