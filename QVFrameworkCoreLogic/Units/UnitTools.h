#pragma once

#include "Platform/Foundation/Runtime/Object.h"
#include "QVFrameworkCoreLogic/Units/UnitToolsDistanceUnit.h"
#include "QVFrameworkCoreLogic/Units/UnitToolsPressureUnit.h"
#include "QVFrameworkCoreLogic/Units/UnitToolsSpeedUnit.h"
#include "QVFrameworkCoreLogic/Units/UnitToolsTemperatureUnit.h"

#include <cstdint>
#include <memory>
#include <string>

namespace QVFrameworkCoreLogic {

// Converts speeds (the Beaufort wind scale too), distances, temperatures and pressures, and writes
// them with their localized unit texts; writes latitudes and longitudes as degrees, minutes and
// seconds. Every operation is class-level and safe from any thread; the arithmetic is single
// precision, with the conversion factors of older builds, so results match theirs.
//
// Conversions go through one pivot unit per kind (miles per hour, miles, Fahrenheit, millibar). A
// unit that names no case, as source or target, makes a conversion 0. The format operations write
// the converted number in the current locale without grouping, with exactly `decimals` fraction
// digits (clamped to 0...999), rounding a half away from zero, followed by the unit text. A target
// that names no case gives an empty text. Run-time name "QVFrameworkCoreLogic.UnitTools".
class UnitTools : public Foundation::Object {
public:
    class LocalizedUnit;

    // Instances carry nothing.
    static std::shared_ptr<UnitTools> create();

    static float convertSpeed(float value, UnitToolsSpeedUnit from, UnitToolsSpeedUnit to);
    // 1...12 give 1, 4, 8, 13, 18, 25, 33, 39, 47, 54, 63 and 74; any other number 0.
    static float convertToMilesPerHour(std::int64_t fromBeaufort);
    // The Beaufort number 0...12 of a wind speed in miles per hour.
    static float convertToBeaufort(float fromMiles);
    static float convertDistance(float value, UnitToolsDistanceUnit from, UnitToolsDistanceUnit to);
    static float convertTemperature(float value, UnitToolsTemperatureUnit from, UnitToolsTemperatureUnit to);
    static float convertPressure(float value, UnitToolsPressureUnit from, UnitToolsPressureUnit to);

    // "12.3 km/h"; one decimal by default, none for Beaufort, which has no unit text.
    static std::string formatSpeed(float value, UnitToolsSpeedUnit from, UnitToolsSpeedUnit to);
    static std::string formatSpeed(
        float value, UnitToolsSpeedUnit from, UnitToolsSpeedUnit to, std::int64_t decimals);
    // "4.2 km"; one decimal by default, none for feet.
    static std::string formatDistance(float value, UnitToolsDistanceUnit from, UnitToolsDistanceUnit to);
    static std::string formatDistance(
        float value, UnitToolsDistanceUnit from, UnitToolsDistanceUnit to, std::int64_t decimals);
    // "21.5 °C", "294.6 K"; one decimal by default.
    static std::string formatTemperature(
        float value, UnitToolsTemperatureUnit from, UnitToolsTemperatureUnit to);
    static std::string formatTemperature(
        float value, UnitToolsTemperatureUnit from, UnitToolsTemperatureUnit to, std::int64_t decimals);
    // "29.92 inHg", "1013 mbar"; two decimals by default for inches of mercury, none for millibar.
    static std::string formatPressure(float value, UnitToolsPressureUnit from, UnitToolsPressureUnit to);
    static std::string formatPressure(
        float value, UnitToolsPressureUnit from, UnitToolsPressureUnit to, std::int64_t decimals);

    // "48° 51' 23.8'' N": whole degrees, whole minutes and the seconds with `decimals` digits (one
    // by default, clamped to 0...999, always with "."); seconds that round to 60 carry into the
    // minutes, and 60 minutes into the degrees. "S" for negative degrees, else "N".
    static std::string formatLatitudeFrom(float degrees);
    static std::string formatLatitudeFrom(float degrees, std::int64_t decimals);
    // The same with "W" for negative degrees, else "E".
    static std::string formatLongitudeFrom(float degrees);
    static std::string formatLongitudeFrom(float degrees, std::int64_t decimals);

    // The unit's text: Kelvin's abbreviation whatever the notation; Celsius and Fahrenheit
    // abbreviated or in full; empty for a unit that names no case.
    static std::string temperatureUnitString(UnitToolsTemperatureUnit unit, bool shortNotation);

private:
    UnitTools() = default;
};

// The unit texts, each looked up once, on first use, and kept for the process. A missing
// translation gives the key itself. Speed, distance and pressure texts and "K" come from the main
// bundle's default table; "C", "Celsius", "F" and "Fahrenheit" from the module bundle's table
// "units.temperature".
class UnitTools::LocalizedUnit {
public:
    static constexpr std::string_view temperatureTable = "units.temperature";

    static const std::string& milesPerHour(); // "mph"
    static const std::string& kilometersPerHour(); // "km/h"
    static const std::string& knots(); // "kn"
    static const std::string& miles(); // "m"
    static const std::string& kilometers(); // "km"
    static const std::string& feet(); // "ft"
    static const std::string& inches(); // "in"
    static const std::string& nauticalMiles(); // "nm"
    static const std::string& inchesOfMercury(); // "inHg"
    static const std::string& millibar(); // "mbar"
    static const std::string& celsius(); // "C"
    static const std::string& celsiusFull(); // "Celsius"
    static const std::string& fahrenheit(); // "F"
    static const std::string& fahrenheitFull(); // "Fahrenheit"
    static const std::string& kelvin(); // "K"

    LocalizedUnit() = delete;
};

} // namespace QVFrameworkCoreLogic
