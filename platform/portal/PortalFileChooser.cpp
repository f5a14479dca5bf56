/*
 * Builds the desktop portal's OpenFile call and turns its answer into the chosen URLs. The D-Bus
 * operators carry each FileFilter as a name plus a list of FilterEntry pairs and read it back as
 * plain pattern strings. openFileOptions registers these types before it puts the filters into the
 * options map. openFile sends the call with a fresh token through request, which may wait up to a
 * day. It then turns the response code into a list of URLs, an empty list on cancel, or a refusal.
 */
#include "platform/portal/PortalFileChooser.h"

#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDir>
#include <QFile>
#include <QVariant>

#include <chrono>

namespace Platform::Portal {
namespace {

// A person may browse as long as they like.
constexpr std::chrono::hours browsingLimit{24};

void registerTypes() {
    // The static lambda runs the registrations once per process. openFileOptions calls this first
    // because the filters must be registered before they are put in a QVariant for the bus.
    static const bool registered = [] {
        qDBusRegisterMetaType<FilterEntry>();
        qDBusRegisterMetaType<QList<FilterEntry>>();
        qDBusRegisterMetaType<FileFilter>();
        qDBusRegisterMetaType<QList<FileFilter>>();
        return true;
    }();
    (void)registered;
}

// Every pattern goes out as kind 0, a file-name pattern; this code never sends a MIME-type entry.
QList<FilterEntry> entriesOf(const FileFilter& filter) {
    QList<FilterEntry> entries;
    for (const QString& pattern : filter.patterns)
        entries.append(FilterEntry{0, pattern});
    return entries;
}

}  // namespace

QDBusArgument& operator<<(QDBusArgument& argument, const FilterEntry& entry) {
    argument.beginStructure();
    argument << entry.kind << entry.value;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, FilterEntry& entry) {
    argument.beginStructure();
    argument >> entry.kind >> entry.value;
    argument.endStructure();
    return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const FileFilter& filter) {
    argument.beginStructure();
    argument << filter.name << entriesOf(filter);
    argument.endStructure();
    return argument;
}

// Only each entry's value is kept and its kind is dropped, so a MIME-type entry read back becomes
// an ordinary pattern string.
const QDBusArgument& operator>>(const QDBusArgument& argument, FileFilter& filter) {
    QList<FilterEntry> entries;
    argument.beginStructure();
    argument >> filter.name >> entries;
    argument.endStructure();
    filter.patterns.clear();
    for (const FilterEntry& entry : entries)
        filter.patterns.append(entry.value);
    return argument;
}

QVariantMap openFileOptions(const OpenFileAsk& ask, const QString& token) {
    registerTypes();
    QVariantMap options;
    options.insert(QStringLiteral("handle_token"), token);
    options.insert(QStringLiteral("modal"), true);
    options.insert(QStringLiteral("multiple"), ask.multiple);
    options.insert(QStringLiteral("directory"), ask.folders);
    if (ask.acceptLabel)
        options.insert(QStringLiteral("accept_label"), *ask.acceptLabel);
    if (!ask.filters.isEmpty()) {
        options.insert(QStringLiteral("filters"), QVariant::fromValue(ask.filters));
        // current_filter is a copy of the first filter itself, not an index: with filters [PNG,
        // All] the chooser opens on PNG. When there are no filters, neither key is sent.
        options.insert(QStringLiteral("current_filter"), QVariant::fromValue(ask.filters.constFirst()));
    }
    // A byte string ending in a zero, as the portal takes paths.
    if (ask.startFolder) {
        // cleanPath turns "/home/u//pics/" into "/home/u/pics", and encodeName gives its bytes in
        // the local file-name encoding; the appended zero then ends the byte string.
        QByteArray folder = QFile::encodeName(QDir::cleanPath(*ask.startFolder));
        folder.append('\0');
        options.insert(QStringLiteral("current_folder"), folder);
    }
    return options;
}

QCoro::Task<std::expected<QList<QUrl>, RequestFailure>> openFile(QDBusConnection bus, QString parentWindow,
                                                                 OpenFileAsk ask) {
    // The same token goes into the options as handle_token and to request, which works out from it
    // the object path to listen on.
    const QString token = newToken();
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(service), QString::fromLatin1(path),
                                                       QString::fromLatin1(fileChooserInterface),
                                                       QStringLiteral("OpenFile"));
    call << parentWindow << ask.title << openFileOptions(ask, token);
    const auto answer = co_await request(bus, call, token, browsingLimit);
    if (!answer)
        co_return std::unexpected(answer.error());
    // Code 1 is the user's cancel. It gives an empty list rather than a failure, so the caller
    // does not open a dialog of its own.
    if (answer->code == 1)
        co_return QList<QUrl>{};  // the user cancelled
    if (answer->code != 0)
        co_return std::unexpected(RequestFailure{RequestFailure::Kind::refused,
                                                 QStringLiteral("the file chooser ended without an answer")});
    QList<QUrl> chosen;
    // A response with no "uris" entry gives an empty list, just as a cancel does.
    for (const QString& uri : answer->results.value(QStringLiteral("uris")).toStringList())
        chosen.append(QUrl(uri));
    co_return chosen;
}

}  // namespace Platform::Portal
