// The evaluator of shown equations (ShownEquation.h) against cases computed by hand.
#include "tests/Support/ShownEquation.h"

#include <gtest/gtest.h>

namespace {

using ShownEquation::Settings;

// The defaults of Settings are the English notation, with "." for decimals and "," for groups.
Settings inEnglish()
{
    return {};
}

// Swaps the two separators and leaves the other signs at their defaults.
Settings inGerman()
{
    Settings settings;
    settings.notation.decimalSeparator = ",";
    settings.notation.groupingSeparator = ".";
    return settings;
}

// Groups with a narrow no-break space and uses U+2212 both as sign and as subtraction. The two are
// separate settings, so both have to be replaced or a plain hyphen would still be expected for
// one.
Settings inFrench()
{
    Settings settings;
    settings.notation.decimalSeparator = ",";
    settings.notation.groupingSeparator = "\u202f";
    settings.notation.minusSign = "\u2212";
    settings.notation.subtraction = "\u2212";
    return settings;
}

Settings inDegrees()
{
    Settings settings;
    settings.degrees = true;
    return settings;
}

struct Case {
    const char* equation;
    bool holds; // the result is the left side's value
    // Rows that leave this out are read in English notation with the default angle unit.
    Settings settings = inEnglish();
};

// Runs a table of equations, naming the row in any failure and going on to the next one after it.
void expectResults(const Case* cases, std::size_t count)
{
    for (std::size_t index = 0; index < count; ++index) {
        const Case& c = cases[index];
        SCOPED_TRACE(c.equation);
        // Checked for the wrong rows too: they must be well formed, so that what fails is the
        // value and not the shape.
        EXPECT_EQ(ShownEquation::shapeFault(c.equation, c.settings), "");
        std::string fault = ShownEquation::resultFault(c.equation, c.settings);
        if (c.holds)
            EXPECT_EQ(fault, "");
        else
            EXPECT_NE(fault, "");
    }
}

TEST(ShownEquationTests, OperatorsBindByPrecedenceAndGroupFromTheLeft)
{
    const Case cases[] = {
        { "2+3×4=14", true },
        { "2+3×4=20", false },
        { "8-3-2=3", true },
        { "8-3-2=7", false },
        { "2×3-4÷2=4", true },
        { "12÷4÷3=1", true },
        { "2xʸ3xʸ2=64", true }, // (2^3)^2, not 2^9
        { "2xʸ3xʸ2=512", false },
        { "2+3x²=11", true }, // a function binds to the operand right before it
        { "2+3x²=25", false },
        { "(2+3)×4=20", true },
        { "((1+2)×(3+4))÷7=3", true },
        { "2×(3+4)x²=98", true },
        { "5--3=8", true },
        { "-5+3=-2", true },
        { "5×-3=-15", true },
        { "5=5", true },
        { "1,234+5=1,239", true },
    };
    // Grouping from the left gives 12÷4÷3 = 3÷3 = 1, and 8-3-2 = 5-2 = 3 where grouping from the
    // right would give 7. A minus after an operator or at the start is a sign, so 5--3 is 5 + 3.
    expectResults(cases, std::size(cases));
}

TEST(ShownEquationTests, PercentagesAreReadAsTheCalculatorRewritesThem)
{
    const Case cases[] = {
        { "50+10%=55", true },
        { "50-10%=45", true },
        { "50+10%=60", false },
        { "2×3+10%=6.6", true }, // the share of everything before the "+"
        { "1+2×3+10%=7.7", true },
        { "5-3+10%=2.2", true },
        { "1+2×(3+10%)=7.6", true }, // within the bracket, of what the bracket holds
        { "50+10%×2=60", true },
        { "50+10%x²=75", true }, // 50 + 5²
        { "50+-10%=45", true },
        { "50×10%=5", true }, // not after + or -: a hundredth
        { "200×5%=10", true },
        { "5%=0.05", true },
        { "(5+3)%=0.08", true },
        { "50+(10)%=50.1", true }, // a bracket is no number right after the operator
        { "3x²%=0.09", true },
    };
    // After + or - the percentage is a share of the value so far: in 1+2×3+10% that is 7, so 0.7
    // is added. The share is worked out before a following × applies, hence 50+10%×2 = 50 + 5×2 =
    // 60. Elsewhere % divides by 100, as in 200×5% = 200×0.05.
    expectResults(cases, std::size(cases));
}

TEST(ShownEquationTests, AShownNumberStandsForWhatItsDigitsRoundFrom)
{
    const Case cases[] = {
        // 59 ÷ 7 shown in twenty digits, times 7, is 59 within the rounding.
        { "8.4285714285714285714×7=59", true },
        { "8.4285714285714285714×7=58.99999999999999999", false },
        { "1÷3=0.3333333333333333333", true },
        { "2÷3=0.6666666666666666667", true },
        { "2÷3=0.666666666666666666", false },
        // The calculator rounds each operation to 38 digits.
        { "1÷3×3-1=-1e-38", true },
        { "1-1=0.1", false },
        { "9.9999997000000030e23×7=6.9999997900000021e24", true },
        { "0.6666666666666666667×1EE25=6.666666666666666667e24", true },
        { "0.0000001234×0.0001=0.00000000001234", true },
        { "1EE-30×2=2e-30", true },
        { "1EE-30×2=3e-30", false },
    };
    // In 1÷3×3-1 the quotient is cut to 38 threes, the product is 38 nines, and subtracting 1
    // leaves -1e-38. A result must also be rounded, not cut: 2÷3 ending in 6 is refused, ending in
    // 7 accepted.
    expectResults(cases, std::size(cases));

    Settings settings;
    auto two = ShownEquation::numberRange("2", settings);
    ASSERT_TRUE(two);
    // A plain number is taken at full shown precision, however few digits are written, so "2"
    // reaches only half a unit of the last possible place to either side.
    EXPECT_EQ(two->low, mpq_class(2) - mpq_class(1, 2) / mpq_class("10000000000000000000"));
    EXPECT_EQ(two->high, mpq_class(2) + mpq_class(1, 2) / mpq_class("10000000000000000000"));
    auto zero = ShownEquation::numberRange("0", settings);
    ASSERT_TRUE(zero);
    // Zero gets no margin at all. The error cases rely on this: with a margin, 5÷(0×3) could pass
    // as an ordinary number.
    EXPECT_EQ(zero->low, 0);
    EXPECT_EQ(zero->high, 0);
    auto scientific = ShownEquation::numberRange("-1.5e-9", settings);
    ASSERT_TRUE(scientific);
    // In scientific form the written digits set the margin: the last place of 1.5 is 0.1, so the
    // range is 1.45 to 1.55. For a negative number the larger magnitude is the low end.
    EXPECT_EQ(scientific->low, mpq_class(-155, 100) / mpq_class(1000000000));
    EXPECT_EQ(scientific->high, mpq_class(-145, 100) / mpq_class(1000000000));
    // A display's number: what its last digit rounds from.
    settings.digits = 0;
    auto shown = ShownEquation::numberRange("2.5", settings);
    ASSERT_TRUE(shown);
    // With digits at 0 the margin comes from the last written digit, so 2.5 covers 2.45 to 2.55.
    EXPECT_EQ(shown->low, mpq_class(49, 20));
    EXPECT_EQ(shown->high, mpq_class(51, 20));
    EXPECT_FALSE(ShownEquation::numberRange("2+", settings));
}

TEST(ShownEquationTests, ErrorsAreWhereTheArithmeticFails)
{
    const Case cases[] = {
        { "5÷0=Error", true },
        { "5÷0=5", false },
        { "0÷5=0", true },
        { "5=Error", false },
        { "5÷(2-2)=Error", true }, // a divisor that may be 0 allows either
        // A shown 0 is exactly 0, and stays so through rounding and a function's margin.
        { "5÷(0×3)=Error", true },
        { "5÷(0×3)=7", false },
        { "5÷0√x=Error", true },
        { "5÷0√x=3", false },
        { "-5√x=Error", true },
        { "-5√x=2.2360679774997898", false },
        { "1EE200=Error", true },
        { "9EE999999=Error", true },
        { "1EE200=1e200", false },
        { "1EE100×1EE100÷1EE100=Error", true }, // the product leaves the range on the way
        { "1EE-100×1EE-100=Error", true },
        { "0EE999=0", true },
        { "-1x!=Error", true },
        { "0ln=Error", true },
        { "-8³√x=-2", true },
        { "2ʸ√x0=Error", true },
    };
    // Overflow counts where it happens: 1EE100×1EE100÷1EE100 would end at 1e100, yet its product
    // is already out of range. Too small a result is an error as well, while 0EE999 stays 0. An
    // odd root of a negative number is allowed, so -8³√x gives -2.
    expectResults(cases, std::size(cases));
}

TEST(ShownEquationTests, FunctionsComputeInDoublesAndSnapToWholeNumbers)
{
    const Case cases[] = {
        { "9√x=3", true },
        { "2√x=1.4142135623730951", true },
        { "2√x=1.5", false },
        { "510ˣ=100,000", true }, // 5 and 10ˣ
        { "-1510ˣ=0", true }, // 10^-15 lies within 10^-14 of 0
        { "1,00010ˣ=Error", true },
        { "32ˣ=8", true }, // 3 and 2ˣ
        { "51/x=0.2", true }, // 5 and 1/x
        { "5x!=120", true },
        { "5x!=121", false },
        { "0x!=1", true },
        { "0.5x!=0.886227", true }, // the gamma function, six decimals
        { "2eˣ=7.3890560989306495", true },
        { "100log₁₀=2", true },
        { "8log₂=3", true },
        { "1ln=0", true },
        { "8³√x=2", true },
        { "8ʸ√x3=2", true },
        { "-4ʸ√x2=-2", true }, // the sign goes to the root
        { "2xʸ10=1,024", true },
        { "-2xʸ3=-8", true },
        { "-2xʸ0.5=Error", true },
        { "2EE3=2,000", true },
        { "2EE3.5=6,324.555320336759", true },
        { "1.1EE2=110", true },
        { "90sin=1", true, inDegrees() },
        { "180sin=0", true, inDegrees() },
        { "30sin=0.49999999999999994", true, inDegrees() },
        { "30sin=0.6", false, inDegrees() },
        { "0cos=1", true },
        { "45tan=1", true, inDegrees() },
        { "1sin⁻¹=90", true, inDegrees() },
        { "2sin⁻¹=Error", true },
        { "0cosh=1", true },
        { "1tanh⁻¹=Error", true },
        { "2x³=8", true },
        { "4x²=16", true },
        { "3x²√x=3", true },
    };
    // Snapping applies near whole numbers only. In doubles the sine of 180 degrees is about
    // 1.2e-16 and becomes 0, and the tangent of 45 degrees becomes 1, but the sine of 30 degrees
    // keeps its 0.49999999999999994. Functions written in a row apply from left to right: 3x²√x is
    // the root of 9.
    expectResults(cases, std::size(cases));
}

TEST(ShownEquationTests, TheLocalesSeparatorsAreRead)
{
    const Case cases[] = {
        { "1.234,5+0,5=1.235", true, inGerman() },
        { "1.234,5+0,5=1.236", false, inGerman() },
        { "2,5×2=5", true, inGerman() },
        { "1\u202f234,5\u22120,5=1\u202f234", true, inFrench() },
        { "\u22122×3=\u22126", true, inFrench() },
        { "1,234.5+0.5=1,235", true },
    };
    // The same characters change meaning with the locale: the German 1.234,5+0,5 is 1234.5 + 0.5,
    // and its result "1.235" means 1235.
    expectResults(cases, std::size(cases));
    // In German "1,234" is a decimal number and "12.34" a number grouped wrongly.
    EXPECT_EQ(ShownEquation::shapeFault("1,234+1", inGerman()), "");
    // A group after a separator needs three digits, and "34" has two.
    EXPECT_NE(ShownEquation::shapeFault("12.34+1", inGerman()), "");
    EXPECT_NE(ShownEquation::shapeFault("12,34+1", inEnglish()), "");
}

TEST(ShownEquationTests, TheShapeOfAnEquationIsChecked)
{
    // Without "=" an equation may still be in progress, so open brackets, an empty pair or a
    // trailing operator are accepted. With "=" the same things are faults. Two operands side by
    // side are refused in both, as no multiplication is implied.
    const struct Shape {
        const char* equation;
        bool wellFormed;
    } shapes[] = {
        { "0", true },
        { "2×(3", true }, // open: brackets may wait
        { "(3+", true },
        { "5×()", true }, // open: an empty pair may still be filled
        { "2+", true },
        { "Error", true },
        { "(0)=0", true },
        { "5×(5)=25", true },
        { "-0x²", true },
        { "5(3", false }, // "(" right after a number
        { "(2)(3)", false },
        { "2π", false },
        { "2x²3", false },
        { "+3", false },
        { "(×3", false },
        { "3)", false },
        { "5)=5", false },
        { "×5)=25", false },
        { "12)×9=108", false },
        { "3((4))=4", false },
        { "5×()=25", false },
        { "(0=0", false },
        { "2+=4", false },
        { "x²", false },
        { "9EE999,999=Error", false }, // an exponent is never grouped
        { "2+3=5=5", false },
        { "2+3=", false },
        { "2+3=x", false },
    };
    for (const auto& shape : shapes) {
        SCOPED_TRACE(shape.equation);
        // An empty fault means well formed; the fault's text is printed when the expectation
        // fails.
        EXPECT_EQ(ShownEquation::shapeFault(shape.equation, inEnglish()).empty(), shape.wellFormed)
            << ShownEquation::shapeFault(shape.equation, inEnglish());
    }
    // A result that is not its items' value is well formed, and wrong.
    EXPECT_EQ(ShownEquation::shapeFault("23=5", inEnglish()), "");
    // The shape check passes over a wrong value, so 23=5 is caught only here.
    EXPECT_NE(ShownEquation::resultFault("23=5", inEnglish()), "");
    EXPECT_NE(ShownEquation::resultFault("2+3=2", inEnglish()), "");
}

TEST(ShownEquationTests, AnOpenEquationMayBeAskedWhetherItGivesAnError)
{
    // The trailing operator is left out and the part before it is judged, so 1÷0 already counts.
    EXPECT_TRUE(ShownEquation::mayGiveError("1÷0+", inEnglish()));
    EXPECT_TRUE(ShownEquation::mayGiveError("5+1÷0×", inEnglish()));
    EXPECT_TRUE(ShownEquation::mayGiveError("-5+-5√x", inEnglish()));
    EXPECT_FALSE(ShownEquation::mayGiveError("1÷2+", inEnglish()));
    EXPECT_FALSE(ShownEquation::mayGiveError("5÷", inEnglish())); // "=" takes 5 ÷ 5
    EXPECT_FALSE(ShownEquation::mayGiveError("5×(", inEnglish()));
    // A malformed equation answers no; it does not count as an error.
    EXPECT_FALSE(ShownEquation::mayGiveError("5(3", inEnglish()));
}

TEST(ShownEquationTests, RoundedResultsAreAllowedTheirPlaces)
{
    Settings settings;
    settings.resultPlaces = 2;
    // 2÷3 is 0.6667 at four places, which rounds to 0.67. Allowing two places does not allow
    // cutting, so 0.66 is still a fault.
    EXPECT_EQ(ShownEquation::resultFault("2÷3=0.67", settings), "");
    EXPECT_NE(ShownEquation::resultFault("2÷3=0.66", settings), "");
}

} // namespace
