/*
 * Creates shape layers; the protected constructor rules out std::make_shared here.
 */
#include "Platform/QuartzCore/ShapeLayer.h"

namespace QuartzCore {

std::shared_ptr<ShapeLayer> ShapeLayer::create()
{
    return std::shared_ptr<ShapeLayer>(new ShapeLayer());
}

} // namespace QuartzCore
