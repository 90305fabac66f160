/*
 * Compares converters by concrete type and exact parameters, which unit equality rests on.
 */
#include "Platform/Foundation/Units/UnitConverter.h"

namespace Foundation {

bool UnitConverterLinear::isEqual(const UnitConverter& other) const
{
    // A converter of the other kind gives null here, so the two are unequal.
    auto* linear = dynamic_cast<const UnitConverterLinear*>(&other);
    return linear && linear->m_coefficient == m_coefficient && linear->m_constant == m_constant;
}

bool UnitConverterReciprocal::isEqual(const UnitConverter& other) const
{
    auto* reciprocal = dynamic_cast<const UnitConverterReciprocal*>(&other);
    return reciprocal && reciprocal->m_reciprocal == m_reciprocal;
}

} // namespace Foundation
