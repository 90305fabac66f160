// Units and measurements: conversion through the base unit, offsets, reciprocal units, and the
// catalogue's exact definitions.
#include "Platform/Foundation/Units/Measurement.h"
#include "Platform/Foundation/Units/Units.h"

#include <gtest/gtest.h>

using namespace Foundation;

namespace {

// Both units share one template parameter, so a call that mixes kinds, such as a length with a
// mass, does not compile.
template<class Unit> double convert(double value, const Unit& from, const Unit& to)
{
    return Measurement<Unit>(value, from).converted(to).value();
}

} // namespace

TEST(MeasurementTests, LinearUnitsConvertThroughTheBaseUnit)
{
    EXPECT_DOUBLE_EQ(convert(1.0, UnitLength::kilometers(), UnitLength::meters()), 1000.0);
    EXPECT_DOUBLE_EQ(convert(1.0, UnitLength::miles(), UnitLength::kilometers()), 1.609344);
    EXPECT_DOUBLE_EQ(convert(12.0, UnitLength::inches(), UnitLength::feet()), 1.0);
    EXPECT_DOUBLE_EQ(convert(1.0, UnitMass::pounds(), UnitMass::ounces()), 16.0);
    EXPECT_DOUBLE_EQ(convert(1.0, UnitVolume::gallons(), UnitVolume::pints()), 8.0);
    EXPECT_DOUBLE_EQ(convert(1.0, UnitVolume::cubicMeters(), UnitVolume::liters()), 1000.0);
    EXPECT_DOUBLE_EQ(convert(1.0, UnitArea::hectares(), UnitArea::squareMeters()), 10000.0);
    // 36 km/h is 36000 m in 3600 s, hence 10 m/s. EXPECT_DOUBLE_EQ allows a few units in the last
    // place, which covers the rounding of the coefficients.
    EXPECT_DOUBLE_EQ(convert(36.0, UnitSpeed::kilometersPerHour(), UnitSpeed::metersPerSecond()), 10.0);
    EXPECT_DOUBLE_EQ(convert(1.0, UnitDuration::hours(), UnitDuration::seconds()), 3600.0);
    EXPECT_DOUBLE_EQ(
        convert(1.0, UnitInformationStorage::kibibytes(), UnitInformationStorage::bytes()), 1024.0);
    // Doubles near pi lie about 4.4e-16 apart, so this tolerance admits a result at most two steps
    // away.
    EXPECT_NEAR(convert(180.0, UnitAngle::degrees(), UnitAngle::radians()), 3.141592653589793, 1e-15);
}

TEST(MeasurementTests, TemperaturesApplyTheirOffsets)
{
    struct Case {
        double value;
        UnitTemperature from;
        UnitTemperature to;
        double expected;
    };
    // A scale factor alone would turn 0 °C into 0 °F, so the rows with zero show that the offset
    // is applied. At -40 the two scales meet, which checks factor and offset together in the
    // opposite direction.
    const Case cases[] = {
        { 0, UnitTemperature::celsius(), UnitTemperature::fahrenheit(), 32 },
        { 100, UnitTemperature::celsius(), UnitTemperature::fahrenheit(), 212 },
        { -40, UnitTemperature::fahrenheit(), UnitTemperature::celsius(), -40 },
        { 0, UnitTemperature::kelvin(), UnitTemperature::celsius(), -273.15 },
        { 32, UnitTemperature::fahrenheit(), UnitTemperature::kelvin(), 273.15 },
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.from.symbol() + " -> " + each.to.symbol());
        EXPECT_NEAR(convert(each.value, each.from, each.to), each.expected, 1e-9);
    }
}

TEST(MeasurementTests, ReciprocalUnitsInvertTheirValue)
{
    // 235.2145833... litres per 100 km is 1 US mile per gallon.
    EXPECT_NEAR(
        convert(10.0, UnitFuelEfficiency::milesPerGallon(), UnitFuelEfficiency::litersPer100Kilometers()),
        23.52145833333333, 1e-12);
    // Both units count distance per volume, so the inversions cancel and the ratio of the two
    // gallons in litres remains: 30 becomes about 36.03.
    EXPECT_NEAR(
        convert(30.0, UnitFuelEfficiency::milesPerGallon(), UnitFuelEfficiency::milesPerImperialGallon()),
        30.0 * 4.54609 / 3.785411784, 1e-12);
}

TEST(MeasurementTests, AUnitToItselfKeepsTheValueExactly)
{
    // 0.1 through a coefficient of 1/3.6 and back is not 0.1 in doubles; in its own unit no trip is made.
    EXPECT_EQ(convert(0.1, UnitSpeed::kilometersPerHour(), UnitSpeed::kilometersPerHour()), 0.1);
    // Fahrenheit has an offset as well as a factor, so a trip through another unit could disturb
    // the last bits; EXPECT_EQ tolerates no such change.
    EXPECT_EQ(convert(0.3, UnitTemperature::fahrenheit(), UnitTemperature::fahrenheit()), 0.3);
    EXPECT_TRUE(UnitLength::meters() == UnitLength::baseUnit());
    EXPECT_FALSE(UnitLength::meters() == UnitLength::kilometers());
}
