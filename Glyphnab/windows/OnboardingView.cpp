/*
 * Hosts the onboarding flow in a fixed-size window: a page area above a bar of step dots and Back
 * and Continue buttons. The Onboarding value holds the step. showStep maps step 0 or below to
 * WelcomePage, 1 to RoutePage and anything higher to KeysPage, building a new page on each change.
 * On an animated change the old page stays as leaving_ while fade_ cross-fades the two. applyFade
 * sets the opacities and dropLeavingPage deletes the old page once the fade ends. Finishing calls
 * the finish callback only once.
 */
#include "Glyphnab/windows/OnboardingView.h"

#include "Glyphnab/model/GlyphnabModel.h"
#include "Glyphnab/shell/HotKeyBindings.h"
#include "Glyphnab/windows/GrantWatchHold.h"
#include "Glyphnab/windows/OnboardingPages.h"
#include "GlyphnabCore/Words.h"
#include "ZantrelKit/MotionSpec.h"
#include "ZantrelUI/design/Backdrop.h"
#include "ZantrelUI/design/Motion.h"
#include "ZantrelUI/design/OverhangItem.h"
#include "ZantrelUI/design/PillButton.h"
#include "ZantrelUI/design/ReduceMotion.h"
#include "ZantrelUI/design/StepDots.h"
#include "platform/async/MainThread.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <QtMath>

namespace Glyphnab {

using namespace ZantrelUI;
namespace Words = GlyphnabCore::Words;

OnboardingView::OnboardingView(GlyphnabModel& model, std::function<void()> finish, ZantrelKit::Onboarding flow,
                               QWidget* parent)
    : GlassWidget(parent), model_(&model), finish_(std::move(finish)), flow_(flow),
      watch_(new GrantWatchHold(model, this)), backdrop_(new Backdrop(this)),
      fade_(new AnimatedValue(1, this)) {
    Platform::assertMain();
    setFixedSize(windowSize);
    // Holds the focus for Return and Escape when no control has it, but is no Tab stop.
    setFocusPolicy(Qt::ClickFocus);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    pageHolder_ = new QVBoxLayout();
    // Worked example: 36 minus the overhang here, plus pageStack's overhang, puts page text 36
    // points in, level with the bar's 36-point margins.
    const int side = 36 - pageOverhang();
    pageHolder_->setContentsMargins(side, 38, side, 0);
    column->addLayout(pageHolder_, 1);

    auto* bar = new QHBoxLayout();
    bar->setContentsMargins(36, 8, 36, 24);
    bar->setSpacing(12);
    dots_ = new StepDots(flow_.steps(), flow_.step(), this);
    bar->addWidget(dots_, 0, Qt::AlignVCenter);
    bar->addStretch(1);
    back_ = new PillButton(Words::onboardingBack(), false, true, this);
    connect(back_, &QAbstractButton::clicked, this, &OnboardingView::goBack);
    bar->addWidget(back_, 0, Qt::AlignVCenter);
    // Its text is set by showStep, Next or Done depending on the step.
    next_ = new PillButton(QString(), true, true, this);
    connect(next_, &QAbstractButton::clicked, this, &OnboardingView::goOn);
    // Its capsule, not its shadow, ends the bar, so the page keeps the height it needs.
    const QMarginsF shadow = next_->room();
    bar->addItem(new OverhangItem(next_, QMargins(qCeil(shadow.left()), qCeil(shadow.top()), qCeil(shadow.right()),
                                                  qCeil(shadow.bottom()))));
    column->addLayout(bar);

    connect(fade_, &AnimatedValue::changed, this, &OnboardingView::applyFade);
    // The finished signal removes the old page as soon as the fade settles.
    connect(fade_, &AnimatedValue::finished, this, &OnboardingView::dropLeavingPage);
    // The first page appears without a fade.
    showStep(false);
}

bool OnboardingView::holdsWatch() const { return watch_->holds(); }

void OnboardingView::goBack() {
    Platform::assertMain();
    const int before = flow_.step();
    flow_.back();
    // Back at the first step leaves the step unchanged, so nothing is rebuilt.
    if (flow_.step() != before)
        showStep(true);
}

void OnboardingView::goOn() {
    Platform::assertMain();
    // Any outcome other than moved is taken as the end of the flow.
    if (flow_.advance() == ZantrelKit::Onboarding::Outcome::moved) {
        showStep(true);
        return;
    }
    // A second press before the window has gone must not finish the run again.
    if (finished_)
        return;
    finished_ = true;
    if (finish_)
        finish_();
}

void OnboardingView::setHotKeyBindings(const HotKeyBindings* bindings) {
    bindings_ = bindings;
    // The current keys page gets the bindings at once; later ones get them from showStep.
    if (auto* keys = qobject_cast<KeysPage*>(page_))
        keys->setHotKeyBindings(bindings);
}

void OnboardingView::showStep(bool animated) {
    if (!model_)
        return;
    const int step = flow_.step();
    // A page still fading out is dropped first, so a quick second change never stacks three pages.
    dropLeavingPage();
    if (page_ != nullptr) {
        // Taken out of the layout so the new page gets the slot, while the old one keeps its
        // geometry and fades in place.
        pageHolder_->removeWidget(page_);
        if (animated) {
            // The old page stays where it was and fades out while the new one fades in.
            leaving_ = page_;
            // The fading page takes no clicks or focus, so Tab and Return reach only the new page.
            leaving_->setAttribute(Qt::WA_TransparentForMouseEvents);
            leaving_->setFocusPolicy(Qt::NoFocus);
            for (QWidget* child : leaving_->findChildren<QWidget*>())
                child->setFocusPolicy(Qt::NoFocus);
        } else {
            page_->hide();
            page_->deleteLater();
        }
    }
    if (step <= 0)
        page_ = new WelcomePage(*model_, this);
    else if (step == 1)
        page_ = new RoutePage(*model_, this);
    else {
        auto* keys = new KeysPage(*model_, this);
        keys->setHotKeyBindings(bindings_);
        page_ = keys;
    }
    pageHolder_->addWidget(page_);
    page_->show();

    dots_->setCurrent(step);
    back_->setVisible(step >= 1);
    // The last step, steps() minus one, labels the button Done; earlier steps label it Next.
    next_->setText(step + 1 >= flow_.steps() ? Words::onboardingDone() : Words::onboardingNext());
    // The new text can change the button's width, so the bar lays out again.
    next_->updateGeometry();

    if (animated) {
        fade_->setValue(0);
        // The spring follows the reduce-motion setting for this widget.
        fade_->animateTo(1, Motion::spring(ZantrelKit::MotionSpec::snappy, ReduceMotion::of(this)));
    } else {
        fade_->setValue(1);
    }
    applyFade();
}

namespace {

void setOpacity(QWidget* page, double opacity) {
    // Opacity of 1 or more removes the effect entirely.
    if (opacity >= 1) {
        // At rest the page draws without an effect in the way.
        page->setGraphicsEffect(nullptr);
        return;
    }
    // An existing opacity effect is reused rather than replaced on every frame.
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(page->graphicsEffect());
    if (effect == nullptr) {
        effect = new QGraphicsOpacityEffect(page);
        page->setGraphicsEffect(effect);
    }
    effect->setOpacity(opacity);
}

}  // namespace

void OnboardingView::applyFade() {
    // Clamped to 0…1 before it is used as opacity.
    const double opacity = std::clamp(fade_->value(), 0.0, 1.0);
    if (page_ != nullptr)
        setOpacity(page_, opacity);
    if (leaving_ != nullptr) {
        // The old page is dropped only when the fade rests at 1; until then it shows the
        // complement of the new page's opacity.
        if (opacity >= 1 && !fade_->isAnimating())
            dropLeavingPage();
        else
            setOpacity(leaving_, 1 - opacity);
    }
}

void OnboardingView::dropLeavingPage() {
    if (leaving_ == nullptr)
        return;
    leaving_->hide();
    leaving_->deleteLater();
    leaving_ = nullptr;
}

void OnboardingView::showEvent(QShowEvent* event) {
    GlassWidget::showEvent(event);
    // The view takes the focus only when no control in the window has it, so Return and Escape
    // still reach it.
    if (QWidget* top = window(); top != nullptr && top->focusWidget() == nullptr)
        setFocus(Qt::OtherFocusReason);
}

void OnboardingView::resizeEvent(QResizeEvent* event) {
    GlassWidget::resizeEvent(event);
    backdrop_->setGeometry(rect());
    // The backdrop fills the view and is lowered behind the page and bar.
    backdrop_->lower();
}

void OnboardingView::keyPressEvent(QKeyEvent* event) {
    // The keypad modifier is ignored, so Enter on the keypad counts as a plain press.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        // Return presses the button that has the focus, as everywhere on the desktop;
        // without one it is the default action, Continue or Done.
        auto* focused = qobject_cast<QAbstractButton*>(focusWidget());
        // A hidden or disabled focused button falls back to next_.
        if (focused == nullptr || !focused->isVisible() || !focused->isEnabled())
            focused = next_;
        focused->click();
        return;
    }
    GlassWidget::keyPressEvent(event);
}

}  // namespace Glyphnab
