/*
 * Solves an infix list in three stages: the finder picks the running tail and the repeatable
 * operator, the converter reorders items to postfix, and the postfix solver computes the output.
 * Both solve and solveIntermediate go through one routine and differ only in its closing flag.
 */
#include "Abacor/Solver/InfixSolver.h"

namespace Abacor {

std::shared_ptr<InfixSolver> InfixSolver::create()
{
    return std::make_shared<InfixSolver>(Token {});
}

InfixSolver::InfixSolver(Token)
    : m_postfixConverter(InfixToPostfixConverter::create())
    , m_postfixSolver(PostfixSolver::create())
    , m_intermediatesFinder(InfixIntermediatesFinder::create())
{ }

std::shared_ptr<InfixSolverResult> InfixSolver::solve(
    const EquationItems& operators, const QVAbacorState* engineState) const
{
    return solve(operators, true, engineState);
}

std::shared_ptr<InfixSolverResult> InfixSolver::solveIntermediate(
    const EquationItems& operators, const QVAbacorState* engineState) const
{
    return solve(operators, false, engineState);
}

std::shared_ptr<InfixSolverResult> InfixSolver::solve(
    const EquationItems& operators, bool closing, const QVAbacorState* engineState) const
{
    // For [2 + 3 x] the stored intermediates are [3] in either mode, but a closing solve converts
    // all four items.
    auto result = InfixSolverResult::create();
    auto found = m_intermediatesFinder->find(operators);
    result->setIntermediates(found->intermediates());
    result->setRepeatableOperator(found->repeatableOperator());
    // The closing solve evaluates the whole list, the intermediate one only the running tail.
    result->setPostfixOperators(m_postfixConverter->convert(closing ? operators : found->intermediates()));
    // Reads the postfix items back from the result, so they must be stored first.
    result->setOutput(m_postfixSolver->solve(result->postfixOperators(), closing, engineState));
    return result;
}

} // namespace Abacor
