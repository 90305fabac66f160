#include "Abacor/Solver/PostfixSolver.h"

#include "Abacor/NumberInput/QVCalculatorOperatorNumberInput.h"
#include "Abacor/Sources/Engine/Core/Operator.h"

namespace Abacor {

using Foundation::DecimalNumber;

std::shared_ptr<PostfixSolver> PostfixSolver::create()
{
    return std::make_shared<PostfixSolver>(Token {});
}

namespace {

using Entry = PostfixSolver::Entry;
using Stack = std::vector<Entry>;

// Applies one postfix item to the stack; true when it ends the evaluation (a binary operator met a
// not-a-number operand).
bool apply(
    Stack& stack, const std::shared_ptr<EquationItem>& item, bool closing, const QVAbacorState* engineState)
{
    if (isParenthesis(item.get()))
        return false;
    if (auto operand = asOperand(item)) {
        stack.push_back({ std::move(operand), {} });
        return false;
    }
    const Operator* anOperator = isOperator(item.get()) ? item->operatorContract() : nullptr;
    if (!anOperator || stack.empty())
        return false;

    if (!item->keptIsBinaryOperator()) {
        Entry& operand = stack.back();
        operand.value = anOperator->performWith(operand.number(), std::nullopt, engineState);
        operand.item = nullptr;
        return false;
    }

    Entry right = std::move(stack.back());
    stack.pop_back();
    DecimalNumber a;
    if (!stack.empty()) {
        a = stack.back().number();
        stack.pop_back();
    } else if (!closing) {
        return false; // a lone operand of an open list: both are dropped
    } else if (right.computed()) {
        a = right.value; // its copy is a number input of that value
    } else {
        // The left operand is a copy of the right one; a copy that is no number input drops both.
        auto copy = right.item->copy();
        const auto* number = asNumberInput(copy.get());
        if (!number)
            return false;
        a = number->number();
    }
    const DecimalNumber b = right.number();
    if (a.isNaN() || b.isNaN())
        return true;
    stack.push_back({ nullptr, anOperator->performWith(a, b, engineState) });
    return false;
}

} // namespace

std::shared_ptr<Operand> PostfixSolver::solve(
    const EquationItems& operators, bool closing, const QVAbacorState* engineState) const
{
    // The batch form of `step`, the stack's room taken at once.
    Evaluation evaluation;
    evaluation.stack.reserve(operators.size());
    for (const auto& item : operators) {
        if (apply(evaluation.stack, item, closing, engineState)) {
            evaluation.ended = true;
            break;
        }
    }
    return result(evaluation);
}

void PostfixSolver::step(Evaluation& evaluation, const std::shared_ptr<EquationItem>& item, bool closing,
    const QVAbacorState* engineState)
{
    if (!evaluation.ended)
        evaluation.ended = apply(evaluation.stack, item, closing, engineState);
}

std::shared_ptr<Operand> PostfixSolver::result(const Evaluation& evaluation)
{
    if (evaluation.ended)
        return QVCalculatorOperatorNumberInput::create(DecimalNumber::notANumber());
    if (evaluation.stack.empty())
        return nullptr;
    return operand(evaluation.stack.back());
}

std::shared_ptr<Operand> PostfixSolver::operand(const Entry& entry)
{
    if (entry.item)
        return entry.item;
    return QVCalculatorOperatorNumberInput::create(entry.value);
}

} // namespace Abacor
