/*
 * Loads one folder's pages from their truth files. Each .json file that is not a peer's reading is
 * parsed into a Page, whose picture is the same name ending in .png. A file is skipped, with a
 * message on stderr, when it fails to open, is not a JSON object, has no kind, or has no picture
 * on disk.
 */
#include "Truth.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

namespace Corpus {
namespace {

std::optional<Page> loadPage(const QDir& folder, const QString& truthName) {
    QFile file(folder.filePath(truthName));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    Page page;
    // Drops the ".json" suffix: "menu.json" gives the name "menu".
    page.name = truthName.chopped(5);
    page.picture = folder.filePath(page.name + QStringLiteral(".png"));
    page.kind = object.value(QStringLiteral("kind")).toString();
    // For example, font "mono", size 14, dark false and scale 1.5 give "mono 14px light x1.5".
    page.look = QStringLiteral("%1 %2px %3 x%4")
                    .arg(object.value(QStringLiteral("font")).toString())
                    .arg(object.value(QStringLiteral("size")).toInt())
                    .arg(object.value(QStringLiteral("dark")).toBool() ? QStringLiteral("dark") : QStringLiteral("light"))
                    .arg(object.value(QStringLiteral("scale")).toDouble());
    // An absent key falls back to "chromium" and "plain", so older truths still group by renderer
    // and condition.
    page.renderer = object.value(QStringLiteral("renderer")).toString(QStringLiteral("chromium"));
    page.condition = object.value(QStringLiteral("condition")).toString(QStringLiteral("plain"));
    for (const QJsonValue& value : object.value(QStringLiteral("lines")).toArray()) {
        const QJsonObject line = value.toObject();
        // A field missing from a line reads as empty text, not mono, and no marker.
        page.lines.append({line.value(QStringLiteral("text")).toString(), line.value(QStringLiteral("mono")).toBool(),
                           line.value(QStringLiteral("marker")).toString()});
    }
    for (const QJsonValue& value : object.value(QStringLiteral("languages")).toArray())
        page.languages.append(value.toString());
    for (const QJsonValue& value : object.value(QStringLiteral("optional")).toArray())
        page.optional.append(value.toString());
    // "cells" is an array of tables, each an array of rows, each an array of cells; a cell that is
    // not a string reads as empty.
    for (const QJsonValue& table : object.value(QStringLiteral("cells")).toArray()) {
        QList<QStringList> rows;
        for (const QJsonValue& row : table.toArray()) {
            QStringList cells;
            for (const QJsonValue& cell : row.toArray())
                cells.append(cell.toString());
            rows.append(cells);
        }
        page.tables.append(rows);
    }
    // Checked after parsing, so a truth that parsed but has no kind or no picture on disk is still
    // dropped.
    if (page.kind.isEmpty() || !QFile::exists(page.picture))
        return std::nullopt;
    return page;
}

}  // namespace

QList<Page> loadPages(const QString& folder) {
    const QDir dir(folder);
    QList<Page> pages;
    // The entries come sorted by name, which gives the pages' name order.
    for (const QString& name : dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
        // A peer's reading lies beside the page's truth; it is no page of its own.
        if (name.endsWith(QLatin1String(".ppocr.json")))
            continue;
        if (auto page = loadPage(dir, name))
            pages.append(std::move(*page));
        else
            std::fprintf(stderr, "%s: no usable truth, skipped\n", qPrintable(dir.filePath(name)));
    }
    return pages;
}

}  // namespace Corpus
