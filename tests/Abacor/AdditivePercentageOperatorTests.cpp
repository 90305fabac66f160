/*
 * Checks an operator that carries the finished amount of a percentage of a source operand,
 * together with the percentage and the plus or minus it belongs to. A helper builds it with 10 %
 * of a given source, and the tests read it directly, copy it, or send it through the keyed
 * archiver and back. Some archive tests edit the property list between writing and reading, to
 * show that a damaged archive yields nil and not a half-filled operator.
 */
#include "Abacor/Operators/AdditionOperator.h"
#include "Abacor/Operators/AdditivePercentageOperator.h"
#include "Abacor/Operators/SubtractionOperator.h"
#include "Platform/Foundation/Coding/ArchiveValue.h"
#include "Platform/Foundation/Coding/KeyedArchiver.h"
#include "Platform/Foundation/Coding/KeyedUnarchiver.h"
#include "tests/Abacor/TestOperand.h"

#include <gtest/gtest.h>

using namespace Abacor;
using AbacorTesting::TestOperand;
using Foundation::ArchiveValue;
using Foundation::DecimalNumber;
using Foundation::KeyedArchiver;
using Foundation::KeyedUnarchiver;
using Foundation::PropertyList;

namespace {

// The arguments go in as percentage, additive operator, source. With a source of 50 the amount is
// 10 * 50 / 100 = 5.
std::shared_ptr<AdditivePercentageOperator> tenPercentOf(
    DecimalNumber source, std::shared_ptr<Operator> additive)
{
    return AdditivePercentageOperator::create(
        TestOperand::create(DecimalNumber(10)), std::move(additive), TestOperand::create(source));
}

TEST(AdditivePercentageOperatorTests, CarriesTheFinishedAmount)
{
    auto plus = AdditionOperator::create();
    auto percentage = tenPercentOf(DecimalNumber(50), plus);
    EXPECT_EQ(percentage->percentageValue(), DecimalNumber(10));
    EXPECT_EQ(percentage->value(), DecimalNumber(5));
    // This compares pointers: the operator holds the very object passed in.
    EXPECT_EQ(percentage->additiveOperator(), plus);
    // Whatever it is given.
    EXPECT_EQ(percentage->performWith(DecimalNumber(10), std::nullopt, nullptr), DecimalNumber(5));
    // Not-a-number as the first argument does not spread, and the 3 is ignored too: the amount is
    // still 5.
    EXPECT_EQ(
        percentage->performWith(DecimalNumber::notANumber(), DecimalNumber(3), nullptr), DecimalNumber(5));

    // It counts as unary, which fits the call above that passes no second operand.
    EXPECT_EQ(percentage->operatorType(), QVCalculatorOperatorTypeAdditivePercentage);
    EXPECT_FALSE(percentage->isBinaryOperator());
    EXPECT_TRUE(percentage->isRepeatable());
    EXPECT_FALSE(percentage->stopFormulaSolvingAfterPerforming());
    EXPECT_EQ(percentage->precedence(), QVCalculatorOperatorPrecedence::unary);
}

TEST(AdditivePercentageOperatorTests, ANotANumberSourceOrPercentageGivesANotANumberValue)
{
    // One bad input is enough: here the source is not a number, below it is the percentage.
    EXPECT_TRUE(tenPercentOf(DecimalNumber::notANumber(), SubtractionOperator::create())->value().isNaN());
    auto percentage = AdditivePercentageOperator::create(TestOperand::create(DecimalNumber::notANumber()),
        AdditionOperator::create(), TestOperand::create(DecimalNumber(50)));
    EXPECT_TRUE(percentage->value().isNaN());
    // An overflowing product is trapped.
    auto huge = AdditivePercentageOperator::create(TestOperand::create(DecimalNumber("1e150")),
        AdditionOperator::create(), TestOperand::create(DecimalNumber("1e150")));
    // 1e150 fits in a decimal number but the product 1e300 does not. The overflow shows as a
    // not-a-number value, and creating the operator still succeeds.
    EXPECT_TRUE(huge->value().isNaN());
}

TEST(AdditivePercentageOperatorTests, EqualsOnlyItselfAndCopiesShareTheAdditiveOperator)
{
    auto percentage = tenPercentOf(DecimalNumber(50), AdditionOperator::create());
    auto copy = std::dynamic_pointer_cast<AdditivePercentageOperator>(percentage->copy());
    ASSERT_TRUE(copy);
    EXPECT_TRUE(*percentage == *percentage);
    // Equality is identity: the copy agrees in the three fields read below and is still unequal,
    // from either side.
    EXPECT_FALSE(*percentage == *copy);
    EXPECT_FALSE(*copy == *percentage);
    EXPECT_EQ(copy->value(), percentage->value());
    EXPECT_EQ(copy->percentageValue(), percentage->percentageValue());
    // The pointers are equal, so the copy refers to the same additive operator and has no
    // duplicate of it.
    EXPECT_EQ(copy->additiveOperator(), percentage->additiveOperator());
}

TEST(AdditivePercentageOperatorTests, ArchivesItsThreeFields)
{
    auto minus = SubtractionOperator::create();
    auto percentage = tenPercentOf(DecimalNumber("2.5"), minus);
    auto restored = KeyedUnarchiver::safeUnarchivedObjectOfClass<AdditivePercentageOperator>(
        KeyedArchiver::archivedData(percentage));
    ASSERT_TRUE(restored);
    // 10 % of 2.5 is 0.25. It stays positive although the additive operator is a minus: the amount
    // takes no sign from it.
    EXPECT_EQ(restored->value(), DecimalNumber("0.25"));
    EXPECT_EQ(restored->percentageValue(), DecimalNumber(10));
    ASSERT_TRUE(restored->additiveOperator());
    // Unarchiving makes a new operator object, so the type is compared here and not the pointer.
    EXPECT_EQ(restored->additiveOperator()->operatorType(), QVCalculatorOperatorTypeSubtraction);

    // A failed percentage keeps its not-a-number value.
    auto failed = tenPercentOf(DecimalNumber::notANumber(), minus);
    auto restoredFailed = KeyedUnarchiver::safeUnarchivedObjectOfClass<AdditivePercentageOperator>(
        KeyedArchiver::archivedData(failed));
    ASSERT_TRUE(restoredFailed);
    EXPECT_TRUE(restoredFailed->value().isNaN());
}

// The archive of a 10 % of 50 after "+", changed by `edit` on the operator's own keys.
Foundation::Data editedArchive(const std::function<void(PropertyList::Dictionary&)>& edit)
{
    PropertyList archive
        = KeyedArchiver::archivedPropertyList(tenPercentOf(DecimalNumber(50), AdditionOperator::create()));
    // Entry 0 of $objects is the archive's null marker and entry 1 is the root object, here the
    // percentage operator. Its fields refer to other entries. The edit changes archive in place,
    // before it is serialised.
    edit(*archive.dictionary()->at("$objects").array()->at(1).dictionary());
    return Foundation::PropertyListSerialization::data(archive);
}

TEST(AdditivePercentageOperatorTests, AnIncompleteOrWrongArchiveGivesNoObject)
{
    for (const char* key : { "value", "percentageValue", "additiveOperator" }) {
        SCOPED_TRACE(key);
        // ASSERT_EQ needs a function that returns void, as this lambda does. An erase count of 1
        // proves the key was there, so the nil below comes from its absence.
        auto data
            = editedArchive([&](PropertyList::Dictionary& fields) { ASSERT_EQ(fields.erase(key), 1u); });
        EXPECT_TRUE(KeyedUnarchiver::safeUnarchiveObject(data).isNil());
    }
    // The percentage value's reference put where the operator belongs, and the other way round.
    auto swapped = editedArchive([](PropertyList::Dictionary& fields) {
        // Both references still lead to existing objects, so it is their class that has to be
        // found wrong.
        std::swap(fields.at("additiveOperator"), fields.at("percentageValue"));
    });
    EXPECT_TRUE(KeyedUnarchiver::safeUnarchiveObject(swapped).isNil());
    auto operatorAsValue = editedArchive(
        [](PropertyList::Dictionary& fields) { fields.at("value") = fields.at("additiveOperator"); });
    // One field of the wrong class is enough for nil, even with the other two intact.
    EXPECT_TRUE(KeyedUnarchiver::safeUnarchiveObject(operatorAsValue).isNil());
}

TEST(AdditivePercentageOperatorTests, AnOperatorStoredBesideItComesBackAsOneObject)
{
    auto plus = AdditionOperator::create();
    auto percentage = tenPercentOf(DecimalNumber(50), plus);
    // The same plus is reached twice: as the first item and through the percentage.
    ArchiveValue::Array items { ArchiveValue(plus), ArchiveValue(percentage) };
    ArchiveValue restored
        = KeyedUnarchiver::safeUnarchiveObject(KeyedArchiver::archivedData(ArchiveValue(items)));
    ASSERT_TRUE(restored.array());
    ASSERT_EQ(restored.array()->size(), 2u);
    auto restoredPlus = restored.array()->at(0).objectOfClass<Operator>();
    auto restoredPercentage = restored.array()->at(1).objectOfClass<AdditivePercentageOperator>();
    ASSERT_TRUE(restoredPlus && restoredPercentage);
    // The archive stores the plus once and refers to it twice, so both ways must lead to one
    // object. Two separate addition operators would fail here.
    EXPECT_EQ(restoredPercentage->additiveOperator(), restoredPlus);
}

} // namespace
