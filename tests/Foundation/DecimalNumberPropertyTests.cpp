// Random operands checked against exact rational arithmetic (GMP), rounded by the decimal's rule:
// once, to 38 significant digits, the behaviour's scale and the smallest exponent, whichever is
// coarsest; underflow when every digit is lost to the smallest exponent; overflow when the
// exponent cannot be brought down to 127.
#include "Platform/Foundation/Decimal/DecimalNumber.h"
#include "Platform/Foundation/Runtime/Exception.h"

#include <algorithm>
#include <climits>
#include <gmpxx.h>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <string>

namespace {

using Foundation::CalculationError;
using Foundation::DecimalNumber;
using Foundation::DecimalNumberHandler;
using Foundation::RoundingMode;
using Foundation::UInt128;

// Goes through two 64-bit halves because mpz_class has no 128-bit constructor. This needs an
// unsigned long of 64 bits; a narrower one would drop the upper bits of each half.
mpz_class toMpz(UInt128 x)
{
    mpz_class high = static_cast<unsigned long>(static_cast<std::uint64_t>(x >> 64));
    mpz_class low = static_cast<unsigned long>(static_cast<std::uint64_t>(x));
    return (high << 64) + low;
}

// k must not be negative, as the cast to unsigned would turn it into a huge power. Callers negate
// a negative exponent and divide instead.
mpz_class powerOfTen(int k)
{
    mpz_class result;
    mpz_ui_pow_ui(result.get_mpz_t(), 10, static_cast<unsigned long>(k));
    return result;
}

// Mantissa times 10^exponent as a fraction, with nothing rounded: mantissa 25 and exponent -1 give
// 5/2. It does not look at isNaN(), so pass numbers only.
mpq_class exactValue(const DecimalNumber& value)
{
    mpq_class q(toMpz(value.mantissa()));
    if (value.exponent() >= 0)
        q *= powerOfTen(value.exponent());
    else
        q /= powerOfTen(-value.exponent());
    return value.isSignMinus() ? mpq_class(-q) : q;
}

// The defaults describe an exact zero. A loss of precision comes with a usable mantissa and
// exponent, while underflow and overflow set notANumber and leave those fields without meaning.
struct Expected {
    bool notANumber = false;
    CalculationError error = CalculationError::noError;
    bool negative = false;
    mpz_class mantissa;
    int exponent = 0;
};

std::string describe(const Expected& e)
{
    if (e.notANumber)
        return "NaN (error " + std::to_string(static_cast<int>(e.error)) + ")";
    return std::string(e.negative ? "-" : "") + e.mantissa.get_str() + "e" + std::to_string(e.exponent)
        + " (error " + std::to_string(static_cast<int>(e.error)) + ")";
}

std::string describe(const DecimalNumber& d)
{
    if (d.isNaN())
        return "NaN";
    return std::string(d.isSignMinus() ? "-" : "") + toMpz(d.mantissa()).get_str() + "e"
        + std::to_string(d.exponent());
}

// The reference rounding of an exact rational value.
Expected reference(const mpq_class& exact, RoundingMode mode, int scale)
{
    Expected result;
    // Zero has to leave here: it is below every power of ten, so the search for its leading digit
    // further down would never end.
    if (exact == 0)
        return result;
    bool negative = exact < 0;
    mpq_class magnitude = abs(exact);

    // 10^e <= magnitude < 10^(e + 1)
    long e = static_cast<long>(mpz_sizeinbase(magnitude.get_num_mpz_t(), 10))
        - static_cast<long>(mpz_sizeinbase(magnitude.get_den_mpz_t(), 10));
    // 10^k for either sign of k; k = -3 gives the fraction 1/1000.
    auto scaled = [&](long k) {
        mpq_class p = k >= 0 ? mpq_class(powerOfTen(static_cast<int>(k)))
                             : mpq_class(1, powerOfTen(static_cast<int>(-k)));
        return p;
    };
    // The difference of the digit counts is only an estimate, so these two loops settle it. For
    // 1/3 the counts give e = 0, and since 1/3 < 1 it drops to -1.
    while (magnitude < scaled(e))
        --e;
    while (magnitude >= scaled(e + 1))
        ++e;

    // With the leading digit at 10^e, a last digit at 10^(e - 37) leaves 38 digits. For 1/3 that
    // is 10^-38.
    long digitsBound = e - 37;
    long exponentBound = DecimalNumber::minimumExponent;
    // Scale 2 keeps hundredths, so its last place is 10^-2. Without a scale the bound is so low
    // that it cannot win the maximum.
    long scaleBound = scale == Foundation::DecimalNoScale ? LONG_MIN : -scale;
    // Taking the coarsest bound first lets the value be rounded a single time. Rounding in stages
    // can differ: 2.449 to two places is 2.45 and then 2.5, but directly to one place it is 2.4.
    long target = std::max({ digitsBound, exponentBound, scaleBound });

    // Counts the magnitude in units of the last kept place. The whole part becomes the coefficient
    // and the fraction, at least 0 and below 1, decides the rounding.
    mpq_class units = magnitude / scaled(target);
    mpz_class coefficient = units.get_num() / units.get_den();
    mpq_class fraction = units - mpq_class(coefficient);
    bool inexact = fraction != 0;
    int half = cmp(fraction, mpq_class(1, 2));
    bool up = false;
    // The coefficient has no sign, so down, towards minus infinity, enlarges it for negative
    // values, and up does so for positive ones. At scale 0, -2.75 goes down to -3 and up to -2.
    switch (mode) {
    case RoundingMode::plain:
        up = half >= 0;
        break;
    case RoundingMode::bankers:
        up = half > 0 || (half == 0 && mpz_odd_p(coefficient.get_mpz_t()));
        break;
    case RoundingMode::down:
        up = negative && inexact;
        break;
    case RoundingMode::up:
        up = !negative && inexact;
        break;
    }
    if (up)
        coefficient += 1;
    // A carry out of 38 nines gives 10^38, which has 39 digits. The same value is written as 10^37
    // with the exponent one higher.
    if (coefficient == powerOfTen(38)) {
        coefficient = powerOfTen(37);
        ++target;
    }
    if (inexact)
        result.error = CalculationError::lossOfPrecision;
    // Zero here means that all digits were rounded away. If the scale is coarser than the smallest
    // exponent, the result is a plain zero with loss of precision, as for 0.001 at scale 2;
    // otherwise it is an underflow. The sign is left unset, so this zero is not negative.
    if (coefficient == 0) {
        if (exponentBound >= scaleBound) {
            result.notANumber = true;
            result.error = CalculationError::underflow;
        }
        return result;
    }
    // Moves an excess exponent into free mantissa digits: 1e130 becomes 1000e127. It stops when
    // another zero would make a 39th digit.
    while (target > DecimalNumber::maximumExponent && coefficient * 10 < powerOfTen(38)) {
        coefficient *= 10;
        --target;
    }
    // Replaces a loss of precision noted earlier, so an overflow is reported as overflow alone.
    if (target > DecimalNumber::maximumExponent) {
        result.notANumber = true;
        result.error = CalculationError::overflow;
        return result;
    }
    // Strips trailing zeros to reach the compact form, but not past the largest exponent: 1e128
    // stays 10e127. matches() compares mantissa and exponent, so the reference must end in the
    // same form as the decimal.
    while (target < DecimalNumber::maximumExponent && coefficient % 10 == 0) {
        coefficient /= 10;
        ++target;
    }
    result.negative = negative;
    result.mantissa = coefficient;
    result.exponent = static_cast<int>(target);
    return result;
}

// Compares the stored form, not just the value: 250e-2 would not match 25e-1. The error is not
// looked at here; the callers that care check it through the exception raised.
bool matches(const DecimalNumber& actual, const Expected& expected)
{
    if (expected.notANumber)
        return actual.isNaN();
    if (actual.isNaN())
        return false;
    return actual.isSignMinus() == expected.negative && toMpz(actual.mantissa()) == expected.mantissa
        && actual.exponent() == expected.exponent;
}

// Random operands weighted towards awkward cases. All methods draw from one generator, so adding,
// removing or reordering calls changes everything drawn afterwards for that seed.
class Operands {
public:
    explicit Operands(unsigned seed)
        : m_random(seed)
    { }

    UInt128 mantissa()
    {
        // Picks the length first, 1 to 38 digits, so short mantissas come up as often as long
        // ones. Half of the draws then take one of the special shapes below.
        int digits = 1 + static_cast<int>(m_random() % 38);
        switch (m_random() % 8) {
        case 0: // all nines
            return static_cast<UInt128>(toU128(powerOfTen(digits) - 1));
        case 1: // a power of ten, or one off it
            // With more than one digit this gives 10^n - 1, 10^n or 10^n + 1. With one digit
            // nothing is subtracted, which gives 1 to 3 and keeps zero out.
            return toU128(powerOfTen(digits - 1) + static_cast<long>(m_random() % 3) - (digits > 1 ? 1 : 0));
        case 2: // a five and zeros: ties when shed
            return toU128(5 * powerOfTen(m_random() % 2 ? 0 : digits - 1));
        case 3: { // ends in five: ties when its last digit is shed
            // The loop starts at 2 because the first digit and the final five are added outside
            // it: for four digits it appends two.
            UInt128 value = 1 + m_random() % 9;
            for (int i = 2; i < digits; ++i)
                value = value * 10 + m_random() % 10;
            return digits > 1 ? value * 10 + 5 : 5;
        }
        default: {
            UInt128 value = 1 + m_random() % 9;
            for (int i = 1; i < digits; ++i)
                value = value * 10 + m_random() % 10;
            return value;
        }
        }
    }

    // A quarter of the draws cover the full range from -128 to 127 to reach overflow and
    // underflow, a quarter lie from -4 to 3, and the rest from -40 to 40, where sums overlap more
    // often.
    int exponent()
    {
        switch (m_random() % 4) {
        case 0:
            return static_cast<int>(m_random() % 256) - 128;
        case 1:
            return static_cast<int>(m_random() % 8) - 4;
        default:
            return static_cast<int>(m_random() % 81) - 40;
        }
    }

    DecimalNumber next()
    {
        // mantissa() does not return zero, so zero operands are mixed in here, about one in fifty.
        if (m_random() % 50 == 0)
            return DecimalNumber::zero();
        return DecimalNumber(mantissa(), exponent(), m_random() % 2 == 0);
    }

    RoundingMode mode() { return static_cast<RoundingMode>(m_random() % 4); }

    // Three draws in four have no scale; the others run from -8, which rounds to hundreds of
    // millions, to 41.
    int scale()
    {
        if (m_random() % 4)
            return Foundation::DecimalNoScale;
        return static_cast<int>(m_random() % 50) - 8;
    }

private:
    // The reverse of toMpz(). The value must not be negative and must be below 2^128; the largest
    // one passed in, 10^38 - 1, is.
    static UInt128 toU128(const mpz_class& value)
    {
        mpz_class high = value >> 64;
        mpz_class low = value - (high << 64);
        return (static_cast<UInt128>(high.get_ui()) << 64) | low.get_ui();
    }

    std::mt19937_64 m_random;
};

enum class Operation { add, subtract, multiply, divide };

struct OperationCase {
    Operation operation;
    const char* name;
    // GoogleTest finds this by argument lookup and prints the case by its name instead of its raw
    // bytes.
    friend void PrintTo(const OperationCase& c, std::ostream* os) { *os << c.name; }
};

class DecimalNumberReferenceTest : public testing::TestWithParam<OperationCase> { };

TEST_P(DecimalNumberReferenceTest, MatchesExactArithmeticRoundedOnce)
{
    const Operation operation = GetParam().operation;
    // A fixed seed for each operation makes a failure repeatable and gives the four operations
    // different operands.
    Operands operands(0x5eed0000u + static_cast<unsigned>(operation));
    int failures = 0;
    // Stops after ten failures so that a broad break does not flood the log.
    for (int i = 0; i < 6000 && failures < 10; ++i) {
        DecimalNumber a = operands.next();
        DecimalNumber b = operands.next();
        RoundingMode mode = operands.mode();
        int scale = operands.scale();
        DecimalNumberHandler quiet(mode, static_cast<short>(scale), false, false, false, false);

        DecimalNumber actual;
        mpq_class exact;
        switch (operation) {
        case Operation::add:
            actual = a.adding(b, quiet);
            exact = exactValue(a) + exactValue(b);
            break;
        case Operation::subtract:
            actual = a.subtracting(b, quiet);
            exact = exactValue(a) - exactValue(b);
            break;
        case Operation::multiply:
            actual = a.multiplying(b, quiet);
            exact = exactValue(a) * exactValue(b);
            break;
        case Operation::divide:
            // A zero divisor has no exact quotient, and GMP would abort the program on the
            // division. Only the not-a-number result is checked before moving on.
            if (b.isZero()) {
                EXPECT_TRUE(a.dividing(b, quiet).isNaN());
                continue;
            }
            actual = a.dividing(b, quiet);
            exact = exactValue(a) / exactValue(b);
            break;
        }
        Expected expected = reference(exact, mode, scale);
        bool ok = matches(actual, expected);

        // With every switch on, exactly the reference's error raises.
        DecimalNumberHandler loud(mode, static_cast<short>(scale), true, true, true, true);
        std::optional<std::string> raised;
        try {
            switch (operation) {
            case Operation::add:
                (void)a.adding(b, loud);
                break;
            case Operation::subtract:
                (void)a.subtracting(b, loud);
                break;
            case Operation::multiply:
                (void)a.multiplying(b, loud);
                break;
            case Operation::divide:
                (void)a.dividing(b, loud);
                break;
            }
        } catch (const Foundation::Exception& exception) {
            raised = exception.name();
        }
        const char* expectedName = nullptr;
        switch (expected.error) {
        case CalculationError::lossOfPrecision:
            expectedName = "NSDecimalNumberExactnessException";
            break;
        case CalculationError::underflow:
            expectedName = "NSDecimalNumberUnderflowException";
            break;
        case CalculationError::overflow:
            expectedName = "NSDecimalNumberOverflowException";
            break;
        default:
            break;
        }
        // An empty optional is unequal to any string, so an exception that failed to come counts
        // as a mismatch, just like an unexpected one.
        bool raisedOk = expectedName ? raised == std::string(expectedName) : !raised.has_value();

        if (!ok || !raisedOk) {
            ++failures;
            ADD_FAILURE() << describe(a) << " " << GetParam().name << " " << describe(b) << " mode "
                          << static_cast<int>(mode) << " scale " << scale << ": got " << describe(actual)
                          << (raised ? " raising " + *raised : std::string(" raising nothing"))
                          << ", expected " << describe(expected);
        }
    }
}

// The names become the last part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Operations, DecimalNumberReferenceTest,
    testing::Values(OperationCase { Operation::add, "add" },
        OperationCase { Operation::subtract, "subtract" }, OperationCase { Operation::multiply, "multiply" },
        OperationCase { Operation::divide, "divide" }),
    [](const testing::TestParamInfo<OperationCase>& param) { return std::string(param.param.name); });

TEST(DecimalNumberReferenceTest, RoundingAndPowersOfTenMatchExactArithmetic)
{
    Operands operands(0xdec1u);
    for (int i = 0; i < 4000; ++i) {
        DecimalNumber a = operands.next();
        RoundingMode mode = operands.mode();
        // The remainder keeps the sign of the exponent, so scales run from -39 to 39.
        int scale = static_cast<int>(operands.exponent() % 40);
        DecimalNumberHandler quiet(mode, static_cast<short>(scale), false, false, false, false);
        Expected rounded = reference(exactValue(a), mode, scale);
        DecimalNumber actual = a.rounding(quiet);
        ASSERT_TRUE(matches(actual, rounded))
            << describe(a) << " at scale " << scale << " mode " << static_cast<int>(mode) << ": got "
            << describe(actual) << ", expected " << describe(rounded);

        // Powers from -128 to 127 on top of the operand's own exponent push many products past
        // either end, where both sides must give not-a-number.
        short power = static_cast<short>(operands.exponent());
        mpq_class exact
            = exactValue(a) * (power >= 0 ? mpq_class(powerOfTen(power)) : mpq_class(1, powerOfTen(-power)));
        Expected shifted = reference(exact, RoundingMode::plain, Foundation::DecimalNoScale);
        DecimalNumber actualShift = a.multiplyingByPowerOf10(power,
            DecimalNumberHandler(
                RoundingMode::plain, Foundation::DecimalNoScale, false, false, false, false));
        ASSERT_TRUE(matches(actualShift, shifted))
            << describe(a) << " x 10^" << power << ": got " << describe(actualShift) << ", expected "
            << describe(shifted);
    }
}

TEST(DecimalNumberReferenceTest, OrderAndTextRoundTripMatchExactValues)
{
    Operands operands(0x0bde5u);
    for (int i = 0; i < 4000; ++i) {
        // Independent operands are seldom equal, so every fifth pair compares a value with itself
        // shifted up and back by a power of ten.
        DecimalNumber a = operands.next();
        DecimalNumber b
            = i % 5 == 0 ? a.multiplyingByPowerOf10(1).multiplyingByPowerOf10(-1) : operands.next();
        int expected = cmp(exactValue(a), exactValue(b));
        // GMP promises only the sign of the comparison, so it is reduced to -1, 0 or 1 to match
        // the enumerators.
        expected = expected < 0 ? -1 : expected > 0 ? 1 : 0;
        ASSERT_EQ(static_cast<int>(a.compare(b)), expected) << describe(a) << " vs " << describe(b);
        ASSERT_EQ(a == b, expected == 0);

        DecimalNumber reread(a.description());
        ASSERT_EQ(reread, a) << a.description();
    }
}

TEST(DecimalNumberReferenceTest, DoublesOfFifteenDigitsRoundTrip)
{
    std::mt19937_64 random(15);
    for (int i = 0; i < 4000; ++i) {
        // A double carries any 15 significant decimal digits there and back, so up to that length
        // the trip must return the same decimal. The exponents, -40 to 19, stay well inside a
        // double's range.
        int digits = 1 + static_cast<int>(random() % 15);
        UInt128 mantissa = 1 + random() % 9;
        for (int d = 1; d < digits; ++d)
            mantissa = mantissa * 10 + random() % 10;
        DecimalNumber value(mantissa, static_cast<int>(random() % 60) - 40, random() % 2 == 0);
        ASSERT_EQ(DecimalNumber(value.doubleValue()), value) << value.description();
    }
}

} // namespace
