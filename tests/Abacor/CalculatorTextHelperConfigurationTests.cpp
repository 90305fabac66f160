/*
 * Checks how a text configuration chooses its separators. The decimal separator is taken from the
 * locale when the object is made and can be set later; the grouping separator is worked out at
 * each read from the current locale and gives way if it would equal the decimal one. The order of
 * setting the locale and making the configuration therefore matters in these tests.
 */
#include "Abacor/Text/CalculatorTextHelperConfiguration.h"
#include "Platform/Foundation/Runtime/RuntimeClass.h"
#include "Platform/Foundation/Text/Locale.h"
#include "Platform/Testing/ScopedLocale.h"

#include <gtest/gtest.h>

using Abacor::CalculatorTextHelperConfiguration;

namespace {

// A new fixture is built for each test, so each one starts in en_US whatever locale the test
// before it had set.
class CalculatorTextHelperConfigurationTests : public testing::Test {
private:
    Testing::ScopedLocale m_locale { "en_US" };
};

} // namespace

TEST_F(CalculatorTextHelperConfigurationTests, StartsWithTheLocalesSeparatorAndNoFractionDigitLimits)
{
    struct Case {
        const char* locale;
        const char* decimalSeparator;
        const char* groupingSeparator;
    };
    // French groups with a narrow no-break space and Swiss German with a right single quotation
    // mark, not with an ordinary space or apostrophe.
    const Case cases[] = {
        { "en_US", ".", "," },
        { "de_DE", ",", "." },
        { "fr_FR", ",", "\u202f" },
        { "de_CH", ".", "\u2019" },
        { "en_IN", ".", "," },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        // This must come before create, which takes the decimal separator from the current locale.
        Testing::ScopedLocale::set(c.locale);
        auto configuration = CalculatorTextHelperConfiguration::create();
        EXPECT_EQ(configuration->decimalSeparator(), c.decimalSeparator);
        EXPECT_EQ(configuration->groupingSeparator(), c.groupingSeparator);
        EXPECT_EQ(configuration->minimumFractionDigits(), 0);
        EXPECT_EQ(configuration->maximumFractionDigits(), INT64_MAX);
    }
}

TEST_F(CalculatorTextHelperConfigurationTests, TheGroupingSeparatorNeverEqualsTheDecimalSeparator)
{
    struct Case {
        const char* locale;
        const char* decimalSeparator;
        const char* groupingSeparator;
    };
    // A clash falls back to the point, or to the comma when the point is itself the decimal
    // separator. So de_CH with its own quotation mark configured gives the point.
    const Case cases[] = {
        { "en_US", ".", "," }, // differs from the locale's: the locale's stands
        { "en_US", ",", "." }, // the locale's grouping separator is configured: "." instead
        { "de_DE", ".", "," }, // and with "." configured, ","
        { "de_DE", ",", "." },
        { "de_CH", "\u2019", "." },
        { "en_US", "·", "," },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.decimalSeparator);
        Testing::ScopedLocale::set(c.locale);
        CalculatorTextHelperConfiguration configuration;
        configuration.setDecimalSeparator(c.decimalSeparator);
        EXPECT_EQ(configuration.groupingSeparator(), c.groupingSeparator);
    }
}

TEST_F(CalculatorTextHelperConfigurationTests, TheGroupingSeparatorFollowsTheLocaleAtEveryRead)
{
    Testing::ScopedLocale::set("en_US");
    CalculatorTextHelperConfiguration configuration;
    Testing::ScopedLocale::set("de_CH");
    // The point would be right in either locale, so it is the grouping separator that shows the
    // switch.
    EXPECT_EQ(configuration.decimalSeparator(), ".");
    EXPECT_EQ(configuration.groupingSeparator(), "\u2019");
    // The configuration keeps the point it took under en_US and does not pick up the comma of
    // de_DE.
    Testing::ScopedLocale::set("de_DE");
    EXPECT_EQ(configuration.groupingSeparator(), ","); // the locale's "." is the decimal separator here
}

TEST_F(CalculatorTextHelperConfigurationTests, IsReachableByItsRunTimeName)
{
    // The run-time name has a prefix that the C++ class name lacks. The cast below gives null if
    // the name leads to another class.
    auto found = Foundation::classFromString("QVCalculatorTextHelperConfiguration");
    ASSERT_TRUE(found);
    EXPECT_TRUE(std::dynamic_pointer_cast<CalculatorTextHelperConfiguration>(found->createInstance()));
}
