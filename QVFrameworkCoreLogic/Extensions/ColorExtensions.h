#pragma once

// Named, random and hexadecimal colours, their components as fractions, bytes, a packed integer and
// hexadecimal text, mixing, brightness scaling and light/dark colours. Components are red, green, blue
// and alpha; the packed form is 0xAARRGGBB. Components outside 0...1 are clamped (NaN as 0) wherever
// they become bytes.

#include "Platform/UIKit/Drawing/Color.h"
#include "Platform/UIKit/Drawing/Image.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace QVFrameworkCoreLogic {

struct ColorComponents {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 0;
    bool operator==(const ColorComponents&) const = default;
};

struct UIntColorComponents {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t alpha = 0;
    bool operator==(const UIntColorComponents&) const = default;
};

// qvMayaBlueColor, qvFacebookBlueColor, qvTwitterBlueColor: a new colour on every call.
std::shared_ptr<UIKit::Color> mayaBlue();
std::shared_ptr<UIKit::Color> facebookBlue();
std::shared_ptr<UIKit::Color> twitterBlue();

// qvRandomColor: hue drawn uniformly from 0 to 1 inclusive (53-bit resolution) from the system's random
// source, saturation 0.8, brightness 0.9, the given alpha (1 without one).
std::shared_ptr<UIKit::Color> random(double alpha);
std::shared_ptr<UIKit::Color> random();
// qvSemiTransparentRandomColor: random with alpha 0.5.
std::shared_ptr<UIKit::Color> semiTransparentRandom();

// initWithHexColor(:defaultRed:...): "RRGGBB" or "AARRGGBB" in either case, with every "0X" and "#"
// removed first (anywhere in the text: "#12#34#56" reads 123456). Any other text gives the default
// colour: red 1, green 0, blue 0.4, alpha 1 unless other defaults are given.
std::shared_ptr<UIKit::Color> colorWithHexColor(std::string_view hexColor);
std::shared_ptr<UIKit::Color> colorWithHexColor(std::string_view hexColor, double defaultRed,
    double defaultGreen, double defaultBlue, double defaultAlpha);
// initWithUnsignedInt: each byte of 0xAARRGGBB divided by 255.
std::shared_ptr<UIKit::Color> colorWithUnsignedInt(std::uint32_t value);
// initWithUnsignedIntRed:green:blue:alpha: each byte divided by 255.
std::shared_ptr<UIKit::Color> colorWithUnsignedIntRed(
    std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha);

// The RGB fractions as the colour reports them (a dynamic colour for the current traits); all zero for a
// colour without RGB components (a pattern).
ColorComponents colorComponents(const UIKit::Color& color);
// Each fraction, clamped, times 255, rounded half away from zero (0.5 gives 128).
UIntColorComponents uintsColorComponents(const UIKit::Color& color);
// qvAsUnsignedInt: the bytes packed as 0xAARRGGBB.
std::uint32_t unsignedInt(const UIKit::Color& color);
// qvAsHexString: lower-case "aarrggbb" with alpha, "rrggbb" without; no "#".
std::string hexString(const UIKit::Color& color, bool includeAlpha);

// qvInterpolatedColorFromColor:toColor:mix: the first colour itself for a mix of 0 or less, the second
// itself for 1 or more, otherwise first + (second - first) x mix for each fraction, alpha included.
std::shared_ptr<UIKit::Color> interpolatedColor(
    const std::shared_ptr<UIKit::Color>& from, const std::shared_ptr<UIKit::Color>& to, double mix);

// The colour with its brightness (HSB) multiplied by the ratio and clamped to 0...1; the colour itself
// when it has no HSB components.
std::shared_ptr<UIKit::Color> adjustBrightness(const std::shared_ptr<UIKit::Color>& color, double ratio);

// A dynamic colour: the dark colour under the dark interface style, the light one under any other.
std::shared_ptr<UIKit::Color> managedColor(
    std::shared_ptr<UIKit::Color> lightColor, std::shared_ptr<UIKit::Color> darkColor);

// qvForceLoad: draws the image's bitmap once into a throwaway context, so that its pixels are decoded
// before it is shown. Stops silently for an image without bitmap or colour space, or when no context can
// be made. The image is unchanged.
void forceLoad(const UIKit::Image& image);

} // namespace QVFrameworkCoreLogic
