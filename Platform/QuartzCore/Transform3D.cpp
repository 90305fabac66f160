/*
 * Builds, combines and applies 4 x 4 layer transforms. Because points are row vectors, the matrix
 * applied first stands on the left of a product, and the sine terms of the rotation sit transposed
 * to the column-vector form.
 */
#include "Platform/QuartzCore/Transform3D.h"

#include <cmath>

namespace QuartzCore {

Transform3D Transform3D::makeRotation(Float angle, Float x, Float y, Float z) noexcept
{
    // Dividing by the length lets an axis of another length work: (0, 0, 5) turns as (0, 0, 1).
    Float length = std::sqrt(x * x + y * y + z * z);
    if (length == 0)
        return identity();
    x /= length;
    y /= length;
    z /= length;
    Float s = std::sin(angle);
    Float c = std::cos(angle);
    Float t = 1 - c;
    Transform3D r;
    r.m11 = t * x * x + c;
    r.m12 = t * x * y + s * z;
    r.m13 = t * x * z - s * y;
    r.m21 = t * x * y - s * z;
    r.m22 = t * y * y + c;
    r.m23 = t * y * z + s * x;
    r.m31 = t * x * z + s * y;
    r.m32 = t * y * z - s * x;
    r.m33 = t * z * z + c;
    return r;
}

Transform3D Transform3D::concatenating(const Transform3D& b) const noexcept
{
    const Float a[4][4]
        = { { m11, m12, m13, m14 }, { m21, m22, m23, m24 }, { m31, m32, m33, m34 }, { m41, m42, m43, m44 } };
    const Float o[4][4] = { { b.m11, b.m12, b.m13, b.m14 }, { b.m21, b.m22, b.m23, b.m24 },
        { b.m31, b.m32, b.m33, b.m34 }, { b.m41, b.m42, b.m43, b.m44 } };
    Float r[4][4] {};
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            // Translation by 10 in x, then scale by 2: r[3][0] = 10 * 2 = 20, so x = 1 lands on
            // 22.
            for (int k = 0; k < 4; ++k)
                r[i][j] += a[i][k] * o[k][j];
        }
    }
    return { r[0][0], r[0][1], r[0][2], r[0][3], r[1][0], r[1][1], r[1][2], r[1][3], r[2][0], r[2][1],
        r[2][2], r[2][3], r[3][0], r[3][1], r[3][2], r[3][3] };
}

CoreGraphics::Point Transform3D::apply(CoreGraphics::Point p) const noexcept
{
    Float x = p.x * m11 + p.y * m21 + m41;
    Float y = p.x * m12 + p.y * m22 + m42;
    Float w = p.x * m14 + p.y * m24 + m44;
    // A zero w cannot be divided by, so the undivided point is returned.
    if (w == 0 || w == 1)
        return { x, y };
    return { x / w, y / w };
}

} // namespace QuartzCore
