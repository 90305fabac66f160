/*
 * Pins down that an AnyValue remembers the kind it was made from, and that as() tests for a type
 * instead of converting: a mismatch gives nullopt. Containers are cast element by element, and one
 * misfit fails the whole cast. Equality looks at the kind as well as the value.
 */
#include "Platform/Foundation/Coding/AnyValue.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace Foundation;

TEST(AnyValue, KeepsEachNumberKindApart)
{
    AnyValue integer = 5;
    AnyValue single = 5.0f;
    AnyValue real = 5.0;
    AnyValue flag = true;
    EXPECT_EQ(integer.kind(), AnyValue::Kind::integer);
    EXPECT_EQ(single.kind(), AnyValue::Kind::float_);
    EXPECT_EQ(real.kind(), AnyValue::Kind::double_);
    EXPECT_EQ(flag.kind(), AnyValue::Kind::boolean);
    EXPECT_NE(integer, real);
    EXPECT_NE(single, real);
    EXPECT_NE(integer, flag);

    EXPECT_EQ(integer.as<std::int64_t>(), 5);
    // The integer 5 is not widened to 5.0; a caller that accepts several number kinds can go
    // through number() instead.
    EXPECT_EQ(integer.as<double>(), std::nullopt);
    EXPECT_EQ(real.as<std::int64_t>(), std::nullopt);
    EXPECT_EQ(real.as<float>(), std::nullopt);
    EXPECT_EQ(single.as<float>(), 5.0f);
    EXPECT_EQ(flag.as<std::int64_t>(), std::nullopt);
    EXPECT_EQ(flag.as<bool>(), true);
    EXPECT_EQ(AnyValue(std::int64_t(1)).as<bool>(), std::nullopt);
    // NaN keeps its usual rule of being unequal to itself, so values holding it never compare
    // equal.
    EXPECT_NE(AnyValue(std::nan("")), AnyValue(std::nan("")));
}

TEST(AnyValue, CastsListsAndDictionariesElementByElement)
{
    AnyValue strings = std::vector<std::string> { "a", "b" };
    EXPECT_EQ(strings.kind(), AnyValue::Kind::array);
    EXPECT_EQ(strings.as<std::vector<std::string>>(), (std::vector<std::string> { "a", "b" }));
    AnyValue mixed = AnyValue::Array { "a", 1, "b" };
    // The integer in the middle fails the whole cast; the result is not the shorter list of "a"
    // and "b". Asking for AnyValue elements accepts all three.
    EXPECT_EQ(mixed.as<std::vector<std::string>>(), std::nullopt);
    EXPECT_EQ(mixed.as<std::vector<AnyValue>>()->size(), 3u);
    // With no element to object, an empty array casts to a list of integers, and gives an empty
    // list, not nullopt.
    EXPECT_EQ(AnyValue(AnyValue::Array {}).as<std::vector<std::int64_t>>(), std::vector<std::int64_t> {});

    AnyValue bytes = Data { 1, 2 };
    EXPECT_EQ(bytes.kind(), AnyValue::Kind::data);
    EXPECT_EQ(bytes.as<Data>(), (Data { 1, 2 }));
    EXPECT_EQ(bytes.as<std::vector<std::string>>(), std::nullopt);

    AnyValue dictionary = std::map<std::string, std::int64_t> { { "x", 1 } };
    EXPECT_EQ(dictionary.kind(), AnyValue::Kind::dictionary);
    EXPECT_EQ((dictionary.as<std::map<std::string, std::int64_t>>()),
        (std::map<std::string, std::int64_t> { { "x", 1 } }));
    EXPECT_EQ((dictionary.as<std::map<std::string, std::string>>()), std::nullopt);
    EXPECT_EQ(dictionary.as<std::string>(), std::nullopt);
}

TEST(AnyValue, BoxesNumbersOnly)
{
    // 2.5 is exact both as a float and as a double, so no rounding disturbs the comparison.
    EXPECT_EQ(AnyValue(2.5f).number(), Number(2.5));
    EXPECT_EQ(AnyValue(true).number()->isBoolean(), true);
    // Text is not parsed, even when it spells a number.
    EXPECT_EQ(AnyValue("5").number(), std::nullopt);
    EXPECT_EQ(AnyValue(Date(1)).number(), std::nullopt);
}
