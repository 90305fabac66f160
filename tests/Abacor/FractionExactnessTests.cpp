// Fraction results at and beyond the decimal's 38 digits, against exact rational arithmetic (GMP):
// a result is the exact value as a proper mixed number, or not-a-number; never a rounded value.
#include "FractionAbacor/Engine/FractionEngine.h"
#include "FractionAbacor/Engine/Simplifier/FractionSimplifier.h"
#include "FractionEquationTestSupport.h"

#include <gmpxx.h>
#include <gtest/gtest.h>
#include <random>

namespace {

using namespace FractionTesting;
using Abacor::FractionEngine;
using Abacor::FractionOperand;
using Abacor::FractionSimplifier;

// Goes through the decimal's text, so no digit is lost on the way to GMP. The text must be a plain
// whole number: mpz_class throws on a decimal point or "NaN", so callers rule out not-a-number
// first.
mpz_class integerOf(const DecimalNumber& value)
{
    return mpz_class(value.description());
}

mpq_class exactOf(const Abacor::FractionOperandType& operand)
{
    // The parts are magnitudes and the sign covers the whole operand, so it is applied last: a
    // negative 2 1/3 becomes -(2 + 1/3) = -7/3, not -2 + 1/3. An absent whole part counts as 0.
    mpq_class value = operand.integer() ? mpq_class(integerOf(*operand.integer())) : mpq_class(0);
    if (operand.numerator() && operand.denominator())
        value += mpq_class(integerOf(*operand.numerator()), integerOf(*operand.denominator()));
    // GMP compares rationals by numerator and denominator, so 2/4 equals 1/2 only once it is
    // reduced.
    value.canonicalize();
    return operand.isNegative() ? mpq_class(-value) : value;
}

// The equation's value by precedence, in exact rational arithmetic; none for a division by zero.
std::optional<mpq_class> exactValue(const Abacor::FractionEquation& equation)
{
    // Operands and operators must alternate, starting and ending with an operand, so that signs[i]
    // stands between terms[i] and terms[i + 1].
    std::vector<mpq_class> terms;
    std::vector<std::string> signs;
    for (const auto& item : equation.components()) {
        if (auto* operand = dynamic_cast<const Abacor::FractionOperandType*>(item.get())) {
            terms.push_back(exactOf(*operand));
            continue;
        }
        // Whatever is not an operand has to be an operator here, because the result of the cast is
        // used without a null check.
        signs.emplace_back(
            dynamic_cast<const Abacor::FractionOperator*>(item.get())->operatorInput().rawValue());
    }
    // Multiplications and divisions first, left to right.
    std::vector<mpq_class> sums { terms[0] };
    std::vector<std::string> additive;
    // The last entry of sums is the product still being built; a plus or minus closes it and opens
    // the next one. For 1/2 + 1/3 × 3/4, sums goes from {1/2} to {1/2, 1/3} to {1/2, 1/4}, and the
    // total is 3/4.
    for (std::size_t index = 0; index < signs.size(); ++index) {
        const mpq_class& next = terms[index + 1];
        if (signs[index] == "×") {
            sums.back() *= next;
        } else if (signs[index] == "÷") {
            // Tested before dividing, because GMP aborts the process on a zero divisor instead of
            // reporting an error.
            if (next == 0)
                return std::nullopt;
            sums.back() /= next;
        } else {
            sums.push_back(next);
            additive.push_back(signs[index]);
        }
    }
    // additive[i] joins the running total and sums[i + 1], from left to right. Only "+" is
    // compared, so any other sign left over counts as a minus.
    mpq_class total = sums[0];
    for (std::size_t index = 0; index < additive.size(); ++index)
        total = additive[index] == "+" ? mpq_class(total + sums[index + 1])
                                       : mpq_class(total - sums[index + 1]);
    return total;
}

// The exact value as the engine writes a mixed number: "-12 1/3", "7", "2/5".
std::string mixedText(const mpq_class& value)
{
    // Splitting the magnitude keeps the sign out of both parts. For -37/3, 37 / 3 truncates to 12,
    // the rest is 1/3, and the text is "-12 1/3".
    mpq_class magnitude = abs(value);
    mpz_class whole = magnitude.get_num() / magnitude.get_den();
    mpq_class rest = magnitude - mpq_class(whole);
    std::string text = value < 0 ? "-" : "";
    if (rest == 0)
        return text + whole.get_str();
    if (whole != 0)
        text += whole.get_str() + " ";
    return text + rest.get_num().get_str() + "/" + rest.get_den().get_str();
}

// Writes the parts just as the result holds them, without reducing, so an answer of 2/4 would not
// match the "1/2" from mixedText.
std::string resultText(const FractionOperand& result)
{
    if (result.isNotANumber())
        return "NaN";
    std::string text = result.isNegative() ? "-" : "";
    // A zero whole part is left out when a numerator follows, but a zero standing alone is still
    // written as "0".
    if (result.integer() && !(result.integer()->isZero() && result.numerator()))
        text += result.integer()->description();
    if (result.numerator() && result.denominator())
        text += (result.integer() && !result.integer()->isZero() ? " " : "")
            + result.numerator()->description() + "/" + result.denominator()->description();
    return text;
}

// A result that is a number is the exact value, and its fraction is proper and in lowest terms.
void expectExactOrNotANumber(const Abacor::FractionEquation& equation, const FractionOperand& result)
{
    // Not-a-number passes silently, so a caller that cares how often it occurs has to check that
    // itself.
    if (result.isNotANumber())
        return;
    auto exact = exactValue(equation);
    // A numeric answer to a division by zero fails here. The assertion leaves only this helper,
    // and the calling test goes on.
    ASSERT_TRUE(exact);
    EXPECT_EQ(exactOf(result), *exact);
    if (result.numerator() && result.denominator()) {
        mpz_class numerator = integerOf(*result.numerator());
        mpz_class denominator = integerOf(*result.denominator());
        EXPECT_LT(numerator, denominator);
        mpz_class divisor;
        // exactOf reduces its value, so the equality above cannot notice an unreduced fraction; a
        // common divisor of 1 proves lowest terms.
        mpz_gcd(divisor.get_mpz_t(), numerator.get_mpz_t(), denominator.get_mpz_t());
        EXPECT_EQ(divisor, 1);
    }
}

TEST(FractionExactnessTest, ResultsAtAndBeyondThirtyEightDigitsAreExactOrNotANumber)
{
    const std::string nines38(38, '9');
    const std::string nines37(37, '9');
    const std::string big38 = "12345678901234567890123456789012345678";
    // Significant digits matter here, not length alone: 10^19 × 10^20 = 10^39 has 40 digits and is
    // expected exactly, while the square of twenty nines also has 40 digits but needs them all.
    // Intermediate values count too, so some rows expect not-a-number although their final value
    // is short.
    const struct Case {
        const char* name;
        std::string equation;
        bool exact; // false: not-a-number is the one honest answer
    } cases[] = {
        { "small", "(|1|2) + (|1|3) × (|3|4)", true },
        { "38-digit sum", "(" + nines37 + "||) + (1||)", true }, // 10^37: 38 digits
        { "39-digit power of ten", "(" + nines38 + "||) + (1||)", true }, // 10^38 is held exactly
        { "39 digits", "(" + nines38 + "||) + (2||)", false },
        { "40-digit power of ten", "(10000000000000000000||) × (100000000000000000000||)", true },
        { "40-digit product", "(99999999999999999999||) × (99999999999999999999||)", false },
        { "40-digit denominator", "(|1|99999999999999999999) + (|1|99999999999999999997)", false },
        { "38-digit numerator over 7", "(|" + big38 + "|7)", true },
        { "whole part of 39 digits", "(|" + big38 + "|7) × (100||)", false },
        { "whole part of 40 digits", "(10000000000000000000||) × (100000000000000000000||) ÷ (3||)", false },
        { "beyond 38 digits and back", "(10000000000000000000||) × (100000000000000000000||) ÷ (3||) × (3||)",
            true },
        { "38-digit whole part and a third", "(" + nines37 + "|7|3)", true },
        { "whole part of 39 digits and a third", "(" + nines38 + "|7|3)", false },
        { "38-digit parts cancel", "(|" + big38 + "|" + nines38 + ") ÷ (|" + big38 + "|" + nines38 + ")",
            false },
        { "38-digit difference", "(" + nines38 + "||) − (" + nines38 + "||) − (|1|3)", true },
        { "negative 37 digits and a half", "-(" + nines37 + "||) + (|1|2)", true },
        // The mixed result has 38 digits, but the improper sum on the way needs 39.
        { "negative 38 digits and a half", "-(" + nines38 + "||) + (|1|2)", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto equation = FractionTesting::equation(c.equation);
        FractionOperand result = FractionEngine().solve(*equation).result();
        auto exact = exactValue(*equation);
        ASSERT_TRUE(exact);
        // Pins both outcomes: a row marked false also fails if the engine starts to return a
        // number for it.
        EXPECT_EQ(resultText(result), c.exact ? mixedText(*exact) : std::string("NaN"));
        expectExactOrNotANumber(*equation, result);
    }
}

// Random equations of long parts: whatever the engine answers is exact or not-a-number.
TEST(FractionExactnessTest, RandomLongOperandsNeverGiveARoundedResult)
{
    // The fixed seed repeats the same trials from run to run, so a failure can be reproduced.
    std::mt19937_64 random(2024);
    auto digitsOf = [&](int count) {
        // The first digit is 1 to 9, so no part is zero. Hence no denominator and no operand is
        // zero, and every equation here has an exact value.
        std::string text(1, static_cast<char>('1' + random() % 9));
        while (static_cast<int>(text.size()) < count)
            text.push_back(static_cast<char>('0' + random() % 10));
        return text;
    };
    const char* signs[] = { "+", "−", "×", "÷" };
    // Counted because expectExactOrNotANumber accepts every not-a-number: an engine that always
    // gave up would otherwise pass.
    int exact = 0;
    int notANumber = 0;
    for (int trial = 0; trial < 400; ++trial) {
        std::string text;
        int operands = 2 + static_cast<int>(random() % 3);
        for (int index = 0; index < operands; ++index) {
            if (index > 0)
                text += std::string(" ") + signs[random() % 4] + " ";
            int length = 1 + static_cast<int>(random() % 22);
            // About one operand in five is negative and half have a whole part, of up to 22
            // digits. Two denominators of 20 digits can already need a common denominator of about
            // 40.
            text += (random() % 5 == 0 ? "-" : "") + std::string("(") + (random() % 2 ? digitsOf(length) : "")
                + "|" + digitsOf(1 + static_cast<int>(random() % 20)) + "|"
                + digitsOf(1 + static_cast<int>(random() % 20)) + ")";
        }
        SCOPED_TRACE(text);
        auto equation = FractionTesting::equation(text);
        FractionOperand result = FractionEngine().solve(*equation).result();
        expectExactOrNotANumber(*equation, result);
        (result.isNotANumber() ? notANumber : exact) += 1;
    }
    // Both answers occur: the long cases are not all given up on.
    EXPECT_GT(exact, 100);
    // Shows that the trials also reach values the engine cannot hold.
    EXPECT_GT(notANumber, 20);
}

TEST(FractionExactnessTest, GreatestCommonDivisorsAreExactBeyondThirtyEightDigits)
{
    // A null y stands for 38 nines, filled in by the loop. For 1e40 and 4e39 the remainder is
    // 2e39, which divides 4e39 and so is the divisor. Powers of ten share no factor with 38 nines,
    // which are divisible by neither 2 nor 5.
    const struct Case {
        const char* x;
        const char* y;
        const char* divisor;
    } cases[] = {
        { "1e40", "3", "1" }, // the quotient has 40 digits
        { "3e40", "3", "3" },
        { "1e40", "4e39", "2e39" },
        { "1e100", "7", "1" },
        { "1e50", "12345678901234567890123", "1" }, // quotients of 15 digits at a time
        { "2e100", "4e99", "4e99" },
        { "5e127", nullptr, "1" }, // by 38 nines: a quotient of 90 digits
        { "1e127", nullptr, "1" },
    };
    for (const auto& c : cases) {
        std::string y = c.y ? c.y : std::string(38, '9');
        SCOPED_TRACE(std::string(c.x) + ", " + y);
        EXPECT_EQ(FractionSimplifier::greatestCommonDivisor(dec(c.x), dec(y)), dec(c.divisor));
    }
}

} // namespace
