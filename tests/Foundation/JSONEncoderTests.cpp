/*
 * Encodes values with JSONEncoder and compares the exact JSON text, then reads some of it back
 * with JSONDecoder to show that the two agree. Item, HeldEncoders and Scaled are sample types
 * whose encode methods write through the Encoder passed to them; Item and Scaled also decode
 * themselves. The expected texts rely on compact output with object keys in sorted order.
 * Strategies and user info are set on a coder before the call that uses them, and a date round
 * trip needs the same strategy on both sides.
 */
#include "Platform/Foundation/Coding/JSONDecoder.h"
#include "Platform/Foundation/Coding/JSONEncoder.h"

#include <any>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <vector>

using namespace Foundation;

namespace {

template<class T> std::string encoded(const T& value)
{
    // The view refers to a temporary Data that ends with this statement, so the text is copied
    // into a string.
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

// Keeps encoders for a while: one inside an array that grows meanwhile, one for a member of an
// object that is replaced by a text and then made again with that member.
struct HeldEncoders {
    void encode(Encoder& encoder) const
    {
        auto list = encoder.member("list");
        auto firstName = list.appended().member("name");
        // firstName was made when the list held one element; 100 more are added before it writes,
        // and its text must still land in element 0.
        for (int i = 0; i < 100; ++i)
            list.appended().encode(i);
        firstName.encode(std::string("first"));
        EXPECT_EQ(firstName.codingPath(), (std::vector<std::string> { "list", "Index 0", "name" }));

        auto other = encoder.member("other");
        auto inner = other.member("inner");
        inner.encode(1);
        other.encode(std::string("replaced"));
        // Called for its effect: other was just replaced by a text, and this turns it back into an
        // object with an inner member, so that the held inner encoder has a place for the 2.
        other.member("inner");
        inner.encode(2);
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
    // The item a has no count, so its text has no count key and reads back as nullopt. The keys
    // come out sorted, not in the order in which Item writes them.
    Item tree { "root", 2, { { "a", std::nullopt, {} }, { "b", 5, { { "c", 1, {} } } } } };
    Data data = JSONEncoder().encode(tree);
    EXPECT_EQ(stringView(data),
        R"({"children":[{"children":[],"name":"a"},{"children":[{"children":[],"count":1,"name":"c"}],"count":5,"name":"b"}],"count":2,"name":"root"})");
    Item back = JSONDecoder().decode<Item>(data);
    EXPECT_EQ(back.children.size(), 2u);
    EXPECT_EQ(back.children[1].children[0].name, "c");
    EXPECT_EQ(back.children[0].count, std::nullopt);
}

TEST(JSONEncoder, EncodersKeptWhileTheDocumentChangesWriteWhereTheyBelong)
{
    std::string list = R"({"name":"first"})";
    for (int i = 0; i < 100; ++i)
        list += "," + std::to_string(i);
    EXPECT_EQ(encoded(HeldEncoders()), R"({"list":[)" + list + R"(],"other":{"inner":2}})");
}

TEST(JSONEncoder, DateStrategies)
{
    Date date = Date::fromTimeIntervalSince1970(86400.5);
    JSONEncoder encoder;
    auto text = [&encoder](Date d) { return std::string(stringView(encoder.encode(d))); };
    EXPECT_EQ(text(Date(10.5)), "10.5");
    encoder.dateEncodingStrategy = JSONEncoder::DateEncodingStrategy::secondsSince1970();
    EXPECT_EQ(text(date), "86400.5");
    // 86400.5 seconds times 1000 is 86400500, still written as a floating-point number with its
    // .0.
    encoder.dateEncodingStrategy = JSONEncoder::DateEncodingStrategy::millisecondsSince1970();
    EXPECT_EQ(text(date), "86400500.0");
    encoder.dateEncodingStrategy = JSONEncoder::DateEncodingStrategy::iso8601();
    EXPECT_EQ(text(Date::fromTimeIntervalSince1970(86400)), "\"1970-01-02T00:00:00Z\"");
    encoder.dateEncodingStrategy = JSONEncoder::DateEncodingStrategy::custom([](Date d, Encoder& e) {
        e.encodeString(std::to_string(static_cast<int>(d.timeIntervalSince1970())));
    });
    EXPECT_EQ(text(Date::fromTimeIntervalSince1970(60)), "\"60\"");

    // What the encoder writes, the decoder with the same strategy reads back.
    JSONDecoder decoder;
    decoder.dateDecodingStrategy = JSONDecoder::DateDecodingStrategy::iso8601();
    encoder.dateEncodingStrategy = JSONEncoder::DateEncodingStrategy::iso8601();
    // The instant falls on a leap day and on a whole second, since the ISO text checked above
    // carries no fraction.
    EXPECT_EQ(decoder.decode<Date>(encoder.encode(Date::fromTimeIntervalSince1970(1709214300))),
        Date::fromTimeIntervalSince1970(1709214300));
}

TEST(JSONEncoder, KeyStrategies)
{
    struct Case {
        const char* key;
        const char* converted;
    };
    // A run of capitals is one word, but its last capital starts the next word when a small letter
    // follows: myURLProperty splits into my, URL and Property. Digits start no word, and
    // underscores already there are kept.
    const Case cases[] = {
        { "oneTwoThree", "one_two_three" },
        { "myURLProperty", "my_url_property" },
        { "thisIsAnXMLProperty", "this_is_an_xml_property" },
        { "partCAPSLowerAGAIN", "part_caps_lower_again" },
        { "version4Thing", "version4_thing" },
        { "aA", "a_a" },
        { "plain", "plain" },
        { "_oneTwo_", "_one_two_" },
        { "already_snake", "already_snake" },
        { "", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(JSONEncoder::KeyEncodingStrategy::snakeCaseConverted(c.key), c.converted);
    }
    JSONEncoder encoder;
    encoder.keyEncodingStrategy = JSONEncoder::KeyEncodingStrategy::convertToSnakeCase();
    EXPECT_EQ(stringView(encoder.encode(std::map<std::string, int> { { "firstValue", 1 } })),
        R"({"first_value":1})");
    // The path includes the key being converted, so a top-level a has a path of size 1 and becomes
    // k1a.
    encoder.keyEncodingStrategy = JSONEncoder::KeyEncodingStrategy::custom(
        [](const std::vector<std::string>& path) { return "k" + std::to_string(path.size()) + path.back(); });
    EXPECT_EQ(stringView(encoder.encode(std::map<std::string, int> { { "a", 1 } })), R"({"k1a":1})");
}

TEST(JSONEncoder, DataIsBase64)
{
    // One byte gives two symbols and two padding signs, two bytes give three and one, and three
    // bytes need no padding. For example, f is 01100110, split into 011001 (Z) and 10, which is
    // filled up to 100000 (g). The slash in the last case is written without a backslash.
    struct Case {
        Data bytes;
        const char* text;
    } cases[] = {
        { {}, "\"\"" },
        { { 'f' }, "\"Zg==\"" },
        { { 'f', 'o' }, "\"Zm8=\"" },
        { { 'f', 'o', 'o' }, "\"Zm9v\"" },
        { { 0x00, 0xff, 0xfe, 0x7f }, "\"AP/+fw==\"" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Data json = JSONEncoder().encode(c.bytes);
        EXPECT_EQ(stringView(json), c.text);
        EXPECT_EQ(JSONDecoder().decode<Data>(json), c.bytes);
    }
    // In order: a length that is no multiple of four, a lone symbol with too few bits for a byte,
    // a sign outside the alphabet, padding at the front, and padding in the middle.
    for (const char* bad : { "\"Zg=\"", "\"Z===\"", "\"Zm9v!A==\"", "\"=Zm9\"", "\"Zg==Zg==\"" }) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(JSONDecoder().decode<Data>(dataFromString(bad)), DecodingError);
    }
}

namespace {

// A type that reads the coder's user info.
struct Scaled {
    int value = 0;
    static inline const CodingUserInfoKey factorKey { "factor" };
    void encode(Encoder& encoder) const
    {
        // any_cast needs the stored value to be exactly an int, and at() throws when the key is
        // missing, so the factor must be set before coding starts.
        int factor = std::any_cast<int>(encoder.userInfo().at(factorKey));
        // Widened before the multiplication, so that the product is not limited to the range of
        // int.
        encoder.encodeInt64(static_cast<std::int64_t>(value) * factor);
    }
    static Scaled decode(const Decoder& decoder)
    {
        int factor = std::any_cast<int>(decoder.userInfo().at(factorKey));
        return { static_cast<int>(decoder.decodeInt64()) / factor };
    }
};

} // namespace

TEST(JSONEncoder, UserInfoReachesTheTypesBeingCoded)
{
    JSONEncoder encoder;
    encoder.userInfo[Scaled::factorKey] = 10;
    Data data = encoder.encode(std::vector<Scaled> { { 1 }, { 2 } });
    EXPECT_EQ(stringView(data), "[10,20]");
    JSONDecoder decoder;
    // A factor other than the encoder's shows that the decoder uses its own user info: 2 * 10 is
    // written as 20, and 20 / 5 gives 4.
    decoder.userInfo[Scaled::factorKey] = 5;
    auto back = decoder.decode<std::vector<Scaled>>(data);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1].value, 4);
}
