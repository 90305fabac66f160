#pragma once

#include "Abacor/Sources/Engine/Core/EquationItem.h"
#include "Abacor/Sources/Engine/Core/QVCalculatorOperatorType.h"

#include <memory>

namespace Abacor {

// Makes the equation item of an operator key. Holds no state; the engine keeps one.
class OperatorFactory {
    struct Token {
        explicit Token() = default;
    };

public:
    static std::shared_ptr<OperatorFactory> create();
    explicit OperatorFactory(Token) { }

    // A new item of the class of that type for the parentheses (7, 8), the four basic operations
    // (11-14), the percentage (16, unary) and the scientific functions (18-44); none for every other
    // value, the additive percentage (17) included: only the reducer makes those.
    std::shared_ptr<EquationItem> createOperator(QVCalculatorOperatorType type) const;
};

} // namespace Abacor
