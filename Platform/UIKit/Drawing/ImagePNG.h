#pragma once

#include "Platform/Foundation/Coding/Data.h"
#include "Platform/Foundation/Files/Bundle.h"
#include "Platform/UIKit/Drawing/Image.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

namespace UIKit {

// The image's PNG form (the platform's pngData()): 8-bit RGBA, non-interlaced. None for an image
// without a bitmap, or with one whose pixels do not fill its size.
std::optional<Foundation::Data> pngData(const Image& image);

// The image in PNG bytes, at the given scale (the platform's UIImage(data:scale:)); its bitmap is
// 8-bit RGBA in sRGB. None for bytes that are no PNG image, or one too large to decode (more than
// 2^28 pixels).
std::shared_ptr<Image> imageWithData(std::span<const std::uint8_t> data, double scale);

// The platform's named image in a bundle: the PNG file <resourcePath>/<name> when the name has an
// extension, else <name>@3x.png, <name>@2x.png or <name>.png, the main screen's scale first (then
// the larger, then the smaller ones); the scale is the file's suffix (1 without). None for a name
// that is empty, holds "/" or "..", or that no file matches.
std::shared_ptr<Image> imageNamed(const std::string& name, const Foundation::Bundle& bundle);
// In the main bundle.
std::shared_ptr<Image> imageNamed(const std::string& name);

} // namespace UIKit
