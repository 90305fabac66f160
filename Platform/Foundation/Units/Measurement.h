#pragma once

#include "Platform/Foundation/Units/Dimension.h"

#include <utility>

namespace Foundation {

// A value in a unit of one dimension.
template<DimensionType UnitType> class Measurement {
public:
    Measurement(double value, UnitType unit)
        : m_value(value)
        , m_unit(std::move(unit))
    { }

    double value() const { return m_value; }
    const UnitType& unit() const { return m_unit; }

    // The same quantity in `otherUnit`, through the dimension's base unit. In its own unit a value
    // is given back as it is (no round trip through the base unit).
    Measurement converted(const UnitType& otherUnit) const
    {
        if (otherUnit == m_unit)
            return Measurement(m_value, otherUnit);
        double base = m_unit.converter().baseUnitValue(m_value);
        return Measurement(otherUnit.converter().value(base), otherUnit);
    }

private:
    double m_value;
    UnitType m_unit;
};

} // namespace Foundation
