#pragma once

#include "Platform/CoreGraphics/AffineTransform.h"
#include "Platform/CoreGraphics/Point.h"

namespace QuartzCore {

using CoreGraphics::Float;

// A layer's 4 x 4 transform, as the platform's: points are row vectors, [x y z 1] times the matrix,
// so (m41, m42, m43) is the translation and m34 gives perspective.
struct Transform3D {
    Float m11 = 1, m12 = 0, m13 = 0, m14 = 0;
    Float m21 = 0, m22 = 1, m23 = 0, m24 = 0;
    Float m31 = 0, m32 = 0, m33 = 1, m34 = 0;
    Float m41 = 0, m42 = 0, m43 = 0, m44 = 1;

    static constexpr Transform3D identity() noexcept { return {}; }
    static constexpr Transform3D makeTranslation(Float tx, Float ty, Float tz) noexcept
    {
        Transform3D t;
        t.m41 = tx;
        t.m42 = ty;
        t.m43 = tz;
        return t;
    }
    static constexpr Transform3D makeScale(Float sx, Float sy, Float sz) noexcept
    {
        Transform3D t;
        t.m11 = sx;
        t.m22 = sy;
        t.m33 = sz;
        return t;
    }
    // A turn by `angle` radians about the axis (x, y, z); about (0, 0, 1) it turns as the affine
    // rotation does. A zero axis gives the identity.
    static Transform3D makeRotation(Float angle, Float x, Float y, Float z) noexcept;
    static constexpr Transform3D makeAffineTransform(const CoreGraphics::AffineTransform& t) noexcept
    {
        Transform3D r;
        r.m11 = t.a;
        r.m12 = t.b;
        r.m21 = t.c;
        r.m22 = t.d;
        r.m41 = t.tx;
        r.m42 = t.ty;
        return r;
    }

    constexpr bool isIdentity() const noexcept { return *this == identity(); }
    // Whether the transform is a 2-D affine one (nothing but its a, b, c, d, tx, ty entries differ
    // from the identity).
    constexpr bool isAffine() const noexcept
    {
        return m13 == 0 && m14 == 0 && m23 == 0 && m24 == 0 && m31 == 0 && m32 == 0 && m33 == 1 && m34 == 0
            && m43 == 0 && m44 == 1;
    }
    // The 2-D part (a = m11, b = m12, c = m21, d = m22, tx = m41, ty = m42), whatever the rest is.
    constexpr CoreGraphics::AffineTransform affineTransform() const noexcept
    {
        return { m11, m12, m21, m22, m41, m42 };
    }
    // This transform followed by `other`.
    Transform3D concatenating(const Transform3D& other) const noexcept;
    // A point of the z = 0 plane, with the perspective divide.
    CoreGraphics::Point apply(CoreGraphics::Point p) const noexcept;

    constexpr bool operator==(const Transform3D&) const = default;
};

} // namespace QuartzCore
