#pragma once

#include "Abacor/Operators/BasicParenthesis.h"

#include <string_view>

namespace Abacor {

// The ")" item of an equation.
class CloseParenthesesOperator final : public BasicParenthesis<CloseParenthesesOperator> {
public:
    static constexpr std::string_view className = "QVCalculatorOperatorCloseParentheses";

    // Defined with the class's registration, so that making one links the registration in.
    QVCalculatorOperatorType operatorType() const override;
    std::string description() const { return ")"; }
};

} // namespace Abacor
