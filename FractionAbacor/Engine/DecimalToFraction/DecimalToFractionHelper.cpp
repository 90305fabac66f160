/*
 * Turns a decimal or floating-point number into a fraction by expanding it as a continued
 * fraction. Both overloads run the same loop: split off the whole part, invert what remains, and
 * fold the new quotient into the pair h and k, until the remainder is small enough for the size of
 * k or the step limit is reached. They differ in how they fail: the decimal form relies on
 * exceptions from the arithmetic, the floating-point form checks each conversion and each integer
 * operation itself.
 */
#include "FractionAbacor/Engine/DecimalToFraction/DecimalToFractionHelper.h"

#include "Abacor/Decimal/DecimalNumberExtension.h"
#include "Abacor/Decimal/NSExceptionCatcher.h"

#include <cmath>
#include <cstdint>
#include <optional>

namespace Abacor {

using Foundation::DecimalNumber;
using Foundation::DecimalNumberHandler;

namespace {

// Rounds to a whole number toward negative infinity; raises on nothing.
constexpr DecimalNumberHandler floorBehavior(Foundation::RoundingMode::down, 0, false, false, false, false);

DecimalNumber floored(const DecimalNumber& value)
{
    return value.rounding(floorBehavior);
}

// The floor of `value` as a 64-bit integer; none when it does not fit.
std::optional<std::int64_t> floorToInt64(double value)
{
    double whole = std::floor(value);
    // 2^63 is exact in a double; every double below it and at least -2^63 fits.
    if (!(whole >= -9223372036854775808.0 && whole < 9223372036854775808.0))
        return std::nullopt;
    return static_cast<std::int64_t>(whole);
}

// previous + quotient x current, none on overflow.
std::optional<std::int64_t> nextTerm(std::int64_t previous, std::int64_t quotient, std::int64_t current)
{
    // Both operations are checked because the product may fit while the sum does not; signed
    // overflow would otherwise be undefined.
    std::int64_t product;
    std::int64_t sum;
    if (__builtin_mul_overflow(quotient, current, &product)
        || __builtin_add_overflow(previous, product, &sum))
        return std::nullopt;
    return sum;
}

} // namespace

Fraction DecimalToFractionHelper::approximation(const DecimalNumber& number, const DecimalNumber& precision)
{
    if (isNotANumber(number) || isNotANumber(precision))
        return Fraction::notANumber();
    try {
        DecimalNumber value = number;
        DecimalNumber quotient = floored(number);
        DecimalNumber h = quotient;
        DecimalNumber k = DecimalNumber::one();
        // The term before the first is 1/0, which lets the first pass use the same recurrence as
        // the later ones. For -2.5 the floor is -3, the remainder 0.5 and the next quotient 2, so
        // h = 1 + 2 x -3 = -5 and k = 0 + 2 x 1 = 2.
        DecimalNumber previousH = DecimalNumber::one();
        DecimalNumber previousK = DecimalNumber::zero();
        NSExceptionCatcher::catch_([&] {
            for (int step = 0; step < maximumSteps; ++step) {
                DecimalNumber remaining = value.subtracting(quotient);
                // The allowed remainder grows with the square of k. With precision 0 the test
                // still stops on a zero remainder, before the division below. The return leaves
                // only the lambda; the fraction is built after it.
                if (!(precision.multiplying(k).multiplying(k) < remaining))
                    return;
                value = DecimalNumber::one().dividing(remaining);
                quotient = floored(value);
                // For 2.75 the quotients are 2, 1 and 3, so h/k goes 2/1, 3/1, 11/4. Both new
                // terms must be computed before the previous pair is overwritten.
                DecimalNumber nextH = previousH.adding(quotient.multiplying(h));
                DecimalNumber nextK = previousK.adding(quotient.multiplying(k));
                previousH = h;
                previousK = k;
                h = nextH;
                k = nextK;
            }
        });
        return Fraction(h, k);
    } catch (const std::exception&) {
        return Fraction::notANumber();
    }
}

Fraction DecimalToFractionHelper::approximation(double number, double precision)
{
    if (!std::isfinite(number) || !std::isfinite(precision))
        return Fraction::notANumber();
    double value = number;
    // The first quotient becomes h, so a number whose floor lies outside 64 bits has no result.
    auto quotient = floorToInt64(value);
    if (!quotient)
        return Fraction::notANumber();
    std::int64_t h = *quotient;
    std::int64_t k = 1;
    std::int64_t previousH = 1;
    std::int64_t previousK = 0;
    for (int step = 0; step < maximumSteps; ++step) {
        double remaining = value - static_cast<double>(*quotient);
        double kValue = static_cast<double>(k);
        if (!(kValue * precision * kValue < remaining))
            break;
        value = 1.0 / remaining;
        // A very small remainder makes its inverse huge, and a zero one that passes the test under
        // a negative precision makes it infinite; the range check refuses both before the cast.
        quotient = floorToInt64(value);
        if (!quotient)
            return Fraction::notANumber();
        auto nextH = nextTerm(previousH, *quotient, h);
        auto nextK = nextTerm(previousK, *quotient, k);
        if (!nextH || !nextK)
            return Fraction::notANumber();
        previousH = h;
        previousK = k;
        h = *nextH;
        k = *nextK;
    }
    return Fraction(DecimalNumber(h), DecimalNumber(k));
}

} // namespace Abacor
