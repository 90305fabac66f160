/*
 * Checks cutting decimal numbers towards zero and splitting them in two, either at a decimal scale
 * or at a character position in an operand's text. Most operands are typed key by key, because the
 * split follows the text: a form such as 12. cannot be told from 12 by its value.
 */
#include "Abacor/NumberInput/QVCalculatorOperatorNumberInput.h"
#include "Abacor/Sources/Engine/Core/CalculatorOperatorHelper.h"

#include <gtest/gtest.h>
#include <string>

using Abacor::CalculatorOperatorHelper;
using Abacor::QVCalculatorOperatorNumberInput;
using Foundation::DecimalNumber;

namespace {

DecimalNumber number(const char* text)
{
    return DecimalNumber(std::string_view(text));
}

// A number typed key by key: digits, "." and a leading "-" for the sign.
std::shared_ptr<QVCalculatorOperatorNumberInput> typed(std::string_view text)
{
    auto input = QVCalculatorOperatorNumberInput::create();
    for (char character : text) {
        if (character == '-')
            continue;
        // The digit types follow one another from zero, so '7' becomes the zero type plus 7.
        auto key = character == '.' ? Abacor::QVCalculatorOperatorTypeDigitDot
                                    : static_cast<Abacor::QVCalculatorOperatorType>(
                                        Abacor::QVCalculatorOperatorTypeDigitZero + (character - '0'));
        input->enterWithDigit(key, 30, -1);
    }
    // The loop skips the sign and it is entered last, when the digits it applies to are already
    // there.
    if (text.starts_with('-'))
        input->enterWithDigit(Abacor::QVCalculatorOperatorTypeDigitNegative, 30, -1);
    return input;
}

} // namespace

TEST(CalculatorOperatorHelper, RoundsTowardsZero)
{
    // Towards zero, -2.75 becomes -2.7; rounding down would give -2.8.
    EXPECT_EQ(CalculatorOperatorHelper::roundWithNumber(number("-2.75"), 1), number("-2.7"));
    EXPECT_EQ(CalculatorOperatorHelper::roundWithNumber(number("2.75"), 1), number("2.7"));
    EXPECT_EQ(CalculatorOperatorHelper::roundWithNumber(number("2.79"), 0), number("2"));
    EXPECT_EQ(CalculatorOperatorHelper::roundWithNumber(number("-2.79"), 0), number("-2"));
    // A negative scale clears digits before the point: -2 turns the 34 of 1234 into zeros.
    EXPECT_EQ(CalculatorOperatorHelper::roundWithNumber(number("1234"), -2), number("1200"));
    // The second half is what the cut removed: 7.2 + 0.05 = 7.25.
    auto halves = CalculatorOperatorHelper::splitWithNumber(number("7.25"), 1);
    EXPECT_EQ(halves[0], number("7.2"));
    EXPECT_EQ(halves[1], number("0.05"));
}

TEST(CalculatorOperatorHelper, SplitsANumberAtAPositionOfItsText)
{
    struct Case {
        const char* typed;
        std::int64_t position;
        const char* left;
        const char* right;
    };
    // A position counts characters, sign and point included. In 12.345, position 2 is before the
    // point and leaves .345, read as 0.345; position 3 is after it and leaves the whole number
    // 345. A sign alone on the left counts as 0, and a position past the end puts everything on
    // the left.
    const Case cases[] = {
        { "12.345", 2, "12", "0.345" },
        { "12.345", 3, "12", "345" },
        { "12.345", 4, "12.3", "45" },
        { "12.345", 6, "12.345", "0" },
        { "1234.5", 2, "12", "34.5" },
        { "1234", 2, "12", "34" },
        { "1234", 0, "0", "1234" },
        { "1234", 4, "1234", "0" },
        { "-1234", 3, "-12", "34" },
        { "-1234", 1, "0", "1234" },
        { "-12.345", 3, "-12", "0.345" },
        { "-12.345", 5, "-12.3", "45" },
        { "0.5", 1, "0", "0.5" },
        { "0.5", 3, "0.5", "0" },
        { "0.05", 3, "0.0", "5" },
        { "12.", 1, "1", "2" },
        { "12.", 3, "12", "0" },
        { "12", 9, "12", "0" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " at " + std::to_string(c.position));
        auto halves = CalculatorOperatorHelper::splitWithOperand(*typed(c.typed), c.position);
        EXPECT_EQ(halves[0], number(c.left));
        EXPECT_EQ(halves[1], number(c.right));
        // The right half has no sign even when the left is 0: -1234 at 1 gives 0 and 1234.
        EXPECT_FALSE(halves[1].isSignMinus());
    }
}

TEST(CalculatorOperatorHelper, SplitsANumberMadeFromAValue)
{
    // A number made from a value is split by its text too: 0.5 at 1 leaves .5 on the right.
    auto halves = CalculatorOperatorHelper::splitWithOperand(
        *QVCalculatorOperatorNumberInput::create(number("0.5")), 1);
    EXPECT_EQ(halves[0], number("0"));
    EXPECT_EQ(halves[1], number("0.5"));
    auto error = CalculatorOperatorHelper::splitWithOperand(
        *QVCalculatorOperatorNumberInput::create(DecimalNumber::notANumber()), 1);
    EXPECT_TRUE(error[0].isNaN());
}
