/*
 * Freezes the final operand with unmutable() and takes over the step list; saving goes through a
 * single key, so a round trip keeps the value alone.
 */
#include "FractionAbacor/Engine/FractionEngineResult.h"

namespace Abacor {

FractionEngineResult::FractionEngineResult(
    const FractionOperandType& result, std::vector<FractionEngineStep> steps)
    : m_result(result.unmutable())
    , m_steps(std::move(steps))
{ }

void FractionEngineResult::encode(Foundation::Encoder& encoder) const
{
    encoder.beginObject();
    encoder.encode(resultKey, m_result);
}

FractionEngineResult FractionEngineResult::decode(const Foundation::Decoder& decoder)
{
    return FractionEngineResult(decoder.decode<FractionOperand>(resultKey), {});
}

} // namespace Abacor
