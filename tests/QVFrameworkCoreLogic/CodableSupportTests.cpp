/*
 * Checks the encode and decode helpers that put a bare primitive into a dictionary under "v", so
 * that it can stand at the top level of a document, and leave other values as they are. The same
 * values go through JSON and property lists, and the wrapped form is compared as well as the round
 * trip. Failures are handled unevenly: decoding gives none silently, while encoding gives none and
 * also reports an assertion, which the fixture records.
 */
#include "Platform/Foundation/Coding/JSONDecoder.h"
#include "Platform/Foundation/Coding/JSONEncoder.h"
#include "Platform/Foundation/Coding/PropertyListDecoder.h"
#include "Platform/Foundation/Coding/PropertyListEncoder.h"
#include "QVFrameworkCoreLogic/Coding/CodableSupport.h"
#include "tests/QVFrameworkCoreLogic/CodingTestSupport.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace QVFrameworkCoreLogic;
using Foundation::Data;
using Foundation::JSONDecoder;
using Foundation::JSONEncoder;

namespace {

// A structure writes a dictionary of its own, so the helpers must not wrap it under "v".
struct Pair {
    std::int64_t left = 0;
    std::string right;
    bool operator==(const Pair&) const = default;
    void encode(Foundation::Encoder& encoder) const
    {
        encoder.encode("left", left);
        encoder.encode("right", right);
    }
    static Pair decode(const Foundation::Decoder& decoder)
    {
        return { decoder.decode<std::int64_t>("left"), decoder.decode<std::string>("right") };
    }
};

std::string text(const std::optional<Data>& data)
{
    return data ? std::string(Foundation::stringView(*data)) : std::string("<none>");
}

class CodableSupport : public testing::Test {
protected:
    // The recorder replaces a strategy shared by the whole process. TearDown also runs after a
    // failed ASSERT, so the previous strategy comes back in that case too.
    void SetUp() override { m_assertions = CodingTesting::RecordingAssertions::install(); }
    void TearDown() override { m_assertions->uninstall(); }
    std::shared_ptr<CodingTesting::RecordingAssertions> m_assertions;
};

} // namespace

TEST_F(CodableSupport, WrapsPrimitivesUnderV)
{
    JSONEncoder encoder;
    EXPECT_EQ(text(encode(7, encoder)), R"({"v":7})");
    EXPECT_EQ(text(encode(std::uint8_t(200), encoder)), R"({"v":200})");
    EXPECT_EQ(text(encode(2.5f, encoder)), R"({"v":2.5})");
    EXPECT_EQ(text(encode(true, encoder)), R"({"v":true})");
    EXPECT_EQ(text(encode(std::string("x"), encoder)), R"({"v":"x"})");
    // The date is written as a floating-point number, hence 3.0 where the integer above gives a
    // plain 7.
    EXPECT_EQ(text(encode(Foundation::Date(3), encoder)), R"({"v":3.0})");
    // Not primitives: an optional, a structure, a list.
    EXPECT_EQ(text(encode(std::optional<int>(5), encoder)), "5");
    EXPECT_EQ(text(encode(Pair { 1, "a" }, encoder)), R"({"left":1,"right":"a"})");
    EXPECT_EQ(text(encode(std::vector<int> { 1 }, encoder)), "[1]");
    EXPECT_TRUE(m_assertions->failures.empty());
}

TEST_F(CodableSupport, UnwrapsWhatItWrapped)
{
    JSONEncoder encoder;
    JSONDecoder decoder;
    EXPECT_EQ(decode<int>(*encode(7, encoder), decoder), 7);
    // The wrapper is well formed here, but the 7 under "v" is not a string.
    EXPECT_EQ(decode<std::string>(*encode(7, encoder), decoder), std::nullopt);
    EXPECT_EQ(decode<Foundation::Date>(*encode(Foundation::Date(3), encoder), decoder), Foundation::Date(3));
    EXPECT_EQ(decode<Pair>(*encode(Pair { 1, "a" }, encoder), decoder), (Pair { 1, "a" }));
    EXPECT_EQ(decode<std::optional<int>>(Foundation::dataFromString("5"), decoder), std::optional<int>(5));

    // A primitive is accepted only from under "v": the bare 7 is valid JSON and still gives none.
    struct Case {
        const char* name;
        const char* json;
    } misses[] = {
        { "no v", R"({"w":7})" },
        { "not a dictionary", "7" },
        { "v of another type", R"({"v":"seven"})" },
        { "not JSON", "{" },
        { "empty", "" },
    };
    for (const auto& c : misses) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decode<int>(Foundation::dataFromString(c.json), decoder), std::nullopt);
    }
    EXPECT_TRUE(m_assertions->failures.empty()); // decoding failures are silent
}

TEST_F(CodableSupport, ReportsAnEncodingFailureAndGivesNone)
{
    // JSON has no notation for NaN, so the encoder fails, and the helper turns that failure into a
    // report and an empty result.
    EXPECT_EQ(encode(std::nan(""), JSONEncoder()), std::nullopt);
    ASSERT_EQ(m_assertions->failures.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this tests the prefix
    // and leaves the encoder's own wording open.
    EXPECT_EQ(m_assertions->failures[0].message.rfind("Failed to encode: ", 0), 0u);
    EXPECT_EQ(m_assertions->failures[0].file, "QVFrameworkCoreLogic/Codable+Support");
    EXPECT_EQ(m_assertions->failures[0].line, 62u);
}

TEST_F(CodableSupport, WrapsAndUnwrapsInPropertyListsToo)
{
    using Foundation::PropertyList;
    using Foundation::PropertyListDecoder;
    using Foundation::PropertyListEncoder;
    using Foundation::PropertyListSerialization;
    PropertyListEncoder encoder;
    PropertyListDecoder decoder;
    auto seven = encode(7, encoder);
    ASSERT_TRUE(seven);
    EXPECT_EQ(PropertyListSerialization::propertyList(*seven),
        PropertyList(PropertyList::Dictionary { { "v", 7 } }));
    EXPECT_EQ(decode<int>(*seven, decoder), 7);
    // The integer 7 is not converted to a boolean.
    EXPECT_EQ(decode<bool>(*seven, decoder), std::nullopt);

    auto date = encode(Foundation::Date(5.5), encoder);
    ASSERT_TRUE(date);
    // Property lists have a date type of their own, so the value under "v" stays a date and does
    // not become a number as in JSON.
    EXPECT_EQ(PropertyListSerialization::propertyList(*date),
        PropertyList(PropertyList::Dictionary { { "v", Foundation::Date(5.5) } }));
    EXPECT_EQ(decode<Foundation::Date>(*date, decoder), Foundation::Date(5.5));
    EXPECT_EQ(decode<Pair>(*encode(Pair { 2, "b" }, encoder), decoder), (Pair { 2, "b" }));
    EXPECT_TRUE(m_assertions->failures.empty());

    // An optional is no primitive: a bare number is a fragment, which the property-list encoder refuses.
    EXPECT_EQ(encode(std::optional<int>(5), encoder), std::nullopt);
    // The list was empty just above, so this one failure belongs to the refused optional.
    EXPECT_EQ(m_assertions->failures.size(), 1u);
}
