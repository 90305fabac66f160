/*
 * Makes colours from hex text, packed integers, random hues and mixes of other colours, and turns
 * colours back into bytes and hex text. Packed values hold alpha in the top byte, then red, green
 * and blue. Parsing goes from text to a 32-bit value, to bytes, to fractions. The way back starts
 * at colorComponents, which the byte, integer, hex and mixing functions share.
 */
#include "QVFrameworkCoreLogic/Extensions/ColorExtensions.h"

#include "Platform/Foundation/Text/StringFunctions.h"
#include "Platform/Security/RandomBytes.h"
#include "Platform/UIKit/Drawing/BitmapContext.h"
#include "QVFrameworkCoreLogic/Extensions/StringExtensions.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace QVFrameworkCoreLogic {

namespace {

std::uint8_t toByte(double fraction)
{
    // NaN is handled apart because std::clamp would let it through, and converting it to an
    // integer is undefined. Other values round to the nearest byte: 0.45 gives 114.75 and so 115.
    double clamped = std::isnan(fraction) ? 0 : std::clamp(fraction, 0.0, 1.0);
    return static_cast<std::uint8_t>(std::round(clamped * 255));
}

// Uniform on [0, 1] with both ends included: k / 2^53 for k drawn uniformly from 0...2^53.
double randomUnitInclusive()
{
    constexpr std::uint64_t top = std::uint64_t(1) << 53;
    // 2^53 + 1 outcomes: draw 54 bits and take those below the limit (more than half of them are).
    while (true) {
        std::uint64_t bits = 0;
        if (!Security::copyRandomBytes({ reinterpret_cast<std::uint8_t*>(&bits), sizeof bits }))
            throw std::runtime_error("The system's random source failed");
        // Redrawing the values above the limit, instead of reducing them, keeps all outcomes
        // equally likely, and takes fewer than two draws on average.
        bits &= (std::uint64_t(1) << 54) - 1;
        if (bits <= top)
            return static_cast<double>(bits) / static_cast<double>(top);
    }
}

void removeAll(std::string& text, std::string_view piece)
{
    for (std::size_t found = text.find(piece); found != std::string::npos; found = text.find(piece, found))
        text.erase(found, piece.size());
}

} // namespace

std::shared_ptr<UIKit::Color> mayaBlue()
{
    return UIKit::Color::create(0.45, 0.76, 0.98, 1);
}

std::shared_ptr<UIKit::Color> facebookBlue()
{
    return colorWithHexColor("3B5998");
}

std::shared_ptr<UIKit::Color> twitterBlue()
{
    return colorWithHexColor("55ACEE");
}

std::shared_ptr<UIKit::Color> random(double alpha)
{
    // Only the hue varies. Hues 0 and 1 are the same red.
    return UIKit::Color::createWithHue(randomUnitInclusive(), 0.8, 0.9, alpha);
}

std::shared_ptr<UIKit::Color> random()
{
    return random(1);
}

std::shared_ptr<UIKit::Color> semiTransparentRandom()
{
    return random(0.5);
}

std::shared_ptr<UIKit::Color> colorWithHexColor(std::string_view hexColor)
{
    return colorWithHexColor(hexColor, 1, 0, 0.4, 1);
}

std::shared_ptr<UIKit::Color> colorWithHexColor(std::string_view hexColor, double defaultRed,
    double defaultGreen, double defaultBlue, double defaultAlpha)
{
    // Parse failures give the default colour (the core-logic logger, which would note them, writes
    // nothing in shipped builds).
    auto fallback = [&] { return UIKit::Color::create(defaultRed, defaultGreen, defaultBlue, defaultAlpha); };
    // Upper case comes first so that one search finds both 0x and 0X. The prefixes are cut
    // wherever they stand, not only at the front.
    std::string text = Foundation::uppercased(hexColor);
    removeAll(text, "0X");
    removeAll(text, "#");
    std::size_t length = Foundation::characterCount(text);
    if (length != 6 && length != 8)
        return fallback();
    if (!isValidHexString(text))
        return fallback();
    std::uint32_t value = static_cast<std::uint32_t>(std::stoul(text, nullptr, 16));
    // Six digits carry no alpha, so the colour is made opaque: 3B5998 becomes FF3B5998, which is
    // red 59, green 89, blue 152. Eight digits are read with alpha first.
    if (length == 6)
        value |= 0xFF000000u;
    return colorWithUnsignedInt(value);
}

std::shared_ptr<UIKit::Color> colorWithUnsignedInt(std::uint32_t value)
{
    // Each cast keeps the low byte of the shifted value, so no masks are needed.
    return colorWithUnsignedIntRed(static_cast<std::uint8_t>(value >> 16),
        static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value),
        static_cast<std::uint8_t>(value >> 24));
}

std::shared_ptr<UIKit::Color> colorWithUnsignedIntRed(
    std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha)
{
    return UIKit::Color::create(red / 255.0, green / 255.0, blue / 255.0, alpha / 255.0);
}

ColorComponents colorComponents(const UIKit::Color& color)
{
    auto rgba = color.rgba();
    // A colour with no RGBA form gives default components, not an error.
    if (!rgba)
        return {};
    return { rgba->red, rgba->green, rgba->blue, rgba->alpha };
}

UIntColorComponents uintsColorComponents(const UIKit::Color& color)
{
    ColorComponents components = colorComponents(color);
    return { toByte(components.red), toByte(components.green), toByte(components.blue),
        toByte(components.alpha) };
}

std::uint32_t unsignedInt(const UIKit::Color& color)
{
    UIntColorComponents bytes = uintsColorComponents(color);
    // The bytes are widened before the shift, since a plain byte would become a signed int and an
    // alpha of 128 or more would reach its sign bit.
    return std::uint32_t(bytes.alpha) << 24 | std::uint32_t(bytes.red) << 16 | std::uint32_t(bytes.green) << 8
        | bytes.blue;
}

std::string hexString(const UIKit::Color& color, bool includeAlpha)
{
    static constexpr char digits[] = "0123456789abcdef";
    UIntColorComponents bytes = uintsColorComponents(color);
    std::string text;
    // Writes the high half first and always two digits, so 10 gives 0a. With alpha in front, the
    // text has the order that colorWithHexColor reads.
    auto put = [&text](std::uint8_t byte) {
        text.push_back(digits[byte >> 4]);
        text.push_back(digits[byte & 0xF]);
    };
    if (includeAlpha)
        put(bytes.alpha);
    put(bytes.red);
    put(bytes.green);
    put(bytes.blue);
    return text;
}

std::shared_ptr<UIKit::Color> interpolatedColor(
    const std::shared_ptr<UIKit::Color>& from, const std::shared_ptr<UIKit::Color>& to, double mix)
{
    // At or beyond either end the caller gets the given object itself, not a copy. Strictly
    // between them both colours must be non-null: 0.2 and 0.6 mixed at 0.25 give 0.3.
    if (mix <= 0)
        return from;
    if (mix >= 1)
        return to;
    ColorComponents a = colorComponents(*from);
    ColorComponents b = colorComponents(*to);
    auto mixed = [mix](double first, double second) { return first + (second - first) * mix; };
    return UIKit::Color::create(
        mixed(a.red, b.red), mixed(a.green, b.green), mixed(a.blue, b.blue), mixed(a.alpha, b.alpha));
}

std::shared_ptr<UIKit::Color> adjustBrightness(const std::shared_ptr<UIKit::Color>& color, double ratio)
{
    auto hsba = color->hsba();
    if (!hsba)
        return color;
    double brightness = hsba->brightness * ratio;
    // A ratio that would pass full brightness stops there: 0.8 times 1.5 gives 1. NaN, as from 0
    // times infinity, becomes 0.
    brightness = std::isnan(brightness) ? 0 : std::clamp(brightness, 0.0, 1.0);
    return UIKit::Color::createWithHue(hsba->hue, hsba->saturation, brightness, hsba->alpha);
}

std::shared_ptr<UIKit::Color> managedColor(
    std::shared_ptr<UIKit::Color> lightColor, std::shared_ptr<UIKit::Color> darkColor)
{
    // The closure owns both colours, so they live as long as it does. Every style other than dark
    // gets the light colour.
    return UIKit::Color::createDynamic(
        [light = std::move(lightColor), dark = std::move(darkColor)](const UIKit::TraitCollection& traits) {
            return traits.userInterfaceStyle == UIKit::UserInterfaceStyle::dark ? dark : light;
        });
}

void forceLoad(const UIKit::Image& image)
{
    const auto& bitmap = image.cgImage();
    if (!bitmap || !bitmap->colorSpace)
        return;
    // Four 8-bit channels per pixel, the first one unused, make a row of width * 4 bytes: 100
    // pixels take 400. The context is dropped on return and its pixels are not read.
    auto context = UIKit::BitmapContext::create(bitmap->width, bitmap->height, 8, bitmap->width * 4,
        *bitmap->colorSpace, UIKit::BitmapContext::AlphaInfo::noneSkipFirst);
    if (!context)
        return;
    context->draw(*bitmap);
}

} // namespace QVFrameworkCoreLogic
