/*
 * Registers the addition operator during static initialization and adds its operands in decimal
 * arithmetic.
 */
#include "Abacor/Operators/AdditionOperator.h"

#include "Abacor/Operators/OperatorArithmetic.h"

namespace Abacor {

using Foundation::DecimalNumber;
using namespace OperatorArithmetic;

namespace {

[[maybe_unused]] const bool s_registered = registerOperatorClass<AdditionOperator>();

} // namespace

DecimalNumber AdditionOperator::performWith(
    const DecimalNumber& a, const std::optional<DecimalNumber>& b, const QVAbacorState*) const
{
    // An absent right operand ends here as not-a-number, so b is dereferenced below only when it
    // holds a value.
    if (!b)
        return DecimalNumber::notANumber();
    return trapped([&] { return a.adding(*b); });
}

} // namespace Abacor
