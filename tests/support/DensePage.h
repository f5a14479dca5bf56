#pragma once

// A page packed with small text from edge to edge, as a screenshot of a long document or
// a log: the heaviest legitimate input a reading gets.

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace DensePage {

// Lines of words at `pixelSize`, set solid; the same page every time for the same size.
inline QImage draw(QSize size, int pixelSize) {
    static const QStringList words{
        QStringLiteral("invoice"), QStringLiteral("the"),     QStringLiteral("reading"),   QStringLiteral("of"),
        QStringLiteral("Monday"),  QStringLiteral("2041"),    QStringLiteral("table"),     QStringLiteral("and"),
        QStringLiteral("window"),  QStringLiteral("Settings"), QStringLiteral("copied"),   QStringLiteral("text,"),
        QStringLiteral("account"), QStringLiteral("42.50"),   QStringLiteral("between"),   QStringLiteral("Friday"),
        QStringLiteral("error:"),  QStringLiteral("screen"),  QStringLiteral("shortcut"),  QStringLiteral("a"),
        QStringLiteral("page"),    QStringLiteral("notice."), QStringLiteral("Clipboard"), QStringLiteral("letters")};
    QImage page(size, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    painter.setFont(font);
    painter.setPen(QColor(0x20, 0x20, 0x20));
    const int lineHeight = pixelSize * 3 / 2;
    std::uint32_t state = 2463534242u + static_cast<std::uint32_t>(pixelSize);
    const auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    };
    for (int y = lineHeight; y < size.height() - pixelSize / 2; y += lineHeight) {
        QString line;
        while (painter.fontMetrics().horizontalAdvance(line) < size.width() - 4 * pixelSize)
            line += words[static_cast<qsizetype>(next() % static_cast<std::uint32_t>(words.size()))] + u' ';
        painter.drawText(QPointF(pixelSize, y), line.trimmed());
    }
    return page;
}

}  // namespace DensePage
