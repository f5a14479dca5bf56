#include "reading/FigurePoints.h"

#include "reading/Median.h"

#include <QRegularExpression>

#include <algorithm>
#include <iterator>
#include <optional>

namespace ZantrelReading {
namespace {

bool isSeparator(QChar ch) { return ch == u'.' || ch == u','; }

// The shapes inside the word's box, left to right.
std::vector<QRect> shapesIn(const WordBox& word, const InkGrid& ink) {
    std::vector<QRect> inside;
    for (const InkShape* shape : ink.centredIn(word.box))
        inside.push_back(shape->box);
    std::sort(inside.begin(), inside.end(), [](const QRect& a, const QRect& b) { return a.left() < b.left(); });
    return inside;
}

// A point or a comma: far smaller than a digit, and not a dash.
bool isDot(const QRect& box, double glyph) {
    return box.width() <= 0.35 * glyph && box.height() <= 0.6 * glyph && box.width() <= 2 * box.height();
}

struct Ink {
    // The shapes inside the word's box, left to right.
    std::vector<QRect> inside;
    int digits = 0;
    // The digits' middle bottom; with fewer than two digits, nothing is measured.
    int baseline = 0;
    int points = 0;
    std::vector<QRect> dots;
};

// Digit-sized shapes, and the points and commas on their baseline between two of them.
Ink inkOf(const WordBox& word, const InkGrid& grid, double glyph) {
    Ink ink;
    ink.inside = shapesIn(word, grid);
    std::vector<int> bottoms;
    int first = -1, last = -1;
    for (const QRect& box : ink.inside) {
        if (isDot(box, glyph)) {
            ink.dots.push_back(box);
            continue;
        }
        bottoms.push_back(box.bottom());
        first = first < 0 ? box.center().x() : first;
        last = box.center().x();
    }
    ink.digits = static_cast<int>(bottoms.size());
    if (bottoms.size() < 2)
        return ink;
    ink.baseline = medianOf(std::move(bottoms));
    for (const QRect& box : ink.dots) {
        const int x = box.center().x();
        // On the baseline: a point sits on it, a comma hangs from it.
        const bool onBaseline =
            box.top() >= ink.baseline - 0.4 * glyph && box.bottom() <= ink.baseline + 0.4 * glyph + 1;
        if (onBaseline && x > first && x < last)
            ++ink.points;
    }
    return ink;
}

// Digits alone, two or more, on a measured page: a figure that may have lost its point.
bool mayMissPoint(const WordBox& word, double glyph) {
    static const QRegularExpression digitsOnly(QStringLiteral("^\\d{2,}$"));
    return glyph > 0 && digitsOnly.match(word.text.trimmed()).hasMatch();
}

qsizetype digitCount(const QString& text) {
    return std::count_if(text.begin(), text.end(), [](QChar ch) { return ch.isDigit(); });
}

QString digitsOf(const QString& text) {
    QString digits;
    for (const QChar ch : text)
        if (ch.isDigit())
            digits.append(ch);
    return digits;
}

// Points and commas inside a reading, between two of its characters.
qsizetype innerSeparators(const QString& text) {
    const QString trimmed = text.trimmed();
    qsizetype count = 0;
    for (qsizetype i = 1; i + 1 < trimmed.size(); ++i)
        count += isSeparator(trimmed[i]) && !trimmed[i - 1].isSpace() && !trimmed[i + 1].isSpace() ? 1 : 0;
    return count;
}

}  // namespace

QString figureReadingCharacters() { return QStringLiteral("0123456789.,"); }

bool missesPoint(const WordBox& word, const InkGrid& ink, double glyph) {
    return mayMissPoint(word, glyph) && inkOf(word, ink, glyph).points > 0;
}

bool isPointedReading(const QString& reading, const WordBox& word, const InkGrid& ink, double glyph) {
    static const QRegularExpression figure(QStringLiteral("^\\d+(?:[.,]\\d+)+$"));
    const QString text = reading.trimmed();
    if (!figure.match(text).hasMatch())
        return false;
    const Ink found = inkOf(word, ink, glyph);
    const auto separators = std::count_if(text.begin(), text.end(), isSeparator);
    // Touching digits ("44") make one shape: the same digits as the first reading will do.
    const bool sameDigits = digitCount(text) == found.digits || digitsOf(text) == digitsOf(word.text);
    return sameDigits && separators == found.points;
}

namespace {

// The word with a point (a comma where it hangs below the digits) after the digits left of
// the one dot between two of its first `digits` characters, where every character is a
// shape of its own.
std::optional<QString> pointedAmong(const WordBox& word, const InkGrid& grid, double glyph, qsizetype digits) {
    Ink ink = inkOf(word, grid, glyph);
    const QString text = word.text.trimmed();
    if (ink.digits != text.size())
        return std::nullopt;
    // A unit's own dots ("MiB") stand past the digits.
    if (digits < text.size()) {
        std::vector<QRect> figures;
        std::copy_if(ink.inside.begin(), ink.inside.end(), std::back_inserter(figures),
                     [&](const QRect& box) { return !isDot(box, glyph); });
        const int end = figures[static_cast<std::size_t>(digits - 1)].right();
        std::erase_if(ink.dots, [&](const QRect& dot) { return dot.center().x() > end; });
    }
    // One dot only: a colon's upper dot or a second point leaves the place of the point in
    // doubt.
    if (ink.points == 0 || ink.dots.size() != 1)
        return std::nullopt;
    const QRect& dot = ink.dots.front();
    qsizetype before = 0;
    for (const QRect& box : ink.inside)
        before += !isDot(box, glyph) && box.center().x() < dot.center().x() ? 1 : 0;
    if (before < 1 || before >= digits)
        return std::nullopt;
    // A comma hangs below the digits' feet.
    const QChar mark = dot.bottom() > ink.baseline + std::max(1.0, 0.12 * glyph) ? u',' : u'.';
    return text.left(before) + mark + text.mid(before);
}

}  // namespace

std::optional<QString> pointedFromInk(const WordBox& word, const InkGrid& grid, double glyph) {
    if (!mayMissPoint(word, glyph))
        return std::nullopt;
    return pointedAmong(word, grid, glyph, word.text.trimmed().size());
}

std::optional<QString> pointedSizeFromInk(const WordBox& word, const InkGrid& grid, double glyph) {
    static const QRegularExpression sized(QStringLiteral("^(\\d{2,})\\p{L}{1,3}$"));
    const QRegularExpressionMatch match = sized.match(word.text.trimmed());
    if (glyph <= 0 || !match.hasMatch())
        return std::nullopt;
    return pointedAmong(word, grid, glyph, match.capturedLength(1));
}

bool keepsPoints(const QString& first, const QString& second) {
    return innerSeparators(second) >= innerSeparators(first);
}

}  // namespace ZantrelReading
