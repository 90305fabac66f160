/*
 * Archives small object graphs with KeyedArchiver and checks the property list it builds, what
 * KeyedUnarchiver makes of it, and the counts the archiver reports. An archive is a flat table,
 * $objects, whose entries refer to one another by UID, an index into that table; $top holds the
 * reference to the root. The helpers follow such references, and sampleGroup supplies a graph in
 * which one item is used three times. Reading an object of a given class takes the set of classes
 * to expect and can be bounded by KeyedArchiveLimits.
 */
#include "Platform/Foundation/Coding/KeyedArchiver.h"
#include "Platform/Foundation/Coding/KeyedUnarchiver.h"
#include "tests/Foundation/ArchiveTestClasses.h"
#include "tests/Foundation/PropertyListPrinting.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

using namespace Foundation;
using namespace FoundationTesting;

namespace {

const PropertyList::Array& objectTable(const PropertyList& archive)
{
    // Returns a reference into the archive, as entry and rootEntry do, so the archive must outlive
    // what they return. The helpers expect a well-formed archive and do not check for a missing
    // key or a value of another kind.
    return *archive.find("$objects")->array();
}

const PropertyList& entry(const PropertyList& archive, const PropertyList& reference)
{
    // A UID's value is the index in the table: 0 leads to "$null", and 1 to the root when there is
    // one. at() throws on an index past the end.
    return objectTable(archive).at(reference.uid()->value);
}

const PropertyList& rootEntry(const PropertyList& archive)
{
    return entry(archive, *archive.find("$top")->find("root"));
}

std::shared_ptr<TestGroup> sampleGroup()
{
    auto shared = std::make_shared<TestItem>("shared", 3);
    shared->flag = true;
    shared->ratio = 0.25;
    auto group = std::make_shared<TestGroup>();
    // shared stands in the list twice and is the favourite as well, so three references lead to
    // one object and the archive should hold two TestItem entries.
    group->items = { shared, std::make_shared<TestItem>("other", -5), shared };
    group->favourite = shared;
    group->created = Date(757382400.125);
    group->enabled = true;
    group->amount = DecimalNumber("-12.5");
    return group;
}

} // namespace

TEST(KeyedArchiver, WritesThePlatformStructure)
{
    PropertyList archive = KeyedArchiver::archivedPropertyList(sampleGroup());

    EXPECT_EQ(*archive.find("$archiver"), PropertyList("NSKeyedArchiver"));
    EXPECT_EQ(*archive.find("$version"), PropertyList(100000));
    EXPECT_EQ(*archive.find("$top"), PropertyList(PropertyList::Dictionary { { "root", UID { 1 } } }));
    EXPECT_EQ(objectTable(archive).front(), PropertyList("$null"));

    const PropertyList& root = rootEntry(archive);
    EXPECT_EQ(entry(archive, *root.find("$class")),
        PropertyList(PropertyList::Dictionary { { "$classname", "TestGroup" },
            { "$classes", PropertyList::Array { "TestGroup", "TestBase", "NSObject" } } }));
    // nil is the null reference; inline values sit in the object; number objects by reference.
    EXPECT_EQ(*root.find("parent"), PropertyList(UID { 0 }));
    EXPECT_EQ(entry(archive, *root.find("enabled")), PropertyList(true));
    const PropertyList& item = entry(archive, *root.find("favourite"));
    EXPECT_EQ(*item.find("count"), PropertyList(3));
    EXPECT_EQ(*item.find("flag"), PropertyList(true));
    EXPECT_EQ(*item.find("ratio"), PropertyList(0.25));
    EXPECT_EQ(entry(archive, *item.find("name")), PropertyList("shared"));
    // Dates and arrays are objects of the platform's classes.
    const PropertyList& date = entry(archive, *root.find("created"));
    EXPECT_EQ(*date.find("NS.time"), PropertyList(757382400.125));
    EXPECT_EQ(*entry(archive, *date.find("$class")).find("$classname"), PropertyList("NSDate"));
    const PropertyList& items = entry(archive, *root.find("items"));
    EXPECT_EQ(*entry(archive, *items.find("$class")).find("$classes"),
        PropertyList(PropertyList::Array { "NSMutableArray", "NSArray", "NSObject" }));
}

TEST(KeyedArchiver, ASharedObjectIsWrittenOnceAndReadBackAsOneObject)
{
    PropertyList archive = KeyedArchiver::archivedPropertyList(sampleGroup());
    const PropertyList& root = rootEntry(archive);
    const auto& references = *entry(archive, *root.find("items")).find("NS.objects")->array();
    ASSERT_EQ(references.size(), 3u);
    EXPECT_EQ(references[0], *root.find("favourite"));
    EXPECT_EQ(references[2], *root.find("favourite"));
    EXPECT_NE(references[1], *root.find("favourite"));
    int itemEntries = 0;
    for (const auto& object : objectTable(archive)) {
        // Entries that yield no $class, such as the "$null" marker and the class descriptions, are
        // passed over; the others are matched by the name in their class entry.
        if (auto* classReference = object.find("$class");
            classReference && *entry(archive, *classReference).find("$classname") == PropertyList("TestItem"))
            ++itemEntries;
    }
    EXPECT_EQ(itemEntries, 2);

    auto decoded = KeyedUnarchiver::unarchivedObjectOfClass<TestGroup>(
        KeyedArchiver::archivedData(sampleGroup()), testClasses());
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->items.size(), 3u);
    // Comparing shared_ptrs compares addresses, so this shows one object and not two equal ones.
    EXPECT_EQ(decoded->items[0], decoded->favourite);
    EXPECT_EQ(decoded->items[2], decoded->favourite);
    EXPECT_NE(decoded->items[1], decoded->favourite);
    EXPECT_EQ(decoded->favourite->name, "shared");
    EXPECT_EQ(decoded->favourite->count, 3);
    EXPECT_TRUE(decoded->favourite->flag);
    EXPECT_EQ(decoded->favourite->ratio, 0.25);
    EXPECT_EQ(decoded->items[1]->count, -5);
    EXPECT_EQ(decoded->parent, nullptr);
    EXPECT_EQ(decoded->created, Date(757382400.125));
    EXPECT_EQ(decoded->enabled, true);
}

TEST(KeyedArchiver, ValuesRoundTripWithTheirKinds)
{
    // Some values sit where kinds could blur: 42.0 must come back as a real though it is whole,
    // true as a boolean and not as 1, and nil must keep its place in the list.
    ArchiveValue::Dictionary values {
        { "text", "h\u00e9llo" },
        { "integer", -42 },
        { "real", 42.0 },
        { "boolean", true },
        { "data", Data { 0, 1, 2 } },
        { "date", Date(-1.5) },
        { "list", ArchiveValue::Array { 1, "one", ArchiveValue::Array {}, nullptr } },
        { "nested", ArchiveValue::Dictionary { { "a", 1 } } },
    };
    auto group = std::make_shared<TestGroup>();
    group->extra = values;
    for (auto format : { PropertyListSerialization::PropertyListFormat::binary,
             PropertyListSerialization::PropertyListFormat::xml }) {
        auto decoded = KeyedUnarchiver::unarchivedObjectOfClass<TestGroup>(
            KeyedArchiver::archivedData(group, format), testClasses());
        ASSERT_TRUE(decoded);
        const auto* read = decoded->extra.dictionary();
        ASSERT_TRUE(read);
        EXPECT_EQ(*read->at("text").string(), "h\u00e9llo");
        EXPECT_EQ(read->at("integer").integer(), -42);
        EXPECT_EQ(read->at("real").real(), 42.0);
        EXPECT_EQ(read->at("boolean").boolean(), true);
        EXPECT_EQ(read->at("integer").number(), Number(-42));
        EXPECT_EQ(*read->at("data").data(), (Data { 0, 1, 2 }));
        EXPECT_EQ(read->at("date").date(), Date(-1.5));
        const auto& list = *read->at("list").array();
        ASSERT_EQ(list.size(), 4u);
        EXPECT_EQ(list[0].integer(), 1);
        EXPECT_EQ(*list[1].string(), "one");
        EXPECT_TRUE(list[2].array() && list[2].array()->empty());
        EXPECT_TRUE(list[3].isNil());
        EXPECT_EQ(read->at("nested").dictionary()->at("a").integer(), 1);
    }
}

TEST(KeyedArchiver, KeysThatBeginWithDollarStayTheObjectsOwn)
{
    // Uses "$class" as a key of its own, the very name under which the archive stores an object's
    // class reference.
    class DollarKeys : public Coding {
    public:
        static const ArchiveClass& archiveClass()
        {
            // A local class cannot have static data members, so the description lives in a static
            // of this function, made on the first call and returned by reference afterwards.
            static const ArchiveClass archiveClass("DollarKeys");
            return archiveClass;
        }
        const ArchiveClass& classForCoder() const override { return archiveClass(); }
        DollarKeys() = default;
        // Decoding builds the object through this constructor, whose initialiser replaces the
        // default of 7, so the value read back comes from the archive.
        explicit DollarKeys(KeyedUnarchiver& coder)
            : value(coder.decodeInteger("$class"))
        { }
        void encodeWithCoder(KeyedArchiver& coder) const override { coder.encodeInteger(value, "$class"); }
        std::int64_t value = 7;
    };
    auto object = std::make_shared<DollarKeys>();
    PropertyList archive = KeyedArchiver::archivedPropertyList(object);
    // The archiver puts a second $ in front, which keeps the value apart from the class reference.
    // The reader has to apply the same change, so that the class can go on using its plain key.
    EXPECT_EQ(*rootEntry(archive).find("$$class"), PropertyList(7));
    auto decoded = KeyedUnarchiver::unarchivedObjectOfClass<DollarKeys>(
        KeyedArchiver::archivedData(object), ArchiveClassSet().add<DollarKeys>());
    EXPECT_EQ(decoded->value, 7);
}

TEST(KeyedArchiver, AnIndependentReaderSeesTheObjectTable)
{
    if (std::system("python3 -c 'import plistlib' >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "python3 with plistlib is not available";
    // The process id keeps test processes that run at the same time out of each other's directory.
    auto directory = std::filesystem::temp_directory_path() / ("keyed-archive-" + std::to_string(getpid()));
    std::filesystem::create_directories(directory);
    auto archivePath = directory / "archive.plist";
    auto scriptPath = directory / "read.py";
    auto outputPath = directory / "out.json";
    Data archive = KeyedArchiver::archivedData(sampleGroup());
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before Python opens it; the script below relies on the same.
    std::ofstream(archivePath, std::ios::binary)
        .write(reinterpret_cast<const char*>(archive.data()), static_cast<std::streamsize>(archive.size()));
    // JSON has neither UIDs nor bytes, so plain turns a UID into an object with the key UID, and
    // bytes into hex digits; containers are walked recursively and other values pass unchanged.
    std::ofstream(scriptPath) << R"(import json, plistlib, sys
archive = plistlib.load(open(sys.argv[1], 'rb'))
def plain(value):
    if isinstance(value, plistlib.UID):
        return {'UID': value.data}
    if isinstance(value, dict):
        return {key: plain(item) for key, item in value.items()}
    if isinstance(value, list):
        return [plain(item) for item in value]
    if isinstance(value, bytes):
        return value.hex()
    return value
json.dump({'archiver': archive['$archiver'], 'version': archive['$version'],
           'root': archive['$top']['root'].data, 'objects': plain(archive['$objects'])}, open(sys.argv[2], 'w'))
)";
    std::string command
        = "python3 " + scriptPath.string() + " " + archivePath.string() + " " + outputPath.string();
    ASSERT_EQ(std::system(command.c_str()), 0);
    auto read = nlohmann::json::parse(std::ifstream(outputPath));
    std::filesystem::remove_all(directory);

    EXPECT_EQ(read["archiver"], "NSKeyedArchiver");
    EXPECT_EQ(read["version"], 100000);
    EXPECT_EQ(read["root"], 1);
    const auto& objects = read["objects"];
    EXPECT_EQ(objects[0], "$null");
    const auto& root = objects[1];
    // The return type must be a reference: with plain auto the lambda would return a copy, and
    // items below would refer into a temporary already destroyed.
    auto at = [&](const nlohmann::json& reference) -> const nlohmann::json& {
        return objects.at(reference["UID"].get<std::size_t>());
    };
    EXPECT_EQ(at(root["$class"])["$classname"], "TestGroup");
    EXPECT_EQ(at(root["$class"])["$classes"], nlohmann::json({ "TestGroup", "TestBase", "NSObject" }));
    EXPECT_EQ(root["parent"]["UID"], 0);
    const auto& items = at(root["items"])["NS.objects"];
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0], root["favourite"]);
    EXPECT_EQ(items[2], root["favourite"]);
    const auto& other = at(items[1]);
    EXPECT_EQ(other["count"], -5);
    EXPECT_EQ(at(other["name"]), "other");
    EXPECT_EQ(at(root["favourite"])["flag"], true);
    EXPECT_EQ(at(root["created"])["NS.time"], 757382400.125);
    EXPECT_EQ(at(root["enabled"]), true);
    const auto& amount = at(root["amount"]);
    EXPECT_EQ(at(amount["$class"])["$classname"], "NSDecimalNumber");
    // -12.5 is 125 * 10^-1 with the sign kept apart. 125 is 0x7d, and the mantissa is 16 bytes
    // with the lowest first, hence 7d followed by zeros.
    EXPECT_EQ(amount["NS.mantissa"], "7d000000000000000000000000000000");
    EXPECT_EQ(amount["NS.exponent"], -1);
    EXPECT_EQ(amount["NS.negative"], true);
}

TEST(KeyedArchiver, AnObjectThatRefersToItselfIsWrittenButNotReadBack)
{
    auto group = std::make_shared<TestGroup>();
    group->parent = group;
    PropertyList archive = KeyedArchiver::archivedPropertyList(group);
    // The root is entry 1 and names itself as parent, so writing has to know the object's index
    // before its members are finished.
    EXPECT_EQ(*rootEntry(archive).find("parent"), PropertyList(UID { 1 }));
    try {
        KeyedUnarchiver::unarchivedObjectOfClass<TestGroup>(
            KeyedArchiver::archivedData(group), testClasses());
        ADD_FAILURE() << "a cycle was read";
    } catch (const Error& error) {
        // Where an object is built by a constructor that decodes its members, as in DollarKeys, a
        // parent that is the object itself would be needed before it exists; the reader reports a
        // corrupt archive.
        EXPECT_EQ(error.code(), CocoaError::coderReadCorrupt);
        EXPECT_NE(error.localizedDescription().find("refers to itself"), std::string::npos);
    }
    group->parent = nullptr; // no leak from the test's own cycle
}

TEST(KeyedArchiver, ANilRootIsTheNullReference)
{
    PropertyList archive = KeyedArchiver::archivedPropertyList(ArchiveValue());
    // Nil gets no object of its own: the root refers to entry 0, and reading it gives nil again
    // without an error.
    EXPECT_EQ(*archive.find("$top")->find("root"), PropertyList(UID { 0 }));
    EXPECT_TRUE(KeyedUnarchiver::safeUnarchiveObject(KeyedArchiver::archivedData(ArchiveValue())).isNil());
}

namespace {

bool archiveReadUnder(const Data& data, const KeyedArchiveLimits& limits)
{
    try {
        // The decoded object is dropped, as just the outcome matters. An Error of whatever cause
        // counts as a refusal, so the archive must be readable under the default limits.
        KeyedUnarchiver::unarchivedObjectOfClass<TestGroup>(data, testClasses(), limits);
        return true;
    } catch (const Error&) {
        return false;
    }
}

// The smallest value of one bound that the reader takes the archive under, and the smallest that
// the archiver's counts say it takes.
template<typename Bound>
std::pair<std::size_t, std::size_t> smallestBounds(
    const Data& data, const KeyedArchiveCounts& counts, Bound bound)
{
    // Counts up from 1 until a value is taken, so the first hit is the smallest; the search ends
    // at 100,000. One of the two searches tries to read the archive at each step, so samples
    // should stay small.
    auto smallest = [](auto takes) {
        std::size_t value = 1;
        while (!takes(value) && value < 100'000)
            ++value;
        return value;
    };
    // One bound is changed and the others keep their defaults, so a refusal during the search can
    // be put down to the bound under test.
    auto limitsWith = [&](std::size_t value) {
        KeyedArchiveLimits limits;
        bound(limits) = value;
        return limits;
    };
    return { smallest([&](std::size_t value) { return archiveReadUnder(data, limitsWith(value)); }),
        smallest([&](std::size_t value) { return !refusal(limitsWith(value), counts); }) };
}

} // namespace

TEST(KeyedArchiver, WhatItCountsIsWhatAReaderTakes)
{
    auto item = [](int i) { return std::make_shared<TestItem>("item " + std::to_string(i), i); };
    // Builds groups that each hold the previous one as parent and returns the last one made, so
    // reading the root goes through the full chain. The innermost group has no parent.
    auto chain = [&](int length) {
        std::shared_ptr<TestGroup> group;
        for (int i = 0; i < length; ++i) {
            auto parent = std::make_shared<TestGroup>();
            parent->favourite = item(i);
            parent->parent = std::move(group);
            group = std::move(parent);
        }
        return group;
    };
    struct Case {
        const char* name;
        std::shared_ptr<TestGroup> root;
    };
    auto shared = sampleGroup();
    auto distinct = std::make_shared<TestGroup>();
    for (int i = 0; i < 40; ++i)
        distinct->items.push_back(item(i));
    auto repeated = std::make_shared<TestGroup>();
    repeated->items.assign(60, item(1)); // one object, referred to (and read) 60 times
    auto values = std::make_shared<TestGroup>();
    values->extra = ArchiveValue(ArchiveValue::Array(30, ArchiveValue(std::string("the same text"))));
    Case cases[] = {
        { "a sample", shared },
        { "distinct objects", distinct },
        { "one object referred to again and again", repeated },
        { "a value read at every reference", values },
        { "objects inside one another", chain(25) },
    };
    for (const auto& current : cases) {
        SCOPED_TRACE(current.name);
        KeyedArchiveCounts counts;
        Data data = KeyedArchiver::archivedData(
            current.root, PropertyListSerialization::PropertyListFormat::binary, &counts);
        EXPECT_EQ(counts.bytes, data.size());
        // The lambda has to return a reference, because smallestBounds assigns through it to set
        // the field.
        auto [readObjects, countedObjects] = smallestBounds(
            data, counts, [](KeyedArchiveLimits & limits) -> auto& { return limits.maximumObjectCount; });
        EXPECT_EQ(countedObjects, readObjects);
        auto [readDepth, countedDepth] = smallestBounds(
            data, counts, [](KeyedArchiveLimits & limits) -> auto& { return limits.maximumDepth; });
        EXPECT_EQ(countedDepth, readDepth);
        auto [readSize, countedSize] = smallestBounds(
            data, counts, [](KeyedArchiveLimits & limits) -> auto& { return limits.maximumInputSize; });
        EXPECT_EQ(countedSize, readSize);
    }
    // The words say which bound it passes.
    KeyedArchiveCounts counts;
    KeyedArchiver::archivedData(repeated, PropertyListSerialization::PropertyListFormat::binary, &counts);
    KeyedArchiveLimits limits;
    // The bound is inclusive: one below the count is refused with a message that names the limit,
    // and the count itself passes. Though repeated holds a single item, its 60 references are
    // counted one by one.
    limits.maximumObjectCount = counts.references - 1;
    EXPECT_EQ(refusal(limits, counts),
        "it makes more than " + std::to_string(limits.maximumObjectCount) + " references");
    limits.maximumObjectCount = counts.references;
    EXPECT_EQ(refusal(limits, counts), std::nullopt);
}
