#include "reading/LeadingSigns.h"

#include "reading/BoxGrid.h"
#include "reading/InkGrid.h"
#include "reading/Median.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace ZantrelReading {

namespace {

bool inkAt(const QImage& gray, int threshold, int x, int y) {
    return x >= 0 && y >= 0 && x < gray.width() && y < gray.height() && gray.constScanLine(y)[x] < threshold;
}

// A solid bar no longer than a letter, across the middle of the line's letters: a
// hyphen's place, not an underscore's on the baseline nor a rule's.
bool isDash(const InkShape& shape, double top, double bottom, double glyph) {
    const QRect& box = shape.box;
    const double height = bottom - top;
    const double middle = box.top() + box.height() / 2.0;
    return box.height() <= std::max(2.0, 0.3 * glyph) && box.width() >= 1.5 * box.height() &&
           box.width() >= 0.25 * glyph && box.width() <= 1.5 * glyph &&
           shape.ink >= 0.7 * box.width() * box.height() && middle >= top + 0.3 * height &&
           middle <= bottom - 0.15 * height;
}

// Two bars crossing at their middles, with ground in the corners between them.
bool isPlus(const QImage& gray, int threshold, const InkShape& shape, double glyph) {
    const QRect& box = shape.box;
    if (box.width() < 0.4 * glyph || box.height() < 0.4 * glyph || box.width() > 1.3 * glyph ||
        box.height() > 1.3 * glyph || box.width() > 1.6 * box.height() || box.height() > 1.6 * box.width())
        return false;
    const int cx = box.left() + box.width() / 2;
    const int cy = box.top() + box.height() / 2;
    int across = 0;
    for (int x = box.left(); x <= box.right(); ++x)
        across += inkAt(gray, threshold, x, cy) || inkAt(gray, threshold, x, cy - 1) || inkAt(gray, threshold, x, cy + 1);
    int down = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        down += inkAt(gray, threshold, cx, y) || inkAt(gray, threshold, cx - 1, y) || inkAt(gray, threshold, cx + 1, y);
    const int qx = std::max(1, box.width() / 4);
    const int qy = std::max(1, box.height() / 4);
    for (const QPoint corner : {QPoint(box.left(), box.top()), QPoint(box.right() - qx + 1, box.top()),
                                QPoint(box.left(), box.bottom() - qy + 1),
                                QPoint(box.right() - qx + 1, box.bottom() - qy + 1)})
        for (int y = corner.y(); y < corner.y() + qy; ++y)
            for (int x = corner.x(); x < corner.x() + qx; ++x)
                if (inkAt(gray, threshold, x, y))
                    return false;
    return across >= 0.8 * box.width() && down >= 0.8 * box.height();
}

struct LeftSign {
    std::size_t line = 0;
    QString text;
    QRect box;
};

bool startsWithSign(const QString& text) { return text.startsWith(u'-') || text.startsWith(u'+'); }

// The top and bottom of the line's words, the median over them: a lone "=" or ":" is
// boxed on its ink alone, so words of letters set the span where the line has any.
std::pair<double, double> letterSpan(const LineWords& line) {
    std::vector<double> tops;
    std::vector<double> bottoms;
    for (const bool anyWord : {false, true}) {
        for (const WordBox& word : line.words) {
            if (anyWord || word.text.trimmed().size() > 1) {
                tops.push_back(word.box.top());
                bottoms.push_back(word.box.bottom());
            }
        }
        if (!tops.empty())
            break;
    }
    return {medianOf(tops), medianOf(bottoms)};
}

}  // namespace

void restoreLeadingSigns(std::vector<LineWords>& lines, const QImage& gray, int threshold,
                         const std::vector<InkShape>& shapes, double glyph) {
    if (gray.isNull() || !(glyph > 0))
        return;
    // The lines' words and the shapes, filed by where they lie: each line looks at what
    // stands in the gap before it only.
    std::vector<std::pair<std::size_t, QRectF>> words;
    BoxGrid wordGrid(glyph);
    for (std::size_t i = 0; i < lines.size(); ++i)
        for (const WordBox& word : lines[i].words) {
            // A word box of no width still stands where its edges are.
            wordGrid.insert(static_cast<int>(words.size()), word.box.normalized().adjusted(-1, -1, 1, 1).toAlignedRect());
            words.emplace_back(i, word.box);
        }
    const InkGrid ink(shapes);
    std::vector<LeftSign> found;
    // Where lines start with a sign the recognizer did read ("+", "---", "-rw").
    std::vector<double> readSigns;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const LineWords& line = lines[i];
        if (line.words.empty())
            continue;
        const WordBox& first = line.words.front();
        if (startsWithSign(first.text.trimmed())) {
            readSigns.push_back(first.box.left());
            continue;
        }
        const auto [top, bottom] = letterSpan(line);
        const double start = first.box.left();
        // The sign's column lies a few cells left of the text, with nothing between them.
        // The first letter's ink may start a pixel left of its word's box: it is no mark
        // of its own.
        const double reach = start - 12 * glyph;
        auto level = [&](const QRectF& box) { return box.center().y() >= top && box.center().y() <= bottom; };
        auto inGap = [&](const QRectF& box) { return box.right() >= reach && box.center().x() < start; };
        // Whatever is level with the text and in the gap has a pixel in this area.
        const QRectF gap = QRectF(QPointF(reach, top), QPointF(start, bottom)).normalized().adjusted(-1, -1, 1, 1);
        const std::vector<int> nearWords = wordGrid.near(gap.toAlignedRect());
        const bool wordBetween = std::any_of(nearWords.begin(), nearWords.end(), [&](int id) {
            const auto& [owner, box] = words[static_cast<std::size_t>(id)];
            return owner != i && level(box) && inGap(box);
        });
        if (wordBetween)
            continue;
        const InkShape* lone = nullptr;
        int count = 0;
        for (const InkShape* shape : ink.around(gap)) {
            const QRectF box(shape->box);
            if (!level(box) || !inGap(box))
                continue;
            ++count;
            lone = shape;
        }
        if (count != 1 || lone->box.left() < reach || lone->box.right() > start - 0.3 * glyph)
            continue;
        if (isDash(*lone, top, bottom, glyph))
            found.push_back({i, QStringLiteral("-"), lone->box});
        else if (isPlus(gray, threshold, *lone, glyph))
            found.push_back({i, QStringLiteral("+"), lone->box});
    }
    // One mark before one line may be anything; a column of them is a block's signs. A
    // column of nothing but pluses may be a list's filled marks (a mail list's unread dots
    // are as few pixels as a small plus): a sign the recognizer read, or a dash, vouches.
    for (const LeftSign& sign : found) {
        const double x = sign.box.left();
        const auto near = [&](double other) { return std::abs(other - x) <= 0.5 * glyph; };
        const bool column = std::any_of(readSigns.begin(), readSigns.end(), near) ||
                            std::any_of(found.begin(), found.end(), [&](const LeftSign& other) {
                                return &other != &sign && near(other.box.left()) &&
                                       (sign.text == u"-" || other.text == u"-");
                            });
        if (!column)
            continue;
        LineWords& line = lines[sign.line];
        const QRectF box(sign.box);
        line.words.insert(line.words.begin(), WordBox{sign.text, box, 1.0f, {GlyphBox{sign.text, box}}});
        line.box = line.box.united(box);
    }
}

}  // namespace ZantrelReading
