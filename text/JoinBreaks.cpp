#include "text/JoinBreaks.h"

#include "text/TextLayoutGeometry.h"
#include "text/TextLayoutSteps.h"
#include "text/TextPieceCharacters.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace ZantrelText::JoinBreaks {

using namespace LayoutGeometry;

namespace {

// A row of a paragraph runs to within this share of its widest line; fewer full rows
// than wrapped ones make a list of items (a menu, the senders of a chat).
constexpr double fullShare = 0.75;
// A row that confirms the column's width ends this close to it.
constexpr double confirmingShare = 0.85;
// The lines of one paragraph stand at one pitch and in one size.
constexpr double pitchSlack = 1.15;
constexpr double pitchPixels = 1.5;
constexpr double sizeSlack = 1.12;
// A last line this much shorter than the line above it that ends a sentence.
constexpr double shortLastShare = 0.5;
// An indent, in characters of the row's own width (a proportional font's words are not
// set in cells: less is the bearing of the first glyph).
constexpr double indentCharacters = 1.5;
constexpr double indentCells = 0.6;
// A wrapped item's lines start at most this many characters right of its marker.
constexpr double hangingCharacters = 5.0;

struct RowShape {
    QString text;
    double left = 0;
    double right = 0;
    double top = 0;
    double height = 0;
    double characterWidth = 0;
    // Holds a capital, a digit or a letter that rises above the x-height, and one that
    // falls below the baseline: its box spans the font's full height.
    bool rises = false;
    bool falls = false;
};

RowShape shapeOf(const TextLayout::Row& row)
{
    RowShape shape;
    shape.text = row.text();
    shape.left = minX(row.box);
    shape.right = maxX(row.box);
    shape.top = minY(row.box);
    shape.height = height(row.box);
    shape.characterWidth = width(row.box) / double(std::max<qsizetype>(Characters::count(shape.text), 1));
    for (const QChar c : shape.text) {
        shape.rises = shape.rises || c.isUpper() || c.isDigit() || QStringLiteral("bdfhklt").contains(c);
        shape.falls = shape.falls || QStringLiteral("gjpqy").contains(c);
    }
    return shape;
}

qsizetype firstWordLength(const QString& text)
{
    const qsizetype space = text.indexOf(QRegularExpression(QStringLiteral("\\s")));
    return Characters::count(QStringView(text).first(space < 0 ? text.size() : space));
}

// The first word of the next line, with a space, would have fitted on the previous line:
// the previous line ended early on purpose.
bool endedShort(const RowShape& previous, const RowShape& next, double widest)
{
    const double lineWidth = previous.right - previous.left;
    const double characters = double(std::max<qsizetype>(Characters::count(previous.text), 1));
    return widest >= lineWidth + (lineWidth / characters) * (double(firstWordLength(next.text)) + 1);
}

// Columns set with spaces in a fixed-width font ("2 x Copy      $47.86").
bool hasSpacedColumns(const QString& text)
{
    thread_local const QRegularExpression spaced(QStringLiteral("\\S {2,}\\S"));
    return spaced.match(text).hasMatch();
}

QChar lastCharacter(const QString& text)
{
    for (qsizetype i = text.size() - 1; i >= 0; --i)
        if (!text.at(i).isSpace())
            return text.at(i);
    return {};
}

QChar firstCharacter(const QString& text)
{
    for (const QChar c : text)
        if (!c.isSpace())
            return c;
    return {};
}

// A label and its value ("Free space: 1.8 GB"): a detail under a message, not its end.
bool isLabelLine(const QString& text)
{
    thread_local const QRegularExpression label(QStringLiteral("^\\s*\\w+( \\w+){0,2}: \\S"),
                                          QRegularExpression::UseUnicodePropertiesOption);
    return label.match(text).hasMatch();
}

bool endsSentence(const QString& text)
{
    QString trimmed = text.trimmed();
    while (!trimmed.isEmpty() && QStringLiteral("\"'\u201D\u2019)]").contains(trimmed.back()))
        trimmed.chop(1);
    return !trimmed.isEmpty() && QStringLiteral(".!?:").contains(trimmed.back());
}

// A line that runs on into the next as words do: it ends in a word or a comma and the
// next starts with a small letter.
bool runsOn(const RowShape& previous, const RowShape& next)
{
    const QChar last = lastCharacter(previous.text);
    const QChar first = firstCharacter(next.text);
    return (last.isLetterOrNumber() || QStringLiteral(",-)\"'\u2019\u201D").contains(last)) && first.isLower();
}

// Most of its words are words of letters, a mark before or after them at most: a
// command, a diff's header, a path or a record of hashes and figures is no prose.
bool readsAsProse(const QString& text)
{
    thread_local const QRegularExpression word(QStringLiteral(R"re(^[("'\x{201C}\x{2018}]?\p{L}+(['\x{2019}-]\p{L}+)*[.,;:!?)"'\x{201D}\x{2019}]*$)re"),
                                          QRegularExpression::UseUnicodePropertiesOption);
    const QStringList words = text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    const auto plain = std::count_if(words.begin(), words.end(), [](const QString& w) { return word.match(w).hasMatch(); });
    return 4 * plain >= 3 * words.size();
}

bool holdsLetter(QStringView word)
{
    return std::any_of(word.begin(), word.end(), [](QChar c) { return c.isLetter(); });
}

// Words run on over a break; figures and signs on both sides of it are records or a
// grid ("3 4 5 6 7 8 9" over "10 11 12", "];" over "[build]"). A comma or a hyphen
// before the break, a quote after it, or a word just before the figure ("a 1" over
// "240,50 €") still runs on.
bool meetsAtSigns(const RowShape& previous, const RowShape& next)
{
    const QStringList before = previous.text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    const QStringList after = next.text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    if (before.isEmpty() || after.isEmpty())
        return false;
    const QChar last = before.back().back();
    const QChar first = after.front().front();
    const bool signsBefore = std::none_of(before.end() - std::min<qsizetype>(2, before.size()), before.end(),
                                          [](const QString& word) { return holdsLetter(word); });
    return signsBefore && !holdsLetter(after.front()) && !QStringLiteral(",-").contains(last) &&
           !QStringLiteral("\"'\u201C\u2018").contains(first);
}

class Breaks {
public:
    Breaks(const TextLayout::Block& block, double measure) : block_(block)
    {
        for (const TextLayout::Row& row : block.rows)
            rows_.append(shapeOf(row));
        double widestRow = 0;
        for (const RowShape& row : rows_)
            widestRow = std::max(widestRow, row.right - row.left);
        widest_ = std::max(widestRow, measure);
        smallestPitch_ = smallestPitch();
        // The block's elements: a list item, or lines set apart, start one.
        startsElement_.fill(false, rows_.size());
        startsElement_[0] = true;
        for (qsizetype i = 1; i < rows_.size(); ++i)
            startsElement_[i] = LayoutSteps::isListLine(rows_.at(i).text) || changesStep(rows_.at(i - 1), rows_.at(i));
        // An element's column width is known when a neighbour shows it, or when two of its
        // lines that are not its last reach it.
        confirmed_.fill(measure > widestRow, rows_.size());
        for (qsizetype start = 0; start < rows_.size();) {
            qsizetype end = start + 1;
            while (end < rows_.size() && !startsElement_.at(end))
                ++end;
            qsizetype full = 0;
            for (qsizetype i = start; i + 1 < end; ++i)
                full += rows_.at(i).right - rows_.at(i).left >= confirmingShare * widest_ ? 1 : 0;
            for (qsizetype i = start; i < end; ++i)
                confirmed_[i] = confirmed_.at(i) || full >= 2;
            start = end;
        }
    }

    QList<bool> kept() const
    {
        QList<bool> kept;
        if (rows_.size() < 2)
            return kept;
        if (isLineList()) {
            kept.fill(true, rows_.size() - 1);
            return kept;
        }
        // Breaks before a list item or a line set apart are the block's elements'; the
        // others show whether the block is set line by line.
        int weighed = 0;
        int shaped = 0;
        for (qsizetype i = 1; i < rows_.size(); ++i) {
            // A new item or a line set apart starts an element whose lines may wrap.
            const bool item = startsElement_.at(i);
            const bool byShape = keptByShape(i, i == 1 || kept.back());
            kept.append(item || byShape);
            if (!item) {
                ++weighed;
                shaped += byShape ? 1 : 0;
            }
        }
        // Most lines standing apart make a block of lines: its few full lines are as
        // long as the column by chance.
        if (weighed >= 3 && 3 * shaped >= 2 * weighed)
            kept.fill(true);
        return kept;
    }

private:
    bool isLineList() const
    {
        const qsizetype wrapped = rows_.size() - 1;
        if (wrapped < 2)
            return false;
        const auto shortRows = std::count_if(rows_.begin(), rows_.end() - 1, [&](const RowShape& row) {
            return row.right - row.left < fullShare * widest_;
        });
        return 2 * shortRows > wrapped;
    }

    // The least distance from one row's top to the next, between rows whose boxes both
    // rise to the font's full height.
    double smallestPitch() const
    {
        double smallest = 0;
        for (qsizetype i = 1; i < rows_.size(); ++i) {
            const RowShape& above = rows_.at(i - 1);
            const RowShape& below = rows_.at(i);
            if (!above.rises || !below.rises)
                continue;
            const double pitch = below.top - above.top;
            if (pitch > 0 && (smallest == 0 || pitch < smallest))
                smallest = pitch;
        }
        return smallest;
    }

    // A title over its text, or a line set apart from the others: it stands further
    // from the row above than the block's lines do, or in another size.
    bool changesStep(const RowShape& previous, const RowShape& row) const
    {
        if (previous.rises && row.rises && smallestPitch_ > 0 &&
            row.top - previous.top > pitchSlack * smallestPitch_ + pitchPixels)
            return true;
        if (previous.rises && previous.falls && row.rises && row.falls) {
            const double larger = std::max(previous.height, row.height);
            const double smaller = std::min(previous.height, row.height);
            return larger >= sizeSlack * smaller && larger - smaller >= 2;
        }
        return false;
    }

    // The row starts right or left of the row above: code, a traceback's frames, centred
    // lines. A wrapped item's lines under its text and a paragraph's indented first line
    // run on.
    bool changesIndent(const RowShape& previous, const RowShape& row, bool previousStarts) const
    {
        const double step = block_.isMonospace() ? indentCells * block_.cellWidth
                                                 : indentCharacters * std::min(previous.characterWidth, row.characterWidth);
        const double shift = row.left - previous.left;
        if (std::abs(shift) < step)
            return false;
        if (shift > 0)
            return !(LayoutSteps::isListLine(previous.text) && shift <= hangingCharacters * previous.characterWidth);
        return !previousStarts;
    }

    bool keptByShape(qsizetype index, bool previousStarts) const
    {
        const RowShape& previous = rows_.at(index - 1);
        const RowShape& row = rows_.at(index);
        const TextLayout::Row& previousRow = block_.rows.at(index - 1);
        const TextLayout::Row& thisRow = block_.rows.at(index);
        if (previousRow.tabbed || thisRow.tabbed || endedShort(previous, row, widest_))
            return true;
        // Records one after another (log lines, a config's keys) are no wrapped sentence,
        // however full their lines.
        if (LayoutSteps::isRecordLine(previous.text) && LayoutSteps::isRecordLine(row.text))
            return true;
        if (changesIndent(previous, row, previousStarts) || meetsAtSigns(previous, row))
            return true;
        // In a fixed-width font only words of prose run on: a terminal sets records,
        // columns, commands and code, and wraps prose between words.
        if (block_.isMonospace() && (hasSpacedColumns(previous.text) || hasSpacedColumns(row.text) ||
                                     !runsOn(previous, row) || !readsAsProse(previous.text) || !readsAsProse(row.text)))
            return true;
        // A full line that ends a sentence before a last line that starts anew, short or
        // a label's, wraps only in a column whose width other lines show; alone it is a
        // line of its own (a dialog's message over its details, a notification's over its
        // time).
        const QChar first = firstCharacter(row.text);
        const bool lastOfElement = index + 1 == rows_.size() || startsElement_.at(index + 1);
        const bool apart = row.right - row.left <= shortLastShare * (previous.right - previous.left) || isLabelLine(row.text);
        return !confirmed_.at(index) && lastOfElement && apart && endsSentence(previous.text) &&
               (first.isUpper() || first.isDigit());
    }

    const TextLayout::Block& block_;
    QList<RowShape> rows_;
    double widest_ = 0;
    QList<bool> startsElement_;
    QList<bool> confirmed_;
    double smallestPitch_ = 0;
};

}  // namespace

QList<bool> keptBreaks(const TextLayout::Block& block, double measure)
{
    return Breaks(block, measure).kept();
}

}  // namespace ZantrelText::JoinBreaks
