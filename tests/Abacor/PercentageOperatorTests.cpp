/*
 * Tests the percentage operator in its two modes: unary, which divides a by a hundred, and binary,
 * which takes b percent of a. The mode is a flag set after creation, and the tests follow it
 * through calculation, archiving and copying. It does not take part in equality or change the
 * precedence.
 */
#include "Abacor/Operators/OperatorFactory.h"
#include "Abacor/Operators/PercentageOperator.h"
#include "Platform/Foundation/Coding/KeyedArchiver.h"
#include "Platform/Foundation/Coding/KeyedUnarchiver.h"

#include <gtest/gtest.h>

using namespace Abacor;
using Foundation::DecimalNumber;
using Foundation::KeyedArchiver;
using Foundation::KeyedUnarchiver;
using Foundation::PropertyList;

namespace {

std::shared_ptr<PercentageOperator> binaryPercentage()
{
    auto percentage = PercentageOperator::create();
    percentage->setIsBinaryOperator(true);
    return percentage;
}

// Callers check the result for null before they read the mode.
std::shared_ptr<PercentageOperator> decoded(const Foundation::Data& data)
{
    return KeyedUnarchiver::safeUnarchivedObjectOfClass<PercentageOperator>(data);
}

TEST(PercentageOperatorTests, ANewPercentageIsUnaryAndDividesByAHundred)
{
    auto fromFactory = std::dynamic_pointer_cast<PercentageOperator>(
        OperatorFactory::create()->createOperator(QVCalculatorOperatorTypePercentage));
    ASSERT_TRUE(fromFactory);
    EXPECT_FALSE(fromFactory->isBinaryOperator());
    // A null state is accepted here, and 5 / 100 comes back as 0.05.
    EXPECT_EQ(fromFactory->performWith(DecimalNumber(5), std::nullopt, nullptr), DecimalNumber("0.05"));
    // b is ignored.
    EXPECT_EQ(fromFactory->performWith(DecimalNumber(5), DecimalNumber(7), nullptr), DecimalNumber("0.05"));
    EXPECT_TRUE(fromFactory->performWith(DecimalNumber::notANumber(), std::nullopt, nullptr).isNaN());
    EXPECT_EQ(fromFactory->precedence(), QVCalculatorOperatorPrecedence::unary);
}

TEST(PercentageOperatorTests, ABinaryPercentageTakesThePercentageOfA)
{
    auto percentage = binaryPercentage();
    EXPECT_TRUE(percentage->isBinaryOperator());
    EXPECT_EQ(percentage->precedence(), QVCalculatorOperatorPrecedence::unary);
    EXPECT_EQ(percentage->performWith(DecimalNumber(200), DecimalNumber(5), nullptr), DecimalNumber(10));
    // 33 * 12.5 / 100 is exactly 4.125, so nothing is rounded when no state is given.
    EXPECT_EQ(
        percentage->performWith(DecimalNumber(33), DecimalNumber("12.5"), nullptr), DecimalNumber("4.125"));
    // Binary mode needs b; without it the result is not-a-number, with no fallback to the unary
    // division.
    EXPECT_TRUE(percentage->performWith(DecimalNumber(200), std::nullopt, nullptr).isNaN());
    EXPECT_TRUE(percentage->performWith(DecimalNumber("9e164"), DecimalNumber("1e150"), nullptr).isNaN());
}

TEST(PercentageOperatorTests, TheModeSurvivesArchivesAndCopies)
{
    // Both modes are needed: a lost flag would decode as unary and go unnoticed if only false were
    // tried.
    for (bool binary : { false, true }) {
        SCOPED_TRACE(binary);
        auto percentage = PercentageOperator::create();
        percentage->setIsBinaryOperator(binary);
        auto restored = decoded(KeyedArchiver::archivedData(percentage));
        ASSERT_TRUE(restored);
        EXPECT_EQ(restored->isBinaryOperator(), binary);
        auto copy = std::dynamic_pointer_cast<PercentageOperator>(percentage->copy());
        ASSERT_TRUE(copy);
        EXPECT_NE(copy, percentage);
        EXPECT_EQ(copy->isBinaryOperator(), binary);
    }
}

TEST(PercentageOperatorTests, AnArchiveWithoutTheModeDecodesAsUnary)
{
    // Starts from a binary percentage, so a unary result can only come from the missing key.
    PropertyList archive = KeyedArchiver::archivedPropertyList(binaryPercentage());
    // This must be a reference, so that the erase changes the archive that is serialized below.
    auto& root = *archive.dictionary()->at("$objects").array()->at(1).dictionary();
    // Erasing exactly one entry proves that the key exists under this name; otherwise the test
    // would pass without removing anything.
    ASSERT_EQ(root.erase("isBinaryOperator"), 1u);
    auto restored = decoded(Foundation::PropertyListSerialization::data(archive));
    ASSERT_TRUE(restored);
    EXPECT_FALSE(restored->isBinaryOperator());
}

TEST(PercentageOperatorTests, AnyTwoPercentagesAreEqual)
{
    auto unary = PercentageOperator::create();
    auto binary = binaryPercentage();
    EXPECT_TRUE(*unary == *binary);
    EXPECT_TRUE(*binary == *unary);
    EXPECT_FALSE(*unary == *OperatorFactory::create()->createOperator(QVCalculatorOperatorTypeDivision));
}

} // namespace
