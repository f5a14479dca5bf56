#pragma once

// What the PP-OCRv4 peer (ppocr.mjs) read from a page, when it has been run on the page's set.

#include "Truth.h"

#include <QString>

#include <optional>

namespace Corpus {

struct PeerReading {
    QString text;
    double milliseconds = 0;
};

// The reading written beside the page's picture, or nothing when there is none.
std::optional<PeerReading> loadPeerReading(const Page& page);

}  // namespace Corpus
