// The classes host code reaches by run-time name, made through the name and found to be the class.

#include "Platform/Foundation/Runtime/RuntimeClass.h"
#include "Platform/Testing/TemporaryDirectory.h"
#include "QVFrameworkCoreLogic/Cache/CacheItem.h"
#include "QVFrameworkCoreLogic/Cache/CacheItemConfiguration.h"
#include "QVFrameworkCoreLogic/Connectivity/Connectivity.h"
#include "QVFrameworkCoreLogic/Connectivity/ConnectivityMonitor.h"
#include "QVFrameworkCoreLogic/Dates/DateParser.h"
#include "QVFrameworkCoreLogic/Dates/DateTools.h"
#include "QVFrameworkCoreLogic/Dates/LegacyTimeInterval.h"
#include "QVFrameworkCoreLogic/Dispatch/DispatchTools.h"
#include "QVFrameworkCoreLogic/Dispatch/QVCancelledFlag.h"
#include "QVFrameworkCoreLogic/Dispatch/QVMacros.h"
#include "QVFrameworkCoreLogic/Keychain/Keychain.h"
#include "QVFrameworkCoreLogic/Location/LocationController.h"
#include "QVFrameworkCoreLogic/Timers/HighPrecisionTimer.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <unistd.h>

using namespace QVFrameworkCoreLogic;

namespace {

// One run-time name and a check that an object is of the class expected for it. std::function
// hides the class, so rows for different classes fit in one array.
struct Case {
    const char* name;
    std::function<bool(const std::shared_ptr<Foundation::Object>&)> isOfTheClass;
};

// Builds a row for T. The cast gives null for an object of another class and for a null object
// alike, so a name that creates nothing fails the check too.
template<class T> Case named(const char* name)
{
    return { name, [](const std::shared_ptr<Foundation::Object>& object) {
                return std::dynamic_pointer_cast<T>(object) != nullptr;
            } };
}

} // namespace

// The names follow no single rule: some are bare, such as "QVDispatchTools" for DispatchTools, and
// others carry the module, such as "QVFrameworkCoreLogic.DateTools". Each is therefore spelled
// out, and renaming a C++ class must leave its string as it is.
TEST(RuntimeNames, EachClassIsMadeByItsName)
{
    const Case cases[] = {
        named<QVCancelledFlag>("QVCancelledFlag"),
        named<DispatchTools>("QVDispatchTools"),
        named<QVMacros>("QVFrameworkCoreLogic.QVMacros"),
        named<HighPrecisionTimer>("QVHighPrecisionTimer"),
        named<DateParser>("QVDateParser"),
        named<DateTools>("QVFrameworkCoreLogic.DateTools"),
        named<LegacyTimeInterval>("QVFrameworkCoreLogic.LegacyTimeInterval"),
        named<CacheItem>("QVCacheItem"),
        named<CacheItemConfiguration>("QVCacheItemConfiguration"),
        named<LocationController>("QVLocationController"),
        named<Connectivity>("QVFrameworkCoreLogic.Connectivity"),
        named<ConnectivityMonitor>("QVFrameworkCoreLogic.ConnectivityMonitor"),
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        auto runtimeClass = Foundation::classFromString(test.name);
        // Asserts because the next line dereferences the class. An unknown name ends the test
        // here, so later rows are not tried.
        ASSERT_TRUE(runtimeClass);
        EXPECT_TRUE(test.isOfTheClass(runtimeClass->createInstance()));
    }
}

// The keychain made by name opens the user's keychain store, so it is made in a child process whose
// data folder is a temporary one. The child (a fresh run of this test) makes its own folder and
// removes it before it exits, as exit runs no destructors.
TEST(RuntimeNames, TheKeychainIsMadeByItsNameOverTheUsersStore)
{
    Testing::TemporaryDirectory folder("RuntimeNamesTests");
    // The outcome leaves the child only as its exit status: 0 if the object is a Keychain, has the
    // fallback bundle identifier and its store exists in the temporary folder, otherwise 1.
    // XDG_DATA_HOME is set before the keychain is made, because the store is opened during
    // creation. The store is looked for before the folder is removed, and remove_all takes an
    // error code so that a failed clean-up cannot throw and change the status. The empty pattern
    // accepts whatever the child writes to stderr.
    EXPECT_EXIT(
        {
            setenv("XDG_DATA_HOME", folder.path().c_str(), 1);
            auto keychain = std::dynamic_pointer_cast<Keychain>(
                Foundation::classFromString("QVFrameworkCoreLogic.Keychain")->createInstance());
            bool made = keychain && keychain->bundleIdentifier() == Keychain::unknownAppService
                && std::filesystem::exists(folder.path() / "orvane-keychain");
            std::error_code ignored;
            std::filesystem::remove_all(folder.path(), ignored);
            std::exit(made ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

// Checks the state of objects made by name, where the test of all names checks only their class.
TEST(RuntimeNames, MadeByNameIsMadeAsTheParameterlessConstructorMakesIt)
{
    auto flag = std::dynamic_pointer_cast<QVCancelledFlag>(
        Foundation::classFromString("QVCancelledFlag")->createInstance());
    ASSERT_TRUE(flag);
    EXPECT_FALSE(flag->isCancelled());
    auto configuration = std::dynamic_pointer_cast<CacheItemConfiguration>(
        Foundation::classFromString("QVCacheItemConfiguration")->createInstance());
    ASSERT_TRUE(configuration);
    // Compares values, not pointers: the two configurations are separate objects that must be
    // equal.
    EXPECT_EQ(*configuration, *CacheItemConfiguration::create());
    auto item
        = std::dynamic_pointer_cast<CacheItem>(Foundation::classFromString("QVCacheItem")->createInstance());
    ASSERT_TRUE(item);
    EXPECT_EQ(item->cacheType(), CacheItemType::serialized);
}
