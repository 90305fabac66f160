/*
 * Checks that decimals survive keyed archives and property list coding, and that the stored fields
 * have the expected names and values. A group object carries the decimal through the archiver, and
 * damaged archives are made by editing the resulting property list before it is serialized again.
 * The later part does the same for a plain struct that goes through the property list encoder and
 * decoder. Bad fields must end in a typed error in both routes, never in a wrong number.
 */
#include "Platform/Foundation/Coding/ArchiveClassRegistry.h"
#include "Platform/Foundation/Coding/KeyedArchiver.h"
#include "Platform/Foundation/Coding/KeyedUnarchiver.h"
#include "Platform/Foundation/Coding/PropertyListDecoder.h"
#include "Platform/Foundation/Coding/PropertyListEncoder.h"
#include "Platform/Foundation/Decimal/DecimalNumberCodable.h"
#include "tests/Foundation/ArchiveTestClasses.h"
#include "tests/Foundation/PropertyListPrinting.h"

#include <gtest/gtest.h>

using namespace Foundation;
using namespace FoundationTesting;

namespace {

// These reach the edges of the type: zero, 38 nines as the longest run of digits, the same number
// of decimal places on a negative value, and the exponent 127.
const char* const decimalTexts[] = {
    "0",
    "-12.5",
    "99999999999999999999999999999999999999",
    "-0.00000000000000000000000000000000000001",
    "3.14159265358979323846264338327950288",
    "1e127",
};

std::vector<DecimalNumber> decimals()
{
    // NaN goes in through its own factory, ahead of the values parsed from text.
    std::vector<DecimalNumber> values { DecimalNumber::notANumber() };
    for (const char* text : decimalTexts)
        values.emplace_back(std::string_view(text));
    return values;
}

// The decimal is stored twice, once in a typed property and once inside a mixed array, so both
// ways of reading it back are exercised.
std::shared_ptr<TestGroup> groupWith(const DecimalNumber& value)
{
    auto group = std::make_shared<TestGroup>();
    group->amount = value;
    group->extra = ArchiveValue::Array { value, "after" };
    return group;
}

// The archive of a group with a decimal, with that decimal's table entry changed by `edit`.
Data withDecimalEntry(const std::function<void(PropertyList::Dictionary&)>& edit)
{
    PropertyList archive = KeyedArchiver::archivedPropertyList(groupWith(DecimalNumber("-12.5")));
    // Objects sit in one flat table and refer to each other by index. Entry 1 is the group itself,
    // and its "amount" holds the index of the decimal's entry, which is what the edit receives.
    auto& objects = *archive.dictionary()->at("$objects").array();
    auto uid = objects[1].dictionary()->at("amount").uid()->value;
    edit(*objects[uid].dictionary());
    return PropertyListSerialization::data(archive);
}

// A minimal coded type that nests a decimal under a key, so the tests can see both the nested form
// and the coding path of an error.
struct TypedDigits {
    DecimalNumber decimalNumber;
    std::int64_t sign = 0;
    void encode(Encoder& encoder) const
    {
        encoder.encode("decimalNumber", decimalNumber);
        encoder.encode("sign", sign);
    }
    static TypedDigits decode(const Decoder& decoder)
    {
        return { decoder.decode<DecimalNumber>("decimalNumber"), decoder.decode<std::int64_t>("sign") };
    }
};

} // namespace

TEST(DecimalNumberArchiving, RoundTripsInBothWaysOfUnarchiving)
{
    // The second way of unarchiving below is given no list of allowed classes, so the group's
    // class must be registered before it runs.
    ArchiveClassRegistry::shared().registerClass<TestGroup>();
    for (const auto& value : decimals()) {
        SCOPED_TRACE(value.description());
        Data archive = KeyedArchiver::archivedData(groupWith(value));
        auto allowed = KeyedUnarchiver::unarchivedObjectOfClass<TestGroup>(archive, testClasses());
        auto registered = KeyedUnarchiver::safeUnarchivedObjectOfClass<TestGroup>(archive);
        for (const auto& group : { allowed, registered }) {
            ASSERT_TRUE(group);
            // This holds for NaN too, because DecimalNumber compares NaN equal to itself, unlike a
            // double.
            EXPECT_EQ(group->amount, value);
            ASSERT_TRUE(group->extra.array());
            EXPECT_EQ(group->extra.array()->at(0).decimalNumber(), value);
        }
    }
}

TEST(DecimalNumberArchiving, WritesThePlatformFields)
{
    PropertyList archive = KeyedArchiver::archivedPropertyList(groupWith(DecimalNumber("-12.5")));
    const auto& objects = *archive.find("$objects")->array();
    const PropertyList& entry = objects.at(objects[1].find("amount")->uid()->value);
    // -12.5 is stored as 125 with exponent -1 and a separate sign. 125 fits in one 16-bit word, so
    // the length is 1.
    EXPECT_EQ(*entry.find("NS.exponent"), PropertyList(-1));
    EXPECT_EQ(*entry.find("NS.length"), PropertyList(1));
    EXPECT_EQ(*entry.find("NS.negative"), PropertyList(true));
    EXPECT_EQ(*entry.find("NS.compact"), PropertyList(true));
    // The mantissa has a fixed size of eight words, 16 bytes, with the low byte first, so 125 is
    // in the first byte and unused words are zero.
    EXPECT_EQ(
        *entry.find("NS.mantissa"), PropertyList(Data { 125, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }));
    EXPECT_EQ(*entry.find("NS.mantissa.bo"), PropertyList(1));
    EXPECT_EQ(objects.at(entry.find("$class")->uid()->value),
        PropertyList(PropertyList::Dictionary { { "$classname", "NSDecimalNumber" },
            { "$classes", PropertyList::Array { "NSDecimalNumber", "NSNumber", "NSValue", "NSObject" } } }));
}

TEST(DecimalNumberArchiving, ReadsThePlaceholderClassNameAndRefusesImpossibleFields)
{
    // The empty edit leaves a valid archive. The class name is kept in a table entry of its own,
    // not in the decimal's, so the block below has to search the whole table for it.
    Data placeholder = withDecimalEntry([](auto&) {});
    {
        PropertyList archive = PropertyListSerialization::propertyList(placeholder);
        auto& objects = *archive.dictionary()->at("$objects").array();
        for (auto& object : objects) {
            auto* fields = object.dictionary();
            // The table also holds entries that are not dictionaries, for which the pointer is
            // null, and dictionaries without a class name.
            if (fields && fields->count("$classname")
                && fields->at("$classname") == PropertyList("NSDecimalNumber"))
                fields->at("$classname") = "NSDecimalNumberPlaceholder";
        }
        placeholder = PropertyListSerialization::data(archive);
    }
    auto group = KeyedUnarchiver::unarchivedObjectOfClass<TestGroup>(placeholder, testClasses());
    EXPECT_EQ(group->amount, DecimalNumber("-12.5"));

    // Each archive is valid but for one change, so an error can be traced to that change. The
    // first three break the size, the length limit of eight words and the byte order; the fourth
    // puts a reference where the bytes should be inline.
    struct Case {
        const char* name;
        Data archive;
    } cases[] = {
        { "a short mantissa", withDecimalEntry([](auto& fields) { fields["NS.mantissa"] = Data(15, 0); }) },
        { "a length beyond eight words", withDecimalEntry([](auto& fields) { fields["NS.length"] = 9; }) },
        { "an unknown byte order", withDecimalEntry([](auto& fields) { fields["NS.mantissa.bo"] = 3; }) },
        { "a mantissa by reference",
            withDecimalEntry([](auto& fields) { fields["NS.mantissa"] = UID { 1 }; }) },
        { "a string where the decimal belongs",
            [] {
                PropertyList archive = KeyedArchiver::archivedPropertyList(groupWith(DecimalNumber("-12.5")));
                auto& objects = *archive.dictionary()->at("$objects").array();
                // The group's reference stays intact and now leads to a string, so the failure
                // comes from the type found there, not from a dangling index.
                objects[objects[1].dictionary()->at("amount").uid()->value] = "12.5";
                return PropertyListSerialization::data(archive);
            }() },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            KeyedUnarchiver::unarchivedObjectOfClass<TestGroup>(c.archive, testClasses());
            // Reaching this line means nothing was thrown. The failure is not fatal, so the
            // remaining cases still run.
            ADD_FAILURE() << "read without an error";
        } catch (const Error& error) {
            EXPECT_EQ(error.code(), CocoaError::coderReadCorrupt) << error.localizedDescription();
        }
    }
}

TEST(DecimalNumberCodable, IsTheFormANumberItemStores)
{
    TypedDigits digits { DecimalNumber("-12.5"), 1 };
    PropertyList expected = PropertyList::Dictionary {
        { "decimalNumber",
            PropertyList::Dictionary { { "exponent", -1 }, { "length", 1 }, { "isNegative", true },
                { "isCompact", true }, { "mantissa", PropertyList::Array { 125, 0, 0, 0, 0, 0, 0, 0 } } } },
        { "sign", 1 },
    };
    // Unlike the archive, this form nests the fields under shorter keys and writes the mantissa as
    // eight numbers, one for each 16-bit word.
    EXPECT_EQ(PropertyListEncoder().propertyList(digits), expected);
    for (const auto& value : decimals()) {
        SCOPED_TRACE(value.description());
        Data coded = PropertyListEncoder().encode(TypedDigits { value, 0 });
        EXPECT_EQ(PropertyListDecoder().decode<TypedDigits>(coded).decimalNumber, value);
    }

    PropertyList tooLong = expected;
    // Nine words is one more than the mantissa can have. The change is made on a copy, so the
    // expected value above stays whole.
    tooLong.dictionary()->at("decimalNumber").dictionary()->at("length") = 9;
    try {
        PropertyListDecoder().decodePropertyList<TypedDigits>(tooLong);
        ADD_FAILURE() << "decoded without an error";
    } catch (const DecodingError& error) {
        EXPECT_EQ(error.kind(), DecodingError::Kind::dataCorrupted);
        // The path stops at the decimal's own key and does not name "length", since the fields are
        // judged together as one value.
        EXPECT_EQ(error.codingPath(), std::vector<std::string> { "decimalNumber" });
    }
}
