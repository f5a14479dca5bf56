/*
 * Reads and writes the Wayland clipboard over a connection of its own through the data-control
 * protocol, choosing the standard extension when the registry lists it and the older one
 * otherwise. connect() opens the display, and setUp() binds the seat and manager, gets a data
 * device and makes a roundtrip so the current selection arrives. The device, offer and source
 * listeners then keep offers_, selection_ and source_ up to date while events are dispatched,
 * either by catchUp() inside types() and data() or by the socket notifier between calls. Once
 * setUp() has returned, every public method and the notifier's handler take mutex_, so the
 * listener callbacks run under that lock.
 */
#include "platform/pasteboard/DataControlBoard.h"
#include "platform/pasteboard/WaylandClipboardIo.h"

#include "ext-data-control-v1-client.h"
#include "wlr-data-control-unstable-v1-client.h"

#include <wayland-client.h>

#include <QObject>
#include <QSocketNotifier>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>

namespace Platform {
namespace {

// The standard extension and wlroots' protocol share their wire format: the same requests
// and events in the same order. Only the interfaces bound differ.
struct Protocol {
    const char* manager;
    // Interface tables for the three objects made on the connection: wl_registry_bind uses the
    // manager's, get_data_device the device's and create_data_source the source's.
    const wl_interface* managerInterface;
    const wl_interface* deviceInterface;
    const wl_interface* sourceInterface;
};

// setUp() picks this one first when both are advertised.
const Protocol standardProtocol{"ext_data_control_manager_v1", &ext_data_control_manager_v1_interface,
                                &ext_data_control_device_v1_interface, &ext_data_control_source_v1_interface};
const Protocol wlrootsProtocol{"zwlr_data_control_manager_v1", &zwlr_data_control_manager_v1_interface,
                               &zwlr_data_control_device_v1_interface, &zwlr_data_control_source_v1_interface};

// Request numbers, alike in both.
constexpr std::uint32_t createDataSource = 0;
constexpr std::uint32_t getDataDevice = 1;
// Opcodes count per interface, so equal numbers name different requests: 0 is set_selection on a
// device, offer on a source and receive on an offer.
constexpr std::uint32_t setSelection = 0;
constexpr std::uint32_t sourceOffer = 0;
constexpr std::uint32_t sourceDestroy = 1;
// The destroy opcodes differ by interface; destroy() sends them with WL_MARSHAL_FLAG_DESTROY so
// the proxy is freed with the request.
constexpr std::uint32_t managerDestroy = 2;
constexpr std::uint32_t deviceDestroy = 1;
constexpr std::uint32_t offerReceive = 0;
constexpr std::uint32_t offerDestroy = 1;

// A clipboard larger than this is no picture anyone copied: it is not read.
constexpr qsizetype largestRead = qsizetype(512) << 20;

// libwayland calls these by position, so the fields must keep the device's event order:
// data_offer, selection, finished, primary_selection.
struct DeviceListener {
    void (*dataOffer)(void* data, wl_proxy* device, wl_proxy* offer);
    void (*selection)(void* data, wl_proxy* device, wl_proxy* offer);
    void (*finished)(void* data, wl_proxy* device);
    void (*primarySelection)(void* data, wl_proxy* device, wl_proxy* offer);
};

// An offer announces each content type in an event of its own.
struct OfferListener {
    void (*offer)(void* data, wl_proxy* offer, const char* type);
};

// send asks for the copy to be written into fd; cancelled says the source is no longer the
// selection.
struct SourceListener {
    void (*send)(void* data, wl_proxy* source, const char* type, std::int32_t fd);
    void (*cancelled)(void* data, wl_proxy* source);
};

// The names plain text goes by on the clipboard.
const QStringList& textTypes() {
    // setText() offers all of these, and data() answers any of them with the same UTF-8 bytes.
    static const QStringList types{QStringLiteral("text/plain;charset=utf-8"), QStringLiteral("text/plain"),
                                   QStringLiteral("UTF8_STRING"), QStringLiteral("STRING"), QStringLiteral("TEXT")};
    return types;
}

// Owns the display connection and every proxy made on it; the destructor frees them children first
// and disconnects last.
class WaylandDataControlBoard final : public DataControlBoard {
public:
    explicit WaylandDataControlBoard(wl_display* display) : display_(display) {}

    ~WaylandDataControlBoard() override {
        // The notifier goes first, so no dispatch can run on proxies that are being destroyed.
        notifier_.reset();
        if (source_ != nullptr)
            destroy(source_, sourceDestroy);
        // Every offer still alive, selection_ among them, is in offers_, so each is destroyed
        // exactly once.
        for (const auto& [offer, types] : offers_)
            destroy(offer, offerDestroy);
        if (device_ != nullptr)
            destroy(device_, deviceDestroy);
        if (manager_ != nullptr)
            destroy(manager_, managerDestroy);
        if (seat_ != nullptr)
            wl_seat_destroy(seat_);
        if (registry_ != nullptr)
            wl_registry_destroy(registry_);
        wl_display_disconnect(display_);
    }

    // Two roundtrips: the first collects the globals through global(), the second lets the
    // device's first events (offers, their types, the current selection) arrive.
    bool setUp() {
        registry_ = wl_display_get_registry(display_);
        wl_registry_add_listener(registry_, &registryListener, this);
        if (wl_display_roundtrip(display_) < 0)
            return false;
        // Example: with both managers advertised, standard_ holds a name and the standard protocol
        // wins; with neither, setUp() fails and connect() returns nothing.
        const Protocol* protocol = standard_ ? &standardProtocol : wlroots_ ? &wlrootsProtocol : nullptr;
        if (seat_ == nullptr || protocol == nullptr)
            return false;
        protocol_ = protocol;
        // The registry name global() kept for the chosen manager; it is bound at version 1.
        const std::uint32_t name = protocol == &standardProtocol ? *standard_ : *wlroots_;
        manager_ = static_cast<wl_proxy*>(wl_registry_bind(registry_, name, protocol->managerInterface, 1));
        // The null argument is the new_id slot of the device that get_data_device creates for
        // seat_.
        device_ = wl_proxy_marshal_flags(manager_, getDataDevice, protocol->deviceInterface, 1, 0, nullptr, seat_);
        // The listener table is cast to the generic function-pointer array libwayland takes;
        // `this` becomes the data argument of every callback.
        wl_proxy_add_listener(device_, reinterpret_cast<void (**)(void)>(const_cast<DeviceListener*>(&deviceListener)),
                              this);
        // The device tells the current selection at once.
        if (wl_display_roundtrip(display_) < 0 || device_ == nullptr)
            return false;
        // Whoever pastes what the app copied asks for it on this connection, at any time.
        notifier_ = std::make_unique<QSocketNotifier>(wl_display_get_fd(display_), QSocketNotifier::Read);
        // Each time the socket is readable, pending events are dispatched under the lock, so a
        // paste of the app's copy is answered even while no method is being called.
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] {
            const std::lock_guard lock(mutex_);
            dispatchWaiting();
        });
        return true;
    }

    // Replaces any earlier copy of the app: the old source is destroyed before a new one offers
    // every textTypes() entry and becomes the selection.
    bool setText(const QString& text) override {
        const std::lock_guard lock(mutex_);
        if (broken_ || device_ == nullptr)
            return false;
        if (source_ != nullptr)
            destroy(source_, sourceDestroy);
        source_ = wl_proxy_marshal_flags(manager_, createDataSource, protocol_->sourceInterface,
                                         wl_proxy_get_version(manager_), 0, nullptr);
        wl_proxy_add_listener(source_, reinterpret_cast<void (**)(void)>(const_cast<SourceListener*>(&sourceListener)),
                              this);
        for (const QString& type : textTypes())
            wl_proxy_marshal_flags(source_, sourceOffer, nullptr, wl_proxy_get_version(source_), 0,
                                   type.toUtf8().constData());
        wl_proxy_marshal_flags(device_, setSelection, nullptr, wl_proxy_get_version(device_), 0, source_);
        // Set before the roundtrip, since a paste can ask for the copy as soon as the selection is
        // set, during that very roundtrip.
        copied_ = text.toUtf8();
        // A failed roundtrip marks the connection broken; every later call then returns empty or
        // false.
        if (wl_display_roundtrip(display_) < 0) {
            broken_ = true;
            return false;
        }
        return source_ != nullptr;  // not cancelled at once
    }

    // Each call first makes a roundtrip, so the answer reflects the newest selection the
    // compositor has announced.
    QStringList types() override {
        const std::lock_guard lock(mutex_);
        if (!catchUp())
            return {};
        if (source_ != nullptr)
            return textTypes();  // what the app copied itself is still the clipboard
        // offers_[selection_] is the type list offered() collected for that offer.
        return selection_ != nullptr ? offers_[selection_] : QStringList();
    }

    QByteArray data(const QString& type, std::chrono::milliseconds limit) override {
        const std::lock_guard lock(mutex_);
        if (!catchUp())
            return {};
        // The app's own copy is answered here: asked through the compositor, it would wait on
        // this very connection.
        if (source_ != nullptr)
            return textTypes().contains(type) ? copied_ : QByteArray();
        // Example: when the selection offers only text/html, a request for image/png returns empty
        // without opening a pipe.
        if (selection_ == nullptr || !offers_[selection_].contains(type))
            return {};
        // The owner gets the write end through the receive request and writes into it; this side
        // reads the other end.
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0)
            return {};
        wl_proxy_marshal_flags(selection_, offerReceive, nullptr, wl_proxy_get_version(selection_), 0,
                               type.toUtf8().constData(), ends[1]);
        // The flush sends the receive request now; left in the buffer, it would never reach the
        // owner while readAll() waits, and the read would time out.
        const bool sent = wl_display_flush(display_) >= 0;
        close(ends[1]);  // the owner writes into its own copy; ours must go for the end to show
        QByteArray bytes = sent ? readAll(ends[0], limit) : QByteArray();
        close(ends[0]);
        return bytes;
    }

    QString protocol() const override { return protocol_ ? QString::fromLatin1(protocol_->manager) : QString(); }

private:
    // Sends the destroy request and frees the proxy in the same call; the proxy must not be used
    // afterwards.
    static void destroy(wl_proxy* proxy, std::uint32_t opcode) {
        wl_proxy_marshal_flags(proxy, opcode, nullptr, wl_proxy_get_version(proxy), WL_MARSHAL_FLAG_DESTROY);
    }

    // Handles what came in on the connection without blocking: a paste asking for the app's
    // copy, or news of another selection.
    void dispatchWaiting() {
        // A zero wait handles only what is already readable; one failure marks the connection
        // broken for good.
        if (!broken_ && !WaylandClipboardIo::dispatchFor(display_, std::chrono::milliseconds(0)))
            broken_ = true;
    }

    // Dispatches what the compositor said since the last look (a new selection).
    bool catchUp() {
        // The roundtrip may run finished(), which clears device_, hence the check after it as
        // well.
        if (broken_ || device_ == nullptr)
            return false;
        if (wl_display_roundtrip(display_) < 0)
            broken_ = true;
        return !broken_ && device_ != nullptr;
    }

    // Until the owner closes its end; nothing when it takes longer than `limit`.
    static QByteArray readAll(int fd, std::chrono::milliseconds limit) {
        using Clock = std::chrono::steady_clock;
        // One deadline covers the whole read, so an owner that trickles bytes still stops at
        // limit. Example: limit 500 ms and 300 ms spent on the first chunks leave the next poll at
        // most 200 ms.
        const auto deadline = Clock::now() + limit;
        QByteArray bytes;
        char chunk[65536];
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            // left is rounded down to milliseconds, so less than 1 ms left counts as expired.
            if (left.count() <= 0)
                return {};
            pollfd waiting{fd, POLLIN, 0};
            const int ready = poll(&waiting, 1, static_cast<int>(left.count()));
            // A signal cut the wait short; poll again with the time now left.
            if (ready < 0 && errno == EINTR)
                continue;
            // ready is 0 on timeout: the bytes read so far are dropped, never returned in part.
            if (ready <= 0)
                return {};
            const ssize_t got = read(fd, chunk, sizeof chunk);
            if (got < 0 && (errno == EINTR || errno == EAGAIN))
                continue;
            if (got < 0)
                return {};
            // End of file: the owner closed its end, so the copy is complete.
            if (got == 0)
                return bytes;
            // Past largestRead (512 MiB) the whole read is given up rather than cut short.
            if (bytes.size() + got > largestRead)
                return {};
            bytes.append(chunk, got);
        }
    }

    // Removes the offer from offers_ and destroys its proxy; null is ignored, so an unset
    // selection_ can be passed.
    void forget(wl_proxy* offer) {
        if (offer == nullptr)
            return;
        offers_.erase(offer);
        destroy(offer, offerDestroy);
    }

    static void global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                       std::uint32_t /*version*/) {
        // Managers are only remembered by name here; setUp() binds the one it picks after the
        // roundtrip.
        auto* self = static_cast<WaylandDataControlBoard*>(data);
        // The first seat: the one a person's keyboard and clipboard belong to.
        if (std::strcmp(interface, wl_seat_interface.name) == 0 && self->seat_ == nullptr)
            self->seat_ = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
        else if (std::strcmp(interface, standardProtocol.manager) == 0)
            self->standard_ = name;
        else if (std::strcmp(interface, wlrootsProtocol.manager) == 0)
            self->wlroots_ = name;
    }
    // Globals that go away are not tracked.
    static void globalRemove(void*, wl_registry*, std::uint32_t) {}

    // A new offer comes before its types and before selection names it, so its entry is made now
    // for offered() to fill.
    static void dataOffer(void* data, wl_proxy*, wl_proxy* offer) {
        auto* self = static_cast<WaylandDataControlBoard*>(data);
        // operator[] inserts an empty type list for this offer.
        self->offers_[offer];
        wl_proxy_add_listener(offer, reinterpret_cast<void (**)(void)>(const_cast<OfferListener*>(&offerListener)),
                              data);
    }
    static void offered(void* data, wl_proxy* offer, const char* type) {
        static_cast<WaylandDataControlBoard*>(data)->offers_[offer].append(QString::fromUtf8(type));
    }
    // Each selection event replaces the previous offer, which is destroyed unless it is the same
    // one; the offer is null when the clipboard is emptied.
    static void selection(void* data, wl_proxy*, wl_proxy* offer) {
        auto* self = static_cast<WaylandDataControlBoard*>(data);
        if (self->selection_ != offer)
            self->forget(self->selection_);
        self->selection_ = offer;
    }
    // The primary selection (middle click) is not the clipboard.
    static void primarySelection(void* data, wl_proxy*, wl_proxy* offer) {
        // An offer introduced only for the primary selection is destroyed at once, so offers_
        // keeps only what the clipboard may need.
        auto* self = static_cast<WaylandDataControlBoard*>(data);
        if (offer != self->selection_)
            self->forget(offer);
    }
    // The compositor took the device away (its seat went).
    static void finished(void* data, wl_proxy* device) {
        auto* self = static_cast<WaylandDataControlBoard*>(data);
        self->forget(self->selection_);
        self->selection_ = nullptr;
        // The device is destroyed here; every later call sees device_ null and fails.
        destroy(device, deviceDestroy);
        self->device_ = nullptr;
    }

    // A paste of the app's copy gets copied_ through fd, whichever text type it asked for.
    static void send(void* data, wl_proxy*, const char*, std::int32_t fd) {
        WaylandClipboardIo::hand(fd, static_cast<WaylandDataControlBoard*>(data)->copied_);
    }
    // Another client took the clipboard.
    static void cancelled(void* data, wl_proxy* source) {
        auto* self = static_cast<WaylandDataControlBoard*>(data);
        destroy(source, sourceDestroy);
        // source_ and copied_ are cleared only for the current source, so types() and data() go
        // back to reading the other client's offer.
        if (self->source_ == source) {
            self->source_ = nullptr;
            self->copied_.clear();
        }
    }

    // The initialisers list the callbacks in each interface's event order.
    static constexpr wl_registry_listener registryListener{&global, &globalRemove};
    static constexpr SourceListener sourceListener{&send, &cancelled};
    static constexpr DeviceListener deviceListener{&dataOffer, &selection, &finished, &primarySelection};
    static constexpr OfferListener offerListener{&offered};

    std::mutex mutex_;
    wl_display* display_;
    wl_registry* registry_ = nullptr;
    wl_seat* seat_ = nullptr;
    // Registry names of the two managers, set only when advertised.
    std::optional<std::uint32_t> standard_;
    std::optional<std::uint32_t> wlroots_;
    const Protocol* protocol_ = nullptr;
    wl_proxy* manager_ = nullptr;
    wl_proxy* device_ = nullptr;
    // The offer that holds the clipboard now, or null; its types are in offers_.
    wl_proxy* selection_ = nullptr;
    // Every offer still alive, with the types it announced.
    std::map<wl_proxy*, QStringList> offers_;
    wl_proxy* source_ = nullptr;  // the app's own copy, while it is the clipboard
    QByteArray copied_;
    std::unique_ptr<QSocketNotifier> notifier_;
    // Set after any failed dispatch or roundtrip and never cleared.
    bool broken_ = false;
};

}  // namespace

std::unique_ptr<DataControlBoard> DataControlBoard::connect() {
    // Without WAYLAND_DISPLAY there is no compositor to ask, and wl_display_connect(nullptr) would
    // fall back to the default socket name.
    if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return nullptr;
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr)
        return nullptr;
    auto board = std::make_unique<WaylandDataControlBoard>(display);
    // On failure the unique_ptr is dropped here, and its destructor disconnects display_.
    if (!board->setUp())
        return nullptr;
    // A paster that leaves before it has read the whole copy must not end the app.
    std::signal(SIGPIPE, SIG_IGN);
    return board;
}

}  // namespace Platform
