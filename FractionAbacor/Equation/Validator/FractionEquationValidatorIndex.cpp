/*
 * Converts a position to and from an object with one integer entry; decoding accepts negative
 * numbers and positions beyond an equation's end.
 */
#include "FractionAbacor/Equation/Validator/FractionEquationValidatorIndex.h"

namespace Abacor {

void FractionEquationValidatorIndex::encode(Foundation::Encoder& encoder) const
{
    encoder.beginObject();
    encoder.encode(indexKey, m_index);
}

FractionEquationValidatorIndex FractionEquationValidatorIndex::decode(const Foundation::Decoder& decoder)
{
    return FractionEquationValidatorIndex(decoder.decode<std::int64_t>(indexKey));
}

} // namespace Abacor
