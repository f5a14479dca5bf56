#pragma once

// A picture of a line of text on the clipboard, as a screenshot tool leaves it there: on
// Wayland offered by wl-copy, which stays until the test's session ends.

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QThread>

#include <chrono>
#include <cstdio>

namespace ClipboardPicture {

inline QByteArray png(const QString& text) {
    QImage picture(900, 140, QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        QPainter painter(&picture);
        QFont font = painter.font();
        font.setPixelSize(40);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(picture.rect().adjusted(30, 0, -30, 0), Qt::AlignVCenter | Qt::AlignLeft, text);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

// Offers `bytes` as image/png through wl-copy; false when wl-copy did not take them.
template <class Session>
bool offerOnWayland(Session& session, const QByteArray& bytes) {
    QProcess& copy = session.start(QStringLiteral("wl-copy"), {QStringLiteral("--foreground"), QStringLiteral("--type"),
                                                                QStringLiteral("image/png")});
    if (copy.state() != QProcess::Running)
        return false;
    copy.write(bytes);
    // No event loop runs here: the bytes go out only while waited for.
    while (copy.bytesToWrite() > 0 && copy.waitForBytesWritten(10000)) {
    }
    copy.closeWriteChannel();
    // Offered once wl-paste lists it.
    for (int tries = 0; tries < 100; ++tries) {
        const auto types = session.run(QStringLiteral("wl-paste"), {QStringLiteral("--list-types")}, std::chrono::seconds(10));
        if (types.out.contains(QStringLiteral("image/png")))
            return true;
        QThread::msleep(200);
    }
    std::fprintf(stderr, "wl-copy: %s\n", copy.readAllStandardError().constData());
    return false;
}

}  // namespace ClipboardPicture
