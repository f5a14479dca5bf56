#pragma once

// A window's border, a panel's divider or an editor's indent guide runs down past
// several lines of text. Where it stands a pixel or two from a line's first glyph (a
// grab that starts on a terminal's edge), the recognizer reads its piece beside each
// line as an "l" or a "|". A thin vertical line taller than any glyph is no part of the
// text and goes before reading.

#include <QImage>

#include <optional>

namespace ZantrelReading {

// Erases, in a gray picture of dark text on a light ground, the ink of thin vertical
// lines at least three glyph heights long; glyphs that touch such a line keep their own
// ink. Returns the number of pixels erased. `glyph` is the text's median glyph height;
// without it nothing is erased.
long eraseVerticalRules(QImage& gray, std::optional<double> glyph);

}  // namespace ZantrelReading
