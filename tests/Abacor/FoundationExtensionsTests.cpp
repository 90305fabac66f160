/*
 * Checks that the extensions can be called through the framework's namespace and behave as the
 * shared ones.
 */
#include "Abacor/Shared/FoundationExtensions.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

// The framework reaches the shared extensions under its own namespace.
TEST(FoundationExtensions, AreTheSharedOnesUnderTheFrameworksName)
{
    std::vector<std::shared_ptr<int>> items { std::make_shared<int>(1) };
    // Index 5 is past the end of a one-item vector, yet the insert succeeds: the item is appended
    // and lands at index 1.
    EXPECT_TRUE(Abacor::qvInsert(items, std::make_shared<int>(2), 5));
    EXPECT_EQ(*Abacor::qvObject(items, 1), 2);
    EXPECT_EQ(Abacor::qvObject(items, 2), nullptr);
    Foundation::Date date(100);
    EXPECT_TRUE(Abacor::isLaterThan(date.addingTimeInterval(1), date));
    EXPECT_EQ(Abacor::hashSha1(std::string_view("abc")), "a9993e364706816aba3e25717850c26c9cd0d89d");
    // Equal addresses prove that both names mean one function, not a copy or a wrapper.
    EXPECT_EQ(&Abacor::urlEncode, &QVFrameworkCoreLogic::urlEncode);
    EXPECT_EQ(Abacor::Legacy::aes256Encrypt(std::string_view("hello"), "secret"), "IQfgcjEA5eujKKaPcsBN6X==");
}
