#include "Platform/Foundation/PropertyListDecoder.h"
#include "Platform/Foundation/PropertyListEncoder.h"
#include "tests/Foundation/PropertyListPrinting.h"

#include <functional>
#include <gtest/gtest.h>

using namespace Foundation;

namespace {

// The shape of a decimal's coded form, as a number item stores its digits: a keyed value holding a
// nested keyed value with a list of 16-bit words.
struct Digits {
    std::int32_t exponent = 0;
    std::uint32_t length = 0;
    bool isNegative = false;
    bool isCompact = false;
    std::vector<std::uint16_t> mantissa;

    void encode(Encoder& encoder) const
    {
        auto container = encoder.container();
        container.encode(exponent, "exponent");
        container.encode(length, "length");
        container.encode(isNegative, "isNegative");
        container.encode(isCompact, "isCompact");
        auto words = container.nestedUnkeyedContainer("mantissa");
        for (auto word : mantissa)
            words.encode(word);
    }
    static Digits decode(Decoder& decoder)
    {
        auto container = decoder.container();
        Digits digits;
        digits.exponent = container.decode<std::int32_t>("exponent");
        digits.length = container.decode<std::uint32_t>("length");
        digits.isNegative = container.decode<bool>("isNegative");
        digits.isCompact = container.decode<bool>("isCompact");
        digits.mantissa = container.decode<std::vector<std::uint16_t>>("mantissa");
        return digits;
    }
    bool operator==(const Digits&) const = default;
};

struct TypedNumber {
    Digits decimalNumber;
    std::int64_t sign = 0;
    std::optional<std::string> note;

    void encode(Encoder& encoder) const
    {
        auto container = encoder.container();
        container.encode(decimalNumber, "decimalNumber");
        container.encode(sign, "sign");
        container.encodeIfPresent(note, "note");
    }
    static TypedNumber decode(Decoder& decoder)
    {
        auto container = decoder.container();
        return { container.decode<Digits>("decimalNumber"), container.decode<std::int64_t>("sign"),
            container.decodeIfPresent<std::string>("note") };
    }
    bool operator==(const TypedNumber&) const = default;
};

// -12.5: mantissa 125, exponent -1.
TypedNumber minusTwelveAndAHalf()
{
    return { { -1, 1, true, true, { 125, 0, 0, 0, 0, 0, 0, 0 } }, 1, std::nullopt };
}

std::int64_t errorCode(const std::function<void()>& code, std::string* message = nullptr)
{
    try {
        code();
    } catch (const Error& error) {
        if (message)
            *message = error.localizedDescription();
        return error.code();
    }
    ADD_FAILURE() << "no error";
    return 0;
}

template<typename T> std::int64_t decodingErrorCode(const PropertyList& tree, std::string* message = nullptr)
{
    return errorCode(
        [&] { PropertyListDecoder().decode<T>(PropertyListSerialization::data(tree)); }, message);
}

} // namespace

TEST(PropertyListEncoder, CodesNestedValuesAsTheirPropertyListTree)
{
    PropertyList expected = PropertyList::Dictionary {
        { "decimalNumber",
            PropertyList::Dictionary { { "exponent", -1 }, { "length", 1 }, { "isNegative", true },
                { "isCompact", true }, { "mantissa", PropertyList::Array { 125, 0, 0, 0, 0, 0, 0, 0 } } } },
        { "sign", 1 },
    };
    EXPECT_EQ(PropertyListEncoder().propertyList(minusTwelveAndAHalf()), expected);

    Data written = PropertyListEncoder().encode(minusTwelveAndAHalf());
    ASSERT_GE(written.size(), 8u);
    EXPECT_EQ(stringView(written).substr(0, 8), "bplist00");
    EXPECT_EQ(PropertyListSerialization::propertyList(written), expected);
    EXPECT_EQ(PropertyListDecoder().decode<TypedNumber>(written), minusTwelveAndAHalf());

    TypedNumber noted = minusTwelveAndAHalf();
    noted.note = "typed";
    EXPECT_EQ(PropertyListDecoder().decode<TypedNumber>(PropertyListEncoder().encode(noted)), noted);
}

TEST(PropertyListEncoder, RefusesATopLevelFragmentAsThePlatformDoes)
{
    std::string message;
    EXPECT_EQ(errorCode([] { PropertyListEncoder().encode(7); }, &message), CocoaError::coderInvalidValue);
    EXPECT_NE(message.find("number property list fragment"), std::string::npos);
    EXPECT_EQ(
        errorCode([] { PropertyListEncoder().encode(std::string("text")); }), CocoaError::coderInvalidValue);
    EXPECT_EQ(errorCode([] { PropertyListEncoder().encode(Date(0)); }), CocoaError::coderInvalidValue);
    // Containers and data are whole documents.
    EXPECT_NO_THROW(PropertyListEncoder().encode(std::vector<int> { 1, 2 }));
    EXPECT_NO_THROW(PropertyListEncoder().encode(Data { 1 }));
    // A fragment still decodes.
    EXPECT_EQ(
        PropertyListDecoder().decode<std::int64_t>(PropertyListSerialization::data(PropertyList(7))), 7);
}

TEST(PropertyListEncoder, WritesXMLWhenAsked)
{
    PropertyListEncoder encoder;
    encoder.outputFormat = PropertyListSerialization::PropertyListFormat::xml;
    Data written = encoder.encode(minusTwelveAndAHalf());
    EXPECT_NE(stringView(written).find("<key>isNegative</key>"), std::string_view::npos);
    EXPECT_EQ(PropertyListDecoder().decode<TypedNumber>(written), minusTwelveAndAHalf());
}

TEST(PropertyListDecoder, ChecksNumberKindsAndRangesAsThePlatformDoes)
{
    EXPECT_EQ(PropertyListDecoder().decodePropertyList<std::int64_t>(PropertyList(5.0)), 5);
    EXPECT_EQ(PropertyListDecoder().decodePropertyList<double>(PropertyList(5)), 5.0);
    EXPECT_EQ(PropertyListDecoder().decodePropertyList<std::uint64_t>(PropertyList(-1)),
        std::numeric_limits<std::uint64_t>::max());

    struct Case {
        const char* name;
        std::function<std::int64_t(std::string*)> decode;
        const char* message;
    } cases[] = {
        { "UInt16 out of range",
            [](std::string* m) {
                return decodingErrorCode<std::vector<std::uint16_t>>(PropertyList::Array { 70000 }, m);
            },
            "does not fit in UInt16" },
        { "negative unsigned",
            [](std::string* m) {
                return decodingErrorCode<std::vector<std::uint32_t>>(PropertyList::Array { -1 }, m);
            },
            "does not fit in UInt32" },
        { "fractional integer",
            [](std::string* m) {
                return decodingErrorCode<std::vector<int>>(PropertyList::Array { 5.5 }, m);
            },
            "does not fit" },
        { "bool from an integer",
            [](std::string* m) { return decodingErrorCode<std::vector<bool>>(PropertyList::Array { 1 }, m); },
            "Expected to decode Bool" },
        { "integer from a bool",
            [](std::string* m) {
                return decodingErrorCode<std::vector<int>>(PropertyList::Array { true }, m);
            },
            "found a boolean" },
        { "string from a number",
            [](std::string* m) {
                return decodingErrorCode<std::vector<std::string>>(PropertyList::Array { 1 }, m);
            },
            "Expected to decode String" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string message;
        EXPECT_EQ(c.decode(&message), CocoaError::coderReadCorrupt);
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
}

TEST(PropertyListDecoder, NamesTheMissingKeyOrWrongValueWithItsPath)
{
    PropertyList tree = PropertyListEncoder().propertyList(minusTwelveAndAHalf());
    PropertyList missing = tree;
    missing.dictionary()->at("decimalNumber").dictionary()->erase("length");
    std::string message;
    EXPECT_EQ(decodingErrorCode<TypedNumber>(missing, &message), CocoaError::coderValueNotFound);
    EXPECT_NE(message.find("\"length\" at \"decimalNumber\""), std::string::npos) << message;

    PropertyList wrong = tree;
    (*wrong.dictionary()->at("decimalNumber").dictionary()->at("mantissa").array())[3] = "x";
    EXPECT_EQ(decodingErrorCode<TypedNumber>(wrong, &message), CocoaError::coderReadCorrupt);
    EXPECT_NE(message.find("\"decimalNumber.mantissa.Index 3\""), std::string::npos) << message;

    PropertyList notKeyed = PropertyList::Array {};
    EXPECT_EQ(decodingErrorCode<TypedNumber>(notKeyed, &message), CocoaError::coderReadCorrupt);
    EXPECT_EQ(errorCode([] { PropertyListDecoder().decode<TypedNumber>(dataFromString("nope")); }),
        CocoaError::coderReadCorrupt);
}
