/*
 * Runs one operation's term formula on two operands and turns its exception into a logged
 * not-a-number result.
 */
#include "FractionAbacor/Engine/Math/FractionOperandArithmetic.h"

#include "Abacor/Decimal/NSExceptionCatcher.h"
#include "Abacor/Shared/Log.h"

#include <string>

namespace Abacor::FractionOperandArithmetic {

// The last three parameters default to the calling place, so the log record names the operation
// that failed and not this shared helper.
FractionOperand perform(const FractionOperandType& left, const FractionOperandType& right,
    const std::function<Terms(const Fraction&, const Fraction&)>& compute, std::string_view failureText,
    std::string_view filename, std::int64_t line, std::string_view function)
{
    Fraction leftValue = left.fractionValue();
    Fraction rightValue = right.fractionValue();
    try {
        Terms terms = NSExceptionCatcher::catch_([&] { return compute(leftValue, rightValue); });
        // The terms go in unreduced, so 1/2 times 2/3 comes out as 2/6.
        return FractionOperand::withPossibleNegativeInteger(std::nullopt, terms.numerator, terms.denominator);
    } catch (const std::exception& error) {
        Log::default_()->error(std::string(failureText) + error.what(), {}, filename, line, function);
        return FractionOperand::notANumber();
    }
}

} // namespace Abacor::FractionOperandArithmetic
