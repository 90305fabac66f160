#pragma once

#include "Abacor/AbacorExport.h"
#include "Platform/Foundation/Units/Measurement.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Abacor {

// Converts values between two units of one dimension (Foundation::UnitLength, UnitTemperature, ...)
// for the host's conversion screens, as a number or as display text. Any thread; neither fails.
class ABACOR_EXPORT UnitConverter {
public:
    UnitConverter() = delete;

    // The value in `fromUnit`, in `toUnit`: through the dimension's base unit, with each unit's
    // coefficient and offset. A unit to itself gives the value unchanged.
    template<Foundation::DimensionType UnitType>
    static double convert(double value, const UnitType& fromUnit, const UnitType& toUnit)
    {
        return Foundation::Measurement<UnitType>(value, fromUnit).converted(toUnit).value();
    }

    // The converted value written by a plain (ungrouped) number formatter of the current locale with
    // at most `maximumFractionDigits` fraction digits (halves to even) and `decimalSeparator`; the
    // language's default text of the value when the formatter gives none.
    template<Foundation::DimensionType UnitType>
    static std::string convert(double value, const UnitType& fromUnit, const UnitType& toUnit,
        std::int64_t maximumFractionDigits, std::string_view decimalSeparator)
    {
        return text(convert(value, fromUnit, toUnit), maximumFractionDigits, decimalSeparator);
    }

private:
    static std::string text(
        double value, std::int64_t maximumFractionDigits, std::string_view decimalSeparator);
};

} // namespace Abacor
