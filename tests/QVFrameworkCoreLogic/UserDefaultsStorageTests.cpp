/*
 * Wraps a UserDefaults object as a keyed storage and checks that the wrapper keeps the defaults'
 * own behaviour, including their conversions between numbers, text and bools. Further tests reach
 * one suite through separate wrappers and hand the wrapper out as the registered storage service
 * that KeyedStorage uses.
 */
#include "QVFrameworkCoreLogic/Services/Services.h"
#include "QVFrameworkCoreLogic/Storage/KeyedStorage.h"
#include "QVFrameworkCoreLogic/Storage/UserDefaultsStorage.h"
#include "tests/QVFrameworkCoreLogic/StorageTestKeys.h"
#include "tests/QVFrameworkCoreLogic/UserDefaultsTestFolder.h"

using namespace QVFrameworkCoreLogic;
using namespace StorageTesting;
using Foundation::AnyValue;
using Foundation::UserDefaults;

using UserDefaultsStorageTest = UserDefaultsFolderTest;

TEST_F(UserDefaultsStorageTest, BehavesAsTheUserDefaultsItWraps)
{
    auto storage = UserDefaultsStorage::create(UserDefaults::create("storage"));
    storage->set(2.0, "double");
    storage->set(1, "integer");
    storage->set("YES", "text");
    storage->set(2.5f, "float");
    // The defaults convert where a dictionary storage does not.
    EXPECT_EQ(storage->integer("double"), 2);
    EXPECT_EQ(storage->float_("double"), 2.0f);
    EXPECT_EQ(storage->string("integer"), "1");
    EXPECT_TRUE(storage->bool_("text"));
    EXPECT_EQ(storage->double_("float"), 2.5);
    EXPECT_EQ(storage->object("integer"), AnyValue(std::int64_t(1)));
    // The typed read does not convert, unlike string(): the stored 1 reads as "1" there but as
    // nullopt when a std::string is asked for here.
    EXPECT_EQ(storage->object<std::string>("integer"), std::nullopt);
    storage->set(std::nullopt, "integer");
    EXPECT_EQ(storage->object("integer"), std::nullopt);
    storage->removeObject("double");
    // An absent number reads as 0, so a caller that must tell absent from zero needs object().
    EXPECT_EQ(storage->integer("double"), 0);
    EXPECT_TRUE(storage->synchronize());
    EXPECT_EQ(storage->userDefaults()->object("text"), AnyValue("YES"));
}

TEST_F(UserDefaultsStorageTest, TwoStorageObjectsShareOneSuite)
{
    auto first = UserDefaultsStorage::create(UserDefaults::create("group.shared"));
    auto second = UserDefaultsStorage::create(UserDefaults::create("group.shared"));
    first->set(42, "answer");
    // The two wrappers hold separately created defaults, so only the suite name links them.
    EXPECT_EQ(second->integer("answer"), 42);
    auto container = storageContainer<SettingsKey>(second);
    container->set("sepia", SettingsKey::theme);
    EXPECT_EQ(first->string("theme"), "sepia");
}

TEST_F(UserDefaultsStorageTest, ServesAsTheRegisteredKeyedStorage)
{
    auto services = Services::create();
    // KeyedStorage gets its storage from these services, so the factory is registered before it is
    // built.
    services->register_(OrvaneContracts::ServiceType::of<OrvaneContracts::KeyedStorageService>(),
        [](OrvaneContracts::ServiceContainer&) {
            return UserDefaultsStorage::create(UserDefaults::standard());
        });
    KeyedStorage<SettingsKey> storage(services);
    storage->set(3, SettingsKey::launchCount);
    EXPECT_EQ(UserDefaults::standard()->integer("launchCount"), 3);
}
