#include "reading/WordGaps.h"

#include <algorithm>

namespace ZantrelReading {

namespace {

// A space between words is a quarter to a third of the text's height; glyphs of one word
// stand much closer.
constexpr double spaceShare = 0.2;

}  // namespace

bool gluesWords(std::vector<QRectF> first, const std::vector<QRectF>& second) {
    std::sort(first.begin(), first.end(),
              [](const QRectF& a, const QRectF& b) { return a.center().x() < b.center().x(); });
    for (const QRectF& word : second) {
        // The first reading's words whose middles stand in this word, left to right.
        const auto from = std::lower_bound(first.begin(), first.end(), word.left(),
                                           [](const QRectF& box, double x) { return box.center().x() < x; });
        const QRectF* before = nullptr;
        for (auto it = from; it != first.end() && it->center().x() <= word.right(); ++it) {
            const double middle = it->center().y();
            if (middle < word.top() || middle > word.bottom())
                continue;
            if (before != nullptr &&
                it->left() - before->right() >= spaceShare * std::min(before->height(), it->height()))
                return true;
            before = &*it;
        }
    }
    return false;
}

}  // namespace ZantrelReading
