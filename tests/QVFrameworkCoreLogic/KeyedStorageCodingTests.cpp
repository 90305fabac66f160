/*
 * Checks how KeyedStorageContainer keeps encoded values and archived objects in a storage that
 * holds them as plain bytes. The fixture runs each test twice, over a DictionaryStorage and over
 * UserDefaultsStorage, so both must behave alike. Container and storage look at the same values: a
 * test writes through the container's typed keys, then reads back through it or inspects the raw
 * bytes by key string. Recorded assertions tell a reported encoding failure from a read that
 * quietly finds nothing.
 */
#include "Platform/Foundation/Coding/KeyedArchiver.h"
#include "Platform/Foundation/Coding/PropertyListSerialization.h"
#include "Platform/Foundation/Files/UserDefaults.h"
#include "Platform/Testing/TemporaryDirectory.h"
#include "QVFrameworkCoreLogic/Storage/DictionaryStorage.h"
#include "QVFrameworkCoreLogic/Storage/KeyedStorageContainer.h"
#include "QVFrameworkCoreLogic/Storage/UserDefaultsStorage.h"
#include "tests/QVFrameworkCoreLogic/ArchiveTestNotes.h"
#include "tests/QVFrameworkCoreLogic/CodingTestSupport.h"
#include "tests/QVFrameworkCoreLogic/StorageTestKeys.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <stdlib.h>

using namespace QVFrameworkCoreLogic;
using namespace StorageTesting;
using Foundation::AnyValue;
using Foundation::Data;
using Foundation::PropertyList;

namespace {

// Writes its members under their own names, so encode() and decode() must use the same keys and
// types. The defaulted comparison covers the three members, which lets a round trip be checked in
// one step.
struct Settings {
    std::string theme;
    std::vector<std::int64_t> counts;
    Foundation::Date since;
    bool operator==(const Settings&) const = default;
    void encode(Foundation::Encoder& encoder) const
    {
        encoder.encode("theme", theme);
        encoder.encode("counts", counts);
        encoder.encode("since", since);
    }
    static Settings decode(const Foundation::Decoder& decoder)
    {
        return { decoder.decode<std::string>("theme"), decoder.decode<std::vector<std::int64_t>>("counts"),
            decoder.decode<Foundation::Date>("since") };
    }
};

// Each test runs over a dictionary storage and over user defaults in a folder of its own.
class KeyedStorageCoding : public testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        m_assertions = CodingTesting::RecordingAssertions::install();
        if (GetParam()) {
            m_folder.emplace("orvane-storage");
            // Comes before UserDefaults::create() so that the "coding" defaults are opened in the
            // test's own folder and not in the user's preferences.
            Foundation::UserDefaults::setPreferencesDirectory(m_folder->path());
            m_storage = UserDefaultsStorage::create(Foundation::UserDefaults::create("coding"));
        } else {
            m_storage = DictionaryStorage::create();
        }
        m_container = storageContainer<SettingsKey>(m_storage);
    }
    // Runs before the fixture's members are destroyed, so the process-wide preferences directory
    // stops pointing at the folder while m_folder still exists. The dictionary run set no
    // directory and leaves it alone.
    void TearDown() override
    {
        m_assertions->uninstall();
        if (m_folder)
            Foundation::UserDefaults::setPreferencesDirectory(std::nullopt);
    }

    std::shared_ptr<CodingTesting::RecordingAssertions> m_assertions;
    std::optional<Testing::TemporaryDirectory> m_folder;
    std::shared_ptr<OrvaneContracts::KeyedStorageService> m_storage;
    std::shared_ptr<KeyedStorageContainer<SettingsKey>> m_container;
};

} // namespace

// A bare value has no keys of its own, so 7 is stored as {"v": 7} in a binary property list.
// Reading it as a string gives nullopt, and integer() does not look inside the bytes.
TEST_P(KeyedStorageCoding, APrimitiveIsStoredWrappedUnderV)
{
    m_container->setEncodable(std::int64_t(7), SettingsKey::payload);
    auto bytes = m_storage->object<Data>("payload");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(Foundation::stringView(*bytes).substr(0, 8), "bplist00");
    EXPECT_EQ(Foundation::PropertyListSerialization::propertyList(*bytes),
        PropertyList(PropertyList::Dictionary { { "v", 7 } }));
    EXPECT_EQ(m_container->decodable<std::int64_t>(SettingsKey::payload), 7);
    EXPECT_EQ(m_container->decodable<std::string>(SettingsKey::payload), std::nullopt);
    EXPECT_NE(m_container->integer(SettingsKey::payload), 7); // the value is bytes
}

// A structure supplies its own top-level keys, so no "v" wrapper is added. The date stays a
// property list date, and 1000.5 shows that half a second survives.
TEST_P(KeyedStorageCoding, AStructureRoundTripsWithItsDate)
{
    Settings settings { "dark", { 1, -2 }, Foundation::Date(1000.5) };
    m_container->setEncodable(settings, SettingsKey::payload);
    EXPECT_EQ(m_container->decodable<Settings>(SettingsKey::payload), settings);
    auto tree = Foundation::PropertyListSerialization::propertyList(*m_storage->object<Data>("payload"));
    EXPECT_EQ(tree.find("since")->kind(), PropertyList::Kind::date);
    EXPECT_EQ(tree.find("v"), nullptr);
}

// distantFuture() is the member that stops the encoding. The write is given up before the storage
// is changed, so "old" remains, and one assertion failure is reported.
TEST_P(KeyedStorageCoding, WhatCannotBeEncodedLeavesTheFormerValue)
{
    m_container->set("old", SettingsKey::payload);
    m_container->setEncodable(Settings { "x", {}, Foundation::Date::distantFuture() }, SettingsKey::payload);
    EXPECT_EQ(m_container->string(SettingsKey::payload), "old");
    ASSERT_EQ(m_assertions->failures.size(), 1u);
    EXPECT_EQ(m_assertions->failures[0].message.rfind("Failed to encode: ", 0), 0u);
}

// Three ways to find nothing: a value that is text and not bytes, bytes that are no property list,
// and a key without a value. Each gives nullopt, and unlike a failed encoding none reports an
// assertion.
TEST_P(KeyedStorageCoding, OnlyBytesDecode)
{
    m_container->set("text", SettingsKey::payload);
    EXPECT_EQ(m_container->decodable<std::int64_t>(SettingsKey::payload), std::nullopt);
    m_container->set(std::optional<AnyValue>(Foundation::dataFromString("no plist")), SettingsKey::payload);
    EXPECT_EQ(m_container->decodable<std::int64_t>(SettingsKey::payload), std::nullopt);
    EXPECT_EQ(m_container->decodable<std::int64_t>(SettingsKey::theme), std::nullopt);
    EXPECT_TRUE(m_assertions->failures.empty());
}

// The object comes back only if the archive holds the class asked for: a stored Note is not given
// as a Tag, nor a stored RetiredNote as a Note. Junk bytes and plain text give a null pointer as
// well.
TEST_P(KeyedStorageCoding, UnarchivesAnObjectOfTheAskedClassOnly)
{
    // Called before the first archive is made, so that the classes are known when objects are
    // archived and read back.
    registerTestClasses();
    m_container->set(
        std::optional<AnyValue>(Foundation::KeyedArchiver::archivedData(std::make_shared<Note>("n", 3))),
        SettingsKey::payload);
    auto note = m_container->unarchivedObject<Note>(SettingsKey::payload);
    ASSERT_TRUE(note);
    EXPECT_EQ(*note, Note("n", 3));
    EXPECT_EQ(m_container->unarchivedObject<Tag>(SettingsKey::payload), nullptr);

    m_container->set(std::optional<AnyValue>(
                         Foundation::KeyedArchiver::archivedData(std::make_shared<RetiredNote>("r", 1))),
        SettingsKey::payload);
    EXPECT_EQ(m_container->unarchivedObject<Note>(SettingsKey::payload), nullptr);
    m_container->set(std::optional<AnyValue>(Foundation::dataFromString("junk")), SettingsKey::payload);
    EXPECT_EQ(m_container->unarchivedObject<Note>(SettingsKey::payload), nullptr);
    m_container->set("text", SettingsKey::payload);
    EXPECT_EQ(m_container->unarchivedObject<Note>(SettingsKey::payload), nullptr);
}

// testing::Bool() supplies false and then true; the lambda turns these into readable suffixes for
// the test names, matching the choice made in SetUp().
INSTANTIATE_TEST_SUITE_P(Storages, KeyedStorageCoding, testing::Bool(),
    [](const testing::TestParamInfo<bool>& param) { return param.param ? "UserDefaults" : "Dictionary"; });
