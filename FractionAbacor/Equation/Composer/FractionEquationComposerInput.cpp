/*
 * Gives each key a readable text by visiting the variant with one lambda per case.
 */
#include "FractionAbacor/Equation/Composer/FractionEquationComposerInput.h"

namespace Abacor {

namespace {

// Inherits the call operator of each lambda, so overload resolution picks the one for the active
// case. A case without a lambda fails to compile.
template<class... Ts> struct Overloaded : Ts... {
    using Ts::operator()...;
};
template<class... Ts> Overloaded(Ts...) -> Overloaded<Ts...>;

} // namespace

std::string FractionEquationComposerInput::debugDescription() const
{
    return std::visit(
        Overloaded {
            [](const Operator& input) { return std::string(input.operatorInput.debugDescription()); },
            [](const Operand& input) { return input.operandInput.debugDescription(); },
            [](const Backspace& input) {
                // The qualifier is needed: inside this method the plain name finds the member and
                // hides the free function.
                return "Backspace " + std::string(Abacor::debugDescription(input.part));
            },
            [](const Clear&) { return std::string("Clear"); },
            [](const AllClear&) { return std::string("All Clear"); },
            [](const OperandPlusMinus&) { return std::string("Operand plus minus"); },
        },
        m_case);
}

} // namespace Abacor
