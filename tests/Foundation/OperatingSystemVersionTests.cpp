/*
 * Checks that versions compare by major, then minor, then patch, with the first difference
 * deciding.
 */
#include "Platform/Foundation/Runtime/OperatingSystemVersion.h"

#include <gtest/gtest.h>

using Foundation::OperatingSystemVersion;

TEST(OperatingSystemVersion, LaterComponentsCountOnlyWhenEarlierOnesAreEqual)
{
    OperatingSystemVersion v14_5_0 { 14, 5, 0 };
    OperatingSystemVersion v14_5_1 { 14, 5, 1 };
    OperatingSystemVersion v15_0_0 { 15, 0, 0 };
    EXPECT_TRUE(v14_5_0 < v15_0_0);
    EXPECT_TRUE(v15_0_0 >= v14_5_1);
    EXPECT_TRUE(v15_0_0 > v14_5_1); // a smaller minor and patch do not matter
    EXPECT_TRUE((v14_5_0 == OperatingSystemVersion { 14, 5, 0 }));
    EXPECT_TRUE(v14_5_0 <= v14_5_0);
    EXPECT_FALSE(v14_5_0 < v14_5_0);
    EXPECT_TRUE(v14_5_0 < v14_5_1);
    // The minors compare as numbers, so 10 beats 9 although "10" sorts before "9" as text; patch
    // 99 then counts for nothing.
    EXPECT_TRUE((OperatingSystemVersion { 14, 10, 0 }) > (OperatingSystemVersion { 14, 9, 99 }));
    EXPECT_FALSE(v14_5_0 == v14_5_1);
}
