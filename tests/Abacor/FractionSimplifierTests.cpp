/*
 * Checks how a fraction is brought to lowest terms and how the greatest common divisor behind that
 * is found for decimals, not just integers. Tables hold numbers as texts, which dec() parses, and
 * the results are compared as stored parts, so that 2/3 and 4/6 count as different. The last test
 * feeds values at the edge of the decimal range, where the outcome may vary but the value may not.
 */
#include "FractionAbacor/Engine/Simplifier/FractionSimplifier.h"
#include "FractionTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace FractionTesting;
using Abacor::Fraction;
using Abacor::FractionSimplifier;

// Both parts are divided by the common factor and the sign ends up on the numerator: 4/-6 has
// factor 2 and gives -2/3, and -4/-6 gives 2/3. Zero shares the whole denominator, so 0/-7 has
// factor 7 and gives 0/1. When there is nothing to reduce, as in 2/3, or a part is not a number,
// the answer is empty rather than a copy with factor 1.
TEST(FractionSimplifierTest, ReducesToLowestTermsWithTheSignOnTheNumerator)
{
    struct Case {
        const char* numerator;
        const char* denominator;
        std::optional<const char*> factor;
        const char* result;
    } cases[] = {
        { "4", "6", "2", "2/3" },
        { "-4", "-6", "2", "2/3" },
        { "4", "-6", "2", "-2/3" },
        { "5", "-10", "5", "-1/2" },
        { "0", "7", "7", "0/1" },
        { "0", "-7", "7", "0/1" },
        { "1.5", "3", "1.5", "1/2" },
        { "21", "12", "3", "7/4" },
        { "2", "3", none, "" },
        { "-1", "1", none, "" },
        // Non-integer parts without a common factor above 1 but below: 0.5 and 0.25 share 0.25.
        { "0.5", "0.25", "0.25", "2/1" },
        { "NaN", "3", none, "" },
        { "3", "NaN", none, "" },
        // Nothing to keep while reducing x/0.
        { "3", "0", none, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.numerator) + "/" + c.denominator);
        auto reduced = FractionSimplifier::reduceToLowestTerm(Fraction(dec(c.numerator), dec(c.denominator)));
        // A row without a factor expects an empty answer, and its result text is a filler. Leaving
        // the loop step here keeps the lines below from reading either empty optional.
        if (!c.factor) {
            EXPECT_FALSE(reduced.has_value());
            continue;
        }
        ASSERT_TRUE(reduced.has_value());
        EXPECT_EQ(reduced->factor(), dec(*c.factor));
        EXPECT_EQ(parts(reduced->result()), c.result);
    }
}

// The operand holds its sign apart from the parts, so numerator -1 becomes 1 with the negative
// flag, and two minus signs cancel. It also stays improper: 9/4 is not turned into 2 1/4, as
// Fraction's own fractionOperand() would do.
TEST(FractionSimplifierTest, ResultTextsAndOperand)
{
    auto reduced = FractionSimplifier::reduceToLowestTerm(Fraction(dec("5"), dec("-10")));
    ASSERT_TRUE(reduced);
    EXPECT_EQ(reduced->debugDescription(),
        "Simplification factor 5\nResult: Fraction: numerator: -1, denominator: 2");
    EXPECT_EQ(parts(reduced->fractionOperand()), "nil 1/2 negative");
    EXPECT_EQ(parts(FractionSimplifier::Result(dec("1"), Fraction(dec("-9"), dec("-4"))).fractionOperand()),
        "nil 9/4");
}

// The divisor is not negative even for negative input: -4 and 0 give 4. Decimals work the same way
// as integers: 3 leaves no remainder by 1.5, so 1.5 is the answer.
TEST(FractionSimplifierTest, GreatestCommonDivisor)
{
    struct Case {
        const char* x;
        const char* y;
        const char* divisor;
    } cases[] = {
        { "12", "18", "6" },
        { "18", "12", "6" },
        { "7", "13", "1" },
        { "1.5", "3", "1.5" },
        { "0.6", "0.15", "0.15" },
        { "4", "0", "4" },
        { "-4", "0", "4" },
        { "0", "5", "5" },
        { "0", "0", "0" },
        { "NaN", "3", "NaN" },
        { "3", "NaN", "NaN" },
        // Consecutive Fibonacci numbers: Euclid's slowest case, within the step cap.
        { "18547707689471986212190138521399707760", "11463113765491467695340528626429782121", "1" },
        // The quotient lies beyond the decimal range; the remainder is exact all the same.
        { "1e127", "1e-128",
            "0.00000000000000000000000000000000000000000000000000000000000000000000000000000"
            "000000000000000000000000000000000000000000000000001" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.x) + ", " + c.y);
        // Comparing texts lets the not-a-number rows share this check, with no need for such a
        // value to equal itself.
        EXPECT_EQ(FractionSimplifier::greatestCommonDivisor(dec(c.x), dec(c.y)).description(), c.divisor);
    }
}

TEST(FractionSimplifierTest, ExtremeInputsEndWithADefinedResult)
{
    const auto max = Foundation::DecimalNumber::maximum();
    for (auto [numerator, denominator] :
        { std::pair { max, dec("7") }, std::pair { dec("1e-128"), max }, std::pair { max, dec("1e-128") },
            std::pair { dec("3.14159265358979323846264338327950288"), dec("1e50") } }) {
        SCOPED_TRACE(numerator.description() + "/" + denominator.description());
        auto reduced = FractionSimplifier::reduceToLowestTerm(Fraction(numerator, denominator));
        // An empty or not-a-number answer is accepted for these inputs; a number that differs from
        // the original fraction is not.
        if (reduced && !reduced->result().isNotANumber()) {
            // Whatever was found, the value is kept.
            EXPECT_EQ(reduced->result().numberValue(), Fraction(numerator, denominator).numberValue());
        }
    }
}

} // namespace
