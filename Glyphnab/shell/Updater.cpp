/*
 * Runs the app's update check against a feed named in the config and reports what it finds. The
 * constructor accepts the feed only when a public key is also set and the address passes
 * UpdateFeed::feedAddressAllowed. It can also start a coroutine that calls startCheck on a timer.
 * startCheck sends a single GET, guarded against bad redirects and oversized bodies, and
 * finishCheck turns the reply into an UpdateFeed::Result, decides whether to show the window, and
 * emits checkFinished. reply_ marks a check in flight, and the flags refused_, tooLarge_ and
 * userAsked_ carry state from the reply handlers and the user's request into finishCheck.
 */
#include "Glyphnab/shell/Updater.h"

#include "ZantrelUI/context/AppContext.h"
#include "platform/async/Clock.h"
#include "platform/async/MainThread.h"
#include "platform/log/Log.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <functional>
#include <utility>

namespace Glyphnab {
namespace {

using namespace std::chrono_literals;

// Created on the first call and then shared by every log line in this file.
const Platform::Logger& log() {
    static const Platform::Logger logger(QStringLiteral("updates"));
    return logger;
}

// Converted to 30000 milliseconds when it is set on each request.
constexpr auto transferTimeout = 30s;

// Sleeps schedule.first, calls check, then repeats with schedule.every. With the defaults that is
// one minute, then every 24 hours. The loop ends when a sleep reports false or a stop was
// requested during the wait.
QCoro::Task<> runSchedule(std::function<void()> check, Updater::Schedule schedule, std::stop_token stop) {
    Platform::Clock& clock = Platform::Clock::shared();
    std::chrono::nanoseconds wait = schedule.first;
    for (;;) {
        const bool slept = co_await clock.sleep(wait, stop);
        if (!slept || stop.stop_requested())
            co_return;
        check();
        wait = schedule.every;
    }
}

// Falls back to the build's GLYPHNAB_VERSION when the config has no version string.
QString versionText(const ZantrelKit::OwnerConfig& config) {
    return config.value(QStringLiteral("CFBundleShortVersionString")).value_or(QStringLiteral(GLYPHNAB_VERSION));
}

}  // namespace

Updater::Updater(const ZantrelKit::OwnerConfig& config, QObject* parent) : Updater(config, Schedule{}, parent) {}

Updater::Updater(const ZantrelKit::OwnerConfig& config, std::optional<Schedule> schedule, QObject* parent)
    : QObject(parent), installed_(versionText(config)), appName_(ZantrelKit::Product(config).name) {
    const std::optional<QString> feed = config.value(QStringLiteral("SUFeedURL"));
    // The key's value is not used here; it only has to be present for a feed to be accepted.
    const bool keys = feed.has_value() && config.value(QStringLiteral("SUPublicEDKey")).has_value();
    if (keys) {
        // The text is trimmed and parsed strictly. A refused address is cleared, which leaves the
        // updater unconfigured.
        feed_ = QUrl(feed->trimmed(), QUrl::StrictMode);
        if (!UpdateFeed::feedAddressAllowed(feed_)) {
            log().error(u"update feed refused, not an https address: %{public}s", feed->trimmed());
            feed_.clear();
        }
    }
    // setCanCheck emits only on a change, so an unconfigured updater emits nothing.
    configured_ = !feed_.isEmpty();
    setCanCheck(configured_);
    if (configured_ && schedule) {
        // The returned task is not kept. The QPointer makes a tick after destruction do nothing,
        // and the stop token lets the destructor end the loop.
        const QPointer<Updater> self(this);
        runSchedule([self] {
            if (self)
                self->startCheck(false);
        }, *schedule, schedule_.get_token());
    }
}

Updater::~Updater() {
    // Disconnecting before abort keeps the finished signal that abort raises from reaching
    // finishCheck on an object being destroyed.
    schedule_.request_stop();
    if (reply_) {
        reply_->disconnect(this);
        reply_->abort();
    }
}

Updater& Updater::shared() {
    // Built once from the current AppContext's config, or from an empty config when there is none,
    // which yields an unconfigured updater on the standard schedule.
    Platform::assertMain();
    // Owned by the application so that the network and the window go before it does.
    static Updater* const updater = new Updater(
        [] {
            const ZantrelUI::AppContext* context = ZantrelUI::AppContext::current();
            return context ? context->config() : ZantrelKit::OwnerConfig{};
        }(),
        QCoreApplication::instance());
    return *updater;
}

void Updater::checkForUpdates() {
    if (!configured_)
        return;
    Platform::assertMain();
    startCheck(true);
}

void Updater::startCheck(bool userAsked) {
    // A user's request opens the window in its checking state even when it joins a running check.
    // finishCheck then shows the answer because userAsked_ is set.
    if (userAsked) {
        userAsked_ = true;
        showWindow(std::nullopt);
    }
    if (reply_)
        return;
    // The network manager is made once, on the first check.
    if (network_ == nullptr) {
        network_ = new QNetworkAccessManager(this);
        // A feed on this machine never goes through a proxy.
        if (UpdateFeed::isLoopback(feed_))
            network_->setProxy(QNetworkProxy::NoProxy);
    }
    // Reset for every new request so a previous check's refusal or size abort cannot leak into
    // this one.
    refused_ = false;
    tooLarge_ = false;
    setCanCheck(false);

    QNetworkRequest request(feed_);
    // Each redirect is held until redirectAllowed is emitted, which the handler below does only
    // for an acceptable target.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setTransferTimeout(static_cast<int>(std::chrono::milliseconds(transferTimeout).count()));
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("%1/%2").arg(appName_, installed_));
    QNetworkReply* reply = network_->get(request);
    reply_ = reply;
    // A redirect must lead to an address the feed itself could have had.
    connect(reply, &QNetworkReply::redirected, this, [this, reply](const QUrl& target) {
        // A relative target is resolved against the reply's current URL before the check.
        if (UpdateFeed::feedAddressAllowed(reply->url().resolved(target))) {
            Q_EMIT reply->redirectAllowed();
            return;
        }
        refused_ = true;
        reply->abort();
    });
    connect(reply, &QNetworkReply::downloadProgress, this, [this, reply](qint64 received, qint64 total) {
        // A total of -1, which is an unknown length, never exceeds the limit, so only the received
        // count can trip it then.
        if (received > UpdateFeed::maximumFeedBytes || total > UpdateFeed::maximumFeedBytes) {
            tooLarge_ = true;
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { finishCheck(reply); });
}

void Updater::finishCheck(QNetworkReply* reply) {
    // Every reply is deleted, but one that is no longer reply_ has no further effect.
    reply->deleteLater();
    if (reply != reply_)
        return;
    reply_.clear();

    // Precedence is refused redirect, then oversized body, then network error, and only then a
    // parsed feed.
    UpdateFeed::Result result = UpdateFeed::Failed{UpdateFeed::Failed::Reason::network, {}};
    if (refused_) {
        result = UpdateFeed::Failed{UpdateFeed::Failed::Reason::refusedAddress, {}};
    } else if (tooLarge_) {
        result = UpdateFeed::Failed{UpdateFeed::Failed::Reason::tooLarge, {}};
    } else if (reply->error() != QNetworkReply::NoError) {
        result = UpdateFeed::Failed{UpdateFeed::Failed::Reason::network, reply->errorString()};
    } else {
        // Reading one byte past the limit keeps an overlong body from being cut to exactly the
        // limit.
        result = UpdateFeed::evaluate(reply->read(UpdateFeed::maximumFeedBytes + 1), installed_);
    }

    // Clears the user flag for the next check. A user's check always speaks.
    bool speak = std::exchange(userAsked_, false);
    if (const auto* available = std::get_if<UpdateFeed::Available>(&result)) {
        const QString version = available->item.releaseVersion();
        log().notice(u"update available: %{public}s", version);
        // The daily check tells about one version once.
        if (version != announced_) {
            announced_ = version;
            speak = true;
        }
    } else if (const auto* failed = std::get_if<UpdateFeed::Failed>(&result)) {
        log().error(u"update check failed: %{public}s", UpdateFeed::describe(*failed));
    }

    // Re-enabled before the window and the signal, so their handlers see canCheck true.
    setCanCheck(true);
    if (speak)
        showWindow(result);
    Q_EMIT checkFinished(result);
}

void Updater::setWindowMaker(WindowMaker make) { makeWindow_ = std::move(make); }

// The window is made on its first use and kept. Without a maker nothing is shown.
void Updater::showWindow(const std::optional<UpdateFeed::Result>& state) {
    if (window_ == nullptr && makeWindow_)
        window_ = makeWindow_(appName_, this);
    if (window_ != nullptr)
        window_->show(state);
}

void Updater::setCanCheck(bool canCheck) {
    if (canCheck == canCheck_)
        return;
    canCheck_ = canCheck;
    Q_EMIT canCheckChanged(canCheck);
}

}  // namespace Glyphnab
