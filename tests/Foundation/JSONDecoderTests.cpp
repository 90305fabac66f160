/*
 * Runs small JSON texts through JSONDecoder and checks the values that come out, the kind and path
 * of the errors, the nesting limit and the strategies for dates and keys. The decode helper turns
 * text into bytes and takes a decoder by value, so a test can pass one with its own strategies or
 * use the defaults. Failing cases go through failureKind, which reduces a thrown DecodingError to
 * its kind. Point plays a user type that reads its own members from a Decoder.
 */
#include "Platform/Foundation/Coding/JSONDecoder.h"

#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <vector>

using namespace Foundation;

namespace {

template<class T> T decode(const std::string& json, JSONDecoder decoder = {})
{
    return decoder.decode<T>(dataFromString(json));
}

DecodingError::Kind failureKind(const std::function<void()>& decodeSomething)
{
    try {
        decodeSomething();
    } catch (const DecodingError& error) {
        return error.kind();
    }
    // ADD_FAILURE marks the test failed but lets it go on, so a kind still has to be returned; a
    // case that expects dataCorrupted fails through this mark even though the kind matches.
    ADD_FAILURE() << "decoded";
    return DecodingError::Kind::dataCorrupted;
}

struct Point {
    int x = 0;
    std::optional<int> y;
    static Point decode(const Decoder& decoder)
    {
        // x is required and throws when its key is missing; y becomes nullopt both when its key is
        // missing and when its value is null.
        return { decoder.decode<int>("x"), decoder.decodeIfPresent<int>("y") };
    }
};

} // namespace

TEST(JSONDecoder, DecodesValuesAndContainers)
{
    EXPECT_EQ(decode<int>("42"), 42);
    EXPECT_EQ(decode<double>("2.5"), 2.5);
    EXPECT_EQ(decode<bool>("true"), true);
    EXPECT_EQ(decode<std::string>("\"a\\u00e9\""), "a\xC3\xA9");
    EXPECT_EQ(decode<std::vector<int>>("[1, 2, 3]"), (std::vector<int> { 1, 2, 3 }));
    EXPECT_EQ((decode<std::map<std::string, int>>(R"({"a": 1, "b": 2})")),
        (std::map<std::string, int> { { "a", 1 }, { "b", 2 } }));
    EXPECT_EQ(decode<std::optional<int>>("null"), std::nullopt);
    auto point = decode<Point>(R"({"x": 1})");
    EXPECT_EQ(point.x, 1);
    EXPECT_EQ(point.y, std::nullopt);
    EXPECT_EQ(decode<Point>(R"({"x": 1, "y": null})").y, std::nullopt);
    EXPECT_EQ(decode<Point>(R"({"x": 1, "y": 5})").y, 5);
}

TEST(JSONDecoder, ReportsWhatIsWrongAndWhere)
{
    using Kind = DecodingError::Kind;
    EXPECT_EQ(failureKind([] { decode<int>(""); }), Kind::dataCorrupted);
    EXPECT_EQ(failureKind([] { decode<int>("{"); }), Kind::dataCorrupted);
    EXPECT_EQ(failureKind([] { decode<int>("\"1\""); }), Kind::typeMismatch);
    EXPECT_EQ(failureKind([] { decode<int>("null"); }), Kind::valueNotFound);
    // 1.5 is a number, so the type matches, but no int holds it exactly. In the same way 300 is
    // above the int8_t maximum of 127, and -1 is below the unsigned minimum of 0.
    EXPECT_EQ(failureKind([] { decode<int>("1.5"); }), Kind::dataCorrupted);
    EXPECT_EQ(failureKind([] { decode<std::int8_t>("300"); }), Kind::dataCorrupted);
    EXPECT_EQ(failureKind([] { decode<unsigned>("-1"); }), Kind::dataCorrupted);
    EXPECT_EQ(failureKind([] { decode<Point>(R"({"y": 1})"); }), Kind::keyNotFound);
    try {
        decode<std::vector<Point>>(R"([{"x": 1}, {"x": "two"}])");
        ADD_FAILURE() << "decoded";
    } catch (const DecodingError& error) {
        // The first point decodes, so the path names the second element, counted from 0, and then
        // the member at fault.
        EXPECT_EQ(error.codingPath(), (std::vector<std::string> { "Index 1", "x" }));
    }
}

TEST(JSONDecoder, RefusesNestingDeeperThanTheReadersLimitWithoutExhaustingTheStack)
{
    auto nested = [](int levels) { return std::string(levels, '[') + std::string(levels, ']'); };
    using Deep = std::vector<std::vector<std::vector<int>>>;
    // Three levels fit Deep exactly. With 512 the text is parsed, but the fourth bracket stands
    // where an int belongs, hence typeMismatch and not a nesting error.
    EXPECT_EQ(decode<Deep>(nested(3)), (Deep { { {} } }));
    // 512 levels are read; one more, or the 29,375 of a hostile saved state, is refused at once.
    EXPECT_EQ(failureKind([&] { decode<Deep>(nested(512)); }), DecodingError::Kind::typeMismatch);
    for (int levels : { 513, 29'375, 1'000'000 }) {
        SCOPED_TRACE(levels);
        try {
            decode<Deep>("{\"controller\": " + nested(levels) + "}");
            ADD_FAILURE() << "decoded";
        } catch (const DecodingError& error) {
            EXPECT_EQ(error.kind(), DecodingError::Kind::dataCorrupted);
            // Malformed text gives dataCorrupted too, so the message is what proves that the
            // nesting limit was the reason.
            EXPECT_NE(std::string(error.what()).find("nests deeper than 512 levels"), std::string::npos);
        }
    }
}

TEST(JSONDecoder, DateStrategies)
{
    JSONDecoder decoder;
    EXPECT_EQ(decode<Date>("86400", decoder), Date(86400));
    decoder.dateDecodingStrategy = JSONDecoder::DateDecodingStrategy::secondsSince1970();
    EXPECT_EQ(decode<Date>("86400", decoder), Date::fromTimeIntervalSince1970(86400));
    decoder.dateDecodingStrategy = JSONDecoder::DateDecodingStrategy::millisecondsSince1970();
    EXPECT_EQ(decode<Date>("1500", decoder), Date::fromTimeIntervalSince1970(1.5));
    decoder.dateDecodingStrategy = JSONDecoder::DateDecodingStrategy::iso8601();
    EXPECT_EQ(decode<Date>("\"1970-01-02T00:00:00Z\"", decoder), Date::fromTimeIntervalSince1970(86400));
    // 02:00 at an offset of +02:00 is midnight UTC, the same instant as in the line before.
    EXPECT_EQ(decode<Date>("\"1970-01-02T02:00:00+02:00\"", decoder), Date::fromTimeIntervalSince1970(86400));
    EXPECT_EQ(
        failureKind([&] { decode<Date>("\"yesterday\"", decoder); }), DecodingError::Kind::dataCorrupted);
    // The custom strategy reads the number as minutes: 2 * 60 gives 120 seconds.
    decoder.dateDecodingStrategy = JSONDecoder::DateDecodingStrategy::custom(
        [](const Decoder& d) { return Date::fromTimeIntervalSince1970(d.decodeDouble() * 60); });
    EXPECT_EQ(decode<Date>("2", decoder), Date::fromTimeIntervalSince1970(120));
}

TEST(JSONDecoder, KeyStrategies)
{
    struct Case {
        const char* key;
        const char* converted;
    };
    // Underscores at the ends are kept; those between words go and the next word is capitalised,
    // with a double one treated like a single one. URL becomes Url because its key is split, while
    // NoUnderscore has nothing to split and stays as it is.
    const Case cases[] = {
        { "snake_case_key", "snakeCaseKey" },
        { "user_URL_id", "userUrlId" },
        { "_leading_and_trailing_", "_leadingAndTrailing_" },
        { "double__underscore", "doubleUnderscore" },
        { "plain", "plain" },
        { "NoUnderscore", "NoUnderscore" },
        { "___", "___" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(JSONDecoder::KeyDecodingStrategy::snakeCaseConverted(c.key), c.converted);
    }
    JSONDecoder decoder;
    // The strategy gets the path down to the key, with the key itself last.
    decoder.keyDecodingStrategy = JSONDecoder::KeyDecodingStrategy::custom(
        [](const std::vector<std::string>& path) { return path.back() == "horizontal" ? "x" : path.back(); });
    EXPECT_EQ(decode<Point>(R"({"horizontal": 4})", decoder).x, 4);
}
