#include "Platform/Foundation/KeyedArchiver.h"
#include "QVFrameworkCoreLogic/Extensions/KeyedUnarchiverExtensions.h"
#include "tests/QVFrameworkCoreLogic/ArchiveTestNotes.h"

#include <gtest/gtest.h>

using namespace QVFrameworkCoreLogic;
using namespace StorageTesting;
using Foundation::ArchiveValue;
using Foundation::KeyedArchiver;

TEST(SafeUnarchiveObject, ReadsRegisteredClassesAndGivesNilForTheRest)
{
    registerTestClasses();
    auto note = safeUnarchiveObject(KeyedArchiver::archivedData(std::make_shared<Note>("a", 1)));
    ASSERT_TRUE(note.objectOfClass<Note>());
    EXPECT_EQ(*note.objectOfClass<Note>(), Note("a", 1));

    // A root of a class nothing knows: nil, or the mapped class when the call names one.
    auto retired = KeyedArchiver::archivedData(std::make_shared<RetiredNote>("old", 2));
    EXPECT_TRUE(safeUnarchiveObject(retired).isNil());
    auto mapped = safeUnarchiveObject(retired, Foundation::ArchiveClassSet().add<Note>("QVRetiredNote"));
    ASSERT_TRUE(mapped.objectOfClass<Note>());
    EXPECT_EQ(mapped.objectOfClass<Note>()->title, "old");

    // An unknown object inside a value: absent, and the rest is still read.
    ArchiveValue::Array list { "kept",
        ArchiveValue(std::static_pointer_cast<Foundation::Coding>(std::make_shared<RetiredNote>("x", 3))),
        ArchiveValue(std::static_pointer_cast<Foundation::Coding>(std::make_shared<Note>("y", 4))) };
    auto read = safeUnarchiveObject(KeyedArchiver::archivedData(ArchiveValue(list)));
    ASSERT_TRUE(read.array());
    ASSERT_EQ(read.array()->size(), 3u);
    EXPECT_EQ(*(*read.array())[0].string(), "kept");
    EXPECT_TRUE((*read.array())[1].isNil());
    EXPECT_EQ((*read.array())[2].objectOfClass<Note>()->title, "y");
}

TEST(SafeUnarchiveObject, GivesNilForBytesThatAreNoArchive)
{
    for (const char* text : { "", "not an archive", "bplist00" }) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(safeUnarchiveObject(Foundation::dataFromString(text)).isNil());
    }
}
