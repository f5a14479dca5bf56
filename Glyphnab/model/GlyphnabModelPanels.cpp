/*
 * Wraps the notice presenter and the grab shimmer in the model's two panel interfaces. Each
 * adapter holds its panel through a QPointer, so a call made after that panel is destroyed does
 * nothing. noticesOn and shimmerOn build the adapters and hand them back as a unique_ptr that the
 * caller owns.
 */
#include "Glyphnab/model/GlyphnabModelPanels.h"

#include "Glyphnab/notice/GrabShimmer.h"
#include "Glyphnab/notice/NoticePresenter.h"

#include <QPointer>

namespace Glyphnab {
namespace {

class PresenterNotices final : public NoticeShowing {
public:
    explicit PresenterNotices(NoticePresenter& presenter) : presenter_(&presenter) {}
    void show(const NoticeContent& content) override {
        if (presenter_)
            presenter_->show(content);
    }
    // Returns false when the presenter is gone, so the caller sees no notice as having been
    // visible.
    bool hide() override { return presenter_ && presenter_->hide(); }

private:
    QPointer<NoticePresenter> presenter_;
};

class PanelShimmer final : public ShimmerPlaying {
public:
    explicit PanelShimmer(GrabShimmer& shimmer) : shimmer_(&shimmer) {}
    void play(const QRectF& area, const QImage& captured) override {
        if (shimmer_)
            shimmer_->play(area, captured);
    }

private:
    QPointer<GrabShimmer> shimmer_;
};

}  // namespace

std::unique_ptr<NoticeShowing> noticesOn(NoticePresenter& presenter) {
    return std::make_unique<PresenterNotices>(presenter);
}

std::unique_ptr<ShimmerPlaying> shimmerOn(GrabShimmer& shimmer) { return std::make_unique<PanelShimmer>(shimmer); }

}  // namespace Glyphnab
