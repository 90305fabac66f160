/*
 * Wraps a shared, read-only bitmap and its scale in an image, moving the pointer through so the
 * pixels are not copied.
 */
#include "Platform/UIKit/Image.h"

namespace UIKit {

Image::Image(Token, std::shared_ptr<const Bitmap> bitmap, double scale)
    : m_bitmap(std::move(bitmap))
    , m_scale(scale)
{ }

std::shared_ptr<Image> Image::create(std::shared_ptr<const Bitmap> bitmap, double scale)
{
    return std::make_shared<Image>(Token {}, std::move(bitmap), scale);
}

} // namespace UIKit
