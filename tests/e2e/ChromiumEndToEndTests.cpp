// The app on a 4K screen under openbox and tint2 without a compositor, over Chromium at
// scale 2 showing a long page of paragraphs, code and tables: Chromium draws its window
// again a while after each overlay goes, and until it does the screen there shows nothing
// of the page.

#include "tests/e2e/PageGrabDriver.h"

#include <QFile>
#include <QUrl>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

using TestSupport::PageArea;

const QString chromiumTitle = QStringLiteral("Long page - Chromium");
constexpr int pageScale = 2;  // Chromium's device pixels per CSS pixel

struct Block {
    enum class Kind { paragraph, code, table };
    Kind kind;
    QPoint at;  // CSS pixels from the page's top left
    QStringList lines;  // a table's cells are parted by tabs
};

using Kind = Block::Kind;

// The first screen of the page, two columns of blocks with room between them for a drag.
const QList<Block> blocks = {
    {Kind::paragraph, {40, 30}, {QStringLiteral("The harbour opened its new quay in early spring,"),
                                 QStringLiteral("and the first ships unloaded timber, salt and wool"),
                                 QStringLiteral("before the river froze again in the autumn.")}},
    {Kind::code, {40, 150}, {QStringLiteral("def total(prices):"), QStringLiteral("    result = 0"),
                             QStringLiteral("    for price in prices:"), QStringLiteral("        result += price"),
                             QStringLiteral("    return result")}},
    {Kind::table, {40, 340}, {QStringLiteral("City\tFounded\tRiver"), QStringLiteral("Vienna\t1137\tDanube"),
                              QStringLiteral("Cologne\t1164\tRhine")}},
    {Kind::paragraph, {40, 500}, {QStringLiteral("Every grab of this page must copy the words"),
                                  QStringLiteral("that the reader sees on the screen.")}},
    {Kind::paragraph, {40, 610}, {QStringLiteral("A single line of text stands here alone.")}},
    {Kind::paragraph, {1000, 30}, {QStringLiteral("Prices for the winter season were set"),
                                   QStringLiteral("by the council after a long meeting.")}},
    {Kind::table, {1000, 140}, {QStringLiteral("Month\tRainfall"), QStringLiteral("March\t54"), QStringLiteral("April\t61"),
                                QStringLiteral("May\t72")}},
    {Kind::paragraph, {1000, 330}, {QStringLiteral("Some notes on the garden: the roses need water"),
                                    QStringLiteral("every morning, the apple trees want pruning"),
                                    QStringLiteral("and the hedge should be cut before June.")}},
    {Kind::code, {1000, 460}, {QStringLiteral("while queue:"), QStringLiteral("    item = queue.pop()"),
                               QStringLiteral("    print(item)")}},
    {Kind::paragraph, {1000, 600}, {QStringLiteral("The last paragraph closes the first screen"),
                                    QStringLiteral("of this long page about a small town.")}},
};

constexpr int lineHeight = 24;
constexpr int codeLineHeight = 22;
constexpr int codePadding = 8;
constexpr int cellWidth = 160;
constexpr int rowHeight = 34;  // a cell with its border
constexpr int markSide = 6;

// A block's box on the page, CSS pixels.
QRect boxOf(const Block& block) {
    const auto count = static_cast<int>(block.lines.size());
    switch (block.kind) {
    case Kind::paragraph:
        return QRect(block.at, QSize(860, count * lineHeight));
    case Kind::code:
        return QRect(block.at, QSize(860, count * codeLineHeight + 2 * codePadding));
    case Kind::table:
        return QRect(block.at, QSize(static_cast<int>(block.lines.front().count(u'\t') + 1) * cellWidth + 1,
                                     count * rowHeight + 1));
    }
    return {};
}

QString escaped(const QString& text) {
    return text.toHtmlEscaped();
}

QString htmlOf(const Block& block) {
    const QRect box = boxOf(block);
    const QString place = QStringLiteral("left:%1px;top:%2px;").arg(box.x()).arg(box.y());
    switch (block.kind) {
    case Kind::paragraph:
        return QStringLiteral("<p style=\"%1\">%2</p>\n").arg(place, escaped(block.lines.join(u'\n')));
    case Kind::code:
        return QStringLiteral("<pre style=\"%1\">%2</pre>\n").arg(place, escaped(block.lines.join(u'\n')));
    case Kind::table: {
        QString rows;
        for (const QString& row : block.lines) {
            rows += QStringLiteral("<tr>");
            for (const QString& cell : row.split(u'\t'))
                rows += QStringLiteral("<td>") + escaped(cell) + QStringLiteral("</td>");
            rows += QStringLiteral("</tr>");
        }
        return QStringLiteral("<table style=\"%1\">%2</table>\n").arg(place, rows);
    }
    }
    return {};
}

// The page: a red mark at its top left to find it by, the blocks, and more text below the
// first screen.
QString pageHtml() {
    QString body = QStringLiteral("<div id=\"mark\"></div>\n");
    for (const Block& block : blocks)
        body += htmlOf(block);
    for (int more = 0; more < 40; ++more)
        body += QStringLiteral("<p style=\"left:40px;top:%1px;\">Further down the page, paragraph %2 of the town's "
                               "history goes on.</p>\n")
                    .arg(900 + more * 60)
                    .arg(more + 1);
    return QStringLiteral(
               "<!doctype html>\n<html><head><meta charset=\"utf-8\"><title>Long page</title><style>\n"
               "body { margin: 0; background: #ffffff; color: #000000; font: 16px/%1px 'DejaVu Sans'; }\n"
               "#mark { position: absolute; left: 0; top: 0; width: %7px; height: %7px; background: #ff0000; }\n"
               "p, pre, table { position: absolute; margin: 0; }\n"
               "p { white-space: pre; }\n"
               "pre { font: 15px/%2px 'DejaVu Sans Mono'; padding: %3px; width: %4px; background: #f4f4f4; }\n"
               "table { border-collapse: collapse; }\n"
               "td { border: 1px solid #888888; width: %5px; height: %6px; padding: 0 8px; box-sizing: border-box; }\n"
               "</style></head><body>\n")
               .arg(lineHeight)
               .arg(codeLineHeight)
               .arg(codePadding)
               .arg(860 - 2 * codePadding)
               .arg(cellWidth)
               .arg(rowHeight)
               .arg(markSide) +
           body + QStringLiteral("</body></html>\n");
}

// The red mark's top left on the screen: a red square as wide as the mark.
std::optional<QPoint> markOn(const QImage& screen) {
    const auto red = [&](int x, int y) {
        const QRgb pixel = screen.pixel(std::min(x, screen.width() - 1), std::min(y, screen.height() - 1));
        return qRed(pixel) > 220 && qGreen(pixel) < 40 && qBlue(pixel) < 40;
    };
    const int side = markSide * pageScale;
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x)
            if (red(x, y) && red(x + side - 1, y) && red(x, y + side - 1) && red(x + side - 1, y + side - 1))
                return QPoint(x, y);
    return std::nullopt;
}

class ChromiumPage : public TestSupport::PageGrabDriver {
protected:
    void SetUp() override {
        PageGrabDriver::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const QString& program : {QStringLiteral("chromium"), QStringLiteral("openbox"), QStringLiteral("tint2")})
            if (QStandardPaths::findExecutable(program).isEmpty())
                GTEST_SKIP() << program.toStdString() << " is not installed (scripts/setup installs it)";
        ASSERT_TRUE(startWindowManager(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")}));
        session_.start(QStringLiteral("tint2"));
        // Both in the session's home, which goes only once Chromium has ended.
        const QDir home(session_.environment().value(QStringLiteral("HOME")));
        const QString file = home.filePath(QStringLiteral("page.html"));
        QFile page(file);
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        page.write(pageHtml().toUtf8());
        page.close();
        QProcess& chromium = session_.start(
            QStringLiteral("chromium"),
            {QStringLiteral("--no-sandbox"), QStringLiteral("--test-type"),
             QStringLiteral("--user-data-dir=") + home.filePath(QStringLiteral("chromium")),
             QStringLiteral("--force-device-scale-factor=%1").arg(pageScale), QStringLiteral("--disable-gpu"),
             QStringLiteral("--no-first-run"), QStringLiteral("--no-default-browser-check"),
             QStringLiteral("--start-maximized"), QStringLiteral("--password-store=basic"),
             QStringLiteral("--disable-background-networking"), QStringLiteral("--disable-component-update"),
             QStringLiteral("--disable-sync"), QStringLiteral("--disable-features=Translate,MediaRouter"),
             QStringLiteral("--noerrdialogs"), QUrl::fromLocalFile(file).toString()});
        ASSERT_TRUE(session_.waitForWindow(chromiumTitle, std::chrono::seconds(60)))
            << chromium.readAllStandardError().right(2000).toStdString();
        std::optional<QPoint> origin;
        ASSERT_TRUE(until([&] { return (origin = markOn(session_.screenshot())).has_value(); }, 30000))
            << "the page does not show";
        for (const Block& block : blocks) {
            const QRect box = boxOf(block);
            const QRect band(*origin + box.topLeft() * pageScale, box.size() * pageScale);
            areas_.append({band.adjusted(-10, -10, 10, 10), block.lines.join(u'\n')});
            bands_.append(band);
        }
        ASSERT_TRUE(waitUntilDrawn(bands_));
    }

    QList<PageArea> areas_;  // the blocks' areas to drag over, root pixels
    QList<QRect> bands_;  // the blocks on the screen
};

TEST_P(ChromiumPage, TwentyHeldShortcutGrabsInARowGiveTwentyTexts) {
    QProcess& process = startScaledApp();
    ASSERT_TRUE(waitForBusName()) << process.readAllStandardError().toStdString();
    // Tesseract reads the page's clear type without a slip: the copies must be its text to the
    // letter, lines, indents and table cells alike.
    const int read = grabInARow(process, areas_, 20,
                                [](const QString& copied, const QString& shown) { return copied == shown; });
    EXPECT_EQ(read, 20);
    EXPECT_EQ(process.state(), QProcess::Running);
}

// What a grab reads is what the screen shows once Chromium has drawn its page again. The
// first pick may find Chromium quick to draw; those after it find it slow, as on a busy desktop.
TEST_P(ChromiumPage, TheCapturedPictureIsWhatTheScreenShowsOnceRepainted) {
    for (const qsizetype block : {0, 2, 5, 8}) {
        SCOPED_TRACE(testing::Message() << "block " << block);
        expectCaptureAsRepainted(areas_[block].band, bands_, QStringLiteral("chromium-%1").arg(block));
    }
}

INSTANTIATE_TEST_SUITE_P(AppEndToEnd, ChromiumPage, testing::Values(1.0, 2.0), TestSupport::scaleName);

}  // namespace
