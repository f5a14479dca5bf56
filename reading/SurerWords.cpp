#include "reading/SurerWords.h"

#include <algorithm>

namespace ZantrelReading {

namespace {

// The recognizer's word confidences wander by a few tenths between two readings of the
// same ink; the row's own reading, made with its line around it, is trusted unless the
// first was clearly surer.
constexpr double clearlySurer = 0.25;

struct Placed {
    const TableWord* word;
    bool second;
};

// A word some correction rebuilt carries no confidence of its own (0): nothing to weigh.
bool weighed(const std::vector<const TableWord*>& words) {
    return std::all_of(words.begin(), words.end(), [](const TableWord* word) { return word->confidence > 0; });
}

double meanConfidence(const std::vector<const TableWord*>& words) {
    double sum = 0;
    for (const TableWord* word : words)
        sum += word->confidence;
    return words.empty() ? 0.0 : sum / static_cast<double>(words.size());
}

}  // namespace

std::vector<TableWord> surerWords(const std::vector<TableWord>& first, const std::vector<TableWord>& second) {
    std::vector<Placed> placed;
    for (const TableWord& word : first)
        placed.push_back({&word, false});
    for (const TableWord& word : second)
        placed.push_back({&word, true});
    std::stable_sort(placed.begin(), placed.end(),
                     [](const Placed& a, const Placed& b) { return a.word->box.left() < b.word->box.left(); });
    std::vector<TableWord> chosen;
    std::vector<const TableWord*> ofFirst, ofSecond;
    const auto settle = [&] {
        const bool firstClearlySurer = weighed(ofFirst) && weighed(ofSecond) &&
                                       meanConfidence(ofFirst) >= meanConfidence(ofSecond) + clearlySurer;
        const bool takeSecond = ofFirst.empty() || (!ofSecond.empty() && !firstClearlySurer);
        for (const TableWord* word : takeSecond ? ofSecond : ofFirst)
            chosen.push_back(*word);
        ofFirst.clear();
        ofSecond.clear();
    };
    double reach = 0;
    for (const Placed& at : placed) {
        // Words that only touch stand in separate stretches.
        if ((!ofFirst.empty() || !ofSecond.empty()) && at.word->box.left() >= reach)
            settle();
        (at.second ? ofSecond : ofFirst).push_back(at.word);
        reach = ofFirst.size() + ofSecond.size() == 1 ? at.word->box.right() : std::max(reach, at.word->box.right());
    }
    settle();
    return chosen;
}

}  // namespace ZantrelReading
