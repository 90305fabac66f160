/*
 * Reads and writes JSON through JSONSerialization and checks what it accepts, what it refuses and
 * the exact text it produces. Reading parses bytes into a JSONObject tree, and writing turns such
 * a tree back into bytes; both refuse nesting beyond maximumDepth and, without the
 * fragmentsAllowed option, a top level that is not an array or object. Refusals arrive as
 * JSONSerialization::Error.
 */
#include "Platform/Foundation/Coding/JSONSerialization.h"

#include <cmath>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace Foundation;
using Options = JSONSerialization::ReadingOptions;
using WritingOptions = JSONSerialization::WritingOptions;

namespace {
Data bytes(std::string_view text)
{
    return dataFromString(text);
}
std::string text(const Data& data)
{
    return std::string(stringView(data));
}
} // namespace

TEST(JSONSerialization, ReadsArraysAndDictionaries)
{
    JSONObject object = JSONSerialization::jsonObject(bytes(R"({"a": [1, 2.5, "x", true, null], "b": {}})"));
    EXPECT_EQ(object["a"][0], 1);
    EXPECT_EQ(object["a"][1], 2.5);
    EXPECT_EQ(object["a"][2], "x");
    EXPECT_TRUE(object["a"][4].is_null());
    EXPECT_TRUE(object["b"].is_object());
}

TEST(JSONSerialization, RefusesFragmentsUnlessAllowed)
{
    EXPECT_THROW(JSONSerialization::jsonObject(bytes("5")), JSONSerialization::Error);
    EXPECT_THROW(JSONSerialization::jsonObject(bytes("\"x\"")), JSONSerialization::Error);
    EXPECT_EQ(JSONSerialization::jsonObject(bytes("5"), Options::fragmentsAllowed), 5);
}

TEST(JSONSerialization, RefusesMalformedInput)
{
    // In order: no text, an unclosed object, a trailing comma, a missing colon, text after the
    // value, a byte that is not UTF-8, and single quotes.
    for (const char* input : { "", "{", "[1,]", "{\"a\" 1}", "[1] x", "[\"\xff\"]", "{'a': 1}" }) {
        SCOPED_TRACE(input);
        EXPECT_THROW(JSONSerialization::jsonObject(bytes(input)), JSONSerialization::Error);
    }
}

TEST(JSONSerialization, LimitsNestingOnReadingAndWriting)
{
    int limit = JSONSerialization::maximumDepth;
    // One array per level: exactly the limit is accepted, and one more pair of brackets is
    // refused.
    std::string deepest = std::string(limit, '[') + std::string(limit, ']');
    EXPECT_NO_THROW(JSONSerialization::jsonObject(bytes(deepest)));
    std::string tooDeep = "[" + deepest + "]";
    EXPECT_THROW(JSONSerialization::jsonObject(bytes(tooDeep)), JSONSerialization::Error);
    // Far too deep to parse recursively, and not even well formed: refused before parsing.
    EXPECT_THROW(JSONSerialization::jsonObject(bytes(std::string(1'000'000, '['))), JSONSerialization::Error);
    // Brackets inside strings do not count.
    EXPECT_NO_THROW(JSONSerialization::jsonObject(bytes("[\"" + std::string(2000, '[') + "\\\"\"]")));

    JSONObject nested = JSONObject::array();
    // The start is one level deep and the loop wraps it limit times, giving limit + 1 levels, the
    // shallowest tree that must be refused.
    for (int i = 1; i < limit + 1; ++i)
        nested = JSONObject::array({ nested });
    EXPECT_THROW(JSONSerialization::data(nested), JSONSerialization::Error);
}

TEST(JSONSerialization, WritesAsThePlatformDoes)
{
    JSONObject object = { { "url", "a/b" }, { "n", 1 } };
    // Slashes are escaped by default, and n comes before url because the object keeps its keys
    // sorted.
    EXPECT_EQ(text(JSONSerialization::data(object)), R"({"n":1,"url":"a\/b"})");
    EXPECT_EQ(text(JSONSerialization::data(object, WritingOptions::withoutEscapingSlashes)),
        R"({"n":1,"url":"a/b"})");
    EXPECT_EQ(
        text(JSONSerialization::data(JSONObject::array({ 1 }), WritingOptions::prettyPrinted)), "[\n  1\n]");
}

TEST(JSONSerialization, ValidObjectsAreContainersOfWritableLeaves)
{
    EXPECT_TRUE(JSONSerialization::isValidJSONObject(JSONObject::array()));
    EXPECT_TRUE(JSONSerialization::isValidJSONObject(JSONObject::object()));
    EXPECT_FALSE(JSONSerialization::isValidJSONObject(5));
    EXPECT_FALSE(JSONSerialization::isValidJSONObject("text"));
    // JSON has no form for NaN or infinity, and its text must be valid UTF-8, so one such leaf
    // makes the whole array unwritable.
    EXPECT_FALSE(JSONSerialization::isValidJSONObject(JSONObject::array({ NAN })));
    EXPECT_FALSE(JSONSerialization::isValidJSONObject(JSONObject::array({ INFINITY })));
    EXPECT_FALSE(JSONSerialization::isValidJSONObject(JSONObject::array({ "\xff" })));
    EXPECT_THROW(JSONSerialization::data(5), JSONSerialization::Error);
    EXPECT_EQ(text(JSONSerialization::data(5, WritingOptions::fragmentsAllowed)), "5");
}
