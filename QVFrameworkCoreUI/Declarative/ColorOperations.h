#pragma once

// The core-logic colour operations for the declarative toolkit's Color: each converts its Color
// arguments to UIKit colours, calls the UIKit operation of QVFrameworkCoreLogic and converts a colour
// result back. The parsing, packing and arithmetic are those operations'; this adds only the
// one-argument text form's fallback and the random shortcuts' alphas. In their own namespace, since
// they share their names with the UIKit forms.

#include "Platform/SwiftUI/Color.h"
#include "QVFrameworkCoreLogic/Extensions/ColorExtensions.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace QVFrameworkCoreUI::DeclarativeColor {

using QVFrameworkCoreLogic::ColorComponents;
using QVFrameworkCoreLogic::UIntColorComponents;

// Hue drawn uniformly, saturation 0.8, brightness 0.9.
SwiftUI::Color random(double alpha);
SwiftUI::Color random(); // alpha 1
SwiftUI::Color semiTransparentRandom(); // alpha 0.5

// "RRGGBB" or "AARRGGBB"; an unreadable text gives red 1, green 0, blue 0.4, alpha 1, or the given
// fallback components.
SwiftUI::Color colorWithHexColor(std::string_view hexColor);
SwiftUI::Color colorWithHexColor(std::string_view hexColor, double defaultRed, double defaultGreen,
    double defaultBlue, double defaultAlpha);
// 0xAARRGGBB.
SwiftUI::Color colorWithUnsignedInt(std::uint32_t value);
SwiftUI::Color colorWithUnsignedIntRed(
    std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha);

ColorComponents colorComponents(const SwiftUI::Color& color);
UIntColorComponents uintsColorComponents(const SwiftUI::Color& color);
// qvAsUnsignedInt of the converted colour: 0xAARRGGBB.
std::uint32_t unsignedInt(const SwiftUI::Color& color);
// qvAsHexString: of the converted colour: "aarrggbb" with alpha, "rrggbb" without.
std::string hexString(const SwiftUI::Color& color, bool includeAlpha);

SwiftUI::Color interpolatedColor(const SwiftUI::Color& from, const SwiftUI::Color& to, double mix);
SwiftUI::Color adjustBrightness(const SwiftUI::Color& color, double ratio);
// The dark colour in the dark colour scheme, the light one otherwise.
SwiftUI::Color managedColor(const SwiftUI::Color& lightColor, const SwiftUI::Color& darkColor);

} // namespace QVFrameworkCoreUI::DeclarativeColor
