/*
 * Computes what an animated property shows at a given moment. valueAt turns the clock time into a
 * fraction of one run, folds that fraction for repeating and autoreversing animations, sends it
 * through timingProgress for the easing curve, and hands the result to interpolate, which blends
 * the two end values. Nothing here keeps state, so with a begin time set, the same moment gives
 * the same value.
 */
#include "Platform/QuartzCore/Animation.h"

#include <algorithm>
#include <cmath>

namespace QuartzCore {

namespace {

struct Bezier {
    Float x1, y1, x2, y2;
};

Float cubic(Float a, Float b, Float t)
{
    // B(t) with end points 0 and 1 and control values a and b.
    Float u = 1 - t;
    return 3 * u * u * t * a + 3 * u * t * t * b + t * t * t;
}

// The curve gives x and y as functions of a parameter, so the parameter whose x matches is found
// first and y is read there. For easeIn, x = 0.6575 is met at parameter 0.5, where y is 0.5.
Float solveBezier(const Bezier& curve, Float x)
{
    // Bisection on x(t), which is monotonic for these curves; 40 steps are far below a pixel.
    Float low = 0;
    Float high = 1;
    for (int step = 0; step < 40; ++step) {
        Float middle = (low + high) / 2;
        if (cubic(curve.x1, curve.x2, middle) < x)
            low = middle;
        else
            high = middle;
    }
    return cubic(curve.y1, curve.y2, (low + high) / 2);
}

Float mix(Float a, Float b, Float p)
{
    return a + (b - a) * p;
}

} // namespace

Float timingProgress(TimingFunction function, Float t) noexcept
{
    t = std::clamp<Float>(t, 0, 1);
    switch (function) {
    case TimingFunction::linear:
        return t;
    case TimingFunction::easeIn:
        return solveBezier({ 0.42, 0, 1, 1 }, t);
    case TimingFunction::easeOut:
        return solveBezier({ 0, 0, 0.58, 1 }, t);
    case TimingFunction::easeInOut:
        return solveBezier({ 0.42, 0, 0.58, 1 }, t);
    }
    return t;
}

AnimatableValue interpolate(const AnimatableValue& from, const AnimatableValue& to, Float p)
{
    // Values of different kinds cannot be blended, so the from-value holds until p reaches 1;
    // returning here also keeps the std::get below from throwing.
    if (from.index() != to.index())
        return p < 1 ? from : to;
    return std::visit(
        [&](const auto& a) -> AnimatableValue {
            using T = std::decay_t<decltype(a)>;
            const T& b = std::get<T>(to);
            if constexpr (std::is_same_v<T, Float>) {
                return mix(a, b, p);
            } else if constexpr (std::is_same_v<T, CoreGraphics::Point>) {
                return CoreGraphics::Point { mix(a.x, b.x, p), mix(a.y, b.y, p) };
            } else if constexpr (std::is_same_v<T, CoreGraphics::Rect>) {
                return CoreGraphics::Rect { mix(a.origin.x, b.origin.x, p), mix(a.origin.y, b.origin.y, p),
                    mix(a.size.width, b.size.width, p), mix(a.size.height, b.size.height, p) };
            } else if constexpr (std::is_same_v<T, Transform3D>) {
                static constexpr Float Transform3D::*entries[]
                    = { &Transform3D::m11, &Transform3D::m12, &Transform3D::m13, &Transform3D::m14,
                          &Transform3D::m21, &Transform3D::m22, &Transform3D::m23, &Transform3D::m24,
                          &Transform3D::m31, &Transform3D::m32, &Transform3D::m33, &Transform3D::m34,
                          &Transform3D::m41, &Transform3D::m42, &Transform3D::m43, &Transform3D::m44 };
                Transform3D r;
                for (auto entry : entries)
                    r.*entry = mix(a.*entry, b.*entry, p);
                return r;
            } else {
                // Two missing colours therefore give a clear colour, not a missing one.
                auto c = a.value_or(CoreGraphics::Color::clear());
                auto d = b.value_or(CoreGraphics::Color::clear());
                return std::optional<CoreGraphics::Color>(CoreGraphics::Color { mix(c.red, d.red, p),
                    mix(c.green, d.green, p), mix(c.blue, d.blue, p), mix(c.alpha, d.alpha, p) });
            }
        },
        from);
}

AnimatableValue Animation::valueAt(Dispatch::TimePoint now) const
{
    auto begin = beginTime.value_or(now);
    // A zero duration is settled here, before the division by it: once begun, it shows the
    // to-value at once.
    if (now <= begin || duration <= Dispatch::Duration::zero())
        return now < begin ? fromValue : (duration <= Dispatch::Duration::zero() ? toValue : fromValue);
    double elapsed = Dispatch::Clock::toSeconds(now - begin) / Dispatch::Clock::toSeconds(duration);
    double cycle = std::floor(elapsed);
    // An autoreversing run takes two durations and finishes where it began.
    if (!repeats && elapsed >= (autoreverses ? 2 : 1))
        return autoreverses ? fromValue : toValue;
    double t = elapsed;
    if (autoreverses) {
        // Folds the way back onto the way out: 1.25 durations give phase 1.25 and t = 0.75.
        double phase = std::fmod(elapsed, 2.0);
        t = phase <= 1 ? phase : 2 - phase;
    } else if (repeats) {
        t = elapsed - cycle;
    }
    return interpolate(fromValue, toValue, timingProgress(timingFunction, t));
}

} // namespace QuartzCore
