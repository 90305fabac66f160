#include "Abacor/Sources/Engine/Core/EquationItem.h"

#include "Abacor/Sources/Engine/Core/Operand.h"
#include "Abacor/Sources/Engine/Core/Operator.h"
#include "Abacor/Sources/Engine/Core/Parenthesis.h"

namespace Abacor {

bool equalItems(const EquationItem* left, const EquationItem* right)
{
    if (!left)
        return !right;
    return left->isEqual(right);
}

bool equalItemLists(
    std::span<const std::shared_ptr<EquationItem>> left, std::span<const std::shared_ptr<EquationItem>> right)
{
    if (left.size() != right.size())
        return false;
    for (std::size_t index = 0; index < left.size(); ++index) {
        if (!equalItems(left[index].get(), right[index].get()))
            return false;
    }
    return true;
}

bool isOperand(const EquationItem* item)
{
    return item && item->operandContract();
}

bool isOperator(const EquationItem* item)
{
    return item && item->operatorContract();
}

bool isParenthesis(const EquationItem* item)
{
    return item && item->parenthesisContract();
}

// The contracts are views of the very object, which the caller holds as non-const.
std::shared_ptr<Operand> asOperand(const std::shared_ptr<EquationItem>& item)
{
    auto* contract = item ? item->operandContract() : nullptr;
    return contract ? std::shared_ptr<Operand>(item, const_cast<Operand*>(contract)) : nullptr;
}

std::shared_ptr<Operator> asOperator(const std::shared_ptr<EquationItem>& item)
{
    auto* contract = item ? item->operatorContract() : nullptr;
    return contract ? std::shared_ptr<Operator>(item, const_cast<Operator*>(contract)) : nullptr;
}

std::shared_ptr<Parenthesis> asParenthesis(const std::shared_ptr<EquationItem>& item)
{
    auto* contract = item ? item->parenthesisContract() : nullptr;
    return contract ? std::shared_ptr<Parenthesis>(item, const_cast<Parenthesis*>(contract)) : nullptr;
}

bool itemIsBinaryOperator(const EquationItem* item)
{
    const auto* anOperator = item ? item->operatorContract() : nullptr;
    return anOperator && anOperator->isBinaryOperator();
}

bool itemIsRepeatable(const EquationItem* item)
{
    const auto* anOperator = item ? item->operatorContract() : nullptr;
    return anOperator && anOperator->isRepeatable();
}

QVCalculatorOperatorPrecedence itemPrecedence(const EquationItem* item)
{
    const auto* anOperator = item ? item->operatorContract() : nullptr;
    return anOperator ? anOperator->precedence() : QVCalculatorOperatorPrecedence::lowest;
}

} // namespace Abacor
