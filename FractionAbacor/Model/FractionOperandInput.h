#pragma once

#include "Abacor/AbacorExport.h"
#include "FractionAbacor/Model/FractionEquationComposerOperandDigitInput.h"
#include "FractionAbacor/Model/FractionOperandPart.h"

#include <cstddef>
#include <functional>
#include <string>

namespace Abacor {

// A digit aimed at one part of an operand. Every case carries one digit, so the case is kept as
// the part it names. None of these fail.
class ABACOR_EXPORT FractionOperandInput {
public:
    static constexpr FractionOperandInput integer(FractionEquationComposerOperandDigitInput digit)
    {
        return FractionOperandInput(FractionOperandPart::integer, digit);
    }
    static constexpr FractionOperandInput numerator(FractionEquationComposerOperandDigitInput digit)
    {
        return FractionOperandInput(FractionOperandPart::numerator, digit);
    }
    static constexpr FractionOperandInput denominator(FractionEquationComposerOperandDigitInput digit)
    {
        return FractionOperandInput(FractionOperandPart::denominator, digit);
    }

    // The part the digit is aimed at (the case).
    constexpr FractionOperandPart part() const noexcept { return m_part; }
    constexpr FractionEquationComposerOperandDigitInput digitInput() const noexcept { return m_digit; }

    constexpr bool operator==(const FractionOperandInput&) const = default;

    // The case's part text, " digit: ", then the digit's debug text.
    std::string debugDescription() const;

private:
    constexpr FractionOperandInput(FractionOperandPart part, FractionEquationComposerOperandDigitInput digit)
        : m_part(part)
        , m_digit(digit)
    { }

    FractionOperandPart m_part;
    FractionEquationComposerOperandDigitInput m_digit;
};

} // namespace Abacor

// Combines the case's position (0, 1, 2) and the digit.
template<> struct std::hash<Abacor::FractionOperandInput> {
    std::size_t operator()(const Abacor::FractionOperandInput& input) const noexcept
    {
        std::size_t position = Swift::rawValue(input.part());
        std::size_t digit = static_cast<std::size_t>(Swift::rawValue(input.digitInput()));
        return position * 10 + digit;
    }
};
