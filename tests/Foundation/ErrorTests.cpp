/*
 * Checks Foundation::Error: an error built with a description reports that text, one built from a
 * domain and code alone composes its own, and an error can be caught as a std::exception.
 */
#include "Platform/Foundation/Runtime/Error.h"

#include <gtest/gtest.h>
#include <string>

namespace {

TEST(ErrorTest, CarriesDomainCodeAndUserInfo)
{
    Foundation::UserInfo userInfo;
    // User info holds its values as std::any, so the text is wrapped in std::string; a bare
    // literal would be stored as a const char*.
    userInfo.emplace(Foundation::LocalizedDescriptionKey, std::string("Something failed"));
    userInfo.emplace("count", 3);
    Foundation::Error error("SomeDomain", 42, userInfo);
    EXPECT_EQ(error.domain(), "SomeDomain");
    EXPECT_EQ(error.code(), 42);
    EXPECT_EQ(error.localizedDescription(), "Something failed");
    EXPECT_STREQ(error.what(), "Something failed");
    EXPECT_EQ(std::any_cast<int>(error.userInfo().at("count")), 3);
    // The entry exists but holds an int, so asking for it as text gives nullopt instead of
    // throwing.
    EXPECT_EQ(Foundation::stringValue(error.userInfo(), "count"), std::nullopt);

    Foundation::Error plain("SomeDomain", -1);
    EXPECT_EQ(
        plain.localizedDescription(), "The operation couldn\u2019t be completed. (SomeDomain error -1.)");

    Foundation::Error described = Foundation::Error::withDescription("D", 1, "text");
    EXPECT_EQ(Foundation::stringValue(described.userInfo(), Foundation::LocalizedDescriptionKey), "text");
}

TEST(ErrorTest, IsThrownAsAnException)
{
    try {
        throw Foundation::Error::withDescription("D", 7, "failed");
    } catch (const std::exception& exception) {
        EXPECT_STREQ(exception.what(), "failed");
    }
}

} // namespace
