/*
 * Finds the text differences between two states of recognised lines and collects them by part from
 * several threads. changesBetween pairs lines by index when the line counts match. Otherwise it
 * walks both lists, using a count of the boxes still ahead in the new state to decide whether each
 * line was kept, added or dropped. PassTrace::add stores each non-empty batch under a mutex, and
 * changes() concatenates the batches ordered by part.
 */
#include "reading/PassTrace.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace ZantrelReading {
namespace {

QString textOf(const LineWords& line) {
    QStringList words;
    for (const WordBox& word : line.words)
        words.append(word.text);
    return words.join(u' ');
}

void compareLines(const LineWords& before, const LineWords& after, std::vector<PassChange>& changes) {
    // Equal word counts are compared word by word, each change boxed by the union of both words'
    // boxes. The pass name is left empty here.
    if (before.words.size() == after.words.size()) {
        for (std::size_t w = 0; w < before.words.size(); ++w) {
            const WordBox& was = before.words[w];
            const WordBox& is = after.words[w];
            if (was.text != is.text)
                changes.push_back({{}, PassStage::page, was.box.united(is.box), was.text, is.text});
        }
        return;
    }
    // A changed word count is reported as one whole-line change.
    changes.push_back({{}, PassStage::page, before.box.united(after.box), textOf(before), textOf(after)});
}

using BoxKey = std::tuple<double, double, double, double>;
BoxKey keyOf(const QRectF& box) { return {box.x(), box.y(), box.width(), box.height()}; }

}  // namespace

std::vector<PassChange> changesBetween(const std::vector<LineWords>& before, const std::vector<LineWords>& after) {
    std::vector<PassChange> changes;
    if (before.size() == after.size()) {
        for (std::size_t l = 0; l < before.size(); ++l)
            compareLines(before[l], after[l], changes);
        return changes;
    }
    // Lines came or went: the rest keep their boxes and their order.
    std::map<BoxKey, int> ahead;
    for (const LineWords& line : after)
        ++ahead[keyOf(line.box)];
    // A line of blank words coming or going changes no text.
    const auto added = [&](const LineWords& line) {
        if (const QString text = textOf(line); !text.trimmed().isEmpty())
            changes.push_back({{}, PassStage::page, line.box, {}, text});
    };
    const auto dropped = [&](const LineWords& line) {
        if (const QString text = textOf(line); !text.trimmed().isEmpty())
            changes.push_back({{}, PassStage::page, line.box, text, {}});
    };
    std::size_t i = 0, j = 0;
    while (i < before.size() && j < after.size()) {
        if (before[i].box == after[j].box) {
            --ahead[keyOf(after[j].box)];
            compareLines(before[i++], after[j++], changes);
        } else if (ahead[keyOf(before[i].box)] > 0) {
            --ahead[keyOf(after[j].box)];
            added(after[j++]);
        } else {
            dropped(before[i++]);
        }
    }
    for (; i < before.size(); ++i)
        dropped(before[i]);
    for (; j < after.size(); ++j)
        added(after[j]);
    return changes;
}

void PassTrace::add(int part, std::vector<PassChange> changes) {
    // Empty batches are not stored.
    if (changes.empty())
        return;
    const std::lock_guard lock(mutex_);
    parts_.emplace_back(part, std::move(changes));
}

std::vector<PassChange> PassTrace::changes() const {
    const std::lock_guard lock(mutex_);
    std::vector<const std::pair<int, std::vector<PassChange>>*> order;
    for (const auto& part : parts_)
        order.push_back(&part);
    // A stable sort keeps batches with the same part in the order they were added. Sorting
    // pointers avoids copying the changes while the lock is held.
    std::stable_sort(order.begin(), order.end(), [](const auto* a, const auto* b) { return a->first < b->first; });
    std::vector<PassChange> all;
    for (const auto* part : order)
        all.insert(all.end(), part->second.begin(), part->second.end());
    return all;
}

}  // namespace ZantrelReading
