/*
 * Loads a peer's reading of a page from the JSON file beside the page's picture, or nothing when
 * that file cannot be opened or does not hold an object.
 */
#include "Peer.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace Corpus {

std::optional<PeerReading> loadPeerReading(const Page& page) {
    QString path = page.picture;
    // Only a trailing ".png" is swapped; any other picture path stays unchanged.
    path.replace(QRegularExpression(QStringLiteral("\\.png$")), QStringLiteral(".ppocr.json"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    // Missing keys give empty text and zero milliseconds.
    return PeerReading{object.value(QStringLiteral("text")).toString(),
                       object.value(QStringLiteral("milliseconds")).toDouble()};
}

}  // namespace Corpus
