// A small word the line's reading left out is read alone in the gap between its
// neighbours; ink that is a piece of a neighbour is not a word of its own.

#include "reading/GapWords.h"
#include "platform/recognition/TesseractEngine.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

#include <tesseract/baseapi.h>
#include <tesseract/ocrclass.h>

#include <gtest/gtest.h>

using namespace Platform::Recognition;
using namespace ZantrelReading;

namespace {

struct Drawn {
    QImage band;
    std::vector<WordBox> words;
};

// `words` in one row of serif text, as large as small print enlarged for the recognizer.
Drawn drawnWords(const QStringList& words) {
    QFont font(QStringLiteral("Liberation Serif"));
    font.setPixelSize(28);
    const QFontMetricsF metrics(font);
    Drawn drawn{QImage(400, 60, QImage::Format_Grayscale8), {}};
    drawn.band.fill(250);
    QPainter painter(&drawn.band);
    painter.setFont(font);
    painter.setPen(QColor(40, 40, 40));
    double x = 10;
    for (const QString& word : words) {
        painter.drawText(QPointF(x, 40), word);
        const QRectF ink = metrics.tightBoundingRect(word).translated(x, 40);
        drawn.words.push_back(WordBox{word, ink, 0.9f});
        x += metrics.horizontalAdvance(word) + metrics.horizontalAdvance(u' ');
    }
    return drawn;
}

std::optional<QString> gapWord(const Drawn& drawn, const QRect& run) {
    EnginePool::Lease engine = EnginePool::fresh(EngineSettings{QStringLiteral("Latin"), false});
    tesseract::TessBaseAPI& api = engine->api();
    api.SetImage(drawn.band.constBits(), drawn.band.width(), drawn.band.height(), 1,
                 static_cast<int>(drawn.band.bytesPerLine()));
    api.SetSourceResolution(96);
    tesseract::ETEXT_DESC monitor;
    const std::optional<WordBox> word =
        readGapWord(api, drawn.band, drawn.words[0], drawn.words[2], run, drawn.band.rect().adjusted(0, 4, 0, -4), monitor);
    return word ? std::optional(word->text.trimmed()) : std::nullopt;
}

}  // namespace

TEST(GapWords, AWordLeftOutBetweenItsNeighboursIsReadAloneAndAPieceOfOneIsNot) {
    const Drawn drawn = drawnWords({QStringLiteral("mars"), QStringLiteral("\u00e0"), QStringLiteral("9")});
    const QRect accent = drawn.words[1].box.toAlignedRect();
    EXPECT_EQ(gapWord(drawn, accent), QStringLiteral("\u00e0"));
    // Ink touching the word before it is that word's.
    const QRect piece(static_cast<int>(drawn.words[0].box.right()) + 1, accent.top(), 4, accent.height());
    EXPECT_EQ(gapWord(drawn, piece), std::nullopt);
}
