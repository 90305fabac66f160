#pragma once

#include "Abacor/Sources/Engine/Core/EquationItem.h"
#include "Abacor/Sources/Engine/Core/Operand.h"
#include "Abacor/Sources/Engine/Core/Operator.h"

#include <memory>

namespace Abacor {

// What one solve gave: the finder's intermediates and repeatable operator, the postfix list that
// was evaluated, and its value.
class InfixSolverResult {
    struct Token {
        explicit Token() = default;
    };

public:
    static std::shared_ptr<InfixSolverResult> create();
    explicit InfixSolverResult(Token) { }

    const EquationItems& intermediates() const { return m_intermediates; }
    void setIntermediates(EquationItems intermediates) { m_intermediates = std::move(intermediates); }
    const EquationItems& postfixOperators() const { return m_postfixOperators; }
    void setPostfixOperators(EquationItems postfixOperators)
    {
        m_postfixOperators = std::move(postfixOperators);
    }
    // The value; none when nothing could be evaluated. May be an operand of the solved list itself.
    const std::shared_ptr<Operand>& output() const { return m_output; }
    void setOutput(std::shared_ptr<Operand> output) { m_output = std::move(output); }
    const std::shared_ptr<Operator>& repeatableOperator() const { return m_repeatableOperator; }
    void setRepeatableOperator(std::shared_ptr<Operator> repeatableOperator)
    {
        m_repeatableOperator = std::move(repeatableOperator);
    }

private:
    EquationItems m_intermediates;
    EquationItems m_postfixOperators;
    std::shared_ptr<Operand> m_output;
    std::shared_ptr<Operator> m_repeatableOperator;
};

} // namespace Abacor
