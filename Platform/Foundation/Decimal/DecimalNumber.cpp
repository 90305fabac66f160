/*
 * Does decimal arithmetic on a sign, a mantissa of at most 38 digits and a power of ten. Adding,
 * subtracting, multiplying and dividing first produce an Exact, whose Remainder tells how the
 * digits left out compare with half a unit. finish then rounds that once to the digit limit, the
 * scale and the exponent range, and strips trailing zeros. Errors go through report to the
 * caller's behaviour object, which decides whether the result becomes not-a-number. Parsing uses
 * the same finish, and the conversion from double goes through parsing.
 */
#include "Platform/Foundation/Decimal/DecimalNumber.h"

#include "Platform/Foundation/Decimal/DecimalNumberArithmetic.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <limits>
#include <ostream>

namespace Foundation {

using namespace DecimalArithmetic;

// Builds values from parts the arithmetic has already made canonical.
struct DecimalNumberAccess {
    static constexpr DecimalNumber make(u128 mantissa, int exponent, bool negative)
    {
        return DecimalNumber::canonical(mantissa, exponent, negative);
    }
};

namespace {

// The smallest 38-digit value, and below it the first value that no longer fits 38 digits.
constexpr u128 tenTo37 = powersOfTen[37];
constexpr u128 tenTo38 = powersOfTen[38];

// An exact result before rounding: (coefficient + f) x 10^exponent, where the fraction f of one
// unit is described by `remainder`.
struct Exact {
    // May hold 39 digits until finish rounds it. A coefficient of 12 with exponent -1 and
    // Remainder::half stands for 1.25.
    u128 coefficient = 0;
    int exponent = 0;
    Remainder remainder = Remainder::exact;
    // The coefficient and remainder describe the magnitude alone, so rounding towards a direction
    // has to look at this sign.
    bool negative = false;
};

// Rounds once, to 38 digits, to the scale and to the smallest exponent, whichever sheds most; then
// brings the exponent into range and compacts. Sets `error`.
DecimalNumber finishSlowly(Exact x, RoundingMode mode, int scale, CalculationError& error)
{
    u128 coefficient = x.coefficient;
    int exponent = x.exponent;
    Remainder remainder = x.remainder;
    bool exactIsZero = coefficient == 0 && remainder == Remainder::exact;
    int shedForDigits = coefficient >= tenTo38 ? 1 : 0; // a u128 has at most 39 digits
    // Positive when the exponent lies below the smallest one allowed, by as many digits as must
    // go.
    int shedForExponent = DecimalNumber::minimumExponent - exponent;
    // Scale 2 allows exponents down to -2: for 12345 x 10^-3 one digit is shed, leaving 1234 and a
    // half, which plain rounds to 12.35 and bankers to 12.34. A negative scale rounds to tens,
    // hundreds and so on. INT_MIN keeps a missing scale from winning the maximum.
    int shedForScale = scale == DecimalNoScale ? INT_MIN : -scale - exponent;
    int shed = std::max({ 0, shedForDigits, shedForExponent, shedForScale });

    if (shed > 0) {
        if (shed > maxDigits) {
            // Every digit goes, and what is left (below 10^39) is less than half of 10^shed.
            remainder = (coefficient != 0 || remainder != Remainder::exact) ? Remainder::belowHalf
                                                                            : Remainder::exact;
            coefficient = 0;
        } else {
            Quotient128 q = divideByPowerOfTen(coefficient, shed);
            // The digits shed now rank above the fraction left from before, so the older part
            // matters just when the new digits are zero or exactly half: a shed 5 with anything
            // behind it is above half.
            remainder = combine(classify(q.remainder, powersOfTen[shed]), remainder);
            coefficient = q.quotient;
        }
        exponent += shed;
    }

    // Means a larger magnitude, not a larger value.
    bool roundUp = false;
    if (remainder != Remainder::exact) {
        switch (mode) {
        // A half goes away from zero: 2.5 gives 3 and -2.5 gives -3.
        case RoundingMode::plain:
            roundUp = remainder != Remainder::belowHalf;
            break;
        // A half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
        case RoundingMode::bankers:
            roundUp
                = remainder == Remainder::aboveHalf || (remainder == Remainder::half && (coefficient & 1));
            break;
        // Towards minus infinity, so a negative magnitude grows: -1.2 gives -2, while 1.8 gives 1.
        case RoundingMode::down:
            roundUp = x.negative;
            break;
        // Towards plus infinity: 1.2 gives 2, while -1.8 gives -1.
        case RoundingMode::up:
            roundUp = !x.negative;
            break;
        }
    }
    // A carry through 38 nines gives 10^38, one digit too long; 10^37 with the next exponent is
    // the same value.
    if (roundUp && ++coefficient == tenTo38) {
        coefficient = tenTo37;
        ++exponent;
    }

    // Set for a nonzero fraction even when the chosen scale asked for the rounding; report decides
    // whether that matters.
    error = remainder != Remainder::exact ? CalculationError::lossOfPrecision : CalculationError::noError;
    if (coefficient == 0) {
        // Only digits lost to the smallest exponent underflow; a scale may round to zero at will.
        if (!exactIsZero && shedForExponent > 0 && shedForExponent >= shedForScale)
            error = CalculationError::underflow;
        // The sign of x is dropped, so -0.4 rounded to scale 0 gives plain zero.
        return DecimalNumber();
    }
    if (exponent > DecimalNumber::maximumExponent) {
        // An exponent that is too large can be traded for zeros in the mantissa while 38 digits
        // suffice: 7 with an excess of 2 becomes 700 at the maximum exponent, but a 37-digit
        // coefficient has no room for two more and overflows.
        int excess = exponent - DecimalNumber::maximumExponent;
        if (excess > maxDigits || coefficient >= powersOfTen[maxDigits - excess]) {
            error = CalculationError::overflow;
            return DecimalNumber();
        }
        coefficient *= powersOfTen[excess];
        exponent = DecimalNumber::maximumExponent;
    }
    // Gives equal values equal parts: 1500 x 10^-2 becomes 15 x 10^0. The limit stops the exponent
    // from passing its maximum, so zeros may remain there.
    if (exponent < DecimalNumber::maximumExponent)
        exponent += stripTrailingZeros(coefficient, DecimalNumber::maximumExponent - exponent);
    return DecimalNumberAccess::make(coefficient, exponent, x.negative);
}

// The common case inline: an exact result in range that needs no rounding, only compaction.
[[gnu::always_inline]] inline DecimalNumber finish(
    const Exact& x, RoundingMode mode, int scale, CalculationError& error)
{
    // This path leaves `error` untouched, so callers must pass it in as noError. With a scale of
    // 2, an exponent of -2 or more needs no rounding.
    if (x.remainder == Remainder::exact && x.coefficient < tenTo38
        && x.exponent >= DecimalNumber::minimumExponent && x.exponent <= DecimalNumber::maximumExponent
        && (scale == DecimalNoScale || x.exponent >= -scale)) [[likely]] {
        if (x.coefficient == 0)
            return DecimalNumber();
        u128 coefficient = x.coefficient;
        int exponent = x.exponent;
        // An odd coefficient cannot end in a zero, so the search for zeros is skipped.
        if ((low(coefficient) & 1) == 0 && exponent < DecimalNumber::maximumExponent)
            exponent += stripTrailingZeros(coefficient, DecimalNumber::maximumExponent - exponent);
        return DecimalNumberAccess::make(coefficient, exponent, x.negative);
    }
    return finishSlowly(x, mode, scale, error);
}

[[gnu::always_inline]] inline DecimalNumber finish(
    const Exact& x, const DecimalNumberHandler& behavior, CalculationError& error)
{
    return finish(x, behavior.roundingMode(), behavior.scale(), error);
}

// Hands a failure to the behaviour, which raises or turns the result into not-a-number. A loss of
// precision that does not raise (most inexact results) changes nothing.
inline void report(DecimalNumber& result, CalculationError error, const DecimalNumberHandler& behavior,
    std::string_view operation)
{
    if (error == CalculationError::lossOfPrecision && !behavior.raiseOnExactness())
        return;
    // When the behaviour answers false, the value from the operation stays; for an overflow, an
    // underflow from finish or a division by zero that is zero.
    if (behavior.exceptionDuringOperation(operation, error))
        result = DecimalNumber::notANumber();
}

// The part of a sum of magnitudes that no longer fits 38 digits once aligned (rare with typical
// operands, the common case with long ones).
Exact addWide(u128 xm, int d, u128 ym, int ye, bool sameSign, bool negative)
{
    // x scaled to 38 digits lies above every digit of y that is kept: only y's top digits take
    // part, the rest decides the rounding. s digits of y are shed.
    int nx = digitCount(xm);
    // addExact comes here just when x would pass 38 digits once aligned, so s is at least 1. For a
    // one-digit x of 5 and d = 40, s is 3: x becomes 5 x 10^37, and the last three digits of y are
    // shed.
    int s = nx + d - maxDigits;
    auto split = [&](int shed, u128& quotient) {
        if (shed > maxDigits) {
            quotient = 0;
            return Remainder::belowHalf; // y < 10^38, less than half of 10^shed
        }
        Quotient128 q = divideByPowerOfTen(ym, shed);
        quotient = q.quotient;
        return classify(q.remainder, powersOfTen[shed]);
    };
    u128 yq;
    Remainder remainder = split(s, yq);
    u128 xs = xm * powersOfTen[maxDigits - nx];
    // The kept part of y is below 10^37, so the sum stays below 2 x 10^38 and fits 128 bits;
    // finish sheds a 39th digit if there is one.
    if (sameSign)
        return { xs + yq, ye + s, remainder, negative };

    // Subtracting: a borrow from the kept digits when y's shed part is not zero, and its
    // complement is the shed fraction.
    auto subtract = [](u128 kept, u128 quotient, Remainder& shedPart) {
        if (shedPart == Remainder::exact)
            return kept - quotient;
        // For 500 - 12.3 the quotient is 12 and the shed part is below half. The result is 487.7,
        // so 487 is kept and the fraction turns into above half.
        shedPart = shedPart == Remainder::belowHalf ? Remainder::aboveHalf
            : shedPart == Remainder::aboveHalf      ? Remainder::belowHalf
                                                    : Remainder::half;
        return kept - quotient - 1;
    };
    // Aligned, x is at least 10^38 and y is below it, so the difference is positive and keeps the
    // sign of x.
    u128 difference = subtract(xs, yq, remainder);
    // With 37 digits left, a 38th digit of the true result would be lost. One retry is enough:
    // from s of 2 or more the difference loses at most one digit, and from s of 1 the retry uses
    // the whole of y.
    if (difference < tenTo37) {
        // The top digit cancelled: take one more digit of y. x scaled by one more digit may pass
        // 2^128, but the difference does not, so the arithmetic wraps harmlessly.
        --s;
        xs *= 10;
        // Nothing of y is shed any more, so the difference is exact however many digits cancelled.
        if (s == 0) {
            difference = xs - ym;
            remainder = Remainder::exact;
        } else {
            remainder = split(s, yq);
            difference = subtract(xs, yq, remainder);
        }
    }
    return { difference, ye + s, remainder, negative };
}

// a + b, with b's sign given (flipped for a subtraction).
[[gnu::always_inline]] inline Exact addExact(const DecimalNumber& a, const DecimalNumber& b, bool bNegative)
{
    // x has the larger exponent.
    bool swap = a.exponent() < b.exponent();
    // Ordering by exponent makes d below zero or positive, so just x ever needs scaling up.
    u128 xm = swap ? b.mantissa() : a.mantissa();
    u128 ym = swap ? a.mantissa() : b.mantissa();
    int xe = swap ? b.exponent() : a.exponent();
    int ye = swap ? a.exponent() : b.exponent();
    bool xNegative = swap ? bNegative : a.isSignMinus();
    bool yNegative = swap ? a.isSignMinus() : bNegative;
    bool sameSign = xNegative == yNegative;
    int d = xe - ye;

    // Zeros must be settled before addWide, which scales x by its digit count and reports a
    // fraction when all digits of y are shed, even for a y of zero.
    if (xm == 0)
        return { ym, ye, Remainder::exact, yNegative };
    if (ym == 0)
        return { xm, xe, Remainder::exact, xNegative };
    // For 12 + 0.05, d is 2, x becomes 1200 and the sum is 1205 x 10^-2. Two values below 10^38
    // add up to less than 2^128.
    if (d <= maxDigits && xm < powersOfTen[maxDigits - d]) [[likely]] {
        // Aligned, x still has at most 38 digits: the exact result fits in 128 bits.
        u128 xs = xm * powersOfTen[d];
        if (sameSign)
            return { xs + ym, ye, Remainder::exact, xNegative };
        if (xs >= ym)
            return { xs - ym, ye, Remainder::exact, xNegative };
        // y had the smaller exponent but the larger magnitude, so the result takes its sign.
        return { ym - xs, ye, Remainder::exact, yNegative };
    }
    return addWide(xm, d, ym, ye, sameSign, xNegative);
}

Exact multiplyExact(const DecimalNumber& a, const DecimalNumber& b)
{
    bool negative = a.isSignMinus() != b.isSignMinus();
    int exponent = a.exponent() + b.exponent();
    u128 am = a.mantissa(), bm = b.mantissa();
    // Two factors below 2^64 have a product below 2^128, so nothing can be lost.
    if (high(am) == 0 && high(bm) == 0) [[likely]]
        return { mul64(low(am), low(bm)), exponent, Remainder::exact, negative };
    U256 product = multiply(am, bm);
    if (product.fits128())
        return { product.low128(), exponent, Remainder::exact, negative };
    // A product that does not fit 128 bits has 39 to 76 digits. Shedding all but 38 raises the
    // exponent by the same count, and the shed digits survive as the remainder, so that finish
    // still rounds just once.
    int shed = digitCount(product) - maxDigits;
    Quotient256 q = divide(product, powerOfTenDivisors[shed]);
    return { q.quotient.low128(), exponent + shed, classify(q.remainder, powersOfTen[shed]), negative };
}

// a / b for b not zero.
Exact divideExact(const DecimalNumber& a, const DecimalNumber& b)
{
    // Zero has no leading digit to scale to 38 places, so it is answered here.
    if (a.mantissa() == 0)
        return {};
    bool negative = a.isSignMinus() != b.isSignMinus();
    int na = digitCount(a.mantissa());
    int nb = digitCount(b.mantissa());
    // Both scaled to exactly 38 digits; the quotient of A x 10^37 or A x 10^38 by B then has 38.
    u128 scaledA = a.mantissa() * powersOfTen[maxDigits - na];
    u128 scaledB = b.mantissa() * powersOfTen[maxDigits - nb];
    // Chooses the power that puts the quotient between 10^37 and 10^38. For 1 / 3 the scaled
    // dividend is the smaller one, so extra is 38: the quotient is 38 threes, the exponent is 0 -
    // 0 + 1 - 1 - 38 = -38 and the remainder is below half.
    int extra = scaledA >= scaledB ? 37 : 38;
    int exponent = a.exponent() - b.exponent() + na - nb - extra;
    Divisor divisor = prepare(scaledB);
    Quotient256 q = divide(multiply(scaledA, powersOfTen[extra]), divisor);
    return { q.quotient.low128(), exponent, classify(q.remainder, scaledB), negative };
}

// A fixed ASCII set, so parsing does not depend on the C locale.
bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The last `count` digits of `value` (below 10^8), zeros in front, two at a time in 32 bits.
void writePaddedDigits(std::uint32_t value, char* out, int count)
{
    // Built at compile time: pair 42 puts '4' at index 84 and '2' at index 85.
    static constexpr auto pairs = [] {
        std::array<char, 200> table {};
        for (std::size_t pair = 0; pair < 100; ++pair) {
            table[2 * pair] = static_cast<char>('0' + pair / 10);
            table[2 * pair + 1] = static_cast<char>('0' + pair % 10);
        }
        return table;
    }();
    // Fills from the right: 1234567 with a count of 8 writes 67, 45, 23 and then 01. An odd count
    // leaves the first place for the single digit below.
    for (; count >= 2; count -= 2, value /= 100) {
        const auto pair = static_cast<std::size_t>(value % 100);
        out[count - 2] = pairs[2 * pair];
        out[count - 1] = pairs[2 * pair + 1];
    }
    if (count == 1)
        out[0] = static_cast<char>('0' + value % 10);
}

// The 19 digits of `value` (below 10^19), zeros in front: three pieces of at most eight digits.
void writeNineteenDigits(u64 value, char* out)
{
    // The pieces have 3, 8 and 8 digits, each small enough for 32-bit arithmetic.
    constexpr u64 tenTo8 = 100'000'000;
    const auto lowest = static_cast<std::uint32_t>(value % tenTo8);
    value /= tenTo8;
    const auto middle = static_cast<std::uint32_t>(value % tenTo8);
    const auto highest = static_cast<std::uint32_t>(value / tenTo8);
    writePaddedDigits(highest, out, 3);
    writePaddedDigits(middle, out + 3, 8);
    writePaddedDigits(lowest, out + 11, 8);
}

// The digits of x (not zero, at most 38 digits), most significant first; gives the count written.
int writeDigits(u128 x, char* out)
{
    // The buffer must hold maxDigits characters; no terminator is written.
    char* const end = out + maxDigits;
    if (high(x) == 0)
        return static_cast<int>(std::to_chars(out, end, low(x)).ptr - out);
    // Below 10^38 the digits above the lower 19 are fewer than 20: one word each.
    constexpr int lowerDigits = 19;
    // The lower part is padded so that inner zeros survive: 3 x 10^19 + 5 is written as "3"
    // followed by eighteen zeros and "5". The upper part is not zero here, since x is at least
    // 2^64, which is more than 10^19.
    Quotient128 split = divideByPowerOfTen(x, lowerDigits);
    char* p = std::to_chars(out, end - lowerDigits, low(split.quotient)).ptr;
    writeNineteenDigits(low(split.remainder), p);
    return static_cast<int>(p + lowerDigits - out);
}

// 10^22 is the largest power of ten that a double holds exactly, so the table ends there.
constexpr double exactPowersOfTen[] = { 1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12,
    1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22 };

} // namespace

DecimalNumber::DecimalNumber(double value)
{
    // Infinities have no decimal form here and become not-a-number too.
    if (!std::isfinite(value)) {
        m_nan = true;
        return;
    }
    // Scientific form: the plain form writes every digit of a large whole double, not the
    // shortest ones.
    char buffer[64];
    // to_chars writes the shortest digits that read back as the same double, so 0.1 becomes
    // exactly 0.1 and not its long binary expansion.
    auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific).ptr;
    *this = parse(std::string_view(buffer, static_cast<std::size_t>(end - buffer)), ".");
}

DecimalNumber::DecimalNumber(UInt128 mantissa, int exponent, bool isNegative)
{
    // Keeps the exponent sums in finish within an int.
    exponent = std::clamp(exponent, -100000, 100000);
    CalculationError error = CalculationError::noError;
    *this = finish(
        { mantissa, exponent, Remainder::exact, isNegative }, RoundingMode::plain, DecimalNoScale, error);
    // A mantissa of 39 digits is simply rounded, without a failure; just a value outside the
    // exponent range becomes not-a-number.
    if (error == CalculationError::overflow || error == CalculationError::underflow)
        m_nan = true;
}

DecimalNumber::DecimalNumber(std::string_view text)
    : DecimalNumber(parse(text, "."))
{ }

// Reads spaces, a sign, digits, a separator with more digits and an exponent. Reading stops at the
// first character that does not fit and the rest is ignored, so "12abc" gives 12; text without a
// digit gives not-a-number.
DecimalNumber DecimalNumber::parse(std::string_view text, std::string_view decimalSeparator)
{
    std::size_t i = 0;
    std::size_t size = text.size();
    while (i < size && isSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < size && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }

    u128 coefficient = 0;
    int kept = 0;
    // Wider than an int because it counts dropped digits as well as the written exponent; it is
    // clamped before finish sees it.
    long long exponent = 0;
    bool anyDigit = false;
    int firstDropped = -1;
    bool stickyDropped = false;
    auto take = [&](int digit) {
        anyDigit = true;
        if (kept < maxDigits) {
            // Leading zeros use up none of the 38 digits. In "0.05" they still lower the exponent,
            // which gives 5 x 10^-2.
            if (coefficient != 0 || digit != 0) {
                coefficient = coefficient * 10 + static_cast<unsigned>(digit);
                ++kept;
            }
            return;
        }
        // Beyond 38 digits: the first one and whether any other is set decide the rounding.
        ++exponent;
        if (firstDropped < 0)
            firstDropped = digit;
        else if (digit)
            stickyDropped = true;
    };
    while (i < size && isDigit(text[i]))
        take(text[i++] - '0');
    if (!decimalSeparator.empty() && text.substr(i).starts_with(decimalSeparator)) {
        std::size_t afterSeparator = i + decimalSeparator.size();
        // A separator needs a digit on at least one side: "5." and ".5" are numbers, a lone "." is
        // not.
        if (anyDigit || (afterSeparator < size && isDigit(text[afterSeparator]))) {
            i = afterSeparator;
            while (i < size && isDigit(text[i])) {
                take(text[i++] - '0');
                // For a digit beyond the 38 kept, this cancels the increment in `take`, so a
                // dropped fraction digit leaves the exponent as it was.
                --exponent;
            }
        }
    }
    if (!anyDigit)
        return notANumber();

    if (i < size && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        bool exponentNegative = false;
        if (j < size && (text[j] == '+' || text[j] == '-')) {
            exponentNegative = text[j] == '-';
            ++j;
        }
        // An "e" without digits after it is ignored, so "5e+" gives 5.
        if (j < size && isDigit(text[j])) {
            long long written = 0;
            // The cap keeps a long run of exponent digits from overflowing while the scan goes on
            // to its end.
            for (; j < size && isDigit(text[j]); ++j)
                written = std::min(written * 10 + (text[j] - '0'), 1'000'000'000LL);
            exponent += exponentNegative ? -written : written;
        }
    }

    Remainder remainder = Remainder::exact;
    // Dropped digits that are all zero leave the value exact. Otherwise "49" is below half, "5" or
    // "50" exactly half, and "501" above half.
    if (firstDropped > 0 || stickyDropped) {
        remainder = firstDropped < 5 ? Remainder::belowHalf
            : firstDropped > 5       ? Remainder::aboveHalf
            : stickyDropped          ? Remainder::aboveHalf
                                     : Remainder::half;
    }
    // Covers "-0" and "0e999": neither the sign nor the exponent matters for zero.
    if (coefficient == 0)
        return zero();
    CalculationError error = CalculationError::noError;
    Exact exact { coefficient, static_cast<int>(std::clamp(exponent, -100000LL, 100000LL)), remainder,
        negative };
    DecimalNumber value = finish(exact, RoundingMode::plain, DecimalNoScale, error);
    if (error == CalculationError::overflow || error == CalculationError::underflow)
        value = notANumber();
    return value;
}

DecimalNumber DecimalNumber::adding(const DecimalNumber& other, const DecimalNumberHandler& behavior) const
{
    // Not-a-number passes through without asking the behaviour, as in the other operations.
    if (m_nan || other.m_nan)
        return notANumber();
    CalculationError error = CalculationError::noError;
    DecimalNumber result = finish(addExact(*this, other, other.m_negative), behavior, error);
    if (error != CalculationError::noError) [[unlikely]]
        report(result, error, behavior, "adding");
    return result;
}

DecimalNumber DecimalNumber::subtracting(
    const DecimalNumber& other, const DecimalNumberHandler& behavior) const
{
    if (m_nan || other.m_nan)
        return notANumber();
    CalculationError error = CalculationError::noError;
    // A subtraction is a sum with the sign of the second operand flipped.
    DecimalNumber result = finish(addExact(*this, other, !other.m_negative), behavior, error);
    if (error != CalculationError::noError) [[unlikely]]
        report(result, error, behavior, "subtracting");
    return result;
}

DecimalNumber DecimalNumber::multiplying(
    const DecimalNumber& other, const DecimalNumberHandler& behavior) const
{
    if (m_nan || other.m_nan)
        return notANumber();
    CalculationError error = CalculationError::noError;
    DecimalNumber result = finish(multiplyExact(*this, other), behavior, error);
    if (error != CalculationError::noError) [[unlikely]]
        report(result, error, behavior, "multiplying");
    return result;
}

DecimalNumber DecimalNumber::dividing(const DecimalNumber& other, const DecimalNumberHandler& behavior) const
{
    if (m_nan || other.m_nan)
        return notANumber();
    CalculationError error = CalculationError::noError;
    DecimalNumber result;
    // Holds for 0 / 0 too. The result stays zero unless the behaviour turns it into not-a-number.
    if (other.m_mantissa == 0)
        error = CalculationError::divideByZero;
    else
        result = finish(divideExact(*this, other), behavior, error);
    if (error != CalculationError::noError) [[unlikely]]
        report(result, error, behavior, "dividing");
    return result;
}

DecimalNumber DecimalNumber::raising(unsigned power, const DecimalNumberHandler& behavior) const
{
    if (m_nan)
        return notANumber();
    // Square and multiply; products are rounded (plain) to 38 digits, the result once more to the
    // behaviour's scale and mode.
    DecimalNumber result = one();
    // For a power of 5, binary 101, result takes base, base grows to its square and fourth power,
    // and result takes that too. A power of 0 skips the loop and leaves one, even for a base of
    // zero.
    DecimalNumber base = *this;
    CalculationError error = CalculationError::noError;
    auto step = [&](const DecimalNumber& x, const DecimalNumber& y) {
        CalculationError stepError = CalculationError::noError;
        DecimalNumber product = finish(multiplyExact(x, y), RoundingMode::plain, DecimalNoScale, stepError);
        // Keeps the worst error so far, which relies on CalculationError being declared with
        // noError first and lossOfPrecision before underflow.
        error = std::max(error, stepError);
        return product;
    };
    for (unsigned p = power; p != 0 && error < CalculationError::underflow;) {
        if (p & 1)
            result = step(result, base);
        p >>= 1;
        // Squaring stops with the last bit, since a square nobody needs could overflow and fail a
        // result that fits.
        if (p)
            base = step(base, base);
    }
    if (error < CalculationError::underflow) {
        CalculationError roundingError = CalculationError::noError;
        // The steps ignored the behaviour's scale and mode, so the product passes through finish
        // again to apply them.
        result = finish({ result.m_mantissa, result.m_exponent, Remainder::exact, result.m_negative },
            behavior, roundingError);
        error = std::max(error, roundingError);
    }
    if (error != CalculationError::noError)
        report(result, error, behavior, "raising");
    return result;
}

DecimalNumber DecimalNumber::multiplyingByPowerOf10(short power, const DecimalNumberHandler& behavior) const
{
    if (m_nan)
        return notANumber();
    if (m_mantissa == 0)
        return zero();
    CalculationError error = CalculationError::noError;
    // Just the exponent moves; digits change when the scale or the exponent range demands it. The
    // sum is done in int, so it cannot wrap as a short.
    DecimalNumber result
        = finish({ m_mantissa, m_exponent + power, Remainder::exact, m_negative }, behavior, error);
    if (error != CalculationError::noError)
        report(result, error, behavior, "multiplyingByPowerOf10");
    return result;
}

DecimalNumber DecimalNumber::rounding(const DecimalNumberHandler& behavior) const
{
    if (m_nan)
        return notANumber();
    CalculationError error = CalculationError::noError;
    DecimalNumber result = finish({ m_mantissa, m_exponent, Remainder::exact, m_negative }, behavior, error);
    if (error != CalculationError::noError)
        report(result, error, behavior, "rounding");
    return result;
}

DecimalNumber::ComparisonResult DecimalNumber::compare(const DecimalNumber& other) const
{
    // Not-a-number equals itself and sorts before the numbers, which keeps the ordering total.
    if (m_nan || other.m_nan) {
        if (m_nan && other.m_nan)
            return ComparisonResult::orderedSame;
        return m_nan ? ComparisonResult::orderedAscending : ComparisonResult::orderedDescending;
    }
    int sign = m_mantissa == 0 ? 0 : m_negative ? -1 : 1;
    int otherSign = other.m_mantissa == 0 ? 0 : other.m_negative ? -1 : 1;
    if (sign != otherSign)
        return sign < otherSign ? ComparisonResult::orderedAscending : ComparisonResult::orderedDescending;
    if (sign == 0)
        return ComparisonResult::orderedSame;

    // Same sign: compare magnitudes by the position of the leading digit, then digit by digit.
    int digits = digitCount(m_mantissa);
    int otherDigits = digitCount(other.m_mantissa);
    int magnitude = 0;
    // Digit count plus exponent is the place of the leading digit: 950 is 95 x 10^1 and gives 3,
    // 1000 is 1 x 10^3 and gives 4, so 950 is smaller without any scaling.
    if (digits + m_exponent != otherDigits + other.m_exponent) {
        magnitude = digits + m_exponent < otherDigits + other.m_exponent ? -1 : 1;
    } else {
        // Same leading position: the exponents differ by less than 38, so aligning fits.
        u128 x = m_mantissa, y = other.m_mantissa;
        // For 1.5 and 1.25, 15 is scaled to 150 and compared with 125. The scaled value gets as
        // many digits as the other, at most 38.
        if (m_exponent > other.m_exponent)
            x *= powersOfTen[m_exponent - other.m_exponent];
        else
            y *= powersOfTen[other.m_exponent - m_exponent];
        magnitude = x < y ? -1 : x > y ? 1 : 0;
    }
    if (sign < 0)
        magnitude = -magnitude;
    // The cast needs ascending, same and descending to have the values -1, 0 and 1.
    return static_cast<ComparisonResult>(magnitude);
}

// Gives the count of digits written, without sign or terminator; zero and not-a-number give 0.
int DecimalNumber::mantissaDigits(char (&digits)[maximumDigits]) const
{
    if (m_nan || m_mantissa == 0)
        return 0;
    return writeDigits(m_mantissa, digits);
}

std::string DecimalNumber::description(std::string_view decimalSeparator) const
{
    if (m_nan)
        return "NaN";
    if (m_mantissa == 0)
        return "0";
    char digits[40];
    int count = writeDigits(m_mantissa, digits);
    std::string text;
    text.reserve(static_cast<std::size_t>(count + std::abs(m_exponent) + 4) + decimalSeparator.size());
    if (m_negative)
        text += '-';
    // Writes plain digits, without an exponent: 15 x 10^2 gives "1500", 1234 x 10^-2 splits after
    // 4 - 2 = 2 digits into "12.34", and 5 x 10^-3 gets 3 - 1 = 2 zeros for "0.005".
    if (m_exponent >= 0) {
        text.append(digits, static_cast<std::size_t>(count));
        text.append(static_cast<std::size_t>(m_exponent), '0');
    } else if (count > -m_exponent) {
        int integerDigits = count + m_exponent;
        text.append(digits, static_cast<std::size_t>(integerDigits));
        text += decimalSeparator;
        text.append(digits + integerDigits, static_cast<std::size_t>(-m_exponent));
    } else {
        text += '0';
        text += decimalSeparator;
        text.append(static_cast<std::size_t>(-m_exponent - count), '0');
        text.append(digits, static_cast<std::size_t>(count));
    }
    return text;
}

double DecimalNumber::doubleValue() const
{
    if (m_nan)
        return std::numeric_limits<double>::quiet_NaN();
    if (m_mantissa == 0)
        return 0.0;
    double magnitude;
    // Whole numbers below 2^53 are exact in a double, and so are the powers in the table.
    if (m_mantissa < (u128 { 1 } << 53) && m_exponent >= -22 && m_exponent <= 22) {
        // Both operands exact, one rounding: correctly rounded.
        double m = static_cast<double>(static_cast<u64>(m_mantissa));
        magnitude = m_exponent >= 0 ? m * exactPowersOfTen[m_exponent] : m / exactPowersOfTen[-m_exponent];
    } else {
        // Larger values are written as digits, "e" and exponent and read back by from_chars, which
        // rounds to the nearest double once; multiplying by an inexact power would round
        // repeatedly.
        char text[64];
        int count = writeDigits(m_mantissa, text);
        text[count++] = 'e';
        char* end = std::to_chars(text + count, text + sizeof text, m_exponent).ptr;
        std::from_chars(text, end, magnitude);
    }
    return m_negative ? -magnitude : magnitude;
}

long long DecimalNumber::longLongValue() const
{
    if (m_nan || m_mantissa == 0)
        return 0;
    u128 magnitude;
    if (m_exponent >= 0) {
        // A nonzero mantissa times 10^20 is already past the range of long long. The second test
        // keeps the product from wrapping, and all ones stands for too large.
        if (m_exponent > 19 || m_mantissa > (tenTo38 / powersOfTen[m_exponent]))
            magnitude = ~u128 { 0 };
        else
            magnitude = m_mantissa * powersOfTen[m_exponent];
    } else {
        // The quotient drops the fraction, so 2.9 gives 2 and -2.9 gives -2. Below an exponent of
        // -38 no whole digit is left.
        magnitude = m_exponent < -maxDigits ? 0 : divideByPowerOfTen(m_mantissa, -m_exponent).quotient;
    }
    constexpr u128 largest = static_cast<u128>(std::numeric_limits<long long>::max());
    // -2^63 itself also takes the first branch and comes out right, so the negation sees just
    // values that fit.
    if (m_negative)
        return magnitude > largest ? std::numeric_limits<long long>::min()
                                   : -static_cast<long long>(magnitude);
    return magnitude > largest ? std::numeric_limits<long long>::max() : static_cast<long long>(magnitude);
}

int DecimalNumber::intValue() const
{
    // Values beyond int stop at its limits instead of wrapping: 3000000000 gives INT_MAX.
    return static_cast<int>(std::clamp<long long>(longLongValue(), INT_MIN, INT_MAX));
}

std::ostream& operator<<(std::ostream& stream, const DecimalNumber& value)
{
    return stream << value.description();
}

} // namespace Foundation
