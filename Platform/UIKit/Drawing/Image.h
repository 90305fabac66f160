#pragma once

#include "Platform/CoreGraphics/Bitmap.h"
#include "Platform/CoreGraphics/Size.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace UIKit {

// The bitmap an image references (CoreGraphics::Bitmap, the platform's CGImage).
using Bitmap = CoreGraphics::Bitmap;

// An immutable image, shared by pointer as the platform's are. An image need not have a bitmap (the
// platform's may be backed by something else); those draw nothing. Its scale is the number of bitmap
// pixels per point along each side (1 unless given).
class Image {
public:
    // The platform's raw values: how the bitmap is turned to be upright.
    enum class Orientation {
        up = 0,
        down = 1,
        left = 2,
        right = 3,
        upMirrored = 4,
        downMirrored = 5,
        leftMirrored = 6,
        rightMirrored = 7
    };
    // The platform's raw values: alwaysOriginal images are never recoloured by a tint.
    enum class RenderingMode { automatic = 0, alwaysOriginal = 1, alwaysTemplate = 2 };

    static std::shared_ptr<Image> create(std::shared_ptr<const Bitmap> bitmap, double scale = 1,
        Orientation orientation = Orientation::up, RenderingMode renderingMode = RenderingMode::automatic);

    // The bitmap behind the image (the platform's CGImage); may be null.
    const std::shared_ptr<const Bitmap>& cgImage() const { return m_bitmap; }
    double scale() const { return m_scale; }
    Orientation imageOrientation() const { return m_orientation; }
    RenderingMode renderingMode() const { return m_renderingMode; }
    // The same bitmap, scale and orientation in another mode.
    std::shared_ptr<Image> withRenderingMode(RenderingMode mode) const;
    // In points: the bitmap's size over the scale, sides swapped for the left and right
    // orientations; zero without a bitmap.
    CoreGraphics::Size size() const;

private:
    struct Token {
        explicit Token() = default;
    };

public:
    Image(Token, std::shared_ptr<const Bitmap> bitmap, double scale, Orientation orientation,
        RenderingMode renderingMode);

private:
    std::shared_ptr<const Bitmap> m_bitmap;
    double m_scale;
    Orientation m_orientation;
    RenderingMode m_renderingMode;
};

} // namespace UIKit
