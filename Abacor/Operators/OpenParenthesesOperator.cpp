/*
 * Registers the "(" item during static initialization, through a flag nothing reads, and gives its
 * type code.
 */
#include "Abacor/Operators/OpenParenthesesOperator.h"

namespace Abacor {

namespace {

[[maybe_unused]] const bool s_openParenthesesOperatorRegistered
    = registerOperatorClass<OpenParenthesesOperator>();

} // namespace

QVCalculatorOperatorType OpenParenthesesOperator::operatorType() const
{
    return QVCalculatorOperatorTypeParenthesesOpen;
}

} // namespace Abacor
