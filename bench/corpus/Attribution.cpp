/*
 * Measures what each reading pass contributed to a page's final text. Every recorded change is
 * undone in that text, the result is rescored, and the difference from the unchanged text's score
 * is credited to the change's pass. Later changes that overlap the same box are followed first, so
 * the undo finds the words as they finally stand. It then looks for them on the line nearest the
 * change's vertical place. Per-change results are summed per pass name in a map.
 */
#include "Attribution.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Corpus {
namespace {

// A half-open range [start, end) of one run of non-space characters in a line.
struct Token {
    qsizetype start = 0;
    qsizetype end = 0;
};

// Splits on any whitespace but keeps the offsets, so text can be replaced in place. For example, "
// ab cd" gives {2,4} and {5,7}.
std::vector<Token> tokensOf(const QString& line) {
    std::vector<Token> tokens;
    qsizetype i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i].isSpace())
            ++i;
        const qsizetype start = i;
        while (i < line.size() && !line[i].isSpace())
            ++i;
        if (i > start)
            tokens.push_back({start, i});
    }
    return tokens;
}

// Splits only on plain spaces and drops empty parts, so runs of spaces count once.
QStringList wordsOf(const QString& text) { return text.split(QChar(u' '), Qt::SkipEmptyParts); }

struct Found {
    qsizetype line = 0;
    std::size_t token = 0;
};

// Where the words stand as a run of whole tokens, the line nearest `expected` first.
std::optional<Found> find(const QStringList& lines, const QStringList& words, double expected) {
    std::optional<Found> best;
    double distance = std::numeric_limits<double>::max();
    for (qsizetype l = 0; l < lines.size(); ++l) {
        const std::vector<Token> tokens = tokensOf(lines[l]);
        const auto count = static_cast<std::size_t>(words.size());
        for (std::size_t s = 0; s + count <= tokens.size(); ++s) {
            bool same = true;
            for (std::size_t w = 0; w < count && same; ++w) {
                const Token& token = tokens[s + w];
                same = QStringView(lines[l]).mid(token.start, token.end - token.start) == words[static_cast<qsizetype>(w)];
            }
            // The strict comparison keeps the first match on ties: the earliest line, and the
            // earliest start within it.
            if (same && std::abs(static_cast<double>(l) - expected) < distance) {
                distance = std::abs(static_cast<double>(l) - expected);
                best = Found{l, s};
            }
        }
    }
    return best;
}

}  // namespace

PassEffect& PassEffect::operator+=(const PassEffect& other) {
    edits += other.edits;
    unplaced += other.unplaced;
    madeRight += other.madeRight;
    madeWrong += other.madeWrong;
    errorsSaved += other.errorsSaved;
    numbersSaved += other.numbersSaved;
    return *this;
}

std::optional<QString> undone(const QString& text, const ZantrelReading::PassChange& change,
                              const std::vector<const ZantrelReading::PassChange*>& later, double place) {
    // Follows the chain of later rewrites: whenever a later change began from the current text,
    // its result becomes the text to look for.
    QString current = change.after;
    for (const ZantrelReading::PassChange* next : later)
        if (next->before == current)
            current = next->after;
    QStringList lines = text.split(u'\n');
    const double expected = place * static_cast<double>(lines.size()) - 0.5;
    const QStringList was = wordsOf(change.before);
    const QStringList is = wordsOf(current);
    // A change that left no words cannot be found in the text. Its old words are put back as a
    // line of their own at place × line count, which is index 5 in that example. If the change had
    // no old words either, there is nothing to put back.
    if (is.isEmpty()) {
        if (was.isEmpty())
            return std::nullopt;
        const auto at = std::clamp<qsizetype>(std::llround(expected + 0.5), 0, lines.size());
        lines.insert(at, change.before);
        return lines.join(u'\n');
    }
    const std::optional<Found> found = find(lines, is, expected);
    if (!found)
        return std::nullopt;
    // Only the words that differ are put back, so the line keeps its own spacing elsewhere.
    qsizetype prefix = 0;
    // These are the words shared at the front and back. The suffix is bounded so it never overlaps
    // the prefix. For was "a b c" and is "a x c", the prefix and suffix are both 1, and only "b"
    // goes back.
    while (prefix < was.size() && prefix < is.size() && was[prefix] == is[prefix])
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < was.size() - prefix && suffix < is.size() - prefix &&
           was[was.size() - 1 - suffix] == is[is.size() - 1 - suffix])
        ++suffix;
    const QString back = was.mid(prefix, was.size() - prefix - suffix).join(u' ');
    QString& line = lines[found->line];
    const std::vector<Token> tokens = tokensOf(line);
    const std::size_t first = found->token + static_cast<std::size_t>(prefix);
    const std::size_t end = found->token + static_cast<std::size_t>(is.size() - suffix);
    // When the change added or altered words, their span is replaced. If nothing is to be put
    // back, the neighbouring whitespace is removed too, so no double gap remains.
    if (first < end) {
        qsizetype from = tokens[first].start;
        qsizetype to = tokens[end - 1].end;
        if (back.isEmpty()) {
            if (end < tokens.size())
                to = tokens[end].start;
            else if (first > 0)
                from = tokens[first - 1].end;
        }
        line.replace(from, to - from, back);
    } else if (!back.isEmpty()) {
        if (first > 0)
            line.insert(tokens[first - 1].end, u' ' + back);
        else
            line.insert(tokens[first].start, back + u' ');
    }
    return lines.join(u'\n');
}

std::map<std::string, PassEffect> attribute(const Page& page, const QString& text,
                                            const std::vector<ZantrelReading::PassChange>& changes, int height) {
    std::map<std::string, PassEffect> effects;
    // The unchanged text is scored once, and every undo is compared with that score.
    const Score base = score(page, text, std::nullopt, true).score;
    for (std::size_t c = 0; c < changes.size(); ++c) {
        const ZantrelReading::PassChange& change = changes[c];
        std::vector<const ZantrelReading::PassChange*> later;
        for (std::size_t j = c + 1; j < changes.size(); ++j)
            if (changes[j].box.intersects(change.box))
                later.push_back(&changes[j]);
        // The change's box centre is turned into a 0–1 height on the page. A height of zero or
        // less gives the middle, 0.5.
        const double place = height > 0 ? std::clamp(change.box.center().y() / height, 0.0, 1.0) : 0.5;
        PassEffect& effect = effects[change.pass];
        ++effect.edits;
        const std::optional<QString> without = undone(text, change, later, place);
        if (!without) {
            // A change that cannot be located still counts as an edit but is only tallied as
            // unplaced.
            ++effect.unplaced;
            continue;
        }
        const Score other = score(page, *without, std::nullopt, true).score;
        // A positive gain means the change made lines exact, and a negative one means it broke
        // exact lines. Errors saved is the rise in character errors once the change is undone.
        const int gained = base.exactLines - other.exactLines;
        effect.madeRight += std::max(gained, 0);
        effect.madeWrong += std::max(-gained, 0);
        effect.errorsSaved += other.characterErrors - base.characterErrors;
        effect.numbersSaved += base.exactNumbers - other.exactNumbers;
    }
    return effects;
}

}  // namespace Corpus
