#pragma once

// A picture of the whole desktop through the desktop portal's Screenshot interface, taken
// without the portal's own picker. The portal leaves the picture in a file; it is read and
// deleted at once, so no screenshot stays behind on disk.

#include <QDBusConnection>
#include <QImage>
#include <QString>
#include <QUrl>

#include <QCoroTask>

#include <chrono>
#include <expected>
#include <stop_token>

namespace Platform::Portal {

inline constexpr auto screenshotInterface = "org.freedesktop.portal.Screenshot";

struct ScreenshotFailure {
    enum class Kind {
        refused,     // the desktop said no (a failure of its own)
        denied,      // the user's "Deny", kept by the desktop, which now asks again next time
        lapsed,      // the desktop's own question gave up before the user answered it
        unanswered,  // no answer within the limit
        unsaved,     // an answer without a picture that can be read
        cancelled,   // the caller stopped waiting
    };
    Kind kind;
    QString message;  // a sentence for the log and the command line
};

// `parentWindow` is the handle of the window the request comes from, in the portal's
// form ("x11:<hex id>", "wayland:<handle>"), or empty when no window of the app shows.
// The user's pictures folder is made first: some desktops fail without it. A stop closes
// the request; a picture that comes after the limit is deleted unread.
// The portal asks the user once ("Allow Applications to Take Screenshots?") and keeps the
// answer. It waits for that answer only so long (questionLife), then ends the request or
// leaves it unanswered: an answer given later counts for nothing. The request is then
// closed, though GNOME may leave its question on the screen. A kept "Deny" refuses every later screenshot without
// asking, and GNOME has no setting to take it back: it is forgotten, so that the next grab
// asks again, the user's own request to read the screen.
QCoro::Task<std::expected<QImage, ScreenshotFailure>> screenshot(QDBusConnection bus, QString parentWindow,
                                                                 std::chrono::nanoseconds limit,
                                                                 std::stop_token stop = {});

// The picture a successful answer points at, read and then deleted. Only local files are
// read; the file is removed whether it decodes or not.
std::expected<QImage, ScreenshotFailure> takePicture(const QUrl& uri);

// How long the portal waits for the user's answer to its question (its calls to the
// desktop time out).
inline constexpr std::chrono::seconds questionLife{25};

}  // namespace Platform::Portal
