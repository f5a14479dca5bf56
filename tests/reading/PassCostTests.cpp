// The passes that look at a word's own ink cost what the page holds, not its square:
// four times the lines cost each line about what it cost before. Measured in the
// thread's CPU time, so that a busy machine changes no verdict; a pass that looks at
// every shape of the page for each word costs each line four times as much.

#include "reading/Apostrophes.h"
#include "reading/ControlMarks.h"
#include "reading/EngineRereads.h"
#include "reading/IconWords.h"
#include "reading/InvertedMarks.h"
#include "reading/LeadingSigns.h"
#include "reading/ListMarkers.h"
#include "reading/LostPeriods.h"
#include "reading/LostSpaces.h"
#include "reading/SplitWords.h"
#include "tests/support/ThreadCpuTime.h"

#include <QPainter>

#include <tesseract/baseapi.h>
#include <tesseract/ocrclass.h>

#include <gtest/gtest.h>

#include <functional>

using namespace ZantrelReading;

namespace {

constexpr double glyph = 10;
constexpr int lineHeight = 16;

// Lines of the words each pass looks into, with the ink the words stand for: letters
// on a baseline, an apostrophe's raised mark, a leading "i" and its dot, a figure, and
// a check box read as "©".
struct Page {
    QImage gray;
    std::vector<InkShape> shapes;
    std::vector<LineWords> lines;
};

Page pageOf(int rows) {
    static const QStringList words{QStringLiteral("don't"), QStringLiteral("in"), QStringLiteral("1234"),
                                   QStringLiteral("\u00a9"), QStringLiteral("name"), QStringLiteral("it's")};
    constexpr int wordsPerLine = 24;
    Page page;
    page.gray = QImage(wordsPerLine * 40, rows * lineHeight, QImage::Format_Grayscale8);
    page.gray.fill(255);
    QPainter painter(&page.gray);
    for (int row = 0; row < rows; ++row) {
        const int baseline = row * lineHeight + 13;
        LineWords line{QRectF(0, row * lineHeight, page.gray.width(), lineHeight), {}};
        int x = 2;
        for (int w = 0; w < wordsPerLine; ++w) {
            const QString& text = words[w % words.size()];
            WordBox word{text, {}, 0.9f, {}};
            const int left = x;
            for (const QChar c : text) {
                QRect box;
                if (c == u'\'') {
                    box = QRect(x, baseline - 10, 2, 3);
                } else if (c == u'\u00a9') {
                    box = QRect(x, baseline - 11, 11, 11);
                } else if (c == u'i') {
                    page.shapes.push_back({QRect(x, baseline - 10, 2, 2), 4});
                    painter.fillRect(QRect(x, baseline - 10, 2, 2), Qt::black);
                    box = QRect(x, baseline - 7, 2, 7);
                } else if (c.isDigit() || QStringLiteral("dt").contains(c)) {
                    box = QRect(x, baseline - 10, 5, 10);
                } else {
                    box = QRect(x, baseline - 7, 5, 7);
                }
                if (c == u'\u00a9') {
                    painter.setPen(Qt::black);
                    painter.drawRect(box.adjusted(0, 0, -1, -1));
                } else {
                    painter.fillRect(box, Qt::black);
                }
                page.shapes.push_back({box, box.width() * box.height()});
                word.glyphs.push_back({QString(c), QRectF(box)});
                x += box.width() + 1;
            }
            word.box = QRectF(left, baseline - 11, x - left, 13);
            line.words.push_back(std::move(word));
            x += 6;
        }
        page.lines.push_back(std::move(line));
    }
    return page;
}

using Pass = std::function<void(std::vector<LineWords>&, const Page&)>;

// The CPU time the pass takes per line, the least of a few runs on fresh lines.
double secondsPerLine(int rows, const Pass& pass) {
    const Page page = pageOf(rows);
    double least = 1e9;
    for (int run = 0; run < 5; ++run) {
        std::vector<LineWords> lines = page.lines;
        const double start = TestSupport::threadCpuSeconds();
        pass(lines, page);
        least = std::min(least, TestSupport::threadCpuSeconds() - start);
    }
    return least / rows;
}

// A pass that compares each word with every shape costs each line four times as much
// on four times the lines; one that looks at the word's neighbours only, about the same.
void expectLinear(const Pass& pass) {
    (void)secondsPerLine(20, pass);
    const double few = secondsPerLine(60, pass);
    const double many = secondsPerLine(240, pass);
    EXPECT_LT(many, 2 * few) << 1e6 * few << " µs per line of 60 against " << 1e6 * many << " of 240";
}

}  // namespace

TEST(PassCost, ApostrophesLookAtTheWordsOwnInk) {
    expectLinear([](std::vector<LineWords>& lines, const Page& page) {
        restoreApostrophes(lines, page.gray, page.shapes, glyph);
    });
}

TEST(PassCost, InvertedMarksLookAtTheWordsOwnInk) {
    expectLinear([](std::vector<LineWords>& lines, const Page& page) {
        restoreInvertedMarks(lines, page.shapes, glyph);
    });
}

TEST(PassCost, ControlMarksLookAtTheWordsOwnInkAndTheirLinesHeights) {
    // Each line's check boxes stand taller than its small letters, which the line's
    // heights tell: every line is measured.
    Page page = pageOf(2);
    dropControlMarks(page.lines, page.gray, 128, page.shapes, glyph);
    ASSERT_EQ(page.lines.size(), 2u);
    EXPECT_EQ(page.lines.front().words.size(), 20u);
    expectLinear([](std::vector<LineWords>& lines, const Page& page) {
        dropControlMarks(lines, page.gray, 128, page.shapes, glyph);
    });
}

// Figures whose ink bears them out: nothing is read again, so no engine is needed.
TEST(PassCost, FigurePointsLookAtTheFiguresOwnInk) {
    expectLinear([](std::vector<LineWords>& lines, const Page& page) {
        tesseract::TessBaseAPI api;
        tesseract::ETEXT_DESC monitor;
        restorePoints(api, page.gray, lines, page.shapes, glyph, monitor);
    });
}

// Every line is a candidate for a list item and every word's characters are measured:
// each looks at the ink and the words beside it, not at the whole band's.
TEST(PassCost, ListMarkersLookAtTheLinesOwnInkAndNeighbours) {
    expectLinear([](std::vector<LineWords>& lines, const Page& page) {
        markListLines(lines, page.gray, 128, page.shapes, glyph);
    });
}

TEST(PassCost, SpacesAndSplitWordsLookAtTheWordsOwnInk) {
    expectLinear([](std::vector<LineWords>& lines, const Page& page) {
        restoreLostSpaces(lines, page.shapes, glyph);
        joinSplitWords(lines, page.shapes, glyph);
    });
}

// Each line's heights are measured, and each pair of letters looks for a dot between them.
TEST(PassCost, LostPeriodsLookAtTheLinesOwnInk) {
    expectLinear([](std::vector<LineWords>& lines, const Page& page) {
        restoreLostPeriods(lines, page.gray, 128, page.shapes);
    });
}

// Every short word of letters is weighed as an icon, and every line looks left of its
// text for a sign the layout left out: each among the ink and words beside it.
TEST(PassCost, IconWordsAndLeadingSignsLookBesideEachWordAndLine) {
    expectLinear([](std::vector<LineWords>& lines, const Page& page) {
        dropIconWords(lines, page.gray, 128, page.shapes, glyph);
    });
    expectLinear([](std::vector<LineWords>& lines, const Page& page) {
        restoreLeadingSigns(lines, page.gray, 128, page.shapes, glyph);
    });
}
