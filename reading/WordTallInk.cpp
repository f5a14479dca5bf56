#include "reading/WordTallInk.h"

#include <algorithm>

namespace ZantrelReading {

std::optional<InkRows> tallInkOf(const WordBox& word, const GlyphBox* apart, const QImage& gray, int threshold,
                                 const QRect& rows) {
    std::optional<InkRows> tall;
    for (const GlyphBox& glyph : word.glyphs) {
        if (&glyph == apart || glyph.text.size() != 1)
            continue;
        const QChar c = glyph.text.front();
        // Neither descending nor reaching above the capitals. An ascender would do as well but
        // for an "i" whose dot, small or scaled, runs into its stem as high as the ascender.
        const bool standing = (c.isUpper() && !QStringView(u"QJ").contains(c)) || c.isDigit();
        const QRect box = glyph.box.toAlignedRect();
        const QRect columns = QRect(box.left(), rows.top(), box.width(), rows.height()) & gray.rect();
        if (!standing || columns.isEmpty())
            continue;
        for (int y = columns.top(); y <= columns.bottom(); ++y) {
            const uchar* line = gray.constScanLine(y);
            if (std::none_of(line + columns.left(), line + columns.right() + 1, [&](uchar v) { return v < threshold; }))
                continue;
            tall = InkRows{tall ? std::min(tall->top, y) : y, tall ? std::max(tall->bottom, y) : y};
        }
    }
    return tall;
}

}  // namespace ZantrelReading
