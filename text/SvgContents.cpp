#include "text/SvgContents.h"

#include <QBuffer>
#include <QImageReader>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace ZantrelText::SvgContents {

namespace {

bool isLink(QStringView qualifiedName) {
    const qsizetype colon = qualifiedName.lastIndexOf(QLatin1Char(':'));
    return qualifiedName.mid(colon + 1).compare(QLatin1String("href"), Qt::CaseInsensitive) == 0;
}

// Pixels an inline picture claims, or none when it is no picture Qt would draw as one.
// The payload is cut where the renderer cuts it: after the last "base64,".
std::optional<std::int64_t> inlinePixels(QStringView link) {
    const qsizetype start = link.lastIndexOf(QLatin1String("base64,"));
    if (start < 0)
        return std::nullopt;
    QByteArray bytes = QByteArray::fromBase64(link.mid(start + 7).toLatin1());
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return std::nullopt;
    QImageReader reader(&buffer);
    const QByteArray format = reader.format();
    // A nested SVG would be drawn by a renderer that has not been through this.
    if (format.isEmpty() || format.startsWith("svg"))
        return std::nullopt;
    const QSize size = reader.size();
    if (!size.isValid())
        return std::nullopt;
    return std::int64_t{size.width()} * size.height();
}

}  // namespace

std::optional<QByteArray> selfContained(const QByteArray& svg) {
    QXmlStreamReader in(svg);
    // Names are written back exactly as they came, prefixes and declarations included.
    in.setNamespaceProcessing(false);
    QByteArray out;
    QXmlStreamWriter writer(&out);
    std::int64_t inlineLeft = maxInlinePixels;
    while (!in.atEnd()) {
        switch (in.readNext()) {
        case QXmlStreamReader::StartDocument:
            writer.writeStartDocument();
            break;
        case QXmlStreamReader::StartElement: {
            writer.writeStartElement(in.qualifiedName().toString());
            const QXmlStreamAttributes attributes = in.attributes();
            for (const QXmlStreamAttribute& attribute : attributes) {
                const QStringView value = attribute.value().trimmed();
                if (isLink(attribute.qualifiedName()) && !value.startsWith(QLatin1Char('#'))) {
                    // Spelled as the renderer spells it, else it is taken for a file's name.
                    if (!value.startsWith(QLatin1String("data:")))
                        continue;
                    const std::optional<std::int64_t> pixels = inlinePixels(value);
                    if (!pixels || *pixels > inlineLeft)
                        continue;
                    inlineLeft -= *pixels;
                }
                writer.writeAttribute(attribute.qualifiedName().toString(),
                                      isLink(attribute.qualifiedName()) ? value.toString()
                                                                        : attribute.value().toString());
            }
            break;
        }
        case QXmlStreamReader::EndElement:
            writer.writeEndElement();
            break;
        case QXmlStreamReader::Characters:
            if (in.isCDATA())
                writer.writeCDATA(in.text().toString());
            else
                writer.writeCharacters(in.text().toString());
            break;
        case QXmlStreamReader::EndDocument:
            writer.writeEndDocument();
            break;
        default:
            // Document types, entity references, processing instructions and comments
            // draw nothing; a style sheet instruction would name another file.
            break;
        }
    }
    if (in.hasError())
        return std::nullopt;
    return out;
}

}  // namespace ZantrelText::SvgContents
