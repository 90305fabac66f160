/*
 * Checks the colour operations offered for the declarative toolkit's colour type. Colours are
 * built from text, integers or blending, then read back as components, hex text or a UIKit colour.
 * The later tests cover the fallback for unreadable text, the fixed parts of random colours, and
 * dynamic colours that must keep their light and dark variants when converted in either direction.
 */
#include "Platform/SwiftUI/Color.h"
#include "QVFrameworkCoreUI/Declarative/ColorOperations.h"

#include <gtest/gtest.h>

using namespace QVFrameworkCoreUI::DeclarativeColor;
using SwiftUI::Color;
using SwiftUI::ColorScheme;
using SwiftUI::EnvironmentValues;
namespace Logic = QVFrameworkCoreLogic;

namespace {
Color::Resolved in(const Color& color, ColorScheme scheme)
{
    return color.resolve(EnvironmentValues { scheme });
}
UIKit::TraitCollection traits(UIKit::UserInterfaceStyle style)
{
    return { .userInterfaceStyle = style };
}
} // namespace

// The arithmetic is the core-logic functions' (tested there); these cases check that each operation
// reaches them with its arguments and comes back as the toolkit's colour.
TEST(DeclarativeColor, EachOperationBridgesToTheUIKitForm)
{
    // Text puts alpha first while the components put it last: "80FF0000" has alpha 0x80, read back
    // as 128 in the fourth place. Six digits carry no alpha and give 255.
    EXPECT_EQ(uintsColorComponents(colorWithHexColor("#FF0000")), (UIntColorComponents { 255, 0, 0, 255 }));
    EXPECT_EQ(uintsColorComponents(colorWithHexColor("80FF0000")), (UIntColorComponents { 255, 0, 0, 128 }));
    Color green = colorWithUnsignedInt(0xFF00FF00);
    EXPECT_EQ(unsignedInt(green), 0xFF00FF00u);
    // The flag keeps or drops the leading alpha pair, so ff00ff00 becomes 00ff00 without it.
    EXPECT_EQ(hexString(green, true), "ff00ff00");
    EXPECT_EQ(hexString(green, false), "00ff00");
    EXPECT_EQ(colorComponents(colorWithUnsignedIntRed(0, 0, 255, 255)), (ColorComponents { 0, 0, 1, 1 }));

    Color black(0, 0, 0, 1), white(1, 1, 1, 1);
    // Halfway from 0 to 1 is 0.5 in each colour channel. Fractions outside 0 to 1 stop at the
    // nearer end, so -1 gives black and 2 gives white.
    EXPECT_EQ(colorComponents(interpolatedColor(black, white, 0.5)), (ColorComponents { 0.5, 0.5, 0.5, 1 }));
    EXPECT_EQ(uiColor(interpolatedColor(black, white, -1)), uiColor(black)); // the first colour itself
    EXPECT_EQ(uiColor(interpolatedColor(black, white, 2)), uiColor(white));
    Color dim = Color(UIKit::Color::createWithHue(0.5, 0.5, 0.7, 1));
    // From brightness 0.7, an amount of 2 stops at 1, the top of the range. An amount of 0 gives
    // brightness 0, not the unchanged colour.
    EXPECT_DOUBLE_EQ(uiColor(adjustBrightness(dim, 2))->hsba()->brightness, 1);
    EXPECT_DOUBLE_EQ(uiColor(adjustBrightness(dim, 0))->hsba()->brightness, 0);
}

TEST(DeclarativeColor, TheTextFormsFallBack)
{
    // Five digits, nine digits, no text, and six characters with a letter that is not hexadecimal.
    struct Case {
        const char* text;
    } unreadable[] = { { "FF000" }, { "FF00000FF" }, { "" }, { "FF00GG" } };
    for (const auto& c : unreadable) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(colorComponents(colorWithHexColor(c.text)), (ColorComponents { 1, 0, 0.4, 1 }));
        // Four different numbers, so a fallback with swapped channels would not match.
        EXPECT_EQ(colorComponents(colorWithHexColor(c.text, 0.1, 0.2, 0.3, 0.4)),
            (ColorComponents { 0.1, 0.2, 0.3, 0.4 }));
    }
}

TEST(DeclarativeColor, RandomColorsVaryTheHueOnly)
{
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing. The
        // qualified calls keep random apart from the global function of that name that POSIX
        // headers can declare.
        Color (*make)();
        double alpha;
    } cases[] = {
        { "random", [] { return QVFrameworkCoreUI::DeclarativeColor::random(); }, 1 },
        { "semiTransparentRandom", [] { return semiTransparentRandom(); }, 0.5 },
        { "random(withAlpha: 0.25)", [] { return QVFrameworkCoreUI::DeclarativeColor::random(0.25); }, 0.25 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Repeated because a single draw could match the fixed saturation and brightness by
        // chance.
        for (int i = 0; i < 20; ++i) {
            auto hsba = uiColor(c.make())->hsba();
            ASSERT_TRUE(hsba);
            EXPECT_DOUBLE_EQ(hsba->alpha, c.alpha);
            EXPECT_NEAR(hsba->saturation, 0.8, 1e-9);
            EXPECT_NEAR(hsba->brightness, 0.9, 1e-9);
        }
    }
}

TEST(DeclarativeColor, DynamicColorsSurviveBothConversions)
{
    Color light(1, 1, 1, 1), dark(0, 0, 0, 1);
    // The toolkit's colours in, a dynamic UIKit colour underneath, the toolkit's colour out.
    Color managed = managedColor(light, dark);
    EXPECT_EQ(in(managed, ColorScheme::light), (Color::Resolved { 1, 1, 1, 1 }));
    EXPECT_EQ(in(managed, ColorScheme::dark), (Color::Resolved { 0, 0, 0, 1 }));
    auto uikit = uiColor(managed);
    // A colour flattened on the way would resolve to the same value for both styles and fail one
    // of the checks below.
    ASSERT_TRUE(uikit->isDynamic());
    EXPECT_EQ(uikit->resolvedColor(traits(UIKit::UserInterfaceStyle::dark))->rgba(),
        (UIKit::Color::RGBA { 0, 0, 0, 1 }));
    EXPECT_EQ(uikit->resolvedColor(traits(UIKit::UserInterfaceStyle::light))->rgba(),
        (UIKit::Color::RGBA { 1, 1, 1, 1 }));

    // A dynamic UIKit colour made by the core-logic module keeps both variants in the toolkit's colour.
    Color bridged(Logic::managedColor(UIKit::Color::create(1, 0, 0, 1), UIKit::Color::create(0, 0, 1, 1)));
    EXPECT_EQ(in(bridged, ColorScheme::light), (Color::Resolved { 1, 0, 0, 1 }));
    EXPECT_EQ(in(bridged, ColorScheme::dark), (Color::Resolved { 0, 0, 1, 1 }));
    // Components are read for the current traits, as the UIKit query reads them.
    UIKit::TraitCollection saved = UIKit::TraitCollection::current();
    // The current traits are state outside this test, so the saved value is put back before the
    // last check. That check expects the light variant, red, and so relies on the saved style not
    // being dark.
    UIKit::TraitCollection::setCurrent(traits(UIKit::UserInterfaceStyle::dark));
    EXPECT_EQ(hexString(bridged, false), "0000ff");
    UIKit::TraitCollection::setCurrent(saved);
    EXPECT_EQ(hexString(bridged, false), "ff0000");
}
