#include "reading/BowlMouths.h"

#include "reading/CharacterShapes.h"
#include "reading/GlyphInk.h"
#include "reading/Median.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace ZantrelReading {
namespace {

// A glyph read this surely, in a word of this many letters, shows the page's letter: a short
// word ("pes" for "pcs") gives the recognizer's model no letters around to check it by.
constexpr float sureConfidence = 0.8f;
constexpr qsizetype sureLetters = 4;

// The sure glyphs compared with one in doubt are about as tall as it.
constexpr double heightTolerance = 0.15;

bool isBowl(QChar c) { return c == u'c' || c == u'e'; }

bool weighed(const GlyphBox& glyph, QChar other) {
    return std::any_of(glyph.choices.begin(), glyph.choices.end(), [&](const Platform::Recognition::SymbolChoice& choice) {
        return choice.text.size() == 1 && choice.text.front() == other;
    });
}

// Whether the character at `at` stands between letters or the word's ends: beside a figure it
// is a hex digit or a code's, where "c" and "e" both stand and no font's letters decide.
bool amongLetters(const QString& text, qsizetype at) {
    const auto letterOrEnd = [&](qsizetype i) { return i < 0 || i >= text.size() || text[i].isLetter(); };
    return letterOrEnd(at - 1) && letterOrEnd(at + 1);
}

struct Mouth {
    double top = 0;
    int height = 0;
};

struct Doubt {
    WordBox* word = nullptr;
    qsizetype at = 0;
    Mouth mouth;
};

// The sure glyphs of one letter, and their median opening by height, each height measured
// once: a page of many glyphs in doubt goes over its sure glyphs once per height only.
class SureMouths {
public:
    void add(const Mouth& mouth) { mouths_.push_back(mouth); }
    std::optional<double> typicalTop(int height) const {
        const auto known = typical_.find(height);
        if (known != typical_.end())
            return known->second;
        std::vector<double> tops;
        for (const Mouth& mouth : mouths_)
            if (std::abs(mouth.height - height) <= heightTolerance * height)
                tops.push_back(mouth.top);
        return typical_[height] = tops.empty() ? std::nullopt : std::optional(medianOf(std::move(tops)));
    }

private:
    std::vector<Mouth> mouths_;
    mutable std::map<int, std::optional<double>> typical_;
};

}  // namespace

std::optional<double> mouthTop(const QImage& gray, int threshold, const QRect& glyph) {
    if (glyph.height() < 6 || glyph.width() < 3 || !gray.rect().contains(glyph))
        return std::nullopt;
    const int right = glyph.left() + (glyph.width() * 3 + 4) / 5;
    const auto inkAt = [&](int x, int y) { return gray.constScanLine(y)[x] < threshold; };
    const auto openRow = [&](int y) {
        for (int x = right; x <= glyph.right(); ++x)
            if (inkAt(x, y))
                return false;
        return true;
    };
    // A box that starts open is a cut through a neighbour, not a bowl's arc.
    if (openRow(glyph.top()))
        return std::nullopt;
    for (int y = glyph.top() + 1; y <= glyph.bottom(); ++y)
        if (openRow(y))
            return static_cast<double>(y - glyph.top()) / glyph.height();
    return std::nullopt;
}

void settleBowlMouths(std::vector<LineWords>& lines, const PreparedPage& page, int threshold) {
    SureMouths sureC;
    SureMouths sureE;
    std::vector<Doubt> doubts;
    const auto hasBowl = [](const WordBox& word) { return std::any_of(word.text.begin(), word.text.end(), isBowl); };
    for (LineWords& line : lines) {
        const QRect area = line.box.toAlignedRect() & page.image.rect();
        if (area.isEmpty() || std::none_of(line.words.begin(), line.words.end(), hasBowl))
            continue;
        // Each line is measured at the scale the recognizer read it at, where a small
        // glyph's opening spans rows enough to be placed.
        const PreparedPage::Strip strip = page.strip(area);
        const std::vector<InkShape> shapes = inkShapes(strip.image, threshold);
        const auto toStrip = [&](const QRectF& box) {
            return QRectF((box.x() - strip.left) * strip.scaleX + strip.padding,
                          (box.y() - strip.top) * strip.scaleY + strip.padding, box.width() * strip.scaleX,
                          box.height() * strip.scaleY);
        };
        for (WordBox& word : line.words) {
            if (!hasBowl(word) || !glyphsSpell(word) || word.glyphs.size() != static_cast<std::size_t>(word.text.size()))
                continue;
            WordBox scaled = word;
            scaled.box = toStrip(word.box);
            for (GlyphBox& glyph : scaled.glyphs)
                glyph.box = toStrip(glyph.box);
            const std::optional<std::vector<QRect>> pieces = characterShapes(scaled, shapes, strip.image, threshold);
            if (!pieces)
                continue;
            const bool plain = std::all_of(word.text.begin(), word.text.end(), [](QChar c) { return c.isLetter(); });
            for (qsizetype at = 0; at < word.text.size(); ++at) {
                const QChar read = word.text[at];
                if (!isBowl(read))
                    continue;
                const GlyphBox& glyph = word.glyphs[static_cast<std::size_t>(at)];
                const QRect& box = (*pieces)[static_cast<std::size_t>(at)];
                const std::optional<double> top = mouthTop(strip.image, threshold, box);
                if (!top || glyph.choices.empty())
                    continue;
                const Mouth mouth{*top, box.height()};
                const bool sure = plain && word.text.size() >= sureLetters && glyph.choices.front().confidence >= sureConfidence &&
                                  glyph.choices.front().text == QString(read);
                if (sure)
                    (read == u'c' ? sureC : sureE).add(mouth);
                else if (read == u'e' && weighed(glyph, u'c') && amongLetters(word.text, at))
                    doubts.push_back({&word, at, mouth});
            }
        }
    }
    for (const Doubt& doubt : doubts) {
        const std::optional<double> c = sureC.typicalTop(doubt.mouth.height);
        const std::optional<double> e = sureE.typicalTop(doubt.mouth.height);
        // The two letters must open at least a row apart in this font to be told by it.
        if (!c || !e || *e - *c < 1.0 / doubt.mouth.height)
            continue;
        // Clearly nearer: within the third of the way between them next to the "c"s.
        const double third = (*e - *c) / 3;
        if (doubt.mouth.top <= *c + third)
            doubt.word->text[doubt.at] = u'c';
    }
}

}  // namespace ZantrelReading
