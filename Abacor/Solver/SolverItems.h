#pragma once

// Small questions the engine and the solver ask of items that may be of any kind.

#include "Abacor/Sources/Engine/Core/EquationItem.h"

namespace Abacor::SolverItems {

// The item's type is `type` (a missing item has none).
inline bool hasType(const std::shared_ptr<EquationItem>& item, QVCalculatorOperatorType type)
{
    return item && item->keptOperatorType() == type;
}

inline bool isOpeningParenthesis(const std::shared_ptr<EquationItem>& item)
{
    return hasType(item, QVCalculatorOperatorTypeParenthesesOpen);
}

inline bool isClosingParenthesis(const std::shared_ptr<EquationItem>& item)
{
    return hasType(item, QVCalculatorOperatorTypeParenthesesClose);
}

inline bool isBinaryOperator(const std::shared_ptr<EquationItem>& item)
{
    return itemIsBinaryOperator(item.get());
}

inline std::int64_t precedenceOf(const std::shared_ptr<EquationItem>& item)
{
    return static_cast<std::int64_t>(itemPrecedence(item.get()));
}

} // namespace Abacor::SolverItems
