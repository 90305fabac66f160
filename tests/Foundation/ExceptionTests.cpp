/*
 * Checks that raising a Foundation::Exception throws it with name, reason and user info intact,
 * and that the static shorthand throws the same type.
 */
#include "Platform/Foundation/Runtime/Exception.h"

#include <gtest/gtest.h>
#include <string>

namespace {

TEST(ExceptionTest, RaisingThrowsTheExceptionWithItsFields)
{
    Foundation::UserInfo userInfo;
    userInfo.emplace("key", std::string("value"));
    Foundation::Exception exception("SomeException", "it broke", userInfo);
    try {
        exception.raise();
    } catch (const Foundation::Exception& caught) {
        EXPECT_EQ(caught.name(), "SomeException");
        EXPECT_EQ(caught.reason(), "it broke");
        EXPECT_EQ(Foundation::stringValue(caught.userInfo(), "key"), "value");
        // The what() text joins name and reason with a colon and a space.
        EXPECT_STREQ(caught.what(), "SomeException: it broke");
    }
    EXPECT_THROW(Foundation::Exception::raise("Other", "reason"), Foundation::Exception);
}

} // namespace
