#pragma once

#include "Platform/Foundation/Runtime/Object.h"
#include "Platform/UIKit/Text/Font.h"
#include "Platform/UIKit/Text/Label.h"
#include "Platform/UIKit/Views/EdgeInsets.h"
#include "Platform/UIKit/Views/View.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Foundation {
class Timer;
}

namespace QVFrameworkCoreUI {

// How a toast looks and how long it stays (run-time name "QVToastSettings"). Plain values; the two
// percentages are clamped to 0 ... 1 when written.
class ToastSettings : public Foundation::Object {
public:
    // The host passes and reads the raw values. A value outside them places the toast as center.
    enum class ToastPosition : int { top = 0, center = 1, bottom = 2 };

    static std::shared_ptr<ToastSettings> create() { return std::make_shared<ToastSettings>(); }

    ToastPosition position() const noexcept { return m_position; }
    void setPosition(ToastPosition position) noexcept { m_position = position; }
    const std::shared_ptr<UIKit::Color>& backgroundColor() const noexcept { return m_backgroundColor; }
    void setBackgroundColor(std::shared_ptr<UIKit::Color> color) { m_backgroundColor = std::move(color); }
    const std::shared_ptr<UIKit::Color>& messageColor() const noexcept { return m_messageColor; }
    void setMessageColor(std::shared_ptr<UIKit::Color> color) { m_messageColor = std::move(color); }
    CoreGraphics::Float maxWidthPercentage() const noexcept { return m_maxWidthPercentage; }
    void setMaxWidthPercentage(CoreGraphics::Float percentage) noexcept;
    CoreGraphics::Float maxHeightPercentage() const noexcept { return m_maxHeightPercentage; }
    void setMaxHeightPercentage(CoreGraphics::Float percentage) noexcept;
    CoreGraphics::Float horizontalPadding() const noexcept { return m_horizontalPadding; }
    void setHorizontalPadding(CoreGraphics::Float padding) noexcept { m_horizontalPadding = padding; }
    // Also the bubble's distance from the top or bottom edge.
    CoreGraphics::Float verticalPadding() const noexcept { return m_verticalPadding; }
    void setVerticalPadding(CoreGraphics::Float padding) noexcept { m_verticalPadding = padding; }
    CoreGraphics::Float cornerRadius() const noexcept { return m_cornerRadius; }
    void setCornerRadius(CoreGraphics::Float radius) noexcept { m_cornerRadius = radius; }
    const std::shared_ptr<UIKit::Font>& messageFont() const noexcept { return m_messageFont; }
    void setMessageFont(std::shared_ptr<UIKit::Font> font) { m_messageFont = std::move(font); }
    UIKit::TextAlignment messageAlignment() const noexcept { return m_messageAlignment; }
    void setMessageAlignment(UIKit::TextAlignment alignment) noexcept { m_messageAlignment = alignment; }
    // 0: no limit.
    int messageNumberOfLines() const noexcept { return m_messageNumberOfLines; }
    void setMessageNumberOfLines(int lines) noexcept { m_messageNumberOfLines = lines; }
    // Seconds.
    double fadeDuration() const noexcept { return m_fadeDuration; }
    void setFadeDuration(double seconds) noexcept { m_fadeDuration = seconds; }
    // Seconds between the end of the fade-in and the start of the fade-out.
    double displayDuration() const noexcept { return m_displayDuration; }
    void setDisplayDuration(double seconds) noexcept { m_displayDuration = seconds; }
    bool isUserInteractionEnabled() const noexcept { return m_isUserInteractionEnabled; }
    void setIsUserInteractionEnabled(bool enabled) noexcept { m_isUserInteractionEnabled = enabled; }
    bool isExclusiveTouch() const noexcept { return m_isExclusiveTouch; }
    void setIsExclusiveTouch(bool exclusive) noexcept { m_isExclusiveTouch = exclusive; }

private:
    ToastPosition m_position = ToastPosition::center;
    std::shared_ptr<UIKit::Color> m_backgroundColor = UIKit::Color::create(0, 0, 0, 0.7);
    std::shared_ptr<UIKit::Color> m_messageColor = UIKit::Color::create(1, 1, 1, 1);
    CoreGraphics::Float m_maxWidthPercentage = 0.8;
    CoreGraphics::Float m_maxHeightPercentage = 0.8;
    CoreGraphics::Float m_horizontalPadding = 10;
    CoreGraphics::Float m_verticalPadding = 10;
    CoreGraphics::Float m_cornerRadius = 10;
    std::shared_ptr<UIKit::Font> m_messageFont = UIKit::Font::boldSystemFont(16);
    UIKit::TextAlignment m_messageAlignment = UIKit::TextAlignment::left;
    int m_messageNumberOfLines = 0;
    double m_fadeDuration = 0.3;
    double m_displayDuration = 1.0;
    bool m_isUserInteractionEnabled = true;
    bool m_isExclusiveTouch = true;
};

// A transient message bubble over a container view (run-time name "QVToast"): it fades in, stays
// for the display time, fades out and removes itself; a tap hides it at once. A shown toast needs no
// owner: the fade-in's completion keeps it until the display timer is made, and the timer until it
// fires. A toast shown again while it shows restarts its time: the earlier bubble is removed at
// once (unless it is the view shown again), its timer is cancelled, and no bubble is left on
// screen without a showing that will hide it. Made only with a message and settings, so it is not registered
// for parameterless making. Main thread only; every entry reports a call from elsewhere
// ("QVFrameworkCoreUI/Toast").
class Toast : public Foundation::Object, public std::enable_shared_from_this<Toast> {
public:
    // initWithMessage:with:
    static std::shared_ptr<Toast> create(std::string message, std::shared_ptr<ToastSettings> settings);

    const std::shared_ptr<ToastSettings>& settings() const noexcept { return m_settings; }
    const std::string& message() const noexcept { return m_message; }
    // The one label every bubble of this toast is built around.
    const std::shared_ptr<UIKit::Label>& messageLabel() const noexcept { return m_messageLabel; }
    // The bubble shown last (it keeps naming it after it is removed); none for an empty message.
    const std::shared_ptr<UIKit::View>& wrapperView() const noexcept { return m_wrapperView; }
    void setWrapperView(std::shared_ptr<UIKit::View> view) { m_wrapperView = std::move(view); }
    const std::shared_ptr<UIKit::View>& containerView() const noexcept { return m_containerView; }
    void setContainerView(std::shared_ptr<UIKit::View> view) { m_containerView = std::move(view); }

    // showInView: with zero margins.
    void show(const std::shared_ptr<UIKit::View>& view);
    // showInView:margin: builds the message bubble and shows it in the view. The margin moves the
    // bubble by the sum of both insets of an axis (left + right, top + bottom).
    void show(const std::shared_ptr<UIKit::View>& view, const UIKit::EdgeInsets& margin);
    // showInView:with: shows the caller's view centred in place of the message bubble, fading in
    // from whatever alpha it has.
    void show(const std::shared_ptr<UIKit::View>& view, const std::shared_ptr<UIKit::View>& toastView);
    // makeToastViewWith: the message bubble sized for the container; none for an empty message.
    std::shared_ptr<UIKit::View> makeToastView(const UIKit::View& container);
    // hideToast: fades the current bubble out, then removes it; nothing without one.
    void hideToast();

    // The centre of a bubble of that height in the container (also used by show).
    static CoreGraphics::Point placement(const ToastSettings& settings,
        const CoreGraphics::Rect& containerBounds, CoreGraphics::Float bubbleHeight,
        const UIKit::EdgeInsets& margin);

    Toast(std::string message, std::shared_ptr<ToastSettings> settings);

private:
    void present(const std::shared_ptr<UIKit::View>& view, const std::shared_ptr<UIKit::View>& bubble,
        const UIKit::EdgeInsets& margin);
    void hideTapped(UIKit::GestureRecognizer&) { hideToast(); }
    // Ends the earlier showing before `next` is shown: its pending steps are dropped and its bubble,
    // when it is not `next`, is removed.
    void retireShownBubble(const std::shared_ptr<UIKit::View>& next);

    std::shared_ptr<ToastSettings> m_settings;
    std::string m_message;
    std::shared_ptr<UIKit::Label> m_messageLabel;
    std::shared_ptr<UIKit::View> m_wrapperView;
    std::shared_ptr<UIKit::View> m_containerView;
    // Numbers the showings; the steps of an earlier one (fade-in end, timer, fade-out end) do
    // nothing once a newer one began.
    std::uint64_t m_showing = 0;
    std::weak_ptr<Foundation::Timer> m_displayTimer;
};

} // namespace QVFrameworkCoreUI
