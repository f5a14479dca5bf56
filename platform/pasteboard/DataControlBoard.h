#pragma once

// The Wayland clipboard read through the compositor's data-control protocol (the standard
// extension, or wlroots' older one that sway and KWin offer), on a connection of its own.
// An ordinary Wayland client sees the clipboard only while one of its windows has the
// keyboard; this reader needs no window at all. Safe to use from any one thread at a time.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>

namespace Platform {

class DataControlBoard {
public:
    // Connects to the compositor of WAYLAND_DISPLAY; nothing when there is none or when it
    // offers neither protocol.
    static std::unique_ptr<DataControlBoard> connect();

    virtual ~DataControlBoard() = default;

    // The content types of the clipboard now, as its owner offers them; empty when the
    // clipboard is empty or the connection is lost.
    virtual QStringList types() = 0;
    // The bytes of one offered type. Empty when the type is not offered, or when the
    // owner sends nothing within `limit` (a client that hangs must not hang the app).
    virtual QByteArray data(const QString& type, std::chrono::milliseconds limit) = 0;
    // Makes `text` the clipboard, offered as plain UTF-8 text, without the keyboard focus
    // the compositor asks of ordinary clients; false when it could not be offered. The
    // text is handed to whoever pastes it until another client takes the clipboard.
    virtual bool setText(const QString& text) = 0;
    // Which protocol the compositor gave, for the log.
    virtual QString protocol() const = 0;
};

}  // namespace Platform
