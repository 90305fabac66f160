/*
 * Checks the "=" item of an equation: its operator type and text, its copy, and its rebuilding
 * from an archive or from its class name. Copied and rebuilt objects are cast down to
 * ResultEquationItem to prove their concrete type, which a matching operator type alone would not
 * show.
 */
#include "Abacor/Sources/Engine/Core/ResultEquationItem.h"
#include "Platform/Foundation/Coding/KeyedArchiver.h"
#include "Platform/Foundation/Coding/KeyedUnarchiver.h"
#include "Platform/Foundation/Runtime/RuntimeClass.h"

#include <gtest/gtest.h>

using namespace Abacor;
using Foundation::KeyedArchiver;
using Foundation::KeyedUnarchiver;

TEST(ResultEquationItemTests, IsTheEqualsSign)
{
    auto item = ResultEquationItem::create();
    EXPECT_EQ(item->operatorType(), QVCalculatorOperatorTypeResult);
    EXPECT_EQ(item->equationDisplayText(), "=");

    auto copy = item->copy();
    ASSERT_TRUE(std::dynamic_pointer_cast<ResultEquationItem>(copy));
    // Returning the item itself from copy() would fail here.
    EXPECT_NE(copy.get(), item.get());
    EXPECT_EQ(copy->operatorType(), QVCalculatorOperatorTypeResult);
}

TEST(ResultEquationItemTests, ArchivesOnlyItsClass)
{
    auto tree = KeyedArchiver::archivedPropertyList(ResultEquationItem::create());
    const auto* objects = tree.find("$objects")->array();
    ASSERT_TRUE(objects);
    ASSERT_GE(objects->size(), 3u);
    // Slot 0 of "$objects" holds the "$null" placeholder of the keyed archive format, so the root
    // object is at 1.
    const auto* entry = (*objects)[1].dictionary();
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->size(), 1u); // "$class" alone
    EXPECT_TRUE(entry->contains("$class"));

    auto data = KeyedArchiver::archivedData(ResultEquationItem::create());
    // Read back through the registry, as an equation's items are.
    auto item = KeyedUnarchiver::safeUnarchivedObjectOfClass<EquationItem>(data);
    ASSERT_TRUE(item);
    EXPECT_TRUE(std::dynamic_pointer_cast<ResultEquationItem>(item));
    // The archive held nothing but the class, so type and text must come from the class itself.
    EXPECT_EQ(item->operatorType(), QVCalculatorOperatorTypeResult);
    EXPECT_EQ(item->equationDisplayText(), "=");
}

TEST(ResultEquationItemTests, ReachableByItsRunTimeName)
{
    auto runtimeClass = Foundation::classFromString(ResultEquationItem::className);
    ASSERT_TRUE(runtimeClass);
    auto object = std::dynamic_pointer_cast<ResultEquationItem>(runtimeClass->createInstance());
    ASSERT_TRUE(object);
    EXPECT_EQ(object->operatorType(), QVCalculatorOperatorTypeResult);
}
