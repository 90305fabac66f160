/*
 * Takes trees through PropertyListSerialization in both directions, as binary and as XML, and
 * compares the results. everyKind supplies the tree for the round trips and the valid file that is
 * later damaged, while the FoundationTesting builders make binary files with chosen faults, depth
 * or sharing. readErrorCode turns a refused read into its error code: malformed or oversized input
 * must give propertyListReadCorrupt, and values that cannot be written must give
 * propertyListWriteInvalid. The very long and very deep inputs also guard against slow reading and
 * stack overflow.
 */
#include "Platform/Foundation/Coding/PropertyListSerialization.h"
#include "tests/Foundation/BinaryPropertyListBuilder.h"
#include "tests/Foundation/PropertyListPrinting.h"

#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <tuple>

using namespace Foundation;
using Format = PropertyListSerialization::PropertyListFormat;

namespace {

Data bytes(std::string_view text)
{
    return dataFromString(text);
}

Data fromHex(std::string_view hex)
{
    Data out;
    // Takes two digits at a time, so "13ff" gives the bytes 0x13 and 0xff. The bound i + 1 means a
    // single digit left at the end is ignored.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return out;
}

// Returns the code of the Error that reading throws, after checking its domain and that it has a
// description. A read that succeeds marks the test as failed and returns 0. The limits default to
// those a normal caller gets.
std::int64_t readErrorCode(const Data& data, const PropertyListReadLimits& limits = {})
{
    try {
        PropertyListSerialization::propertyList(data, limits);
    } catch (const Error& error) {
        EXPECT_EQ(error.domain(), "NSCocoaErrorDomain");
        EXPECT_FALSE(error.localizedDescription().empty());
        return error.code();
    }
    ADD_FAILURE() << "read without an error";
    return 0;
}

// A tree with every kind, the edge values of each, and nothing XML drops (XML dates are whole seconds).
PropertyList everyKind(bool fractionalDates)
{
    PropertyList::Dictionary tree;
    tree.emplace("negative", -5);
    tree.emplace("smallest", std::numeric_limits<std::int64_t>::min());
    tree.emplace("largest", std::numeric_limits<std::int64_t>::max());
    tree.emplace("zero", 0);
    tree.emplace("real", 0.1);
    tree.emplace("negativeReal", -1.5e300);
    tree.emplace("yes", true);
    tree.emplace("no", false);
    tree.emplace("text", "Gr\u00fc\u00dfe \u65e5\u672c \U0001F600");
    tree.emplace("empty", "");
    tree.emplace("bytes", Data { 0, 1, 0, 255 });
    tree.emplace("noBytes", Data {});
    tree.emplace("uid", UID { 7 });
    // Quarters of a second have an exact binary form, so the dates can be compared for equality
    // after a round trip.
    tree.emplace("recent", Date(fractionalDates ? 757382400.25 : 757382400.0));
    tree.emplace("before2001", Date(fractionalDates ? -86400.75 : -86400.0));
    tree.emplace(
        "list", PropertyList::Array { 1, "two", PropertyList::Array {}, PropertyList::Dictionary {} });
    tree.emplace("$dollar", PropertyList::Dictionary { { "inner", 3.0 } });
    return tree;
}

} // namespace

TEST(PropertyListSerialization, EveryKindRoundTripsThroughBothFormats)
{
    for (auto format : { Format::binary, Format::xml }) {
        SCOPED_TRACE(format == Format::binary ? "binary" : "xml");
        // XML would lose the fractions of a second, so only the binary tree gets them; otherwise
        // the comparison below would fail for XML.
        PropertyList tree = everyKind(format == Format::binary);
        Data written = PropertyListSerialization::data(tree, format);
        // Filled in by the read, which works out the format from the bytes alone.
        Format detected;
        PropertyList read = PropertyListSerialization::propertyList(written, detected);
        EXPECT_EQ(detected, format);
        EXPECT_EQ(read, tree);
    }
}

TEST(PropertyListSerialization, ALongArrayIsReadWholeAndInOrder)
{
    // libplist finds array items by walking from the first: reading them by index would take the
    // square of the length (minutes for this one).
    PropertyList::Array items;
    for (std::int64_t index = 0; index < 200'000; ++index)
        items.emplace_back(index);
    PropertyList array(std::move(items));
    auto bytes = PropertyListSerialization::data(array);
    EXPECT_EQ(PropertyListSerialization::propertyList(bytes), array);
}

TEST(PropertyListSerialization, ABinaryFileWritesEqualValuesOnceAndCountsOfAnySize)
{
    // 300 dictionaries: more than 255 objects (two-byte references), counts of 15 and more (written
    // after their marker), texts in ASCII and in UTF-16 with a pair of surrogates.
    const std::string wide = "Gr\u00fc\u00dfe \U0001F600 " + std::string(20, 'x');
    PropertyList::Array items;
    for (std::int64_t index = 0; index < 300; ++index) {
        items.emplace_back(PropertyList::Dictionary { { "shared", "the same text" }, { "index", index },
            { "wide", wide }, { "negative", -index }, { "bytes", Data(20, 7) }, { "date", Date(86400.5) } });
    }
    PropertyList tree(std::move(items));
    Data written = PropertyListSerialization::data(tree);
    EXPECT_EQ(PropertyListSerialization::propertyList(written), tree);
    // Counts matches in the raw bytes of the file. This works for the ASCII texts and the data,
    // but would not find the wide text, which is stored as UTF-16.
    auto occurrences = [&](std::string_view text) {
        std::string_view file(reinterpret_cast<const char*>(written.data()), written.size());
        std::size_t count = 0;
        // Starting again one byte after the last match counts overlapping ones too: a run of 21
        // equal bytes would give two matches for a pattern of 20.
        for (auto at = file.find(text); at != std::string_view::npos; at = file.find(text, at + 1))
            ++count;
        return count;
    };
    // The 300 dictionaries each use this text, and the key below, but refer to one stored object.
    EXPECT_EQ(occurrences("the same text"), 1u);
    EXPECT_EQ(occurrences("shared"), 1u);
    EXPECT_EQ(occurrences(std::string(20, '\x07')), 1u);
}

TEST(PropertyListSerialization, BinaryIntegersKeepTheirSignInTheWrittenBytes)
{
    // -1 as an 8-byte integer (marker 0x13), which the platform reads as -1, not as 2^64 - 1.
    Data written = PropertyListSerialization::data(PropertyList(-1));
    // Comparing the whole file fixes the marker and the layout as well as the value. A round trip
    // alone would not notice a sign lost in writing if reading made up for it.
    EXPECT_EQ(written,
        fromHex("62706c6973743030"
                "13ffffffffffffffff"
                "08"
                "000000000000010100000000000000010000000000000000"
                "0000000000000011"));
}

TEST(PropertyListSerialization, ReadsWhatAnotherWriterMade)
{
    // Written by Python's plistlib: [2**64 - 1 (a 16-byte integer), "a\u00e9" (UTF-16), 1.5, UID(3),
    // {"k": True}, 2001-01-02, -7].
    Data binary
        = fromHex("62706c6973743030a701020304050809140000000000000000ffffffffffffffff62006100e9233ff800"
                  "00000000008003d10607516b093340f518000000000013fffffffffffffff9081021262f31343637400000"
                  "000000000101000000000000000a00000000000000000000000000000049");
    // The same values as XML, with the UID in its "CF$UID" spelling.
    Data xml = bytes(R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<array>
	<integer>18446744073709551615</integer>
	<string>aé</string>
	<real>1.5</real>
	<dict><key>CF$UID</key><integer>3</integer></dict>
	<dict><key>k</key><true/></dict>
	<!-- a comment with </array> inside -->
	<date>2001-01-02T00:00:00Z</date>
	<integer>-7</integer>
</array>
</plist>
)");
    // Integers are held as signed 64-bit values, so 2^64 - 1, which has the same 64 bits as -1, is
    // expected to read as -1 in both formats.
    PropertyList expected(PropertyList::Array {
        -1, "a\u00e9", 1.5, UID { 3 }, PropertyList::Dictionary { { "k", true } }, Date(86400), -7 });
    for (const auto& [name, data, format] :
        { std::tuple("binary", binary, Format::binary), std::tuple("xml", xml, Format::xml) }) {
        SCOPED_TRACE(name);
        Format detected;
        EXPECT_EQ(PropertyListSerialization::propertyList(data, detected), expected);
        EXPECT_EQ(detected, format);
    }
}

TEST(PropertyListSerialization, RefusesMalformedInputWithAnError)
{
    Data valid = PropertyListSerialization::data(everyKind(true));
    // Half of the file keeps the mark at the start but loses the trailer at the end, which a
    // reader needs to find the objects.
    Data truncated(valid.begin(), valid.begin() + static_cast<std::ptrdiff_t>(valid.size() / 2));
    Data badTrailer = valid;
    badTrailer[badTrailer.size() - 1] = 0xFF; // the offset table beyond the file
    // The file has a single object, an array whose one element refers to object 9.
    Data badReference
        = FoundationTesting::binaryPropertyList({ FoundationTesting::arrayObject({ 9 }, 1) }, 0, 1);
    // Object 0 holds object 1 and object 1 holds object 0, so following the references without a
    // check would never end.
    Data cycle = FoundationTesting::binaryPropertyList(
        { FoundationTesting::arrayObject({ 1 }, 1), FoundationTesting::arrayObject({ 0 }, 1) }, 0, 1);
    // Text handled as a C string would end at the NUL and silently become "a", so such a string is
    // refused instead of shortened.
    Data nulString = FoundationTesting::binaryPropertyList({ { 0x53, 'a', 0, 'b' } }, 0, 1);
    Data nulWideString = FoundationTesting::binaryPropertyList({ { 0x62, 0, 'a', 0, 0 } }, 0, 1);
    // A date in the year 4001 (libplist would read garbage).
    Data farDate = FoundationTesting::binaryPropertyList({ fromHex("33422d63c37f000000") }, 0, 1);

    // Each input is broken in a different way, yet all must give the same code. The XML with a NUL
    // is listed byte by byte because a string literal passed to bytes would end at the NUL. The
    // UID 4294967296 is 2^32, one more than 32 bits can hold.
    struct Case {
        const char* name;
        Data data;
    } cases[] = {
        { "empty", Data {} },
        { "garbage", bytes("not a property list at all") },
        { "only the mark", bytes("bplist00") },
        { "truncated binary", truncated },
        { "trailer pointing outside", badTrailer },
        { "reference beyond the objects", badReference },
        { "container inside itself", cycle },
        { "string with NUL", nulString },
        { "UTF-16 string with NUL", nulWideString },
        { "binary date out of range", farDate },
        { "XML date out of range", bytes("<plist><date>4001-01-01T00:00:00Z</date></plist>") },
        { "XML not UTF-8", bytes("<plist><string>\xff\xfe</string></plist>") },
        { "XML cut off", bytes("<plist><array><string>a</string>") },
        { "XML with a NUL byte",
            Data { '<', 'p', 'l', 'i', 's', 't', '>', '<', 's', 't', 'r', 'i', 'n', 'g', '>', 'a', 0, 'b',
                '<', '/', 's', 't', 'r', 'i', 'n', 'g', '>', '<', '/', 'p', 'l', 'i', 's', 't', '>' } },
        { "UID beyond 32 bits",
            bytes("<plist><dict><key>CF$UID</key><integer>4294967296</integer></dict></plist>") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readErrorCode(c.data), CocoaError::propertyListReadCorrupt);
    }
}

TEST(PropertyListSerialization, MeasuresDepthAndSharingBeforeLibplistParses)
{
    // Without the check, libplist recurses once per level and overflows the stack at this depth, and
    // spells out 2^60 copies of the shared array.
    EXPECT_EQ(readErrorCode(FoundationTesting::nestedArrays(200'000)), CocoaError::propertyListReadCorrupt);
    EXPECT_EQ(readErrorCode(FoundationTesting::doublingArrays(60)), CocoaError::propertyListReadCorrupt);

    // The tags are never closed, so this text is malformed at any depth; what matters is that it
    // ends in an error and not in a stack overflow.
    std::string deepXML = "<plist>";
    for (int i = 0; i < 200'000; ++i)
        deepXML += "<array>";
    EXPECT_EQ(readErrorCode(bytes(deepXML)), CocoaError::propertyListReadCorrupt);

    PropertyListReadLimits limits;
    // The two calls fix the exact boundary: with a maximum of 10, nestedArrays(9) is read and
    // nestedArrays(10) is refused.
    limits.maximumDepth = 10;
    EXPECT_NO_THROW(PropertyListSerialization::propertyList(FoundationTesting::nestedArrays(9), limits));
    EXPECT_EQ(
        readErrorCode(FoundationTesting::nestedArrays(10), limits), CocoaError::propertyListReadCorrupt);
    // Shared arrays count once for each place they appear. With the number doubling per level, 1 +
    // 2 + ... + 2^8 is 511 and passes, while another level brings 1023, above 1000. The depth
    // limit of 10 still applies here, since limits is reused.
    limits.maximumNodeCount = 1000;
    EXPECT_NO_THROW(PropertyListSerialization::propertyList(FoundationTesting::doublingArrays(8), limits));
    EXPECT_EQ(
        readErrorCode(FoundationTesting::doublingArrays(9), limits), CocoaError::propertyListReadCorrupt);
    // nestedArrays(2) is far shallower than the depth accepted above, so the refusal comes from
    // the size. The mark and trailer of a binary file alone take 8 + 32 bytes.
    limits.maximumInputSize = 16;
    EXPECT_EQ(readErrorCode(FoundationTesting::nestedArrays(2), limits), CocoaError::propertyListReadCorrupt);
}

TEST(PropertyListSerialization, RefusesToWriteWhatItCouldNotReadBack)
{
    // The strings with a NUL give their length of 3, because a plain literal would stop at the NUL
    // and leave a valid "a". The lone byte 0xC3 starts a two-byte UTF-8 character that never ends.
    // 1ull << 32 is the first UID that needs a 33rd bit.
    struct Case {
        const char* name;
        PropertyList value;
    } cases[] = {
        { "string with NUL", PropertyList(std::string("a\0b", 3)) },
        { "key with NUL", PropertyList(PropertyList::Dictionary { { std::string("a\0b", 3), 1 } }) },
        { "string not UTF-8", PropertyList(std::string("\xc3")) },
        { "date in 4001", PropertyList(Date(63113904000.0)) },
        { "date just before 2001", PropertyList(Date(-0.5)) },
        { "UID beyond 32 bits", PropertyList(UID { 1ull << 32 }) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The refusal has to come while writing, so that no file is produced that reads back
        // differently or not at all.
        try {
            PropertyListSerialization::data(c.value);
            ADD_FAILURE() << "written without an error";
        } catch (const Error& error) {
            EXPECT_EQ(error.code(), CocoaError::propertyListWriteInvalid);
        }
    }
}
