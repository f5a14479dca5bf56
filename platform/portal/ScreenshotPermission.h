#pragma once

// What the desktop portal remembers of the user's answer to its screenshot question
// ("Allow Applications to Take Screenshots?"), kept in the portal's permission store for
// every app outside a sandbox at once. A "Deny" kept there refuses each later screenshot
// without asking, and GNOME offers no setting to take it back.

#include <QDBusConnection>

#include <QCoroTask>

namespace Platform::Portal {

enum class KeptAnswer { none, allow, deny };

// The answer kept for apps outside a sandbox; none when nothing is kept or there is no
// store.
QCoro::Task<KeptAnswer> keptScreenshotAnswer(QDBusConnection bus);

// Forgets a kept answer, so the desktop asks again at the next screenshot; false when the
// store refused.
QCoro::Task<bool> forgetScreenshotAnswer(QDBusConnection bus);

}  // namespace Platform::Portal
