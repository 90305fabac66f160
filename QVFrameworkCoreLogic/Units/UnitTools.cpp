/*
 * Converts speeds, distances, temperatures and pressures between units and turns them, along with
 * coordinates, into text. Each conversion passes through one middle unit: miles per hour, miles,
 * Fahrenheit or millibar. A helper brings the value to it and the public method's switch takes it
 * on to the target. The measurement formatters convert first, write the number in the locale's
 * form and append a localized unit, while coordinates are written the same way in every locale. A
 * raw enum value that names no case makes a conversion return 0.
 */
#include "QVFrameworkCoreLogic/Units/UnitTools.h"

#include "Platform/Foundation/Runtime/RuntimeClass.h"
#include "Platform/Foundation/Text/NumberFormatter.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <system_error>

namespace QVFrameworkCoreLogic {

namespace {

const Foundation::RuntimeClassRegistration s_unitToolsRuntimeClass(
    "QVFrameworkCoreLogic.UnitTools", [] { return UnitTools::create(); });

// Miles per hour of Beaufort 1...12.
constexpr std::array<float, 12> kBeaufortMilesPerHour { 1, 4, 8, 13, 18, 25, 33, 39, 47, 54, 63, 74 };
// The speed below which each Beaufort number 0...11 lies; 31 between 6 and 7, although Beaufort 7
// converts to 33 (both round-trip every Beaufort number).
constexpr std::array<float, 12> kBeaufortUpperBounds { 1, 4, 8, 13, 18, 25, 31, 39, 47, 54, 63, 74 };

// `fixedText` relies on this cap for the size of its buffer.
constexpr std::int64_t kMaximumDecimals = 999;

int clampedDecimals(std::int64_t decimals)
{
    // Clamped while still 64 bits wide, so a huge count is not cut to an unrelated int: 5000
    // becomes 999 and -3 becomes 0.
    return static_cast<int>(std::clamp<std::int64_t>(decimals, 0, kMaximumDecimals));
}

float beaufortToMilesPerHour(float beaufort)
{
    // The whole part picks the entry: 7.8 is Beaufort 7. Compared as a float first, so that no
    // value is converted out of range.
    float whole = std::trunc(beaufort);
    // Written so that NaN fails it too. 0.9 is cut to 0 and gives 0, and so does 13; 12.9 still
    // counts as 12.
    if (!(whole >= 1 && whole <= 12))
        return 0;
    // Entry 0 belongs to Beaufort 1, so 7.8 is cut to 7, reads entry 6 and gives 33.
    return kBeaufortMilesPerHour[static_cast<std::size_t>(whole) - 1];
}

// First half of a speed conversion. None means that the raw value matches no case, which keeps it
// apart from a real speed of 0.
std::optional<float> speedInMilesPerHour(float value, UnitToolsSpeedUnit unit)
{
    switch (unit) {
    case UnitToolsSpeedUnit::knots:
        return value * 1.1507795f;
    case UnitToolsSpeedUnit::milesPerHour:
        return value;
    case UnitToolsSpeedUnit::kilometersPerHour:
        return value * 0.6213712f;
    case UnitToolsSpeedUnit::beaufort:
        return beaufortToMilesPerHour(value);
    }
    return std::nullopt;
}

std::optional<float> distanceInMiles(float value, UnitToolsDistanceUnit unit)
{
    switch (unit) {
    case UnitToolsDistanceUnit::miles:
        return value;
    case UnitToolsDistanceUnit::kilometers:
        return value * 0.6213712f;
    case UnitToolsDistanceUnit::feet:
        // 5280 feet come out as about 1 mile.
        return value * 1.89394e-4f;
    case UnitToolsDistanceUnit::inches:
        return value * 1.5828e-5f;
    case UnitToolsDistanceUnit::nauticalMiles:
        return value * 1.1507794f;
    }
    return std::nullopt;
}

std::optional<float> temperatureInFahrenheit(float value, UnitToolsTemperatureUnit unit)
{
    switch (unit) {
    case UnitToolsTemperatureUnit::fahrenheit:
        return value;
    case UnitToolsTemperatureUnit::celsius:
        return value * 1.8f + 32.0f;
    case UnitToolsTemperatureUnit::kelvin:
        // Scale and offset in one step: 273.15 K is 491.67 - 459.67, or 32 °F.
        return value * 1.8f - 459.67f;
    }
    return std::nullopt;
}

std::optional<float> pressureInMillibar(float value, UnitToolsPressureUnit unit)
{
    switch (unit) {
    case UnitToolsPressureUnit::inchesOfMercury:
        // 29.92 inches of mercury give about 1013.2 millibar.
        return value * 33.863754f;
    case UnitToolsPressureUnit::millibar:
        return value;
    }
    return std::nullopt;
}

// The number part of every format operation: the current locale's digits and separator, no
// grouping, at least one integer digit, exactly `decimals` fraction digits, a half rounded away
// from zero. Empty when the formatter gives nothing.
std::string numberText(float value, std::int64_t decimals)
{
    // One formatter per thread, reset before each use: building one costs far more than
    // reconfiguring it, and a formatter is for one thread at a time.
    thread_local Foundation::NumberFormatter formatter;
    int digits = clampedDecimals(decimals);
    formatter.resetSettings();
    formatter.setNumberStyle(Foundation::NumberFormatter::Style::none);
    formatter.setUsesGroupingSeparator(false);
    formatter.setMinimumIntegerDigits(1);
    formatter.setMaximumFractionDigits(digits);
    // The minimum equals the maximum, so short fractions are padded with zeros: 5 with two
    // decimals has the digits 5.00.
    formatter.setMinimumFractionDigits(digits);
    formatter.setRoundingMode(Foundation::NumberFormatter::RoundingMode::halfUp);
    // Widening to double is exact, so a large digit count shows the float's own error: 0.1 with
    // ten decimals has the digits 0.1000000015.
    return formatter.string(static_cast<double>(value)).value_or(std::string());
}

// Fixed notation with "." and `precision` digits, rounded as the C library's "%.<n>f" rounds;
// independent of any locale.
std::string fixedText(float value, int precision)
{
    // Seconds are below 60, so the digits before the point are few; 999 digits after it at most.
    std::array<char, 1100> buffer;
    // Two digits, the point and 999 decimals take 1002 characters, which fit the buffer. No
    // terminator is written, so the string is built from the returned end.
    auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(),
        static_cast<double>(value), std::chars_format::fixed, precision);
    if (error != std::errc())
        return {};
    return std::string(buffer.data(), end);
}

// Reads back what `fixedText` wrote; both use "." in every locale. The whole text must be a
// number, so an empty text or trailing characters give none.
std::optional<float> readNumber(const std::string& text)
{
    float value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// The whole part as an integer, saturated (NaN as 0): callers pass real measurements, but no value
// may convert out of range.
std::int64_t wholeNumber(float value)
{
    if (std::isnan(value))
        return 0;
    // 2^63 is one above the largest 64-bit integer and a float holds it exactly, hence `>=` here.
    // -2^63 itself still fits, hence the strict `<` below.
    constexpr float limit = 0x1p63f;
    if (value >= limit)
        return std::numeric_limits<std::int64_t>::max();
    if (value < -limit)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(value);
}

// "48° 51' 23.8''" for 48.8566 (or -48.8566) with one decimal.
std::string degreesMinutesSeconds(float degrees, std::int64_t decimals)
{
    int precision = clampedDecimals(decimals);
    // The sign is dropped here; the callers express it as a compass letter.
    float magnitude = std::fabs(degrees);
    std::int64_t wholeDegrees = wholeNumber(magnitude);
    // For 48.8566 the fraction 0.8566 gives 51.396 minutes, and its fraction 0.396 gives about
    // 23.8 seconds.
    float minutes = (magnitude - std::trunc(magnitude)) * 60.0f;
    std::int64_t wholeMinutes = wholeNumber(minutes);
    float seconds = (minutes - std::trunc(minutes)) * 60.0f;

    // The carry is decided on the rounded text, not on `seconds`: 59.96 is below 60 but reads
    // "60.0" with one decimal.
    std::string secondsText = fixedText(seconds, precision);
    // Seconds that round to 60 carry into the minutes ("60.0" becomes "0.0").
    if (auto written = readNumber(secondsText); written && *written >= 60.0f) {
        secondsText = fixedText(*written - 60.0f, precision);
        wholeMinutes += 1;
    }
    // A carry only happens below 2^23 degrees, where floats have fraction digits, so this never
    // meets the saturated maximum.
    if (wholeMinutes >= 60) {
        // The carry can run through: 10.99999 degrees is 10° 59' and about 59.96 seconds, which
        // with one decimal becomes 11° 0' 0.0''.
        wholeDegrees += 1;
        wholeMinutes -= 60;
    }
    return std::to_string(wholeDegrees) + "\u00B0 " + std::to_string(wholeMinutes) + "' " + secondsText
        + "''";
}

} // namespace

std::shared_ptr<UnitTools> UnitTools::create()
{
    return std::shared_ptr<UnitTools>(new UnitTools);
}

// Conversions

float UnitTools::convertSpeed(float value, UnitToolsSpeedUnit from, UnitToolsSpeedUnit to)
{
    // Ten knots become 11.507795 miles per hour here, and the switch below then makes about 18.52
    // kilometers per hour of them.
    auto milesPerHour = speedInMilesPerHour(value, from);
    if (!milesPerHour)
        return 0;
    switch (to) {
    case UnitToolsSpeedUnit::knots:
        return *milesPerHour * 0.86897624f;
    case UnitToolsSpeedUnit::milesPerHour:
        return *milesPerHour;
    case UnitToolsSpeedUnit::kilometersPerHour:
        return *milesPerHour * 1.609344f;
    case UnitToolsSpeedUnit::beaufort:
        return convertToBeaufort(*milesPerHour);
    }
    return 0;
}

float UnitTools::convertToMilesPerHour(std::int64_t fromBeaufort)
{
    // Guards the table index; Beaufort 0 also gives 0.
    if (fromBeaufort < 1 || fromBeaufort > 12)
        return 0;
    return kBeaufortMilesPerHour[static_cast<std::size_t>(fromBeaufort) - 1];
}

float UnitTools::convertToBeaufort(float fromMiles)
{
    // The first bound above the speed decides, and a speed equal to a bound belongs to the next
    // number. 33 is not below 31 but is below 39, so it gives 7. Negative speeds give 0; from 74
    // up, and for NaN, no bound matches and the result is 12.
    for (std::size_t beaufort = 0; beaufort < kBeaufortUpperBounds.size(); ++beaufort) {
        if (fromMiles < kBeaufortUpperBounds[beaufort])
            return static_cast<float>(beaufort);
    }
    return 12;
}

float UnitTools::convertDistance(float value, UnitToolsDistanceUnit from, UnitToolsDistanceUnit to)
{
    // There is no shortcut for equal units: feet to feet still goes through miles, so the last
    // digits may shift.
    auto miles = distanceInMiles(value, from);
    if (!miles)
        return 0;
    switch (to) {
    case UnitToolsDistanceUnit::miles:
        return *miles;
    case UnitToolsDistanceUnit::kilometers:
        return *miles * 1.609344f;
    case UnitToolsDistanceUnit::feet:
        // One mile gives 5279.9985, which `formatDistance` shows as 5280 with its default of no
        // decimals.
        return *miles * 5279.9985f;
    case UnitToolsDistanceUnit::inches:
        return *miles * 63360.0f;
    case UnitToolsDistanceUnit::nauticalMiles:
        return *miles * 0.86897624f;
    }
    return 0;
}

float UnitTools::convertTemperature(float value, UnitToolsTemperatureUnit from, UnitToolsTemperatureUnit to)
{
    auto fahrenheit = temperatureInFahrenheit(value, from);
    if (!fahrenheit)
        return 0;
    switch (to) {
    case UnitToolsTemperatureUnit::fahrenheit:
        return *fahrenheit;
    case UnitToolsTemperatureUnit::celsius:
        // The factor is 5/9 rounded to float precision: 212 °F is 180 above freezing and gives
        // about 100 °C.
        return (*fahrenheit - 32.0f) * 0.5555556f;
    case UnitToolsTemperatureUnit::kelvin:
        return (*fahrenheit + 459.67f) * 0.5555556f;
    }
    return 0;
}

float UnitTools::convertPressure(float value, UnitToolsPressureUnit from, UnitToolsPressureUnit to)
{
    auto millibar = pressureInMillibar(value, from);
    if (!millibar)
        return 0;
    switch (to) {
    case UnitToolsPressureUnit::inchesOfMercury:
        // 1013.25 millibar give about 29.92 inches.
        return *millibar * 0.0295301f;
    case UnitToolsPressureUnit::millibar:
        return *millibar;
    }
    return 0;
}

// Texts

std::string UnitTools::formatSpeed(float value, UnitToolsSpeedUnit from, UnitToolsSpeedUnit to)
{
    // Beaufort results are whole numbers, so they take no decimals by default.
    return formatSpeed(value, from, to, to == UnitToolsSpeedUnit::beaufort ? 0 : 1);
}

std::string UnitTools::formatSpeed(
    float value, UnitToolsSpeedUnit from, UnitToolsSpeedUnit to, std::int64_t decimals)
{
    // Two kinds of empty are told apart: no string at all means an unknown target unit, an empty
    // string means Beaufort, which is shown without a unit.
    std::optional<std::string> unit;
    switch (to) {
    case UnitToolsSpeedUnit::knots:
        unit = " " + LocalizedUnit::knots();
        break;
    case UnitToolsSpeedUnit::milesPerHour:
        unit = " " + LocalizedUnit::milesPerHour();
        break;
    case UnitToolsSpeedUnit::kilometersPerHour:
        unit = " " + LocalizedUnit::kilometersPerHour();
        break;
    case UnitToolsSpeedUnit::beaufort:
        unit.emplace(); // the bare number
        break;
    }
    if (!unit)
        return {}; // a raw value that names no unit
    // An unknown source unit is not caught here: `convertSpeed` returns 0, and the text shows a
    // zero with the target unit.
    return numberText(convertSpeed(value, from, to), decimals) + *unit;
}

std::string UnitTools::formatDistance(float value, UnitToolsDistanceUnit from, UnitToolsDistanceUnit to)
{
    return formatDistance(value, from, to, to == UnitToolsDistanceUnit::feet ? 0 : 1);
}

std::string UnitTools::formatDistance(
    float value, UnitToolsDistanceUnit from, UnitToolsDistanceUnit to, std::int64_t decimals)
{
    // Points at the string that `LocalizedUnit` returns by reference; null marks an unknown target
    // unit.
    const std::string* unit = nullptr;
    switch (to) {
    case UnitToolsDistanceUnit::miles:
        unit = &LocalizedUnit::miles();
        break;
    case UnitToolsDistanceUnit::kilometers:
        unit = &LocalizedUnit::kilometers();
        break;
    case UnitToolsDistanceUnit::feet:
        unit = &LocalizedUnit::feet();
        break;
    case UnitToolsDistanceUnit::inches:
        unit = &LocalizedUnit::inches();
        break;
    case UnitToolsDistanceUnit::nauticalMiles:
        unit = &LocalizedUnit::nauticalMiles();
        break;
    }
    if (!unit)
        return {}; // a raw value that names no unit
    return numberText(convertDistance(value, from, to), decimals) + " " + *unit;
}

std::string UnitTools::formatTemperature(
    float value, UnitToolsTemperatureUnit from, UnitToolsTemperatureUnit to)
{
    return formatTemperature(value, from, to, 1);
}

std::string UnitTools::formatTemperature(
    float value, UnitToolsTemperatureUnit from, UnitToolsTemperatureUnit to, std::int64_t decimals)
{
    std::optional<std::string> unit;
    switch (to) {
    case UnitToolsTemperatureUnit::fahrenheit:
        unit = " \u00B0" + LocalizedUnit::fahrenheit();
        break;
    case UnitToolsTemperatureUnit::celsius:
        unit = " \u00B0" + LocalizedUnit::celsius();
        break;
    case UnitToolsTemperatureUnit::kelvin:
        // Kelvin is written without the degree sign.
        unit = " " + LocalizedUnit::kelvin();
        break;
    }
    if (!unit)
        return {}; // a raw value that names no unit
    return numberText(convertTemperature(value, from, to), decimals) + *unit;
}

std::string UnitTools::formatPressure(float value, UnitToolsPressureUnit from, UnitToolsPressureUnit to)
{
    // One inch of mercury is nearly 34 millibar, so inches need two decimals where millibar do
    // with none.
    return formatPressure(value, from, to, to == UnitToolsPressureUnit::inchesOfMercury ? 2 : 0);
}

std::string UnitTools::formatPressure(
    float value, UnitToolsPressureUnit from, UnitToolsPressureUnit to, std::int64_t decimals)
{
    const std::string* unit = nullptr;
    switch (to) {
    case UnitToolsPressureUnit::inchesOfMercury:
        unit = &LocalizedUnit::inchesOfMercury();
        break;
    case UnitToolsPressureUnit::millibar:
        unit = &LocalizedUnit::millibar();
        break;
    }
    if (!unit)
        return {}; // a raw value that names no unit
    return numberText(convertPressure(value, from, to), decimals) + " " + *unit;
}

std::string UnitTools::formatLatitudeFrom(float degrees)
{
    return formatLatitudeFrom(degrees, 1);
}

std::string UnitTools::formatLatitudeFrom(float degrees, std::int64_t decimals)
{
    // The letter comes from the unrounded input: 0 is north, while -0.00001 is south although its
    // seconds print as 0.0. The range is not checked, so 95 is written as it stands.
    return degreesMinutesSeconds(degrees, decimals) + (degrees < 0 ? " S" : " N");
}

std::string UnitTools::formatLongitudeFrom(float degrees)
{
    return formatLongitudeFrom(degrees, 1);
}

std::string UnitTools::formatLongitudeFrom(float degrees, std::int64_t decimals)
{
    // -2.5 gives 2° 30' 0.0'' W.
    return degreesMinutesSeconds(degrees, decimals) + (degrees < 0 ? " W" : " E");
}

std::string UnitTools::temperatureUnitString(UnitToolsTemperatureUnit unit, bool shortNotation)
{
    switch (unit) {
    // Kelvin has a single form, so `shortNotation` has no effect on it.
    case UnitToolsTemperatureUnit::kelvin:
        return LocalizedUnit::kelvin();
    case UnitToolsTemperatureUnit::celsius:
        return shortNotation ? LocalizedUnit::celsius() : LocalizedUnit::celsiusFull();
    case UnitToolsTemperatureUnit::fahrenheit:
        return shortNotation ? LocalizedUnit::fahrenheit() : LocalizedUnit::fahrenheitFull();
    }
    return {};
}

} // namespace QVFrameworkCoreLogic
