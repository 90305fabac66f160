/*
 * Stores values by one route and reads them back by another: containers keyed by SettingsKey, free
 * functions that take the defaults plus a text or described key, and the UserDefaults object
 * itself. The tests go from plain values to encoded ones and then to archived objects, and check
 * what a reader gets when the stored content is of another kind, unreadable or absent. Writers
 * handed nil or something the archiver refuses are covered too, because they differ in whether the
 * old entry survives.
 */
#include "Platform/Foundation/Coding/KeyedArchiver.h"
#include "Platform/Foundation/Coding/PropertyListSerialization.h"
#include "QVFrameworkCoreLogic/Storage/DataStorable.h"
#include "QVFrameworkCoreLogic/Storage/UserDefaultsContainer.h"
#include "QVFrameworkCoreLogic/Storage/UserDefaultsExtensions.h"
#include "tests/QVFrameworkCoreLogic/ArchiveTestNotes.h"
#include "tests/QVFrameworkCoreLogic/StorageTestKeys.h"
#include "tests/QVFrameworkCoreLogic/UserDefaultsTestFolder.h"

using namespace QVFrameworkCoreLogic;
using namespace StorageTesting;
using Foundation::AnyValue;
using Foundation::ArchiveValue;
using Foundation::Data;
using Foundation::PropertyList;
using Foundation::UserDefaults;

namespace {

// A key whose text is its description.
struct Described {
    std::string text;
    std::string description() const { return text; }
};

// Builds the defaults object and a container over that same object, so a write through one can be
// checked through the other.
class UserDefaultsContainerTest : public UserDefaultsFolderTest {
protected:
    void SetUp() override
    {
        // The base class redirects the preferences folder, so it has to run before the suite is
        // created; otherwise the suite would be made while the folder is not yet set.
        UserDefaultsFolderTest::SetUp();
        registerTestClasses();
        m_defaults = UserDefaults::create("containers");
        m_container = container<SettingsKey>(m_defaults);
    }
    std::shared_ptr<UserDefaults> m_defaults;
    std::shared_ptr<UserDefaultsContainer<SettingsKey>> m_container;
};

ArchiveValue object(std::shared_ptr<Foundation::Coding> coding)
{
    return ArchiveValue(std::move(coding));
}

} // namespace

TEST_F(UserDefaultsContainerTest, DescriptionKeysAndContainerKeysAddressOneValue)
{
    set(*m_defaults, "dark", Described { "theme" });
    // SettingsKey::theme and a Described holding "theme" reach the same entry, as both come down
    // to the text "theme".
    EXPECT_EQ(m_container->string(SettingsKey::theme), "dark");
    m_container->set(7, SettingsKey::launchCount);
    EXPECT_EQ(integer(*m_defaults, std::string("launchCount")), 7);
    EXPECT_EQ(string(*m_defaults, "launchCount"), "7");
    set(*m_defaults, 0.25, "ratio");
    EXPECT_EQ(m_container->double_(SettingsKey::ratio), 0.25);
    set(*m_defaults, true, Described { "shown" });
    EXPECT_TRUE(m_container->bool_(SettingsKey::shown));
    set(*m_defaults, std::optional<AnyValue>(std::vector<std::string> { "a" }), "list");
    EXPECT_EQ(stringArray(*m_defaults, "list"), (std::vector<std::string> { "a" }));
    removeObject(*m_defaults, Described { "theme" });
    EXPECT_EQ(m_container->object(SettingsKey::theme), std::nullopt);
    setURL(*m_defaults, Foundation::URL::fromString("https://example.com"), "site");
    EXPECT_EQ(url(*m_defaults, "site"), Foundation::URL::fromString("https://example.com"));
}

TEST_F(UserDefaultsContainerTest, ConditionalReadsFallBackWithoutAReport)
{
    int evaluated = 0;
    // Counting the calls shows that the fallback runs only when it is needed: the count goes to 1
    // on the text "five", which is no integer, and stays at 1 when 5 is found.
    auto fallback = [&evaluated] {
        ++evaluated;
        return std::int64_t(-1);
    };
    m_container->set("five", SettingsKey::theme);
    EXPECT_EQ(m_container->object<std::int64_t>(SettingsKey::theme, fallback), -1);
    EXPECT_EQ(evaluated, 1);
    m_container->set(5, SettingsKey::launchCount);
    EXPECT_EQ(m_container->object<std::int64_t>(SettingsKey::launchCount, fallback), 5);
    EXPECT_EQ(evaluated, 1);

    m_container->set(std::optional<AnyValue>(std::vector<std::string> { "a", "b" }), SettingsKey::payload);
    EXPECT_EQ(m_container->array<std::string>(SettingsKey::payload), (std::vector<std::string> { "a", "b" }));
    // A single element of another type spoils the whole typed read: { "a", 1, "b" } gives nullopt
    // or the fallback's { "z" }, not a shortened { "a", "b" }.
    m_container->set(std::optional<AnyValue>(AnyValue::Array { "a", 1, "b" }), SettingsKey::payload);
    EXPECT_EQ(m_container->array<std::string>(SettingsKey::payload), std::nullopt);
    EXPECT_EQ(m_container->array<std::string>(
                  SettingsKey::payload, [] { return std::vector<std::string> { "z" }; }),
        (std::vector<std::string> { "z" }));
}

TEST_F(UserDefaultsContainerTest, EncodedValuesAreBinaryPropertyLists)
{
    encode(*m_defaults, true, "flag");
    auto bytes = m_defaults->data("flag");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(Foundation::stringView(*bytes).substr(0, 8), "bplist00");
    // The value is wrapped in a dictionary under "v", so even a bare bool is stored with a
    // dictionary at the top.
    EXPECT_EQ(Foundation::PropertyListSerialization::propertyList(*bytes),
        PropertyList(PropertyList::Dictionary { { "v", true } }));
    EXPECT_EQ(decode<bool>(*m_defaults, "flag"), true);
    EXPECT_FALSE(m_defaults->bool_("flag")); // the value is bytes

    m_container->encode(std::vector<std::string> { "x" }, SettingsKey::payload);
    EXPECT_EQ(m_container->decode<std::vector<std::string>>(SettingsKey::payload),
        (std::vector<std::string> { "x" }));
    // Two different misses give the same nullopt: payload holds an encoded string array, and theme
    // has not been written in this test.
    EXPECT_EQ(m_container->decode<std::int64_t>(SettingsKey::payload), std::nullopt);
    EXPECT_EQ(m_container->decode<std::int64_t>(SettingsKey::theme), std::nullopt);
}

TEST_F(UserDefaultsContainerTest, ArchivedObjectsComeBackAsTheirClass)
{
    m_container->setArchivable(object(std::make_shared<Note>("kept", 2)), SettingsKey::payload);
    auto note = m_container->unarchivedObject<Note>(SettingsKey::payload);
    ASSERT_TRUE(note);
    EXPECT_EQ(*note, Note("kept", 2));
    // Asking for the wrong class gives a null pointer and leaves the archive in place, as the
    // later read of a Note shows.
    EXPECT_EQ(m_container->unarchivedObject<Tag>(SettingsKey::payload), nullptr);
    // What the archiver refuses leaves the key as it was.
    m_container->setArchivable(ArchiveValue(std::string("a\0b", 3)), SettingsKey::payload);
    EXPECT_TRUE(m_container->unarchivedObject<Note>(SettingsKey::payload));
    // A nil value removes the entry, while the refused string before it did not.
    m_container->setArchivable(ArchiveValue(), SettingsKey::payload);
    EXPECT_EQ(m_container->object(SettingsKey::payload), std::nullopt);
}

TEST_F(UserDefaultsContainerTest, TypeMappingAndDefaultForArchivedObjects)
{
    auto fallback = [] { return std::make_shared<Note>("default", 0); };
    Foundation::ArchiveClassSet mapping;
    mapping.add<Note>("QVRetiredNote");

    m_container->set("text", SettingsKey::payload);
    EXPECT_EQ(m_container->unarchivedObject<Note>(SettingsKey::payload, mapping, fallback)->title, "default");

    m_container->setArchivable(object(std::make_shared<Note>("current", 1)), SettingsKey::payload);
    EXPECT_EQ(m_container->unarchivedObject<Note>(SettingsKey::payload, mapping, fallback)->title, "current");

    m_container->setArchivable(object(std::make_shared<RetiredNote>("retired", 1)), SettingsKey::payload);
    // The stored archive is the same for both reads, so the class mapping alone decides between
    // "retired" and the fallback's "default".
    EXPECT_EQ(m_container->unarchivedObject<Note>(SettingsKey::payload, mapping, fallback)->title, "retired");
    EXPECT_EQ(m_container->unarchivedObject<Note>(SettingsKey::payload, {}, fallback)->title, "default");
}

TEST_F(UserDefaultsContainerTest, SuiteContainers)
{
    // The global domain's name is refused with a null pointer, so callers that pass a suite name
    // have to check the result.
    EXPECT_EQ(UserDefaultsContainer<SettingsKey>::container("NSGlobalDomain"), nullptr);
    auto suite = UserDefaultsContainer<SettingsKey>::container("group.notes");
    ASSERT_NE(suite, nullptr);
    suite->set(1, SettingsKey::launchCount);
    EXPECT_EQ(UserDefaults::create("group.notes")->integer("launchCount"), 1);
    auto standard = UserDefaultsContainer<SettingsKey>::defaultContainer();
    standard->set(2, SettingsKey::launchCount);
    EXPECT_EQ(UserDefaults::standard()->integer("launchCount"), 2);
}

TEST_F(UserDefaultsContainerTest, DataStorableSavesAndReadsArchivedObjects)
{
    auto storable = dataStorable(m_defaults);
    storable->saveObject(object(std::make_shared<Note>("saved", 9)), "note");
    auto read = storable->getObjectForKey("note");
    ASSERT_TRUE(read.objectOfClass<Note>());
    EXPECT_EQ(*read.objectOfClass<Note>(), Note("saved", 9));

    // Nil is a failure ("value is nil."): reported, and the key is cleared.
    storable->saveObject(ArchiveValue(), "note");
    EXPECT_EQ(m_defaults->object("note"), std::nullopt);
    // So is an object the archiver refuses (a string with a NUL character).
    storable->saveObject(object(std::make_shared<Note>("saved", 9)), "note");
    // A Note is saved again first because the key was already empty, which would make the nil
    // check below prove nothing. Given the same string, setArchivable keeps the earlier value
    // instead.
    storable->saveObject(ArchiveValue(std::string("a\0b", 3)), "note");
    EXPECT_EQ(m_defaults->object("note"), std::nullopt);

    // Three misses read as nil: text where archive bytes belong, bytes that are no archive, and a
    // key that was never written.
    m_defaults->set("plain text", "text");
    EXPECT_TRUE(getObjectForKey(*m_defaults, "text").isNil());
    m_defaults->set(std::optional<AnyValue>(Foundation::dataFromString("junk")), "junk");
    EXPECT_TRUE(getObjectForKey(*m_defaults, "junk").isNil());
    EXPECT_TRUE(getObjectForKey(*m_defaults, "missing").isNil());
}
