/*
 * Runs the same expectations against a store in memory and a store on disk, so that both must give
 * the same statuses and data. The fixture picks the store in SetUp from the test's parameter and
 * holds it through the common ItemStore pointer; the tests build their queries and values with the
 * fixture's helpers and never ask which store they have. Within a test the order of the steps
 * matters, since later expectations rest on what earlier calls stored or removed.
 */
#include "Platform/Security/FileItemStore.h"
#include "Platform/Security/MemoryItemStore.h"
#include "Platform/Testing/TemporaryDirectory.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace Security;
using Foundation::dataFromString;

namespace {

// Both stores answer the same way; each test runs over each.
struct StoreKind {
    // Ends up as the last part of the test's name, where gtest takes only letters, digits and
    // underscores, and must differ for each kind.
    const char* name;
    bool onDisk;
};

class ItemStoreTest : public testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override
    {
        if (GetParam().onDisk) {
            auto file = FileItemStore::open(m_directory.path() / "keychain");
            // A fatal failure here makes gtest skip the test body, which would otherwise run with
            // a null store.
            ASSERT_TRUE(file->isAvailable());
            store = file;
        } else {
            store = MemoryItemStore::create();
        }
    }

    // The defaults give a query with no group that is not synchronizable. No group differs from an
    // empty one: the query leaves the group open.
    static GenericPasswordQuery query(std::string service, std::string account,
        std::optional<std::string> group = std::nullopt, bool synchronizable = false)
    {
        return { std::move(service), std::move(account), std::move(group), synchronizable };
    }
    static GenericPasswordAttributes value(
        std::string text, Accessibility accessible = Accessibility::whenUnlocked)
    {
        return { dataFromString(text), accessible };
    }
    // Folds any failure into nullopt, so a test that cares about the reason has to look at
    // copyMatching's status itself.
    std::optional<std::string> read(const GenericPasswordQuery& q)
    {
        auto result = store->copyMatching(q);
        if (result.status != errSecSuccess || !result.item)
            return std::nullopt;
        return std::string(Foundation::stringView(result.item->valueData));
    }

    // Declared before the store, so destroyed after it: the fixture lets go of the store while its
    // folder object still exists.
    Testing::TemporaryDirectory m_directory { "orvane-security" };
    std::shared_ptr<ItemStore> store;
};

} // namespace

TEST_P(ItemStoreTest, AddsReadsUpdatesAndDeletesWithThePlatformsStatuses)
{
    // Nothing is stored yet, so even update must answer not found instead of creating the item.
    auto item = query("com.example.app", "token");
    EXPECT_EQ(store->copyMatching(item).status, errSecItemNotFound);
    EXPECT_EQ(store->update(item, value("x")), errSecItemNotFound);
    EXPECT_EQ(store->delete_(item), errSecItemNotFound);

    EXPECT_EQ(store->add(item, value("first", Accessibility::afterFirstUnlock)), errSecSuccess);
    // A second add must not overwrite: the copy below still has "first" and its accessibility.
    EXPECT_EQ(store->add(item, value("second")), errSecDuplicateItem);
    auto copied = store->copyMatching(item);
    ASSERT_EQ(copied.status, errSecSuccess);
    // The query named no group, and the item comes back with an empty string as its group.
    EXPECT_EQ(*copied.item,
        (GenericPassword { "com.example.app", "token", "", false, Accessibility::afterFirstUnlock,
            dataFromString("first") }));

    EXPECT_EQ(store->update(item, value("second", Accessibility::whenUnlockedThisDeviceOnly)), errSecSuccess);
    copied = store->copyMatching(item);
    EXPECT_EQ(copied.item->valueData, dataFromString("second"));
    EXPECT_EQ(copied.item->accessible, Accessibility::whenUnlockedThisDeviceOnly);
    EXPECT_EQ(store->update(item, { std::nullopt, Accessibility::always }), errSecSuccess); // data stays
    EXPECT_EQ(read(item), "second");

    EXPECT_EQ(store->delete_(item), errSecSuccess);
    EXPECT_EQ(store->copyMatching(item).status, errSecItemNotFound);
}

TEST_P(ItemStoreTest, EmptyAndBinaryValuesRoundTrip)
{
    Foundation::Data binary { 0x00, 0xff, 0x00, 0x10 };
    EXPECT_EQ(store->add(query("s", "empty"), { Foundation::Data(), std::nullopt }), errSecSuccess);
    // The length is given (3 + 1 + 3 = 7) because a plain literal would end at the zero byte and
    // leave just "nul".
    EXPECT_EQ(store->add(query("s", std::string("nul\0key", 7)), { binary, std::nullopt }), errSecSuccess);
    EXPECT_EQ(store->copyMatching(query("s", "empty")).item->valueData, Foundation::Data());
    // Added without an accessibility, the item must report whenUnlocked.
    EXPECT_EQ(store->copyMatching(query("s", "empty")).item->accessible, Accessibility::whenUnlocked);
    EXPECT_EQ(store->copyMatching(query("s", std::string("nul\0key", 7))).item->valueData, binary);
    // Would find the item above if a store cut account names at a zero byte.
    EXPECT_EQ(store->copyMatching(query("s", "nul")).status, errSecItemNotFound);
}

TEST_P(ItemStoreTest, RefusesASynchronizableItemThatMayNotLeaveTheDevice)
{
    for (Accessibility accessible : Swift::allCases<Accessibility>()) {
        SCOPED_TRACE(constantName(accessible));
        // The account is named after the constant, so no round meets an item of an earlier one.
        auto synchronized = query("s", std::string(constantName(accessible)), "group", true);
        auto local = query("s", std::string(constantName(accessible)));
        OSStatus expected = isThisDeviceOnly(accessible) ? errSecParam : errSecSuccess;
        EXPECT_EQ(store->add(synchronized, value("v", accessible)), expected);
        // A refused add must leave nothing behind.
        EXPECT_EQ(read(synchronized).has_value(), expected == errSecSuccess);
        // Differs from the synchronized item in group and flag, so it is no duplicate even where
        // that one was stored.
        EXPECT_EQ(store->add(local, value("v", accessible)), errSecSuccess);
    }
    auto synchronized = query("s", "kept", "group", true);
    ASSERT_EQ(store->add(synchronized, value("v", Accessibility::afterFirstUnlock)), errSecSuccess);
    // The same rule holds when an update would bring in the forbidden accessibility, and the old
    // value must survive the refusal.
    EXPECT_EQ(
        store->update(synchronized, value("w", Accessibility::afterFirstUnlockThisDeviceOnly)), errSecParam);
    EXPECT_EQ(read(synchronized), "v");
}

TEST_P(ItemStoreTest, ServicesGroupsAndTheSynchronizableFlagKeepItemsApart)
{
    ASSERT_EQ(store->add(query("one", "key"), value("of one")), errSecSuccess);
    ASSERT_EQ(store->add(query("two", "key"), value("of two")), errSecSuccess);
    ASSERT_EQ(store->add(query("one", "key", "group", true), value("shared")), errSecSuccess);
    EXPECT_EQ(read(query("one", "key")), "of one");
    EXPECT_EQ(read(query("two", "key")), "of two");
    EXPECT_EQ(read(query("one", "key", "group", true)), "shared");
    EXPECT_EQ(read(query("one", "key", "other", true)), std::nullopt);
    EXPECT_EQ(read(query("one", "key", std::nullopt, true)), "shared"); // no group: any group

    // Leaves the group open but is not synchronizable, so it removes "of one" and must spare the
    // synchronizable "shared".
    EXPECT_EQ(store->delete_(query("one", "key")), errSecSuccess);
    EXPECT_EQ(read(query("two", "key")), "of two");
    EXPECT_EQ(read(query("one", "key", "group", true)), "shared");
}

// Each test runs once per kind, under names such as
// Stores/ItemStoreTest.EmptyAndBinaryValuesRoundTrip/file.
INSTANTIATE_TEST_SUITE_P(Stores, ItemStoreTest,
    testing::Values(StoreKind { "memory", false }, StoreKind { "file", true }),
    [](const testing::TestParamInfo<StoreKind>& kind) { return std::string(kind.param.name); });
