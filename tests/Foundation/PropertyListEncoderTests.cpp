/*
 * Takes typed values through PropertyListEncoder and PropertyListDecoder and checks the tree, the
 * bytes and the errors along the way. TypedNumber and its nested Digits name their own keys in
 * encode and decode, so the coders work through them level by level. One sample value is paired
 * with the tree it must produce; the refusal test damages fresh copies of that tree and compares
 * the kind and path of the resulting error.
 */
#include "Platform/Foundation/Coding/PropertyListDecoder.h"
#include "Platform/Foundation/Coding/PropertyListEncoder.h"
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
    // The element type sets the accepted range: a word above 65535 must be refused on decoding,
    // not cut down to 16 bits.
    std::vector<std::uint16_t> mantissa;

    void encode(Encoder& encoder) const
    {
        encoder.encode("exponent", exponent);
        encoder.encode("length", length);
        encoder.encode("isNegative", isNegative);
        encoder.encode("isCompact", isCompact);
        encoder.encode("mantissa", mantissa);
    }
    static Digits decode(const Decoder& decoder)
    {
        // The values fill the members by position, so this order must follow the order of the
        // fields, whatever the keys say.
        return { decoder.decode<std::int32_t>("exponent"), decoder.decode<std::uint32_t>("length"),
            decoder.decode<bool>("isNegative"), decoder.decode<bool>("isCompact"),
            decoder.decode<std::vector<std::uint16_t>>("mantissa") };
    }
    bool operator==(const Digits&) const = default;
};

struct TypedNumber {
    Digits decimalNumber;
    std::int64_t sign = 0;
    std::optional<std::string> note;

    void encode(Encoder& encoder) const
    {
        encoder.encode("decimalNumber", decimalNumber);
        encoder.encode("sign", sign);
        // Leaves the key out when there is no note, which is why the expected tree has no "note"
        // entry at all.
        encoder.encodeIfPresent("note", note);
    }
    static TypedNumber decode(const Decoder& decoder)
    {
        return { decoder.decode<Digits>("decimalNumber"), decoder.decode<std::int64_t>("sign"),
            decoder.decodeIfPresent<std::string>("note") };
    }
    bool operator==(const TypedNumber&) const = default;
};

// -12.5: mantissa 125, exponent -1.
TypedNumber minusTwelveAndAHalf()
{
    return { { -1, 1, true, true, { 125, 0, 0, 0, 0, 0, 0, 0 } }, 1, std::nullopt };
}

PropertyList minusTwelveAndAHalfTree()
{
    // Written out by hand and not through the encoder, so that it can serve as an independent
    // check of the encoder's result.
    return PropertyList::Dictionary {
        { "decimalNumber",
            PropertyList::Dictionary { { "exponent", -1 }, { "length", 1 }, { "isNegative", true },
                { "isCompact", true }, { "mantissa", PropertyList::Array { 125, 0, 0, 0, 0, 0, 0, 0 } } } },
        { "sign", 1 },
    };
}

// Writes the tree to bytes, decodes them as T and returns the DecodingError this throws. If
// decoding succeeds, the test is marked as failed and a placeholder error is returned, so the
// caller can go on to its next case. Other exceptions pass through.
template<class T> DecodingError decodingError(const PropertyList& tree)
{
    try {
        PropertyListDecoder().decode<T>(PropertyListSerialization::data(tree));
    } catch (const DecodingError& error) {
        return error;
    }
    ADD_FAILURE() << "decoded without an error";
    return DecodingError(DecodingError::Kind::dataCorrupted, {}, "");
}

} // namespace

TEST(PropertyListEncoder, EncodesNestedValuesAsTheirPropertyListTree)
{
    EXPECT_EQ(PropertyListEncoder().propertyList(minusTwelveAndAHalf()), minusTwelveAndAHalfTree());

    Data written = PropertyListEncoder().encode(minusTwelveAndAHalf());
    ASSERT_GE(written.size(), 8u);
    // The binary format starts with this mark, so it is what the encoder writes when no format is
    // chosen.
    EXPECT_EQ(stringView(written).substr(0, 8), "bplist00");
    EXPECT_EQ(PropertyListSerialization::propertyList(written), minusTwelveAndAHalfTree());
    EXPECT_EQ(PropertyListDecoder().decode<TypedNumber>(written), minusTwelveAndAHalf());

    // The sample has no note, so a second value is needed to take a present optional through both
    // directions.
    TypedNumber noted = minusTwelveAndAHalf();
    noted.note = "typed";
    EXPECT_EQ(PropertyListDecoder().decode<TypedNumber>(PropertyListEncoder().encode(noted)), noted);
}

TEST(PropertyListEncoder, RefusesATopLevelFragmentAsThePlatformDoes)
{
    try {
        PropertyListEncoder().encode(7);
        ADD_FAILURE() << "a bare number was encoded";
    } catch (const EncodingError& error) {
        // The message has to name the kind of fragment, so the test looks for that part of the
        // text only.
        EXPECT_NE(std::string(error.what()).find("number property list fragment"), std::string::npos);
    }
    EXPECT_THROW(PropertyListEncoder().encode(std::string("text")), EncodingError);
    EXPECT_THROW(PropertyListEncoder().encode(Date(0)), EncodingError);
    // Containers are whole documents; a fragment still decodes.
    EXPECT_EQ(
        PropertyListSerialization::propertyList(PropertyListEncoder().encode(std::vector<int> { 1, -2 })),
        PropertyList(PropertyList::Array { 1, -2 }));
    // The bare 7 is written by the serializer directly, since the encoder would refuse it.
    EXPECT_EQ(
        PropertyListDecoder().decode<std::int64_t>(PropertyListSerialization::data(PropertyList(7))), 7);
}

TEST(PropertyListEncoder, WritesNilAsThePlatformDoesAndXMLWhenAsked)
{
    std::vector<std::optional<int>> values { 1, std::nullopt };
    PropertyList tree = PropertyListEncoder().propertyList(values);
    // An array cannot simply leave out an empty element, as later ones would move forward; the
    // string "$null" holds its place and decodes to nullopt again.
    EXPECT_EQ(tree, PropertyList(PropertyList::Array { 1, "$null" }));
    EXPECT_EQ(PropertyListDecoder().decodePropertyList<std::vector<std::optional<int>>>(tree), values);

    PropertyListEncoder encoder;
    encoder.outputFormat = PropertyListSerialization::PropertyListFormat::xml;
    Data written = encoder.encode(minusTwelveAndAHalf());
    // Key names stand between tags only in the XML form, so finding one shows that outputFormat
    // took effect. The decoder is not told the format.
    EXPECT_NE(stringView(written).find("<key>isNegative</key>"), std::string_view::npos);
    EXPECT_EQ(PropertyListDecoder().decode<TypedNumber>(written), minusTwelveAndAHalf());
}

TEST(PropertyListDecoder, RefusesMissingKeysWrongKindsAndNumbersOutOfRange)
{
    PropertyList missing = minusTwelveAndAHalfTree();
    missing.dictionary()->at("decimalNumber").dictionary()->erase("length");
    // Each broken tree starts from a new valid one, so it is wrong in a single place and the
    // reported path can be checked exactly.
    PropertyList wrongElement = minusTwelveAndAHalfTree();
    (*wrongElement.dictionary()->at("decimalNumber").dictionary()->at("mantissa").array())[3] = "x";
    PropertyList outOfRange = minusTwelveAndAHalfTree();
    (*outOfRange.dictionary()->at("decimalNumber").dictionary()->at("mantissa").array())[0] = 70000;
    PropertyList boolFromInteger = minusTwelveAndAHalfTree();
    // The integer 1 must not pass for true, as the two are different kinds in a property list.
    boolFromInteger.dictionary()->at("decimalNumber").dictionary()->at("isNegative") = 1;

    struct Case {
        const char* name;
        PropertyList tree;
        DecodingError::Kind kind;
        // Keys and indexes from the root down to the failure. A missing key is reported at the
        // dictionary that lacks it, so "length" itself is not in the path; list positions count
        // from zero.
        std::vector<std::string> path;
    } cases[] = {
        { "a missing key", missing, DecodingError::Kind::keyNotFound, { "decimalNumber" } },
        { "a string among numbers", wrongElement, DecodingError::Kind::typeMismatch,
            { "decimalNumber", "mantissa", "Index 3" } },
        { "a word out of range", outOfRange, DecodingError::Kind::dataCorrupted,
            { "decimalNumber", "mantissa", "Index 0" } },
        { "a boolean given as an integer", boolFromInteger, DecodingError::Kind::typeMismatch,
            { "decimalNumber", "isNegative" } },
        { "no dictionary at all", PropertyList(PropertyList::Array {}), DecodingError::Kind::typeMismatch,
            {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DecodingError error = decodingError<TypedNumber>(c.tree);
        EXPECT_EQ(error.kind(), c.kind);
        EXPECT_EQ(error.codingPath(), c.path);
    }
    // Bytes that are no property list at all must also surface as a DecodingError, not as the
    // serializer's own error type.
    try {
        PropertyListDecoder().decode<TypedNumber>(dataFromString("not a property list"));
        ADD_FAILURE() << "decoded without an error";
    } catch (const DecodingError& error) {
        EXPECT_EQ(error.kind(), DecodingError::Kind::dataCorrupted);
    }
}
