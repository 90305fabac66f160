#pragma once

#include "Platform/CoreGraphics/Color.h"
#include "Platform/CoreGraphics/Rect.h"
#include "Platform/Dispatch/Clock.h"
#include "Platform/QuartzCore/Transform3D.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace QuartzCore {

using CoreGraphics::Float;

// The value of an animatable layer property: opacity (Float), position (Point), bounds (Rect),
// transform (Transform3D) or background colour (an optional Color).
using AnimatableValue = std::variant<Float, CoreGraphics::Point, CoreGraphics::Rect, Transform3D,
    std::optional<CoreGraphics::Color>>;

// The platform's key paths of the animatable properties.
namespace KeyPath {
inline constexpr const char* opacity = "opacity";
inline constexpr const char* position = "position";
inline constexpr const char* bounds = "bounds";
inline constexpr const char* transform = "transform";
inline constexpr const char* backgroundColor = "backgroundColor";
} // namespace KeyPath

// The platform's named timing curves (cubic Béziers from (0, 0) to (1, 1)).
enum class TimingFunction { linear, easeIn, easeOut, easeInOut };

// Progress of the curve at time fraction t in [0, 1].
Float timingProgress(TimingFunction function, Float t) noexcept;
// `from` to `to` at progress p (colours and transforms component by component; a missing colour is
// clear).
AnimatableValue interpolate(const AnimatableValue& from, const AnimatableValue& to, Float p);

// A basic animation of one layer property from one value to another, on the main loop's clock
// (Dispatch::Clock, which tests fake). The layer's model value is not touched: the animation only
// changes what the layer's presentation shows while it runs. Reference type, main thread only.
class Animation {
public:
    static std::shared_ptr<Animation> create(std::string keyPath, AnimatableValue from, AnimatableValue to)
    {
        auto animation = std::make_shared<Animation>();
        animation->keyPath = std::move(keyPath);
        animation->fromValue = std::move(from);
        animation->toValue = std::move(to);
        return animation;
    }

    std::string keyPath;
    AnimatableValue fromValue;
    AnimatableValue toValue;
    // When it starts: unset means when it is added to a layer.
    std::optional<Dispatch::TimePoint> beginTime;
    Dispatch::Duration duration = Dispatch::Clock::fromSeconds(0.25);
    TimingFunction timingFunction = TimingFunction::linear;
    // A repeating animation runs until it is removed, and so never finishes.
    bool repeats = false;
    bool autoreverses = false;
    // Called once, on the main thread: true when it ran to its end, false when it was removed (or
    // replaced, or its layer went away) first.
    std::function<void(bool finished)> didStop;

    // The value it shows at `now` (before its start: the from-value).
    AnimatableValue valueAt(Dispatch::TimePoint now) const;
    // When a non-repeating one ends (an autoreversing one runs there and back).
    Dispatch::TimePoint endTime() const
    {
        return beginTime.value_or(Dispatch::Clock::now()) + (autoreverses ? 2 * duration : duration);
    }
};

} // namespace QuartzCore
