/*
 * Builds the live PictureSource over one area selector, held through a QPointer. The two
 * permission checks query Screen Recording, and capture goes to ScreenGrab. Once the selector is
 * destroyed, pick yields no area and cancelPick does nothing.
 */
#include "Glyphnab/model/PictureSource.h"

#include "ZantrelKit/Permission.h"
#include "ZantrelUI/desktop/AreaSelector.h"
#include "ZantrelUI/desktop/PermissionProbe.h"
#include "capture/ScreenGrab.h"

#include <QPointer>

namespace Glyphnab {
namespace {

// Gives pick a ready task with no area when the selector is gone, of the same type as the live
// branch.
QCoro::Task<std::optional<QRectF>> noArea() { co_return std::nullopt; }

}  // namespace

PictureSource PictureSource::live(ZantrelUI::AreaSelector& selector) {
    QPointer<ZantrelUI::AreaSelector> held(&selector);
    return PictureSource{
        [] { return ZantrelUI::PermissionProbe::isGrantedOnMain(ZantrelKit::Permission::screenRecording()); },
        [held](QColor color, QString hint, std::function<void()> shown) {
            if (!held)
                return noArea();
            return held->pick(ZantrelUI::AreaSelector::Look{color, std::move(hint)}, std::move(shown));
        },
        [](QRectF area) { return ZantrelCapture::ScreenGrab::capture(area); },
        [held] {
            if (held)
                held->cancel();
        },
        [] { return ZantrelUI::PermissionProbe::isGrantedLater(ZantrelKit::Permission::screenRecording()); },
    };
}

}  // namespace Glyphnab
