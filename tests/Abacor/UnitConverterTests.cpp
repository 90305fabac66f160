// The host's unit converter: numbers and texts (fraction digits, separator, rounding, no grouping).
#include "Abacor/Tools/UnitConverter.h"
#include "Platform/Foundation/Text/Locale.h"
#include "Platform/Foundation/Units/Units.h"
#include "Platform/Testing/ScopedLocale.h"

#include <gtest/gtest.h>

using Abacor::UnitConverter;
using Foundation::UnitLength;
using Foundation::UnitMass;
using Foundation::UnitTemperature;

namespace {

// GoogleTest makes a new fixture for each test, so each one starts in en_US, whatever locale an
// earlier test set.
class UnitConverterTests : public testing::Test {
private:
    Testing::ScopedLocale m_locale { "en_US" };
};

} // namespace

TEST_F(UnitConverterTests, ConvertsNumbers)
{
    EXPECT_DOUBLE_EQ(UnitConverter::convert(1.0, UnitLength::kilometers(), UnitLength::meters()), 1000.0);
    // 0 °C is 32 °F. The conversion adds an offset in floating point, so a tiny error is allowed.
    EXPECT_NEAR(
        UnitConverter::convert(0.0, UnitTemperature::celsius(), UnitTemperature::fahrenheit()), 32.0, 1e-9);
    // Converting to the same unit must give back the exact value; a detour through a base unit
    // could change the last bits.
    EXPECT_EQ(UnitConverter::convert(1.2345, UnitLength::meters(), UnitLength::meters()), 1.2345);
    EXPECT_EQ(UnitConverter::convert(-7.25, UnitMass::ounces(), UnitMass::ounces()), -7.25);
}

TEST_F(UnitConverterTests, WritesTexts)
{
    struct Case {
        double value;
        std::int64_t digits;
        const char* separator;
        const char* expected;
    };
    // The digits are a maximum: 12.0 with three digits is "12", without trailing zeros. Ties go to
    // the even digit, so 1.5 and 2.5 both give "2", and -3.75 with one digit gives -3.8, written
    // with the separator as "-3'8".
    const Case cases[] = {
        { 1.2345, 2, ",", "1,23" },
        { 1.2345, 0, ",", "1" },
        { 1.5, 0, ".", "2" }, // halves to even
        { 2.5, 0, ".", "2" },
        { 1234567.5, 1, ".", "1234567.5" }, // no grouping
        { -3.75, 1, "'", "-3'8" },
        { 12.0, 3, ",", "12" },
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.expected);
        EXPECT_EQ(UnitConverter::convert(
                      each.value, UnitLength::meters(), UnitLength::meters(), each.digits, each.separator),
            each.expected);
    }
    EXPECT_EQ(UnitConverter::convert(1.0, UnitLength::kilometers(), UnitLength::meters(), 2, ","), "1000");
    EXPECT_EQ(
        UnitConverter::convert(0.0, UnitTemperature::celsius(), UnitTemperature::fahrenheit(), 2, "."), "32");
}

TEST_F(UnitConverterTests, OneTextLeavesNoSettingForTheNext)
{
    EXPECT_EQ(UnitConverter::convert(1.25, UnitLength::meters(), UnitLength::meters(), 2, ","), "1,25");
    // Differs from the call before in both digits and separator, so a setting kept from it would
    // show. 1.25 is a tie and rounds to the even 1.2.
    EXPECT_EQ(UnitConverter::convert(1.25, UnitLength::meters(), UnitLength::meters(), 1, "."), "1.2");
    // German writes a decimal comma and groups thousands; the separator passed in must still win,
    // and no grouping may appear.
    Testing::ScopedLocale::set("de_DE");
    EXPECT_EQ(UnitConverter::convert(1234.5, UnitLength::meters(), UnitLength::meters(), 1, "."), "1234.5");
}
