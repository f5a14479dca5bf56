#include "reading/FigureRows.h"

#include <algorithm>

namespace ZantrelReading {
namespace {

// Fewer words than this are no row to tell the run's kind by.
constexpr int rowWords = 3;

bool isDigits(const QString& text) {
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

}  // namespace

bool standsAmongFigures(std::initializer_list<const std::vector<LineWords>*> read, const QRectF& run) {
    int figures = 0;
    for (const std::vector<LineWords>* lines : read)
        for (const LineWords& line : *lines) {
            if (line.box.bottom() < run.top() || line.box.top() > run.bottom())
                continue;
            for (const WordBox& word : line.words) {
                const double middle = word.box.center().y();
                if (middle < run.top() || middle > run.bottom())
                    continue;
                // A reading over the run is the run's own, not its row's.
                if (word.box.intersects(run))
                    continue;
                if (!isDigits(word.text))
                    return false;
                ++figures;
            }
        }
    return figures >= rowWords;
}

}  // namespace ZantrelReading
