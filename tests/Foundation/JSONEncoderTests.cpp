#include "Platform/Foundation/JSONDecoder.h"
#include "Platform/Foundation/JSONEncoder.h"

#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <vector>

using namespace Foundation;

namespace {

template<class T> std::string encoded(const T& value)
{
    return std::string(stringView(JSONEncoder().encode(value)));
}

struct Item {
    std::string name;
    std::optional<int> count;
    std::vector<Item> children;

    void encode(Encoder& encoder) const
    {
        encoder.encode("name", name);
        encoder.encodeIfPresent("count", count);
        encoder.encode("children", children);
    }
    static Item decode(const Decoder& decoder)
    {
        return { decoder.decode<std::string>("name"), decoder.decodeIfPresent<int>("count"),
            decoder.decode<std::vector<Item>>("children") };
    }
};

} // namespace

TEST(JSONEncoder, EncodesValuesAsDocuments)
{
    EXPECT_EQ(encoded(7), "7");
    EXPECT_EQ(encoded(-7), "-7");
    EXPECT_EQ(encoded(2.5), "2.5");
    EXPECT_EQ(encoded(true), "true");
    EXPECT_EQ(encoded(std::string("a\"b")), "\"a\\\"b\"");
    EXPECT_EQ(encoded(std::optional<int>()), "null");
    EXPECT_EQ(encoded(std::vector<int>()), "[]");
    EXPECT_EQ(encoded(std::map<std::string, int>()), "{}");
    EXPECT_EQ(encoded(std::map<std::string, int> { { "b", 2 }, { "a", 1 } }), "{\"a\":1,\"b\":2}");
    EXPECT_EQ(encoded(Date(10)), "10.0");
    EXPECT_THROW(encoded(std::nan("")), EncodingError);
}

TEST(JSONEncoder, NestedValuesRoundTrip)
{
    Item tree { "root", 2, { { "a", std::nullopt, {} }, { "b", 5, { { "c", 1, {} } } } } };
    Data data = JSONEncoder().encode(tree);
    EXPECT_EQ(stringView(data),
        R"({"children":[{"children":[],"name":"a"},{"children":[{"children":[],"count":1,"name":"c"}],"count":5,"name":"b"}],"count":2,"name":"root"})");
    Item back = JSONDecoder().decode<Item>(data);
    EXPECT_EQ(back.children.size(), 2u);
    EXPECT_EQ(back.children[1].children[0].name, "c");
    EXPECT_EQ(back.children[0].count, std::nullopt);
}
