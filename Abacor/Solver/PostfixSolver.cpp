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
    Evaluation evaluation;
    for (const auto& item : operators) {
        step(evaluation, item, closing, engineState);
        if (evaluation.endedWith)
            break;
    }
    return result(evaluation);
}

void PostfixSolver::step(Evaluation& evaluation, const std::shared_ptr<EquationItem>& item, bool closing,
    const QVAbacorState* engineState)
{
    if (evaluation.endedWith)
        return;
    auto& stack = evaluation.stack;
    auto& computed = evaluation.computed;
    auto pop = [&] {
        auto operand = std::move(stack.back());
        stack.pop_back();
        computed.pop_back();
        return operand;
    };
    auto push = [&](std::shared_ptr<Operand> operand, bool made) {
        stack.push_back(std::move(operand));
        computed.push_back(made);
    };

    if (isParenthesis(item))
        return;
    if (auto operand = asOperand(item)) {
        push(std::move(operand), false);
        return;
    }
    auto anOperator = asOperator(item);
    if (!anOperator || stack.empty())
        return;

    if (!anOperator->isBinaryOperator()) {
        auto operand = pop();
        push(QVCalculatorOperatorNumberInput::create(
                 anOperator->performWith(operand->number(), std::nullopt, engineState)),
            true);
        return;
    }

    auto right = pop();
    std::shared_ptr<Operand> left;
    if (!stack.empty())
        left = pop();
    else if (closing)
        left = std::dynamic_pointer_cast<QVCalculatorOperatorNumberInput>(right->copy());
    // A lone operand of an open list, or a copy that is no number input: drop both.
    if (!left)
        return;

    DecimalNumber a = left->number();
    DecimalNumber b = right->number();
    if (a.isNaN() || b.isNaN()) {
        evaluation.endedWith = QVCalculatorOperatorNumberInput::create(DecimalNumber::notANumber());
        return;
    }
    push(QVCalculatorOperatorNumberInput::create(anOperator->performWith(a, b, engineState)), true);
}

std::shared_ptr<Operand> PostfixSolver::result(const Evaluation& evaluation)
{
    if (evaluation.endedWith)
        return evaluation.endedWith;
    if (evaluation.stack.empty())
        return nullptr;
    return evaluation.stack.back();
}

} // namespace Abacor
