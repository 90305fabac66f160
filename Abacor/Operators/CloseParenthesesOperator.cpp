/*
 * Registers the ")" item during static initialization, through a flag nothing reads, and gives its
 * type code.
 */
#include "Abacor/Operators/CloseParenthesesOperator.h"

namespace Abacor {

namespace {

[[maybe_unused]] const bool s_closeParenthesesOperatorRegistered
    = registerOperatorClass<CloseParenthesesOperator>();

} // namespace

QVCalculatorOperatorType CloseParenthesesOperator::operatorType() const
{
    return QVCalculatorOperatorTypeParenthesesClose;
}

} // namespace Abacor
