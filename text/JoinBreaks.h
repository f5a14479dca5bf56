#pragma once

// Where join mode keeps a line break. Join mode is for the wrapped lines of a paragraph;
// the shape of a block's rows tells those from lines set one under another (records,
// columns, a title over its text, centred or indented lines), whatever they say.

#include "text/TextLayout.h"

#include <QList>

namespace ZantrelText::JoinBreaks {

// For each row of the block after the first, whether the break before it stays.
// `measure`: how wide a full line of the block's column is, when its neighbours show it
// (0 when only the block itself can tell).
QList<bool> keptBreaks(const TextLayout::Block& block, double measure);

}  // namespace ZantrelText::JoinBreaks
