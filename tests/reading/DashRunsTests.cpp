// A fixed-width row of dashes on a line of its own is read back, dash by dash, with its
// joints and its doubled bars; a rule under text, off the cells or between lines stays out.

#include "reading/DashRuns.h"
#include "reading/Underlines.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include <gtest/gtest.h>

using namespace ZantrelReading;

namespace {

constexpr int pitch = 20;
constexpr int left = 10;

QFont monoFont() {
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setPixelSize(14);
    return font;
}

// The page of `rows` as the reader sees it before its passes: the rows `unread` names
// drawn but left out of the reading, as the layout leaves a rule out, and the thin lines
// erased. `joined` draws those rows' dashes touching, the way many fonts do; `extra`
// draws over the page.
struct DrawnPage {
    std::vector<LineWords> lines;
    std::vector<InkShape> shapes;
    std::vector<QRect> erased;
    double cell = 0;
    double glyph = 0;
};

DrawnPage drawPage(const QStringList& rows, const QList<int>& unread, bool joined = false,
                   const std::function<void(QPainter&)>& extra = {}, const QFont& font = monoFont()) {
    QImage gray(480, pitch * static_cast<int>(rows.size()) + 20, QImage::Format_Grayscale8);
    gray.fill(255);
    const QFontMetricsF metrics(font);
    const double cell = QFontMetricsF(monoFont()).horizontalAdvance(u'M');
    const auto baseline = [](qsizetype row) { return 20 + pitch * static_cast<int>(row); };
    {
        QPainter painter(&gray);
        painter.setFont(font);
        painter.setPen(Qt::black);
        for (qsizetype i = 0; i < rows.size(); ++i)
            painter.drawText(QPointF(left, baseline(i)), rows[i]);
        if (joined) {
            // Where a dash's ink lies, filled across its whole cell.
            QImage dash(40, 40, QImage::Format_Grayscale8);
            dash.fill(255);
            QPainter drawn(&dash);
            drawn.setFont(font);
            drawn.drawText(QPointF(10, 30), QStringLiteral("-"));
            drawn.end();
            const QRect ink = inkShapes(dash, 128).front().box;
            painter.setPen(Qt::NoPen);
            painter.setBrush(Qt::black);
            for (const int row : unread)
                for (qsizetype c = 0; c < rows[row].size(); ++c)
                    if (rows[row][c] == u'-' || rows[row][c] == u'+')
                        painter.drawRect(QRectF(std::round(left + cell * static_cast<double>(c)),
                                                baseline(row) - 30 + ink.top(), std::ceil(cell), ink.height()));
        }
        if (extra)
            extra(painter);
    }
    DrawnPage page;
    page.cell = cell;
    page.glyph = medianGlyphHeight(gray).value_or(0);
    page.erased = eraseUnderlines(gray, page.glyph);
    page.shapes = inkShapes(gray, 128);
    const auto inkIn = [&](const QRectF& area) {
        QRect box;
        for (int y = static_cast<int>(area.top()); y < static_cast<int>(area.bottom()); ++y)
            for (int x = static_cast<int>(area.left()); x < static_cast<int>(area.right()); ++x)
                if (qGray(gray.pixel(x, y)) < 128)
                    box |= QRect(x, y, 1, 1);
        return QRectF(box);
    };
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (unread.contains(static_cast<int>(i)) || rows[i].trimmed().isEmpty())
            continue;
        LineWords line;
        WordBox word;
        const QString row = rows[i] + u' ';
        for (qsizetype c = 0; c < row.size(); ++c) {
            if (row[c] == u' ') {
                if (!word.text.isEmpty()) {
                    line.box |= word.box;
                    line.words.push_back(std::move(word));
                }
                word = {};
                continue;
            }
            const QRectF box = inkIn(QRectF(left + metrics.horizontalAdvance(row.left(c)), baseline(i) - 16,
                                            metrics.horizontalAdvance(row[c]), 20));
            word.text += row[c];
            word.box |= box;
            word.confidence = 0.9f;
            word.glyphs.push_back({QString(row[c]), box});
        }
        page.lines.push_back(std::move(line));
    }
    return page;
}

// Top to bottom, as plain strings a failure shows.
std::vector<std::string> texts(const std::vector<LineWords>& lines) {
    std::vector<const LineWords*> ordered;
    for (const LineWords& line : lines)
        ordered.push_back(&line);
    std::sort(ordered.begin(), ordered.end(),
              [](const LineWords* a, const LineWords* b) { return a->box.top() < b->box.top(); });
    std::vector<std::string> result;
    for (const LineWords* line : ordered) {
        QStringList words;
        for (const WordBox& word : line->words)
            words.append(word.text);
        result.push_back(words.join(u' ').toStdString());
    }
    return result;
}

std::vector<std::string> restored(DrawnPage page) {
    restoreDashRows(page.lines, page.shapes, page.erased, page.cell, page.glyph);
    return texts(page.lines);
}

}  // namespace

TEST(DashRows, AReceiptsSeparatorsAreReadBackInEitherDrawing) {
    const QStringList receipt{QStringLiteral("STREAM DRIVER MARKET"), QStringLiteral("2026-09-27 22:23  #4976"),
                              QStringLiteral("------------------------"), QStringLiteral("4 x Header region  $23.00"),
                              QStringLiteral("2 x Copy           $47.86"), QStringLiteral("------------------------"),
                              QStringLiteral("TOTAL             $598.49")};
    for (const bool joined : {false, true}) {
        EXPECT_EQ(restored(drawPage(receipt, {2, 5}, joined)),
                  std::vector<std::string>({"STREAM DRIVER MARKET", "2026-09-27 22:23 #4976", "------------------------",
                               "4 x Header region $23.00", "2 x Copy $47.86", "------------------------",
                               "TOTAL $598.49"}))
            << joined;
    }
}

TEST(DashRows, AQuerysHeaderRuleKeepsItsJointsAndADoubledRowIsEquals) {
    const QStringList table{QStringLiteral(" id   | name       | total"), QStringLiteral("------+------------+---------"),
                            QStringLiteral(" 1480 | error      |  4555.77"), QStringLiteral(" 1198 | copy       |  5393.74"),
                            QStringLiteral("======================"), QStringLiteral(" (2 rows)")};
    for (const bool joined : {false, true}) {
        EXPECT_EQ(restored(drawPage(table, {1, 4}, joined)),
                  std::vector<std::string>({"id | name | total", "------+------------+---------", "1480 | error | 4555.77",
                               "1198 | copy | 5393.74", "======================", "(2 rows)"}))
            << joined;
    }
}

TEST(DashRows, RulesThatAreNoTextStayOut) {
    const QStringList listing{QStringLiteral("alpha beta gamma delta"), QStringLiteral("epsilon zeta eta theta"),
                              QStringLiteral("omicron pi rho sigma"), QStringLiteral(""),
                              QStringLiteral("iota kappa lambda mu nu"), QStringLiteral("tau upsilon phi chi")};
    const std::vector<std::string> read{"alpha beta gamma delta", "epsilon zeta eta theta", "omicron pi rho sigma",
                           "iota kappa lambda mu nu", "tau upsilon phi chi"};
    const double cell = QFontMetricsF(monoFont()).horizontalAdvance(u'M');
    // An underline under a line of text.
    EXPECT_EQ(restored(drawPage(listing, {}, false,
                                [&](QPainter& p) { p.fillRect(QRectF(left, 22, 14 * cell, 1), Qt::black); })),
              read);
    // A rule between two lines a line apart, as a table draws between its rows.
    EXPECT_EQ(restored(drawPage(listing, {}, false,
                                [&](QPainter& p) { p.fillRect(QRectF(left, 31, 20 * cell, 1), Qt::black); })),
              read);
    // A rule in the empty line's place, half a cell off the text's cells.
    EXPECT_EQ(restored(drawPage(listing, {}, false,
                                [&](QPainter& p) { p.fillRect(QRectF(left + cell / 2, 76, 20 * cell, 1), Qt::black); })),
              read);
    // A progress bar there: no stroke is that thick.
    EXPECT_EQ(restored(drawPage(listing, {}, false,
                                [&](QPainter& p) { p.fillRect(QRectF(left, 72, 20 * cell, 6), Qt::black); })),
              read);
    // A window's top edge, a line's place over the first line.
    QStringList framed = listing;
    framed.prepend(QString());
    EXPECT_EQ(restored(drawPage(framed, {}, false, [&](QPainter& p) { p.fillRect(QRectF(0, 16, 480, 1), Qt::black); })),
              read);
    // A ruled table's rule between rows of a proportional font, on a page whose fixed-width
    // cell other lines prove.
    QFont sans(QStringLiteral("DejaVu Sans"));
    sans.setPixelSize(14);
    const QStringList rows{QStringLiteral("Region   Parcels   Late"), QStringLiteral("North    412     17"), QString(),
                           QStringLiteral("South    389     9"), QStringLiteral("East     483     22")};
    const auto ruleUnderNorth = [&](QPainter& p) { p.fillRect(QRectF(left, 53, 15 * cell, 1), Qt::black); };
    EXPECT_EQ(restored(drawPage(rows, {}, false, ruleUnderNorth, sans)),
              std::vector<std::string>({"Region Parcels Late", "North 412 17", "South 389 9", "East 483 22"}));
    // Without a proven fixed-width cell a rule is a rule.
    DrawnPage page = drawPage(QStringList{listing[0], listing[1], QStringLiteral("----------------"), listing[4]}, {2});
    restoreDashRows(page.lines, page.shapes, page.erased, std::nullopt, page.glyph);
    EXPECT_EQ(texts(page.lines), std::vector<std::string>({read[0], read[1], read[3]}));
}
