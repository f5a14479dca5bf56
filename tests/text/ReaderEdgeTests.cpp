// What lies at a grab's edges or is no text at all: a line the edge cuts, a window's
// border along the side, a QR code. Pictures drawn here, read by the real recognizers.

#include "text/TextReader.h"

#include "tests/text/AwaitResult.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <gtest/gtest.h>

using namespace ZantrelText;

namespace {

QFont font(const QString& family, int pixels) {
    QFont f(family);
    f.setPixelSize(pixels);
    return f;
}

// Waits on the asynchronous TextReader::read with default options, so each test reads its picture
// the way the app would and gets the finished Reading.
Reading read(const QImage& picture) { return TestAwait::result(TextReader::read(picture, {})); }

// Empty parts are skipped, so blank lines between blocks never count as lines and a result can be
// compared directly with a list of the drawn strings.
QStringList keptLines(const Reading& reading) {
    return reading.layout.text(LineMode::keep).split(u'\n', Qt::SkipEmptyParts);
}

// Pairs a drawn picture with where each of its lines lies vertically, so cutAtBottom and cutAtTop
// can slice through a chosen fraction of one line.
struct Page {
    QImage picture;
    // The rows, in picture pixels, from the top of the line's ascent to the bottom of its
    // descent.
    QList<std::pair<double, double>> rows;
};

// Rows of cells (split at "\t", 200 px apart), dark on light or light on dark.
Page drawRows(const QStringList& rows, const QFont& f, bool dark) {
    const QFontMetricsF metrics(f);
    // A quarter of the font's height is added between rows so that cutting one row never reaches
    // the next; for a 16 px font height the step is 20 px.
    const double step = metrics.height() * 1.25;
    // Height is a 12 px margin above the first row, the rows, and 12 px to spare below: two rows
    // at a 20 px step give 64 px.
    Page page{QImage(640, static_cast<int>(24 + rows.size() * step), QImage::Format_RGB32), {}};
    page.picture.fill(dark ? QColor(0x24, 0x24, 0x24) : QColor(Qt::white));
    QPainter painter(&page.picture);
    painter.setFont(f);
    painter.setPen(dark ? QColor(0xe0, 0xe0, 0xe0) : QColor(0x20, 0x20, 0x20));
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const double baseline = 12 + metrics.ascent() + static_cast<double>(i) * step;
        // Recorded from the same baseline the text is drawn on, so the cut helpers work in exactly
        // the pixels the glyphs occupy.
        page.rows.append({baseline - metrics.ascent(), baseline + metrics.descent()});
        const QStringList cells = rows[i].split(u'\t');
        // Cells from a tab-split row start 200 px apart, which keeps the label columns well
        // separated at the 14 px size used here.
        for (qsizetype c = 0; c < cells.size(); ++c)
            painter.drawText(QPointF(12 + 200 * static_cast<double>(c), baseline), cells[c]);
    }
    return page;
}

// The page cut through its last row, `visible` of that row left at the bottom edge; or
// through its first row, `visible` of it left at the top edge.
QImage cutAtBottom(const Page& page, double visible) {
    // Keeps everything above the cut; with a row from 40 to 56 and visible 0.5 the copy is 48 px
    // tall. The cast truncates, so a fraction may show one pixel less than asked.
    const auto [top, bottom] = page.rows.back();
    return page.picture.copy(0, 0, page.picture.width(), static_cast<int>(top + visible * (bottom - top)));
}
QImage cutAtTop(const Page& page, double visible) {
    const auto [top, bottom] = page.rows.front();
    // Removes the part of the first row above the cut and keeps the rest of the page below it; the
    // same row with visible 0.25 is cut at 52, leaving its bottom 4 px.
    const int cut = static_cast<int>(bottom - visible * (bottom - top));
    return page.picture.copy(0, cut, page.picture.width(), page.picture.height() - cut);
}

const QStringList fonts{QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans"), QStringLiteral("Liberation Sans")};

}  // namespace

// A cut line may only be dropped or read exactly as drawn, never as a partial or garbled string,
// in either theme and at either edge.
TEST(ReaderEdges, ALineMostlyOutsideTheGrabIsDroppedAndNeverReadAsJunk) {
    const QString whole = QStringLiteral("Open the file menu and choose Preferences");
    const QString prose = QStringLiteral("Settings are saved when the window closes");
    const QString labels = QStringLiteral("PENDING REVIEW\tREFERENCE NUMBER\tOWNER");
    for (const QString& family : fonts) {
        for (const bool dark : {false, true}) {
            const QFont f = font(family, 14);
            // Prose cut through its letters' bodies: only the whole line is left.
            for (const double visible : {0.1, 0.3, 0.5, 0.6}) {
                const QString where = QStringLiteral("%1 %2 %3").arg(family).arg(dark).arg(visible);
                EXPECT_EQ(keptLines(read(cutAtBottom(drawRows({whole, prose}, f, dark), visible))), QStringList{whole})
                    << where.toStdString();
                EXPECT_EQ(keptLines(read(cutAtTop(drawRows({prose, whole}, f, dark), visible))), QStringList{whole})
                    << where.toStdString();
            }
            // A row of labels: dropped, or read as drawn once most of it shows.
            for (const double visible : {0.25, 0.6, 0.9}) {
                const QString where = QStringLiteral("%1 %2 %3").arg(family).arg(dark).arg(visible);
                // Both cut directions go through the same checks: the whole line must be found,
                // and any other line must be the labels exactly.
                for (const QStringList& lines :
                     {keptLines(read(cutAtBottom(drawRows({whole, labels}, f, dark), visible))),
                      keptLines(read(cutAtTop(drawRows({labels, whole}, f, dark), visible)))}) {
                    EXPECT_TRUE(lines.contains(whole)) << where.toStdString();
                    for (const QString& line : lines)
                        EXPECT_TRUE(line == whole || line == labels) << where.toStdString() << ": " << line.toStdString();
                }
            }
        }
    }
}

namespace {

QImage drawQrCode(const std::string& content, int module) {
    const ZXing::BitMatrix matrix =
        ZXing::MultiFormatWriter(ZXing::BarcodeFormat::QRCode).setMargin(0).encode(content, 0, 0);
    // The writer adds no margin, so a white border four modules wide is painted here by hand.
    const int margin = 4 * module;
    QImage picture(matrix.width() * module + 2 * margin, matrix.height() * module + 2 * margin, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    // Each set matrix cell becomes a black module × module square, so the module size scales the
    // whole code.
    for (int y = 0; y < matrix.height(); ++y)
        for (int x = 0; x < matrix.width(); ++x)
            if (matrix.get(x, y))
                painter.fillRect(margin + x * module, margin + y * module, module, module, Qt::black);
    return picture;
}

}  // namespace

// A lone code must produce no text at all and exactly one decoded code; next to a code, the text
// lines must come through unchanged and the code must still be found.
TEST(ReaderEdges, ACodesModulesAreNoTextAndTextBesideItStays) {
    for (const int module : {2, 3, 4, 6, 8}) {
        const Reading reading = read(drawQrCode("https://example.org/glyphnab?x=42", module));
        EXPECT_TRUE(reading.layout.isEmpty()) << module << ": " << reading.layout.text(LineMode::keep).toStdString();
        ASSERT_EQ(reading.codes.size(), 1) << module;
        EXPECT_EQ(reading.codes.front().payload, QStringLiteral("https://example.org/glyphnab?x=42"));
    }
    for (const int module : {3, 5}) {
        const QImage code = drawQrCode("WIFI:S:Home;T:WPA;P:secret;;", module);
        // 460 px of extra width holds the text, which starts 20 px right of the code, and a height
        // of at least 120 px fits both baselines at 40 and 70 for the smaller codes.
        QImage picture(code.width() + 460, std::max(code.height(), 120), QImage::Format_RGB32);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        painter.drawImage(0, 0, code);
        painter.setFont(font(QStringLiteral("DejaVu Sans"), 15));
        painter.setPen(Qt::black);
        painter.drawText(QPointF(code.width() + 20, 40), QStringLiteral("Scan to join the network"));
        painter.drawText(QPointF(code.width() + 20, 70), QStringLiteral("Password: see the card"));
        painter.end();
        const Reading reading = read(picture);
        EXPECT_EQ(keptLines(reading), (QStringList{QStringLiteral("Scan to join the network"),
                                                   QStringLiteral("Password: see the card")}))
            << module;
        EXPECT_EQ(reading.codes.size(), 1) << module;
    }
}

TEST(ReaderEdges, AWindowsBorderAlongTheGrabsSideIsNoCharacter) {
    const QStringList rows{QStringLiteral("make all"), QStringLiteral("cc -c main.c"), QStringLiteral("echo done"),
                           QStringLiteral("git status"), QStringLiteral("cat notes.txt"), QStringLiteral("uptime")};
    for (const QString& family : {QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Liberation Mono")}) {
        for (const bool dark : {false, true}) {
            // The grab starts on the border, or a little outside the window, on the desktop.
            for (const int outside : {0, 8}) {
                // Borders one or two pixels wide, as thin frames are.
                for (const int border : {1, 2}) {
                    const QFont f = font(family, 13);
                    const QFontMetricsF metrics(f);
                    const QColor ground = dark ? QColor(0x1e, 0x1e, 0x1e) : QColor(Qt::white);
                    const QColor ink = dark ? QColor(0xd0, 0xd0, 0xd0) : QColor(0x20, 0x20, 0x20);
                    QImage picture(420, static_cast<int>(12 + rows.size() * metrics.height()), QImage::Format_RGB32);
                    picture.fill(ground);
                    QPainter painter(&picture);
                    painter.setFont(f);
                    painter.setPen(ink);
                    for (qsizetype i = 0; i < rows.size(); ++i)
                        painter.drawText(QPointF(outside + border + 1, 6 + metrics.ascent() + i * metrics.height()),
                                         rows[i]);
                    // The desktop strip is drawn in a shade contrasting with the window ground;
                    // when outside is 0 the rect is empty and the grab starts right on the border.
                    painter.fillRect(0, 0, outside, picture.height(), dark ? QColor(0xe8, 0xe8, 0xe8) : QColor(0x2b, 0x2b, 0x2b));
                    // The border uses the text's own ink colour, so only its shape and position
                    // can keep it from being read as a bar-like character.
                    painter.fillRect(outside, 0, border, picture.height(), ink);
                    painter.end();
                    const QStringList lines = keptLines(read(picture));
                    const QString where = QStringLiteral("%1 %2 %3 %4").arg(family).arg(dark).arg(outside).arg(border);
                    // Every row must be found, and each line must begin with its row's first word
                    // ("cc" for "cc -c main.c"), which fails if the border is read as a leading
                    // character.
                    ASSERT_EQ(lines.size(), rows.size()) << where.toStdString();
                    for (qsizetype i = 0; i < rows.size(); ++i)
                        EXPECT_TRUE(lines[i].startsWith(rows[i].section(u' ', 0, 0)))
                            << where.toStdString() << ": " << lines[i].toStdString();
                }
            }
        }
    }
}
