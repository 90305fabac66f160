/*
 * Checks what comes back from archived bytes when a class is unknown, a value is of an unexpected
 * kind or the bytes are no archive at all. The first two tests call safeUnarchiveObject and look
 * at the value it returns. The last one archives a Labels object, whose decoding constructor runs
 * a list of string lookups. That constructor is called by the unarchiver, so lookups and results
 * pass through static vectors: the test fills the one before unarchiving and reads the other two
 * afterwards.
 */
#include "Platform/Foundation/Coding/KeyedArchiver.h"
#include "QVFrameworkCoreLogic/Extensions/KeyedUnarchiverExtensions.h"
#include "tests/QVFrameworkCoreLogic/ArchiveTestNotes.h"

#include <gtest/gtest.h>

using namespace QVFrameworkCoreLogic;
using namespace StorageTesting;
using Foundation::ArchiveValue;
using Foundation::KeyedArchiver;

TEST(SafeUnarchiveObject, ReadsRegisteredClassesAndGivesNilForTheRest)
{
    // The first read below names no classes, so Note has to be registered before it.
    registerTestClasses();
    auto note = safeUnarchiveObject(KeyedArchiver::archivedData(std::make_shared<Note>("a", 1)));
    ASSERT_TRUE(note.objectOfClass<Note>());
    EXPECT_EQ(*note.objectOfClass<Note>(), Note("a", 1));

    // A root of a class nothing knows: nil, or the mapped class when the call names one.
    auto retired = KeyedArchiver::archivedData(std::make_shared<RetiredNote>("old", 2));
    EXPECT_TRUE(safeUnarchiveObject(retired).isNil());
    // The set ties the archived name "QVRetiredNote" to Note, so the same bytes that gave nil a
    // line earlier now give a Note titled "old".
    auto mapped = safeUnarchiveObject(retired, Foundation::ArchiveClassSet().add<Note>("QVRetiredNote"));
    ASSERT_TRUE(mapped.objectOfClass<Note>());
    EXPECT_EQ(mapped.objectOfClass<Note>()->title, "old");

    // An unknown object inside a value: absent, and the rest is still read.
    ArchiveValue::Array list { "kept",
        ArchiveValue(std::static_pointer_cast<Foundation::Coding>(std::make_shared<RetiredNote>("x", 3))),
        ArchiveValue(std::static_pointer_cast<Foundation::Coding>(std::make_shared<Note>("y", 4))) };
    // The unknown element leaves a nil in its own slot instead of being dropped, so the size stays
    // 3 and the last Note is still found at index 2.
    auto read = safeUnarchiveObject(KeyedArchiver::archivedData(ArchiveValue(list)));
    ASSERT_TRUE(read.array());
    ASSERT_EQ(read.array()->size(), 3u);
    EXPECT_EQ(*(*read.array())[0].string(), "kept");
    EXPECT_TRUE((*read.array())[1].isNil());
    EXPECT_EQ((*read.array())[2].objectOfClass<Note>()->title, "y");
}

TEST(SafeUnarchiveObject, GivesNilForBytesThatAreNoArchive)
{
    // The last input is the bare header of a binary property list with nothing behind it, so a
    // look at the first bytes is not enough to accept an archive.
    for (const char* text : { "", "not an archive", "bplist00" }) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(safeUnarchiveObject(Foundation::dataFromString(text)).isNil());
    }
}

namespace {

// An archived object whose decoder reads each key of `lookups` with the coder's string operations.
class Labels final : public Foundation::Coding {
public:
    struct Lookup {
        const char* key;
        bool allowEmptyString;
    };
    // Outlives the decoded object and the test, so it must be cleared before it is filled.
    static inline std::vector<Lookup> lookups;
    // Entry i of both result vectors belongs to lookup i, because the constructor appends to each
    // of them once per lookup.
    static inline std::vector<std::string> withFlag; // decodeString(coder, key, "fallback", allow)
    static inline std::vector<std::string> allowingEmpty; // decodeString(coder, key, "fallback")

    Labels() = default;
    explicit Labels(Foundation::KeyedUnarchiver& coder)
    {
        for (const auto& lookup : lookups) {
            withFlag.push_back(decodeString(coder, lookup.key, "fallback", lookup.allowEmptyString));
            allowingEmpty.push_back(decodeString(coder, lookup.key, "fallback"));
        }
    }
    static const Foundation::ArchiveClass& archiveClass()
    {
        static const Foundation::ArchiveClass archiveClass("QVTestLabels");
        return archiveClass;
    }
    const Foundation::ArchiveClass& classForCoder() const override { return archiveClass(); }
    void encodeWithCoder(KeyedArchiver& coder) const override
    {
        // Each key holds a different kind of value. "number" is an integer wrapped as an object
        // while "inline" is written directly as an integer, and neither may be turned into text.
        // The key "missing" from the cases is left out here on purpose.
        coder.encodeString("Calc", "text");
        coder.encodeString("", "empty");
        coder.encodeObject(ArchiveValue(std::int64_t { 3 }), "number");
        coder.encodeObject(ArchiveValue(), "nil");
        coder.encodeInteger(5, "inline");
        coder.encodeObject(std::make_shared<Tag>(), "tag");
    }
};

} // namespace

TEST(DecodeStringForKey, GivesTextOrTheDefault)
{
    struct Case {
        Labels::Lookup lookup;
        const char* withFlag;
        const char* allowingEmpty;
    };
    // The row for "empty" with false is the one where the columns differ: the explicit flag turns
    // "" into "fallback", while the call without a flag returns "". This pins the default of the
    // flag to allowing empty text.
    const Case cases[] = {
        { { "text", false }, "Calc", "Calc" },
        { { "text", true }, "Calc", "Calc" },
        { { "empty", false }, "fallback", "" },
        { { "empty", true }, "", "" },
        { { "number", true }, "fallback", "fallback" },
        { { "nil", true }, "fallback", "fallback" },
        { { "missing", true }, "fallback", "fallback" },
        { { "inline", true }, "fallback", "fallback" },
        { { "tag", true }, "fallback", "fallback" },
    };
    // Results left from an earlier run in the same process would shift the indices compared below.
    Labels::lookups.clear();
    Labels::withFlag.clear();
    Labels::allowingEmpty.clear();
    for (const auto& test : cases)
        Labels::lookups.push_back(test.lookup);
    registerTestClasses();
    // Archiving uses the default constructor and encodeWithCoder, which leave the vectors alone;
    // the lookups run during the unarchiving that follows.
    auto data = KeyedArchiver::archivedData(std::make_shared<Labels>());
    // Tag is listed as well because the archive holds a Tag object under the key "tag".
    auto decoded = Foundation::KeyedUnarchiver::unarchivedObjectOfClass<Labels>(
        data, Foundation::ArchiveClassSet().add<Labels>().add<Tag>());
    ASSERT_TRUE(decoded);
    // Stops the test before the loop could index past the end of a shorter result vector.
    ASSERT_EQ(Labels::withFlag.size(), std::size(cases));
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        SCOPED_TRACE(std::string(cases[index].lookup.key)
            + (cases[index].lookup.allowEmptyString ? ", empty allowed" : ""));
        EXPECT_EQ(Labels::withFlag[index], cases[index].withFlag);
        EXPECT_EQ(Labels::allowingEmpty[index], cases[index].allowingEmpty);
    }
}
