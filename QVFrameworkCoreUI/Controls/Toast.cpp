/*
 * Shows a short message in a bubble over a view, fades it in, waits, and fades it out again. Each
 * show call retires the bubble of the call before, then hands the new one to present, which places
 * it, adds it and starts the fade; hideToast ends the showing after the display time. The counter
 * m_showing ties these delayed steps together: each remembers the number it started with and
 * compares it when it runs, so steps left over from an earlier showing do not disturb a later one.
 */
#include "QVFrameworkCoreUI/Controls/Toast.h"

#include "Platform/Dispatch/MainActorCheck.h"
#include "Platform/Foundation/Runtime/RuntimeClass.h"
#include "Platform/Foundation/Runtime/Timer.h"
#include "Platform/UIKit/Input/GestureRecognizer.h"

#include <algorithm>
#include <cmath>

namespace QVFrameworkCoreUI {

using CoreGraphics::Float;
using CoreGraphics::Point;
using CoreGraphics::Rect;

namespace {
constexpr std::string_view toastFileText = "QVFrameworkCoreUI/Toast";

const Foundation::RuntimeClassRegistration toastRegistration(
    "QVToastSettings", [] { return ToastSettings::create(); });

// The result is a fraction from 0 to 1, not a number up to 100: 0.8 stays 0.8, while 80 becomes 1.
// The negated test is what catches NaN, for which every comparison is false.
Float clampedPercentage(Float value)
{
    if (value > 1)
        value = 1;
    if (!(value > 0)) // NaN too
        value = 0;
    return value;
}
} // namespace

void ToastSettings::setMaxWidthPercentage(Float percentage) noexcept
{
    m_maxWidthPercentage = clampedPercentage(percentage);
}

void ToastSettings::setMaxHeightPercentage(Float percentage) noexcept
{
    m_maxHeightPercentage = clampedPercentage(percentage);
}

std::shared_ptr<Toast> Toast::create(std::string message, std::shared_ptr<ToastSettings> settings)
{
    Dispatch::MainActor::checkIsolated(toastFileText);
    // A toast must be owned by a shared_ptr before it is shown, because present calls
    // shared_from_this.
    return std::make_shared<Toast>(std::move(message), std::move(settings));
}

Toast::Toast(std::string message, std::shared_ptr<ToastSettings> settings)
    : m_settings(settings ? std::move(settings) : ToastSettings::create())
    , m_message(std::move(message))
    , m_messageLabel(UIKit::Label::create())
    , m_containerView(UIKit::View::create())
{ }

// Returns the bubble's centre, not its corner, hence the half heights. In a container 480 high
// with padding 10, a bubble 41 high gets y = 30.5, rounded up to 31, at the top, and 449.5,
// rounded up to 450, at the bottom. The same vertical padding also separates the text from the
// bubble's edge in makeToastView.
Point Toast::placement(const ToastSettings& settings, const Rect& containerBounds, Float bubbleHeight,
    const UIKit::EdgeInsets& margin)
{
    Float width = containerBounds.width();
    Float height = containerBounds.height();
    Float padding = settings.verticalPadding();
    Float y0 = height * 0.5;
    switch (settings.position()) {
    case ToastSettings::ToastPosition::top:
        y0 = padding + bubbleHeight * 0.5;
        break;
    case ToastSettings::ToastPosition::bottom:
        y0 = height - bubbleHeight * 0.5 - padding;
        break;
    case ToastSettings::ToastPosition::center:
        break;
    }
    if (margin == UIKit::EdgeInsets {})
        return { std::ceil(width * 0.5), std::ceil(y0) };
    // Both insets of an axis are added, as hosts have always had it.
    return { std::ceil(margin.left + margin.right + width * 0.5),
        std::ceil(margin.top + margin.bottom + y0) };
}

std::shared_ptr<UIKit::View> Toast::makeToastView(const UIKit::View& container)
{
    Dispatch::MainActor::checkIsolated(toastFileText);
    if (m_message.empty())
        return nullptr;
    const auto& settings = *m_settings;
    auto bubble = UIKit::View::create();
    // Starts invisible so that present has something to fade in.
    bubble->setAlpha(0);
    bubble->setBackgroundColor(settings.backgroundColor());
    bubble->setAutoresizingMask(UIKit::AutoresizingMask::flexibleLeftMargin
        | UIKit::AutoresizingMask::flexibleRightMargin | UIKit::AutoresizingMask::flexibleTopMargin
        | UIKit::AutoresizingMask::flexibleBottomMargin);
    bubble->layer()->setCornerRadius(settings.cornerRadius());

    auto& label = *m_messageLabel;
    label.setText(m_message);
    label.setNumberOfLines(settings.messageNumberOfLines());
    label.setFont(settings.messageFont());
    label.setTextAlignment(settings.messageAlignment());
    label.setLineBreakMode(UIKit::LineBreakMode::byTruncatingTail);
    label.setTextColor(settings.messageColor());
    label.setBackgroundColor(UIKit::Color::create(0, 0, 0, 0));

    Float maxWidth = container.bounds().width() * settings.maxWidthPercentage();
    Float maxHeight = container.bounds().height() * settings.maxHeightPercentage();
    auto fitting = label.sizeThatFits({ maxWidth, maxHeight });
    // The size that fits may be larger than the size offered, so it is cut to the limits. They
    // bind the label, not the bubble: in a container 320 wide at 0.8, the label gets at most 256,
    // and with a padding of 10 the bubble is up to 276 wide.
    Float labelWidth = std::min(maxWidth, fitting.width);
    Float labelHeight = std::min(maxHeight, fitting.height);
    label.setFrame({ 0, 0, labelWidth, labelHeight });

    Float hp = settings.horizontalPadding();
    Float vp = settings.verticalPadding();
    bubble->setFrame({ 0, 0, std::max(2 * hp, std::max<Float>(hp, 0) + std::max<Float>(labelWidth, 0) + hp),
        std::max(2 * vp, vp + labelHeight + vp) });
    label.setFrame({ hp, vp, labelWidth, labelHeight });
    // The toast has one label, and a view has one superview, so making a new bubble takes the
    // label out of the previous one.
    bubble->addSubview(m_messageLabel);
    return bubble;
}

void Toast::show(const std::shared_ptr<UIKit::View>& view)
{
    show(view, UIKit::EdgeInsets {});
}

void Toast::show(const std::shared_ptr<UIKit::View>& view, const UIKit::EdgeInsets& margin)
{
    Dispatch::MainActor::checkIsolated(toastFileText);
    if (!view)
        return;
    m_containerView = view;
    auto bubble = makeToastView(*view);
    retireShownBubble(bubble);
    // Stored even when null: showing an empty message takes the earlier bubble down and puts
    // nothing in its place.
    m_wrapperView = bubble;
    if (!bubble)
        return;
    present(view, bubble, margin);
}

// Shows a view the caller built. It must already have its size, since placement uses its frame
// height, and it fades in only if its alpha is below 1, as nothing here sets it to 0. The settings
// still decide position, durations and touch handling.
void Toast::show(const std::shared_ptr<UIKit::View>& view, const std::shared_ptr<UIKit::View>& toastView)
{
    Dispatch::MainActor::checkIsolated(toastFileText);
    if (!view || !toastView)
        return;
    m_containerView = view;
    retireShownBubble(toastView);
    m_wrapperView = toastView;
    present(view, toastView, UIKit::EdgeInsets {});
}

void Toast::retireShownBubble(const std::shared_ptr<UIKit::View>& next)
{
    // Whatever the earlier showing still has to do (its fade-in's timer, its timer's hiding, its
    // fade-out's removal) belongs to it and is dropped.
    ++m_showing;
    if (auto timer = m_displayTimer.lock())
        timer->invalidate();
    m_displayTimer.reset();
    // The same view shown again is kept in place instead of being removed.
    if (m_wrapperView && m_wrapperView != next)
        m_wrapperView->removeFromSuperview();
}

void Toast::present(const std::shared_ptr<UIKit::View>& view, const std::shared_ptr<UIKit::View>& bubble,
    const UIKit::EdgeInsets& margin)
{
    bubble->setCenter(placement(*m_settings, view->bounds(), bubble->frame().height(), margin));
    auto self = shared_from_this();
    auto tap = UIKit::TapGestureRecognizer::create();
    tap->addTarget(self, &Toast::hideTapped);
    bubble->addGestureRecognizer(tap);
    bubble->setUserInteractionEnabled(m_settings->isUserInteractionEnabled());
    bubble->setExclusiveTouch(m_settings->isExclusiveTouch());
    view->addSubview(bubble);
    const std::uint64_t showing = m_showing;
    // The animation block runs before animate returns, so it may capture by reference; the
    // completion runs later and holds its own copies. The display time counts from the end of the
    // fade-in: with a fade of 0.3 and a display of 2, hiding begins after about 2.3 seconds.
    UIKit::View::animate(
        m_settings->fadeDuration(), 0, UIKit::ViewAnimationOptions::allowUserInteraction,
        [&] { bubble->setAlpha(1); },
        [self, showing](bool) {
            if (self->m_showing != showing)
                return; // shown again meanwhile: the new showing has its own time
            // The timer keeps the toast until it fires (the run loop holds the timer).
            self->m_displayTimer = Foundation::Timer::scheduledTimer(
                self->m_settings->displayDuration(), false, [self, showing](Foundation::Timer&) {
                    if (self->m_showing == showing)
                        self->hideToast();
                });
        });
}

void Toast::hideToast()
{
    Dispatch::MainActor::checkIsolated(toastFileText);
    auto bubble = m_wrapperView;
    if (!bubble)
        return;
    std::weak_ptr<Toast> weak = weak_from_this();
    const std::uint64_t showing = m_showing;
    // Starting from the current state lets a tap during the fade-in continue from the alpha
    // reached so far instead of jumping.
    UIKit::View::animate(
        m_settings->fadeDuration(), 0,
        UIKit::ViewAnimationOptions::beginFromCurrentState | UIKit::ViewAnimationOptions::curveEaseIn,
        [&] { bubble->setAlpha(0); },
        [bubble, weak, showing](bool) {
            // A bubble shown again while it faded out stays: it belongs to the new showing.
            auto toast = weak.lock();
            // The bubble is removed unless the toast is alive, has begun a new showing and uses
            // this same bubble for it. The completion holds the bubble itself, so it can still be
            // taken down after the toast is gone.
            if (!toast || toast->m_showing == showing || toast->m_wrapperView != bubble)
                bubble->removeFromSuperview();
        });
}

} // namespace QVFrameworkCoreUI
