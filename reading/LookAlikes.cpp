#include "reading/LookAlikes.h"

#include "reading/CharacterShapes.h"
#include "reading/GlyphInk.h"
#include "reading/GlyphLooks.h"

#include <algorithm>
#include <iterator>
#include <optional>

namespace ZantrelReading {
namespace {

bool isFigure(const QString& text) {
    const auto digits = std::count_if(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
    return digits >= 2 && std::all_of(text.begin(), text.end(), [](QChar c) {
               return c.isDigit() || c == u'.' || c == u',' || c == u':' || c == u'-' || c == u'/';
           });
}

bool isPlainWord(const QString& text) {
    const auto letters = std::count_if(text.begin(), text.end(), [](QChar c) { return c.isLetter(); });
    return letters >= 3 && std::none_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

// A hash or address of hex digits with an "l" among them ("e0al6bb"): no word of
// letters, and "l" is no hex digit.
bool isHexWithEll(const QString& text) {
    const auto hex = [](QChar c) { return c.isDigit() || (c >= u'a' && c <= u'f'); };
    return text.size() >= 4 && text.contains(u'l') &&
           std::any_of(text.begin(), text.end(), [](QChar c) { return c.isDigit() && c != u'1'; }) &&
           std::all_of(text.begin(), text.end(), [&](QChar c) { return c == u'l' || hex(c); });
}

}  // namespace

void settleLookAlikes(std::vector<LineWords>& lines, const QImage& gray, const std::vector<InkShape>& shapes) {
    const auto isLookAlike = [](QChar c) { return c == u'l' || c == u'1'; };
    SureLooks sure;
    struct Doubt {
        WordBox* word;
        qsizetype at;
        Look look;
    };
    std::vector<Doubt> doubts;
    const QRect page = gray.rect();
    // Each word looks among its line's ink only, so a dense page costs no more than its lines.
    const ShapeRows rows(shapes);
    for (LineWords& line : lines) {
        std::vector<InkShape> lineShapes;
        for (const InkShape* shape : rows.across(line.box.top(), line.box.bottom()))
            lineShapes.push_back(*shape);
        lineShapes = withoutRingedParts(lineShapes);
        for (WordBox& word : line.words) {
            if (std::none_of(word.text.begin(), word.text.end(), isLookAlike))
                continue;
            const std::optional<std::vector<QRect>> glyphs = characterShapes(word, lineShapes);
            if (!glyphs)
                continue;
            const bool certain = isFigure(word.text) || isPlainWord(word.text);
            for (qsizetype i = 0; i < word.text.size(); ++i) {
                const QRect& box = (*glyphs)[static_cast<std::size_t>(i)];
                if (!isLookAlike(word.text[i]) || !page.contains(box) || box.width() < 1 || box.height() < 4)
                    continue;
                if (certain)
                    sure.add(word.text[i], lookOf(gray, box));
                else
                    doubts.push_back({&word, i, lookOf(gray, box)});
            }
        }
    }
    for (const Doubt& doubt : doubts) {
        const QChar read = doubt.word->text[doubt.at];
        const QChar other = read == u'l' ? u'1' : u'l';
        // A one among letters ("le" read "1e") or an l among figures is no likelier; a
        // capital before figures is a label ("Q1", "H2").
        const QString& text = doubt.word->text;
        const bool label = text.size() >= 2 && text.front().isUpper() &&
                           std::all_of(std::next(text.begin()), text.end(), [](QChar c) { return c.isDigit() || c == u'l'; });
        const bool fits = other == u'1' ? label || isHexWithEll(text) || std::none_of(text.begin(), text.end(),
                                                                [](QChar c) { return c.isLetter() && c != u'l'; })
                                        : std::none_of(text.begin(), text.end(),
                                                       [](QChar c) { return c.isDigit() && c != u'1'; });
        // A page with no sure ell to weigh against ("e0al6bb" over lines of figures) still
        // gives a hash its one where the glyph is one of the page's sure ones.
        const bool noEll = other == u'1' && isHexWithEll(text) && !sure.typical(u'l', doubt.look.height);
        if (fits && (sure.nearer(doubt.look, read, other) || (noEll && sure.among(doubt.look, other))))
            doubt.word->text[doubt.at] = other;
    }
}

}  // namespace ZantrelReading
