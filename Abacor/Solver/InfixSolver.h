#pragma once

#include "Abacor/Solver/InfixIntermediatesFinder.h"
#include "Abacor/Solver/InfixSolverResult.h"
#include "Abacor/Solver/InfixToPostfixConverter.h"
#include "Abacor/Solver/PostfixSolver.h"

#include <memory>

namespace Abacor {

class QVAbacorState;

// Solves an equation's item list: the closing solve when the equation closes, the intermediate
// solve for the running value. Its parts are made with it and never replaced; each call gives a
// new result.
class InfixSolver {
    struct Token {
        explicit Token() = default;
    };

public:
    static std::shared_ptr<InfixSolver> create();
    explicit InfixSolver(Token);

    const std::shared_ptr<InfixToPostfixConverter>& postfixConverter() const { return m_postfixConverter; }
    const std::shared_ptr<PostfixSolver>& postfixSolver() const { return m_postfixSolver; }
    const std::shared_ptr<InfixIntermediatesFinder>& intermediatesFinder() const
    {
        return m_intermediatesFinder;
    }

    // The whole list in postfix order, evaluated as closing; intermediates and repeatable operator
    // from the finder.
    std::shared_ptr<InfixSolverResult> solve(
        const EquationItems& operators, const QVAbacorState* engineState) const;
    // The finder's intermediates only, evaluated as open: [5 +] gives 5.
    std::shared_ptr<InfixSolverResult> solveIntermediate(
        const EquationItems& operators, const QVAbacorState* engineState) const;

private:
    std::shared_ptr<InfixSolverResult> solve(
        const EquationItems& operators, bool closing, const QVAbacorState* engineState) const;

    std::shared_ptr<InfixToPostfixConverter> m_postfixConverter;
    std::shared_ptr<PostfixSolver> m_postfixSolver;
    std::shared_ptr<InfixIntermediatesFinder> m_intermediatesFinder;
};

} // namespace Abacor
