#pragma once

// A record of what each correction pass changed: the pass, the text before and after, and
// where. Kept only when asked for (the bench's --trace); a reading without one pays nothing.

#include "reading/LineFragments.h"
#include "reading/Passes.h"

#include <QRectF>
#include <QString>

#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace ZantrelReading {

struct PassChange {
    std::string pass;
    PassStage stage = PassStage::page;
    // In the pixels of the lines the pass worked on; the picture's once recorded.
    QRectF box;
    // Empty for a word or line the pass added, or for one it dropped.
    QString before;
    QString after;

    friend bool operator==(const PassChange&, const PassChange&) = default;
};

// The changes between two states of the lines: word by word where a line kept its count
// of words, else the whole line; a line with no partner (by position, or by its box where
// lines came or went) counts as added or dropped.
std::vector<PassChange> changesBetween(const std::vector<LineWords>& before, const std::vector<LineWords>& after);

// Filled from the bands' workers at once.
class PassTrace {
public:
    // `part` orders the parts of one reading (its bands top to bottom, then the page).
    void add(int part, std::vector<PassChange> changes);
    // Part by part, each in the order its passes ran.
    std::vector<PassChange> changes() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::pair<int, std::vector<PassChange>>> parts_;
};

}  // namespace ZantrelReading
