/*
 * Keeps small settings by key, either in an INI file through QSettings or in a hash in memory, and
 * reads them back as flags, texts, byte blobs or whole numbers. Both stores share the same
 * converters, which accept only values of fitting types, so a key holding something else reads as
 * nothing. The file store checks its file once when it is built and moves a pipe, device or
 * oversized file aside. Before its first write it copies aside a file that a QSettings rewrite
 * would change. Every file write is synced at once and its outcome kept for lastWriteKept(), and
 * one mutex guards each store's state.
 */
#include "ZantrelKit/DefaultsStore.h"

#include "platform/log/Log.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringDecoder>

#include <algorithm>
#include <cstdio>
#include <utility>

namespace ZantrelKit {
namespace {

std::optional<bool> asBool(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return value.toDouble() != 0.0;
    case QMetaType::QString: {
        // The INI file keeps every value as text.
        const QString text = value.toString().trimmed().toLower();
        // Case and surrounding blanks are ignored, so " Yes " reads as true.
        if (text == u"true" || text == u"yes")
            return true;
        if (text == u"false" || text == u"no")
            return false;
        // Any other text that parses as a number is judged as that number: "2.5" is true, "0" is
        // false, and "maybe" gives nothing.
        bool isNumber = false;
        const double number = text.toDouble(&isNumber);
        if (isNumber)
            return number != 0.0;
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

// Only a value already held as text; a number is not turned into text here.
std::optional<QString> asString(const QVariant& value) {
    if (value.typeId() == QMetaType::QString)
        return value.toString();
    return std::nullopt;
}

std::optional<QByteArray> asBytes(const QVariant& value) {
    if (value.typeId() == QMetaType::QByteArray)
        return value.toByteArray();
    return std::nullopt;
}

// Only these whole-number types count; a double or an unsigned 64-bit value gives nothing, and so
// does text such as "4.0", which toLongLong rejects, while " 42 " reads as 42.
std::optional<qint64> asInteger(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
        return value.toLongLong();
    case QMetaType::QString: {
        // The INI file keeps every value as text; only a whole number counts.
        bool isNumber = false;
        const qint64 number = value.toString().trimmed().toLongLong(&isNumber);
        return isNumber ? std::optional(number) : std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

// Builds the name for a moved or copied file, beside the original. For App.ini and attempt 2 it is
// App.unreadable-<stamp>-2.ini, with the stamp in local time as yyyyMMdd-HHmmss. The attempt
// suffix keeps two set-asides made in the same second apart.
QString setAsidePath(const QString& fileName, int attempt) {
    const QFileInfo file(fileName);
    QString name = file.completeBaseName() + QStringLiteral(".unreadable-") +
                   QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    if (attempt > 1)
        name += u'-' + QString::number(attempt);
    return file.dir().filePath(name + QStringLiteral(".ini"));
}

// Settings are a few kilobytes; a file past this is no settings file of ours.
constexpr qint64 maxSettingsBytes = qint64{4} << 20;

// QSettings reads whatever the name leads to: a pipe would block the start, a link to a
// device would be read until memory runs out. Such an entry is moved aside, as an
// unreadable file is, and the app starts with its defaults.
QString settingsFileChecked(const QString& path) {
    const QFileInfo entry(path);
    // A missing entry is left for QSettings to create, and a regular file of at most 4 << 20 =
    // 4,194,304 bytes is used as it is; anything else, such as a folder, a pipe or a larger file,
    // is moved aside.
    if (!entry.exists() || (entry.isFile() && entry.size() <= maxSettingsBytes))
        return path;
    // Up to 100 names are tried. The first name that is neither an existing entry nor a dangling
    // link gets one rename attempt, whose outcome is only logged. The original path is returned in
    // every case, so after a successful move QSettings finds nothing there and starts empty.
    for (int attempt = 1; attempt <= 100; ++attempt) {
        const QString target = setAsidePath(path, attempt);
        if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
            continue;
        const bool moved = ::rename(QFile::encodeName(path).constData(), QFile::encodeName(target).constData()) == 0;
        Platform::Logger(QStringLiteral("store"))
            .error(moved ? u"%{public}s is not a settings file, moved to %{public}s"
                         : u"%{public}s is not a settings file and could not be moved to %{public}s",
                   entry.fileName(), QFileInfo(target).fileName());
        break;
    }
    return path;
}

// Where QSettings keeps the user's file for an organization and application.
QString userSettingsPath(const QString& organization, const QString& application) {
    // For "Org" and "App" the path ends in Org/App.ini under the generic config location.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u'/' + organization + u'/' +
           application + QStringLiteral(".ini");
}

}  // namespace

// Decoding the whole text first sets hasError on any invalid UTF-8, and such a file counts as
// lossy.
bool rewritesWithoutLoss(const QByteArray& ini) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    (void)QString(utf8(ini));
    if (utf8.hasError())
        return false;
    // Lines are judged one by one after trimming, which also drops a trailing \r; blank lines and
    // [section] headers pass.
    for (const QByteArray& raw : ini.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.isEmpty() || (line.startsWith('[') && line.endsWith(']')))
            continue;
        // QSettings drops comments and lines that set nothing.
        if (line.startsWith(';') || line.startsWith('#') || !line.contains('='))
            return false;
        // A control character other than tab also makes the file lossy. For example,
        // "a=1\n;note\n" fails at ";note", while "[General]\na=1\n" passes.
        if (std::ranges::any_of(line, [](char c) { return static_cast<uchar>(c) < 0x20 && c != '\t'; }))
            return false;
    }
    return true;
}

// fileKept_ is set before anything else, so the check runs at most once per store. This holds even
// when the file cannot be opened at that first write, as when it does not exist yet.
void SettingsDefaultsStore::keepFileBeforeRewrite() {
    if (std::exchange(fileKept_, true))
        return;
    const QString fileName = settings_->fileName();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray original = file.readAll();
    // A file that QSettings read without error and that survives a rewrite needs no copy.
    if (settings_->status() == QSettings::NoError && rewritesWithoutLoss(original))
        return;
    // The copy only preserves the original beside it; the write that follows still rewrites the
    // file itself. A failed copy ends the search without a log line.
    for (int attempt = 1; attempt <= 100; ++attempt) {
        const QString target = setAsidePath(fileName, attempt);
        if (QFileInfo::exists(target))
            continue;
        if (QFile::copy(fileName, target))
            Platform::Logger(QStringLiteral("store")).error(u"%{public}s would lose lines when written, copied to %{public}s",
                                                          QFileInfo(fileName).fileName(), QFileInfo(target).fileName());
        return;
    }
}

// The path is checked before QSettings opens it, so a pipe or device entry is moved aside rather
// than read.
SettingsDefaultsStore::SettingsDefaultsStore(const QString& iniPath)
    : settings_(std::make_unique<QSettings>(settingsFileChecked(iniPath), QSettings::IniFormat)) {}

SettingsDefaultsStore::SettingsDefaultsStore(const QString& organization, const QString& application)
    : SettingsDefaultsStore(userSettingsPath(organization, application)) {}

SettingsDefaultsStore::~SettingsDefaultsStore() = default;

QString SettingsDefaultsStore::fileName() const { return settings_->fileName(); }

// contains is asked first because value() of an absent key gives an empty QVariant, which could
// not be told apart from a stored one.
std::optional<QVariant> SettingsDefaultsStore::read(const QString& key) const {
    const std::lock_guard lock(mutex_);
    if (!settings_->contains(key))
        return std::nullopt;
    return settings_->value(key);
}

void SettingsDefaultsStore::write(const QString& key, const QVariant& value) {
    const std::lock_guard lock(mutex_);
    // The set-aside copy has to exist before setValue and sync rewrite the file.
    keepFileBeforeRewrite();
    // QSettings keeps the first error it met: after a failed write, a fresh one judges
    // this write alone.
    if (!lastWriteKept_) {
        const QString fileName = settings_->fileName();
        settings_ = std::make_unique<QSettings>(fileName, QSettings::IniFormat);
    }
    settings_->setValue(key, value);
    settings_->sync();
    // Only AccessError counts as a lost write; a FormatError from parsing the file still leaves
    // the write counted as kept.
    lastWriteKept_ = settings_->status() != QSettings::AccessError;
}

bool SettingsDefaultsStore::lastWriteKept() const {
    const std::lock_guard lock(mutex_);
    return lastWriteKept_;
}

bool SettingsDefaultsStore::contains(const QString& key) const { return read(key).has_value(); }

std::optional<bool> SettingsDefaultsStore::boolValue(const QString& key) const {
    const std::optional<QVariant> value = read(key);
    return value ? asBool(*value) : std::nullopt;
}

std::optional<QString> SettingsDefaultsStore::string(const QString& key) const {
    const std::optional<QVariant> value = read(key);
    return value ? asString(*value) : std::nullopt;
}

std::optional<QByteArray> SettingsDefaultsStore::bytes(const QString& key) const {
    const std::optional<QVariant> value = read(key);
    return value ? asBytes(*value) : std::nullopt;
}

// Writing what is stored already would rewrite the whole file for nothing.
void SettingsDefaultsStore::setBool(const QString& key, bool value) {
    // The comparison goes through the reader's conversion. With "yes" stored, setBool(key, true)
    // writes nothing, and with " 42 " stored, setInteger(key, 42) writes nothing either.
    if (boolValue(key) != value)
        write(key, value);
}
void SettingsDefaultsStore::setString(const QString& key, const QString& value) {
    if (string(key) != value)
        write(key, value);
}
void SettingsDefaultsStore::setBytes(const QString& key, const QByteArray& value) {
    if (bytes(key) != value)
        write(key, value);
}
void SettingsDefaultsStore::setInteger(const QString& key, qint64 value) {
    if (integer(key) != value)
        write(key, value);
}

std::optional<qint64> SettingsDefaultsStore::integer(const QString& key) const {
    const std::optional<QVariant> value = read(key);
    return value ? asInteger(*value) : std::nullopt;
}

void SettingsDefaultsStore::remove(const QString& key) {
    if (!contains(key))
        return;
    // contains locks the same mutex through read and has released it by now; std::mutex must not
    // be locked twice by one thread.
    const std::lock_guard lock(mutex_);
    // Removing rewrites the file too, so the set-aside check comes first here as well.
    keepFileBeforeRewrite();
    settings_->remove(key);
    settings_->sync();
}

// A plain hash lookup: values come back with the type they were written with.
std::optional<QVariant> MemoryDefaultsStore::read(const QString& key) const {
    const std::lock_guard lock(mutex_);
    const auto found = values_.constFind(key);
    if (found == values_.constEnd())
        return std::nullopt;
    return found.value();
}

void MemoryDefaultsStore::write(const QString& key, const QVariant& value) {
    const std::lock_guard lock(mutex_);
    values_.insert(key, value);
}

bool MemoryDefaultsStore::contains(const QString& key) const { return read(key).has_value(); }

std::optional<bool> MemoryDefaultsStore::boolValue(const QString& key) const {
    const std::optional<QVariant> value = read(key);
    return value ? asBool(*value) : std::nullopt;
}

std::optional<QString> MemoryDefaultsStore::string(const QString& key) const {
    const std::optional<QVariant> value = read(key);
    return value ? asString(*value) : std::nullopt;
}

std::optional<QByteArray> MemoryDefaultsStore::bytes(const QString& key) const {
    const std::optional<QVariant> value = read(key);
    return value ? asBytes(*value) : std::nullopt;
}

// The memory store writes every time, without comparing against what is stored.
void MemoryDefaultsStore::setBool(const QString& key, bool value) { write(key, value); }
void MemoryDefaultsStore::setString(const QString& key, const QString& value) { write(key, value); }
void MemoryDefaultsStore::setBytes(const QString& key, const QByteArray& value) { write(key, value); }
void MemoryDefaultsStore::setInteger(const QString& key, qint64 value) { write(key, value); }

std::optional<qint64> MemoryDefaultsStore::integer(const QString& key) const {
    const std::optional<QVariant> value = read(key);
    return value ? asInteger(*value) : std::nullopt;
}

void MemoryDefaultsStore::remove(const QString& key) {
    const std::lock_guard lock(mutex_);
    values_.remove(key);
}

// The number of keys currently held.
std::size_t MemoryDefaultsStore::count() const {
    const std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(values_.size());
}

}  // namespace ZantrelKit
