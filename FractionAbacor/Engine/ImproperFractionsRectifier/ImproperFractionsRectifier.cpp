#include "FractionAbacor/Engine/ImproperFractionsRectifier/ImproperFractionsRectifier.h"

#include "Abacor/Decimal/DecimalNumberExtension.h"
#include "Abacor/Decimal/NSExceptionCatcher.h"
#include "Abacor/Shared/Log.h"
#include "FractionAbacor/Engine/Math/FractionOperandArithmetic.h"

#include <string>

namespace Abacor {

using Foundation::DecimalNumber;
using Foundation::DecimalNumberHandler;

namespace {

constexpr std::string_view failureText = "Failed to rectify improper fraction with exception: ";

// Whole numbers rounded down; raising on nothing, so a zero divisor gives not-a-number.
constexpr DecimalNumberHandler floorBehavior(Foundation::RoundingMode::down, 0, false, false, false, false);

} // namespace

std::optional<FractionOperand> ImproperFractionsRectifier::rectify(const FractionOperandType& operand)
{
    FractionOperand value = operand.unmutable();
    if (value.isProper())
        return std::nullopt;
    auto i = value.integer();
    auto n = value.numerator();
    auto d = value.denominator();
    if (!n || !d)
        return std::nullopt;

    DecimalNumber quotient;
    try {
        quotient = NSExceptionCatcher::catch_([&] { return n->dividing(*d, floorBehavior); });
    } catch (const std::exception&) {
        return FractionOperand::notANumber();
    }
    // The division raises on nothing: a not-a-number part or a zero denominator shows as a
    // not-a-number quotient, which is as much a failure.
    if (isNotANumber(quotient))
        return FractionOperand::notANumber();

    // A whole part that cannot take the quotient exactly (beyond 38 digits) leaves no mixed
    // number to show; the operand kept instead would be a whole part with a fraction above 1.
    DecimalNumber whole = quotient;
    if (i) {
        try {
            whole = NSExceptionCatcher::catch_(
                [&] { return i->adding(quotient, FractionOperandArithmetic::exactly); });
        } catch (const std::exception&) {
            return FractionOperand::notANumber();
        }
    }
    DecimalNumber remainder;
    try {
        remainder = NSExceptionCatcher::catch_([&] {
            return n->subtracting(quotient.multiplying(*d, FractionOperandArithmetic::exactly),
                FractionOperandArithmetic::exactly);
        });
    } catch (const std::exception& error) {
        // Also a product of the whole part and the denominator beyond 38 digits: kept, the
        // improper fraction would be shown where a mixed number belongs.
        Log::default_()->error(std::string(failureText) + error.what());
        return FractionOperand::notANumber();
    }
    // A quotient of more than 38 digits is rounded, and the remainder is then no proper fraction.
    if (isNegative(remainder) || !(remainder < *d))
        return FractionOperand::notANumber();

    if (remainder.isZero())
        return FractionOperand(whole, std::nullopt, std::nullopt, value.isNegative());
    return FractionOperand(whole, remainder, *d, value.isNegative());
}

} // namespace Abacor
