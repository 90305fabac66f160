/*
 * Runs the calculator's operators through OperatorFactory on decimals parsed from text and
 * compares the results exactly. Basic arithmetic stays in decimals of up to 38 digits, while
 * functions such as sine, roots and logarithms go through double and are converted back, so their
 * expected texts show the rounding of a double. An operation without a usable result gives
 * not-a-number and throws nothing. Most tests are tables for runCases, which picks the engine
 * state for the angle mode; the last two call the OperatorArithmetic helpers directly.
 */
#include "Abacor/Operators/OperatorArithmetic.h"
#include "Abacor/Operators/OperatorFactory.h"
#include "Abacor/Sources/Engine/Core/Operator.h"
#include "Abacor/Sources/Engine/Core/QVAbacorState.h"

#include <cmath>
#include <gtest/gtest.h>
#include <optional>
#include <string>

using namespace Abacor;
using Foundation::DecimalNumber;

namespace {

enum class Angle { radians, degrees };

// A marker in the tables, compared as a string_view because comparing two char pointers would
// compare addresses.
constexpr const char* NaN = "NaN";

// One computation: the operator of `type` on a (and b, when given) in an angle mode; `expected` is
// the exact decimal text of the result, or "NaN".
struct ArithmeticCase {
    QVCalculatorOperatorType type;
    const char* a;
    // Null for an operator with one operand; runCases then passes std::nullopt.
    const char* b;
    Angle angle;
    const char* expected;
};

std::string describe(const ArithmeticCase& test)
{
    return std::string(QVCalculatorOperatorTypeToString(test.type)) + " a=" + test.a
        + " b=" + (test.b ? test.b : "none") + (test.angle == Angle::degrees ? " (deg)" : " (rad)");
}

// Makes a new operator for each call, so no case can depend on an operator used by an earlier one.
DecimalNumber perform(QVCalculatorOperatorType type, const DecimalNumber& a,
    const std::optional<DecimalNumber>& b, const QVAbacorState* state)
{
    auto item = OperatorFactory::create()->createOperator(type);
    auto anOperator = std::dynamic_pointer_cast<Operator>(item);
    // The factory also makes items that are not operators, for which the cast gives null. The
    // failure has to be recorded here, because the not-a-number returned would satisfy a row that
    // expects NaN.
    if (!anOperator) {
        ADD_FAILURE() << "no operator for type " << type;
        return DecimalNumber::notANumber();
    }
    return anOperator->performWith(a, b, state);
}

void runCases(std::initializer_list<ArithmeticCase> cases)
{
    // Only the second state is switched, so the rad rows rely on a new state starting in radians.
    auto radians = QVAbacorState::create();
    auto degrees = QVAbacorState::create();
    degrees->setDegModeEnabled(true);
    for (const ArithmeticCase& test : cases) {
        SCOPED_TRACE(describe(test));
        std::optional<DecimalNumber> b;
        if (test.b)
            b = DecimalNumber(std::string_view(test.b));
        DecimalNumber result = perform(test.type, DecimalNumber(std::string_view(test.a)), b,
            test.angle == Angle::degrees ? degrees.get() : radians.get());
        if (std::string_view(test.expected) == NaN) {
            EXPECT_TRUE(result.isNaN()) << result;
        } else {
            EXPECT_EQ(result, DecimalNumber(std::string_view(test.expected))) << result;
            // Both sides go through description(), so a row may be spelled in any form that parses
            // to the same number, such as 9.61e161.
            EXPECT_EQ(result.description(), DecimalNumber(std::string_view(test.expected)).description());
        }
    }
}

constexpr Angle rad = Angle::radians;
constexpr Angle deg = Angle::degrees;

TEST(OperatorArithmeticTests, ExactOperationsComputeOnDecimals)
{
    // In double, 0.1 + 0.2 would give 0.30000000000000004; the exact 0.3 shows that no double is
    // involved. The two thirds show the limit of 38 digits: 1/3 is cut after its last 3, and 2/3
    // is rounded up to end in 7.
    runCases({
        { QVCalculatorOperatorTypeAddition, "0.1", "0.2", rad, "0.3" },
        { QVCalculatorOperatorTypeSubtraction, "8", "3", rad, "5" },
        { QVCalculatorOperatorTypeMultiplication, "1.5", "-4", rad, "-6" },
        { QVCalculatorOperatorTypeDivision, "1", "3", rad, "0.33333333333333333333333333333333333333" },
        { QVCalculatorOperatorTypeDivision, "2", "3", rad, "0.66666666666666666666666666666666666667" },
        { QVCalculatorOperatorTypeSquare, "1.5", nullptr, rad, "2.25" },
        { QVCalculatorOperatorTypeCubic, "-2", nullptr, rad, "-8" },
        { QVCalculatorOperatorTypeCubic, "0.1", nullptr, rad, "0.001" },
        { QVCalculatorOperatorTypeMultiplicativeInverse, "4", nullptr, rad, "0.25" },
        { QVCalculatorOperatorTypeMultiplicativeInverse, "-8", nullptr, rad, "-0.125" },
    });
}

TEST(OperatorArithmeticTests, ArithmeticFailuresGiveNotANumber)
{
    // The range is checked on the result, not only on the operands: 9e164 is a valid decimal, but
    // twice that is not. Too small fails just like too large, so 1e-100 times 1e-100 gives
    // not-a-number and not zero. For the cube of 1e60 the first step, 1e120, still fits and the
    // second, 1e180, does not.
    runCases({
        { QVCalculatorOperatorTypeDivision, "5", "0", rad, NaN },
        { QVCalculatorOperatorTypeDivision, "0", "0", rad, NaN },
        { QVCalculatorOperatorTypeMultiplicativeInverse, "0", nullptr, rad, NaN },
        { QVCalculatorOperatorTypeAddition, "9e164", "9e164", rad, NaN },
        { QVCalculatorOperatorTypeMultiplication, "1e100", "1e100", rad, NaN },
        { QVCalculatorOperatorTypeMultiplication, "1e-100", "1e-100", rad, NaN },
        { QVCalculatorOperatorTypeSquare, "1e100", nullptr, rad, NaN },
        // The square fits, the cube does not.
        { QVCalculatorOperatorTypeCubic, "1e60", nullptr, rad, NaN },
    });
}

TEST(OperatorArithmeticTests, TrigonometryInDegreesSnapsToWholeNumbers)
{
    // The argument is converted to radians in double, where pi is inexact: the sine of 180 degrees
    // comes out near 1.2e-16 and the snap makes it 0. The sine of 30 degrees misses 0.5 by a
    // similar amount but stays as it is, because 0.5 is not whole. An arc function converts its
    // result afterwards, which is why the arc sine of 0.5 keeps its trailing 4.
    runCases({
        { QVCalculatorOperatorTypeSin, "90", nullptr, deg, "1" },
        { QVCalculatorOperatorTypeSin, "180", nullptr, deg, "0" },
        { QVCalculatorOperatorTypeCos, "0", nullptr, deg, "1" },
        { QVCalculatorOperatorTypeCos, "180", nullptr, deg, "-1" },
        { QVCalculatorOperatorTypeTan, "45", nullptr, deg, "1" },
        { QVCalculatorOperatorTypeTan, "180", nullptr, deg, "0" },
        // Not snapped: the double tangent of the converted argument, a large finite number.
        { QVCalculatorOperatorTypeTan, "90", nullptr, deg, "16331239353195370" },
        // Only whole numbers are snapped to.
        { QVCalculatorOperatorTypeSin, "30", nullptr, deg, "0.49999999999999994" },
        { QVCalculatorOperatorTypeCos, "60", nullptr, deg, "0.5000000000000001" },
        // The conversion to degrees is not snapped.
        { QVCalculatorOperatorTypeArcSin, "0.5", nullptr, deg, "30.000000000000004" },
        { QVCalculatorOperatorTypeArcSin, "1", nullptr, deg, "90" },
        { QVCalculatorOperatorTypeArcCos, "1", nullptr, deg, "0" },
        { QVCalculatorOperatorTypeArcTan, "1", nullptr, deg, "45" },
        { QVCalculatorOperatorTypeArcSin, "2", nullptr, deg, NaN },
    });
}

TEST(OperatorArithmeticTests, TrigonometryInRadians)
{
    // The arc sine of 1 is half of pi, which is not near a whole number and keeps the digits of
    // the double. An argument outside -1 to 1 has no arc cosine and gives not-a-number.
    runCases({
        { QVCalculatorOperatorTypeSin, "0", nullptr, rad, "0" },
        { QVCalculatorOperatorTypeCos, "0", nullptr, rad, "1" },
        { QVCalculatorOperatorTypeArcSin, "1", nullptr, rad, "1.5707963267948966" },
        { QVCalculatorOperatorTypeArcSin, "0.5", nullptr, rad, "0.5235987755982989" },
        { QVCalculatorOperatorTypeArcCos, "-2", nullptr, rad, NaN },
    });
}

TEST(OperatorArithmeticTests, TheTangentOf180DegreesIsAPlainZero)
{
    auto degrees = QVAbacorState::create();
    degrees->setDegModeEnabled(true);
    // The tangent of the double nearest pi is a tiny negative number, and rounding that to a whole
    // number can leave -0.0. The sign and the text are therefore checked as well as the value, so
    // that no "-0" can reach the display.
    DecimalNumber result
        = perform(QVCalculatorOperatorTypeTan, DecimalNumber("180"), std::nullopt, degrees.get());
    EXPECT_TRUE(result.isZero());
    EXPECT_FALSE(result.isSignMinus());
    EXPECT_EQ(result.description(), "0");
}

TEST(OperatorArithmeticTests, NoEngineStateReadsAsRadians)
{
    // The arc sine of 1 tells the modes apart clearly: 1.57 in radians against 90 in degrees.
    EXPECT_EQ(perform(QVCalculatorOperatorTypeArcSin, DecimalNumber("1"), std::nullopt, nullptr),
        DecimalNumber("1.5707963267948966"));
}

TEST(OperatorArithmeticTests, HyperbolicFunctionsIgnoreTheAngleMode)
{
    // The same expectations run in both modes, so an operator that read the mode would fail in one
    // of them. The arc functions give not-a-number outside their domains: the arc hyperbolic
    // cosine starts at 1, and the arc hyperbolic tangent is infinite at 1.
    for (Angle angle : { rad, deg }) {
        runCases({
            { QVCalculatorOperatorTypeHyperbolicSin, "1", nullptr, angle, "1.1752011936438014" },
            { QVCalculatorOperatorTypeHyperbolicCos, "0", nullptr, angle, "1" },
            { QVCalculatorOperatorTypeHyperbolicTan, "1", nullptr, angle, "0.7615941559557649" },
            { QVCalculatorOperatorTypeArcHyperbolicSin, "0", nullptr, angle, "0" },
            { QVCalculatorOperatorTypeArcHyperbolicCos, "1", nullptr, angle, "0" },
            { QVCalculatorOperatorTypeArcHyperbolicCos, "0.5", nullptr, angle, NaN },
            { QVCalculatorOperatorTypeArcHyperbolicTan, "0.5", nullptr, angle, "0.5493061443340548" },
            { QVCalculatorOperatorTypeArcHyperbolicTan, "1", nullptr, angle, NaN },
        });
    }
}

TEST(OperatorArithmeticTests, RootsCarryTheSignOfTheRadicand)
{
    // pow() of a negative base with a fractional exponent is NaN, so the cubic and nth roots of a
    // negative number can be found only from its magnitude, with the sign put back: -32 and 5 give
    // -2. The nth root does this for an even degree too, so -4 and 2 give -2, whereas the square
    // root operator gives not-a-number for -4. Degree 0 has no root.
    runCases({
        { QVCalculatorOperatorTypeSquareRoot, "9", nullptr, rad, "3" },
        { QVCalculatorOperatorTypeSquareRoot, "2", nullptr, rad, "1.4142135623730951" },
        { QVCalculatorOperatorTypeSquareRoot, "-4", nullptr, rad, NaN },
        { QVCalculatorOperatorTypeCubicRoot, "8", nullptr, rad, "2" },
        { QVCalculatorOperatorTypeCubicRoot, "-8", nullptr, rad, "-2" },
        // pow(64, 1/3) and pow(1000, 1/3) are a few ulps off; the snap rescues them.
        { QVCalculatorOperatorTypeCubicRoot, "64", nullptr, rad, "4" },
        { QVCalculatorOperatorTypeCubicRoot, "-1000", nullptr, rad, "-10" },
        { QVCalculatorOperatorTypeCubicRoot, "0", nullptr, rad, "0" },
        // Decimal from text: 17 significant digits.
        { QVCalculatorOperatorTypeCubicRoot, "2", nullptr, rad, "1.2599210498948732" },
        { QVCalculatorOperatorTypeNthRoot, "4", "2", rad, "2" },
        { QVCalculatorOperatorTypeNthRoot, "-4", "2", rad, "-2" },
        { QVCalculatorOperatorTypeNthRoot, "27", "3", rad, "3" },
        { QVCalculatorOperatorTypeNthRoot, "-32", "5", rad, "-2" },
        { QVCalculatorOperatorTypeNthRoot, "2", "0", rad, NaN },
    });
}

TEST(OperatorArithmeticTests, PowersAndLogarithms)
{
    // Failures in double end as not-a-number in the decimal: 10 to the 400 overflows to infinity,
    // the logarithm of 0 is minus infinity, and -8 to the 0.5 is not real. The rows with 17
    // digits, such as 0.69314718055994529, fix the way back to a decimal as well as the function,
    // since a shorter text of the same double would be a different decimal.
    runCases({
        { QVCalculatorOperatorTypeNthExponent, "2", "10", rad, "1024" },
        { QVCalculatorOperatorTypeNthExponent, "2", "-1", rad, "0.5" },
        { QVCalculatorOperatorTypeNthExponent, "-8", "0.5", rad, NaN },
        { QVCalculatorOperatorTypeNthExponent, "10", "400", rad, NaN },
        // pow(10, x), not glibc's exp10 (which gives 1000.0000000000001 and 0.099999999999999992 here);
        // 0.1 is then written with 17 digits.
        { QVCalculatorOperatorTypePowerOfTen, "3", nullptr, rad, "1000" },
        { QVCalculatorOperatorTypePowerOfTen, "-1", nullptr, rad, "0.10000000000000001" },
        { QVCalculatorOperatorTypePowerOfTen, "0", nullptr, rad, "1" },
        { QVCalculatorOperatorTypePowerOfTwo, "10", nullptr, rad, "1024" },
        { QVCalculatorOperatorTypePowerOfTwo, "-1", nullptr, rad, "0.5" },
        // The constant 2.718281828459045 to the power, written with 17 digits.
        { QVCalculatorOperatorTypePowerOfE, "1", nullptr, rad, "2.7182818284590451" },
        { QVCalculatorOperatorTypePowerOfE, "0", nullptr, rad, "1" },
        { QVCalculatorOperatorTypeCommonLogarithm, "100", nullptr, rad, "2" },
        { QVCalculatorOperatorTypeCommonLogarithm, "0.001", nullptr, rad, "-3" },
        { QVCalculatorOperatorTypeNaturalLogarithm, "1", nullptr, rad, "0" },
        { QVCalculatorOperatorTypeNaturalLogarithm, "2", nullptr, rad, "0.69314718055994529" },
        { QVCalculatorOperatorTypeNaturalLogarithm, "0", nullptr, rad, NaN },
        { QVCalculatorOperatorTypeNaturalLogarithm, "-1", nullptr, rad, NaN },
        { QVCalculatorOperatorTypeBinaryLogarithm, "8", nullptr, rad, "3" },
    });
}

TEST(OperatorArithmeticTests, TheEngineeringExponentShiftsWholeExponentsExactly)
{
    // A whole exponent moves the decimal point without using double: 1.1 and 2 give exactly 110,
    // where 1.1 * 100 in double is 110.00000000000001. A shift out of range gives not-a-number in
    // either direction, also for 1 and -200, which is not flushed to zero. Zero stays zero however
    // large the exponent is.
    runCases({
        { QVCalculatorOperatorTypeEngineeringExponent, "2", "3", rad, "2000" },
        { QVCalculatorOperatorTypeEngineeringExponent, "1.1", "2", rad, "110" },
        { QVCalculatorOperatorTypeEngineeringExponent, "1.1", "-1", rad, "0.11" },
        { QVCalculatorOperatorTypeEngineeringExponent, "-7.25", "0", rad, "-7.25" },
        { QVCalculatorOperatorTypeEngineeringExponent, "1", "200", rad, NaN },
        { QVCalculatorOperatorTypeEngineeringExponent, "1", "-200", rad, NaN },
        { QVCalculatorOperatorTypeEngineeringExponent, "5", "100000", rad, NaN },
        { QVCalculatorOperatorTypeEngineeringExponent, "0", "100000", rad, "0" },
        // A fractional exponent keeps the double path.
        { QVCalculatorOperatorTypeEngineeringExponent, "2", "0.5", rad, "6.324555320336759" },
    });
}

TEST(OperatorArithmeticTests, Factorial)
{
    // Whole arguments are multiplied out in decimals, so 20! is exact in all its 19 digits. The
    // rows for 102 and 103 mark the edge between a number and not-a-number. For other arguments x!
    // is gamma(x + 1), so 0.5 gives gamma(1.5) = 0.886227. Negative arguments are refused even
    // where gamma has a value, as for -0.5.
    runCases({
        { QVCalculatorOperatorTypeFactorial, "0", nullptr, rad, "1" },
        { QVCalculatorOperatorTypeFactorial, "1", nullptr, rad, "1" },
        { QVCalculatorOperatorTypeFactorial, "5", nullptr, rad, "120" },
        { QVCalculatorOperatorTypeFactorial, "20", nullptr, rad, "2432902008176640000" },
        // The product of 102 down to 1, rounded to 38 digits at each step.
        { QVCalculatorOperatorTypeFactorial, "102", nullptr, rad,
            "9.6144667150351266092686555869725954868e161" },
        { QVCalculatorOperatorTypeFactorial, "103", nullptr, rad, NaN },
        { QVCalculatorOperatorTypeFactorial, "-1", nullptr, rad, NaN },
        { QVCalculatorOperatorTypeFactorial, "-0.5", nullptr, rad, NaN },
        // Not whole: the gamma function, six decimals.
        { QVCalculatorOperatorTypeFactorial, "0.5", nullptr, rad, "0.886227" },
        { QVCalculatorOperatorTypeFactorial, "3.5", nullptr, rad, "11.631728" },
    });
}

TEST(OperatorArithmeticTests, BinaryOperatorsWithoutASecondOperandGiveNotANumber)
{
    auto factory = OperatorFactory::create();
    int binaryOperators = 0;
    // Walks the enum by adding one, which needs the types from ParenthesesOpen to Factorial to be
    // consecutive. A type placed outside that range is not tested here or in the next test.
    for (QVCalculatorOperatorType type = QVCalculatorOperatorTypeParenthesesOpen;
         type <= QVCalculatorOperatorTypeFactorial; type = QVCalculatorOperatorType(type + 1)) {
        auto anOperator = std::dynamic_pointer_cast<Operator>(factory->createOperator(type));
        if (!anOperator || !anOperator->isBinaryOperator())
            continue;
        SCOPED_TRACE(QVCalculatorOperatorTypeToString(type));
        ++binaryOperators;
        EXPECT_TRUE(anOperator->performWith(DecimalNumber(2), std::nullopt, nullptr).isNaN());
    }
    // Guards the loop itself: if the casts failed or no operator reported itself as binary, the
    // loop would check nothing and still pass. A new binary operator in the range changes this
    // count.
    EXPECT_EQ(binaryOperators, 7);
}

TEST(OperatorArithmeticTests, NotANumberOperandsGiveNotANumber)
{
    auto factory = OperatorFactory::create();
    auto degrees = QVAbacorState::create();
    degrees->setDegModeEnabled(true);
    for (QVCalculatorOperatorType type = QVCalculatorOperatorTypeParenthesesOpen;
         type <= QVCalculatorOperatorTypeFactorial; type = QVCalculatorOperatorType(type + 1)) {
        auto anOperator = std::dynamic_pointer_cast<Operator>(factory->createOperator(type));
        if (!anOperator)
            continue;
        SCOPED_TRACE(QVCalculatorOperatorTypeToString(type));
        // Runs each operator without a state, which means radians, and with the degrees state, so
        // both angle paths see the operand. The casts give the list a single element type, without
        // which it could not be deduced.
        for (const QVAbacorState* state : { static_cast<const QVAbacorState*>(nullptr),
                 static_cast<const QVAbacorState*>(degrees.get()) }) {
            // The second operand is a real number, so a binary operator cannot give not-a-number
            // merely because that operand is missing.
            EXPECT_TRUE(
                anOperator->performWith(DecimalNumber::notANumber(), DecimalNumber(2), state).isNaN());
            // An operator with one operand has no use for the second: the square of 2 is 4
            // whatever stands there.
            if (anOperator->isBinaryOperator()) {
                EXPECT_TRUE(
                    anOperator->performWith(DecimalNumber(2), DecimalNumber::notANumber(), state).isNaN());
            }
        }
    }
}

TEST(OperatorArithmeticTests, SnapMovesOnlyNearWholeResults)
{
    using OperatorArithmetic::snapped;
    // The first two values are within about 1e-15 of a whole number and move, while 1.00000000001
    // is 1e-11 away and stays. The tolerance must lie between those distances: wide enough for a
    // few rounding errors, narrow enough to leave real results alone.
    EXPECT_EQ(snapped(0.9999999999999999), 1.0);
    EXPECT_EQ(snapped(2.000000000000001), 2.0);
    EXPECT_EQ(snapped(0.49999999999999994), 0.49999999999999994);
    EXPECT_EQ(snapped(1.00000000001), 1.00000000001);
    // NaN is not equal to itself, so EXPECT_EQ could not check this one.
    EXPECT_TRUE(std::isnan(snapped(NAN)));
    EXPECT_EQ(snapped(INFINITY), INFINITY);
}

TEST(OperatorArithmeticTests, TheTwoWaysBackToADecimal)
{
    using namespace OperatorArithmetic;
    // Being volatile, the value is read at run time, so the conversions cannot be worked out by
    // the compiler.
    volatile double tenth = 0.1;
    // Both calls get the same double. This one yields the short decimal 0.1, the other all 17
    // significant digits, so swapping them in an operator changes its exact result.
    EXPECT_EQ(decimalFromDouble(tenth), DecimalNumber("0.1"));
    EXPECT_EQ(decimalFromText(tenth), DecimalNumber("0.10000000000000001"));
    EXPECT_EQ(decimalFromDouble(-0.0).description(), "0");
    EXPECT_EQ(decimalFromText(-0.0).description(), "0");
    // 1e300 and 1e-300 are ordinary doubles but lie outside the decimal range, and the small one
    // must not turn into zero. NAN and INFINITY are float constants, so the casts give the list
    // one type.
    for (double value : { double(NAN), double(INFINITY), -double(INFINITY), 1e300, 1e-300 }) {
        SCOPED_TRACE(value);
        EXPECT_TRUE(decimalFromDouble(value).isNaN());
        EXPECT_TRUE(decimalFromText(value).isNaN());
    }
    EXPECT_TRUE(decimalFromFixedText(INFINITY).isNaN());
    // Every integer digit is spelled out, then rounded to 38 digits.
    EXPECT_EQ(decimalFromFixedText(1e150), DecimalNumber("9.9999999999999998083559617243737459057e149"));
}

} // namespace
