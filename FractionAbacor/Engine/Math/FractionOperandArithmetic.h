#pragma once

#include "FractionAbacor/Model/FractionOperand.h"
#include "Platform/Foundation/Decimal/DecimalNumberHandler.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace Abacor::FractionOperandArithmetic {

// Fraction arithmetic is exact or fails: a result that would have to be rounded to 38 digits
// raises (as overflow, underflow and division by zero do), so no rounded part is ever shown as an
// exact fraction.
inline constexpr Foundation::DecimalNumberHandler exactly(
    Foundation::RoundingMode::plain, Foundation::DecimalNoScale, true, true, true, true);

// The result's numerator and denominator, signed.
struct Terms {
    Foundation::DecimalNumber numerator;
    Foundation::DecimalNumber denominator;
};

// The common part of the four operations, after their not-a-number checks: computes the terms from
// both operands' fraction values (with `exactly`) inside the exception trap and builds the result from them
// (no whole part, magnitudes, negative when exactly one term is). When the trap reports an error, logs
// `failureText` followed by the error's text as one error record through Log::default_() and gives
// FractionOperand::notANumber().
FractionOperand perform(const FractionOperandType& left, const FractionOperandType& right,
    const std::function<Terms(const Fraction& left, const Fraction& right)>& compute,
    std::string_view failureText, std::string_view filename = __builtin_FILE(),
    std::int64_t line = __builtin_LINE(), std::string_view function = __builtin_FUNCTION());

} // namespace Abacor::FractionOperandArithmetic
