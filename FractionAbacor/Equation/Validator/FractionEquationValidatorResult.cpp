/*
 * Pairs an equation with its findings and converts both to and from keyed form, the constructor
 * putting an empty equation in place of null.
 */
#include "FractionAbacor/Equation/Validator/FractionEquationValidatorResult.h"

namespace Abacor {

FractionEquationValidatorResult::FractionEquationValidatorResult(
    std::shared_ptr<FractionEquation> equation, std::vector<FractionEquationValidatorError> errors)
    : m_equation(equation ? std::move(equation) : FractionEquation::create())
    , m_errors(std::move(errors))
{ }

void FractionEquationValidatorResult::encode(Foundation::Encoder& encoder) const
{
    encoder.beginObject();
    encoder.encode(equationKey, m_equation);
    encoder.encode(errorsKey, m_errors);
}

FractionEquationValidatorResult FractionEquationValidatorResult::decode(const Foundation::Decoder& decoder)
{
    // The findings are read back, not worked out again. If the equation skipped records while
    // decoding, their positions may no longer match its items.
    auto equation = decoder.decode<std::shared_ptr<FractionEquation>>(equationKey);
    auto errors = decoder.decode<std::vector<FractionEquationValidatorError>>(errorsKey);
    return FractionEquationValidatorResult(std::move(equation), std::move(errors));
}

} // namespace Abacor
