#include "reading/RaisedFigures.h"

#include "reading/EngineRereads.h"
#include "reading/GlyphInk.h"

#include <algorithm>
#include <cmath>

namespace ZantrelReading {
namespace {

// A line of figures and signs has no small letters to measure: its figures' height stands
// for theirs.
std::optional<LineHeights> heightsOf(const LineWords& line, const std::vector<InkShape>& shapes) {
    std::optional<LineHeights> heights = lineHeights(line, shapes);
    if (!heights)
        if ((heights = tallHeights(line, shapes)) && heights->capHeight)
            heights->xHeight = 0.7 * *heights->capHeight;
    return heights && heights->xHeight > 0 ? heights : std::nullopt;
}

// How much of `shape`'s columns a glyph's box spans.
double coveredShare(const QRect& shape, const QRectF& glyph) {
    const double overlap = std::min(glyph.right(), shape.right() + 1.0) - std::max(glyph.left(), double(shape.left()));
    return std::max(0.0, overlap) / shape.width();
}

// Characters drawn in one piece of ink: a glyph read as one of them stands for one shape
// only, however far the recognizer drew its box.
bool onePiece(const QString& text) {
    if (text.size() != 1)
        return false;
    const QChar c = text.front();
    if (c.isLetterOrNumber())
        return c.decompositionTag() == QChar::NoDecomposition && c != u'i' && c != u'j';
    return QStringView(u"/\\()[]{}<>|-+#&@~*^").contains(c);
}

// The line's shapes by their left edge, so that a glyph finds those under it by halving.
struct ShapesByLeft {
    std::vector<InkShape> shapes;
    int widest = 0;

    explicit ShapesByLeft(std::vector<InkShape> line) : shapes(std::move(line)) {
        std::sort(shapes.begin(), shapes.end(), [](const InkShape& a, const InkShape& b) { return a.box.left() < b.box.left(); });
        for (const InkShape& shape : shapes)
            widest = std::max(widest, shape.box.width());
    }
};

// Whether the glyph was read for the ink of `shape`: its box spans most of the shape's
// columns and, drawn in one piece, holds no more ink elsewhere than there, nor a taller
// piece that reaches further down (a "/" whose box the power before it runs into).
bool claims(const GlyphBox& glyph, const QRect& shape, const ShapesByLeft& line) {
    if (coveredShare(shape, glyph.box) < 0.5)
        return false;
    if (!onePiece(glyph.text))
        return true;
    long own = 0;
    long largest = 0;
    bool outstood = false;
    const auto from = std::lower_bound(line.shapes.begin(), line.shapes.end(), glyph.box.left() - line.widest,
                                       [](const InkShape& a, double left) { return a.box.left() < left; });
    for (auto other = from; other != line.shapes.end() && other->box.left() <= glyph.box.right(); ++other)
        if (coveredShare(other->box, glyph.box) >= 0.5) {
            largest = std::max(largest, other->ink);
            outstood = outstood || (other->box.height() > shape.height() && other->box.bottom() > shape.bottom());
            if (other->box == shape)
                own = other->ink;
        }
    return own >= largest && !outstood;
}

// Whether ink stands right under the shape, across most of its columns: the shape is the
// top of a glyph broken off it (a serif "t"'s, in faint ink), no power of its own.
bool brokenOffBelow(const QRect& shape, const ShapesByLeft& line, double gap) {
    const auto from = std::lower_bound(line.shapes.begin(), line.shapes.end(), shape.left() - line.widest,
                                       [](const InkShape& a, int left) { return a.box.left() < left; });
    for (auto other = from; other != line.shapes.end() && other->box.left() <= shape.right(); ++other) {
        const int overlap = std::min(other->box.right(), shape.right()) - std::max(other->box.left(), shape.left()) + 1;
        if (other->box.top() > shape.bottom() && other->box.top() - shape.bottom() <= gap && 2 * overlap >= shape.width())
            return true;
    }
    return false;
}

// Whether `shape` is all the ink the glyph's box spans: a "%" or a "?" drawn in its own
// pieces spans more.
bool holdsOnly(const GlyphBox& glyph, const QRect& shape, const ShapesByLeft& line) {
    const auto from = std::lower_bound(line.shapes.begin(), line.shapes.end(), glyph.box.left() - line.widest,
                                       [](const InkShape& a, double left) { return a.box.left() < left; });
    for (auto other = from; other != line.shapes.end() && other->box.left() <= glyph.box.right(); ++other)
        if (other->box != shape && coveredShare(other->box, glyph.box) >= 0.5)
            return false;
    return true;
}

// A figure read surely is one the recognizer gave at least this confidence.
constexpr float sureFigure = 0.75f;

}  // namespace

std::vector<RaisedInk> uncoveredRaisedInk(const LineWords& line, const std::vector<InkShape>& shapes) {
    std::vector<RaisedInk> found;
    if (line.words.empty())
        return found;
    const std::optional<LineHeights> heights = heightsOf(line, shapes);
    if (!heights)
        return found;
    const double x = heights->xHeight;
    const ShapesByLeft byLeft(shapes);
    for (const InkShape& shape : shapes) {
        const QRect& box = shape.box;
        // A power ends well above the baseline, about as tall as a small letter: a dot, a
        // quote's stroke, a rule or a speck of a faint glyph is none.
        if (box.bottom() + 1 > heights->baseline - 0.4 * x || box.height() < 0.6 * x || box.height() > 1.1 * x ||
            box.width() < 0.2 * box.height() || box.width() > 1.2 * box.height() ||
            box.top() < heights->baseline - 2.2 * x)
            continue;
        if (brokenOffBelow(box, byLeft, std::max(2.0, 0.25 * x)))
            continue;
        // Within a word, or right after one: a power follows what it raises.
        const double middle = QRectF(box).center().x();
        const auto after = std::upper_bound(line.words.begin(), line.words.end(), middle,
                                            [](double at, const WordBox& word) { return at < word.box.left(); });
        if (after == line.words.begin() || box.left() > std::prev(after)->box.right() + 0.5 * x)
            continue;
        const std::optional<std::size_t> owner = static_cast<std::size_t>(std::distance(line.words.begin(), after) - 1);
        if (!glyphsSpell(line.words[*owner]))
            continue;
        // Only the glyphs of the word and its neighbours can have been read for it. A mark
        // that stands on the baseline, read for raised ink, was misread.
        const std::size_t first = *owner > 0 ? *owner - 1 : 0;
        const std::size_t last = std::min(line.words.size(), *owner + 2);
        bool covered = false;
        std::optional<std::size_t> misread;
        for (std::size_t w = first; w < last && !covered; ++w)
            for (std::size_t g = 0; g < line.words[w].glyphs.size() && !covered; ++g) {
                const GlyphBox& glyph = line.words[w].glyphs[g];
                if (!claims(glyph, box, byLeft))
                    continue;
                if (w == *owner && !misread && glyph.text.size() == 1 &&
                    QStringView(u"?%\u00a5").contains(glyph.text.front()) && holdsOnly(glyph, box, byLeft))
                    misread = g;
                else
                    covered = true;
            }
        if (!covered)
            found.push_back({*owner, box, misread});
    }
    return found;
}

std::optional<QChar> raisedFigure(QChar figure) {
    static constexpr char16_t powers[] = u"\u2070\u00b9\u00b2\u00b3\u2074\u2075\u2076\u2077\u2078\u2079";
    if (figure < u'0' || figure > u'9')
        return std::nullopt;
    return QChar(powers[figure.unicode() - u'0']);
}

void insertRaised(WordBox& word, QChar power, const QRect& box) {
    const auto at = std::find_if(word.glyphs.begin(), word.glyphs.end(),
                                 [&](const GlyphBox& glyph) { return glyph.box.center().x() > QRectF(box).center().x(); });
    const auto index = std::distance(word.glyphs.begin(), at);
    word.glyphs.insert(at, GlyphBox{QString(power), QRectF(box)});
    word.text.insert(index, power);
    word.box = word.box.united(QRectF(box));
}

void restoreRaisedFigures(tesseract::TessBaseAPI& api, const QImage& band, std::vector<LineWords>& lines,
                          const std::vector<InkShape>& shapes, double glyph, tesseract::ETEXT_DESC& monitor) {
    const ShapeRows rows(shapes);
    bool reread = false;
    for (LineWords& line : lines) {
        std::vector<InkShape> own;
        for (const InkShape* shape : rows.across(line.box.top(), line.box.bottom()))
            own.push_back(*shape);
        const std::vector<RaisedInk> raised = uncoveredRaisedInk(line, own);
        for (const RaisedInk& piece : raised) {
            // The shape's own box only: a neighbour's stroke at its edge is read as a bracket.
            const QRect area = piece.box & band.rect();
            if (area.isEmpty())
                continue;
            if (!reread)
                api.SetPageSegMode(tesseract::PSM_SINGLE_CHAR);
            reread = true;
            const QImage crop = band.copy(area);
            for (const int scale : {3, 2}) {
                const std::optional<std::vector<LineWords>> read = readEnlarged(api, crop, scale, glyph, monitor);
                if (!read || read->empty())
                    continue;
                if (read->size() != 1 || read->front().words.size() != 1)
                    break;
                const WordBox& figure = read->front().words.front();
                const std::optional<QChar> power = figure.text.size() == 1 ? raisedFigure(figure.text.front()) : std::nullopt;
                if (power && figure.confidence >= sureFigure) {
                    WordBox& word = line.words[piece.word];
                    if (piece.misread) {
                        word.glyphs[*piece.misread].text = QString(*power);
                        word.text.clear();
                        for (const GlyphBox& each : word.glyphs)
                            word.text += each.text;
                    } else {
                        insertRaised(word, *power, piece.box);
                    }
                }
                break;
            }
        }
    }
    if (reread)
        api.SetPageSegMode(tesseract::PSM_AUTO);
}

}  // namespace ZantrelReading
