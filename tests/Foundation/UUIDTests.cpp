/*
 * Makes 100 UUIDs and checks that each prints in upper case with version digit 4 and variant digit
 * 8 to B, and that none repeats.
 */
#include "Platform/Foundation/Runtime/UUID.h"

#include <gtest/gtest.h>
#include <regex>
#include <set>

TEST(UUID, IsAFreshVersionFourIdentifierInThePlatformsUpperCaseForm)
{
    const std::regex form("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}");
    std::set<std::string> seen;
    for (int index = 0; index < 100; ++index) {
        auto text = Foundation::UUID().uuidString();
        EXPECT_TRUE(std::regex_match(text, form)) << text;
        seen.insert(text);
    }
    EXPECT_EQ(seen.size(), 100u);
}
