/*
 * Keeps text readings from reporting a barcode's symbol as words. codeAreas widens each non-empty
 * barcode box by a margin, and the public functions test or act on text against those areas.
 * readsInsideCodes tells whether any reading falls in an area, withCodesBlanked paints each area
 * over in the colour around it, and withoutCodeAreas drops the words that lie in one. Boxes are
 * normalized throughout; only withCodesBlanked maps them to pixels.
 */
#include "text/CodeAreas.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <map>

namespace ZantrelText {
namespace {

using ZantrelReading::RecognizedText;
using ZantrelReading::TextRange;

// The found box is the symbol's own; a reading of its edge modules may stand a little
// past it, inside the quiet zone around it.
constexpr double codeMargin = 0.05;

// Example: a box 0.2 wide and 0.1 high gets a margin of 0.05 × 0.2 = 0.01 on every side, becoming
// 0.22 by 0.12. Because empty boxes are skipped, an empty result means no usable code.
std::vector<QRectF> codeAreas(const BarcodeObservations& codes) {
    std::vector<QRectF> areas;
    for (const auto& code : codes) {
        const QRectF& box = code.boundingBox;
        if (box.isEmpty())
            continue;
        const double margin = codeMargin * std::max(box.width(), box.height());
        areas.push_back(box.adjusted(-margin, -margin, margin, margin));
    }
    return areas;
}

// Only the box's centre counts: a word lying half over an area with its centre outside it is kept.
bool insideAny(const std::vector<QRectF>& areas, const QRectF& box) {
    const QPointF middle = box.center();
    return std::any_of(areas.begin(), areas.end(), [&](const QRectF& area) { return area.contains(middle); });
}

// The reading with only the words outside the areas, each after the white space that
// stood before it; nothing when no word is left.
std::optional<RecognizedText> keptWords(const RecognizedText& text, const std::vector<QRectF>& areas) {
    // The reading keeps its confidence even when words are removed.
    RecognizedText kept{QString(), text.confidence, {}};
    // Holds the end of the last word seen, kept or dropped. For "AB xx CD" with xx dropped, the
    // gap before CD starts after xx, giving "AB CD".
    qsizetype previousEnd = 0;
    for (const RecognizedText::Word& word : text.words) {
        if (!insideAny(areas, word.box)) {
            // No gap comes before the first kept word, so the string never opens with the space of
            // a dropped word.
            if (!kept.string.isEmpty())
                kept.string += text.string.mid(previousEnd, word.range.start - previousEnd);
            const qsizetype start = kept.string.size();
            kept.string += text.string.mid(word.range.start, word.range.length);
            // Ranges are rebased onto the new string; boxes stay as read.
            kept.words.push_back({TextRange{start, word.range.length}, word.box});
        }
        previousEnd = word.range.end();
    }
    if (kept.words.empty())
        return std::nullopt;
    return kept;
}

// The most common colour along the rectangle's outline: the quiet zone's.
QRgb groundAround(const QImage& picture, const QRect& area) {
    // On a tie, max_element returns the first of the largest counts, which in this ordered map is
    // the smallest QRgb value.
    std::map<QRgb, int> counts;
    const auto count = [&](int x, int y) {
        if (picture.rect().contains(x, y))
            ++counts[picture.pixel(x, y)];
    };
    for (int x = area.left(); x <= area.right(); ++x) {
        count(x, area.top());
        count(x, area.bottom());
    }
    for (int y = area.top(); y <= area.bottom(); ++y) {
        count(area.left(), y);
        count(area.right(), y);
    }
    // An outline lying wholly off the picture falls back to white.
    if (counts.empty())
        return qRgb(255, 255, 255);
    return std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
               return a.second < b.second;
           })->first;
}

}  // namespace

bool readsInsideCodes(const TextObservations& observations, const BarcodeObservations& codes) {
    const std::vector<QRectF> areas = codeAreas(codes);
    if (areas.empty())
        return false;
    // A reading with words is judged by its top candidate's word boxes; one without words is
    // judged by its whole box.
    return std::any_of(observations.begin(), observations.end(), [&](const auto& observation) {
        if (observation.candidates.empty() || observation.candidates.front().words.empty())
            return insideAny(areas, observation.boundingBox);
        const auto& words = observation.candidates.front().words;
        return std::any_of(words.begin(), words.end(),
                           [&](const RecognizedText::Word& word) { return insideAny(areas, word.box); });
    });
}

QImage withCodesBlanked(QImage picture, const BarcodeObservations& codes) {
    const std::vector<QRectF> areas = codeAreas(codes);
    if (areas.empty() || picture.isNull())
        return picture;
    const double width = picture.width();
    const double height = picture.height();
    QPainter painter(&picture);
    for (const QRectF& area : areas) {
        // Normalized with the origin at the bottom left.
        const QRect pixels = QRectF(area.left() * width, (1.0 - area.bottom()) * height, area.width() * width,
                                    area.height() * height)
                                 .toAlignedRect()
                                 .adjusted(-1, -1, 1, 1);
        // Areas are painted in turn, so an outline that crosses an earlier fill counts that fill's
        // colour too.
        painter.fillRect(pixels, QColor(groundAround(picture, pixels)));
    }
    return picture;
}

TextObservations withoutCodeAreas(TextObservations observations, const BarcodeObservations& codes) {
    const std::vector<QRectF> areas = codeAreas(codes);
    if (areas.empty())
        return observations;
    TextObservations kept;
    for (auto& observation : observations) {
        // A reading without words is kept or dropped whole, by the centre of its box.
        if (observation.candidates.empty() || observation.candidates.front().words.empty()) {
            if (!insideAny(areas, observation.boundingBox))
                kept.push_back(std::move(observation));
            continue;
        }
        const std::optional<RecognizedText> top = keptWords(observation.candidates.front(), areas);
        // A reading whose every word lies in an area is dropped entirely.
        if (!top)
            continue;
        // Only when some words went are the box and candidates rebuilt; otherwise the observation
        // is kept as is, with all its candidates.
        if (top->words.size() != observation.candidates.front().words.size()) {
            QRectF box = top->words.front().box;
            for (const RecognizedText::Word& word : top->words)
                box = box.united(word.box);
            observation.boundingBox = box;
            // The other candidates read the words that went too.
            observation.candidates = {*top};
        }
        kept.push_back(std::move(observation));
    }
    return kept;
}

}  // namespace ZantrelText
