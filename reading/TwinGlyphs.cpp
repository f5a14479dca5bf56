#include "reading/TwinGlyphs.h"

#include "reading/GlyphInk.h"

#include <algorithm>

namespace ZantrelReading {
namespace {

struct Glyph {
    WordBox* word;
    qsizetype at;
    QRect ink;
};

// Each shape of the line goes to the glyph whose box holds its middle; a glyph's ink is the
// union of its shapes. Only words still spelled as read have glyph boxes that fit them, and
// only where each box holds its own ink.
// Shapes and glyphs are both walked left to right, once.
std::vector<Glyph> lineGlyphs(LineWords& line, std::vector<const InkShape*> shapes) {
    const auto middle = [](const InkShape* shape) { return QRectF(shape->box).center(); };
    std::sort(shapes.begin(), shapes.end(),
              [&](const InkShape* a, const InkShape* b) { return middle(a).x() < middle(b).x(); });
    std::vector<Glyph> glyphs;
    for (WordBox& word : line.words) {
        if (word.glyphs.size() != static_cast<std::size_t>(word.text.size()))
            continue;
        bool spelled = true;
        for (qsizetype i = 0; i < word.text.size(); ++i)
            spelled = spelled && word.glyphs[static_cast<std::size_t>(i)].text == QString(word.text[i]);
        if (!spelled)
            continue;
        const QRectF around = word.box.adjusted(-1, -1, 1, 1);
        auto shape = std::lower_bound(shapes.begin(), shapes.end(), around.left(),
                                      [&](const InkShape* s, double x) { return middle(s).x() < x; });
        qsizetype at = 0;
        std::vector<QRect> inks(word.glyphs.size());
        for (; shape != shapes.end() && middle(*shape).x() <= around.right(); ++shape) {
            const QPointF centre = middle(*shape);
            if (!around.contains(centre))
                continue;
            while (at < word.text.size() && centre.x() > word.glyphs[static_cast<std::size_t>(at)].box.right())
                ++at;
            if (at < word.text.size() && centre.x() >= word.glyphs[static_cast<std::size_t>(at)].box.left())
                inks[static_cast<std::size_t>(at)] = inks[static_cast<std::size_t>(at)].united((*shape)->box);
        }
        // Boxes that straddle their neighbours' ink leave a glyph bare or another too wide:
        // such a word's glyphs cannot be told one from another.
        bool fits = true;
        for (qsizetype i = 0; i < word.text.size(); ++i) {
            const QRect& ink = inks[static_cast<std::size_t>(i)];
            const QRectF box = word.glyphs[static_cast<std::size_t>(i)].box.adjusted(-1, 0, 1, 0);
            fits = fits && !ink.isEmpty() && ink.left() >= box.left() && ink.right() <= box.right();
        }
        if (!fits)
            continue;
        for (qsizetype i = 0; i < word.text.size(); ++i)
            glyphs.push_back({&word, i, inks[static_cast<std::size_t>(i)]});
    }
    return glyphs;
}

// The row most of the line's glyphs end on.
std::optional<int> baselineOf(const std::vector<Glyph>& glyphs) {
    std::map<int, int> feet;
    for (const Glyph& glyph : glyphs)
        ++feet[glyph.ink.bottom()];
    const auto most = std::max_element(feet.begin(), feet.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    if (most == feet.end() || most->second * 3 < static_cast<int>(glyphs.size()))
        return std::nullopt;
    return most->first;
}

struct Seen {
    Glyph glyph;
    int baseline;
};

// Whether the glyphs are drawn without smoothing: within each glyph's box hardly a pixel
// lies between its ink and its ground. A smoothed proportional face draws an "I" and an
// "l" as the same bar once cut at the threshold; a bitmap face tells every character apart.
bool twoLevel(const QImage& gray, const std::vector<Seen>& glyphs) {
    long between = 0;
    long all = 0;
    for (const Seen& seen : glyphs) {
        const QRect& box = seen.glyph.ink;
        int ink = 255;
        int ground = 0;
        for (int y = box.top(); y <= box.bottom(); ++y) {
            const uchar* row = gray.constScanLine(y);
            const auto [low, high] = std::minmax_element(row + box.left(), row + box.right() + 1);
            ink = std::min<int>(ink, *low);
            ground = std::max<int>(ground, *high);
        }
        const int quarter = (ground - ink) / 4;
        for (int y = box.top(); y <= box.bottom(); ++y) {
            const uchar* row = gray.constScanLine(y);
            between += std::count_if(row + box.left(), row + box.right() + 1,
                                     [&](uchar v) { return v > ink + quarter && v < ground - quarter; });
        }
        all += static_cast<long>(box.width()) * box.height();
    }
    constexpr double smoothed = 0.03;
    return all > 0 && static_cast<double>(between) < smoothed * static_cast<double>(all);
}

}  // namespace

std::optional<InkPattern> inkPattern(const QImage& gray, int threshold, const QRect& box, int baseline, int levels) {
    if (box.isEmpty() || !gray.rect().contains(box))
        return std::nullopt;
    InkPattern pattern{box.width(), box.height(), box.bottom() - baseline, {}};
    pattern.ink.reserve(static_cast<std::size_t>(box.width() * box.height()));
    // With four levels, two each side of the threshold, a smoothed face's edges count too:
    // small glyphs that share their darkest pixels ("n" and "w") stay apart.
    const int ground = (threshold + 255) / 2;
    const bool fine = levels > 2;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        const uchar* row = gray.constScanLine(y);
        for (int x = box.left(); x <= box.right(); ++x) {
            const int v = row[x];
            pattern.ink.push_back(static_cast<uchar>(!fine ? (v < threshold ? 0 : 3)
                                                     : v < threshold / 2 ? 0 : v < threshold ? 1 : v < ground ? 2 : 3));
        }
    }
    return pattern;
}

std::optional<QChar> TwinVotes::agreed(const InkPattern& pattern) const {
    const auto found = votes_.find(pattern);
    if (found == votes_.end())
        return std::nullopt;
    const auto most = std::max_element(found->second.begin(), found->second.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    int others = 0;
    for (const auto& [read, count] : found->second)
        others += read == most->first ? 0 : count;
    if (most->second < 2 || most->second < 3 * others)
        return std::nullopt;
    return most->first;
}

void settleTwinGlyphs(std::vector<LineWords>& lines, const QImage& gray, int threshold,
                      const std::vector<InkShape>& shapes, bool fixedWidth) {
    const ShapeRows rows(shapes);
    std::vector<Seen> seen;
    for (LineWords& line : lines) {
        const std::vector<Glyph> glyphs = lineGlyphs(line, rows.across(line.box.top(), line.box.bottom()));
        if (const std::optional<int> baseline = baselineOf(glyphs))
            for (const Glyph& glyph : glyphs)
                seen.push_back({glyph, *baseline});
    }
    // A bitmap face's pixels are ink or ground; a smoothed one is told by its grays as well.
    const bool crisp = twoLevel(gray, seen);
    if (!crisp && !fixedWidth)
        return;
    const int levels = crisp ? 2 : 4;
    std::vector<std::pair<const Seen*, InkPattern>> patterns;
    TwinVotes votes;
    for (const Seen& glyph : seen)
        if (std::optional<InkPattern> pattern = inkPattern(gray, threshold, glyph.glyph.ink, glyph.baseline, levels)) {
            votes.add(*pattern, glyph.glyph.word->text[glyph.glyph.at]);
            patterns.emplace_back(&glyph, std::move(*pattern));
        }
    for (const auto& [doubt, pattern] : patterns) {
        const std::optional<QChar> agreed = votes.agreed(pattern);
        QString& text = doubt->glyph.word->text;
        if (!agreed || *agreed == text[doubt->glyph.at])
            continue;
        // Pixels that match ink for ink are the same character whatever the recognizer
        // weighed; a smoothed face's four levels are not that sure.
        const std::vector<Platform::Recognition::SymbolChoice>& choices =
            doubt->glyph.word->glyphs[static_cast<std::size_t>(doubt->glyph.at)].choices;
        if (!crisp && std::none_of(choices.begin(), choices.end(),
                         [&](const auto& choice) { return choice.text == QString(*agreed); }))
            continue;
        text[doubt->glyph.at] = *agreed;
    }
}

}  // namespace ZantrelReading
