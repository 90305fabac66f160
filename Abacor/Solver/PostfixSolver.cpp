#include "Abacor/Solver/PostfixSolver.h"

#include "Abacor/NumberInput/QVCalculatorOperatorNumberInput.h"
#include "Abacor/Sources/Engine/Core/Operator.h"

namespace Abacor {

using Foundation::DecimalNumber;

std::shared_ptr<PostfixSolver> PostfixSolver::create()
{
    return std::make_shared<PostfixSolver>(Token {});
}

std::shared_ptr<Operand> PostfixSolver::solve(
    const EquationItems& operators, bool closing, const QVAbacorState* engineState) const
{
    std::vector<std::shared_ptr<Operand>> stack;
    auto pop = [&stack] {
        auto operand = std::move(stack.back());
        stack.pop_back();
        return operand;
    };

    for (const auto& item : operators) {
        if (isParenthesis(item))
            continue;
        if (auto operand = asOperand(item)) {
            stack.push_back(std::move(operand));
            continue;
        }
        auto anOperator = asOperator(item);
        if (!anOperator || stack.empty())
            continue;

        if (!anOperator->isBinaryOperator()) {
            auto operand = pop();
            stack.push_back(QVCalculatorOperatorNumberInput::create(
                anOperator->performWith(operand->number(), std::nullopt, engineState)));
            continue;
        }

        auto right = pop();
        std::shared_ptr<Operand> left;
        if (!stack.empty())
            left = pop();
        else if (closing)
            left = std::dynamic_pointer_cast<QVCalculatorOperatorNumberInput>(right->copy());
        // A lone operand of an open list, or a copy that is no number input: drop both.
        if (!left)
            continue;

        DecimalNumber a = left->number();
        DecimalNumber b = right->number();
        if (a.isNaN() || b.isNaN())
            return QVCalculatorOperatorNumberInput::create(DecimalNumber::notANumber());
        stack.push_back(QVCalculatorOperatorNumberInput::create(anOperator->performWith(a, b, engineState)));
    }
    if (stack.empty())
        return nullptr;
    return stack.back();
}

} // namespace Abacor
