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

using Stack = std::vector<std::shared_ptr<Operand>>;

// What a solve from scratch keeps beside the stack: nothing.
struct NoFlags {
    void pop() { }
    void push(bool) { }
};

// What a resumed evaluation keeps: whether each operand on the stack was computed.
struct ComputedFlags {
    std::vector<std::uint8_t>& computed;
    void pop() { computed.pop_back(); }
    void push(bool made) { computed.push_back(made); }
};

// Applies one postfix item to the stack; gives the not-a-number that ends the evaluation, if any.
template<class Flags>
std::shared_ptr<Operand> apply(Stack& stack, Flags flags, const std::shared_ptr<EquationItem>& item,
    bool closing, const QVAbacorState* engineState)
{
    auto pop = [&] {
        auto operand = std::move(stack.back());
        stack.pop_back();
        flags.pop();
        return operand;
    };
    auto push = [&](std::shared_ptr<Operand> operand, bool made) {
        stack.push_back(std::move(operand));
        flags.push(made);
    };

    if (isParenthesis(item))
        return nullptr;
    if (auto operand = asOperand(item)) {
        push(std::move(operand), false);
        return nullptr;
    }
    auto anOperator = asOperator(item);
    if (!anOperator || stack.empty())
        return nullptr;

    if (!anOperator->isBinaryOperator()) {
        auto operand = pop();
        push(QVCalculatorOperatorNumberInput::create(
                 anOperator->performWith(operand->number(), std::nullopt, engineState)),
            true);
        return nullptr;
    }

    auto right = pop();
    std::shared_ptr<Operand> left;
    if (!stack.empty())
        left = pop();
    else if (closing)
        left = std::dynamic_pointer_cast<QVCalculatorOperatorNumberInput>(right->copy());
    // A lone operand of an open list, or a copy that is no number input: drop both.
    if (!left)
        return nullptr;

    DecimalNumber a = left->number();
    DecimalNumber b = right->number();
    if (a.isNaN() || b.isNaN())
        return QVCalculatorOperatorNumberInput::create(DecimalNumber::notANumber());
    push(QVCalculatorOperatorNumberInput::create(anOperator->performWith(a, b, engineState)), true);
    return nullptr;
}

} // namespace

std::shared_ptr<Operand> PostfixSolver::solve(
    const EquationItems& operators, bool closing, const QVAbacorState* engineState) const
{
    // The batch form of `step`: nothing kept beside the stack, the stack's room taken at once.
    Stack stack;
    stack.reserve(operators.size());
    for (const auto& item : operators) {
        if (auto ended = apply(stack, NoFlags {}, item, closing, engineState))
            return ended;
    }
    return stack.empty() ? nullptr : stack.back();
}

void PostfixSolver::step(Evaluation& evaluation, const std::shared_ptr<EquationItem>& item, bool closing,
    const QVAbacorState* engineState)
{
    if (evaluation.endedWith)
        return;
    evaluation.endedWith
        = apply(evaluation.stack, ComputedFlags { evaluation.computed }, item, closing, engineState);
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
