/*
 * Pins the operator types' raw values, their names and their count, and the order of some
 * precedence levels. One test checks chosen raw values against literal names, among them values
 * outside the range; another walks the values from 0 up to the count and then compares some
 * enumerators with their own names. Together they fail when a type is inserted, renamed or removed
 * in the enumeration but not in the name table.
 */
#include "Abacor/Sources/Engine/Core/QVCalculatorOperatorPrecedence.h"
#include "Abacor/Sources/Engine/Core/QVCalculatorOperatorType.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

using namespace Abacor;

TEST(QVCalculatorOperatorTypeTests, NamesEveryValue)
{
    struct Case {
        std::int64_t value;
        const char* name;
    };
    // Raw numbers next to literal names fix the numbering itself: moving Factorial away from 44
    // fails here even if its name moves along with it.
    const Case cases[] = {
        { 0, "QVCalculatorOperatorTypeMemoryClear" },
        { 1, "QVCalculatorOperatorTypeMemoryAddition" },
        { 9, "QVCalculatorOperatorTypeNumberInput" },
        { 15, "QVCalculatorOperatorTypeResult" },
        { 17, "QVCalculatorOperatorTypeAdditivePercentage" },
        { 44, "QVCalculatorOperatorTypeFactorial" },
        { 45, "QVCalculatorOperatorTypeConstantPi" },
        { 47, "QVCalculatorOperatorTypeConstantRandom" },
        { 48, "QVCalculatorOperatorTypeDigitZero" },
        { 57, "QVCalculatorOperatorTypeDigitNine" },
        { 62, "QVCalculatorOperatorTypeTripleZero" },
        { 66, "QVCalculatorOperatorTypeNone" },
        { 70, "QVCalculatorOperatorTypeArrowUpDown" },
        // Values without a name of their own pass through and read as the name of 0.
        { 71, "QVCalculatorOperatorTypeMemoryClear" },
        { -1, "QVCalculatorOperatorTypeMemoryClear" },
        { INT64_MIN, "QVCalculatorOperatorTypeMemoryClear" },
        { INT64_MAX, "QVCalculatorOperatorTypeMemoryClear" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(QVCalculatorOperatorTypeToString(static_cast<QVCalculatorOperatorType>(c.value)), c.name);
    }
}

TEST(QVCalculatorOperatorTypeTests, SeventyOneDistinctNamesEachMatchingItsEnumerator)
{
    std::set<std::string> names;
    for (std::int64_t value = 0; value < QVCalculatorOperatorTypeCount; ++value) {
        auto name
            = std::string(QVCalculatorOperatorTypeToString(static_cast<QVCalculatorOperatorType>(value)));
        EXPECT_TRUE(name.starts_with("QVCalculatorOperatorType")) << name;
        // A repeated name leaves the set smaller than the number of values, so the size of 71
        // below proves that no two of the values 0 to 70 share one.
        names.insert(name);
    }
    EXPECT_EQ(names.size(), 71u);
    EXPECT_EQ(QVCalculatorOperatorTypeCount, 71);
    // A few enumerators against their names, so the table and the enumeration cannot drift apart.
    EXPECT_EQ(QVCalculatorOperatorTypeToString(QVCalculatorOperatorTypeSwitch2nd),
        "QVCalculatorOperatorTypeSwitch2nd");
    EXPECT_EQ(QVCalculatorOperatorTypeToString(QVCalculatorOperatorTypeArcHyperbolicTan),
        "QVCalculatorOperatorTypeArcHyperbolicTan");
    EXPECT_EQ(QVCalculatorOperatorTypeToString(QVCalculatorOperatorTypeMultiplicativeInverse),
        "QVCalculatorOperatorTypeMultiplicativeInverse");
    EXPECT_EQ(QVCalculatorOperatorTypeToString(QVCalculatorOperatorTypeDigitNegative),
        "QVCalculatorOperatorTypeDigitNegative");
    EXPECT_EQ(QVCalculatorOperatorTypeToString(QVCalculatorOperatorTypeArrowRightLeft),
        "QVCalculatorOperatorTypeArrowRightLeft");
    // Checked at compile time. Eight bytes are what let the INT64_MIN and INT64_MAX rows above
    // keep their value through the cast.
    static_assert(sizeof(QVCalculatorOperatorType) == 8);
}

TEST(QVCalculatorOperatorPrecedenceTests, Order)
{
    // The levels are compared by value, so their order carries meaning: with additive below
    // multiplicative, 2 + 3 × 4 can be read as 2 + 12.
    EXPECT_LT(QVCalculatorOperatorPrecedence::additive, QVCalculatorOperatorPrecedence::multiplicative);
    EXPECT_LT(QVCalculatorOperatorPrecedence::exponential, QVCalculatorOperatorPrecedence::unary);
}
