/*
 * Keeps the user's preferences as one JSON document under defaultsKey in a
 * ZantrelKit::DefaultsStore. Reading goes through decode and then fromJson, which takes each field
 * only when its stored value has the right JSON type and a known value; otherwise the field keeps
 * the default of a fresh Preferences. save writes toJson back. Before that it calls
 * keepUnreadable, which copies aside, under a key of its own, a stored document that fromJson
 * could not take whole. After writing, save checks the value by reading it back and, for an
 * INI-backed store, by checking the file.
 */
#include "GlyphnabCore/Preferences.h"

#include "text/LanguageMatch.h"

#include <QDateTime>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <exception>
#include <optional>

namespace GlyphnabCore {
namespace {

using ZantrelKit::Shortcut;
using ZantrelText::LineMode;

namespace Key {
// toJson writes and fromJson reads through these same constants. Renaming one leaves whatever
// users already stored under the old name unread.
const QString lineMode = QStringLiteral("lineMode");
const QString route = QStringLiteral("route");
const QString followSystemLanguages = QStringLiteral("followSystemLanguages");
const QString languages = QStringLiteral("languages");
const QString detectLanguage = QStringLiteral("detectLanguage");
const QString showIcon = QStringLiteral("showIcon");
const QString keepRecents = QStringLiteral("keepRecents");
const QString shortcuts = QStringLiteral("shortcuts");
const QString onboarded = QStringLiteral("onboarded");
}  // namespace Key

// Yields nothing unless the key holds a JSON bool. A stored string "true" or a number 1 counts as
// absent, and the caller keeps its default.
std::optional<bool> boolAt(const QJsonObject& object, const QString& key) {
    const QJsonValue value = object.value(key);
    return value.isBool() ? std::optional(value.toBool()) : std::nullopt;
}

std::optional<QString> stringAt(const QJsonObject& object, const QString& key) {
    const QJsonValue value = object.value(key);
    return value.isString() ? std::optional(value.toString()) : std::nullopt;
}

// All or nothing: one non-string element rejects the whole array. For example, ["eng", 3] gives
// nullopt and the default language list stays. An empty array gives an empty list, which is taken.
std::optional<QStringList> stringsAt(const QJsonObject& object, const QString& key) {
    const QJsonValue value = object.value(key);
    if (!value.isArray())
        return std::nullopt;
    QStringList strings;
    for (const QJsonValue element : value.toArray()) {
        if (!element.isString())
            return std::nullopt;
        strings.append(element.toString());
    }
    return strings;
}

// The table as a whole: one unknown command or one bad shortcut and none of it counts.
std::optional<Preferences::ShortcutTable> shortcutsAt(const QJsonObject& object, const QString& key) {
    const QJsonValue value = object.value(key);
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject table = value.toObject();
    Preferences::ShortcutTable shortcuts;
    for (auto it = table.begin(); it != table.end(); ++it) {
        // A key that commandFromRawValue does not know rejects the whole table rather than being
        // skipped.
        const std::optional<Command> command = commandFromRawValue(it.key());
        if (!command)
            return std::nullopt;
        // Shortcut::fromJson reports a bad entry by throwing. Catching std::exception turns that
        // into rejecting the table, so a partial table never replaces the defaults.
        try {
            shortcuts.emplace(*command, Shortcut::fromJson(it.value()));
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }
    return shortcuts;
}

// The INI store keeps its values in memory too, so reading back cannot tell whether the
// file was written; the file itself can.
std::optional<QString> unwritableFile(const ZantrelKit::DefaultsStore& store) {
    // Only a SettingsDefaultsStore has a file to check; any other store passes with nullopt.
    const auto* settings = dynamic_cast<const ZantrelKit::SettingsDefaultsStore*>(&store);
    if (!settings)
        return std::nullopt;
    const QFileInfo file(settings->fileName());
    if (!file.exists() || !file.isWritable() || !settings->lastWriteKept())
        return settings->fileName();
    return std::nullopt;
}

// What is stored under the key, as bytes or, hand-edited, as text.
std::optional<QByteArray> storedDocument(const ZantrelKit::DefaultsStore& store, const QString& key) {
    if (std::optional<QByteArray> data = store.bytes(key))
        return data;
    if (const std::optional<QString> text = store.string(key))
        return text->toUtf8();
    return std::nullopt;
}

}  // namespace

const Preferences::ShortcutTable& Preferences::defaultShortcuts() {
    // Built once, on the first call, as a function-local static, so the returned reference stays
    // valid for the rest of the program.
    static const ShortcutTable table{
        {Command::grab, Shortcut{17, Shortcut::Modifiers(13)}},
        {Command::grabOther, Shortcut{38, Shortcut::Modifiers(13)}},
    };
    return table;
}

QJsonObject Preferences::toJson() const {
    // Commands become keys through rawValue, the same raw value that commandFromRawValue reads
    // back in shortcutsAt.
    QJsonObject table;
    for (const auto& [command, shortcut] : shortcuts)
        table.insert(rawValue(command), shortcut.toJson());
    return QJsonObject{
        {Key::lineMode, ZantrelText::rawValue(lineMode)},
        {Key::route, rawValue(route)},
        {Key::followSystemLanguages, followSystemLanguages},
        {Key::languages, QJsonArray::fromStringList(languages)},
        {Key::detectLanguage, detectLanguage},
        {Key::showIcon, showIcon},
        {Key::keepRecents, keepRecents},
        {Key::shortcuts, table},
        {Key::onboarded, onboarded},
    };
}

Preferences Preferences::fromJson(const QJsonObject& object) {
    Preferences preferences;
    // A missing key, a non-string value, or a string the parser does not know all leave lineMode
    // at its default. route is read the same way.
    if (const auto text = stringAt(object, Key::lineMode))
        preferences.lineMode = ZantrelText::lineModeFromRawValue(*text).value_or(preferences.lineMode);
    if (const auto text = stringAt(object, Key::route))
        preferences.route = routeFromRawValue(*text).value_or(preferences.route);
    preferences.followSystemLanguages =
        boolAt(object, Key::followSystemLanguages).value_or(preferences.followSystemLanguages);
    preferences.languages = stringsAt(object, Key::languages).value_or(preferences.languages);
    preferences.detectLanguage = boolAt(object, Key::detectLanguage).value_or(preferences.detectLanguage);
    preferences.showIcon = boolAt(object, Key::showIcon).value_or(preferences.showIcon);
    preferences.keepRecents = boolAt(object, Key::keepRecents).value_or(preferences.keepRecents);
    if (auto table = shortcutsAt(object, Key::shortcuts))
        preferences.shortcuts = std::move(*table);
    preferences.onboarded = boolAt(object, Key::onboarded).value_or(preferences.onboarded);
    return preferences;
}

Preferences Preferences::decode(const QByteArray& data) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    // Bad JSON, or valid JSON that is not an object (such as an array), gives a default
    // Preferences rather than an error.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return Preferences();
    return fromJson(document.object());
}

Preferences Preferences::load(const ZantrelKit::DefaultsStore& store) {
    if (const std::optional<QByteArray> data = store.bytes(defaultsKey))
        return decode(*data);
    // A hand-edited settings file holds the document as text.
    if (const std::optional<QString> text = store.string(defaultsKey))
        return decode(text->toUtf8());
    return Preferences();
}

std::optional<QString> Preferences::keepUnreadable(ZantrelKit::DefaultsStore& store, const QDateTime& now) {
    const std::optional<QByteArray> stored = storedDocument(store, defaultsKey);
    // Nothing stored, or only whitespace, means there is nothing to lose.
    if (!stored || stored->trimmed().isEmpty())
        return std::nullopt;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(*stored, &error);
    // Read whole: every stored key was used as it stands; a missing key loses nothing.
    if (error.error == QJsonParseError::NoError && document.isObject()) {
        const QJsonObject object = document.object();
        // The round trip is what fromJson took, written back by toJson. Any stored value that
        // differs from it was dropped or replaced by a default. For example, {"showIcon": "yes"}
        // comes back with showIcon as the default bool, and an unknown key such as "extra" is
        // absent from used. Either case sends the document to the copy below.
        const QJsonObject used = fromJson(object).toJson();
        if (std::ranges::all_of(object.keys(), [&](const QString& key) { return used.value(key) == object.value(key); }))
            return std::nullopt;
    }
    // The copy's key is defaultsKey, then ".unreadable-", then the current time as
    // yyyyMMdd-HHmmss. If that key exists, "-2", "-3" and so on are appended until one is free, so
    // two saves in the same second keep both copies.
    const QString base = defaultsKey + QStringLiteral(".unreadable-") + now.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString key = base;
    for (int attempt = 2; store.contains(key); ++attempt)
        key = base + u'-' + QString::number(attempt);
    store.setBytes(key, *stored);
    return key;
}

std::expected<void, PreferencesSaveFailure> Preferences::save(ZantrelKit::DefaultsStore& store) const {
    const QByteArray data = QJsonDocument(toJson()).toJson(QJsonDocument::Compact);
    if (data.isEmpty())
        return std::unexpected(PreferencesSaveFailure{QStringLiteral("the preferences could not be encoded")});
    // What the user stored and this app could not take whole is kept, not replaced.
    keepUnreadable(store, QDateTime::currentDateTime());
    store.setBytes(defaultsKey, data);
    // Reading back catches a store that dropped or changed the value. It cannot catch a failed
    // file write, which the INI store hides by keeping the value in memory; the file check that
    // follows covers that case.
    if (store.bytes(defaultsKey) != data)
        return std::unexpected(PreferencesSaveFailure{QStringLiteral("the defaults store did not keep the value")});
    if (const std::optional<QString> file = unwritableFile(store))
        return std::unexpected(PreferencesSaveFailure{QStringLiteral("cannot write %1").arg(*file)});
    return {};
}

QStringList Preferences::recognitionLanguages(const QStringList& preferred, const QStringList& supported) const {
    // When following the system, the user's own languages list is ignored.
    if (followSystemLanguages)
        return ZantrelText::LanguageMatch::match(preferred, supported);
    // Keeps the user's order and drops unsupported entries. For example, languages ["deu", "xyz",
    // "eng"] with supported ["eng", "deu"] gives ["deu", "eng"]. An empty result is returned as
    // is.
    QStringList result;
    for (const QString& language : languages)
        if (supported.contains(language))
            result.append(language);
    return result;
}

}  // namespace GlyphnabCore
