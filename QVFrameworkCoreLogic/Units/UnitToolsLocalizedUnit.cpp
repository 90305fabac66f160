/*
 * Supplies the localized texts that go after a formatted number. Each accessor passes its key and
 * a note for translators to one of two lookups: mainBundleText for the main bundle's default
 * table, temperatureText for the module bundle's temperature table. The result stays in the
 * accessor's static string, so callers share one copy by reference, and a text already fetched
 * does not follow a later change of language.
 */
#include "Platform/Foundation/Files/Bundle.h"
#include "QVFrameworkCoreLogic/Localization/ModuleBundle.h"
#include "QVFrameworkCoreLogic/Units/UnitTools.h"

namespace QVFrameworkCoreLogic {

namespace {

// An empty default, so that a missing translation gives the key itself.
std::string mainBundleText(std::string_view key, std::string_view comment)
{
    // The arguments after the key are the table, the bundle, the default text and the translators'
    // note.
    return Foundation::localizedString(key, {}, *Foundation::Bundle::main(), {}, comment);
}

// Leaves the default text empty just as mainBundleText does; only the table and the bundle differ.
std::string temperatureText(std::string_view key, std::string_view comment)
{
    return Foundation::localizedString(
        key, UnitTools::LocalizedUnit::temperatureTable, *moduleBundle(), {}, comment);
}

} // namespace

// Each text is a function-local constant: looked up by whoever asks first, exactly once.

const std::string& UnitTools::LocalizedUnit::milesPerHour()
{
    // C++ makes other threads wait while a local static is being initialized; if the lookup
    // throws, the next call tries again.
    static const std::string text = mainBundleText("mph", "Abbreviation for the speed unit 'miles per hour'");
    return text;
}

const std::string& UnitTools::LocalizedUnit::kilometersPerHour()
{
    static const std::string text
        = mainBundleText("km/h", "Abbreviation for the speed unit 'kilometers per hour'");
    return text;
}

const std::string& UnitTools::LocalizedUnit::knots()
{
    static const std::string text = mainBundleText("kn", "Abbreviation for the speed unit 'knots'");
    return text;
}

const std::string& UnitTools::LocalizedUnit::miles()
{
    // The key is a bare "m", so whatever the main table translates under "m" is shown for miles.
    static const std::string text = mainBundleText("m", "Abbreviated distance unit for 'miles'");
    return text;
}

const std::string& UnitTools::LocalizedUnit::kilometers()
{
    static const std::string text = mainBundleText("km", "Abbreviated distance unit for 'kilometers'");
    return text;
}

const std::string& UnitTools::LocalizedUnit::feet()
{
    static const std::string text = mainBundleText("ft", "Abbreviated distance unit for 'feet'");
    return text;
}

const std::string& UnitTools::LocalizedUnit::inches()
{
    static const std::string text = mainBundleText("in", "Abbreviated distance unit for 'inches'");
    return text;
}

const std::string& UnitTools::LocalizedUnit::nauticalMiles()
{
    static const std::string text = mainBundleText("nm", "Abbreviated distance unit for 'nautical miles'");
    return text;
}

const std::string& UnitTools::LocalizedUnit::inchesOfMercury()
{
    static const std::string text
        = mainBundleText("inHg", "Abbreviation for the pressure unit 'Inches of mercury'");
    return text;
}

const std::string& UnitTools::LocalizedUnit::millibar()
{
    static const std::string text = mainBundleText("mbar", "Abbreviation for the pressure unit 'millibar'");
    return text;
}

const std::string& UnitTools::LocalizedUnit::celsius()
{
    // The key has no degree sign: without a translation the text is plain "C".
    static const std::string text = temperatureText("C", "Abbreviation for the temperature unit 'Celsius'");
    return text;
}

const std::string& UnitTools::LocalizedUnit::celsiusFull()
{
    static const std::string text = temperatureText("Celsius", "Temperature unit 'Celsius'");
    return text;
}

const std::string& UnitTools::LocalizedUnit::fahrenheit()
{
    static const std::string text
        = temperatureText("F", "Abbreviation for the temperature unit 'Fahrenheit'");
    return text;
}

const std::string& UnitTools::LocalizedUnit::fahrenheitFull()
{
    static const std::string text = temperatureText("Fahrenheit", "Temperature unit 'Fahrenheit'");
    return text;
}

const std::string& UnitTools::LocalizedUnit::kelvin()
{
    // Unlike the other temperature texts, this one is read from the main bundle, so an entry for
    // "K" in the temperature table has no effect here.
    static const std::string text = mainBundleText("K", "Abbreviation for the temperature unit 'Kelvin'");
    return text;
}

} // namespace QVFrameworkCoreLogic
