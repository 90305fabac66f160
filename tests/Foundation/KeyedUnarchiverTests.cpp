/*
 * Checks how keyed archives are read back by two routes: unarchivedObjectOfClass, which refuses a
 * class outside the given set, and the safe functions, which look classes up in the shared
 * registry and can read an unknown one as nil. Test groups are archived, often altered while still
 * a property list, then serialised and decoded. A refusal must arrive as an Error with the
 * corrupt-archive code. The registry is shared between tests, so those that depend on its contents
 * call registerTestClasses first.
 */
#include "Platform/Foundation/Coding/ArchiveClassRegistry.h"
#include "Platform/Foundation/Coding/KeyedArchiver.h"
#include "Platform/Foundation/Coding/KeyedUnarchiver.h"
#include "Platform/Foundation/Coding/PropertyListSerialization.h"
#include "tests/Foundation/ArchiveTestClasses.h"

#include <functional>
#include <gtest/gtest.h>

using namespace Foundation;
using namespace FoundationTesting;

namespace {

// Runs the callable and returns the text of the Error it throws, so callers can look for a
// fragment of it. If nothing is thrown, the test is marked failed and an empty string comes back,
// which lets the caller go on. Exceptions of another type pass through to the test framework.
std::string refusal(const std::function<void()>& unarchive)
{
    try {
        unarchive();
    } catch (const Error& error) {
        EXPECT_EQ(error.domain(), "NSCocoaErrorDomain");
        EXPECT_EQ(error.code(), CocoaError::coderReadCorrupt);
        return error.localizedDescription();
    }
    ADD_FAILURE() << "read without an error";
    return {};
}

std::string allowListRefusal(const Data& data, const KeyedArchiveLimits& limits = {})
{
    return refusal([&] { KeyedUnarchiver::unarchivedObjectOfClass<TestGroup>(data, testClasses(), limits); });
}

// The archive of a group, changed by `edit` before it is written out.
Data editedArchive(
    const std::shared_ptr<TestGroup>& group, const std::function<void(PropertyList::Array&)>& edit)
{
    // The edit works in place: dictionary() and array() reach into `archive`, so changes made
    // through the reference are what gets serialised below.
    PropertyList archive = KeyedArchiver::archivedPropertyList(group);
    edit(*archive.dictionary()->at("$objects").array());
    return PropertyListSerialization::data(archive);
}

// Entry 0 of the object table is "$null" and entry 1 is the root. The returned reference points
// into the table, so adding entries can invalidate it; fetch it again after a push_back.
PropertyList::Dictionary& rootFields(PropertyList::Array& objects)
{
    return *objects[1].dictionary();
}

// The same stranger is reachable twice, from an array in `extra` and from the parent's `extra`. A
// reader that skips it must still deliver "before", "kept" and "after".
std::shared_ptr<TestGroup> groupWithStranger()
{
    auto group = std::make_shared<TestGroup>();
    group->items = { std::make_shared<TestItem>("before", 1) };
    group->favourite = std::make_shared<TestItem>("after", 2);
    auto stranger = std::make_shared<TestStranger>();
    group->extra = ArchiveValue::Array { "kept", ArchiveValue(std::static_pointer_cast<Coding>(stranger)) };
    group->parent = std::make_shared<TestGroup>();
    group->parent->extra = ArchiveValue(std::static_pointer_cast<Coding>(stranger));
    return group;
}

// An archive made by hand from its object table.
Data archiveData(const PropertyList::Array& objects, std::uint64_t root,
    PropertyListSerialization::PropertyListFormat format
    = PropertyListSerialization::PropertyListFormat::binary)
{
    PropertyList archive
        = PropertyList::Dictionary { { "$archiver", "NSKeyedArchiver" }, { "$version", 100000 },
              { "$top", PropertyList::Dictionary { { "root", UID { root } } } }, { "$objects", objects } };
    return PropertyListSerialization::data(archive, format);
}

// TestStranger is not registered here, which makes it the unknown class of the registry tests. The
// call is repeated by several tests and inside a loop, so registering a class again has to be
// harmless.
void registerTestClasses()
{
    ArchiveClassRegistry::shared().registerClass<TestItem>();
    ArchiveClassRegistry::shared().registerClass<TestGroup>();
}

} // namespace

TEST(KeyedUnarchiverAllowList, RefusesAForeignRoot)
{
    EXPECT_NE(allowListRefusal(KeyedArchiver::archivedData(std::make_shared<TestItem>("x", 1))).find("root"),
        std::string::npos);
    EXPECT_NE(allowListRefusal(KeyedArchiver::archivedData(ArchiveValue("text"))).find("a string"),
        std::string::npos);
    EXPECT_NE(allowListRefusal(KeyedArchiver::archivedData(ArchiveValue())).find("nil"), std::string::npos);
}

TEST(KeyedUnarchiverAllowList, RefusesAnyOtherClassAnywhere)
{
    auto message = allowListRefusal(KeyedArchiver::archivedData(groupWithStranger()));
    EXPECT_NE(message.find("'TestStranger', which is not allowed"), std::string::npos) << message;
}

TEST(KeyedUnarchiverRegistry, ReadsAnUnknownClassAsNilAndTheRestOfTheArchive)
{
    registerTestClasses();
    auto read = KeyedUnarchiver::safeUnarchiveObject(KeyedArchiver::archivedData(groupWithStranger()));
    auto group = read.objectOfClass<TestGroup>();
    ASSERT_TRUE(group);
    ASSERT_EQ(group->items.size(), 1u);
    EXPECT_EQ(group->items[0]->name, "before");
    EXPECT_EQ(group->favourite->name, "after");
    // The unknown object leaves a nil in its slot instead of shortening the array, so the other
    // elements keep their positions: two went in and two come out.
    const auto* extra = group->extra.array();
    ASSERT_TRUE(extra);
    ASSERT_EQ(extra->size(), 2u);
    EXPECT_EQ(*(*extra)[0].string(), "kept");
    EXPECT_TRUE((*extra)[1].isNil());
    ASSERT_TRUE(group->parent);
    EXPECT_TRUE(group->parent->extra.isNil());

    // A root of a class that no longer exists reads as nothing.
    EXPECT_TRUE(
        KeyedUnarchiver::safeUnarchiveObject(KeyedArchiver::archivedData(std::make_shared<TestStranger>()))
            .isNil());
}

TEST(KeyedUnarchiverRegistry, TheTypeMappingReadsAnotherNameAsAClass)
{
    registerTestClasses();
    Data archive = KeyedArchiver::archivedData(std::make_shared<TestStranger>());
    // The set maps the archived name "TestStranger" to TestItem, so TestItem decodes the entry
    // although registerTestClasses adds no class of that name.
    auto item = KeyedUnarchiver::safeUnarchivedObjectOfClass<TestItem>(
        archive, ArchiveClassSet().add<TestItem>("TestStranger"));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->count, 0);
    // A root of another type than the call names is refused.
    refusal([&] {
        KeyedUnarchiver::safeUnarchivedObjectOfClass<TestGroup>(
            archive, ArchiveClassSet().add<TestItem>("TestStranger"));
    });
}

// `refuse` makes the archived parent yield no object when decoded. That counts as nil, not as
// corruption, so the outer group still reads. The null item likewise keeps its slot.
TEST(KeyedUnarchiver, AClassThatGivesNoObjectReadsAsNil)
{
    auto group = std::make_shared<TestGroup>();
    group->parent = std::make_shared<TestGroup>();
    group->parent->refuse = true;
    group->items = { nullptr };
    auto decoded = KeyedUnarchiver::unarchivedObjectOfClass<TestGroup>(
        KeyedArchiver::archivedData(group), testClasses());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->parent, nullptr);
    ASSERT_EQ(decoded->items.size(), 1u);
    EXPECT_EQ(decoded->items[0], nullptr);
}

TEST(KeyedUnarchiver, RefusesBrokenStructureWithAClearError)
{
    auto group = std::make_shared<TestGroup>();
    group->items = { std::make_shared<TestItem>("one", 1) };
    // The favourite and the only item are one object and share one table entry. Several cases
    // below find that entry through the UID under "favourite" and change it there.
    group->favourite = group->items[0];
    Data valid = KeyedArchiver::archivedData(group);

    struct Case {
        const char* name;
        Data data;
        const char* message;
    } cases[] = {
        { "not a property list", dataFromString("hello"), "not a property list" },
        { "truncated", Data(valid.begin(), valid.begin() + static_cast<std::ptrdiff_t>(valid.size() - 40)),
            "" },
        { "a plain property list", PropertyListSerialization::data(PropertyList::Array { 1, 2 }),
            "not a dictionary" },
        { "another archiver",
            [&] {
                // The header keys sit beside "$objects", outside the table that editedArchive
                // exposes, so this case and the version case change the property list themselves.
                PropertyList archive = KeyedArchiver::archivedPropertyList(group);
                archive.dictionary()->at("$archiver") = "NSArchiver";
                return PropertyListSerialization::data(archive);
            }(),
            "$archiver" },
        { "an unknown version",
            [&] {
                PropertyList archive = KeyedArchiver::archivedPropertyList(group);
                archive.dictionary()->at("$version") = 200000;
                return PropertyListSerialization::data(archive);
            }(),
            "version" },
        { "no $null first", editedArchive(group, [](auto& objects) { objects[0] = "first"; }), "$null" },
        { "UID out of range",
            editedArchive(group, [](auto& objects) { rootFields(objects)["favourite"] = UID { 999 }; }),
            "object 999, beyond" },
        { "class UID out of range",
            editedArchive(group, [](auto& objects) { rootFields(objects)["$class"] = UID { 999 }; }),
            "class entry 999" },
        { "no $class", editedArchive(group, [](auto& objects) { rootFields(objects).erase("$class"); }),
            "$class" },
        { "$classname missing",
            editedArchive(group,
                [](auto& objects) {
                    // "$class" holds a reference to a class entry elsewhere in the table, so the
                    // name is removed there and not from the root's own fields.
                    auto classUID = rootFields(objects)["$class"].uid()->value;
                    objects[classUID].dictionary()->erase("$classname");
                }),
            "$classname" },
        { "a cycle through an array",
            editedArchive(group,
                [](auto& objects) {
                    // "items" refers to an array entry. Making that array hold UID 1 closes the
                    // loop root, items, root, which must be reported instead of followed without
                    // end.
                    auto itemsUID = rootFields(objects)["items"].uid()->value;
                    objects[itemsUID].dictionary()->at("NS.objects") = PropertyList::Array { UID { 1 } };
                }),
            "refers to itself" },
        { "an object key holding an inline value",
            editedArchive(group, [](auto& objects) { rootFields(objects)["favourite"] = 5; }),
            "inline integer, not an object reference" },
        { "an array key holding a string",
            editedArchive(group,
                [](auto& objects) {
                    // The item's "name" is itself a reference to a string entry. Copied into
                    // "items" it is still in range, so the type check has to refuse it.
                    auto itemUID = rootFields(objects)["favourite"].uid()->value;
                    rootFields(objects)["items"] = objects[itemUID].dictionary()->at("name");
                }),
            "not an array" },
        { "an inline integer key holding a string",
            editedArchive(group,
                [](auto& objects) {
                    auto itemUID = rootFields(objects)["favourite"].uid()->value;
                    objects[itemUID].dictionary()->at("count") = "three";
                }),
            "is a string, not an integer" },
        { "a boolean key holding an integer",
            editedArchive(group,
                [](auto& objects) {
                    auto itemUID = rootFields(objects)["favourite"].uid()->value;
                    objects[itemUID].dictionary()->at("flag") = 1;
                }),
            "not a boolean" },
        { "an object of the wrong class",
            editedArchive(group, [](auto& objects) { rootFields(objects)["favourite"] = UID { 1 }; }),
            "refers to itself" },
        { "a string key holding a number",
            editedArchive(group,
                [](auto& objects) {
                    auto itemUID = rootFields(objects)["favourite"].uid()->value;
                    auto nameUID = objects[itemUID].dictionary()->at("name").uid()->value;
                    objects[nameUID] = 12;
                }),
            "an integer number, not a string" },
        { "an array entry in the table",
            editedArchive(group,
                [](auto& objects) {
                    // After the push the new entry has index size() - 1. rootFields is called
                    // afterwards because push_back may move the table's storage.
                    objects.push_back(PropertyList::Array {});
                    rootFields(objects)["favourite"] = UID { objects.size() - 1 };
                }),
            "which an archive does not hold" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto message = allowListRefusal(c.data);
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
        // The registry's way shares every structural check.
        registerTestClasses();
        // On this route only the error's domain and code are checked. The message is dropped, so
        // its wording may differ from the one above.
        refusal([&] { KeyedUnarchiver::safeUnarchiveObject(c.data); });
    }
}

// The parent serves as the misplaced object because it can be decoded completely. Pointing at the
// root, as a case above does with UID 1, meets the cycle check first and never reaches the class
// comparison.
TEST(KeyedUnarchiver, ADecodedObjectOfTheWrongClassIsRefused)
{
    auto group = std::make_shared<TestGroup>();
    group->parent = std::make_shared<TestGroup>();
    Data data = editedArchive(group, [](auto& objects) {
        // "favourite" now refers to the parent group, a TestGroup where a TestItem belongs.
        rootFields(objects)["favourite"] = rootFields(objects)["parent"];
    });
    auto message = allowListRefusal(data);
    EXPECT_NE(
        message.find("an object of class 'TestGroup', not an object of class 'TestItem'"), std::string::npos)
        << message;
}

TEST(KeyedUnarchiver, CapsDepthObjectsReferencesAndSize)
{
    auto deepest = std::make_shared<TestGroup>();
    auto chain = deepest;
    // Wrapping the innermost group 150 times gives 151 nested groups: past the default depth of
    // 100, yet within the 200 that `roomy` allows.
    for (int i = 0; i < 150; ++i) {
        auto next = std::make_shared<TestGroup>();
        next->parent = chain;
        chain = next;
    }
    Data deep = KeyedArchiver::archivedData(chain);
    EXPECT_NE(allowListRefusal(deep).find("deeper than 100"), std::string::npos);
    KeyedArchiveLimits roomy;
    roomy.maximumDepth = 200;
    EXPECT_TRUE(KeyedUnarchiver::unarchivedObjectOfClass<TestGroup>(deep, testClasses(), roomy));

    // `few` keeps the default depth, which this chain also exceeds, yet the message must be about
    // the object count. The 151 groups alone stay below 200, so the count takes in more than the
    // groups.
    KeyedArchiveLimits few;
    few.maximumObjectCount = 200;
    auto fewMessage = allowListRefusal(deep, few);
    EXPECT_NE(fewMessage.find("more than 200 objects"), std::string::npos) << fewMessage;

    // Arrays that each hold the next one twice: every reference is followed, so the count is capped.
    PropertyList::Array objects { "$null", PropertyList::Dictionary { { "$classname", "NSArray" } } };
    // Each array will sit at index size(), so its references name size() + 1, the array added
    // next; the one at level 40 is empty. The table has only 43 entries, but following each path
    // would take 2 + 4 + ... + 2^40 references. A nesting of 41 stays under the depth limit, so
    // the reference cap has to stop it.
    for (std::uint64_t level = 0; level <= 40; ++level) {
        PropertyList::Array references;
        if (level < 40)
            references = { UID { objects.size() + 1 }, UID { objects.size() + 1 } };
        PropertyList::Dictionary fields;
        fields.emplace("NS.objects", std::move(references));
        fields.emplace("$class", UID { 1 });
        objects.emplace_back(std::move(fields));
    }
    auto message = refusal([&] { KeyedUnarchiver::safeUnarchiveObject(archiveData(objects, 2)); });
    EXPECT_NE(message.find("more than 200000 references"), std::string::npos) << message;

    KeyedArchiveLimits small;
    small.maximumInputSize = 100;
    EXPECT_NE(allowListRefusal(deep, small).find("larger than 100 bytes"), std::string::npos);
}

TEST(KeyedUnarchiver, ReadsTheMutableFormsOfStringsDataAndDictionaries)
{
    // Keys and values pair up by position: entry 3, "text", goes with the mutable string in entry
    // 5, and entry 4, "bytes", with the data in entry 7. Entries 2, 6 and 8 are their class
    // entries.
    PropertyList::Array objects {
        "$null",
        PropertyList::Dictionary { { "NS.keys", PropertyList::Array { UID { 3 }, UID { 4 } } },
            { "NS.objects", PropertyList::Array { UID { 5 }, UID { 7 } } }, { "$class", UID { 2 } } },
        PropertyList::Dictionary { { "$classname", "NSMutableDictionary" },
            { "$classes", PropertyList::Array { "NSMutableDictionary", "NSDictionary", "NSObject" } } },
        "text",
        "bytes",
        PropertyList::Dictionary { { "NS.string", "mutable" }, { "$class", UID { 6 } } },
        PropertyList::Dictionary { { "$classname", "NSMutableString" } },
        PropertyList::Dictionary { { "NS.data", Data { 9, 8 } }, { "$class", UID { 8 } } },
        PropertyList::Dictionary { { "$classname", "NSMutableData" } },
    };
    for (auto format : { PropertyListSerialization::PropertyListFormat::binary,
             PropertyListSerialization::PropertyListFormat::xml }) {
        ArchiveValue read = KeyedUnarchiver::safeUnarchiveObject(archiveData(objects, 1, format));
        ASSERT_TRUE(read.dictionary());
        EXPECT_EQ(*read.dictionary()->at("text").string(), "mutable");
        EXPECT_EQ(*read.dictionary()->at("bytes").data(), (Data { 9, 8 }));
    }
}

// A refused read must undo its record of entries in progress. If the item stayed marked after the
// first failure, the second read would report a cycle, while the test expects a message that names
// "count".
TEST(KeyedUnarchiver, ADecoderThatForgivesARefusalLeavesTheArchiveReadable)
{
    // Reads "inner" and gives no object when it is refused, then reads "again", the same entry.
    class Forgiving : public Coding {
    public:
        static const ArchiveClass& archiveClass()
        {
            static const ArchiveClass archiveClass("Forgiving");
            return archiveClass;
        }
        const ArchiveClass& classForCoder() const override { return archiveClass(); }
        static std::shared_ptr<Forgiving> initWithCoder(KeyedUnarchiver& coder)
        {
            auto object = std::make_shared<Forgiving>();
            try {
                object->inner = coder.decodeObjectOfClass<TestItem>("inner");
            } catch (const Error&) {
                object->inner = nullptr;
            }
            // This read is outside the try block, so its refusal leaves initWithCoder and ends the
            // whole decode.
            object->again = coder.decodeObjectOfClass<TestItem>("again");
            return object;
        }
        void encodeWithCoder(KeyedArchiver& coder) const override
        {
            coder.encodeObject(inner, "inner");
            coder.encodeObject(again, "again");
        }
        std::shared_ptr<TestItem> inner;
        std::shared_ptr<TestItem> again;
    };
    auto object = std::make_shared<Forgiving>();
    object->inner = std::make_shared<TestItem>("shared", 1);
    object->again = object->inner;
    PropertyList archive = KeyedArchiver::archivedPropertyList(object);
    auto& objects = *archive.dictionary()->at("$objects").array();
    auto itemUID = rootFields(objects)["inner"].uid()->value;
    objects[itemUID].dictionary()->at("count") = "one";
    auto message = refusal([&] {
        KeyedUnarchiver::unarchivedObjectOfClass<Forgiving>(
            PropertyListSerialization::data(archive), ArchiveClassSet().add<Forgiving>().add<TestItem>());
    });
    EXPECT_NE(message.find("\"count\""), std::string::npos) << message;
}
