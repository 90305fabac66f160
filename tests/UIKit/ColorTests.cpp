/*
 * Checks colour conversion, the handling of unusual components, and colours that depend on traits.
 * Fixed colours give their components directly, a pattern has none, and a dynamic one asks its
 * provider, using the current traits of the calling thread. Those traits outlive a test unless
 * they are set back.
 */
#include "Platform/UIKit/Drawing/Color.h"
#include "Platform/UIKit/Drawing/Image.h"

#include <cmath>
#include <gtest/gtest.h>
#include <thread>

using namespace UIKit;

TEST(Color, ConvertsBetweenRGBAndHSB)
{
    // Hue is a fraction of the full circle, so 1/3 is green. Greys and black have no hue of their
    // own and read back as 0, which is why their rows hold 0: each row is checked in both
    // directions.
    struct Case {
        Color::HSBA hsba;
        Color::RGBA rgba;
    } cases[] = {
        { { 0, 1, 1, 1 }, { 1, 0, 0, 1 } },
        { { 1.0 / 3, 1, 1, 0.5 }, { 0, 1, 0, 0.5 } },
        { { 2.0 / 3, 1, 0.5, 1 }, { 0, 0, 0.5, 1 } },
        { { 5.0 / 6, 0.5, 1, 1 }, { 1, 0.5, 1, 1 } },
        { { 0, 0, 0.25, 1 }, { 0.25, 0.25, 0.25, 1 } },
        { { 0, 0, 0, 0 }, { 0, 0, 0, 0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hsba.hue);
        auto made
            = Color::createWithHue(c.hsba.hue, c.hsba.saturation, c.hsba.brightness, c.hsba.alpha)->rgba();
        // Components are optional; stopping here keeps the lines below from reading an empty one.
        ASSERT_TRUE(made);
        EXPECT_NEAR(made->red, c.rgba.red, 1e-12);
        EXPECT_NEAR(made->green, c.rgba.green, 1e-12);
        EXPECT_NEAR(made->blue, c.rgba.blue, 1e-12);
        EXPECT_EQ(made->alpha, c.rgba.alpha);
        auto read = Color::create(c.rgba.red, c.rgba.green, c.rgba.blue, c.rgba.alpha)->hsba();
        ASSERT_TRUE(read);
        EXPECT_NEAR(read->hue, c.hsba.hue, 1e-12);
        EXPECT_NEAR(read->saturation, c.hsba.saturation, 1e-12);
        EXPECT_NEAR(read->brightness, c.hsba.brightness, 1e-12);
    }
}

TEST(Color, KeepsExtendedComponentsAndClampsHSBInput)
{
    EXPECT_EQ(Color::create(1.5, -0.5, 0, 1)->rgba(), (Color::RGBA { 1.5, -0.5, 0, 1 }));
    // A hue that is not a number counts as 0, and the 2s are cut to 1, which gives pure red.
    EXPECT_EQ(Color::createWithHue(NAN, 2, 2, 1)->rgba(), (Color::RGBA { 1, 0, 0, 1 }));
}

TEST(Color, PatternColoursHaveNoComponents)
{
    auto pattern = Color::createWithPatternImage(Image::create(nullptr));
    EXPECT_EQ(pattern->rgba(), std::nullopt);
    EXPECT_EQ(pattern->hsba(), std::nullopt);
}

TEST(Color, DynamicColoursResolveForTheCurrentTraitsOfTheThread)
{
    auto light = Color::create(1, 1, 1, 1);
    auto dark = Color::create(0, 0, 0, 1);
    // The provider holds references to both colours, so they must outlive its calls.
    auto dynamic = Color::createDynamic([&](const TraitCollection& traits) {
        return traits.userInterfaceStyle == UserInterfaceStyle::dark ? dark : light;
    });
    EXPECT_TRUE(dynamic->isDynamic());
    // This compares pointers: resolving hands back the provider's own object, and a fixed colour
    // returns itself.
    EXPECT_EQ(dynamic->resolvedColor({ UserInterfaceStyle::dark }), dark);
    EXPECT_EQ(light->resolvedColor({ UserInterfaceStyle::dark }), light);

    TraitCollection::setCurrent({ UserInterfaceStyle::dark });
    EXPECT_EQ(dynamic->rgba(), dark->rgba());
    // A new thread starts with default traits, not with the dark ones set on this thread.
    std::thread([&] { EXPECT_EQ(dynamic->rgba(), light->rgba()); }).join();
    TraitCollection::setCurrent({});
    EXPECT_EQ(dynamic->rgba(), light->rgba());
}
