/*
 * Declares one final class per physical dimension, each passing itself to BasicDimension, so that
 * a length and a mass are different types. The classes inherit the base's constructors and add
 * static functions that return a unit by value. In each class baseUnit is the pivot: a value goes
 * from its own unit to the base unit and from there to the target. Changing a base unit would
 * therefore alter the meaning of every coefficient in its class.
 */
#pragma once

// The catalogue of dimensions and units the platform models, each unit with its symbol and its
// converter to the base unit of its dimension. Coefficients are the exact definitions of the units
// (the international inch, foot, yard, mile and pound; the US and imperial gallons) rather than
// rounded figures.

#include "Platform/Foundation/Units/Dimension.h"

namespace Foundation {

class UnitAcceleration final : public BasicDimension<UnitAcceleration> {
public:
    using BasicDimension::BasicDimension;
    // metersPerSecondSquared
    static UnitAcceleration baseUnit();
    static UnitAcceleration metersPerSecondSquared();
    // A multiple of standard gravity, about 9.81 metres per second squared, so 2 of these come to
    // about 19.6 in the base unit.
    static UnitAcceleration gravity();
};

// The base is the degree, not the radian, so a base value must be turned into radians before it
// goes to the standard trigonometric functions.
class UnitAngle final : public BasicDimension<UnitAngle> {
public:
    using BasicDimension::BasicDimension;
    // degrees
    static UnitAngle baseUnit();
    static UnitAngle degrees();
    // A sixtieth of a degree; an arc second is a sixtieth of that, so 3,600 arc seconds make one
    // degree.
    static UnitAngle arcMinutes();
    static UnitAngle arcSeconds();
    // One radian is 180/π degrees, an irrational factor, so this conversion is rounded, unlike
    // those of arc minutes or revolutions to degrees.
    static UnitAngle radians();
    // A full turn has 400 gradians, so one is 0.9 degrees and a right angle is 100.
    static UnitAngle gradians();
    static UnitAngle revolutions();
};

// Area factors are the squares of the length factors: a square kilometre is 1,000,000 square
// metres, not 1,000.
class UnitArea final : public BasicDimension<UnitArea> {
public:
    using BasicDimension::BasicDimension;
    // squareMeters
    static UnitArea baseUnit();
    static UnitArea squareMegameters();
    static UnitArea squareKilometers();
    static UnitArea squareMeters();
    static UnitArea squareCentimeters();
    static UnitArea squareMillimeters();
    static UnitArea squareMicrometers();
    static UnitArea squareNanometers();
    static UnitArea squareInches();
    static UnitArea squareFeet();
    static UnitArea squareYards();
    static UnitArea squareMiles();
    // An acre is 4,840 square yards, about 4,047 square metres.
    static UnitArea acres();
    // An are is 100 square metres and a hectare is 100 ares, or 10,000 square metres.
    static UnitArea ares();
    static UnitArea hectares();
};

// The hour is the longest unit here, so every unit has a fixed number of seconds, which calendar
// days and months do not.
class UnitDuration final : public BasicDimension<UnitDuration> {
public:
    using BasicDimension::BasicDimension;
    // seconds
    static UnitDuration baseUnit();
    static UnitDuration hours();
    static UnitDuration minutes();
    static UnitDuration seconds();
    static UnitDuration milliseconds();
    static UnitDuration microseconds();
    static UnitDuration nanoseconds();
    static UnitDuration picoseconds();
};

class UnitEnergy final : public BasicDimension<UnitEnergy> {
public:
    using BasicDimension::BasicDimension;
    // joules
    static UnitEnergy baseUnit();
    static UnitEnergy kilojoules();
    static UnitEnergy joules();
    // A thousand of the calories below; food labels often call this larger unit a calorie, so the
    // two are easily confused.
    static UnitEnergy kilocalories();
    static UnitEnergy calories();
    // A thousand watts kept up for 3,600 seconds, which is 3,600,000 joules.
    static UnitEnergy kilowattHours();
};

class UnitFrequency final : public BasicDimension<UnitFrequency> {
public:
    using BasicDimension::BasicDimension;
    // hertz
    static UnitFrequency baseUnit();
    static UnitFrequency terahertz();
    static UnitFrequency gigahertz();
    static UnitFrequency megahertz();
    static UnitFrequency kilohertz();
    static UnitFrequency hertz();
    static UnitFrequency millihertz();
    static UnitFrequency microhertz();
    static UnitFrequency nanohertz();
    // Equal in size to the hertz: 60 frames per second is 60 hertz.
    static UnitFrequency framesPerSecond();
};

// The base measures fuel used per distance while the two mile units measure distance per fuel.
// They are reciprocals, so no plain factor converts them, a larger number means the opposite, and
// zero miles per gallon has no finite counterpart.
class UnitFuelEfficiency final : public BasicDimension<UnitFuelEfficiency> {
public:
    using BasicDimension::BasicDimension;
    // litersPer100Kilometers
    static UnitFuelEfficiency baseUnit();
    static UnitFuelEfficiency litersPer100Kilometers();
    static UnitFuelEfficiency milesPerImperialGallon();
    // Litres per 100 kilometres are about 235.2 divided by this value, so 30 gives about 7.8. For
    // the larger imperial gallon the dividend is about 282.5.
    static UnitFuelEfficiency milesPerGallon();
};

// The base is the bit, so byte units carry a factor of eight: a kilobyte is 8,000 bits and a
// kibibyte 8,192.
class UnitInformationStorage final : public BasicDimension<UnitInformationStorage> {
public:
    using BasicDimension::BasicDimension;
    // bits
    static UnitInformationStorage baseUnit();
    static UnitInformationStorage bits();
    static UnitInformationStorage nibbles();
    static UnitInformationStorage bytes();
    static UnitInformationStorage kilobits();
    static UnitInformationStorage megabits();
    static UnitInformationStorage gigabits();
    static UnitInformationStorage terabits();
    static UnitInformationStorage petabits();
    static UnitInformationStorage kilobytes();
    static UnitInformationStorage megabytes();
    static UnitInformationStorage gigabytes();
    static UnitInformationStorage terabytes();
    static UnitInformationStorage petabytes();
    // The binary prefixes step by 1,024 where the decimal ones above step by 1,000. The gap widens
    // with size, from 2.4% at kibi to about 12.6% at pebi.
    static UnitInformationStorage kibibits();
    static UnitInformationStorage mebibits();
    static UnitInformationStorage gibibits();
    static UnitInformationStorage tebibits();
    static UnitInformationStorage pebibits();
    static UnitInformationStorage kibibytes();
    static UnitInformationStorage mebibytes();
    static UnitInformationStorage gibibytes();
    static UnitInformationStorage tebibytes();
    static UnitInformationStorage pebibytes();
};

class UnitLength final : public BasicDimension<UnitLength> {
public:
    using BasicDimension::BasicDimension;
    // meters
    static UnitLength baseUnit();
    static UnitLength megameters();
    static UnitLength kilometers();
    static UnitLength hectometers();
    static UnitLength decameters();
    static UnitLength meters();
    static UnitLength decimeters();
    static UnitLength centimeters();
    static UnitLength millimeters();
    static UnitLength micrometers();
    static UnitLength nanometers();
    static UnitLength picometers();
    static UnitLength inches();
    static UnitLength feet();
    static UnitLength yards();
    static UnitLength miles();
    // Ten kilometres, not to be taken for a variant of the 1,609.344 metre mile above.
    static UnitLength scandinavianMiles();
    static UnitLength lightyears();
    // Exactly 1,852 metres; the knot in UnitSpeed is one of these per hour.
    static UnitLength nauticalMiles();
    // Six feet, or 1.8288 metres.
    static UnitLength fathoms();
    // An eighth of a mile, or 201.168 metres.
    static UnitLength furlongs();
    static UnitLength astronomicalUnits();
    // About 3.26 light years, or some 206,265 astronomical units.
    static UnitLength parsecs();
};

// The base is the kilogram although the prefixes count from the gram, so a gram is 0.001 and a
// milligram 0.000001 of the base.
class UnitMass final : public BasicDimension<UnitMass> {
public:
    using BasicDimension::BasicDimension;
    // kilograms
    static UnitMass baseUnit();
    static UnitMass kilograms();
    static UnitMass grams();
    static UnitMass decigrams();
    static UnitMass centigrams();
    static UnitMass milligrams();
    static UnitMass micrograms();
    static UnitMass nanograms();
    static UnitMass picograms();
    static UnitMass ounces();
    static UnitMass pounds();
    static UnitMass stones();
    static UnitMass metricTons();
    // 2,000 pounds, about 907 kilograms, and so lighter than the metric ton of 1,000.
    static UnitMass shortTons();
    static UnitMass carats();
    // About 31.1 grams, heavier than the ordinary ounce of about 28.35.
    static UnitMass ouncesTroy();
    // The mass that one pound of force accelerates by one foot per second squared, about 14.6
    // kilograms.
    static UnitMass slugs();
};

class UnitPower final : public BasicDimension<UnitPower> {
public:
    using BasicDimension::BasicDimension;
    // watts
    static UnitPower baseUnit();
    static UnitPower terawatts();
    static UnitPower gigawatts();
    static UnitPower megawatts();
    static UnitPower kilowatts();
    static UnitPower watts();
    static UnitPower milliwatts();
    static UnitPower microwatts();
    static UnitPower nanowatts();
    static UnitPower picowatts();
    static UnitPower femtowatts();
    // Mechanical horsepower is about 745.7 watts and metric about 735.5, so settle which is meant
    // before touching the coefficient.
    static UnitPower horsepower();
};

class UnitPressure final : public BasicDimension<UnitPressure> {
public:
    using BasicDimension::BasicDimension;
    // newtonsPerMetersSquared
    static UnitPressure baseUnit();
    // The same unit as the pascal, so the prefixed pascals below are plain powers of ten of it.
    static UnitPressure newtonsPerMetersSquared();
    static UnitPressure gigapascals();
    static UnitPressure megapascals();
    static UnitPressure kilopascals();
    static UnitPressure hectopascals();
    static UnitPressure inchesOfMercury();
    static UnitPressure bars();
    // Equal to the hectopascal, 100 pascals.
    static UnitPressure millibars();
    static UnitPressure millimetersOfMercury();
    static UnitPressure poundsForcePerSquareInch();
};

class UnitSpeed final : public BasicDimension<UnitSpeed> {
public:
    using BasicDimension::BasicDimension;
    // metersPerSecond
    static UnitSpeed baseUnit();
    static UnitSpeed metersPerSecond();
    // One metre per second is 3.6 kilometres per hour.
    static UnitSpeed kilometersPerHour();
    static UnitSpeed milesPerHour();
    static UnitSpeed knots();
};

// Celsius and Fahrenheit have other zero points than kelvin, so their conversion needs an offset
// besides a factor. It suits readings, not differences: 10 degrees Celsius is 283.15 kelvin, while
// a rise of 10 degrees is a rise of 10 kelvin.
class UnitTemperature final : public BasicDimension<UnitTemperature> {
public:
    using BasicDimension::BasicDimension;
    // kelvin
    static UnitTemperature baseUnit();
    static UnitTemperature kelvin();
    static UnitTemperature celsius();
    // Kelvin is (value + 459.67) × 5/9, so 212 gives 373.15.
    static UnitTemperature fahrenheit();
};

// The base is the litre, not the cubic metre, so a cubic metre counts as 1,000, a cubic decimetre
// as 1 and a cubic centimetre as 0.001.
class UnitVolume final : public BasicDimension<UnitVolume> {
public:
    using BasicDimension::BasicDimension;
    // liters
    static UnitVolume baseUnit();
    static UnitVolume megaliters();
    static UnitVolume kiloliters();
    static UnitVolume liters();
    static UnitVolume deciliters();
    static UnitVolume centiliters();
    static UnitVolume milliliters();
    static UnitVolume cubicKilometers();
    static UnitVolume cubicMeters();
    static UnitVolume cubicDecimeters();
    static UnitVolume cubicCentimeters();
    static UnitVolume cubicMillimeters();
    static UnitVolume cubicInches();
    static UnitVolume cubicFeet();
    static UnitVolume cubicYards();
    static UnitVolume cubicMiles();
    static UnitVolume acreFeet();
    static UnitVolume bushels();
    static UnitVolume teaspoons();
    static UnitVolume tablespoons();
    static UnitVolume fluidOunces();
    static UnitVolume cups();
    static UnitVolume pints();
    static UnitVolume quarts();
    // The US gallon of 231 cubic inches, about 3.785 litres; the imperial one is 4.54609.
    static UnitVolume gallons();
    static UnitVolume imperialTeaspoons();
    static UnitVolume imperialTablespoons();
    static UnitVolume imperialFluidOunces();
    static UnitVolume imperialPints();
    static UnitVolume imperialQuarts();
    static UnitVolume imperialGallons();
    static UnitVolume metricCups();
};

} // namespace Foundation
