#pragma once

// Files chosen in the desktop's own file chooser, through the desktop portal's FileChooser
// interface: GNOME's, KDE's or GTK's dialog, wherever the session has a portal for it.

#include "platform/portal/PortalRequest.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <QCoroTask>

#include <expected>
#include <optional>

namespace Platform::Portal {

inline constexpr auto fileChooserInterface = "org.freedesktop.portal.FileChooser";

// One entry of the chooser's filter list: a name and its file-name patterns ("*.png").
struct FileFilter {
    QString name;
    QStringList patterns;

    friend bool operator==(const FileFilter&, const FileFilter&) = default;
};

struct OpenFileAsk {
    QString title;
    std::optional<QString> acceptLabel;
    bool multiple = false;
    bool folders = false;
    QList<FileFilter> filters;          // the first is the one chosen at first
    std::optional<QString> startFolder; // a local path
};

// One pattern of a filter as the portal's "a(sa(us))" carries it.
struct FilterEntry {
    uint kind = 0;  // 0 a file-name pattern, 1 a MIME type
    QString value;
};

QDBusArgument& operator<<(QDBusArgument& argument, const FilterEntry& entry);
const QDBusArgument& operator>>(const QDBusArgument& argument, FilterEntry& entry);
QDBusArgument& operator<<(QDBusArgument& argument, const FileFilter& filter);
const QDBusArgument& operator>>(const QDBusArgument& argument, FileFilter& filter);

// The options of the OpenFile call, as the portal takes them.
QVariantMap openFileOptions(const OpenFileAsk& ask, const QString& token);

// The chosen items; an empty list when the user cancelled. A failure when the portal
// refused or ended the request another way: the caller then asks in a dialog of its own.
QCoro::Task<std::expected<QList<QUrl>, RequestFailure>> openFile(QDBusConnection bus, QString parentWindow,
                                                                 OpenFileAsk ask);

}  // namespace Platform::Portal

Q_DECLARE_METATYPE(Platform::Portal::FilterEntry)
Q_DECLARE_METATYPE(Platform::Portal::FileFilter)
