/*
 * Checks the typed-key layer over a DictionaryStorage: what the container writes under a key is
 * found in the storage under that key's string. Key types are interchangeable when their strings
 * agree, and defaults are computed on demand. KeyedStorage sits on top and gets its container from
 * a storage registered with Services, which has to be there before the wrapper is constructed.
 */
#include "QVFrameworkCoreLogic/Services/Services.h"
#include "QVFrameworkCoreLogic/Storage/DictionaryStorage.h"
#include "QVFrameworkCoreLogic/Storage/KeyedStorage.h"
#include "QVFrameworkCoreLogic/Storage/KeyedStorageContainer.h"
#include "tests/QVFrameworkCoreLogic/StorageTestKeys.h"

#include <gtest/gtest.h>

using namespace QVFrameworkCoreLogic;
using Foundation::AnyValue;
using StorageTesting::NamedKey;
using StorageTesting::SettingsKey;

TEST(KeyedStorageContainer, StoresUnderTheKeyString)
{
    auto storage = DictionaryStorage::create();
    auto container = storageContainer<SettingsKey>(storage);
    container->set("dark", SettingsKey::theme);
    container->set(3, SettingsKey::launchCount);
    container->set(0.5, SettingsKey::ratio);
    container->set(true, SettingsKey::shown);
    EXPECT_EQ(storage->string("theme"), "dark");
    EXPECT_EQ(container->string(SettingsKey::theme), "dark");
    EXPECT_EQ(container->integer(SettingsKey::launchCount), 3);
    EXPECT_EQ(container->double_(SettingsKey::ratio), 0.5);
    // The value was stored as a double, and the float getter does not convert it. Rounding is not
    // the cause, as 0.5 is exact in both types.
    EXPECT_EQ(container->float_(SettingsKey::ratio), 0.0f);
    EXPECT_TRUE(container->bool_(SettingsKey::shown));
    // Setting nullopt acts as a removal: the following read finds no object.
    container->set(std::nullopt, SettingsKey::shown);
    EXPECT_EQ(container->object(SettingsKey::shown), std::nullopt);
    container->removeObject(SettingsKey::theme);
    EXPECT_EQ(storage->object("theme"), std::nullopt);
    EXPECT_TRUE(container->synchronize());
}

TEST(KeyedStorageContainer, TheDefaultIsEvaluatedOnlyWhenItIsReturned)
{
    auto container = storageContainer<SettingsKey>(DictionaryStorage::create());
    // Counts the calls of the fallback, which the returned value alone could not show.
    int evaluated = 0;
    auto fallback = [&evaluated] {
        ++evaluated;
        return std::int64_t(-1);
    };
    container->set(std::int64_t(5), SettingsKey::launchCount);
    EXPECT_EQ(container->object<std::int64_t>(SettingsKey::launchCount, fallback), 5);
    EXPECT_EQ(evaluated, 0);

    EXPECT_EQ(container->object<std::int64_t>(SettingsKey::ratio, fallback), -1); // missing
    EXPECT_EQ(evaluated, 1);

    container->set("five", SettingsKey::theme); // of another type: reported, then the default
    EXPECT_EQ(container->object<std::int64_t>(SettingsKey::theme, fallback), -1);
    EXPECT_EQ(evaluated, 2);
    // Without a fallback the type mismatch gives nullopt. The stored text is untouched by the
    // failed reads, as the next line shows.
    EXPECT_EQ(container->object<std::int64_t>(SettingsKey::theme), std::nullopt);
    EXPECT_EQ(container->object<std::string>(SettingsKey::theme), "five");
}

// The key string alone identifies a value. The hashes must follow the same rule, so equal strings
// hash alike across the two key types.
TEST(KeyedStorageContainer, KeysOfDifferentTypesWithOneStringAddressOneValue)
{
    auto storage = DictionaryStorage::create();
    auto settings = storageContainer<SettingsKey>(storage);
    auto named = storageContainer<NamedKey>(storage);
    named->set("light", NamedKey { "theme" });
    EXPECT_EQ(settings->string(SettingsKey::theme), "light");
    EXPECT_EQ(
        StorageKeyHash<SettingsKey>()(SettingsKey::theme), StorageKeyHash<NamedKey>()(NamedKey { "theme" }));
    EXPECT_NE(
        StorageKeyHash<SettingsKey>()(SettingsKey::theme), StorageKeyHash<NamedKey>()(NamedKey { "other" }));
}

// Both calls of wrappedValue() must give the same container, and that container must hold the
// registered storage itself, not a copy of it.
TEST(KeyedStorage, ResolvesTheRegisteredStorageOnce)
{
    auto services = Services::create();
    auto storage = DictionaryStorage::create({ { "theme", "blue" } });
    services->register_(storage, OrvaneContracts::ServiceType::of<OrvaneContracts::KeyedStorageService>());
    KeyedStorage<SettingsKey> wrapper(services);
    EXPECT_EQ(wrapper.wrappedValue(), wrapper.wrappedValue());
    EXPECT_EQ(
        wrapper.wrappedValue()->storage(), std::shared_ptr<OrvaneContracts::KeyedStorageService>(storage));
    EXPECT_EQ(wrapper->string(SettingsKey::theme), "blue");
}

// EXPECT_DEATH runs the constructor in a child process, so the fatal stop does not end the test
// run, and matches the text against the child's error output.
TEST(KeyedStorageDeathTest, StopsWithoutARegisteredStorage)
{
    auto services = Services::create();
    EXPECT_DEATH(KeyedStorage<SettingsKey> wrapper(services), "Fatal error");
}
