/*
 * Builds the units of each physical dimension, every one a fresh value made of a symbol and a
 * converter to that dimension's base unit. Two helper templates create the converter: linear for
 * almost all units, reciprocal for the two miles-per-gallon ones. Each baseUnit method returns the
 * unit whose coefficient is 1, and the numbers of its siblings are expressed in that unit, so
 * changing a base means rescaling the whole family. Nothing is cached; equality compares symbol
 * and converter parameters, so two calls to the same method still give equal units.
 */
#include "Platform/Foundation/Units/Units.h"

#include <memory>
#include <numbers>

namespace Foundation {

namespace {

// Exact definitions in metres, kilograms and litres.
constexpr double inch = 0.0254;
// Built up in steps: 12 inches are 0.3048 m, 3 feet 0.9144 m and 1760 yards 1609.344 m.
constexpr double foot = 12.0 * inch;
constexpr double yard = 3.0 * foot;
constexpr double mile = 1760.0 * yard;
constexpr double pound = 0.45359237;
// In litres, not cubic metres: 0.0254 cubed is 0.000016387064 m³, times 1000. The volume units
// below depend on this scale.
constexpr double cubicInch = 0.016387064;
// 231 cubic inches come to 3.785411784 L.
constexpr double usGallon = 231.0 * cubicInch;
constexpr double usFluidOunce = usGallon / 128.0;
constexpr double imperialGallon = 4.54609;
// The imperial gallon is divided into 160 ounces and the US one into 128, so the imperial ounce is
// the smaller (about 28.41 mL against 29.57 mL).
constexpr double imperialFluidOunce = imperialGallon / 160.0;

// Makes a unit with base = value x coefficient + constant. The constant is added after scaling, so
// it must be given in base units; only Celsius and Fahrenheit pass one.
template<class Unit> Unit linear(const char* symbol, double coefficient, double constant = 0)
{
    return Unit(symbol, std::make_shared<UnitConverterLinear>(coefficient, constant));
}

// Makes a unit with base = reciprocal / value, so a larger value means a smaller base value. The
// number passed is the product of the two, which is the same at every point of the scale.
template<class Unit> Unit reciprocal(const char* symbol, double reciprocal)
{
    return Unit(symbol, std::make_shared<UnitConverterReciprocal>(reciprocal));
}

} // namespace

UnitAcceleration UnitAcceleration::baseUnit()
{
    return metersPerSecondSquared();
}

UnitAcceleration UnitAcceleration::metersPerSecondSquared()
{
    return linear<UnitAcceleration>("m/s²", 1);
}

UnitAcceleration UnitAcceleration::gravity()
{
    return linear<UnitAcceleration>("g", 9.80665);
}

UnitAngle UnitAngle::baseUnit()
{
    return degrees();
}

UnitAngle UnitAngle::degrees()
{
    return linear<UnitAngle>("°", 1);
}

UnitAngle UnitAngle::arcMinutes()
{
    // The symbol is a prime character, not an ASCII apostrophe. Symbols take part in equality, so
    // replacing it would change which units compare equal.
    return linear<UnitAngle>("ʹ", 1.0 / 60.0);
}

UnitAngle UnitAngle::arcSeconds()
{
    return linear<UnitAngle>("ʺ", 1.0 / 3600.0);
}

UnitAngle UnitAngle::radians()
{
    // About 57.2958 degrees; pi radians come back as 180 up to rounding.
    return linear<UnitAngle>("rad", 180.0 / std::numbers::pi);
}

UnitAngle UnitAngle::gradians()
{
    // A right angle has 100 gradians: 100 x 0.9 = 90 degrees.
    return linear<UnitAngle>("grad", 0.9);
}

UnitAngle UnitAngle::revolutions()
{
    return linear<UnitAngle>("rev", 360);
}

UnitArea UnitArea::baseUnit()
{
    return squareMeters();
}

UnitArea UnitArea::squareMegameters()
{
    // The prefix is squared along with the metre: 1e6 x 1e6 = 1e12. The same holds downwards,
    // where a centimetre's 0.01 becomes 1e-4.
    return linear<UnitArea>("Mm²", 1e12);
}

UnitArea UnitArea::squareKilometers()
{
    return linear<UnitArea>("km²", 1e6);
}

UnitArea UnitArea::squareMeters()
{
    return linear<UnitArea>("m²", 1);
}

UnitArea UnitArea::squareCentimeters()
{
    return linear<UnitArea>("cm²", 1e-4);
}

UnitArea UnitArea::squareMillimeters()
{
    return linear<UnitArea>("mm²", 1e-6);
}

UnitArea UnitArea::squareMicrometers()
{
    return linear<UnitArea>("µm²", 1e-12);
}

UnitArea UnitArea::squareNanometers()
{
    return linear<UnitArea>("nm²", 1e-18);
}

UnitArea UnitArea::squareInches()
{
    return linear<UnitArea>("in²", inch * inch);
}

UnitArea UnitArea::squareFeet()
{
    return linear<UnitArea>("ft²", foot * foot);
}

UnitArea UnitArea::squareYards()
{
    return linear<UnitArea>("yd²", yard * yard);
}

UnitArea UnitArea::squareMiles()
{
    return linear<UnitArea>("mi²", mile * mile);
}

UnitArea UnitArea::acres()
{
    // One acre is 43560 square feet of 0.09290304 m² each. The same literal stands in acreFeet(),
    // so the two must change together.
    return linear<UnitArea>("ac", 4046.8564224);
}

UnitArea UnitArea::ares()
{
    return linear<UnitArea>("a", 100);
}

UnitArea UnitArea::hectares()
{
    return linear<UnitArea>("ha", 1e4);
}

UnitDuration UnitDuration::baseUnit()
{
    return seconds();
}

UnitDuration UnitDuration::hours()
{
    return linear<UnitDuration>("hr", 3600);
}

UnitDuration UnitDuration::minutes()
{
    return linear<UnitDuration>("min", 60);
}

UnitDuration UnitDuration::seconds()
{
    return linear<UnitDuration>("s", 1);
}

UnitDuration UnitDuration::milliseconds()
{
    return linear<UnitDuration>("ms", 1e-3);
}

UnitDuration UnitDuration::microseconds()
{
    return linear<UnitDuration>("µs", 1e-6);
}

UnitDuration UnitDuration::nanoseconds()
{
    return linear<UnitDuration>("ns", 1e-9);
}

UnitDuration UnitDuration::picoseconds()
{
    return linear<UnitDuration>("ps", 1e-12);
}

UnitEnergy UnitEnergy::baseUnit()
{
    return joules();
}

UnitEnergy UnitEnergy::kilojoules()
{
    return linear<UnitEnergy>("kJ", 1000);
}

UnitEnergy UnitEnergy::joules()
{
    return linear<UnitEnergy>("J", 1);
}

UnitEnergy UnitEnergy::kilocalories()
{
    // Uses the 4.184 J calorie of calories(), times 1000; the two literals have to stay in step.
    return linear<UnitEnergy>("kCal", 4184);
}

UnitEnergy UnitEnergy::calories()
{
    return linear<UnitEnergy>("cal", 4.184);
}

UnitEnergy UnitEnergy::kilowattHours()
{
    // 1000 W over 3600 s is 3.6e6 J.
    return linear<UnitEnergy>("kWh", 3.6e6);
}

UnitFrequency UnitFrequency::baseUnit()
{
    return hertz();
}

UnitFrequency UnitFrequency::terahertz()
{
    return linear<UnitFrequency>("THz", 1e12);
}

UnitFrequency UnitFrequency::gigahertz()
{
    return linear<UnitFrequency>("GHz", 1e9);
}

UnitFrequency UnitFrequency::megahertz()
{
    return linear<UnitFrequency>("MHz", 1e6);
}

UnitFrequency UnitFrequency::kilohertz()
{
    return linear<UnitFrequency>("kHz", 1e3);
}

UnitFrequency UnitFrequency::hertz()
{
    return linear<UnitFrequency>("Hz", 1);
}

UnitFrequency UnitFrequency::millihertz()
{
    return linear<UnitFrequency>("mHz", 1e-3);
}

UnitFrequency UnitFrequency::microhertz()
{
    return linear<UnitFrequency>("µHz", 1e-6);
}

UnitFrequency UnitFrequency::nanohertz()
{
    return linear<UnitFrequency>("nHz", 1e-9);
}

UnitFrequency UnitFrequency::framesPerSecond()
{
    // Converts one to one with hertz, so 60 fps is 60 Hz, yet the differing symbol keeps the two
    // units unequal.
    return linear<UnitFrequency>("fps", 1);
}

UnitFuelEfficiency UnitFuelEfficiency::baseUnit()
{
    return litersPer100Kilometers();
}

UnitFuelEfficiency UnitFuelEfficiency::litersPer100Kilometers()
{
    return linear<UnitFuelEfficiency>("L/100km", 1);
}

UnitFuelEfficiency UnitFuelEfficiency::milesPerImperialGallon()
{
    // Litres per gallon over kilometres per mile, scaled to 100 km, is about 282.481. So 40 mpg is
    // 282.481 / 40, about 7.06 L/100km, and the same division leads back.
    return reciprocal<UnitFuelEfficiency>("mpg", 100.0 * imperialGallon / (mile / 1000.0));
}

UnitFuelEfficiency UnitFuelEfficiency::milesPerGallon()
{
    // About 235.215 with the US gallon, so 30 mpg is about 7.84 L/100km. The symbol is the same as
    // the imperial unit's; the reciprocal alone tells them apart.
    return reciprocal<UnitFuelEfficiency>("mpg", 100.0 * usGallon / (mile / 1000.0));
}

UnitInformationStorage UnitInformationStorage::baseUnit()
{
    return bits();
}

UnitInformationStorage UnitInformationStorage::bits()
{
    return linear<UnitInformationStorage>("bit", 1);
}

UnitInformationStorage UnitInformationStorage::nibbles()
{
    return linear<UnitInformationStorage>("nibble", 4);
}

UnitInformationStorage UnitInformationStorage::bytes()
{
    // The bit is the base, so every byte unit carries a factor of 8.
    return linear<UnitInformationStorage>("B", 8);
}

UnitInformationStorage UnitInformationStorage::kilobits()
{
    return linear<UnitInformationStorage>("kb", 1e3);
}

UnitInformationStorage UnitInformationStorage::megabits()
{
    return linear<UnitInformationStorage>("Mb", 1e6);
}

UnitInformationStorage UnitInformationStorage::gigabits()
{
    return linear<UnitInformationStorage>("Gb", 1e9);
}

UnitInformationStorage UnitInformationStorage::terabits()
{
    return linear<UnitInformationStorage>("Tb", 1e12);
}

UnitInformationStorage UnitInformationStorage::petabits()
{
    return linear<UnitInformationStorage>("Pb", 1e15);
}

UnitInformationStorage UnitInformationStorage::kilobytes()
{
    // A decimal prefix on bytes: 1000 x 8 bits. Compare kibibytes(), which has 1024 x 8.
    return linear<UnitInformationStorage>("kB", 8e3);
}

UnitInformationStorage UnitInformationStorage::megabytes()
{
    return linear<UnitInformationStorage>("MB", 8e6);
}

UnitInformationStorage UnitInformationStorage::gigabytes()
{
    return linear<UnitInformationStorage>("GB", 8e9);
}

UnitInformationStorage UnitInformationStorage::terabytes()
{
    return linear<UnitInformationStorage>("TB", 8e12);
}

UnitInformationStorage UnitInformationStorage::petabytes()
{
    return linear<UnitInformationStorage>("PB", 8e15);
}

UnitInformationStorage UnitInformationStorage::kibibits()
{
    // A hexadecimal floating literal: 0x1p10 is 2 to the power 10, or 1024. Powers of two are
    // exact in a double, and each further binary prefix adds 10 to the exponent.
    return linear<UnitInformationStorage>("Kib", 0x1p10);
}

UnitInformationStorage UnitInformationStorage::mebibits()
{
    return linear<UnitInformationStorage>("Mib", 0x1p20);
}

UnitInformationStorage UnitInformationStorage::gibibits()
{
    return linear<UnitInformationStorage>("Gib", 0x1p30);
}

UnitInformationStorage UnitInformationStorage::tebibits()
{
    return linear<UnitInformationStorage>("Tib", 0x1p40);
}

UnitInformationStorage UnitInformationStorage::pebibits()
{
    return linear<UnitInformationStorage>("Pib", 0x1p50);
}

UnitInformationStorage UnitInformationStorage::kibibytes()
{
    // The exponent is 3 higher than for kibibits because a byte is 2 to the power 3 bits: 2 to the
    // power 13 is 8192 bits, or 1024 bytes.
    return linear<UnitInformationStorage>("KiB", 0x1p13);
}

UnitInformationStorage UnitInformationStorage::mebibytes()
{
    return linear<UnitInformationStorage>("MiB", 0x1p23);
}

UnitInformationStorage UnitInformationStorage::gibibytes()
{
    return linear<UnitInformationStorage>("GiB", 0x1p33);
}

UnitInformationStorage UnitInformationStorage::tebibytes()
{
    return linear<UnitInformationStorage>("TiB", 0x1p43);
}

UnitInformationStorage UnitInformationStorage::pebibytes()
{
    return linear<UnitInformationStorage>("PiB", 0x1p53);
}

UnitLength UnitLength::baseUnit()
{
    return meters();
}

UnitLength UnitLength::megameters()
{
    return linear<UnitLength>("Mm", 1e6);
}

UnitLength UnitLength::kilometers()
{
    return linear<UnitLength>("km", 1e3);
}

UnitLength UnitLength::hectometers()
{
    return linear<UnitLength>("hm", 100);
}

UnitLength UnitLength::decameters()
{
    return linear<UnitLength>("dam", 10);
}

UnitLength UnitLength::meters()
{
    return linear<UnitLength>("m", 1);
}

UnitLength UnitLength::decimeters()
{
    return linear<UnitLength>("dm", 0.1);
}

UnitLength UnitLength::centimeters()
{
    return linear<UnitLength>("cm", 0.01);
}

UnitLength UnitLength::millimeters()
{
    return linear<UnitLength>("mm", 0.001);
}

UnitLength UnitLength::micrometers()
{
    return linear<UnitLength>("µm", 1e-6);
}

UnitLength UnitLength::nanometers()
{
    return linear<UnitLength>("nm", 1e-9);
}

UnitLength UnitLength::picometers()
{
    return linear<UnitLength>("pm", 1e-12);
}

UnitLength UnitLength::inches()
{
    return linear<UnitLength>("in", inch);
}

UnitLength UnitLength::feet()
{
    return linear<UnitLength>("ft", foot);
}

UnitLength UnitLength::yards()
{
    return linear<UnitLength>("yd", yard);
}

UnitLength UnitLength::miles()
{
    return linear<UnitLength>("mi", mile);
}

UnitLength UnitLength::scandinavianMiles()
{
    // Ten kilometres, far longer than the 1609.344 m of miles().
    return linear<UnitLength>("smi", 1e4);
}

UnitLength UnitLength::lightyears()
{
    // The speed of light, 299792458 m/s, times a Julian year of 31557600 s. The product is above 2
    // to the power 53 but even, so a double still holds it exactly.
    return linear<UnitLength>("ly", 9460730472580800.0);
}

UnitLength UnitLength::nauticalMiles()
{
    // Upper case matters in the symbol: nm is the nanometre. The 1852 m here also underlies
    // knots().
    return linear<UnitLength>("NM", 1852);
}

UnitLength UnitLength::fathoms()
{
    return linear<UnitLength>("ftm", 2.0 * yard);
}

UnitLength UnitLength::furlongs()
{
    // 220 yards are 201.168 m, an eighth of a mile.
    return linear<UnitLength>("fur", 220.0 * yard);
}

UnitLength UnitLength::astronomicalUnits()
{
    return linear<UnitLength>("ua", 149597870700.0);
}

UnitLength UnitLength::parsecs()
{
    // The astronomical unit times 648000 / pi, the number of arcseconds in a radian (180 x 3600 /
    // pi, about 206264.8). The result is about 3.0857e16 m. The first factor repeats the literal
    // in astronomicalUnits().
    return linear<UnitLength>("pc", 149597870700.0 * 648000.0 / std::numbers::pi);
}

UnitMass UnitMass::baseUnit()
{
    return kilograms();
}

UnitMass UnitMass::kilograms()
{
    return linear<UnitMass>("kg", 1);
}

UnitMass UnitMass::grams()
{
    // The base is the kilogram, not the gram, so every prefixed gram is shifted by three powers of
    // ten: a milligram is 1e-6 here, not 1e-3.
    return linear<UnitMass>("g", 1e-3);
}

UnitMass UnitMass::decigrams()
{
    return linear<UnitMass>("dg", 1e-4);
}

UnitMass UnitMass::centigrams()
{
    return linear<UnitMass>("cg", 1e-5);
}

UnitMass UnitMass::milligrams()
{
    return linear<UnitMass>("mg", 1e-6);
}

UnitMass UnitMass::micrograms()
{
    return linear<UnitMass>("µg", 1e-9);
}

UnitMass UnitMass::nanograms()
{
    return linear<UnitMass>("ng", 1e-12);
}

UnitMass UnitMass::picograms()
{
    return linear<UnitMass>("pg", 1e-15);
}

UnitMass UnitMass::ounces()
{
    return linear<UnitMass>("oz", pound / 16.0);
}

UnitMass UnitMass::pounds()
{
    return linear<UnitMass>("lb", pound);
}

UnitMass UnitMass::stones()
{
    // 14 pounds are 6.35029318 kg.
    return linear<UnitMass>("st", 14.0 * pound);
}

UnitMass UnitMass::metricTons()
{
    return linear<UnitMass>("t", 1000);
}

UnitMass UnitMass::shortTons()
{
    // 2000 pounds are 907.18474 kg, so this is lighter than the 1000 kg of metricTons(), and the
    // symbols ton and t must not be swapped.
    return linear<UnitMass>("ton", 2000.0 * pound);
}

UnitMass UnitMass::carats()
{
    return linear<UnitMass>("ct", 2e-4);
}

UnitMass UnitMass::ouncesTroy()
{
    // About 31.10 g, heavier than the 28.35 g of ounces(), hence the separate symbol.
    return linear<UnitMass>("oz t", 0.0311034768);
}

UnitMass UnitMass::slugs()
{
    // The mass that one pound-force accelerates by one foot per second squared: 0.45359237 x
    // 9.80665 / 0.3048.
    return linear<UnitMass>("slug", 14.593902937206364);
}

UnitPower UnitPower::baseUnit()
{
    return watts();
}

UnitPower UnitPower::terawatts()
{
    return linear<UnitPower>("TW", 1e12);
}

UnitPower UnitPower::gigawatts()
{
    return linear<UnitPower>("GW", 1e9);
}

UnitPower UnitPower::megawatts()
{
    return linear<UnitPower>("MW", 1e6);
}

UnitPower UnitPower::kilowatts()
{
    return linear<UnitPower>("kW", 1e3);
}

UnitPower UnitPower::watts()
{
    return linear<UnitPower>("W", 1);
}

UnitPower UnitPower::milliwatts()
{
    return linear<UnitPower>("mW", 1e-3);
}

UnitPower UnitPower::microwatts()
{
    return linear<UnitPower>("µW", 1e-6);
}

UnitPower UnitPower::nanowatts()
{
    return linear<UnitPower>("nW", 1e-9);
}

UnitPower UnitPower::picowatts()
{
    return linear<UnitPower>("pW", 1e-12);
}

UnitPower UnitPower::femtowatts()
{
    return linear<UnitPower>("fW", 1e-15);
}

UnitPower UnitPower::horsepower()
{
    // Mechanical horsepower: 550 foot-pounds-force per second, in watts.
    return linear<UnitPower>("hp", 745.69987158227022);
}

UnitPressure UnitPressure::baseUnit()
{
    return newtonsPerMetersSquared();
}

UnitPressure UnitPressure::newtonsPerMetersSquared()
{
    return linear<UnitPressure>("N/m²", 1);
}

UnitPressure UnitPressure::gigapascals()
{
    return linear<UnitPressure>("GPa", 1e9);
}

UnitPressure UnitPressure::megapascals()
{
    return linear<UnitPressure>("MPa", 1e6);
}

UnitPressure UnitPressure::kilopascals()
{
    return linear<UnitPressure>("kPa", 1e3);
}

UnitPressure UnitPressure::hectopascals()
{
    return linear<UnitPressure>("hPa", 100);
}

UnitPressure UnitPressure::inchesOfMercury()
{
    // A rounded figure: 25.4 times the millimetre value below is 3386.38864. One inHg therefore
    // converts to very slightly more than 25.4 mmHg.
    return linear<UnitPressure>("inHg", 3386.389);
}

UnitPressure UnitPressure::bars()
{
    return linear<UnitPressure>("bar", 1e5);
}

UnitPressure UnitPressure::millibars()
{
    // The same size as hectopascals(), so values carry over unchanged between the two.
    return linear<UnitPressure>("mbar", 100);
}

UnitPressure UnitPressure::millimetersOfMercury()
{
    return linear<UnitPressure>("mmHg", 133.322387415);
}

UnitPressure UnitPressure::poundsForcePerSquareInch()
{
    // One pound-force (0.45359237 x 9.80665 N) over one square inch (0.00064516 m²).
    return linear<UnitPressure>("psi", 6894.757293168361);
}

UnitSpeed UnitSpeed::baseUnit()
{
    return metersPerSecond();
}

UnitSpeed UnitSpeed::metersPerSecond()
{
    return linear<UnitSpeed>("m/s", 1);
}

UnitSpeed UnitSpeed::kilometersPerHour()
{
    // 1000 m in 3600 s: 36 km/h is 10 m/s.
    return linear<UnitSpeed>("km/h", 1.0 / 3.6);
}

UnitSpeed UnitSpeed::milesPerHour()
{
    return linear<UnitSpeed>("mph", mile / 3600.0);
}

UnitSpeed UnitSpeed::knots()
{
    // One nautical mile per hour, about 0.5144 m/s. The floating literals matter, since integer
    // division would give 0.
    return linear<UnitSpeed>("kn", 1852.0 / 3600.0);
}

UnitTemperature UnitTemperature::baseUnit()
{
    return kelvin();
}

UnitTemperature UnitTemperature::kelvin()
{
    return linear<UnitTemperature>("K", 1);
}

UnitTemperature UnitTemperature::celsius()
{
    // The offset is in kelvins and is added after scaling: 25 °C is 25 x 1 + 273.15 = 298.15 K.
    return linear<UnitTemperature>("°C", 1, 273.15);
}

UnitTemperature UnitTemperature::fahrenheit()
{
    // The constant is what 0 °F is in kelvins, about 255.372. At 212 °F the scaled part is about
    // 117.778, and the sum is 373.15 K, the same as 100 °C.
    return linear<UnitTemperature>("°F", 5.0 / 9.0, 273.15 - 32.0 * 5.0 / 9.0);
}

UnitVolume UnitVolume::baseUnit()
{
    return liters();
}

UnitVolume UnitVolume::megaliters()
{
    return linear<UnitVolume>("ML", 1e6);
}

UnitVolume UnitVolume::kiloliters()
{
    return linear<UnitVolume>("kL", 1e3);
}

UnitVolume UnitVolume::liters()
{
    return linear<UnitVolume>("L", 1);
}

UnitVolume UnitVolume::deciliters()
{
    return linear<UnitVolume>("dL", 0.1);
}

UnitVolume UnitVolume::centiliters()
{
    return linear<UnitVolume>("cL", 0.01);
}

UnitVolume UnitVolume::milliliters()
{
    return linear<UnitVolume>("mL", 0.001);
}

UnitVolume UnitVolume::cubicKilometers()
{
    // The base is the litre, so 1e9 m³ times 1000 L gives 1e12.
    return linear<UnitVolume>("km³", 1e12);
}

UnitVolume UnitVolume::cubicMeters()
{
    return linear<UnitVolume>("m³", 1000);
}

UnitVolume UnitVolume::cubicDecimeters()
{
    // Exactly a litre; just the symbol differs from liters().
    return linear<UnitVolume>("dm³", 1);
}

UnitVolume UnitVolume::cubicCentimeters()
{
    return linear<UnitVolume>("cm³", 0.001);
}

UnitVolume UnitVolume::cubicMillimeters()
{
    return linear<UnitVolume>("mm³", 1e-6);
}

UnitVolume UnitVolume::cubicInches()
{
    return linear<UnitVolume>("in³", cubicInch);
}

UnitVolume UnitVolume::cubicFeet()
{
    // 12 cubed is 1728 cubic inches, about 28.317 L; a cubic yard is likewise 36 cubed, or 46656.
    return linear<UnitVolume>("ft³", 1728.0 * cubicInch);
}

UnitVolume UnitVolume::cubicYards()
{
    return linear<UnitVolume>("yd³", 46656.0 * cubicInch);
}

UnitVolume UnitVolume::cubicMiles()
{
    // The mile is in metres, so its cube is in cubic metres; the last factor turns that into
    // litres.
    return linear<UnitVolume>("mi³", mile * mile * mile * 1000.0);
}

UnitVolume UnitVolume::acreFeet()
{
    // An acre in square metres times a foot in metres gives about 1233.48 m³, then 1000 turns it
    // into litres.
    return linear<UnitVolume>("af", 4046.8564224 * foot * 1000.0);
}

UnitVolume UnitVolume::bushels()
{
    return linear<UnitVolume>("bsh", 2150.42 * cubicInch);
}

UnitVolume UnitVolume::teaspoons()
{
    // Six to the US ounce, about 4.93 mL. Tablespoons are two to the ounce, which keeps three
    // teaspoons to a tablespoon.
    return linear<UnitVolume>("tsp", usFluidOunce / 6.0);
}

UnitVolume UnitVolume::tablespoons()
{
    return linear<UnitVolume>("tbsp", usFluidOunce / 2.0);
}

UnitVolume UnitVolume::fluidOunces()
{
    return linear<UnitVolume>("fl oz", usFluidOunce);
}

UnitVolume UnitVolume::cups()
{
    // A round 240 mL, not a sixteenth of the US gallon (about 236.6 mL). Two cups are thus 0.48 L,
    // slightly more than the 0.473 L of pints().
    return linear<UnitVolume>("cup", 0.24);
}

UnitVolume UnitVolume::pints()
{
    return linear<UnitVolume>("pt", usGallon / 8.0);
}

UnitVolume UnitVolume::quarts()
{
    return linear<UnitVolume>("qt", usGallon / 4.0);
}

UnitVolume UnitVolume::gallons()
{
    return linear<UnitVolume>("gal", usGallon);
}

UnitVolume UnitVolume::imperialTeaspoons()
{
    // Dividing by 4.8 here and by 1.6 for the tablespoon keeps the ratio at three, at about 5.92
    // mL and 17.76 mL.
    return linear<UnitVolume>("tsp", imperialFluidOunce / 4.8);
}

UnitVolume UnitVolume::imperialTablespoons()
{
    return linear<UnitVolume>("tbsp", imperialFluidOunce / 1.6);
}

UnitVolume UnitVolume::imperialFluidOunces()
{
    // The imperial units reuse the US symbols, so a symbol alone does not identify the unit; the
    // coefficient does.
    return linear<UnitVolume>("fl oz", imperialFluidOunce);
}

UnitVolume UnitVolume::imperialPints()
{
    // 0.56826125 L, or 20 imperial ounces, where the US pint has 16 US ounces.
    return linear<UnitVolume>("pt", imperialGallon / 8.0);
}

UnitVolume UnitVolume::imperialQuarts()
{
    return linear<UnitVolume>("qt", imperialGallon / 4.0);
}

UnitVolume UnitVolume::imperialGallons()
{
    return linear<UnitVolume>("gal", imperialGallon);
}

UnitVolume UnitVolume::metricCups()
{
    // 250 mL, with its own symbol to keep it apart from the 240 mL of cups().
    return linear<UnitVolume>("metric cup", 0.25);
}

} // namespace Foundation
