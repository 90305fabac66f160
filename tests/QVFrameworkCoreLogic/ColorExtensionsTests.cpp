/*
 * Checks the colour helpers: parsing and writing hex text, packing into 32 bits, blending, scaling
 * brightness, following the interface style, and forcing an image to load. Colours are mostly
 * compared as bytes or as exact components, but where a helper should hand back the very object it
 * was given, the shared pointers are compared. Patterns, which have no components, and images
 * without usable pixels cover the paths on which a helper has nothing to work with.
 */
#include "QVFrameworkCoreLogic/Extensions/ColorExtensions.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace QVFrameworkCoreLogic;
using UIKit::Color;

namespace {
UIntColorComponents bytes(const std::shared_ptr<Color>& color)
{
    return uintsColorComponents(*color);
}
} // namespace

TEST(ColorExtensions, HexColorsWithAndWithoutAlpha)
{
    const UIntColorComponents orange { 255, 128, 0, 255 };
    const UIntColorComponents fallback { 255, 0, 102, 255 }; // red 1, green 0, blue 0.4, alpha 1
    // Once "#" and "0X" are taken out, six or eight hex digits must remain, or the fallback is
    // used. "120X3456" leaves "123456" and passes; "FF80001" has seven digits and does not. The
    // last text has six characters, but none of them is a hex digit.
    struct Case {
        const char* text;
        UIntColorComponents expected;
    } cases[] = {
        { "#ff8000", orange },
        { "FF8000", orange },
        { "0XFF8000", orange },
        { "0xff8000", orange },
        { "80FF0000", { 255, 0, 0, 128 } }, // alpha first
        { "#12#34#56", { 0x12, 0x34, 0x56, 255 } }, // "#" removed anywhere
        { "120X3456", { 0x12, 0x34, 0x56, 255 } }, // so is "0X"
        { "FFF", fallback },
        { "GG0000", fallback },
        { "", fallback },
        { "FF80001", fallback },
        { "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9", fallback },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(bytes(colorWithHexColor(c.text)), c.expected);
    }
    // The fallback keeps its exact components: blue is 0.4 itself, which the byte form shows as
    // 0.4 * 255 = 102.
    EXPECT_EQ(colorComponents(*colorWithHexColor("FFF")), (ColorComponents { 1, 0, 0.4, 1 }));
    EXPECT_EQ(colorComponents(*colorWithHexColor("nope", 0.1, 0.2, 0.3, 0.4)),
        (ColorComponents { 0.1, 0.2, 0.3, 0.4 }));
    EXPECT_EQ(colorComponents(*colorWithHexColor("80FF0000")).alpha, 128 / 255.0);
}

TEST(ColorExtensions, HexStringPutsAlphaFirst)
{
    auto white = Color::create(1, 1, 1, 1);
    auto halfBlack = Color::create(0, 0, 0, 0.5);
    EXPECT_EQ(hexString(*white, true), "ffffffff");
    // Alpha 0.5 gives 127.5, which rounds to 128, or 80 in hex.
    EXPECT_EQ(hexString(*halfBlack, true), "80000000");
    EXPECT_EQ(hexString(*white, false), "ffffff");
    EXPECT_EQ(hexString(*halfBlack, false), "000000");
    EXPECT_EQ(hexString(*twitterBlue(), false), "55acee");
}

TEST(ColorExtensions, PackedValuesSurviveTheRoundTrip)
{
    // Every byte value in every position comes back unchanged.
    for (std::uint32_t byte = 0; byte < 256; ++byte) {
        for (int shift : { 0, 8, 16, 24 }) {
            // The other three bytes are filled with 5A, so a byte that lands in the wrong place
            // shows. For byte 01 and shift 8 the value is 5A5A015A. The unsigned 0xFFu keeps the
            // shift by 24 free of signed overflow.
            std::uint32_t value = byte << shift | (0x5A5A5A5Au & ~(0xFFu << shift));
            // An ASSERT stops at the first mismatch, where an EXPECT could report over a thousand.
            ASSERT_EQ(unsignedInt(*colorWithUnsignedInt(value)), value) << std::hex << value;
        }
    }
    EXPECT_EQ(bytes(colorWithUnsignedIntRed(1, 2, 3, 4)), (UIntColorComponents { 1, 2, 3, 4 }));
}

TEST(ColorExtensions, BytesRoundHalfAwayFromZeroAndClamp)
{
    EXPECT_EQ(bytes(Color::create(0.5, 0, 0, 1)).red, 128);
    // Values outside 0 to 1 go to the nearer end, and NaN becomes 0.
    EXPECT_EQ(bytes(Color::create(1.5, -0.5, NAN, 2)), (UIntColorComponents { 255, 0, 0, 255 }));
    // A pattern has no components to read: they come back as the default ones and pack to 0.
    auto pattern = Color::createWithPatternImage(UIKit::Image::create(nullptr));
    EXPECT_EQ(colorComponents(*pattern), ColorComponents {});
    EXPECT_EQ(unsignedInt(*pattern), 0u);
}

TEST(ColorExtensions, InterpolationReturnsTheEndsThemselves)
{
    auto from = Color::create(0, 0, 0, 0);
    auto to = Color::create(1, 0.5, 0.25, 1);
    // Pointers are compared: at or beyond either end the given colour itself comes back, not an
    // equal copy.
    EXPECT_EQ(interpolatedColor(from, to, -1), from);
    EXPECT_EQ(interpolatedColor(from, to, 0), from);
    EXPECT_EQ(interpolatedColor(from, to, 1), to);
    EXPECT_EQ(interpolatedColor(from, to, 2), to);
    // Halfway between the two, and each result is exact in binary, so plain equality holds.
    EXPECT_EQ(
        colorComponents(*interpolatedColor(from, to, 0.5)), (ColorComponents { 0.5, 0.25, 0.125, 0.5 }));
}

TEST(ColorExtensions, AdjustBrightnessClamps)
{
    auto color = Color::createWithHue(0.5, 0.5, 0.7, 0.8);
    // The factor multiplies the brightness: 0.7 * 2 = 1.4 is cut to 1, a factor of -1 ends at 0,
    // and 0.5 gives 0.35. Hue, saturation and alpha stay as they were.
    auto brighter = adjustBrightness(color, 2)->hsba();
    EXPECT_DOUBLE_EQ(brighter->brightness, 1);
    EXPECT_NEAR(brighter->hue, 0.5, 1e-12);
    EXPECT_NEAR(brighter->saturation, 0.5, 1e-12);
    EXPECT_EQ(brighter->alpha, 0.8);
    EXPECT_EQ(adjustBrightness(color, -1)->hsba()->brightness, 0);
    EXPECT_NEAR(adjustBrightness(color, 0.5)->hsba()->brightness, 0.35, 1e-12);
    auto pattern = Color::createWithPatternImage(nullptr);
    // There is no brightness to scale in a pattern, so the same object is returned.
    EXPECT_EQ(adjustBrightness(pattern, 2), pattern);
}

TEST(ColorExtensions, ManagedColorFollowsTheInterfaceStyle)
{
    auto light = Color::create(1, 1, 1, 1);
    auto dark = Color::create(0, 0, 0, 1);
    auto managed = managedColor(light, dark);
    // An unspecified style counts as light.
    EXPECT_EQ(managed->resolvedColor({ UIKit::UserInterfaceStyle::unspecified }), light);
    EXPECT_EQ(managed->resolvedColor({ UIKit::UserInterfaceStyle::light }), light);
    EXPECT_EQ(managed->resolvedColor({ UIKit::UserInterfaceStyle::dark }), dark);
}

TEST(ColorExtensions, NamedAndRandomColors)
{
    EXPECT_EQ(colorComponents(*mayaBlue()), (ColorComponents { 0.45, 0.76, 0.98, 1 }));
    EXPECT_EQ(hexString(*facebookBlue(), true), "ff3b5998");
    EXPECT_NE(mayaBlue(), mayaBlue()); // a new colour on every read
    // Repeated because the colour is drawn at random: saturation, brightness and alpha must hold
    // for each draw.
    for (int i = 0; i < 200; ++i) {
        auto hsba = QVFrameworkCoreLogic::random()->hsba(); // qualified: POSIX has a random() too
        ASSERT_TRUE(hsba);
        EXPECT_NEAR(hsba->saturation, 0.8, 1e-12);
        EXPECT_NEAR(hsba->brightness, 0.9, 1e-12);
        EXPECT_EQ(hsba->alpha, 1);
    }
    EXPECT_EQ(semiTransparentRandom()->hsba()->alpha, 0.5);
    EXPECT_EQ(QVFrameworkCoreLogic::random(0.25)->hsba()->alpha, 0.25);
}

TEST(ColorExtensions, ForceLoadStopsQuietlyWithoutABitmapOrColorSpace)
{
    // Two by two pixels of four bytes each make the 16 bytes.
    auto bitmap
        = std::make_shared<UIKit::Bitmap>(UIKit::Bitmap { 2, 2, "sRGB", std::vector<std::uint8_t>(16, 200) });
    auto image = UIKit::Image::create(bitmap);
    forceLoad(*image);
    // Forcing the load must leave the pixels as they were.
    EXPECT_EQ(image->cgImage()->pixels, std::vector<std::uint8_t>(16, 200));
    forceLoad(*UIKit::Image::create(nullptr));
    // No colour space here, and no pixels at all in the next image; both calls just have to
    // return.
    forceLoad(
        *UIKit::Image::create(std::make_shared<UIKit::Bitmap>(UIKit::Bitmap { 2, 2, std::nullopt, {} })));
    forceLoad(*UIKit::Image::create(std::make_shared<UIKit::Bitmap>(UIKit::Bitmap { 0, 0, "sRGB", {} })));
    // Four bytes per pixel at this width do not fit into size_t, so the call must return without
    // relying on the wrapped size.
    forceLoad(
        *UIKit::Image::create(std::make_shared<UIKit::Bitmap>(UIKit::Bitmap { SIZE_MAX, 1, "sRGB", {} })));
}
