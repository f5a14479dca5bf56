/*
 * Takes a non-interactive screenshot through the portal and reads the file it saves. screenshot
 * sends the Screenshot call through request and passes removeLatePicture, so a picture that comes
 * after the limit is deleted. A failure becomes a ScreenshotFailure kind: the permission store
 * tells a kept "Deny" apart, and questionLife tells a lapsed question apart. On success
 * takePicture runs on a worker thread; it decodes the file and deletes it.
 */
#include "platform/portal/PortalScreenshot.h"

#include "platform/portal/PortalRequest.h"
#include "platform/portal/ScreenshotPermission.h"
#include "platform/async/Clock.h"
#include "platform/async/Worker.h"

#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QStandardPaths>

namespace Platform::Portal {
namespace {

using Kind = ScreenshotFailure::Kind;

const QString uriKey = QStringLiteral("uri");

// The path is worked out from the connection's unique name and the token, the same way request
// listens on it.
void closeRequest(QDBusConnection& bus, const QString& token) {
    bus.asyncCall(QDBusMessage::createMethodCall(QString::fromLatin1(service), requestPath(bus.baseService(), token),
                                                 QStringLiteral("org.freedesktop.portal.Request"),
                                                 QStringLiteral("Close")));
}

// This is request's late callback: a picture saved after the caller stopped waiting has no use, so
// its file is deleted. A missing or non-local uri leaves nothing to remove.
void removeLatePicture(const Response& response) {
    const QUrl uri(response.results.value(uriKey).toString());
    if (uri.isLocalFile())
        QFile::remove(uri.toLocalFile());
}

}  // namespace

// A response without "uri" gives an empty URL, which counts as unsaved.
std::expected<QImage, ScreenshotFailure> takePicture(const QUrl& uri) {
    if (uri.isEmpty())
        return std::unexpected(ScreenshotFailure{Kind::unsaved, QStringLiteral("the desktop could not save the screenshot")});
    if (!uri.isLocalFile())
        return std::unexpected(ScreenshotFailure{
            Kind::unsaved, QStringLiteral("the desktop's screenshot is not a local file (%1)").arg(uri.toString())});
    const QString file = uri.toLocalFile();
    QImage picture;
    {
        // The reader lives in its own block, so it has closed the file before QFile::remove runs.
        QImageReader reader(file);
        // Turns the image upright when its metadata gives an orientation.
        reader.setAutoTransform(true);
        picture = reader.read();
    }
    // The file is removed whether or not decoding worked, so a failure leaves no stray screenshot
    // behind.
    QFile::remove(file);
    if (picture.isNull())
        return std::unexpected(
            ScreenshotFailure{Kind::unsaved, QStringLiteral("the desktop saved a screenshot that cannot be read")});
    return picture;
}

QCoro::Task<std::expected<QImage, ScreenshotFailure>> screenshot(QDBusConnection bus, QString parentWindow,
                                                                 std::chrono::nanoseconds limit, std::stop_token stop) {
    // KDE's portal saves into the user's pictures folder and refuses when it is missing.
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (!pictures.isEmpty())
        QDir().mkpath(pictures);

    const QString token = newToken();
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(service), QString::fromLatin1(path),
                                                       QString::fromLatin1(screenshotInterface),
                                                       QStringLiteral("Screenshot"));
    QVariantMap options;
    options.insert(QStringLiteral("handle_token"), token);
    // Non-interactive: the portal is asked for the picture without its own area-picking dialog.
    options.insert(QStringLiteral("interactive"), false);
    options.insert(QStringLiteral("modal"), false);
    call << parentWindow << options;
    // Measured from just before the request, so questionGone also counts the time a permission
    // prompt stayed on screen.
    const Clock::TimePoint asked = Clock::shared().now();
    const auto answer = co_await request(bus, call, token, limit, stop, removeLatePicture);
    const bool questionGone = Clock::shared().now() - asked >= questionLife;
    if (!answer) {
        switch (answer.error().kind) {
        case RequestFailure::Kind::unanswered:
            // A question gone stale is closed, so a late click on it cannot count. A shorter
            // silence is reported as a plain non-answer, and the request stays open for
            // removeLatePicture.
            if (questionGone) {
                // A question still on the screen would take an answer that counts for nothing.
                closeRequest(bus, token);
                co_return std::unexpected(ScreenshotFailure{
                    Kind::lapsed, QStringLiteral("the desktop's question about screenshots went unanswered in time")});
            }
            co_return std::unexpected(
                ScreenshotFailure{Kind::unanswered, QStringLiteral("the desktop did not answer the screenshot request")});
        case RequestFailure::Kind::cancelled:
            co_return std::unexpected(ScreenshotFailure{Kind::cancelled, answer.error().message});
        // Breaks to the shared refused return below the switch.
        case RequestFailure::Kind::refused:
            break;
        }
        co_return std::unexpected(ScreenshotFailure{
            Kind::refused, QStringLiteral("the desktop refused the screenshot: %1").arg(answer.error().message)});
    }
    if (answer->code != 0) {
        // The portal answers a "Deny", now or kept from before, as it answers its own
        // failures: the store tells which.
        if (co_await keptScreenshotAnswer(bus) == KeptAnswer::deny) {
            // If the kept "Deny" can be removed, the result is denied and the desktop asks again
            // next time; otherwise it stays refused.
            const bool forgotten = co_await forgetScreenshotAnswer(bus);
            co_return std::unexpected(ScreenshotFailure{
                forgotten ? Kind::denied : Kind::refused,
                forgotten ? QStringLiteral("screenshots were denied; the desktop asks again next time")
                          : QStringLiteral("screenshots were denied, and the desktop keeps that answer")});
        }
        // A question left unanswered past questionLife ends with a non-zero code too; it is told
        // apart by the time taken.
        if (questionGone)
            co_return std::unexpected(ScreenshotFailure{
                Kind::lapsed, QStringLiteral("the desktop's question about screenshots went unanswered in time")});
        co_return std::unexpected(ScreenshotFailure{
            Kind::refused, answer->code == 1 ? QStringLiteral("the desktop refused the screenshot")
                                             : QStringLiteral("the desktop ended the screenshot request without a picture")});
    }
    // A screen's worth of PNG takes a moment to decode: not on the thread that draws.
    const QUrl uri(answer->results.value(uriKey).toString());
    // uri is captured by value, because the worker runs takePicture off the drawing thread.
    auto decoding = Platform::runOnWorker([uri] { return takePicture(uri); });
    co_return co_await decoding;
}

}  // namespace Platform::Portal
