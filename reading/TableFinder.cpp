/*
 * Strips stray rule marks from the recognized words, then gives the cleaned words to the
 * ruled-grid finder. The words it does not place go to the aligned-column finder, and the two
 * result lists are merged and ordered top to bottom. The helpers shared by both finders are
 * defined here too: a median word height, grouping of words into visual lines, transcripts joined
 * from those lines, and cells built from words with normalized boxes. Both finders receive
 * pointers into a local vector of cleaned words, which lives until the tables are returned.
 */
#include "reading/TableFinder.h"

#include "reading/Observations.h"
#include "reading/TableFinderSteps.h"

#include <algorithm>

namespace ZantrelReading::TableFinder {

namespace detail {

// Only boxes of positive height count. An even count averages the two middle values: heights 8,
// 10, 12, 20 give (10+12)/2 = 11. Words that are all of zero height give `fallback`.
double medianHeight(const std::vector<const TableWord*>& words, double fallback) {
    std::vector<double> heights;
    for (const TableWord* word : words)
        if (word->box.height() > 0)
            heights.push_back(word->box.height());
    if (heights.empty())
        return fallback;
    std::sort(heights.begin(), heights.end());
    const std::size_t middle = heights.size() / 2;
    return heights.size() % 2 == 1 ? heights[middle] : (heights[middle - 1] + heights[middle]) / 2;
}

// Words are taken in order of centre y. Each word joins the newest line that is level with it and
// holds no word stacked over or under it; otherwise it starts a new line.
std::vector<std::vector<const TableWord*>> visualLines(std::vector<const TableWord*> words) {
    std::stable_sort(words.begin(), words.end(),
                     [](const TableWord* a, const TableWord* b) { return a->box.center().y() < b->box.center().y(); });
    std::vector<std::vector<const TableWord*>> lines;
    std::vector<QRectF> lineBoxes;
    // Example: a line box spanning y 100–120 and a word spanning 112–130 overlap by 8, under half
    // of min(20, 18) = 9, so the word is not level with that line.
    auto level = [](const QRectF& lineBox, const TableWord* word) {
        const double overlap =
            std::min(lineBox.bottom(), word->box.bottom()) - std::max(lineBox.top(), word->box.top());
        return overlap >= 0.5 * std::min(lineBox.height(), word->box.height());
    };
    // A word over or under one of the line is on another line: a cell wrapped onto two
    // lines beside a cell centred between them would chain both lines into one otherwise.
    auto stacked = [](const std::vector<const TableWord*>& line, const TableWord* word) {
        // Horizontal overlap above a quarter of the narrower width counts as stacked: widths 40
        // and 60 overlapping by 11 exceed 10.
        return std::any_of(line.begin(), line.end(), [&](const TableWord* other) {
            const double overlap = std::min(other->box.right(), word->box.right()) -
                                   std::max(other->box.left(), word->box.left());
            return overlap > 0.25 * std::min(other->box.width(), word->box.width());
        });
    };
    for (const TableWord* word : words) {
        std::size_t joined = lines.size();
        // A word that is not level with the newest line always starts a new one. Otherwise lines
        // are searched newest first, so the word can join an older line when the newer ones hold a
        // word above it.
        if (!lines.empty() && level(lineBoxes.back(), word)) {
            for (std::size_t k = lines.size(); k-- > 0 && joined == lines.size();)
                if (level(lineBoxes[k], word) && !stacked(lines[k], word))
                    joined = k;
        }
        // `joined` left equal to the line count means no line accepted the word.
        if (joined == lines.size()) {
            lines.push_back({word});
            lineBoxes.push_back(word->box);
            continue;
        }
        lines[joined].push_back(word);
        // The line box grows with each word, so later words are tested against the union rather
        // than the first word alone.
        lineBoxes[joined] = lineBoxes[joined].united(word->box);
    }
    // A stable sort keeps the y order for words with equal left edges.
    for (auto& line : lines)
        std::stable_sort(line.begin(), line.end(),
                         [](const TableWord* a, const TableWord* b) { return a->box.left() < b->box.left(); });
    return lines;
}

// The words are regrouped into lines here, so callers may pass them in any order.
QString transcriptOf(const std::vector<const TableWord*>& words) {
    QStringList lines;
    for (const auto& line : visualLines(words)) {
        QStringList texts;
        for (const TableWord* word : line)
            texts.append(word->text);
        lines.append(texts.join(QLatin1Char(' ')));
    }
    return lines.join(QLatin1Char('\n'));
}

// A null box means no word has been seen yet, so the first word's box is taken as is; with no
// words the result stays a null QRectF.
QRectF unitedBox(const std::vector<const TableWord*>& words) {
    QRectF box;
    for (const TableWord* word : words)
        box = box.isNull() ? word->box : box.united(word->box);
    return box;
}

DocumentCell makeCell(IndexRange rows, IndexRange columns, const std::vector<const TableWord*>& words,
                      const QRectF& emptyBox, const QSizeF& pictureSize) {
    // An empty cell has no word boxes to unite, so it takes the area the caller supplies before
    // normalization to `pictureSize`.
    const QRectF box = words.empty() ? emptyBox : unitedBox(words);
    return DocumentCell{rows, columns, DocumentCellContent{transcriptOf(words), Platform::Recognition::normalizedBox(box, pictureSize)}};
}

}  // namespace detail

namespace {

// What a thin line looks like to a letter recognizer.
bool isRuleMark(QChar c) {
    static const QString marks = QStringLiteral("|!'\"`\u2018\u2019\u201A\u201C\u201D\u201E");
    return marks.contains(c);
}

// Each rule is widened to a band of half its thickness plus 2 pixels on either side: a horizontal
// rule at y 50 with thickness 2 covers y 47–53 from its start to its end.
bool touchesRule(const QRectF& box, const Rulings& rulings) {
    for (const Rule& rule : rulings.horizontal) {
        const double half = rule.thickness / 2.0 + 2;
        if (box.intersects(QRectF(QPointF(rule.start, rule.position - half), QPointF(rule.end, rule.position + half))))
            return true;
    }
    for (const Rule& rule : rulings.vertical) {
        const double half = rule.thickness / 2.0 + 2;
        if (box.intersects(QRectF(QPointF(rule.position - half, rule.start), QPointF(rule.position + half, rule.end))))
            return true;
    }
    return false;
}

}  // namespace

std::vector<DocumentTable> findTables(const std::vector<TableWord>& words, const Rulings& drawn,
                                      const QSizeF& pictureSize) {
    // Glyph strokes are dropped first, so both the mark stripping and the grid finder see only the
    // remaining rules.
    const Rulings rulings = detail::withoutGlyphStrokes(drawn, words);
    // A rule next to a word may be read as a bar or a quote mark stuck to it, or as a word
    // of such marks of its own.
    std::vector<TableWord> cleaned;
    cleaned.reserve(words.size());
    for (const TableWord& word : words) {
        QString text = word.text.trimmed();
        const bool onRule = touchesRule(word.box, rulings);
        // A bar is stripped from a word's ends anywhere; the other marks are stripped only when
        // the word touches a rule.
        auto stray = [&](QChar c) { return c == u'|' || (onRule && isRuleMark(c)); };
        while (!text.isEmpty() && stray(text.front()))
            text.remove(0, 1);
        while (!text.isEmpty() && stray(text.back()))
            text.chop(1);
        text = text.trimmed();
        // An empty text counts as marks only, because none_of holds on an empty range; words left
        // empty or with a zero-size box are dropped anywhere.
        const bool marksOnly = std::none_of(text.begin(), text.end(), [](QChar c) { return c.isLetterOrNumber(); });
        if (!text.isEmpty() && !(onRule && marksOnly) && word.box.width() > 0 && word.box.height() > 0)
            cleaned.push_back(TableWord{text, word.box, word.confidence});
    }
    std::vector<const TableWord*> usable;
    // `cleaned` is complete before any pointer is taken, so no later growth can move the words the
    // pointers refer to.
    for (const TableWord& word : cleaned)
        usable.push_back(&word);
    std::vector<const TableWord*> remaining;
    // Words placed in a ruled table are kept out of `remaining`, so the aligned finder never sees
    // them.
    std::vector<DocumentTable> tables = detail::ruledTables(usable, rulings, pictureSize, remaining);
    std::vector<DocumentTable> aligned = detail::alignedTables(remaining, pictureSize);
    tables.insert(tables.end(), aligned.begin(), aligned.end());
    // Top to bottom by the first cell's box (normalized boxes grow upwards).
    auto top = [](const DocumentTable& table) {
        // A table without rows or cells gets key 0, so it sorts after every table whose first cell
        // has a positive bottom.
        return table.rows.empty() || table.rows.front().empty() ? 0.0 : -table.rows.front().front().content.boundingBox.bottom();
    };
    std::stable_sort(tables.begin(), tables.end(),
                     [&](const DocumentTable& a, const DocumentTable& b) { return top(a) < top(b); });
    return tables;
}

}  // namespace ZantrelReading::TableFinder
