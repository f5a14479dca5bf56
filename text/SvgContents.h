#pragma once

// An SVG is drawn from its own bytes only. Qt's renderer opens any file an <image>
// names, relative ones against the working folder, and waits forever on a pipe; so the
// document is rewritten first, keeping references inside it and inline pictures only.

#include <QByteArray>

#include <cstdint>
#include <optional>

namespace ZantrelText::SvgContents {

// What inline pictures may claim together, as pixels in their headers.
inline constexpr std::int64_t maxInlinePixels = std::int64_t{4096} * 4096;

// The document with every link that leaves it removed: links are kept only when they
// point inside the document ("#id") or carry a picture in themselves ("data:…base64,")
// that is no SVG and stays within the pixels above. None when the XML is not well formed.
std::optional<QByteArray> selfContained(const QByteArray& svg);

}  // namespace ZantrelText::SvgContents
