/*
 * Mends the leading digit of clock times and ISO dates read as 6, 8 or 9 where the field's value
 * proves it a zero. restoreClockZeros trims each line's words, passes them to withClockZeros, and
 * writes back only the words that come back changed, as their trimmed text.
 */
#include "reading/ClockFigures.h"

#include <QRegularExpression>
#include <QStringList>

namespace ZantrelReading {
namespace {

// The first digit of a two-digit field of sixty or more, as a marked zero is misread.
bool readForZero(QChar c) { return c == u'6' || c == u'8' || c == u'9'; }

bool isDate(const QString& word) {
    static const QRegularExpression date(QStringLiteral("^(?:19|20)\\d\\d-\\d\\d-\\d\\d$"));
    return date.match(word).hasMatch();
}

// "Jan 18" before the time, as `ls -l` and `date` print it.
bool isMonthDay(const QStringList& words, qsizetype at) {
    static const QRegularExpression day(QStringLiteral("^\\d{1,2}$"));
    static const QStringList months{"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // A month name two words back and a one- or two-digit day just before: "Jan 18 90:39" gives
    // "00:39".
    return at >= 2 && day.match(words[at - 1]).hasMatch() && months.contains(words[at - 2]);
}

}  // namespace

QStringList withClockZeros(QStringList words) {
    static const QRegularExpression time(QStringLiteral("^(\\d)\\d:[0-5]\\d(:[0-5]\\d)?$"));
    static const QRegularExpression date(QStringLiteral("^((?:19|20)\\d\\d)-(\\d)\\d-(\\d)\\d$"));
    for (qsizetype at = 0; at < words.size(); ++at) {
        QString& word = words[at];
        if (const QRegularExpressionMatch match = date.match(word); match.hasMatch()) {
            // Groups 2 and 3 hold only each field's first digit. In "2026-98-05" group 2 is "9",
            // and that position is set to '0'.
            for (const int field : {2, 3})
                if (readForZero(match.captured(field).front()))
                    word[match.capturedStart(field)] = u'0';
            continue;
        }
        const QRegularExpressionMatch match = time.match(word);
        if (!match.hasMatch() || !readForZero(word.front()))
            continue;
        const bool seconds = match.hasCaptured(2);
        // Minutes and seconds must be 00 to 59, but the hour is free. Without seconds, a date, or
        // a month and day before it, "98:54" stays as read.
        if (seconds || (at >= 1 && isDate(words[at - 1])) || isMonthDay(words, at))
            word[0] = u'0';
    }
    return words;
}

void restoreClockZeros(std::vector<LineWords>& lines) {
    for (LineWords& line : lines) {
        QStringList words;
        for (const WordBox& word : line.words)
            words.append(word.text.trimmed());
        const QStringList mended = withClockZeros(words);
        for (std::size_t i = 0; i < line.words.size(); ++i)
            if (mended[static_cast<qsizetype>(i)] != words[static_cast<qsizetype>(i)])
                line.words[i].text = mended[static_cast<qsizetype>(i)];
    }
}

}  // namespace ZantrelReading
