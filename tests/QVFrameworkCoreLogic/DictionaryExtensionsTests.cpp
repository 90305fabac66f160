/*
 * Pins how the map helpers treat what is absent: a key that is not in the map, an empty optional
 * key, a null key pointer and an empty object. Lookup keeps "no key given" apart from "key not
 * found", and storing does nothing when the key or the object is absent. The query string builder
 * uses just the entries whose value holds text.
 */
#include "QVFrameworkCoreLogic/Extensions/DictionaryExtensions.h"

#include <any>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <variant>

using namespace QVFrameworkCoreLogic;

TEST(DictionaryExtensions, ObjectForKeyGivesStoredValuesAsStored)
{
    std::map<std::string, Foundation::JSONObject> map { { "a", 1 }, { "null", nullptr } };
    EXPECT_EQ(objectForKey(map, "a"), Foundation::JSONObject(1));
    auto null = objectForKey(map, std::string("null"));
    ASSERT_TRUE(null); // a stored null is a value, not nothing
    EXPECT_TRUE(null->is_null());
    EXPECT_EQ(objectForKey(map, "missing"), std::nullopt);
    EXPECT_EQ(objectForKey(map, std::optional<std::string>()), std::nullopt);
}

TEST(DictionaryExtensions, ObjectForKeyWithADefault)
{
    std::map<std::string, int> map { { "a", 1 } };
    EXPECT_EQ(objectForKey(map, "a", 5), 1);
    // The default stands in for a key that was given but is not in the map.
    EXPECT_EQ(objectForKey(map, "missing", 5), 5);
    EXPECT_EQ(objectForKey(map, std::optional<std::string>(), 5), std::nullopt); // an absent key: no default
    const char* absent = nullptr;
    EXPECT_EQ(objectForKey(map, absent, 5), std::nullopt);
}

TEST(DictionaryExtensions, SetObjectForStoresPresentObjectsUnderPresentKeys)
{
    std::map<std::string, std::shared_ptr<int>> map;
    setObjectFor(map, std::make_shared<int>(1), "a");
    // An empty pointer or an empty key makes the call do nothing, so only "a" is stored.
    setObjectFor(map, std::shared_ptr<int>(), "b");
    setObjectFor(map, std::make_shared<int>(2), std::optional<std::string>());
    ASSERT_EQ(map.size(), 1u);
    EXPECT_EQ(*map["a"], 1);

    std::map<std::string, int> numbers;
    // The optional is unwrapped on the way in, as the map holds plain `int` values.
    setObjectFor(numbers, std::optional<int>(3), "c");
    setObjectFor(numbers, std::optional<int>(), "d");
    EXPECT_EQ(numbers, (std::map<std::string, int> { { "c", 3 } }));
}

TEST(DictionaryExtensions, HttpQueryArgumentsStringEncodesTextValuesOnly)
{
    using Value = std::variant<int, std::string>;
    EXPECT_EQ(
        httpQueryArgumentsString(std::map<std::string, Value> { { "q", "x y" }, { "n", 5 } }), "?q=x+y");
    EXPECT_EQ(httpQueryArgumentsString(std::map<std::string, Value> { { "n", 5 } }), "");
    EXPECT_EQ(httpQueryArgumentsString(std::map<std::string, std::string> {}), "");
    // Only values are encoded: the space in the key "a b" stays, while "&" becomes %26 and "="
    // becomes %3D. The pairs come in the key order of the map.
    EXPECT_EQ(httpQueryArgumentsString(std::map<std::string, std::string> { { "a b", "1&2" }, { "c", "=" } }),
        "?a b=1%262&c=%3D");
    // Keys need not be strings, so 1 is written as text; the `std::any` holding an `int` is left
    // out.
    EXPECT_EQ(
        httpQueryArgumentsString(std::map<int, std::any> { { 1, std::string("x") }, { 2, 3 } }), "?1=x");
    std::map<std::string, Foundation::JSONObject> json { { "k", "v/w" }, { "n", 1 } };
    EXPECT_EQ(httpQueryArgumentsString(json), "?k=v%2Fw");
}
