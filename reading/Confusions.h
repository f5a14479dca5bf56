#pragma once

// Characters the recognizer mixes up, kept as one table. Each entry names what is read,
// what it may stand for, where it may (its context test) and what the glyph's ink must
// show for the change (its ink test). A glyph changes only to a character the recognizer
// itself weighed for it; where the ink cannot decide, the first reading stays.

#include "reading/GlyphInk.h"
#include "reading/GlyphLooks.h"
#include "reading/InkGrid.h"
#include "reading/LineFragments.h"
#include "reading/PagePreparation.h"

#include <QImage>
#include <QRect>
#include <QStringView>

#include <optional>
#include <string_view>
#include <vector>

namespace ZantrelReading {

// One character of a word as the tests see it.
struct GlyphSight {
    const LineWords& line;
    const WordBox& word;
    qsizetype at = 0;
    // Its glyph as read, where the word's glyphs spell its text.
    const GlyphBox* glyph = nullptr;
    // Its own ink, where the word's ink falls apart as its characters do...
    std::optional<QRect> ink;
    // ...and that of each character of the word.
    const std::vector<QRect>* pieces = nullptr;
    // Dark text on a light ground, ink darker than `threshold`, in the boxes' pixels.
    const QImage& gray;
    int threshold = 0;
    const std::vector<InkShape>& shapes;
    // The same shapes by where they lie.
    const InkGrid& grid;
    // The line's baseline and x-height, measured once the first test asks.
    LazyLineHeights& heights;
    // The figures the recognizer read without doubt on the page.
    const SureLooks& looks;
    // The page's sure zeros and round figures, and the letters a zero is read as in words
    // of letters, each glyph's own ink where its word's ink does not part as its characters.
    const SureLooks& rings;
    // Whether the recognizer's word list knows a word.
    const KnownWord& known;
    // The text's median glyph height, about its x-height; 0 where it was not measured.
    double glyphHeight = 0;
    // The page is drawn without smoothing: whatever is faint in `gray` was made so by scaling.
    bool crisp = false;
};

struct Confusion {
    // The family the entry belongs to, for the table's readers.
    std::string_view family;
    // Characters read.
    QStringView read;
    // What they may stand for.
    QChar meant;
    // Characters of which the recognizer must have weighed one for the glyph; empty for a
    // sign its models cannot write, which the ink alone decides.
    QStringView witnesses;
    // Where such a reading can stand for `meant` at all.
    bool (*context)(const GlyphSight&);
    // Whether the ink shows `meant`; nullptr where the context alone decides.
    bool (*ink)(const GlyphSight&);
};

std::vector<Confusion> const& confusions();

// Whether the recognizer weighed one of `witnesses` for the glyph; true where it gave no
// choices or none are asked for.
bool weighed(const GlyphBox* glyph, QStringView witnesses);

// Each glyph of the lines whose reading an entry takes to another character.
// `glyph` is the text's median glyph height; `crisp` that the page was drawn without smoothing.
void settleConfusions(std::vector<LineWords>& lines, const QImage& gray, int threshold,
                      const std::vector<InkShape>& shapes, const KnownWord& known, double glyph = 0,
                      bool crisp = false);

// The word with each bar inside it read as the "l" it stands for, where the word list knows
// the word it then spells: a bar opening a word, or in code, stays.
QString withPipeElls(const QString& word, const KnownWord& known);

// `words` with each time's or date's field of sixty or more, whose first digit a marked
// zero was read as, begun with that zero.
QStringList withClockZeros(QStringList words);

}  // namespace ZantrelReading
