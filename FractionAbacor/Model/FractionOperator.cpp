/*
 * Supplies the texts and the coded form of an operator item, all of them taken from the sign of
 * the operator input it holds.
 */
#include "FractionAbacor/Model/FractionOperator.h"

namespace Abacor {

std::string FractionOperator::stringRepresentation() const
{
    return std::string(m_operatorInput.rawValue());
}

std::string FractionOperator::debugEquationValue() const
{
    return std::string(m_operatorInput.rawValue());
}

std::string FractionOperator::debugDescription() const
{
    return "FractionOperator: " + std::string(m_operatorInput.rawValue());
}

void FractionOperator::encode(Foundation::Encoder& encoder) const
{
    // The sign goes under a key inside an object, whereas FractionOperatorInput by itself is coded
    // as a bare string.
    encoder.beginObject();
    encoder.encode(operatorInputKey, m_operatorInput);
}

FractionOperator FractionOperator::decode(const Foundation::Decoder& decoder)
{
    return FractionOperator(decoder.decode<FractionOperatorInput>(operatorInputKey));
}

} // namespace Abacor
