/*
 * Checks the step that turns an improper fraction into a mixed number, such as 7/3 into 2 1/3,
 * without changing the denominator. The answer is empty when there is nothing to turn, and
 * not-a-number when the mixed number can't be held exactly. The tests use a fixture that records
 * the shared log, because one kind of failure must be logged and the others must not. The last
 * test covers the same conversion when a fraction becomes an operand.
 */
#include "FractionAbacor/Engine/ImproperFractionsRectifier/ImproperFractionsRectifier.h"
#include "FractionTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace FractionTesting;
using Abacor::Fraction;
using Abacor::FractionOperand;
using Abacor::ImproperFractionsRectifier;

class ImproperFractionsRectifierTest : public RecordingLogTest { };

// The whole part of the division is added to the integer and the remainder becomes the numerator:
// in 1 5/3, 5/3 is 1 with 2 left, which gives 2 2/3. Without a remainder the fraction is dropped,
// so 6/3 is a plain 2. Nothing is reduced: 6/4 stays 1 2/4. The sign flag is carried over. A zero
// denominator gives not-a-number, while an operand that already is not-a-number gives an empty
// answer.
TEST_F(ImproperFractionsRectifierTest, MakesMixedNumbersKeepingTheDenominator)
{
    struct Case {
        const char* name;
        FractionOperand operand;
        std::optional<const char*> result;
    } cases[] = {
        { "7/3", operand(none, "7", "3"), "2 1/3" },
        { "1 5/3", operand("1", "5", "3"), "2 2/3" },
        { "6/3", operand(none, "6", "3"), "2 nil/nil" },
        { "0/5", operand(none, "0", "5"), "0 nil/nil" },
        { "6/4", operand(none, "6", "4"), "1 2/4" },
        { "3/3 negative", operand(none, "3", "3", true), "1 nil/nil negative" },
        { "7.5/3", operand(none, "7.5", "3"), "2 1.5/3" },
        { "2/3", operand(none, "2", "3"), none },
        { "5 2/3", operand("5", "2", "3"), none },
        { "integer alone", operand("4", none, none), none },
        { "numerator alone", operand(none, "4", none), none },
        { "empty", operand(none, none, none), none },
        { "not-a-number", FractionOperand::notANumber(), none },
        { "zero denominator", operand(none, "4", "0"), "NaN nil/nil" },
        { "not-a-number numerator", operand(none, "NaN", "3"), "NaN nil/nil" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto rectified = ImproperFractionsRectifier::rectify(c.operand);
        if (!c.result) {
            // The message is built just when the check fails, which is when there is a value to
            // read.
            EXPECT_FALSE(rectified.has_value()) << parts(*rectified);
            continue;
        }
        ASSERT_TRUE(rectified.has_value());
        EXPECT_EQ(parts(*rectified), *c.result);
    }
    // Covers the whole table at once: even the rows that end as not-a-number log nothing.
    EXPECT_TRUE(writer->records.empty());
}

// The answer is a separate operand; the editable one, which the user may still be typing into,
// keeps its digits.
TEST_F(ImproperFractionsRectifierTest, AMutableOperandIsLeftAsItIs)
{
    auto editable = mutableOperand("", "7", "3");
    auto rectified = ImproperFractionsRectifier::rectify(*editable);
    ASSERT_TRUE(rectified);
    EXPECT_EQ(parts(*rectified), "2 1/3");
    EXPECT_EQ(editable->numeratorDigits(), digits("7"));
    EXPECT_TRUE(editable->integerDigits().empty());
}

TEST_F(ImproperFractionsRectifierTest, AMixedNumberThatCannotBeWrittenExactlyIsNotANumber)
{
    // Kept as it was, each of these would show a whole part (or none) with a fraction above 1.
    const auto max = Foundation::DecimalNumber::maximum();
    const struct Case {
        const char* name;
        FractionOperand operand;
        // Decimals hold 38 digits. 38 nines plus the 2 from 7/3 need 39, and 1e50 / 7 has too long
        // a whole part; both end before a remainder is taken. In the last row the quotient, about
        // 8.1e27, fits, but multiplying it back by the denominator needs some 50 digits, so the
        // remainder fails and is logged.
        bool logged; // the remainder failed
    } cases[] = {
        { "whole part overflows", FractionOperand(max, max, dec("1"), false), false },
        { "whole part beyond 38 digits",
            FractionOperand(dec("99999999999999999999999999999999999999"), dec("7"), dec("3"), false),
            false },
        { "quotient beyond 38 digits", FractionOperand(std::nullopt, dec("1e50"), dec("7"), true), false },
        { "product beyond 38 digits",
            FractionOperand(std::nullopt, dec("1e50"), dec("12345678901234567890123"), false), true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The writer is shared by the rows, so it is emptied to make the count below belong to
        // this row.
        writer->records.clear();
        auto rectified = ImproperFractionsRectifier::rectify(c.operand);
        ASSERT_TRUE(rectified.has_value());
        EXPECT_TRUE(rectified->isNotANumber());
        ASSERT_EQ(writer->records.size(), c.logged ? 1u : 0u);
        if (c.logged) {
            EXPECT_EQ(writer->records[0].type, Abacor::Log::LogType::error);
            // Searching backwards from position 0 can match at the start alone, so this checks the
            // prefix and leaves the exception's own text open.
            EXPECT_EQ(
                writer->records[0].message.rfind("Failed to rectify improper fraction with exception: ", 0),
                0u);
        }
    }
    // Up to 38 digits of whole part it is exact: 99...9 (37 nines) 7/3 is 10^37 + 1 1/3.
    auto largest = ImproperFractionsRectifier::rectify(
        FractionOperand(dec("9999999999999999999999999999999999999"), dec("7"), dec("3"), false));
    ASSERT_TRUE(largest);
    EXPECT_EQ(parts(*largest), "10000000000000000000000000000000000001 1/3");
}

// The sign moves from the fraction's parts to the flag before the split: -9/4 becomes 2 1/4
// negative, and 8/-4 becomes a negative 2 without a fraction. A proper 1/2 passes through
// unchanged.
TEST(FractionOperandOfAFractionTest, IsMixedWhenImproper)
{
    EXPECT_EQ(parts(Fraction(dec("1"), dec("2")).fractionOperand()), "nil 1/2");
    EXPECT_EQ(parts(Fraction(dec("-9"), dec("4")).fractionOperand()), "2 1/4 negative");
    EXPECT_EQ(parts(Fraction(dec("8"), dec("-4")).fractionOperand()), "2 nil/nil negative");
    EXPECT_EQ(parts(Fraction::notANumber().fractionOperand()), parts(FractionOperand::notANumber()));
}

} // namespace
