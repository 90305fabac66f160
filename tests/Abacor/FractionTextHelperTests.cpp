/*
 * Checks how operands and whole equations are written as plain text, with fractions built from
 * superscript and subscript digits around a fraction slash. Digits are tested first, then single
 * operands from a table, then equations with and without a result. The expected texts use code
 * points where the characters would be hard to tell apart.
 */
#include "FractionAbacor/Text/FractionTextHelper.h"
#include "FractionEquationTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace FractionTesting;
using Abacor::FractionTextHelper;

TEST(FractionTextHelperTest, SuperscriptAndSubscriptDigits)
{
    FractionTextHelper helper;
    EXPECT_EQ(helper.numeratorValue(dec("1234567890")), "¹²³⁴⁵⁶⁷⁸⁹⁰");
    // The same number again, by code point: superscript 1, 2 and 3 lie apart from 0 and 4 to 9, so
    // a numerator digit can't be found by adding to one base character. The subscripts do run on
    // without a gap.
    EXPECT_EQ(helper.numeratorValue(dec("1234567890")),
        "\u00B9\u00B2\u00B3\u2074\u2075\u2076\u2077\u2078\u2079\u2070");
    EXPECT_EQ(helper.denominatorValue(dec("1234567890")),
        "\u2081\u2082\u2083\u2084\u2085\u2086\u2087\u2088\u2089\u2080");
    // Only digits are kept.
    EXPECT_EQ(helper.numeratorValue(dec("1.5")), "\u00B9\u2075");
    EXPECT_EQ(helper.denominatorValue(dec("-12")), "\u2081\u2082");
    EXPECT_EQ(helper.numeratorValue(Foundation::DecimalNumber::notANumber()), "");
}

TEST(FractionTextHelperTest, OperandTexts)
{
    struct Case {
        const char* name;
        std::shared_ptr<Abacor::FractionEquationItem> operand;
        const char* text;
    };
    // A missing numerator or denominator shows as "-" when the other one is there, so a negative
    // operand with just a denominator starts with two dashes, sign first. Zero loses its sign, yet
    // a sign with no parts at all stays visible as "-". The decimal numerator 1.5 reads as 15
    // because its point is dropped.
    const Case cases[] = {
        { "mixed", item("(1|1|2)"), "1 \u00B9\u2044\u2082" },
        { "negative mixed", item("-(1|1|2)"), "-1 \u00B9\u2044\u2082" },
        { "negative fraction", item("-(|3|4)"), "-\u00B3\u2044\u2084" },
        { "whole number", item("(12||)"), "12" },
        { "negative whole number", item("-(12||)"), "-12" },
        { "negative zero", item("-(0||)"), "0" },
        { "no parts", item("(||)"), "0" },
        { "only the sign", item("-(||)"), "-" },
        { "numerator only", item("(|3|)"), "\u00B3\u2044-" },
        { "denominator only", item("(2||5)"), "2 -\u2044\u2085" },
        { "two-digit numerator", item("(|12|25)"), "\u00B9\u00B2\u2044\u2082\u2085" },
        { "decimal numerator", item("(|1.5|2)"), "\u00B9\u2075\u2044\u2082" },
        { "mutable with leading zeros", item("[1|007|8]"), "1 \u2077\u2044\u2088" },
        { "mutable negative", item("-[||4]"), "--\u2044\u2084" },
    };
    FractionTextHelper helper;
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // The cast to a reference throws if a row's text yields something other than an operand,
        // so a wrong row fails instead of being skipped.
        auto& operand = dynamic_cast<const Abacor::FractionOperandType&>(*test.operand);
        EXPECT_EQ(helper.text(operand), test.text);
        EXPECT_EQ(helper.dragText(operand), test.text);
    }
    EXPECT_EQ(helper.text(Abacor::FractionOperand::notANumber()), "NaN");
    // A numerator that is not a number has no digits to write, so nothing stands before the slash;
    // the "-" is kept for a numerator that is absent.
    EXPECT_EQ(helper.text(operand("1", "NaN", "2")), "1 \u2044\u2082");
}

TEST(FractionTextHelperTest, EquationTexts)
{
    FractionTextHelper helper;
    EXPECT_EQ(helper.text(*equation("1 + 2")), "1 + 2");
    EXPECT_EQ(helper.text(*equation("1 E + 2")), "1 + 2");
    EXPECT_EQ(helper.text(*equation("(|1|2) \u2212 (1|1|4) × -3 ÷ 2")),
        "\u00B9\u2044\u2082 \u2212 1 \u00B9\u2044\u2084 × -3 ÷ 2");
    EXPECT_EQ(helper.text(*equation("")), "");
    // The space after an operator is written even when no operand follows.
    EXPECT_EQ(helper.text(*equation("1 +")), "1 + ");

    // The copied text and the dragged text both append " = " and the result, which is passed
    // separately because the equation does not contain it.
    EXPECT_EQ(helper.copyCompleteText(*equation("1 + 1"), operand("2", none, none)), "1 + 1 = 2");
    EXPECT_EQ(helper.dragText(*equation("(|1|2) + (|1|4)"), operand(none, "3", "4")),
        "\u00B9\u2044\u2082 + \u00B9\u2044\u2084 = \u00B3\u2044\u2084");
}

} // namespace
