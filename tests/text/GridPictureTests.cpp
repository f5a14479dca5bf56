// Grids drawn at test time and read for real: a list view whose columns stand little more
// than a word space apart, and calendar months, paste as rows of cells; logs whose fields
// line up as well stay lines; a web page's ruled table pastes as its rows at any scale.

#include "AwaitResult.h"
#include "TableTestSupport.h"

#include "text/DocumentPass.h"
#include "text/TextReader.h"

#include <QFontMetrics>
#include <QPainter>

#include <cmath>

#include <gtest/gtest.h>

using namespace TableTestSupport;
using ZantrelText::ReadOptions;

namespace {

const QStringList families{QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans")};

QFont fontOf(const QString& family, int pixels = 14) {
    QFont font(family);
    font.setPixelSize(pixels);
    return font;
}

// Rows of cells drawn left aligned in columns as wide as their widest text and `gap` apart,
// `pitch` apart from row to row, under a bold `title` when there is one; `centred` centres
// each cell in its column instead.
QImage gridPicture(const QList<QStringList>& rows, const QFont& font, int gap, int pitch, bool centred = false,
                   const QString& title = {}) {
    const QFontMetrics metrics(font);
    QList<int> widths(rows.front().size(), 0);
    for (const QStringList& row : rows)
        for (qsizetype c = 0; c < row.size(); ++c)
            widths[c] = std::max(widths[c], metrics.horizontalAdvance(row[c]));
    int width = 40;
    for (const int column : widths)
        width += column + gap;
    const int top = title.isEmpty() ? 20 : 20 + 2 * pitch;
    QImage picture(width, top + 20 + pitch * int(rows.size()), QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    if (!title.isEmpty()) {
        QFont bold = font;
        bold.setBold(true);
        painter.setFont(bold);
        painter.setPen(Qt::black);
        painter.drawText(QRect(20, 20, width - 40, pitch), Qt::AlignVCenter | Qt::AlignLeft, title);
    }
    painter.setFont(font);
    for (qsizetype r = 0; r < rows.size(); ++r) {
        // The header in a muted grey, as list views draw it.
        painter.setPen(r == 0 ? QColor(0x6b, 0x6f, 0x76) : QColor(0x1c, 0x1c, 0x1e));
        int x = 20;
        for (qsizetype c = 0; c < rows[r].size(); ++c) {
            const QRect cell(x, top + pitch * int(r), widths[c], pitch);
            painter.drawText(cell, Qt::AlignVCenter | (centred ? Qt::AlignHCenter : Qt::AlignLeft), rows[r][c]);
            x += widths[c] + gap;
        }
    }
    return picture;
}

ZantrelText::ReadPasses withDocumentPass() {
    ZantrelText::ReadPasses passes = ZantrelText::ReadPasses::live();
    passes.document = [](QImage image, double width, double height, ReadOptions options,
                         QList<ZantrelText::TextPiece> pieces, std::stop_token stop) {
        return ZantrelText::TextReader::readTable(std::move(image), width, height, std::move(options),
                                                  std::move(pieces), stop);
    };
    return passes;
}

ZantrelText::Reading readingOf(const QImage& picture) {
    return TestAwait::result(ZantrelText::TextReader::read(picture, {}, withDocumentPass()));
}

const QList<QStringList> files{{"Name", "Size", "Type", "Modified"},
                               {"report_12.pdf", "1.2 GB", "Document", "14:05"},
                               {"Photos", "12 items", "Folder", "3 Mar"},
                               {"budget_7.ods", "845 KB", "Spreadsheet", "2026-04-11"},
                               {"notes_3.txt", "12 bytes", "Document", "09:41"},
                               {"backup_44.tar.gz", "7.8 GB", "Archive", "28 Dec"}};

// A calendar month under its title, which pastes as a row of its own.
const QList<QStringList> april{{"April 2026", "", "", "", "", "", ""},
                               {"Su", "Mo", "Tu", "We", "Th", "Fr", "Sa"},
                               {"", "", "", "1", "2", "3", "4"},
                               {"5", "6", "7", "8", "9", "10", "11"},
                               {"12", "13", "14", "15", "16", "17", "18"},
                               {"19", "20", "21", "22", "23", "24", "25"},
                               {"26", "27", "28", "29", "30", "", ""}};

// A web page's table at `scale`: a bold header row, every cell framed by rules a pixel wide
// per scale, padded as browsers pad cells.
QImage ruledPicture(const QList<QStringList>& rows, const QString& family, double scale) {
    QFont font = fontOf(family, int(std::lround(15 * scale)));
    QFont bold = font;
    bold.setBold(true);
    const int padding = int(std::lround(4 * scale));
    const int rule = std::max(1, int(std::lround(scale)));
    const int pitch = QFontMetrics(bold).height() + 2 * padding + rule;
    QList<int> widths(rows.front().size(), 0);
    for (qsizetype r = 0; r < rows.size(); ++r)
        for (qsizetype c = 0; c < rows[r].size(); ++c)
            widths[c] = std::max(widths[c], QFontMetrics(r == 0 ? bold : font).horizontalAdvance(rows[r][c]) + 2 * padding);
    int width = rule;
    for (const int column : widths)
        width += column + rule;
    const int margin = int(std::lround(24 * scale));
    QImage picture(width + 2 * margin, pitch * int(rows.size()) + rule + 2 * margin, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x80, 0x80, 0x80));
    for (qsizetype r = 0; r <= rows.size(); ++r)
        painter.drawRect(margin, margin + int(r) * pitch, width, rule);
    int x = margin;
    for (qsizetype c = 0; c <= widths.size(); ++c) {
        painter.drawRect(x, margin, rule, pitch * int(rows.size()) + rule);
        if (c < widths.size())
            x += widths[c] + rule;
    }
    painter.setPen(Qt::black);
    for (qsizetype r = 0; r < rows.size(); ++r) {
        painter.setFont(r == 0 ? bold : font);
        int left = margin + rule;
        for (qsizetype c = 0; c < rows[r].size(); ++c) {
            const QRect cell(left + padding, margin + int(r) * pitch + rule, widths[c] - 2 * padding, pitch - rule);
            painter.drawText(cell, Qt::AlignVCenter | (r == 0 ? Qt::AlignHCenter : Qt::AlignLeft), rows[r][c]);
            left += widths[c] + rule;
        }
    }
    return picture;
}

}  // namespace

// On a screen at twice the scale, a letter's stem or a bold bar is as long as a rule of the
// table at one: the grid must still be cut by its rules only, no column rule read as a
// glyph of the cell beside it ("4121 KiB"), at the scales desktops use.
TEST(GridPictures, RuledTablesPasteAsTheirRowsAtEveryScale) {
    const QList<QStringList> packages{{"Package", "Version", "Size"},
                                      {"libfoo", "3.2.1", "412 KiB"},
                                      {"foo-cli", "3.2.0", "88 KiB"},
                                      {"foo-docs", "3.1.9", "1.2 MiB"}};
    for (const QString& family : families)
        for (const double scale : {1.0, 1.5, 2.0}) {
            const std::string where = family.toStdString() + " at " + std::to_string(scale);
            const ZantrelText::Reading reading = readingOf(ruledPicture(packages, family, scale));
            ASSERT_TRUE(reading.table.has_value()) << where << ":\n"
                                                   << reading.text(ZantrelText::LineMode::keep).toStdString();
            EXPECT_EQ(reading.table->rows, packages) << where << ":\n" << reading.table->tabSeparated().toStdString();
        }
}

// Each grid must come back in its shape, every row with its cells under their columns; the
// recognizer may still misread a figure ("11" as "41") or drop a space inside a cell
// ("1.2GB"), so of the cells, compared without spaces, nine in ten must come back as drawn.
TEST(GridPictures, ListViewsAndCalendarsPasteAsRowsOfCells) {
    int exact = 0, total = 0;
    for (const QString& family : families) {
        const QFont font = fontOf(family);
        const int space = QFontMetrics(font).horizontalAdvance(QLatin1Char(' '));
        struct Case {
            const char* name;
            QImage picture;
            const QList<QStringList>& rows;
        };
        const Case cases[] = {
            // A list view's columns: the widest cell two spaces short of the next column.
            {"list view", gridPicture(files, font, 2 * space, 24), files},
            // A date picker's month: figures left in narrow columns, rows close together.
            {"month in a list", gridPicture(april.mid(1), font, 3 * space, 24, false, april[0][0]), april},
            // A web calendar: figures centred in wide columns.
            {"centred month", gridPicture(april.mid(1), font, 4 * space, 32, true, april[0][0]), april},
        };
        for (const Case& c : cases) {
            const ZantrelText::Reading reading = readingOf(c.picture);
            const std::string where = family.toStdString() + ", " + c.name;
            ASSERT_TRUE(reading.table.has_value()) << where << ":\n"
                                                   << reading.text(ZantrelText::LineMode::keep).toStdString();
            const QList<QStringList>& found = reading.table->rows;
            ASSERT_EQ(found.size(), c.rows.size()) << where << ":\n" << reading.table->tabSeparated().toStdString();
            for (qsizetype r = 0; r < c.rows.size(); ++r) {
                ASSERT_EQ(found[r].size(), c.rows[r].size()) << where << ", row " << r;
                for (qsizetype k = 0; k < c.rows[r].size(); ++k) {
                    ++total;
                    exact += QString(found[r][k]).remove(u' ') == QString(c.rows[r][k]).remove(u' ') ? 1 : 0;
                }
            }
        }
    }
    EXPECT_GE(10 * exact, 9 * total) << exact << " of " << total;
}

TEST(GridPictures, LogsWithAlignedFieldsStayLines) {
    for (const QString& family : families) {
        const QFont font = fontOf(family);
        const int space = QFontMetrics(font).horizontalAdvance(QLatin1Char(' '));
        // A log: each line one text, its times as wide as each other, so its levels start
        // at one place.
        const QStringList log{"09:14:02 INFO service started after 2.4 s",
                              "09:14:05 WARN disk cache at 91 percent of its size",
                              "09:15:40 INFO user mia signed in from 10.0.3.7",
                              "09:16:11 ERROR request 4f2a took 812 ms and timed out",
                              "09:16:12 INFO request 4f2a retried once"};
        QList<QStringList> lines;
        for (const QString& line : log)
            lines.append({line});
        const ZantrelText::Reading logReading = readingOf(gridPicture(lines, font, space, 20));
        EXPECT_FALSE(logReading.table.has_value()) << family.toStdString() << ":\n"
                                                   << logReading.table->tabSeparated().toStdString();
    }
    // The same in a terminal, its fields padded to one width.
    QList<QStringList> terminal;
    for (const char* line : {"2026-03-01 09:14:02 INFO  [db-3] service started after 2.4 s",
                             "2026-03-01 09:14:05 WARN  [web-1] disk cache at 91 percent",
                             "2026-03-01 09:15:40 INFO  [db-3] user mia signed in",
                             "2026-03-01 09:16:11 ERROR [gw-2] request 4f2a timed out",
                             "2026-03-01 09:16:12 DEBUG [gw-2] request 4f2a retried once"})
        terminal.append({QString::fromLatin1(line)});
    const ZantrelText::Reading terminalReading = readingOf(gridPicture(terminal, fontOf(QStringLiteral("DejaVu Sans Mono")), 0, 20));
    EXPECT_FALSE(terminalReading.table.has_value()) << terminalReading.table->tabSeparated().toStdString();
}
