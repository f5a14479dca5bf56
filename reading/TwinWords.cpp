#include "reading/TwinWords.h"

#include "reading/InkGrid.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <utility>

namespace ZantrelReading {
namespace {

// A run of a word's text and the ink it was read from.
struct Segment {
    std::size_t word = 0;
    qsizetype part = 0;
    QRect ink;
};

// The word's ink as glyph columns, left to right: shapes that overlap across are one
// glyph (an "i" and its dot), and letters that touch stay one column.
std::vector<QRect> glyphColumns(std::vector<const InkShape*> shapes, const QRectF& word) {
    std::erase_if(shapes, [&](const InkShape* shape) {
        return shape->box.height() > 1.5 * word.height() || shape->box.width() > word.width() + 2;
    });
    std::sort(shapes.begin(), shapes.end(),
              [](const InkShape* a, const InkShape* b) { return a->box.left() < b->box.left(); });
    std::vector<QRect> columns;
    for (const InkShape* shape : shapes) {
        if (!columns.empty() && shape->box.left() <= columns.back().right())
            columns.back() = columns.back().united(shape->box);
        else
            columns.push_back(shape->box);
    }
    return columns;
}

// The rows (or columns) of a box whose ink spans nearly all of it, as one run; nothing
// where there is none or they lie apart.
std::optional<std::pair<int, int>> fullRun(const std::vector<int>& counts, int span) {
    std::optional<std::pair<int, int>> run;
    for (int i = 0; i < static_cast<int>(counts.size()); ++i) {
        if (counts[static_cast<std::size_t>(i)] * 5 < span * 4)
            continue;
        if (run && run->second != i - 1)
            return std::nullopt;
        run = run ? std::pair{run->first, i} : std::pair{i, i};
    }
    return run;
}

// Levenshtein's distance, for short words.
int editDistance(const QString& a, const QString& b) {
    std::vector<int> row(static_cast<std::size_t>(b.size()) + 1);
    for (std::size_t j = 0; j < row.size(); ++j)
        row[j] = static_cast<int>(j);
    for (qsizetype i = 1; i <= a.size(); ++i) {
        int diagonal = row[0];
        row[0] = static_cast<int>(i);
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const int above = row[static_cast<std::size_t>(j)];
            row[static_cast<std::size_t>(j)] = std::min({above + 1, row[static_cast<std::size_t>(j - 1)] + 1,
                                                         diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row.back();
}

// The reading most twins share, where it is held at least twice and twice as often as all
// the others together; nothing where they disagree more or are too few.
std::optional<QString> agreedReading(const std::map<QString, int>& votes) {
    const auto most =
        std::max_element(votes.begin(), votes.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    int others = 0;
    for (const auto& [reading, count] : votes)
        others += reading == most->first ? 0 : count;
    if (most->second < 2 || most->second < 2 * others)
        return std::nullopt;
    return most->first;
}

// How many more twins a reading needs to overrule one this many edits from it: a slip of
// one character against two readings, a misread pair of letters ("Cul" for "Ctrl") only
// against three times as many, for the recognizer slips alike on alike ink.
int overrulingShare(int edits) { return edits <= 1 ? 2 : 3; }

// A page holds few words of one size that differ: a new look is compared with this many
// looks of its size at most, which keeps a dense page linear.
constexpr std::size_t looksPerSize = 24;

}  // namespace

bool isPlusInk(const QImage& gray, int threshold, const QRect& box) {
    if (box.width() < 5 || box.height() < 5 || !gray.rect().contains(box))
        return false;
    const double aspect = static_cast<double>(box.width()) / box.height();
    if (aspect < 0.7 || aspect > 1.45)
        return false;
    std::vector<int> rows(static_cast<std::size_t>(box.height()), 0);
    std::vector<int> columns(static_cast<std::size_t>(box.width()), 0);
    for (int y = 0; y < box.height(); ++y) {
        const uchar* line = gray.constScanLine(box.top() + y) + box.left();
        for (int x = 0; x < box.width(); ++x)
            if (line[x] < threshold) {
                ++rows[static_cast<std::size_t>(y)];
                ++columns[static_cast<std::size_t>(x)];
            }
    }
    const auto across = fullRun(rows, box.width());
    const auto down = fullRun(columns, box.height());
    if (!across || !down)
        return false;
    const auto central = [](std::pair<int, int> run, int span) {
        const double middle = (run.first + run.second) / 2.0;
        return run.second - run.first + 1 <= 0.4 * span && middle >= 0.3 * (span - 1) && middle <= 0.7 * (span - 1);
    };
    if (!central(*across, box.height()) || !central(*down, box.width()))
        return false;
    // The corners between the bars hold hardly any ink: a "4" or a "t" has its strokes there.
    int stray = 0;
    for (int y = 0; y < box.height(); ++y) {
        if (y >= across->first - 1 && y <= across->second + 1)
            continue;
        const uchar* line = gray.constScanLine(box.top() + y) + box.left();
        for (int x = 0; x < box.width(); ++x)
            stray += line[x] < threshold && (x < down->first - 1 || x > down->second + 1);
    }
    return stray * 20 <= box.width() * box.height();
}

bool sameInk(const QImage& gray, int threshold, const QRect& a, const QRect& b) {
    if (std::abs(a.width() - b.width()) > 1 || std::abs(a.height() - b.height()) > 1)
        return false;
    const auto at = [&](int x, int y) -> int { return gray.rect().contains(x, y) ? gray.constScanLine(y)[x] : 255; };
    const auto inkNear = [&](int x, int y) {
        for (int ny = y - 1; ny <= y + 1; ++ny)
            for (int nx = x - 1; nx <= x + 1; ++nx)
                if (at(nx, ny) < threshold)
                    return true;
        return false;
    };
    const int width = std::max(a.width(), b.width()) + 2;
    const int height = std::max(a.height(), b.height()) + 2;
    int ground = 0;
    for (const QRect& box : {a, b})
        for (int y = box.top() - 1; y <= box.top() + height - 2; ++y)
            for (int x = box.left() - 1; x <= box.left() + width - 2; ++x)
                ground = std::max(ground, at(x, y));
    // Smoothing, a compressed picture's noise and a glyph placed a fraction of a pixel
    // apart move the ink's edges by a pixel; a letter that differs ("e" for "c", "i" for
    // "l") puts ink where the other has none within a pixel.
    constexpr double alike = 0.5;
    constexpr int mostStray = 1;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            long differ = 0;
            long dark = 0;
            int stray = 0;
            for (int y = -1; y < height - 1 && stray <= mostStray; ++y)
                for (int x = -1; x < width - 1; ++x) {
                    const int p = at(a.left() + x, a.top() + y);
                    const int q = at(b.left() + x + dx, b.top() + y + dy);
                    differ += std::abs(p - q);
                    dark += std::max(0, ground - std::min(p, q));
                    stray += (p < threshold && !inkNear(b.left() + x + dx, b.top() + y + dy)) +
                             (q < threshold && !inkNear(a.left() + x, a.top() + y));
                }
            if (stray <= mostStray && dark > 0 && static_cast<double>(differ) <= alike * static_cast<double>(dark))
                return true;
        }
    return false;
}

std::vector<QString> twinReadings(const std::vector<TableWord>& words, const QImage& gray, int threshold,
                                  const std::vector<InkShape>& shapes) {
    const InkGrid grid(shapes);
    std::vector<QStringList> parts;
    std::vector<Segment> segments;
    for (std::size_t w = 0; w < words.size(); ++w) {
        const TableWord& word = words[w];
        parts.push_back(word.text.split(u'+'));
        // Only the parts of key chords: there the plus signs place each part's ink, and a
        // part is a word of letters that the chords of a page repeat.
        if (parts.back().size() < 2)
            continue;
        const std::vector<QRect> columns = glyphColumns(grid.centredIn(word.box.adjusted(-1, -1, 1, 1)), word.box);
        // The word's parts between its plus signs stand on the ink between the plus signs
        // its ink shows; where the two disagree, neither can be told apart.
        std::vector<std::vector<QRect>> runs(1);
        for (const QRect& column : columns) {
            if (isPlusInk(gray, threshold, column))
                runs.emplace_back();
            else
                runs.back().push_back(column);
        }
        bool aligned = runs.size() == static_cast<std::size_t>(parts.back().size());
        for (std::size_t p = 0; aligned && p < runs.size(); ++p)
            aligned = parts.back()[static_cast<qsizetype>(p)].isEmpty() == runs[p].empty();
        if (!aligned)
            continue;
        for (std::size_t p = 0; p < runs.size(); ++p) {
            const QString& text = parts.back()[static_cast<qsizetype>(p)];
            // A single glyph is the twin glyphs' to settle, and ink a pixel apart cannot
            // tell figures of small print apart ("96" from "98").
            if (runs[p].size() < 2 || text.size() < 3 ||
                !std::all_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); }))
                continue;
            QRect ink;
            for (const QRect& column : runs[p])
                ink = ink.united(column);
            segments.push_back({w, static_cast<qsizetype>(p), ink});
        }
    }

    // Each segment joins the first look of its size it matches, ink for ink.
    std::map<std::pair<int, int>, std::vector<std::size_t>> looksBySize;
    std::vector<std::size_t> firstOfLook;
    std::vector<std::size_t> lookOf(segments.size());
    for (std::size_t s = 0; s < segments.size(); ++s) {
        const QRect& ink = segments[s].ink;
        std::optional<std::size_t> found;
        for (int dh = -1; dh <= 1 && !found; ++dh)
            for (int dw = -1; dw <= 1 && !found; ++dw) {
                const auto size = looksBySize.find({ink.width() + dw, ink.height() + dh});
                if (size == looksBySize.end())
                    continue;
                for (const std::size_t look : size->second)
                    if (sameInk(gray, threshold, segments[firstOfLook[look]].ink, ink)) {
                        found = look;
                        break;
                    }
            }
        if (!found) {
            std::vector<std::size_t>& same = looksBySize[{ink.width(), ink.height()}];
            found = firstOfLook.size();
            firstOfLook.push_back(s);
            if (same.size() < looksPerSize)
                same.push_back(*found);
        }
        lookOf[s] = *found;
    }

    std::vector<std::map<QString, int>> votes(firstOfLook.size());
    const auto textOf = [&](const Segment& segment) -> QString& {
        return parts[segment.word][segment.part];
    };
    for (std::size_t s = 0; s < segments.size(); ++s)
        ++votes[lookOf[s]][textOf(segments[s])];
    std::vector<std::optional<QString>> agreed(votes.size());
    for (std::size_t look = 0; look < votes.size(); ++look)
        agreed[look] = agreedReading(votes[look]);
    for (std::size_t s = 0; s < segments.size(); ++s) {
        const std::optional<QString>& reading = agreed[lookOf[s]];
        QString& text = textOf(segments[s]);
        if (!reading || *reading == text)
            continue;
        const std::map<QString, int>& look = votes[lookOf[s]];
        int others = 0;
        for (const auto& [other, count] : look)
            others += other == *reading ? 0 : count;
        // Ink alike under readings far apart is a match the ink test let through.
        const int edits = editDistance(*reading, text);
        if (2 * edits <= reading->size() && look.at(*reading) >= overrulingShare(edits) * others)
            text = *reading;
    }
    std::vector<QString> readings;
    for (std::size_t w = 0; w < words.size(); ++w)
        readings.push_back(parts[w].join(u'+'));
    return readings;
}

void settleTwinWords(std::vector<LineWords>& lines, const QImage& gray, int threshold,
                     const std::vector<InkShape>& shapes) {
    std::vector<TableWord> words;
    for (const LineWords& line : lines)
        for (const WordBox& word : line.words)
            words.push_back({word.text, word.box});
    const std::vector<QString> readings = twinReadings(words, gray, threshold, shapes);
    auto reading = readings.begin();
    for (LineWords& line : lines)
        for (WordBox& word : line.words)
            word.text = *reading++;
}

}  // namespace ZantrelReading
