#include "reading/QuotePairs.h"

#include <gtest/gtest.h>

using namespace ZantrelReading;

namespace {

// A word of 10 px cells, dark on white, drawn from `ink`: a mark is "|" (an upright
// stroke, typewriter), "/" (a stroke leaning like a comma), "9" (a comma, head on top:
// a typographic closing mark) or "6" (the comma turned about: an opening one); any other
// character is a solid letter. The recognizer's reading, `read`, has one glyph per cell.
// `fixedWidth` is whether the page's lines prove a fixed-width font.
// A blank in `ink` parts words; with `sureQuotes` the recognizer read each typewriter
// double quote without doubt.
std::string settle(const QString& ink, const QString& read, bool fixedWidth = false, bool sureQuotes = false) {
    QImage gray(20 + 10 * static_cast<int>(ink.size()), 40, QImage::Format_Grayscale8);
    gray.fill(255);
    LineWords line{QRectF(10, 10, 10.0 * static_cast<double>(ink.size()), 20), {}};
    WordBox word{{}, {}, 0.9f};
    const auto closeWord = [&] {
        if (!word.text.isEmpty())
            line.words.push_back(word);
        word = WordBox{{}, {}, 0.9f};
    };
    const auto dot = [&gray](int x, int y, int width) {
        for (int dx = 0; dx < width; ++dx)
            gray.scanLine(y)[x + dx] = 0;
    };
    for (qsizetype i = 0; i < ink.size(); ++i) {
        const int left = 10 + 10 * static_cast<int>(i);
        const QChar c = ink[i];
        if (c == u' ') {
            closeWord();
            continue;
        }
        const bool mark = c == u'|' || c == u'/' || c == u'9' || c == u'6';
        for (int y = 10; y < (mark ? 18 : 30); ++y) {
            const bool head = (c == u'9') == (y < 14);
            if (!mark)
                dot(left + 1, y, 8);
            else if (c == u'|' || c == u'/')
                // A leaning stroke moves a pixel left every three rows down.
                dot(left + 4 + (c == u'/' ? (18 - y) / 3 : 0), y, 2);
            else if (head)
                dot(c == u'9' ? left + 4 : left + 3, y, 3);
            else
                // The tail runs down and left from the head, or up and right to it.
                dot(c == u'9' ? left + 5 - (y - 14) / 2 : left + 6 - (y - 10) / 2, y, 1);
        }
        const QRectF box(left, 10, 10, mark ? 8 : 20);
        std::vector<Platform::Recognition::SymbolChoice> choices;
        if (sureQuotes && read[i] == u'"')
            choices.push_back({QStringLiteral("\""), 0.95f});
        word.glyphs.push_back({QString(read[i]), box, choices});
        word.text += read[i];
        word.box = word.box.isNull() ? box : word.box.united(box);
    }
    closeWord();
    std::vector<LineWords> lines{line};
    settleQuotePairs(lines, gray, inkShapes(gray, 128), fixedWidth);
    QStringList words;
    for (const WordBox& settled : lines.front().words)
        words.append(settled.text);
    return words.join(u' ').toStdString();
}

}  // namespace

TEST(QuotePairs, AMixedPairTakesTheKindItsInkShows) {
    // Upright marks: code's typewriter quotes, whichever of them was read curly.
    EXPECT_EQ(settle("a(|b|)", "a(\u2018b')"), "a('b')");
    EXPECT_EQ(settle("a(|b|)", "a('b\u2019)"), "a('b')");
    EXPECT_EQ(settle("||b||", "\"\u201Cb\"\""), "\"\"b\"\"");
    // Leaning marks: typographic quotes, opened and closed.
    EXPECT_EQ(settle("/ab/", "'ab\u2019"), "\u2018ab\u2019");
    EXPECT_EQ(settle("/ab/", "\u201Cab\""), "\u201Cab\u201D");
}

TEST(QuotePairs, PairsOfOneKindAndPairsInDoubtStayAsRead) {
    // Matching pairs are the recognizer's to read, whatever the ink.
    EXPECT_EQ(settle("/ab/", "'ab'"), "'ab'");
    EXPECT_EQ(settle("|ab|", "\u2018ab\u2019"), "\u2018ab\u2019");
    // Marks whose ink disagrees, and a pair of two families.
    EXPECT_EQ(settle("|ab/", "'ab\u2019"), "'ab\u2019");
    EXPECT_EQ(settle("|ab|", "'ab\u201D"), "'ab\u201D");
    // An apostrophe between letters opens nothing: the quotation is the one after it.
    EXPECT_EQ(settle("a|b(|c|)", "a\u2019b('c\u2019)"), "a\u2019b('c')");
}

TEST(QuotePairs, OnAFixedWidthPageOneMarkDrawnTwiceIsTypewriterQuotes) {
    // Upright marks read typographic, in code's font: its quotes.
    EXPECT_EQ(settle("a(|b|)", "a(\u2018b\u2019)", true), "a('b')");
    EXPECT_EQ(settle("||b||", "\u201C\u201Cb\u201D\u201D", true), "\"\"b\"\"");
    // A font whose typewriter quote leans: both marks alike, so not a "6" and a "9".
    EXPECT_EQ(settle("/ab/", "\u2018ab\u2019", true), "'ab'");
    EXPECT_EQ(settle("/ab/", "'ab\u2019", true), "'ab'");
    // Typographic marks keep their kind, and a mixed pair of them takes it.
    EXPECT_EQ(settle("6ab9", "\u2018ab\u2019", true), "\u2018ab\u2019");
    EXPECT_EQ(settle("6ab9", "'ab\u2019", true), "\u2018ab\u2019");
    // Typewriter marks read as such stay; without a proven font, a typographic pair stays.
    EXPECT_EQ(settle("6ab9", "'ab'", true), "'ab'");
    EXPECT_EQ(settle("/ab/", "\u2018ab\u2019"), "\u2018ab\u2019");
}

TEST(QuotePairs, OnAFixedWidthPageAMarkDrawnLikeItsSureTypewriterQuotesIsOne) {
    // A value's quotes read typographic, or its closing one as a sign, beside a key whose
    // quotes were read without doubt.
    EXPECT_EQ(settle("|k|: |v|", "\"k\": \u201Cv*", true, true), "\"k\": \"v\"");
    EXPECT_EQ(settle("|k|: |v|,", "\"k\": \u201Cv\u2122,", true, true), "\"k\": \"v\",");
    // A typographic mark drawn as one stays, and so does a sign inside a word or one drawn
    // as itself; without sure quotes, or a proven font, nothing is measured.
    EXPECT_EQ(settle("|k|: 6v9", "\"k\": \u201Cv\u201D", true, true), "\"k\": \u201Cv\u201D");
    EXPECT_EQ(settle("|k|: a|b a", "\"k\": a*b *", true, true), "\"k\": a*b *");
    EXPECT_EQ(settle("|k|: |v|", "\"k\": \u201Cv*", true, false), "\"k\": \u201Cv*");
    EXPECT_EQ(settle("|k|: |v|", "\"k\": \u201Cv*", false, true), "\"k\": \u201Cv*");
}
