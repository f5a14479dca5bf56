// The reader on pictures drawn here, through the real recognizers.

#include "text/TextReader.h"

#include "tests/text/AwaitResult.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <gtest/gtest.h>

using namespace ZantrelText;

namespace {

// Sets the size in pixels, not points, so the glyph height in the drawn picture does not depend on
// the screen's DPI.
QFont font(const QString& family, int pixels) {
    QFont f(family);
    f.setPixelSize(pixels);
    return f;
}

// Lines drawn one below the other; a line's cells (split at "\t") start at the given
// column positions.
QImage drawLines(const QStringList& lines, QSize size, const QFont& f, QColor ground, QColor ink,
                 const QList<int>& columns = {20}) {
    // The picture is opaque and filled with the ground colour first, so every pixel not covered by
    // ink stays the ground.
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(ground);
    QPainter painter(&picture);
    painter.setFont(f);
    painter.setPen(ink);
    const QFontMetricsF metrics(f);
    // Rows are 1.3 font heights apart; a font 17 px high would put baselines about 22 px apart,
    // leaving a clear gap for the reader to split rows at.
    const double step = metrics.height() * 1.3;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QStringList cells = lines[i].split(u'\t');
        // Cells past the last listed column are not drawn, so with the default single column only
        // the text before the first tab appears.
        for (qsizetype c = 0; c < cells.size() && c < columns.size(); ++c)
            painter.drawText(QPointF(columns[c], 20 + metrics.ascent() + i * step), cells[c]);
    }
    return picture;
}

// Draws a barcode as pure black modules on white, with no antialiasing, at the size the writer
// returns.
QImage drawCode(ZXing::BarcodeFormat format, const std::string& content, int width, int height) {
    // The margin of 10 gives a white quiet zone around the symbol, inside the returned matrix.
    const ZXing::BitMatrix matrix = ZXing::MultiFormatWriter(format).setMargin(10).encode(content, width, height);
    QImage picture(matrix.width(), matrix.height(), QImage::Format_RGB32);
    for (int y = 0; y < matrix.height(); ++y)
        for (int x = 0; x < matrix.width(); ++x)
            picture.setPixel(x, y, matrix.get(x, y) ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    return picture;
}

// Blocks until the asynchronous reading finishes and returns its result; the options are moved in.
Reading read(const QImage& picture, ReadOptions options = {}) {
    return TestAwait::result(TextReader::read(picture, std::move(options)));
}

// Three lines of prose with a number in them, each ending in mid-sentence, so joining them into
// one paragraph is the expected reading.
const QStringList paragraph{
    QStringLiteral("The quick brown fox jumps over the lazy dog while the"),
    QStringLiteral("morning train leaves the station at seven o'clock and"),
    QStringLiteral("carries about 240 passengers to the coast every day."),
};

// The same paragraph is read as dark ink on white and as light ink on a dark ground; both must
// give the same joined text.
TEST(ReaderPictures, ScreenParagraphsReadAsDrawnInBothPolarities) {
    const QString joined = paragraph.join(u' ');
    const QFont sans = font(QStringLiteral("DejaVu Sans"), 14);
    const Reading light = read(drawLines(paragraph, {640, 110}, sans, Qt::white, QColor(0x22, 0x22, 0x22)));
    EXPECT_EQ(light.text(LineMode::join), joined);
    EXPECT_EQ(light.text(LineMode::keep), paragraph.join(u'\n'));
    const Reading dark =
        read(drawLines(paragraph, {640, 110}, sans, QColor(0x1e, 0x1e, 0x1e), QColor(0xdd, 0xdd, 0xdd)));
    EXPECT_EQ(dark.text(LineMode::join), joined);
    // Boxes are in the picture's own pixels.
    ASSERT_FALSE(light.layout.blocks.isEmpty());
    // The first row of the first block should start near x = 20, where the text was drawn, within
    // 3 px.
    const QRectF first = light.layout.blocks.front().rows.front().box;
    EXPECT_NEAR(first.left(), 20, 3);
    EXPECT_GT(first.width(), 300);
    EXPECT_LT(first.right(), 640);
}

TEST(ReaderPictures, ADarkPanelBesideLightContentIsReadToo) {
    // One picture holds both polarities: a dark panel 300 px wide on the left, white to its right.
    QImage picture(1000, 220, QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        // The painter lives in its own scope so painting has ended before the picture is read.
        QPainter painter(&picture);
        painter.fillRect(0, 0, 300, 220, QColor(0x25, 0x25, 0x2a));
        painter.setFont(font(QStringLiteral("DejaVu Sans"), 14));
        painter.setPen(QColor(0xe0, 0xe0, 0xe0));
        painter.drawText(QPointF(20, 40), QStringLiteral("Inbox"));
        painter.drawText(QPointF(20, 70), QStringLiteral("Sent messages"));
        painter.setPen(QColor(0x20, 0x20, 0x20));
        // The dark text starts at x = 330, 30 px past the panel's edge, so it sits wholly on
        // white.
        painter.drawText(QPointF(330, 40), QStringLiteral("The meeting moved to Thursday afternoon."));
    }
    const QString text = read(picture).text(LineMode::keep);
    EXPECT_TRUE(text.contains("Inbox")) << text.toStdString();
    EXPECT_TRUE(text.contains("Sent messages")) << text.toStdString();
    EXPECT_TRUE(text.contains("The meeting moved to Thursday afternoon.")) << text.toStdString();
}

// Subtitles over a video frame: white letters outlined in black over soft blobs of colour.
// Larger letters come in a larger frame, as on a screen at a larger scale.
QImage subtitleFrame(const QStringList& lines, int pixels) {
    // Sizes up to 22 px keep the 900 × 260 frame; 60 px gives a factor of about 2.73, so the frame
    // is about 2455 × 709.
    const double grow = std::max(1.0, pixels / 22.0);
    QImage picture(QSize(900, 260) * grow, QImage::Format_RGB32);
    QPainter painter(&picture);
    // The gradients below are given in 900 × 260 units, and the scale stretches them over the
    // whole frame.
    painter.scale(grow, grow);
    QLinearGradient sweep(0, 0, 900, 260);
    sweep.setColorAt(0, QColor(0x2a, 0x5e, 0x3a));
    sweep.setColorAt(0.5, QColor(0x7a, 0x8c, 0x9a));
    sweep.setColorAt(1, QColor(0x5a, 0x2a, 0x6e));
    painter.fillRect(QRect(0, 0, 900, 260), sweep);
    // The blob fades to full transparency at its rim, so it blends into the sweep with no edge.
    QRadialGradient blob(QPointF(620, 170), 220);
    blob.setColorAt(0, QColor(0x4a, 0xd0, 0xc0));
    blob.setColorAt(1, QColor(0x4a, 0xd0, 0xc0, 0));
    painter.fillRect(QRect(0, 0, 900, 260), blob);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont sans(QStringLiteral("DejaVu Sans"));
    sans.setPixelSize(pixels);
    sans.setBold(true);
    const QFontMetricsF metrics(sans);
    QPainterPath path;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // The centring uses the frame's real width and the unscaled font, so the text path is
        // built in picture pixels.
        const double left = (picture.width() - metrics.horizontalAdvance(lines[i])) / 2;
        path.addText(QPointF(left, 150 * grow + i * metrics.height() * 1.15), sans, lines[i]);
    }
    // The transform is reset because the path is already in picture pixels; stroking it under the
    // scale would enlarge the letters a second time.
    painter.resetTransform();
    // The outline is stroked before the fill, so the white fill covers the inner half of the black
    // pen and leaves only an outer rim.
    painter.strokePath(path, QPen(Qt::black, 3 * grow, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.fillPath(path, Qt::white);
    return picture;
}

TEST(ReaderPictures, OutlinedSubtitlesOverAPictureAreRead) {
    // Centred lines come back indented; the words are what counts.
    const auto lines = [](const QImage& picture) {
        QStringList found = read(picture).text(LineMode::keep).split(u'\n', Qt::SkipEmptyParts);
        for (QString& line : found)
            line = line.trimmed();
        return found.join(u'\n').toStdString();
    };
    // Slide-sized letters are taller than the cells the ground is first measured in.
    for (const int pixels : {16, 22, 60}) {
        const QStringList two{QStringLiteral("Content needs version port."), QStringLiteral("- Up-to-date copy syncs?")};
        EXPECT_EQ(lines(subtitleFrame(two, pixels)), two.join(u'\n').toStdString()) << pixels;
        const QStringList one{QStringLiteral("Order plan project shows update needs pixel.")};
        EXPECT_EQ(lines(subtitleFrame(one, pixels)), one.front().toStdString()) << pixels;
    }
}

TEST(ReaderPictures, ACodeBlockKeepsItsLinesAndIndentation) {
    const QStringList code{
        QStringLiteral("int main() {"),
        QStringLiteral("    return run(1, 2);"),
        QStringLiteral("}"),
    };
    const QImage picture =
        drawLines(code, {420, 110}, font(QStringLiteral("DejaVu Sans Mono"), 14), Qt::white, Qt::black);
    const Reading reading = read(picture);
    // Even in join mode, the code keeps its line breaks and its leading spaces.
    EXPECT_EQ(reading.text(LineMode::join).toStdString(), code.join(u'\n').toStdString());
}

TEST(ReaderPictures, ThreeColumnsOfShortCellsComeBackAsTabbedRows) {
    const QStringList rows{
        QStringLiteral("Item\tQty\tPrice"),
        QStringLiteral("Apples\t12\t3.40"),
        QStringLiteral("Pears\t40\t1.25"),
    };
    // The three cells of each row start at x = 20, 220 and 420, leaving wide gaps between columns.
    const QImage picture = drawLines(rows, {560, 110}, font(QStringLiteral("DejaVu Sans"), 14), Qt::white,
                                     Qt::black, {20, 220, 420});
    const Reading reading = read(picture, {{}, true, true, false});
    // The cells must come back separated by tabs, and join mode must keep the rows apart.
    EXPECT_EQ(reading.text(LineMode::keep).toStdString(), rows.join(u'\n').toStdString());
    EXPECT_EQ(reading.text(LineMode::join), rows.join(u'\n'));
    EXPECT_TRUE(TextReader::looksTabular(reading.layout));
}

TEST(ReaderPictures, CodesComeBackWithTheirKindsAndOnce) {
    // Three symbologies are used, so each payload's reported kind can be checked.
    const QImage qr = drawCode(ZXing::BarcodeFormat::QRCode, "https://example.org/glyphnab", 180, 180);
    const QImage ean = drawCode(ZXing::BarcodeFormat::EAN13, "4006381333931", 240, 90);
    const QImage code128 = drawCode(ZXing::BarcodeFormat::Code128, "GLYPH-128", 260, 90);
    QImage sheet(900, 520, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    {
        QPainter painter(&sheet);
        painter.drawImage(20, 20, qr);
        painter.drawImage(300, 40, ean);
        painter.drawImage(600, 40, code128);
        // This is a second copy of the same QR code; the count of three below means a repeated
        // payload is reported only once.
        painter.drawImage(20, 300, qr);  // the same content twice
    }
    const Reading reading = read(sheet);
    ASSERT_EQ(reading.codes.size(), 3);
    // The codes are keyed by payload, so the checks do not depend on the order the reader returns
    // them in.
    QMap<QString, FoundCode> byPayload;
    for (const FoundCode& code : reading.codes)
        byPayload.insert(code.payload, code);
    ASSERT_TRUE(byPayload.contains("https://example.org/glyphnab"));
    EXPECT_EQ(byPayload["https://example.org/glyphnab"].kind, "QR code");
    EXPECT_TRUE(byPayload["https://example.org/glyphnab"].isQR);
    ASSERT_TRUE(byPayload.contains("4006381333931"));
    EXPECT_EQ(byPayload["4006381333931"].kind, "EAN-13");
    EXPECT_FALSE(byPayload["4006381333931"].isQR);
    ASSERT_TRUE(byPayload.contains("GLYPH-128"));
    EXPECT_EQ(byPayload["GLYPH-128"].kind, "Code 128");
    // The box is where the code was drawn, in picture pixels.
    const QRectF box = byPayload["GLYPH-128"].box;
    // The Code 128 picture was placed at x = 600 and is at most 260 px wide; its bars lie inside
    // the 10 px margin, so the box should fall between 590 and 880.
    EXPECT_GT(box.left(), 590);
    EXPECT_LT(box.right(), 880);
}

TEST(ReaderPictures, ALightCodeOnADarkGroundIsFound) {
    QImage qr = drawCode(ZXing::BarcodeFormat::QRCode, "dark mode", 160, 160);
    // Inverting the colours turns the symbol into light modules on a dark ground.
    qr.invertPixels();
    const Reading reading = read(qr);
    ASSERT_EQ(reading.codes.size(), 1);
    EXPECT_EQ(reading.codes.front().payload, "dark mode");
}

TEST(ReaderPictures, ABlankPictureGivesAnEmptyReading) {
    QImage blank(300, 200, QImage::Format_RGB32);
    // A flat, near-white ground with nothing on it must yield no text and no codes.
    blank.fill(QColor(0xf4, 0xf4, 0xf4));
    EXPECT_TRUE(read(blank).isEmpty());
}

TEST(ReaderPictures, WordReadingGivesEachWordItsBox) {
    const QImage picture = drawLines({QStringLiteral("alpha beta gamma")}, {400, 60},
                                     font(QStringLiteral("DejaVu Sans"), 16), Qt::white, Qt::black);
    // The word reading returns lines of words, each word with its own box.
    const auto lines = TestAwait::result(TextReader::readWords(picture, {}));
    ASSERT_EQ(lines.size(), 1);
    ASSERT_EQ(lines.front().size(), 3);
    EXPECT_EQ(lines.front()[1].text, "beta");
    // The boxes are strictly ordered left to right and do not overlap.
    EXPECT_LT(lines.front()[0].box.right(), lines.front()[1].box.left());
    EXPECT_LT(lines.front()[1].box.right(), lines.front()[2].box.left());
}

}  // namespace

// A diff's sign column: each line's "-" or "+" stands a few cells before its code, in the
// line's colour, and a dash alone there is as much the line's text as its code.
TEST(ReaderPictures, ADiffKeepsTheSignsOfItsRemovedAndAddedLines) {
    // Removed lines start with "-", added lines with "+", and context lines with spaces, so the
    // sign stands a few cells before the code.
    const QStringList diff{
        QStringLiteral("@@ -14,6 +14,7 @@ service"),
        QStringLiteral("+    value_release = 48;"),
        QStringLiteral("-    route_team = \"update\";"),
        QStringLiteral("     client_budget = mirror(7);"),
        QStringLiteral("-    table_count = 353;"),
        QStringLiteral("     window_task = \"detail\";"),
    };
    // The diff is read at two sizes.
    for (const int pixels : {14, 22}) {
        const QFont mono = font(QStringLiteral("DejaVu Sans Mono"), pixels);
        const QFontMetricsF metrics(mono);
        // The line at index 3 is the longest, and the font is monospaced, so its advance plus 60
        // px gives the widest row 40 px of margin on the right.
        QImage picture(QSize(static_cast<int>(metrics.horizontalAdvance(diff[3])) + 60,
                             static_cast<int>(metrics.height() * 1.3 * 6) + 40),
                       QImage::Format_RGB32);
        picture.fill(Qt::white);
        {
            QPainter painter(&picture);
            painter.setFont(mono);
            for (qsizetype i = 0; i < diff.size(); ++i) {
                // The pen colour follows the first character: red for "-", green for "+", and dark
                // grey for the header and for context lines.
                const QChar sign = diff[i].front();
                painter.setPen(sign == u'-' ? QColor(0xb3, 0x1d, 0x28) : sign == u'+' ? QColor(0x22, 0x86, 0x3a)
                                                                                     : QColor(0x24, 0x29, 0x2e));
                painter.drawText(QPointF(20, 20 + metrics.ascent() + i * metrics.height() * 1.3), diff[i]);
            }
        }
        // Empty parts are kept here, so a row that was lost or split shows up as a wrong count.
        const QStringList lines = read(picture).text(LineMode::keep).split(u'\n');
        ASSERT_EQ(lines.size(), diff.size()) << pixels << " px: " << lines.join(u'\n').toStdString();
        for (const qsizetype i : {1, 2, 4})
            EXPECT_EQ(lines[i].left(1).toStdString(), diff[i].left(1).toStdString()) << pixels << " px: " << lines[i].toStdString();
        // Context lines gain no sign.
        for (const qsizetype i : {3, 5})
            EXPECT_EQ(lines[i].trimmed().left(1).toStdString(), diff[i].trimmed().left(1).toStdString()) << lines[i].toStdString();
    }
}

// Log records and configuration keys are each one line long, and join mode must keep them on their
// own lines instead of merging them the way it merges prose.
TEST(ReaderPictures, JoinModeKeepsLogLinesAndConfigKeysOnTheirLines) {
    const QFont sans = font(QStringLiteral("DejaVu Sans"), 14);
    // One pass reads timestamped log records; the other reads key-value lines.
    for (const QStringList& records :
         {QStringList{QStringLiteral("2024-03-11 10:12:01 INFO Starting server on port 8080 with 4 workers"),
                      QStringLiteral("2024-03-11 10:12:02 WARN Connection refused by the peer, retrying soon"),
                      QStringLiteral("2024-03-11 10:12:05 ERROR Worker 3 exited with status 1 after 2 tries")},
          QStringList{QStringLiteral("name: glyphnab release build for the tagged commit"),
                      QStringLiteral("version: 1.4.2 built with the usual toolchain flags"),
                      QStringLiteral("description: copies the text a person can see on screen")}}) {
        // All three records fit on the same 640-pixel-wide canvas that the prose paragraph above
        // used.
        const Reading reading = read(drawLines(records, {640, 110}, sans, Qt::white, Qt::black));
        EXPECT_EQ(reading.text(LineMode::join), records.join(u'\n'));
    }
}

TEST(ReaderPictures, TheMarkersOfOneBulletedListComeOutAlike) {
    // Every item starts with a bullet, U+2022, followed by a space.
    QStringList items;
    for (const QString& item : {QStringLiteral("Buy fresh bread at the bakery"),
                                QStringLiteral("Call the plumber about the sink"), QStringLiteral("Send the invoice to Anna"),
                                QStringLiteral("Water the plants on the balcony"),
                                QStringLiteral("Book the train tickets for May"),
                                QStringLiteral("Renew the library card online")})
        items.append(QStringLiteral("\u2022 ") + item);
    // Sizes where small discs blur toward squares and rings.
    for (const auto& [family, pixels] : {std::pair{QStringLiteral("Open Sans"), 11}, std::pair{QStringLiteral("Fira Code"), 11},
                                         std::pair{QStringLiteral("Inter"), 10}}) {
        const QFont f = font(family, pixels);
        // The bullets are drawn as light ink on a dark ground, at 10 or 11 px.
        const QImage picture = drawLines(items, {380, 160}, f, QColor(0x20, 0x22, 0x25), QColor(0xe0, 0xe0, 0xe0));
        const QStringList lines = read(picture).text(LineMode::keep).split(u'\n', Qt::SkipEmptyParts);
        // Each bullet line must come back as exactly one line, with no markers lost or split onto
        // lines of their own.
        ASSERT_EQ(lines.size(), items.size()) << family.toStdString();
        // Every marker must read as the same bullet, not as a square, a ring or some other letter.
        for (const QString& line : lines)
            EXPECT_TRUE(line.startsWith(QStringLiteral("\u2022 "))) << family.toStdString() << ": " << line.toStdString();
    }
}
