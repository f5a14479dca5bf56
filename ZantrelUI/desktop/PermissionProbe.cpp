/*
 * Answers whether a permission is granted by matching its id against three known permissions in
 * turn. Accessibility always counts as granted, screen recording follows the screen service's
 * readability, and full disk access asks FullDiskAccess with its open mode. The OnMain and Later
 * forms assert the GUI thread. settingsURL maps the same ids to their Links pages, with the
 * privacy page as the fallback.
 */
#include "ZantrelUI/desktop/PermissionProbe.h"

#include "ZantrelKit/FullDiskAccess.h"
#include "ZantrelUI/context/Links.h"
#include "platform/async/MainThread.h"
#include "platform/screen/ScreenService.h"

namespace ZantrelUI::PermissionProbe {
namespace {

using ZantrelKit::Permission;

bool screenReadable() {
    return Platform::screenService().readable();
}

}  // namespace

bool isGranted(const Permission& permission) {
    if (permission.id == Permission::accessibility().id)
        return true;  // nothing on Linux gates the app's own keys and windows
    if (permission.id == Permission::screenRecording().id)
        return screenReadable();
    if (permission.id == Permission::fullDiskAccess().id)
        return ZantrelKit::FullDiskAccess::granted(ZantrelKit::FullDiskAccess::open);
    return false;
}

bool isGrantedOnMain(const Permission& permission) {
    Platform::assertMain();
    return isGranted(permission);
}

QCoro::Task<bool> isGrantedLater(Permission permission) {
    Platform::assertMain();
    // Only screen recording has an awaitable probe; every other id falls through to the
    // synchronous isGranted answer.
    if (permission.id == Permission::screenRecording().id)
        co_return co_await Platform::screenService().readableLater();
    co_return isGranted(permission);
}

QUrl settingsURL(const Permission& permission) {
    if (permission.id == Permission::accessibility().id)
        return Links::accessibilityPane();
    if (permission.id == Permission::screenRecording().id)
        return Links::screenRecordingPane();
    if (permission.id == Permission::fullDiskAccess().id)
        return Links::fullDiskAccessPane();
    return Links::privacyPane();
}

}  // namespace ZantrelUI::PermissionProbe
