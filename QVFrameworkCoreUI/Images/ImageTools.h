#pragma once

#include "Platform/CoreGraphics/Path.h"
#include "Platform/Foundation/Runtime/Object.h"
#include "Platform/QuartzCore/Layer.h"
#include "Platform/UIKit/Drawing/Color.h"
#include "Platform/UIKit/Drawing/Image.h"
#include "Platform/UIKit/Views/View.h"

#include <memory>
#include <optional>
#include <string>

namespace QVFrameworkCoreUI {

using CoreGraphics::Float;
using ImagePtr = std::shared_ptr<UIKit::Image>;

enum class ImageResizeType { fill = 0, aspectFit = 1, aspectFill = 2 };

// Image operations without state. Every drawing opens a transparent image context, draws, takes its
// image and closes it; a failure (no context, no bitmap, an empty size) gives no image. Host code
// makes them by the run-time names "QVFrameworkCoreUI.ImageClipper" and
// "QVFrameworkCoreUI.ImageResizer".
class ImageClipper : public Foundation::Object {
public:
    // At the image's scale: the image clipped to a rounded rectangle of its size.
    ImagePtr clipRoundedCorners(const UIKit::Image& image, Float cornerRadius) const;
};

class ImageResizer : public Foundation::Object {
public:
    // The image drawn stretched to its size times the factors, in whole pixels (at least one); the
    // same object when that is its size.
    ImagePtr scale(const ImagePtr& image, CoreGraphics::Size scale) const;
    // The image drawn into the desired size (in whole pixels) by the type; aspectFit with
    // adjustDesiredSizeOnCrop shrinks the result to the fitted image. The same object when the
    // desired size is the image's.
    ImagePtr resize(const ImagePtr& image, CoreGraphics::Size desiredSize, ImageResizeType resizeType,
        bool adjustDesiredSizeOnCrop) const;
};

// UIBezierPath(roundedRect:topLeftRadius:topRightRadius:bottomRightRadius:bottomLeftRadius:):
// anticlockwise from the top of the left edge, each corner its own radius, as given.
CoreGraphics::Path roundedRectPath(const CoreGraphics::Rect& rect, Float topLeftRadius, Float topRightRadius,
    Float bottomRightRadius, Float bottomLeftRadius);

// The UIImage operations, named by their run-time names; the receiver first. "Screen scale" is
// IdiomTools' window scale.
// The first image of that name in the host's bundles, then in the frameworks'.
ImagePtr qvNamedFromAllBundles(const std::string& name);
// A solid image of the colour; none unless width x height > 0.
ImagePtr qvImageWithColor(const UIKit::Color& color, CoreGraphics::Size size);
// The colour where the image named (in the main bundle) is opaque; none without such an image.
ImagePtr qvImageMaskedWithColor(const UIKit::Color& color, const std::string& imageNamed);
// Snapshots; the three check the main thread ("QVFrameworkCoreUI/UIImage+iOSTools").
ImagePtr imageWith(QuartzCore::Layer& layer);
ImagePtr qvImageWithView(UIKit::View& view);
ImagePtr qvImageWithView(UIKit::View& view, CoreGraphics::Size imageSize);

ImagePtr qvMaskedImageWithColor(const UIKit::Image& image, const UIKit::Color& color);
ImagePtr qvCenteredInImageWithSize(const UIKit::Image& image, CoreGraphics::Size size);
ImagePtr qvRoundedCornerImage(const UIKit::Image& image, Float cornerRadius, Float borderSize);
ImagePtr qvImageScaledToSize(const UIKit::Image& image, CoreGraphics::Size size);
ImagePtr qvRotateImageWithOrientation(const UIKit::Image& image, UIKit::Image::Orientation orientation);
// The rectangle (in points) cut out in pixels at the image's scale.
ImagePtr qvCroppedImageWithRect(const UIKit::Image& image, const CoreGraphics::Rect& rect);
// Scaled to `size` unless it is none or zero, then rounded with the radius when it is positive.
ImagePtr qvCroppedImageWithRect(
    const ImagePtr& image, std::optional<CoreGraphics::Size> size, Float cornerRadius);

// Aspect-ratio arithmetic over the image's size; never scaled up unless overSize. A ratio that
// would be infinite or not a number gives 0.
Float qvWidthForHeight(const UIKit::Image& image, Float height, bool overSize);
Float qvWidthForHeight(const UIKit::Image& image, Float height, Float maxWidth, bool overSize);
Float qvHeightForWidth(const UIKit::Image& image, Float width, bool overSize);
Float qvHeightForWidth(const UIKit::Image& image, Float width, Float maxHeight, bool overSize);

} // namespace QVFrameworkCoreUI
