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
    return dynamic_cast<const Operand*>(item) != nullptr;
}

bool isOperator(const EquationItem* item)
{
    return dynamic_cast<const Operator*>(item) != nullptr;
}

bool isParenthesis(const EquationItem* item)
{
    return dynamic_cast<const Parenthesis*>(item) != nullptr;
}

std::shared_ptr<Operand> asOperand(const std::shared_ptr<EquationItem>& item)
{
    return std::dynamic_pointer_cast<Operand>(item);
}

std::shared_ptr<Operator> asOperator(const std::shared_ptr<EquationItem>& item)
{
    return std::dynamic_pointer_cast<Operator>(item);
}

std::shared_ptr<Parenthesis> asParenthesis(const std::shared_ptr<EquationItem>& item)
{
    return std::dynamic_pointer_cast<Parenthesis>(item);
}

bool itemIsBinaryOperator(const EquationItem* item)
{
    auto* anOperator = dynamic_cast<const Operator*>(item);
    return anOperator && anOperator->isBinaryOperator();
}

bool itemIsRepeatable(const EquationItem* item)
{
    auto* anOperator = dynamic_cast<const Operator*>(item);
    return anOperator && anOperator->isRepeatable();
}

QVCalculatorOperatorPrecedence itemPrecedence(const EquationItem* item)
{
    auto* anOperator = dynamic_cast<const Operator*>(item);
    return anOperator ? anOperator->precedence() : QVCalculatorOperatorPrecedence::lowest;
}

} // namespace Abacor
