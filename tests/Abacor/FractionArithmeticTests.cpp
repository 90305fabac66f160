/*
 * Checks the number model in three layers: fractions as stored pairs, operands reduced to a
 * fraction value, and the four operations on operands. Most tests walk a table, turn the outcome
 * into text with parts and compare it with the expected text. That text gives the whole part, then
 * numerator/denominator, then "negative" if the sign is set, with nil for an absent part; a
 * fraction shows just its two parts. The arithmetic tests also read the log records, since a
 * decimal failure must be logged while plain not-a-number input must not.
 */
#include "FractionTestSupport.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace FractionTesting;
using Abacor::Fraction;
using Abacor::FractionOperand;
using Abacor::FractionOperandType;

// Separates the two meanings of not-a-number. The query looks at the stored parts alone, so 1/0
// answers false, while its decimal value is still NaN because the division fails.
TEST(FractionTest, Queries)
{
    struct Case {
        Fraction fraction;
        bool isNotANumber, isNegative;
        const char* numberValue;
    } cases[] = {
        { Fraction(dec("1"), dec("2")), false, false, "0.5" },
        { Fraction(dec("-1"), dec("-2")), false, false, "0.5" },
        { Fraction(dec("1"), dec("-2")), false, true, "-0.5" },
        { Fraction(dec("-3"), dec("4")), false, true, "-0.75" },
        // Exactly one part below zero, even when the other is zero.
        { Fraction(dec("0"), dec("-4")), false, true, "0" },
        { Fraction(dec("1"), dec("0")), false, false, "NaN" },
        { Fraction(dec("NaN"), dec("2")), true, false, "NaN" },
        { Fraction(dec("2"), dec("NaN")), true, false, "NaN" },
        { Fraction::notANumber(), true, false, "NaN" },
        // The quotient overflows the decimal range.
        { Fraction(Foundation::DecimalNumber::maximum(), dec("0.1")), false, false, "NaN" },
    };
    // The trace names the failing row, as every row runs through the same three checks.
    for (const auto& c : cases) {
        SCOPED_TRACE(parts(c.fraction));
        EXPECT_EQ(c.fraction.isNotANumber(), c.isNotANumber);
        EXPECT_EQ(c.fraction.isNegative(), c.isNegative);
        EXPECT_EQ(c.fraction.numberValue().description(), c.numberValue);
    }
}

// Fraction equality compares numerator with numerator and denominator with denominator, so 1/2 and
// 2/4 differ. Operands compare by value instead, as a later test shows.
TEST(FractionTest, EqualityIsByPartsAndTheDebugTextShowsThem)
{
    EXPECT_EQ(Fraction(dec("1"), dec("2")), Fraction(dec("1"), dec("2")));
    EXPECT_NE(Fraction(dec("1"), dec("2")), Fraction(dec("2"), dec("4")));
    EXPECT_EQ(
        Fraction(dec("-1.5"), dec("3")).debugDescription(), "Fraction: numerator: -1.5, denominator: 3");
    // The addresses match because each call returns a reference to one shared object.
    EXPECT_EQ(&Fraction::notANumber(), &Fraction::notANumber());
}

// A fraction keeps its signs in its parts, an operand in a separate flag. So -1/2 becomes 1/2 with
// the flag set, and -1/-2 becomes 1/2 without it. One NaN part makes the whole operand
// not-a-number: 7/NaN keeps no trace of the 7.
TEST(FractionTest, OperandFromAFractionTakesMagnitudesAndTheSign)
{
    EXPECT_EQ(parts(FractionOperand(Fraction(dec("-1"), dec("2")))), "nil 1/2 negative");
    EXPECT_EQ(parts(FractionOperand(Fraction(dec("-1"), dec("-2")))), "nil 1/2");
    EXPECT_EQ(parts(FractionOperand(Fraction(dec("7"), dec("NaN")))), "NaN nil/nil");
}

// How the parts present decide the value. A mixed operand becomes improper: -(2 1/3) gives -(2 x 3
// + 1)/3 = -7/3, and 1 2/4 gives 6/4 without reducing. With a whole part, a lone numerator or
// denominator is ignored; without one, it makes the value not-a-number. An operand with no parts
// counts as 0/1, and zero drops its sign. In the last row the whole part times 10 exceeds the
// decimal range, which also yields not-a-number.
TEST(FractionOperandValueTest, FractionValueByThePartsPresent)
{
    struct Case {
        const char* name;
        FractionOperand operand;
        const char* value;
    } cases[] = {
        { "empty", operand(none, none, none), "0/1" },
        { "sign alone", operand(none, none, none, true), "0/1" },
        { "fraction", operand(none, "3", "4"), "3/4" },
        { "negative fraction", operand(none, "3", "4", true), "-3/4" },
        { "lone numerator", operand(none, "1", none), "NaN/NaN" },
        { "lone denominator", operand(none, none, "2"), "NaN/NaN" },
        { "mixed", operand("2", "1", "3", true), "-7/3" },
        { "mixed, not reduced", operand("1", "2", "4"), "6/4" },
        { "integer and numerator", operand("2", "1", none), "2/1" },
        { "integer and denominator", operand("2", none, "5", true), "-2/1" },
        { "integer", operand("5", none, none), "5/1" },
        { "negative zero", operand("0", none, none, true), "0/1" },
        { "overflowing", FractionOperand(Foundation::DecimalNumber::maximum(), dec("1"), dec("10"), false),
            "NaN/NaN" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(parts(c.operand.fractionValue()), c.value);
    }
    // The operand built from digits must follow the same rule as the fixed one: 2 1/3 with the
    // sign gives -7/3.
    EXPECT_EQ(parts(mutableOperand("2", "1", "3", true)->fractionValue()), "-7/3");
}

// An operand with no parts is zero, with or without a sign, and so is 0/5. A lone numerator is not
// zero, because its value is not-a-number.
TEST(FractionOperandValueTest, ZeroAndEqualityGoByValue)
{
    EXPECT_TRUE(operand(none, none, none).isZero());
    EXPECT_TRUE(operand(none, none, none, true).isZero());
    EXPECT_TRUE(operand(none, "0", "5").isZero());
    EXPECT_FALSE(operand(none, "1", none).isZero());
    EXPECT_FALSE(FractionOperand::notANumber().isZero());

    // Both sides are worth 3/2, so a mixed and an improper form are equal, as are 1/2 and 2/4
    // below. The sign still counts.
    EXPECT_EQ(operand("1", "1", "2"), operand(none, "3", "2"));
    EXPECT_NE(operand("1", "1", "2"), operand(none, "3", "2", true));
    EXPECT_EQ(*mutableOperand("", "1", "2"), *mutableOperand("", "2", "4"));
    EXPECT_EQ(operand("1", "1", "2").numberValue(), dec("1.5"));
}

using Operation = FractionOperand (FractionOperandType::*)(const FractionOperandType&) const;

// One row of the arithmetic table. The operation is a pointer to a member of the operand base
// type, so one loop can run all four operations.
struct ArithmeticCase {
    const char* name;
    FractionOperand left;
    Operation operation;
    FractionOperand right;
    const char* result;
};

class FractionArithmeticTest : public RecordingLogTest { };

// Pins the exact form of each result, not just its value. Equal denominators are kept, so 1/4 +
// 1/4 is 2/4. Different ones are multiplied together, not brought to the least common one: 1/2 -
// 3/4 is (4 - 6)/8, that is 2/8 negative. Results never go back to a mixed form, so 2 1/3 x 3/4 is
// 7/3 x 3/4 = 21/12. A change that reduces results here would fail even though the values stay
// right.
TEST_F(FractionArithmeticTest, WorkedResultsAreImproperAndNotReduced)
{
    const Operation add = &FractionOperandType::adding;
    const Operation subtract = &FractionOperandType::subtracting;
    const Operation multiply = &FractionOperandType::multiplying;
    const Operation divide = &FractionOperandType::dividing;
    // Division multiplies by the reciprocal, so -1/2 / 1/4 gives 4/2 negative. A divisor worth
    // zero gives not-a-number, and that includes an empty operand and one with only a sign, since
    // both count as 0/1. A zero result carries no sign.
    ArithmeticCase cases[] = {
        { "1/2 + 1/3", operand(none, "1", "2"), add, operand(none, "1", "3"), "nil 5/6" },
        { "1/4 + 1/4", operand(none, "1", "4"), add, operand(none, "1", "4"), "nil 2/4" },
        { "1/4 + 3/4", operand(none, "1", "4"), add, operand(none, "3", "4"), "nil 4/4" },
        { "-1/2 + 1/3", operand(none, "1", "2", true), add, operand(none, "1", "3"), "nil 1/6 negative" },
        { "2 + 1/3", operand("2", none, none), add, operand(none, "1", "3"), "nil 7/3" },
        { "1/2 - 3/4", operand(none, "1", "2"), subtract, operand(none, "3", "4"), "nil 2/8 negative" },
        { "1/2 - 1/2", operand(none, "1", "2"), subtract, operand(none, "1", "2"), "nil 0/2" },
        { "1 1/2 - -1/2", operand("1", "1", "2"), subtract, operand(none, "1", "2", true), "nil 4/2" },
        { "2 1/3 x 3/4", operand("2", "1", "3"), multiply, operand(none, "3", "4"), "nil 21/12" },
        { "-2 x -3", operand("2", none, none, true), multiply, operand("3", none, none, true), "nil 6/1" },
        { "1.5/3 x 2", operand(none, "1.5", "3"), multiply, operand("2", none, none), "nil 3/3" },
        { "-1/2 / 1/4", operand(none, "1", "2", true), divide, operand(none, "1", "4"), "nil 4/2 negative" },
        { "3 / -2", operand("3", none, none), divide, operand("2", none, none, true), "nil 3/2 negative" },
        { "x / empty", operand("3", none, none), divide, operand(none, none, none), "NaN nil/nil" },
        { "x / sign alone", operand("3", none, none), divide, operand(none, none, none, true),
            "NaN nil/nil" },
        { "x / 0/5", operand(none, "1", "2"), divide, operand(none, "0", "5"), "NaN nil/nil" },
        { "1/0 / 2", operand(none, "1", "0"), divide, operand("2", none, none), "NaN nil/nil" },
        { "not-a-number + 1", FractionOperand::notANumber(), add, operand("1", none, none), "NaN nil/nil" },
        { "1 x not-a-number", operand("1", none, none), multiply, FractionOperand::notANumber(),
            "NaN nil/nil" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The inner parentheses are required, because a call binds more tightly than the member
        // pointer operator.
        EXPECT_EQ(parts((c.left.*c.operation)(c.right)), c.result);
    }
    // None of these is a decimal failure.
    EXPECT_TRUE(writer->records.empty());
}

// Digit-built operands work on either side and mix with fixed ones: 1/2 + 3/4 is (4 + 6)/8 = 10/8.
// Subtracting an operand from itself checks that using one object as both sides is fine: 7/3 - 7/3
// is 0/3.
TEST_F(FractionArithmeticTest, MutableOperandsTakePartAsThemselves)
{
    auto left = mutableOperand("2", "1", "3");
    auto right = mutableOperand("", "3", "4");
    EXPECT_EQ(parts(left->multiplying(*right)), "nil 21/12");
    EXPECT_EQ(parts(operand(none, "1", "2").adding(*right)), "nil 10/8");
    EXPECT_EQ(parts(left->subtracting(*left)), "nil 0/3");
}

TEST_F(FractionArithmeticTest, AnOperandWithALoneNumeratorGivesNotANumber)
{
    // The not-a-number checks look at the stored parts only, so this one gets through them; its
    // value is not-a-number and so is the result.
    FractionOperand result = operand(none, "1", none).adding(operand("1", none, none));
    EXPECT_TRUE(result.isNotANumber());
    // Not-a-number input passes through without a record; the log is for failures of the decimal
    // arithmetic itself.
    EXPECT_TRUE(writer->records.empty());
}

// Two kinds of failure must end alike, as not-a-number plus one error record: a result outside the
// decimal range, and a result that needs more than 38 digits. The operation must not let the
// exception reach the caller.
TEST_F(FractionArithmeticTest, DecimalFailuresGiveNotANumberAndOneErrorRecord)
{
    const auto max = Foundation::DecimalNumber::maximum();
    // Chosen so that each operation overflows by its own path. Adding huge to itself fails in the
    // sum, since both denominators are 1. Adding 1/3 to hugeHalf fails earlier, when max is
    // multiplied by 3. Dividing huge by tiny multiplies max by 1e127.
    FractionOperand huge(max, none, none, false);
    FractionOperand hugeHalf(none, max, dec("2"), false);
    FractionOperand tiny(none, dec("1"), dec("1e127"), false);
    struct Case {
        const char* name;
        FractionOperand left;
        Operation operation;
        FractionOperand right;
        const char* message;
        // Rows that name no exception expect an overflow. The exactness rows override this: 38
        // nines plus 2 is 10^38 + 1, which has 39 significant digits and can't be shortened.
        const char* exception = "NSDecimalNumberOverflowException";
    } cases[] = {
        { "add, equal denominators", huge, &FractionOperandType::adding, huge,
            "Could not add operands with " },
        // A result that could only be rounded to 38 digits fails like one that overflows.
        { "multiply, 40 digits", operand("99999999999999999999", none, none),
            &FractionOperandType::multiplying, operand("99999999999999999999", none, none),
            "Could not multiply operands with ", "NSDecimalNumberExactnessException" },
        { "add, 40-digit denominator", operand(none, "1", "99999999999999999999"),
            &FractionOperandType::adding, operand(none, "1", "99999999999999999997"),
            "Could not add operands with ", "NSDecimalNumberExactnessException" },
        { "subtract, 39 digits", operand(std::string(38, '9'), none, none), &FractionOperandType::subtracting,
            operand("2", none, none, true), "Could not subtract operands with ",
            "NSDecimalNumberExactnessException" },
        { "add", hugeHalf, &FractionOperandType::adding, operand(none, "1", "3"),
            "Could not add operands with " },
        { "subtract, equal denominators", huge, &FractionOperandType::subtracting,
            operand(max.description(), none, none, true), "Could not subtract operands with " },
        { "subtract", hugeHalf, &FractionOperandType::subtracting, operand(none, "1", "3"),
            "Could not subtract operands with " },
        { "multiply", huge, &FractionOperandType::multiplying, huge, "Could not multiply operands with " },
        { "divide", huge, &FractionOperandType::dividing, tiny, "Failed to divide with error: " },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The writer gathers records over the whole test, so the count of one below holds only if
        // each row starts empty.
        writer->records.clear();
        FractionOperand result = (c.left.*c.operation)(c.right);
        EXPECT_EQ(parts(result), "NaN nil/nil");
        // Fatal on purpose: the checks below index the first record, which must exist.
        ASSERT_EQ(writer->records.size(), 1u);
        EXPECT_EQ(writer->records[0].type, Abacor::Log::LogType::error);
        // Searching backwards from position 0 can match only at the start, so this tests the
        // prefix.
        EXPECT_EQ(writer->records[0].message.rfind(c.message, 0), 0u) << writer->records[0].message;
        EXPECT_NE(writer->records[0].message.find(c.exception), std::string::npos)
            << writer->records[0].message;
    }
}

} // namespace
