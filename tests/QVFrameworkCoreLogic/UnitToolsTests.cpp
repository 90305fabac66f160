/*
 * Pins down the conversion and formatting of speeds, distances, temperatures, pressures and
 * coordinates, down to exact texts. Conversions take a value, a source unit and a target unit; the
 * format functions add rounding, the locale's decimal sign and a unit text. Unit texts are looked
 * up once per process and then kept, so the test with translated tables runs in a child process
 * while the others see the bare keys. The fixture sets the locale before each test, because the
 * formatted numbers depend on it.
 */
#include "Platform/Foundation/Files/Bundle.h"
#include "Platform/Foundation/Runtime/RuntimeClass.h"
#include "Platform/Foundation/Text/Locale.h"
#include "Platform/Testing/ScopedLocale.h"
#include "QVFrameworkCoreLogic/Localization/ModuleBundle.h"
#include "QVFrameworkCoreLogic/Units/UnitTools.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <thread>
#include <vector>

using QVFrameworkCoreLogic::UnitTools;
using QVFrameworkCoreLogic::UnitToolsDistanceUnit;
using QVFrameworkCoreLogic::UnitToolsPressureUnit;
using QVFrameworkCoreLogic::UnitToolsSpeedUnit;
using QVFrameworkCoreLogic::UnitToolsTemperatureUnit;
using Distance = UnitToolsDistanceUnit;
using Pressure = UnitToolsPressureUnit;
using Speed = UnitToolsSpeedUnit;
using Temperature = UnitToolsTemperatureUnit;

namespace {

// Units that name no case, as the run-time interface can pass them.
constexpr auto kNoSpeed = static_cast<Speed>(4);
// Negative, unlike the other three, so that a raw value below zero is tried as well.
constexpr auto kNoDistance = static_cast<Distance>(-1);
constexpr auto kNoTemperature = static_cast<Temperature>(3);
constexpr auto kNoPressure = static_cast<Pressure>(2);

// This process has no translations of the unit texts (no main bundle tables; the module's
// temperature table says what the keys say), so every unit text is its key.
class UnitToolsTests : public testing::Test {
private:
    // Built anew for each test, so one that switches the locale with ScopedLocale::set does not
    // change where the next one starts.
    Testing::ScopedLocale m_locale { "en_US" };
};

} // namespace

TEST_F(UnitToolsTests, BeaufortNumbersAndMilesPerHour)
{
    // Each number begins at a whole speed in miles per hour and nothing is rounded up to it: 30.9
    // is still 6, and 31 is 7.
    EXPECT_EQ(UnitTools::convertToBeaufort(30.9f), 6);
    EXPECT_EQ(UnitTools::convertToBeaufort(31), 7);
    EXPECT_EQ(UnitTools::convertToBeaufort(0), 0);
    EXPECT_EQ(UnitTools::convertToBeaufort(0.99f), 0);
    EXPECT_EQ(UnitTools::convertToBeaufort(1), 1);
    EXPECT_EQ(UnitTools::convertToBeaufort(73.9f), 11);
    EXPECT_EQ(UnitTools::convertToBeaufort(74), 12);
    // The top number has no upper limit.
    EXPECT_EQ(UnitTools::convertToBeaufort(500), 12);

    // The way back gives one speed for each number, not always the lowest: 7 begins at 31 but
    // gives 33.
    EXPECT_EQ(UnitTools::convertToMilesPerHour(7), 33);
    EXPECT_EQ(UnitTools::convertToMilesPerHour(1), 1);
    EXPECT_EQ(UnitTools::convertToMilesPerHour(12), 74);
    // 0 is in this list because its speed is 0, the same answer as for numbers off the scale. The
    // two extremes guard against using the number as an index before its range is checked.
    for (std::int64_t outside : { std::int64_t(0), std::int64_t(13), std::int64_t(-1), INT64_MIN, INT64_MAX })
        EXPECT_EQ(UnitTools::convertToMilesPerHour(outside), 0) << outside;

    // Every Beaufort number survives the trip through miles per hour.
    for (std::int64_t beaufort = 0; beaufort <= 12; ++beaufort)
        EXPECT_EQ(UnitTools::convertToBeaufort(UnitTools::convertToMilesPerHour(beaufort)), beaufort);
}

TEST_F(UnitToolsTests, ABeaufortSourceTakesTheWholePartOfItsValue)
{
    // The fraction is cut off, not rounded: 7.8 counts as 7 and gives 33 miles per hour. In the
    // same way 12.99 stays on the scale as 12.
    EXPECT_EQ(UnitTools::convertSpeed(7.8f, Speed::beaufort, Speed::milesPerHour), 33);
    EXPECT_EQ(UnitTools::convertSpeed(12.99f, Speed::beaufort, Speed::milesPerHour), 74);
    EXPECT_EQ(UnitTools::convertSpeed(0.9f, Speed::beaufort, Speed::milesPerHour), 0);
    // Off the scale on either side the result is 0, not the nearest end.
    EXPECT_EQ(UnitTools::convertSpeed(13, Speed::beaufort, Speed::milesPerHour), 0);
    EXPECT_EQ(UnitTools::convertSpeed(-3, Speed::beaufort, Speed::milesPerHour), 0);
    EXPECT_EQ(UnitTools::convertSpeed(5, Speed::beaufort, Speed::beaufort), 5);
    // The Beaufort number is first turned into miles per hour, 33 for 7, and that speed is then
    // converted.
    EXPECT_FLOAT_EQ(UnitTools::convertSpeed(7, Speed::beaufort, Speed::kilometersPerHour), 33 * 1.609344f);
}

TEST_F(UnitToolsTests, ConversionsAgreeWithKnownValues)
{
    // The conversions run while the table is built, so the name is what identifies a failing row.
    // The tolerance is absolute, and 0 demands exactly the expected float.
    struct Case {
        const char* name;
        float converted;
        float expected;
        float tolerance;
    };
    // The Beaufort rows go through miles per hour: 40 km/h is about 24.9, which is 5, and 50 km/h
    // is about 31.07, just past the start of 7. One mile is pinned at 5279.9985 feet with no
    // tolerance, so even a small change of the factors shows. The inch row gives 63360 * 1.5828e-5
    // = 1.00286 miles, or 1.61395 km, where an exact factor would give 1.60934.
    const Case cases[] = {
        { "100 km/h in mph", UnitTools::convertSpeed(100, Speed::kilometersPerHour, Speed::milesPerHour),
            62.13712f, 1e-4f },
        { "10 kn in km/h", UnitTools::convertSpeed(10, Speed::knots, Speed::kilometersPerHour), 18.52f,
            1e-3f },
        { "20 mph in kn", UnitTools::convertSpeed(20, Speed::milesPerHour, Speed::knots), 17.379525f, 1e-4f },
        { "40 km/h in Beaufort", UnitTools::convertSpeed(40, Speed::kilometersPerHour, Speed::beaufort), 5,
            0 },
        { "50 km/h in Beaufort", UnitTools::convertSpeed(50, Speed::kilometersPerHour, Speed::beaufort), 7,
            0 },
        { "1 mile in feet", UnitTools::convertDistance(1, Distance::miles, Distance::feet), 5279.9985f, 0 },
        { "1 mile in inches", UnitTools::convertDistance(1, Distance::miles, Distance::inches), 63360, 0 },
        { "1 nm in km", UnitTools::convertDistance(1, Distance::nauticalMiles, Distance::kilometers), 1.852f,
            1e-4f },
        { "5280 ft in miles", UnitTools::convertDistance(5280, Distance::feet, Distance::miles), 1, 1e-4f },
        // Inches to miles uses the factor 1.5828e-5 of older builds, a little above 1/63360.
        { "63360 in in km", UnitTools::convertDistance(63360, Distance::inches, Distance::kilometers),
            1.61395f, 1e-4f },
        { "42 km in km", UnitTools::convertDistance(42, Distance::kilometers, Distance::kilometers), 42,
            1e-4f },
        { "0 °C in °F", UnitTools::convertTemperature(0, Temperature::celsius, Temperature::fahrenheit), 32,
            0 },
        { "100 °C in °F", UnitTools::convertTemperature(100, Temperature::celsius, Temperature::fahrenheit),
            212, 0 },
        { "0 K in °F", UnitTools::convertTemperature(0, Temperature::kelvin, Temperature::fahrenheit),
            -459.67f, 0 },
        { "212 °F in °C", UnitTools::convertTemperature(212, Temperature::fahrenheit, Temperature::celsius),
            100, 1e-4f },
        { "0 °C in K", UnitTools::convertTemperature(0, Temperature::celsius, Temperature::kelvin), 273.15f,
            1e-3f },
        { "1013.25 mbar in inHg",
            UnitTools::convertPressure(1013.25f, Pressure::millibar, Pressure::inchesOfMercury), 29.921f,
            1e-3f },
        { "29.92 inHg in mbar",
            UnitTools::convertPressure(29.92f, Pressure::inchesOfMercury, Pressure::millibar), 1013.2f,
            0.1f },
    };
    for (const auto& c : cases)
        EXPECT_NEAR(c.converted, c.expected, c.tolerance) << c.name;
}

TEST_F(UnitToolsTests, AUnitThatNamesNoCaseConvertsToZero)
{
    // An unknown unit is tried as source and as target in turn. The input is 10 so that merely
    // passing the value through would not look like the expected 0.
    EXPECT_EQ(UnitTools::convertSpeed(10, kNoSpeed, Speed::knots), 0);
    EXPECT_EQ(UnitTools::convertSpeed(10, Speed::knots, kNoSpeed), 0);
    EXPECT_EQ(UnitTools::convertDistance(10, kNoDistance, Distance::miles), 0);
    EXPECT_EQ(UnitTools::convertDistance(10, Distance::miles, kNoDistance), 0);
    // The result itself is 0: no offset is added for the kelvin target, which would make it
    // 273.15.
    EXPECT_EQ(UnitTools::convertTemperature(10, kNoTemperature, Temperature::kelvin), 0);
    EXPECT_EQ(UnitTools::convertTemperature(10, Temperature::kelvin, kNoTemperature), 0);
    EXPECT_EQ(UnitTools::convertPressure(10, kNoPressure, Pressure::millibar), 0);
    EXPECT_EQ(UnitTools::convertPressure(10, Pressure::millibar, kNoPressure), 0);
}

TEST_F(UnitToolsTests, FormattedValuesCarryTheirUnitsAndDefaultDecimals)
{
    // The text is owned by the row, because the format functions return strings by value.
    struct Case {
        std::string text;
        const char* expected;
    };
    // Without a count the decimals depend on the target unit: none for feet, millibars and
    // Beaufort, two for inches of mercury, one for the rest. A given count overrides this, even
    // for Beaufort. Rounding hides the small error of the factors, so one mile reads 5280 ft. The
    // unit text "m" means miles here: one kilometer is 0.6 m.
    const Case cases[] = {
        { UnitTools::formatSpeed(10, Speed::knots, Speed::knots), "10.0 kn" },
        { UnitTools::formatSpeed(100, Speed::kilometersPerHour, Speed::milesPerHour), "62.1 mph" },
        { UnitTools::formatSpeed(62.13712f, Speed::milesPerHour, Speed::kilometersPerHour), "100.0 km/h" },
        // Beaufort: the bare number, no decimals.
        { UnitTools::formatSpeed(50, Speed::kilometersPerHour, Speed::beaufort), "7" },
        { UnitTools::formatSpeed(50, Speed::kilometersPerHour, Speed::beaufort, 2), "7.00" },
        { UnitTools::formatDistance(1, Distance::miles, Distance::feet), "5280 ft" },
        { UnitTools::formatDistance(1, Distance::miles, Distance::kilometers), "1.6 km" },
        { UnitTools::formatDistance(1, Distance::kilometers, Distance::miles), "0.6 m" },
        { UnitTools::formatDistance(2, Distance::feet, Distance::inches), "24.0 in" },
        { UnitTools::formatDistance(10, Distance::kilometers, Distance::nauticalMiles), "5.4 nm" },
        { UnitTools::formatTemperature(21.5f, Temperature::celsius, Temperature::celsius), "21.5 \u00B0C" },
        { UnitTools::formatTemperature(21.5f, Temperature::celsius, Temperature::fahrenheit),
            "70.7 \u00B0F" },
        { UnitTools::formatTemperature(0, Temperature::celsius, Temperature::kelvin), "273.2 K" },
        { UnitTools::formatPressure(1013.25f, Pressure::millibar, Pressure::inchesOfMercury), "29.92 inHg" },
        { UnitTools::formatPressure(29.92f, Pressure::inchesOfMercury, Pressure::millibar), "1013 mbar" },
        { UnitTools::formatPressure(1013.25f, Pressure::millibar, Pressure::millibar), "1013 mbar" },
        // A source that names no case writes 0 with the target's unit; a target that names none, nothing.
        { UnitTools::formatSpeed(10, kNoSpeed, Speed::milesPerHour), "0.0 mph" },
        { UnitTools::formatPressure(10, kNoPressure, Pressure::millibar), "0 mbar" },
        { UnitTools::formatSpeed(10, Speed::knots, kNoSpeed), "" },
        { UnitTools::formatDistance(10, Distance::miles, kNoDistance, 3), "" },
        { UnitTools::formatTemperature(10, Temperature::celsius, kNoTemperature), "" },
        { UnitTools::formatPressure(10, Pressure::millibar, kNoPressure), "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.text, c.expected);
}

TEST_F(UnitToolsTests, NumbersFollowTheLocaleWithoutGroupingAndRoundHalvesAwayFromZero)
{
    // Source and target are both Celsius in this test, so the value is not shifted and only the
    // number format varies.
    struct Case {
        const char* locale;
        float value;
        std::int64_t decimals;
        const char* expected;
    };
    // The halves 21.5, 22.5, 0.25 and 1234.25 are exact in binary, so these rows test true ties
    // rather than floats that fall just beside one. Five-digit values show that no thousands
    // separator is written in any of the locales used with them. Swedish writes the minus as
    // U+2212, not as a hyphen.
    const Case cases[] = {
        { "en_US", 21.5f, 1, "21.5 \u00B0C" },
        { "en_US", 21.5f, 0, "22 \u00B0C" },
        { "en_US", -21.5f, 0, "-22 \u00B0C" },
        { "en_US", 22.5f, 0, "23 \u00B0C" }, // half up, not to even
        { "en_US", 0.25f, 1, "0.3 \u00B0C" },
        { "en_US", -0.25f, 1, "-0.3 \u00B0C" },
        { "en_US", 0.04f, 1, "0.0 \u00B0C" },
        { "en_US", 21.5f, 3, "21.500 \u00B0C" },
        { "en_US", 12345.5f, 1, "12345.5 \u00B0C" },
        { "en_US", 21.5f, -4, "22 \u00B0C" }, // a negative count is 0
        { "de_DE", 21.5f, 1, "21,5 \u00B0C" },
        { "de_DE", 12345.5f, 2, "12345,50 \u00B0C" },
        { "fr_FR", 1234.25f, 1, "1234,3 \u00B0C" },
        { "de_CH", 1234.25f, 1, "1234.3 \u00B0C" },
        { "sv_SE", -5.5f, 1, "\u22125,5 \u00B0C" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(
            std::string(c.locale) + " " + std::to_string(c.value) + " " + std::to_string(c.decimals));
        // Must come before the formatting call below, which reads the locale in force at that
        // moment.
        Testing::ScopedLocale::set(c.locale);
        EXPECT_EQ(
            UnitTools::formatTemperature(c.value, Temperature::celsius, Temperature::celsius, c.decimals),
            c.expected);
    }
}

TEST_F(UnitToolsTests, DecimalCountsAreClampedTo999)
{
    // 1 is exact in binary, so every decimal is a zero and the text can be built by repetition.
    // Counts of 1000 and INT64_MAX must give this same text.
    std::string expected = "1." + std::string(999, '0') + " mbar";
    EXPECT_EQ(UnitTools::formatPressure(1, Pressure::millibar, Pressure::millibar, 999), expected);
    EXPECT_EQ(UnitTools::formatPressure(1, Pressure::millibar, Pressure::millibar, 1000), expected);
    EXPECT_EQ(UnitTools::formatPressure(1, Pressure::millibar, Pressure::millibar, INT64_MAX), expected);
    // Negative counts are raised to 0, and then the decimal point goes too.
    EXPECT_EQ(UnitTools::formatPressure(1, Pressure::millibar, Pressure::millibar, INT64_MIN), "1 mbar");

    // The same limits hold for the seconds of a coordinate. 45.5 degrees is exactly 45 degrees and
    // 30 minutes, which leaves zeros in all 999 places.
    std::string latitude = UnitTools::formatLatitudeFrom(45.5f, 5000);
    EXPECT_EQ(latitude, "45\u00B0 30' 0." + std::string(999, '0') + "'' N");
    EXPECT_EQ(UnitTools::formatLongitudeFrom(45.5f, -1), "45\u00B0 30' 0'' E");
}

TEST_F(UnitToolsTests, LatitudesAndLongitudesInDegreesMinutesAndSeconds)
{
    struct Case {
        std::string text;
        const char* expected;
    };
    // For 48.8566 the fraction times 60 gives 51.396 minutes, and 0.396 times 60 gives about 23.8
    // seconds. With three decimals 23.766 appears instead of 23.760, because the nearest float
    // lies slightly above 48.8566. The sign only chooses the letter, and negative zero still
    // counts as north. A carry example: 0.51666389 degrees is 30 minutes and 59.99 seconds, which
    // rounds to 60.0 and so becomes 31 minutes and 0.0 seconds.
    const Case cases[] = {
        { UnitTools::formatLatitudeFrom(48.8566f), "48\u00B0 51' 23.8'' N" },
        { UnitTools::formatLatitudeFrom(48.8566f, 1), "48\u00B0 51' 23.8'' N" },
        { UnitTools::formatLatitudeFrom(-48.8566f), "48\u00B0 51' 23.8'' S" },
        { UnitTools::formatLatitudeFrom(48.8566f, 0), "48\u00B0 51' 24'' N" },
        { UnitTools::formatLatitudeFrom(48.8566f, 3), "48\u00B0 51' 23.766'' N" },
        { UnitTools::formatLatitudeFrom(-33.8688f, 2), "33\u00B0 52' 7.68'' S" },
        { UnitTools::formatLongitudeFrom(2.3522f), "2\u00B0 21' 7.9'' E" },
        { UnitTools::formatLongitudeFrom(-2.3522f), "2\u00B0 21' 7.9'' W" },
        { UnitTools::formatLongitudeFrom(151.2093f), "151\u00B0 12' 33.5'' E" },
        { UnitTools::formatLongitudeFrom(179.99999f, 2), "179\u00B0 59' 59.95'' E" },
        // Seconds that round to 60 carry into the minutes, and 60 minutes into the degrees.
        { UnitTools::formatLatitudeFrom(0.51666389f), "0\u00B0 31' 0.0'' N" },
        { UnitTools::formatLatitudeFrom(10.99999f), "11\u00B0 0' 0.0'' N" },
        { UnitTools::formatLongitudeFrom(-10.99999f), "11\u00B0 0' 0.0'' W" },
        { UnitTools::formatLatitudeFrom(0), "0\u00B0 0' 0.0'' N" },
        { UnitTools::formatLatitudeFrom(-0.0f), "0\u00B0 0' 0.0'' N" },
        { UnitTools::formatLatitudeFrom(90), "90\u00B0 0' 0.0'' N" },
        { UnitTools::formatLongitudeFrom(45.5f, 0), "45\u00B0 30' 0'' E" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.text, c.expected);
}

TEST_F(UnitToolsTests, SecondsAreWrittenWithAPointInEveryLocale)
{
    // German writes a decimal comma in the temperature texts, yet the seconds must keep their
    // point.
    Testing::ScopedLocale::set("de_DE");
    EXPECT_EQ(UnitTools::formatLatitudeFrom(48.8566f), "48\u00B0 51' 23.8'' N");
}

TEST_F(UnitToolsTests, TemperatureUnitTexts)
{
    // Kelvin has a single text, so the flag that chooses between the short and the full form makes
    // no difference to it.
    EXPECT_EQ(UnitTools::temperatureUnitString(Temperature::kelvin, true), "K");
    EXPECT_EQ(UnitTools::temperatureUnitString(Temperature::kelvin, false), "K");
    EXPECT_EQ(UnitTools::temperatureUnitString(Temperature::celsius, true), "C");
    EXPECT_EQ(UnitTools::temperatureUnitString(Temperature::celsius, false), "Celsius");
    EXPECT_EQ(UnitTools::temperatureUnitString(Temperature::fahrenheit, true), "F");
    EXPECT_EQ(UnitTools::temperatureUnitString(Temperature::fahrenheit, false), "Fahrenheit");
    // An unknown unit gives an empty text, which matches the empty result of the format functions
    // for such a target.
    EXPECT_EQ(UnitTools::temperatureUnitString(kNoTemperature, true), "");
}

namespace {

// One unit text and where it belongs. The table of these drives both the test with translations
// and the one without, so a new text needs only a row there.
struct UnitText {
    // Used in failure messages only.
    const char* property;
    // The accessor returns a reference to a kept string, not a fresh copy.
    const std::string& (*read)();
    // Both the key of the lookup and the text shown when no translation is found.
    const char* key;
    // True for the module's "units.temperature" table, false for the main bundle's "Localizable"
    // table.
    bool inModuleBundle;
};

// Kelvin is the one temperature text that comes from the main bundle; the Celsius and Fahrenheit
// texts come from the module.
const UnitText kUnitTexts[] = {
    { "milesPerHour", &UnitTools::LocalizedUnit::milesPerHour, "mph", false },
    { "kilometersPerHour", &UnitTools::LocalizedUnit::kilometersPerHour, "km/h", false },
    { "knots", &UnitTools::LocalizedUnit::knots, "kn", false },
    { "miles", &UnitTools::LocalizedUnit::miles, "m", false },
    { "kilometers", &UnitTools::LocalizedUnit::kilometers, "km", false },
    { "feet", &UnitTools::LocalizedUnit::feet, "ft", false },
    { "inches", &UnitTools::LocalizedUnit::inches, "in", false },
    { "nauticalMiles", &UnitTools::LocalizedUnit::nauticalMiles, "nm", false },
    { "inchesOfMercury", &UnitTools::LocalizedUnit::inchesOfMercury, "inHg", false },
    { "millibar", &UnitTools::LocalizedUnit::millibar, "mbar", false },
    { "celsius", &UnitTools::LocalizedUnit::celsius, "C", true },
    { "celsiusFull", &UnitTools::LocalizedUnit::celsiusFull, "Celsius", true },
    { "fahrenheit", &UnitTools::LocalizedUnit::fahrenheit, "F", true },
    { "fahrenheitFull", &UnitTools::LocalizedUnit::fahrenheitFull, "Fahrenheit", true },
    { "kelvin", &UnitTools::LocalizedUnit::kelvin, "K", false },
};

// Runs in a fresh process (the texts are looked up once per process): translates every key in the
// bundle and table it belongs to, reads each text, then changes the tables and reads again.
[[noreturn]] void checkTranslatedUnitTexts()
{
    // Right translations are split by owner, while the third map holds every key with a wrong text
    // for the tables that must not be asked.
    std::map<std::string, std::string> host;
    std::map<std::string, std::string> module;
    std::map<std::string, std::string> wrong;
    for (const auto& text : kUnitTexts) {
        (text.inModuleBundle ? module : host)[text.key] = std::string("~") + text.key;
        wrong[text.key] = "wrong table";
    }
    // Each text has one bundle and one table: the same keys elsewhere must not answer.
    auto mainBundle = Foundation::Bundle::create("com.example.host");
    // Both bundles carry both table names, so a lookup with the right bundle but the wrong table
    // reads "wrong table" instead of falling back to the key.
    mainBundle->setStrings("en", "Localizable", host);
    mainBundle->setStrings("en", "units.temperature", wrong);
    Foundation::Bundle::setMain(mainBundle);
    auto moduleBundle = Foundation::Bundle::create(std::string(QVFrameworkCoreLogic::moduleBundleIdentifier));
    moduleBundle->setStrings("en", "units.temperature", module);
    moduleBundle->setStrings("en", "Localizable", wrong);
    // Both bundles must be in place before the first read below, since whatever that read finds is
    // kept.
    Foundation::Bundle::registerBundle(moduleBundle);

    // Mismatches are counted and printed instead of asserted, because this runs in a child process
    // that reports back through its exit code and its error output.
    int failures = 0;
    for (const auto& text : kUnitTexts) {
        std::string expected = std::string("~") + text.key;
        if (text.read() != expected) {
            std::fprintf(
                stderr, "%s: %s instead of %s\n", text.property, text.read().c_str(), expected.c_str());
            ++failures;
        }
    }
    // Kept for the process: new tables change nothing.
    mainBundle->setStrings("en", "Localizable", {});
    // With the tables emptied, a second lookup would lose the "~" and return the bare key, which
    // the next loop would notice.
    moduleBundle->setStrings("en", "units.temperature", {});
    for (const auto& text : kUnitTexts) {
        if (text.read() != std::string("~") + text.key) {
            std::fprintf(stderr, "%s looked up again\n", text.property);
            ++failures;
        }
    }
    // The format functions must use the same kept texts: the degree sign is added outside the
    // translation, so the "~" stands between it and the C.
    if (UnitTools::formatTemperature(21.5f, Temperature::celsius, Temperature::celsius) != "21.5 \u00B0~C")
        ++failures;
    std::fflush(stderr);
    // Ends the child at once, without running exit handlers or static destructors; that is why the
    // error output is flushed first.
    std::_Exit(failures == 0 ? 0 : 1);
}

} // namespace

TEST_F(UnitToolsTests, EachUnitTextComesFromItsBundleAndTableOnce)
{
    // The child must exit with 0 and also print nothing, as "^$" matches only empty error output.
    // A mismatch therefore fails the test and shows its message.
    EXPECT_EXIT(checkTranslatedUnitTexts(), testing::ExitedWithCode(0), "^$");
}

TEST_F(UnitToolsTests, AMissingTranslationGivesTheKey)
{
    // No tables are set up in this process, so each accessor falls back to its key.
    for (const auto& text : kUnitTexts)
        EXPECT_EQ(text.read(), text.key) << text.property;
}

TEST_F(UnitToolsTests, ConcurrentCallersShareTheTextsAndGetTheSameResults)
{
    std::vector<std::thread> threads;
    // Sized before the threads start and never resized, so each thread can write its own element
    // without a lock.
    std::vector<std::string> results(8);
    for (std::size_t i = 0; i < results.size(); ++i) {
        // The index is captured by value, since the loop goes on changing it while the thread
        // runs.
        threads.emplace_back([&results, i] {
            std::string text;
            // Repeated rounds make it likelier that the threads overlap, both in the first lookup
            // of the texts and in later reads.
            for (int round = 0; round < 20; ++round) {
                text = UnitTools::formatSpeed(100, Speed::kilometersPerHour, Speed::milesPerHour) + "|"
                    + UnitTools::formatTemperature(21.5f, Temperature::celsius, Temperature::kelvin, 2) + "|"
                    + UnitTools::formatLatitudeFrom(48.8566f) + "|"
                    + UnitTools::temperatureUnitString(Temperature::fahrenheit, false);
            }
            results[i] = text;
        });
    }
    // The results may be read only after every thread has been joined.
    for (auto& thread : threads)
        thread.join();
    // The second part is 21.5 + 273.15 with two decimals asked for; the unit name is the bare key.
    for (const auto& result : results)
        EXPECT_EQ(result, "62.1 mph|294.65 K|48\u00B0 51' 23.8'' N|Fahrenheit");
}

TEST_F(UnitToolsTests, UnitToolsHasItsRunTimeName)
{
    // The run-time name carries the module's name in front of the class name.
    auto runtimeClass = Foundation::classFromString("QVFrameworkCoreLogic.UnitTools");
    ASSERT_TRUE(runtimeClass);
    // createInstance gives a pointer to a more general type, so the cast proves that the name
    // leads to this very class.
    EXPECT_TRUE(std::dynamic_pointer_cast<UnitTools>(runtimeClass->createInstance()));
}
