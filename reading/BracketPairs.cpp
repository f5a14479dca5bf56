#include "reading/BracketPairs.h"

#include "reading/GlyphInk.h"

#include <QString>

#include <algorithm>
#include <optional>

namespace ZantrelReading {
namespace {

// A stem holds ink in its outermost column over about all of its rows; a bend only
// over the rows near its middle.
constexpr double stemShare = 0.85;

const QString opens = QStringLiteral("([{");
const QString closes = QStringLiteral(")]}");
// The place of the square kind in both.
constexpr qsizetype square = 1;

struct Bracket {
    WordBox* word = nullptr;
    qsizetype at = 0;  // in the word's text
    const GlyphBox* glyph = nullptr;
    qsizetype kind = -1;
    bool opening = false;
};

// A glyph's ink no darker than this many levels off its ground is not measured.
constexpr int leastContrast = 64;

// The box of the bracket's ink: its shape, or for a glyph too thin for its shape to fill
// its box (a small or light one), the ink within the box against the box's own ground.
std::optional<QRect> bracketInk(const Bracket& bracket, const QRectF& line, const QImage& gray,
                                const std::vector<InkShape>& shapes) {
    if (const std::optional<GlyphInk> ink = inkOf(*bracket.glyph, line, shapes))
        return QRect(static_cast<int>(ink->left), static_cast<int>(ink->top), static_cast<int>(ink->width),
                     static_cast<int>(ink->bottom - ink->top));
    const QRectF box = bracket.glyph->box & QRectF(bracket.glyph->box.left(), line.top(), bracket.glyph->box.width(), line.height());
    return localInk(gray, box.toAlignedRect(), leastContrast);
}

// Whether the glyph's ink is one shape whose outer side (the left of an opening bracket)
// is a straight stem.
bool hasStraightSide(const Bracket& bracket, const QRectF& line, const QImage& gray, int threshold,
                     const std::vector<InkShape>& shapes) {
    const std::optional<QRect> ink = bracketInk(bracket, line, gray, shapes);
    if (!ink || ink->isEmpty())
        return false;
    const int left = ink->left();
    const int right = ink->right();
    const int top = ink->top();
    const int bottom = ink->bottom();
    if (top < 0 || bottom >= gray.height() || left < 0 || right >= gray.width() || bottom - top < 4)
        return false;
    const int edge = bracket.opening ? left : right;
    int rows = 0;
    for (int y = top; y <= bottom; ++y)
        rows += gray.constScanLine(y)[edge] < threshold ? 1 : 0;
    return rows >= stemShare * (bottom - top + 1);
}

// Glyphs a square bracket is read as in a fixed-width or bitmap face.
const QString squareLookAlikes = QStringLiteral("lL1I|t\u00a3C({");

// Whether the glyph's ink is one shape drawn as a square bracket: a straight stem on its
// outer side, meeting a bar at its head and one at its foot in square corners, the bars
// reaching across its width; between them, nothing off the stem's half.
bool isSquareBracket(const GlyphBox& glyph, bool opening, const QRectF& line, const QImage& gray, int threshold,
                     const std::vector<InkShape>& shapes) {
    const std::optional<GlyphInk> ink = inkOf(glyph, line, shapes);
    if (!ink)
        return false;
    const int left = static_cast<int>(ink->left);
    const int right = left + static_cast<int>(ink->width) - 1;
    const int top = static_cast<int>(ink->top);
    const int bottom = static_cast<int>(ink->bottom) - 1;
    const int height = bottom - top + 1;
    if (top < 0 || bottom >= gray.height() || left < 0 || right >= gray.width() || height < 6 || right - left < 2 ||
        right - left + 1 > 0.8 * height)
        return false;
    const auto inked = [&](int x, int y) { return gray.constScanLine(y)[x] < threshold; };
    const int stem = opening ? left : right;
    const int far = opening ? right : left;
    const int step = opening ? 1 : -1;
    int stemRows = 0;
    for (int y = top; y <= bottom; ++y)
        stemRows += inked(stem, y) ? 1 : 0;
    if (stemRows < stemShare * height || !inked(stem, top) || !inked(stem, bottom) || !inked(stem + step, top) ||
        !inked(stem + step, bottom))
        return false;
    // The bars: each reaches the far side within its two rows.
    const auto barReaches = [&](int from, int to) {
        for (int y = from; y <= to; ++y)
            if (inked(far, y))
                return true;
        return false;
    };
    if (!barReaches(top, top + 1) || !barReaches(bottom - 1, bottom))
        return false;
    const int half = (left + right + 1) / 2;
    for (int y = top + 2; y <= bottom - 2; ++y)
        for (int x = left; x <= right; ++x)
            if (inked(x, y) && (opening ? x > half : x < half))
                return false;
    return true;
}

// A word holding one square bracket whose partner it lacks: of the glyphs on the partner's
// side, the one look-alike whose ink is the partner's shape becomes it. Two such, or none,
// and the word stays as read.
void settleLonePartner(WordBox& word, const QRectF& line, const QImage& gray, int threshold,
                       const std::vector<InkShape>& shapes) {
    const qsizetype openings = word.text.count(opens[square]);
    const qsizetype closings = word.text.count(closes[square]);
    if (openings + closings != 1)
        return;
    const bool opening = closings == 1;
    const qsizetype lone = word.text.indexOf(opening ? closes[square] : opens[square]);
    std::optional<qsizetype> found;
    for (qsizetype at = opening ? 0 : lone + 1; at < (opening ? lone : word.text.size()); ++at) {
        if (!squareLookAlikes.contains(word.text[at]) ||
            !isSquareBracket(word.glyphs[static_cast<std::size_t>(at)], opening, line, gray, threshold, shapes))
            continue;
        if (found)
            return;
        found = at;
    }
    if (found)
        word.text[*found] = (opening ? opens : closes)[square];
}

}  // namespace

void settleBracketPairs(std::vector<LineWords>& lines, const QImage& gray, int threshold,
                        const std::vector<InkShape>& shapes) {
    for (LineWords& line : lines) {
        std::vector<Bracket> open;
        for (WordBox& word : line.words) {
            const std::optional<std::vector<const GlyphBox*>> glyphs = glyphsOfCharacters(word);
            if (!glyphs) {
                // A bracket whose ink cannot be found breaks the nesting; other words leave it.
                if (std::any_of(word.text.begin(), word.text.end(),
                                [](QChar c) { return opens.contains(c) || closes.contains(c); }))
                    open.clear();
                continue;
            }
            if (word.glyphs.size() == static_cast<std::size_t>(word.text.size()))
                settleLonePartner(word, line.box, gray, threshold, shapes);
            for (qsizetype at = 0; at < word.text.size(); ++at) {
                const GlyphBox* glyph = (*glyphs)[static_cast<std::size_t>(at)];
                if (!glyph)
                    continue;
                Bracket bracket{&word, at, glyph};
                if ((bracket.kind = opens.indexOf(word.text[at])) >= 0) {
                    bracket.opening = true;
                    open.push_back(bracket);
                    continue;
                }
                if ((bracket.kind = closes.indexOf(word.text[at])) < 0 || open.empty())
                    continue;
                const Bracket first = open.back();
                open.pop_back();
                if (first.kind == bracket.kind || (first.kind != square && bracket.kind != square))
                    continue;
                const Bracket& other = first.kind == square ? bracket : first;
                if (hasStraightSide(other, line.box, gray, threshold, shapes))
                    other.word->text[other.at] = (other.opening ? opens : closes)[square];
            }
        }
    }
}

}  // namespace ZantrelReading
