/*
 * Exercises Keychain over two stores: a MemoryItemStore whose items the tests can list directly,
 * and a FileItemStore in a temporary folder for what must outlive a keychain object. Values go in
 * through typed setters or encode(), and are checked through the getters, the stored bytes, the
 * item attributes, the returned statuses and the log. Fixture tests start from a fresh memory
 * store, so they share no items. Tests that change the process-wide assertion strategy, main
 * bundle or XDG_DATA_HOME keep the former value and put it back before they end.
 */
#include "CapturedLog.h"
#include "OrvaneContracts/Assertions/AssertionCoordinator.h"
#include "Platform/Foundation/Coding/PropertyListSerialization.h"
#include "Platform/Foundation/Files/Bundle.h"
#include "Platform/Security/FileItemStore.h"
#include "Platform/Security/MemoryItemStore.h"
#include "Platform/Testing/TemporaryDirectory.h"
#include "QVFrameworkCoreLogic/Keychain/Keychain.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using Foundation::dataFromString;
using QVFrameworkCoreLogic::Keychain;
using QVFrameworkCoreLogic::KeychainAccess;
using QVFrameworkCoreLogic::KeychainAccessGroupDetail;
using Security::Accessibility;
using Security::MemoryItemStore;

namespace {

constexpr KeychainAccess unlocked = KeychainAccess::whenUnlocked;
// A null detail addresses the keychain's own service, without an access group. Tests pass it
// wherever an item is not meant to be shared.
const std::shared_ptr<KeychainAccessGroupDetail> none;

// GoogleTest builds a new fixture object for each test, so the store is empty when a test body
// starts, and item counts taken from it cover that test's writes alone.
class KeychainTest : public testing::Test {
protected:
    // Has to stay declared before keychain: members are initialised in declaration order, and the
    // keychain's initialiser takes this pointer. Keeping it here also lets a test look at the
    // items behind the keychain's back or open a second keychain on them.
    std::shared_ptr<MemoryItemStore> store = MemoryItemStore::create();
    std::shared_ptr<Keychain> keychain = Keychain::create("com.example.app", store);

    // The one stored item's attributes.
    Security::GenericPassword onlyItem() const
    {
        auto items = store->items();
        // A wrong count fails the test without stopping it, because EXPECT does not return. The
        // empty case therefore needs the default item below, as front() on an empty vector is
        // undefined.
        EXPECT_EQ(items.size(), 1u);
        return items.empty() ? Security::GenericPassword {} : items.front();
    }
};

// Records assertion failures.
class RecordingStrategy final : public OrvaneContracts::AssertionStrategy {
public:
    // Plain asserts are dropped; only reported assertion failures are of interest to the test that
    // installs this strategy.
    void strategiseAssert(bool, std::string_view, OrvaneContracts::StaticString, std::uint64_t) override { }
    void strategiseAssertionFailure(
        std::string_view message, OrvaneContracts::StaticString, std::uint64_t) override
    {
        // The message arrives as a view, so it is copied into a string that stays valid after the
        // call returns.
        messages.emplace_back(message);
    }
    std::vector<std::string> messages;
};

// Reads the file byte for byte; binary mode keeps line-end translation out, which matters since
// the result is later written back as a key file. A file that cannot be opened gives an empty
// string, not an error.
std::string contentsOf(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

} // namespace

// The values sit at the edges of their types: the smallest int64 and the largest uint64, which
// does not fit a signed 64-bit integer, so a path through the wrong integer type would show.
// 1700000000.25 has a fraction that a double holds exactly, so a loss of sub-second precision
// would show too.
TEST_F(KeychainTest, EachKindOfValueRoundTrips)
{
    Foundation::Date date = Foundation::Date::fromTimeIntervalSince1970(1700000000.25);
    keychain->setString(std::string("héllo"), "string", unlocked, none);
    keychain->setString(std::string(), "empty", unlocked, none);
    keychain->setInt(std::numeric_limits<std::int64_t>::min(), "int", unlocked, none);
    keychain->setUInt(std::numeric_limits<std::uint64_t>::max(), "uint", unlocked, none);
    // 1.1f has no exact binary form, but widening a float to a double and narrowing it again gives
    // the same float, so exact equality is a fair check below.
    keychain->setFloat(1.1f, "float", unlocked, none);
    keychain->setDouble(0.1, "double", unlocked, none);
    keychain->setBool(false, "bool", unlocked, none);
    keychain->setDate(date, "date", unlocked, none);
    keychain->setData(Foundation::Data { 0, 1, 255 }, "data", unlocked, none);

    EXPECT_EQ(keychain->string("string", none), "héllo");
    EXPECT_EQ(keychain->string("empty", none), "");
    EXPECT_EQ(keychain->int_("int", none), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(keychain->uint("uint", none), std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(keychain->float_("float", none), 1.1f);
    EXPECT_EQ(keychain->double_("double", none), 0.1);
    EXPECT_EQ(keychain->bool_("bool", none), false);
    EXPECT_EQ(keychain->date("date", none), date);
    EXPECT_EQ(keychain->data("data", none), (Foundation::Data { 0, 1, 255 }));

    // Stored as {"v": value} in a binary property list: a float as a real, a date as a date.
    auto tree = Foundation::PropertyListSerialization::propertyList(*keychain->data("float", none));
    // Stops the test here if the entry is missing, since the next line dereferences the result of
    // find().
    ASSERT_TRUE(tree.find("v"));
    EXPECT_TRUE(tree.find("v")->isReal());
    // data() hands back an item's bytes as stored, whatever setter wrote them, which is how the
    // encoded form of a typed value can be inspected.
    tree = Foundation::PropertyListSerialization::propertyList(*keychain->data("date", none));
    EXPECT_TRUE(tree.find("v")->isDate());
    // One entry means that "v" is the whole dictionary: no type tag or other field is stored
    // beside the value.
    EXPECT_EQ(tree.dictionary()->size(), 1u);
}

// Such a date is stored as a real number of seconds instead of a date, and both date() and
// decode<Date>() must accept that form. The seconds count from 2001-01-01: 3124137600 / 86400 =
// 36159 days, which is 99 years with 24 leap days and so 2100-01-01; -3187296000 is 36890 days
// back, to 1900-01-01.
TEST_F(KeychainTest, DatesBeyondThePropertyListLibrarysYearsKeepTheirValue)
{
    // 2100-01-01 and 1900-01-01: outside the years 1933 to 2068 that the library keeps as dates.
    for (double seconds : { 3124137600.0, -3187296000.0 }) {
        // Adds the seconds to failure messages, as both passes run the same checks on the same
        // key. The second pass overwrites the first one's item.
        SCOPED_TRACE(seconds);
        keychain->setDate(Foundation::Date(seconds), "date", unlocked, none);
        EXPECT_EQ(keychain->date("date", none), Foundation::Date(seconds));
        EXPECT_EQ(keychain->decode<Foundation::Date>("date", none), Foundation::Date(seconds));
        auto tree = Foundation::PropertyListSerialization::propertyList(*keychain->data("date", none));
        EXPECT_TRUE(tree.find("v")->isReal());
    }
}

// Getters answer nullopt alike for a missing item, for bytes that are no property list and for a
// value of another kind. Nothing is converted: the integer 300 is not read as a bool, and the text
// is not parsed as a number.
TEST_F(KeychainTest, ReadsOfAnotherKindOrOfNothingGiveNothing)
{
    keychain->setString(std::string("text"), "text", unlocked, none);
    keychain->setData(dataFromString("not a property list"), "raw", unlocked, none);
    keychain->setInt(300, "wide", unlocked, none);
    EXPECT_EQ(keychain->int_("missing", none), std::nullopt);
    EXPECT_EQ(keychain->string("missing", none), std::nullopt);
    EXPECT_EQ(keychain->data("missing", none), std::nullopt);
    EXPECT_EQ(keychain->int_("raw", none), std::nullopt);
    EXPECT_EQ(keychain->int_("text", none), std::nullopt);
    EXPECT_EQ(keychain->bool_("wide", none), std::nullopt);
    // An int8_t ends at 127, so 300 is turned down rather than cut to its low bits; the next line
    // shows that the same item is readable as an int16_t, which reaches 32767.
    EXPECT_EQ(keychain->decode<std::int8_t>("wide", none), std::nullopt); // out of range
    EXPECT_EQ(keychain->decode<std::int16_t>("wide", none), 300);
}

// string() first looks for the wrapped property list form and otherwise takes the item's bytes as
// text, provided they are valid UTF-8. This makes text written with setData() readable.
TEST_F(KeychainTest, TextReadsFallBackToPlainUTF8Bytes)
{
    keychain->setData(dataFromString("plain text"), "plain", unlocked, none);
    // 0xff and 0xfe cannot occur in UTF-8, so the fallback has no text to give and the read ends
    // in nullopt.
    keychain->setData(Foundation::Data { 0xff, 0xfe }, "binary", unlocked, none);
    keychain->setString(std::string("wrapped"), "wrapped", unlocked, none);
    EXPECT_EQ(keychain->string("plain", none), "plain text");
    EXPECT_EQ(keychain->string("binary", none), std::nullopt);
    EXPECT_EQ(keychain->string("wrapped", none), "wrapped");
    // The text setter's item holds the property list, not the text.
    auto stored = keychain->data("wrapped", none);
    // Guards the dereference of the optional in the next check.
    ASSERT_TRUE(stored);
    EXPECT_EQ(std::string(Foundation::stringView(*stored).substr(0, 8)), "bplist00");
}

// The second write must change the access level along with the value. onlyItem() also checks that
// it replaced the item instead of adding another under the same key.
TEST_F(KeychainTest, ASecondWriteUpdatesTheItem)
{
    keychain->setString(std::string("first"), "key", KeychainAccess::whenUnlocked, none);
    keychain->setString(std::string("second"), "key", KeychainAccess::afterFirstUnlock, none);
    EXPECT_EQ(keychain->string("key", none), "second");
    EXPECT_EQ(onlyItem().accessible, Accessibility::afterFirstUnlock);
}

// Writing an absent value is a removal, both through a typed setter given nullopt and through
// encode() given an empty optional. The store's item list is checked as well, because a getter's
// nullopt could also come from an item that is there but unreadable.
TEST_F(KeychainTest, AbsentValuesRemoveTheItem)
{
    keychain->setString(std::string("v"), "text", unlocked, none);
    keychain->setInt(1, "coded", unlocked, none);
    keychain->setString(std::nullopt, "text", unlocked, none);
    keychain->encode(std::optional<int> {}, "coded", unlocked, none);
    EXPECT_EQ(keychain->string("text", none), std::nullopt);
    EXPECT_EQ(keychain->int_("coded", none), std::nullopt);
    EXPECT_TRUE(store->items().empty());
    keychain->setInt(2, "gone", unlocked, none);
    keychain->remove("gone", none);
    // Removing a key that was not written is harmless: the store is still empty afterwards.
    keychain->remove("never there", none);
    EXPECT_TRUE(store->items().empty());
}

// Five levels map to the constant of the same name. The two exceptions are always, written as
// afterFirstUnlock, and alwaysThisDeviceOnly, written as afterFirstUnlockThisDeviceOnly, so the
// this-device-only part is kept in the mapping.
TEST_F(KeychainTest, AccessLevelsAreWrittenWithTheirConstants)
{
    struct Case {
        KeychainAccess access;
        Accessibility written;
    };
    const Case cases[] = {
        { KeychainAccess::whenUnlocked, Accessibility::whenUnlocked },
        { KeychainAccess::afterFirstUnlock, Accessibility::afterFirstUnlock },
        { KeychainAccess::always, Accessibility::afterFirstUnlock },
        { KeychainAccess::whenPasscodeSetThisDeviceOnly, Accessibility::whenPasscodeSetThisDeviceOnly },
        { KeychainAccess::whenUnlockedThisDeviceOnly, Accessibility::whenUnlockedThisDeviceOnly },
        { KeychainAccess::afterFirstUnlockThisDeviceOnly, Accessibility::afterFirstUnlockThisDeviceOnly },
        { KeychainAccess::alwaysThisDeviceOnly, Accessibility::afterFirstUnlockThisDeviceOnly },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Swift::rawValue(c.access));
        keychain->setBool(true, "key", c.access, none);
        EXPECT_EQ(onlyItem().accessible, c.written);
        // Clears the item so that the next level is checked on a newly added item, not an updated
        // one. After the last pass it also leaves the store empty, which the check after the loop
        // depends on to show that the refused write stored nothing.
        keychain->remove("key", none);
    }
    // A value that is no case is refused, not guessed.
    keychain->setBool(true, "key", static_cast<KeychainAccess>(7), none);
    EXPECT_TRUE(store->items().empty());
}

// With a detail, the service and access group come from the detail and the keychain's own
// "com.example.app" plays no part. Items with and without a detail are separate even under one
// key, for reading as well as for removing.
TEST_F(KeychainTest, ADetailsItemsAreSynchronizableItemsOfItsGroupAndService)
{
    auto detail = KeychainAccessGroupDetail::create("shared.service", "TEAM.group");
    keychain->setString(std::string("shared"), "key", KeychainAccess::afterFirstUnlock, detail);
    auto item = onlyItem();
    EXPECT_EQ(item.service, "shared.service");
    EXPECT_EQ(item.account, "key");
    EXPECT_EQ(item.accessGroup, "TEAM.group");
    EXPECT_TRUE(item.synchronizable);
    EXPECT_EQ(keychain->string("key", detail), "shared");
    EXPECT_EQ(keychain->string("key", none), std::nullopt); // not the app's own item

    // The same service without the detail is another item.
    auto sameService = Keychain::create("shared.service", store);
    // The service and key match the stored item here, so what keeps them apart is the group and
    // the synchronizable mark.
    EXPECT_EQ(sameService->string("key", none), std::nullopt);

    // Removes only from the app's own items, where "key" does not exist; the shared item has to
    // survive until the removal that passes the detail.
    keychain->remove("key", none);
    EXPECT_EQ(keychain->string("key", detail), "shared");
    keychain->remove("key", detail);
    EXPECT_TRUE(store->items().empty());
}

// Covers both ways a write can go. Under "key" an item exists, so the refused write would be an
// update and the old value must stay; under "new" nothing exists, so it would be an add and
// nothing may appear.
TEST_F(KeychainTest, ASynchronizableItemIsRefusedAThisDeviceOnlyLevel)
{
    auto detail = KeychainAccessGroupDetail::create("shared.service", "TEAM.group");
    keychain->setString(std::string("kept"), "key", KeychainAccess::afterFirstUnlock, detail);
    for (KeychainAccess access :
        { KeychainAccess::whenPasscodeSetThisDeviceOnly, KeychainAccess::whenUnlockedThisDeviceOnly,
            KeychainAccess::afterFirstUnlockThisDeviceOnly, KeychainAccess::alwaysThisDeviceOnly }) {
        SCOPED_TRACE(Swift::rawValue(access));
        keychain->setString(std::string("refused"), "key", access, detail);
        EXPECT_EQ(keychain->string("key", detail), "kept");
        keychain->setString(std::string("refused"), "new", access, detail);
        EXPECT_EQ(keychain->string("new", detail), std::nullopt);
    }
    // The app's own items may be this-device-only.
    keychain->setString(std::string("local"), "key", KeychainAccess::whenUnlockedThisDeviceOnly, none);
    EXPECT_EQ(keychain->string("key", none), "local");
}

// Both keychains use one store and one key, so the service is the only thing that separates the
// items. Removing from one must leave the other's value alone.
TEST_F(KeychainTest, TwoServicesKeepTheirItemsApart)
{
    auto other = Keychain::create("com.example.other", store);
    keychain->setInt(1, "key", unlocked, none);
    other->setInt(2, "key", unlocked, none);
    EXPECT_EQ(keychain->int_("key", none), 1);
    EXPECT_EQ(other->int_("key", none), 2);
    other->remove("key", none);
    EXPECT_EQ(keychain->int_("key", none), 1);
}

// encode() and decode() share their stored form with the typed setters and getters, so a value
// written by one can be read by the other, as int_() does with an int8_t of -5.
TEST_F(KeychainTest, GenericValuesAreCodedAsPropertyLists)
{
    keychain->encode(std::optional<std::int8_t>(-5), "small", unlocked, none);
    keychain->encode(std::optional<std::string>("text"), "text", unlocked, none);
    keychain->encode(std::optional<std::vector<std::string>>({ "a", "b" }), "list", unlocked, none);
    EXPECT_EQ(keychain->decode<std::int8_t>("small", none), -5);
    EXPECT_EQ(keychain->int_("small", none), -5); // the same {"v": value} form as the typed setters
    EXPECT_EQ(keychain->string("text", none), "text");
    EXPECT_EQ(
        keychain->decode<std::vector<std::string>>("list", none), (std::vector<std::string> { "a", "b" }));
    // The item exists and decodes as a string, but a string is not taken for a list of one
    // element.
    EXPECT_EQ(keychain->decode<std::vector<std::string>>("text", none), std::nullopt);
    EXPECT_EQ(keychain->decode<int>("missing", none), std::nullopt);
}

// A failed encoding returns without touching the store, so the 1.0 written first under the same
// key must still be there. The failure shows up as one message to the assertion strategy.
TEST_F(KeychainTest, AnEncodingFailureReachesTheAssertionHookAndWritesNothing)
{
    auto coordinator = OrvaneContracts::AssertionCoordinator::default_();
    auto previous = coordinator->assertionStrategy();
    auto recorder = std::make_shared<RecordingStrategy>();
    // The coordinator is shared by the whole process, so the recorder must be installed before the
    // failing write and taken out again afterwards.
    coordinator->setAssertionStrategy(recorder);
    keychain->setDouble(1.0, "key", unlocked, none);
    // The explicit length 3 keeps the NUL and the "b"; built from the literal alone, the string
    // would end after "a" and encode without trouble.
    keychain->setString(std::string("a\0b", 3), "key", unlocked, none); // a text property lists cannot hold
    coordinator->setAssertionStrategy(previous);
    // Comes after the former strategy is restored, because a failing ASSERT leaves the test at
    // once and would otherwise leave the recorder installed for later tests.
    ASSERT_EQ(recorder->messages.size(), 1u);
    // rfind with position 0 can only match at the start, so this is a prefix check; the rest of
    // the message is left open.
    EXPECT_EQ(recorder->messages.front().rfind("Failed to encode: ", 0), 0u);
    EXPECT_EQ(keychain->double_("key", none), 1.0);
}

// The inner scope ends the first keychain's lifetime before the folder is opened again, so the
// values read at the end come through a newly opened store, not from the first object.
TEST(Keychain, ValuesPersistInTheFileStore)
{
    Testing::TemporaryDirectory directory { "orvane-keychain-test" };
    std::string folder = directory.path().string();
    {
        auto keychain = Keychain::create("com.example.app", Security::FileItemStore::open(folder));
        keychain->setString(std::string("kept"), "token", KeychainAccess::afterFirstUnlock, nullptr);
        keychain->setDouble(2.5, "ratio", KeychainAccess::afterFirstUnlock, nullptr);
    }
    auto keychain = Keychain::create("com.example.app", Security::FileItemStore::open(folder));
    EXPECT_EQ(keychain->string("token", nullptr), "kept");
    EXPECT_EQ(keychain->double_("ratio", nullptr), 2.5);
}

// The key file is cut to 16 bytes between two openings of one folder. Reads then give nullopt and
// writes and removals give errSecDecode, while the files stay as they are, so putting the key's
// bytes back makes the old item readable again.
TEST(Keychain, AStoreWithATruncatedKeyGivesItsErrorStatusAndKeepsTheItems)
{
    Testing::TemporaryDirectory directory { "orvane-keychain-test" };
    std::string folder = directory.path().string();
    auto key = std::filesystem::path(folder) / Security::FileItemStore::keyFileName;
    {
        auto keychain = Keychain::create("com.example.app", Security::FileItemStore::open(folder));
        EXPECT_EQ(keychain->setString(std::string("kept"), "token", unlocked, none), Security::errSecSuccess);
        // A missing item has a status of its own, distinct from the errSecDecode that the same
        // call gives below when the key is unusable.
        EXPECT_EQ(keychain->remove("never written", none), Security::errSecItemNotFound);
    }
    // Must be read before the file is cut, as these bytes are the only copy from which the key is
    // put back.
    std::string whole = contentsOf(key);
    std::filesystem::resize_file(key, 16);

    auto keychain = Keychain::create("com.example.app", Security::FileItemStore::open(folder));
    // The write is refused, and says so; nothing was replaced and no new key was made.
    EXPECT_EQ(keychain->setString(std::string("new"), "token", unlocked, none), Security::errSecDecode);
    EXPECT_EQ(keychain->setData(Foundation::Data { 1 }, "other", unlocked, none), Security::errSecDecode);
    EXPECT_EQ(keychain->remove("token", none), Security::errSecDecode);
    EXPECT_EQ(keychain->string("token", none), std::nullopt);
    // Still 16 bytes: none of the refused calls wrote a fresh key over the cut one, which would
    // have made the stored item unreadable for good.
    EXPECT_EQ(std::filesystem::file_size(key), 16u);

    // With the key back, the item is there as it was.
    std::ofstream(key, std::ios::binary | std::ios::trunc) << whole;
    // The temporary stream above closes at the end of its statement, so the key is fully on disk
    // before the store is opened here.
    keychain = Keychain::create("com.example.app", Security::FileItemStore::open(folder));
    EXPECT_EQ(keychain->string("token", none), "kept");
}

// create() without arguments takes its service from the main bundle, so the bundle is set before
// each call. The body uses EXPECT throughout, so a failed check still reaches the lines that
// restore the bundle and the environment.
TEST(Keychain, TheDefaultServiceIsTheMainBundlesIdentifier)
{
    auto previous = Foundation::Bundle::main();
    // The user's keychain is opened in a folder of this test's own.
    Testing::TemporaryDirectory directory { "orvane-keychain-test" };
    std::string folder = directory.path().string();
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // Copied because setenv() may invalidate the pointer from getenv(). The pointer itself is used
    // later only to tell a variable that was set from one that was not, and so to choose between
    // setting it back and unsetting it.
    std::string savedDataHome = dataHome ? dataHome : "";
    ::setenv("XDG_DATA_HOME", folder.c_str(), 1);

    Foundation::Bundle::setMain(Foundation::Bundle::create(""));
    EXPECT_EQ(Keychain::create()->bundleIdentifier(), Keychain::unknownAppService);
    EXPECT_EQ(std::string(Keychain::unknownAppService), "OrvaneLabs-Keychain-Unknown-App");
    Foundation::Bundle::setMain(Foundation::Bundle::create("com.example.host"));
    auto keychain = Keychain::create();
    EXPECT_EQ(keychain->bundleIdentifier(), "com.example.host");
    EXPECT_EQ(keychain->query("key", nullptr).service, "com.example.host");

    Foundation::Bundle::setMain(previous);
    if (dataHome)
        ::setenv("XDG_DATA_HOME", savedDataHome.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
}

// Of the four calls, the two refused writes each log one line with errSecParam, which appears as
// -50. Removing or reading an item that is not there logs nothing. The two lines are worded
// differently, so the log tells a refusal by the store from an unknown access level.
TEST_F(KeychainTest, FailuresAreLoggedAtErrorLevelWithTheirStatusAndNeverAKeyOrValue)
{
    CoreLogicTesting::CapturedLog log;
    auto detail = KeychainAccessGroupDetail::create("shared.service", "TEAM.group");
    // Refused by the store (a synchronizable item may not be this-device-only), and an access level the
    // run-time interface can pass that no case names.
    EXPECT_EQ(keychain->setString(std::string("secret value"), "secret key",
                  KeychainAccess::whenUnlockedThisDeviceOnly, detail),
        Security::errSecParam);
    EXPECT_EQ(keychain->setInt(7, "secret key", static_cast<KeychainAccess>(7), none), Security::errSecParam);
    // A missing item is no failure.
    EXPECT_EQ(keychain->remove("secret key", none), Security::errSecItemNotFound);
    EXPECT_EQ(keychain->string("secret key", none), std::nullopt);

    auto lines = log.moduleErrors(Keychain::logCategory);
    // An ASSERT, since the lines are indexed next; on failure the captured lines are printed.
    ASSERT_EQ(lines.size(), 2u) << testing::PrintToString(lines);
    EXPECT_EQ(lines[0], "Keychain: adding an item failed with status -50");
    EXPECT_EQ(lines[1], "Keychain: a write with an unknown access level failed with status -50");
    for (const auto& line : lines) {
        // "secret" is part of both the key and the value used above, so one search covers both;
        // the next check does the same for the service name.
        EXPECT_EQ(line.find("secret"), std::string::npos) << line;
        EXPECT_EQ(line.find("shared.service"), std::string::npos) << line;
    }
}

// The item file is overwritten with bytes that are no database. On the next opening the old file
// is set aside with the suffix ".unreadable" and an empty one takes its place: the former token is
// gone, but writes and reads succeed.
TEST(Keychain, AnItemFileThatIsNoDatabaseIsMadeAnewAndTheKeychainWorksAgain)
{
    CoreLogicTesting::CapturedLog log;
    Testing::TemporaryDirectory directory { "orvane-keychain-test" };
    std::string folder = directory.path().string();
    auto itemFile = directory.path() / Security::FileItemStore::itemFileName;
    {
        auto keychain = Keychain::create("com.example.app", Security::FileItemStore::open(folder));
        ASSERT_EQ(keychain->setString(std::string("lost"), "token", unlocked, none), Security::errSecSuccess);
    }
    std::ofstream(itemFile, std::ios::binary | std::ios::trunc) << std::string(4096, '\x5a');

    auto keychain = Keychain::create("com.example.app", Security::FileItemStore::open(folder));
    EXPECT_EQ(keychain->string("token", none), std::nullopt);
    EXPECT_EQ(keychain->setString(std::string("new"), "token", unlocked, none), Security::errSecSuccess);
    EXPECT_EQ(keychain->string("token", none), "new");
    EXPECT_TRUE(std::filesystem::exists(itemFile.string() + ".unreadable"));
    auto lines = log.errors("Security", "FileItemStore");
    ASSERT_EQ(lines.size(), 1u) << testing::PrintToString(lines);
    EXPECT_NE(lines.front().find("set aside"), std::string::npos) << lines.front();
    // The store logs the event once under its own category. For the keychain, the lost token is
    // simply a missing item, so it logs no failure.
    EXPECT_TRUE(log.moduleErrors(Keychain::logCategory).empty());
}

// Here the key file is absent rather than cut, and the status is the same errSecDecode, logged as
// -26275. A read has no status to return, so the log line is what tells this nullopt from that of
// a missing item.
TEST(Keychain, ReadsAndWritesOfAnUnavailableStoreAreLogged)
{
    Testing::TemporaryDirectory directory { "orvane-keychain-test" };
    std::string folder = directory.path().string();
    auto key = std::filesystem::path(folder) / Security::FileItemStore::keyFileName;
    {
        auto keychain = Keychain::create("com.example.app", Security::FileItemStore::open(folder));
        ASSERT_EQ(keychain->setString(std::string("kept"), "token", unlocked, none), Security::errSecSuccess);
    }
    std::filesystem::remove(key);
    // Starts capturing after the setup, so the comparison with exactly three lines, in call order,
    // covers only the calls on the store without its key.
    CoreLogicTesting::CapturedLog log;
    auto keychain = Keychain::create("com.example.app", Security::FileItemStore::open(folder));
    EXPECT_EQ(keychain->string("token", none), std::nullopt);
    EXPECT_EQ(keychain->setString(std::string("new"), "token", unlocked, none), Security::errSecDecode);
    EXPECT_EQ(keychain->remove("token", none), Security::errSecDecode);
    EXPECT_EQ(log.moduleErrors(Keychain::logCategory),
        (std::vector<std::string> { "Keychain: reading an item failed with status -26275",
            "Keychain: adding an item failed with status -26275",
            "Keychain: removing an item failed with status -26275" }));
    // A missing key never makes the item file go: nothing was set aside.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(folder) / "keychain.db.unreadable"));
}
