#pragma once

#include "Abacor/Sources/Engine/Core/EquationItem.h"
#include "Abacor/Sources/Engine/Core/Operator.h"

#include <memory>

namespace Abacor {

// What InfixIntermediatesFinder found: the tail of an item list whose value the display shows while
// the user types, and the operator a repeated "=" applies again.
class IntermediatesFinderResult {
    struct Token {
        explicit Token() = default;
    };

public:
    static std::shared_ptr<IntermediatesFinderResult> create();
    explicit IntermediatesFinderResult(Token) { }

    // The items that give the running value, in list order (empty at first).
    const EquationItems& intermediates() const { return m_intermediates; }
    void setIntermediates(EquationItems intermediates) { m_intermediates = std::move(intermediates); }
    // None at first.
    const std::shared_ptr<Operator>& repeatableOperator() const { return m_repeatableOperator; }
    void setRepeatableOperator(std::shared_ptr<Operator> repeatableOperator)
    {
        m_repeatableOperator = std::move(repeatableOperator);
    }

private:
    EquationItems m_intermediates;
    std::shared_ptr<Operator> m_repeatableOperator;
};

} // namespace Abacor
