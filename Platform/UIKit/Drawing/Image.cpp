/*
 * Pairs a shared bitmap with the scale, orientation and rendering mode to read it by, so a variant
 * of an image is a small new object over the same pixels.
 */
#include "Platform/UIKit/Drawing/Image.h"

namespace UIKit {

Image::Image(Token, std::shared_ptr<const Bitmap> bitmap, double scale, Orientation orientation,
    RenderingMode renderingMode)
    : m_bitmap(std::move(bitmap))
    , m_scale(scale)
    , m_orientation(orientation)
    , m_renderingMode(renderingMode)
{ }

std::shared_ptr<Image> Image::create(
    std::shared_ptr<const Bitmap> bitmap, double scale, Orientation orientation, RenderingMode renderingMode)
{
    return std::make_shared<Image>(Token {}, std::move(bitmap), scale, orientation, renderingMode);
}

std::shared_ptr<Image> Image::withRenderingMode(RenderingMode mode) const
{
    return create(m_bitmap, m_scale, m_orientation, mode);
}

CoreGraphics::Size Image::size() const
{
    // Written as a negated test so that a NaN scale is turned away along with zero and negative
    // ones.
    if (!m_bitmap || !(m_scale > 0))
        return {};
    double width = double(m_bitmap->width) / m_scale;
    double height = double(m_bitmap->height) / m_scale;
    bool turned = m_orientation == Orientation::left || m_orientation == Orientation::right
        || m_orientation == Orientation::leftMirrored || m_orientation == Orientation::rightMirrored;
    // A bitmap of 200 x 100 pixels at scale 2 is 100 x 50 points upright and 50 x 100 when turned
    // left or right.
    return turned ? CoreGraphics::Size { height, width } : CoreGraphics::Size { width, height };
}

} // namespace UIKit
