#pragma once

#include "Platform/Swift/RawRepresentable.h"

#include <array>
#include <cstdint>

namespace Abacor {

// How strongly an operator binds, weakest first. Ordered by raw value (the solver compares them as
// integers); Swift::fromRaw gives none outside 0...4.
enum class QVCalculatorOperatorPrecedence : std::int64_t {
    lowest = 0, // no operator has it; what a non-operator item answers
    additive = 1,
    multiplicative = 2,
    exponential = 3,
    unary = 4,
};

} // namespace Abacor

template<> struct Swift::CaseIterable<Abacor::QVCalculatorOperatorPrecedence> {
    static constexpr std::array allCases {
        Abacor::QVCalculatorOperatorPrecedence::lowest,
        Abacor::QVCalculatorOperatorPrecedence::additive,
        Abacor::QVCalculatorOperatorPrecedence::multiplicative,
        Abacor::QVCalculatorOperatorPrecedence::exponential,
        Abacor::QVCalculatorOperatorPrecedence::unary,
    };
};
