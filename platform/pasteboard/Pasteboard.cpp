#include "platform/pasteboard/Pasteboard.h"

#include "platform/pasteboard/ClipboardFocus.h"
#include "platform/pasteboard/DataControlBoard.h"
#include "platform/pasteboard/FocusedCopy.h"
#include "platform/log/Log.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImageReader>
#include <QMimeData>
#include <QWindow>

#include <chrono>
#include <memory>

namespace Platform {

QList<QUrl> Pasteboard::fileUrls() const {
    QList<QUrl> files;
    for (const QUrl& url : urls())
        if (url.isLocalFile())
            files.append(url);
    return files;
}

QStringList MemoryPasteboard::types() const {
    QStringList result = order_;
    if (!urls_.isEmpty())
        result.append(PasteboardType::uriList);
    if (string_)
        result.append(PasteboardType::text);
    return result;
}

QByteArray MemoryPasteboard::data(const QString& type) const {
    if (type == PasteboardType::text && string_)
        return string_->toUtf8();
    return data_.value(type);
}

std::optional<QImage> MemoryPasteboard::image() const {
    if (image_)
        return image_;
    return std::nullopt;
}

void MemoryPasteboard::clearContents() {
    ++clearCount_;
    order_.clear();
    data_.clear();
    urls_.clear();
    image_.reset();
    string_.reset();
}

bool MemoryPasteboard::setString(const QString& text) {
    clearContents();
    --clearCount_;
    ++writeCount_;
    string_ = text;
    return true;
}

void MemoryPasteboard::setData(const QString& type, const QByteArray& bytes) {
    if (!data_.contains(type))
        order_.append(type);
    data_.insert(type, bytes);
}

namespace {

QClipboard* clipboard() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr
               ? QGuiApplication::clipboard()
               : nullptr;
}

bool onWayland() { return QGuiApplication::platformName().startsWith(u"wayland"); }

// The owner gets this long to send what it offers.
constexpr std::chrono::seconds sendLimit{5};

DataControlBoard* dataControl() {
    static const std::unique_ptr<DataControlBoard> board = [] {
        auto connected = DataControlBoard::connect();
        static const Logger log(QStringLiteral("pasteboard"));
        if (connected)
            log.info(u"the clipboard is read through %{public}s", connected->protocol());
        else
            log.info(u"the compositor offers no data-control protocol");
        return connected;
    }();
    return board.get();
}

// A Wayland client sees the clipboard only while it has the keyboard, and a read from the
// tray or a shortcut comes while another app has it. The compositor's data-control
// protocol reads it without the focus; where there is none (GNOME), a window of the app
// takes the focus for the read. What the app copied itself, Qt knows without either.
DataControlBoard* readAside(const QClipboard& board) {
    if (!onWayland() || board.ownsClipboard())
        return nullptr;
    if (DataControlBoard* aside = dataControl())
        return aside;
    ClipboardFocus::hold();
    return nullptr;
}

const QMimeData* qtView(const QClipboard* board) {
    return board != nullptr ? board->mimeData(QClipboard::Clipboard) : nullptr;
}

QList<QUrl> urlsIn(const QByteArray& uriList) {
    QList<QUrl> urls;
    for (const QByteArray& line : uriList.split('\n')) {
        const QByteArray entry = line.trimmed();
        if (!entry.isEmpty() && !entry.startsWith('#'))
            urls.append(QUrl::fromEncoded(entry));
    }
    return urls;
}

}  // namespace

QStringList ClipboardPasteboard::types() const {
    const QClipboard* board = clipboard();
    if (board == nullptr)
        return {};
    if (DataControlBoard* aside = readAside(*board))
        return aside->types();
    const QMimeData* mime = qtView(board);
    return mime != nullptr ? mime->formats() : QStringList{};
}

QByteArray ClipboardPasteboard::data(const QString& type) const {
    const QClipboard* board = clipboard();
    if (board == nullptr)
        return {};
    if (DataControlBoard* aside = readAside(*board))
        return aside->data(type, sendLimit);
    const QMimeData* mime = qtView(board);
    return mime != nullptr ? mime->data(type) : QByteArray{};
}

QList<QUrl> ClipboardPasteboard::urls() const {
    const QClipboard* board = clipboard();
    if (board == nullptr)
        return {};
    if (DataControlBoard* aside = readAside(*board))
        return aside->types().contains(PasteboardType::uriList)
                   ? urlsIn(aside->data(PasteboardType::uriList, sendLimit))
                   : QList<QUrl>{};
    const QMimeData* mime = qtView(board);
    return mime != nullptr && mime->hasUrls() ? mime->urls() : QList<QUrl>{};
}

std::optional<QImage> ClipboardPasteboard::image() const {
    const QClipboard* board = clipboard();
    if (board == nullptr)
        return std::nullopt;
    if (DataControlBoard* aside = readAside(*board)) {
        const QList<QByteArray> readable = QImageReader::supportedMimeTypes();
        for (const QString& type : aside->types()) {
            if (!readable.contains(type.toLatin1()))
                continue;
            QImage picture;
            if (picture.loadFromData(aside->data(type, sendLimit)))
                return picture;
        }
        return std::nullopt;
    }
    const QImage picture = board->image(QClipboard::Clipboard);
    if (picture.isNull())
        return std::nullopt;
    return picture;
}

QString ClipboardPasteboard::string() const {
    const QClipboard* board = clipboard();
    if (board == nullptr)
        return {};
    if (DataControlBoard* aside = readAside(*board)) {
        const QStringList offered = aside->types();
        for (const QString& type : {QStringLiteral("text/plain;charset=utf-8"), QStringLiteral("UTF8_STRING"),
                                    PasteboardType::text})
            if (offered.contains(type))
                return QString::fromUtf8(aside->data(type, sendLimit));
        return {};
    }
    return board->text(QClipboard::Clipboard);
}

void ClipboardPasteboard::clearContents() {
    if (QClipboard* board = clipboard())
        board->clear(QClipboard::Clipboard);
}

namespace {

// A Wayland compositor takes a selection only from the client with the keyboard: a copy
// made while no window of the app has it (the pick's overlay just went, the notice is not
// up yet) is made again as soon as one has it, unless a newer copy came first.
void copyAgainOnFocus(const QString& text) {
    static int latest = 0;
    const int copy = ++latest;
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (app == nullptr || !QGuiApplication::platformName().startsWith(u"wayland") ||
        QGuiApplication::focusWindow() != nullptr)
        return;
    auto* once = new QObject(app);
    QObject::connect(app, &QGuiApplication::focusWindowChanged, once, [text, copy, once](QWindow* window) {
        if (window == nullptr)
            return;
        once->deleteLater();
        if (copy == latest)
            ClipboardPasteboard().setString(text);
    });
}

}  // namespace

bool ClipboardPasteboard::setString(const QString& text) {
    QClipboard* board = clipboard();
    if (board == nullptr)
        return false;
    if (onWayland()) {
        // Taken by the compositor whichever window has the keyboard.
        DataControlBoard* aside = dataControl();
        if (aside != nullptr && aside->setText(text))
            return true;
        // Otherwise a copy of Qt's may be dropped for its stale input serial.
        if (aside == nullptr && FocusedCopy::copy(text))
            return true;
    }
    auto mime = std::make_unique<QMimeData>();
    mime->setData(PasteboardType::text + QStringLiteral(";charset=utf-8"), text.toUtf8());
    mime->setText(text);
    board->setMimeData(mime.release(), QClipboard::Clipboard);  // the clipboard owns it
    copyAgainOnFocus(text);
    return true;
}

}  // namespace Platform
