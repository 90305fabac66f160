#include "Platform/UIKit/Image.h"

namespace UIKit {

Image::Image(Token, std::shared_ptr<const Bitmap> bitmap)
    : m_bitmap(std::move(bitmap))
{ }

std::shared_ptr<Image> Image::create(std::shared_ptr<const Bitmap> bitmap)
{
    return std::make_shared<Image>(Token {}, std::move(bitmap));
}

} // namespace UIKit
