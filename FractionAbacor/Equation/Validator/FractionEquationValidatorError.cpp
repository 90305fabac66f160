/*
 * Converts a finding to and from a keyed object of item positions and error type. Decoding takes
 * the positions as they are, without checking that their number or order suits the error type.
 */
#include "FractionAbacor/Equation/Validator/FractionEquationValidatorError.h"

namespace Abacor {

void FractionEquationValidatorError::encode(Foundation::Encoder& encoder) const
{
    encoder.beginObject();
    encoder.encode(relatedIndicesKey, m_relatedIndices);
    encoder.encode(errorTypeKey, m_errorType);
}

FractionEquationValidatorError FractionEquationValidatorError::decode(const Foundation::Decoder& decoder)
{
    auto relatedIndices = decoder.decode<std::vector<FractionEquationValidatorIndex>>(relatedIndicesKey);
    auto errorType = decoder.decode<ErrorType>(errorTypeKey);
    return FractionEquationValidatorError(errorType, std::move(relatedIndices));
}

} // namespace Abacor
