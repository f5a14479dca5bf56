#pragma once

// In many fonts "l" and "1" differ by a serif or a flag; the recognizer reads one for the
// other where the words around give it no hint ("ls -l" comes back "1s -1"). A page
// shows both glyphs in words that leave no doubt ("alex", "2026-11-20"): a glyph in a
// word that does is settled by which of them its ink looks like.

#include "reading/LineFragments.h"
#include "reading/PagePreparation.h"

#include <QImage>

#include <vector>

namespace ZantrelReading {

// `gray` is the page the lines' boxes are in, dark text on a light ground; `shapes` its
// ink shapes. Changes only glyphs whose ink is much nearer the other glyph's.
void settleLookAlikes(std::vector<LineWords>& lines, const QImage& gray, const std::vector<InkShape>& shapes);

}  // namespace ZantrelReading
