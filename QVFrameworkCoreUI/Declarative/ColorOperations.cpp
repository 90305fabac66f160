/*
 * Adapts UIKit colour operations to SwiftUI colours: arguments are unwrapped with uiColor, the
 * call goes to the core-logic function, and a colour result is wrapped again. Component, integer
 * and string results are returned as they come. The shorter overloads of random and
 * colorWithHexColor go through the fuller ones, so each conversion is written once.
 */
#include "QVFrameworkCoreUI/Declarative/ColorOperations.h"

namespace QVFrameworkCoreUI::DeclarativeColor {

namespace Logic = QVFrameworkCoreLogic;
using SwiftUI::Color;
using SwiftUI::uiColor;

namespace {
// The fallback of the one-argument text form.
constexpr double s_defaultRed = 1;
constexpr double s_defaultGreen = 0;
constexpr double s_defaultBlue = 0.4;
constexpr double s_defaultAlpha = 1;
} // namespace

Color random(double alpha)
{
    return Color(Logic::random(alpha));
}

Color random()
{
    return random(1);
}

Color semiTransparentRandom()
{
    return random(0.5);
}

Color colorWithHexColor(std::string_view hexColor)
{
    return colorWithHexColor(hexColor, s_defaultRed, s_defaultGreen, s_defaultBlue, s_defaultAlpha);
}

Color colorWithHexColor(std::string_view hexColor, double defaultRed, double defaultGreen, double defaultBlue,
    double defaultAlpha)
{
    return Color(Logic::colorWithHexColor(hexColor, defaultRed, defaultGreen, defaultBlue, defaultAlpha));
}

Color colorWithUnsignedInt(std::uint32_t value)
{
    return Color(Logic::colorWithUnsignedInt(value));
}

Color colorWithUnsignedIntRed(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha)
{
    // Alpha comes last here but sits in the top byte of the packed form: (255, 0, 0, 128) matches
    // 0x80FF0000.
    return Color(Logic::colorWithUnsignedIntRed(red, green, blue, alpha));
}

ColorComponents colorComponents(const Color& color)
{
    // The core-logic call takes the colour, not the pointer, hence the dereference.
    return Logic::colorComponents(*uiColor(color));
}

UIntColorComponents uintsColorComponents(const Color& color)
{
    return Logic::uintsColorComponents(*uiColor(color));
}

std::uint32_t unsignedInt(const Color& color)
{
    return Logic::unsignedInt(*uiColor(color));
}

std::string hexString(const Color& color, bool includeAlpha)
{
    return Logic::hexString(*uiColor(color), includeAlpha);
}

Color interpolatedColor(const Color& from, const Color& to, double mix)
{
    return Color(Logic::interpolatedColor(uiColor(from), uiColor(to), mix));
}

Color adjustBrightness(const Color& color, double ratio)
{
    return Color(Logic::adjustBrightness(uiColor(color), ratio));
}

Color managedColor(const Color& lightColor, const Color& darkColor)
{
    // Both parameters have the same type, so a swapped order would still compile and show the dark
    // colour in light mode.
    return Color(Logic::managedColor(uiColor(lightColor), uiColor(darkColor)));
}

} // namespace QVFrameworkCoreUI::DeclarativeColor
