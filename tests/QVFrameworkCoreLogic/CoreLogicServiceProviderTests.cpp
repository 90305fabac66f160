/*
 * Checks which services CoreLogicServiceProvider registers, in what order, how it behaves when a
 * registration is refused, and which objects the services resolve to. A recording container stands
 * in where just the attempts matter, while DefaultServiceContainer is used where objects are
 * really resolved. Registration stores factories and resolving runs them, so the tests that
 * resolve the cache or the storage use a fixture that first redirects process-wide state to the
 * test's own folder and application. The last test leaves the provider out and registers one
 * object under two contracts.
 */
#include "CacheControllerTestSupport.h"
#include "FakeApplication.h"
#include "QVFrameworkCoreLogic/Cache/CacheController.h"
#include "QVFrameworkCoreLogic/Cache/CachesDirectory.h"
#include "QVFrameworkCoreLogic/Connectivity/Connectivity.h"
#include "QVFrameworkCoreLogic/Connectivity/ConnectivityMonitor.h"
#include "QVFrameworkCoreLogic/Dates/DefaultDateService.h"
#include "QVFrameworkCoreLogic/Services/CoreLogicServiceProvider.h"
#include "QVFrameworkCoreLogic/Services/DefaultServiceContainer.h"
#include "QVFrameworkCoreLogic/Storage/DictionaryStorage.h"
#include "QVFrameworkCoreLogic/Storage/UserDefaultsStorage.h"
#include "UserDefaultsTestFolder.h"

#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

using OrvaneContracts::KeyedStorageService;
using OrvaneContracts::ServiceContainer;
using OrvaneContracts::ServiceIdentifier;
using OrvaneContracts::ServiceType;
using QVFrameworkCoreLogic::CacheService;
using QVFrameworkCoreLogic::ConnectivityMonitorService;
using QVFrameworkCoreLogic::ConnectivityService;
using QVFrameworkCoreLogic::CoreLogicServiceProvider;
using QVFrameworkCoreLogic::DateService;
using QVFrameworkCoreLogic::DefaultServiceContainer;

namespace {

// Expected both as the names and as the order of the attempts. Its entries also serve as the types
// to refuse, and its size as the expected number of registrations.
const std::vector<std::string> kOrder {
    "DateService",
    "KeyedStorageService",
    "CacheService",
    "ConnectivityService",
    "ConnectivityMonitorService",
};

// A type of its own, so that catching it proves the provider let the container's exception through
// without wrapping or replacing it.
struct Refusal : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Records every registration attempt and refuses the one for `refused`.
class RecordingContainer final : public ServiceContainer {
public:
    explicit RecordingContainer(std::optional<std::string> refused = std::nullopt)
        : m_refused(std::move(refused))
    { }

    // The attempt is recorded before the refusal is thrown, so a refused type is the last entry in
    // attempts. The factory is ignored, and nothing can be built from this container.
    void registerErased(const RegistrationMap& forTypes, const ServiceType&, AnyFactory) override
    {
        for (const auto& [identifier, type] : forTypes) {
            attempts.push_back(type.name());
            identifiers.push_back(identifier);
            // With no refused name the optional is empty and never equals a string, so nothing is
            // refused.
            if (type.name() == m_refused)
                throw Refusal("refused " + type.name());
        }
    }
    std::shared_ptr<void> safeGetErased(const ServiceType&, ServiceIdentifier::KeyPath) override
    {
        // Makes a provider that resolves a service while registering fail the test.
        throw std::logic_error("registration resolves nothing");
    }

    std::vector<std::string> attempts;
    std::vector<ServiceIdentifier::KeyPath> identifiers;

private:
    std::optional<std::string> m_refused;
};

// Resolving the keyed storage opens the standard user defaults, and resolving the cache makes the
// shared controller, which reads the application's state and keeps its files in the caches
// directory: all of them the test's own.
class CoreLogicServiceProviderResolvingTests : public StorageTesting::UserDefaultsFolderTest {
protected:
    void SetUp() override
    {
        StorageTesting::UserDefaultsFolderTest::SetUp();
        // The shared controller is the process's, in a folder that outlives this test.
        CacheTesting::sharedController(m_application);
        // Comes after the shared controller has been asked for, so that the controller does not
        // settle in this test's own folder.
        QVFrameworkCoreLogic::CachesDirectory::setOverride(m_folder / "Caches");
        m_application->setState(UIKit::ApplicationState::background);
    }
    void TearDown() override
    {
        // The override is static state and would otherwise still point at this test's folder in
        // later tests. It is cleared before the base class tears down, the reverse of the order in
        // SetUp.
        QVFrameworkCoreLogic::CachesDirectory::setOverride(std::nullopt);
        StorageTesting::UserDefaultsFolderTest::TearDown();
    }
    template<class Operation> void withApplication(Operation&& operation)
    {
        Fakes::withApplication(m_application, std::forward<Operation>(operation));
    }

    // GoogleTest builds a new fixture object for each test, so the application state set in SetUp
    // is not carried over through this member.
    std::shared_ptr<Fakes::FakeApplication> m_application = Fakes::FakeApplication::create();
};

// Repeats the container's description word for word; the count is of registered types, not of
// objects built.
std::string countText(std::size_t count)
{
    return "Services instance with " + std::to_string(count) + " types registered.";
}

} // namespace

TEST(CoreLogicServiceProviderTests, RegistersTheFiveServicesInOrderUnderTheDefaultIdentifier)
{
    RecordingContainer container;
    CoreLogicServiceProvider().register_(container);
    EXPECT_EQ(container.attempts, kOrder);
    // Identifiers are recorded in step with the attempts, so the order check above also guarantees
    // that this loop has five entries to look at.
    for (auto identifier : container.identifiers)
        EXPECT_EQ(identifier, ServiceIdentifier::KeyPath(ServiceIdentifier::default_));
}

TEST(CoreLogicServiceProviderTests, TheFirstRefusalStopsTheRestAndPassesUnchanged)
{
    // Refuses each position in turn, so a stop is checked at the first, the middle and the last
    // service.
    for (std::size_t refused = 0; refused < kOrder.size(); ++refused) {
        SCOPED_TRACE(kOrder[refused]);
        RecordingContainer container(kOrder[refused]);
        try {
            CoreLogicServiceProvider().register_(container);
            // Reached if the provider swallowed the refusal and returned normally.
            ADD_FAILURE() << "no refusal";
        } catch (const Refusal& refusal) {
            EXPECT_EQ(refusal.what(), "refused " + kOrder[refused]);
        }
        // The end of the range includes the refused type, as it was recorded before the throw.
        // With refused at 2 the expected attempts are DateService, KeyedStorageService and
        // CacheService.
        EXPECT_EQ(container.attempts, std::vector<std::string>(kOrder.begin(), kOrder.begin() + refused + 1));
    }
}

TEST(CoreLogicServiceProviderTests, RegisteringCreatesNothing)
{
    auto container = DefaultServiceContainer::create();
    CoreLogicServiceProvider().register_(*container);
    EXPECT_EQ(container->description(), countText(kOrder.size()));
    std::string debug = container->debugDescription();
    auto built = debug.find("The following instances have been initialized:\n");
    // Has to stop the test: a search starting at npos finds nothing, so the next check would pass
    // without having looked at anything.
    ASSERT_NE(built, std::string::npos);
    // The search starts at the heading of the built instances, so entries listed before it do not
    // count. An entry after it would mean that a factory ran during registration.
    EXPECT_EQ(debug.find(" - ", built), std::string::npos) << debug;
}

TEST_F(CoreLogicServiceProviderResolvingTests, EachServiceResolvesToItsDefaultObject)
{
    auto container = DefaultServiceContainer::create();
    CoreLogicServiceProvider provider;
    container->register_(provider); // the container's provider form
    EXPECT_TRUE(std::dynamic_pointer_cast<QVFrameworkCoreLogic::DefaultDateService>(
        container->safeGet<DateService>()));
    // Resolving the cache may create the shared controller, which needs the fake application in
    // place; the comparison with sharedInstance stays inside for the same reason.
    withApplication([&] {
        EXPECT_EQ(
            container->safeGet<CacheService>(), QVFrameworkCoreLogic::CacheController::sharedInstance());
    });
    EXPECT_EQ(container->safeGet<ConnectivityService>(), QVFrameworkCoreLogic::Connectivity::default_());
    EXPECT_EQ(container->safeGet<ConnectivityMonitorService>(),
        QVFrameworkCoreLogic::ConnectivityMonitor::default_());
}

TEST(CoreLogicServiceProviderTests, ASecondRunFailsAtTheFirstServiceAndRegistersNothingMore)
{
    auto container = DefaultServiceContainer::create();
    CoreLogicServiceProvider provider;
    provider.register_(*container);
    // The debug text covers the registrations and the built instances, so it shows more than an
    // unchanged count would.
    std::string before = container->debugDescription();
    EXPECT_THROW(provider.register_(*container), DefaultServiceContainer::Error);
    EXPECT_EQ(container->debugDescription(), before);
}

TEST_F(CoreLogicServiceProviderResolvingTests, ATakenSecondTypeStopsTheRegistrationThere)
{
    auto container = DefaultServiceContainer::create();
    auto taken = QVFrameworkCoreLogic::UserDefaultsStorage::create(Foundation::UserDefaults::create("taken"));
    // Takes the second type in the provider's order beforehand, so the provider succeeds with
    // DateService and then fails.
    container->register_(taken, ServiceType::of<KeyedStorageService>());
    EXPECT_THROW(CoreLogicServiceProvider().register_(*container), DefaultServiceContainer::Error);
    // The first row is in, the taken one unchanged, and nothing after it.
    EXPECT_EQ(container->description(), countText(2));
    // The registration made before the failure is kept: there is no rollback, and the container
    // stays usable for what it holds.
    EXPECT_TRUE(std::dynamic_pointer_cast<QVFrameworkCoreLogic::DefaultDateService>(
        container->safeGet<DateService>()));
    EXPECT_EQ(container->safeGet<KeyedStorageService>(), taken);
    // These three come after the taken type in the order, so they were never registered and
    // resolving them throws.
    EXPECT_THROW(container->safeGet<CacheService>(), DefaultServiceContainer::Error);
    EXPECT_THROW(container->safeGet<ConnectivityService>(), DefaultServiceContainer::Error);
    EXPECT_THROW(container->safeGet<ConnectivityMonitorService>(), DefaultServiceContainer::Error);
}

TEST_F(CoreLogicServiceProviderResolvingTests, SharedServicesAreOneObjectAcrossContainersAndDatesAreNot)
{
    auto first = DefaultServiceContainer::create();
    auto second = DefaultServiceContainer::create();
    CoreLogicServiceProvider().register_(*first);
    CoreLogicServiceProvider().register_(*second);
    // Both containers resolve the cache under the same fake application, and must arrive at the
    // one shared controller.
    withApplication([&] { EXPECT_EQ(first->safeGet<CacheService>(), second->safeGet<CacheService>()); });
    EXPECT_EQ(first->safeGet<ConnectivityService>(), second->safeGet<ConnectivityService>());
    EXPECT_EQ(first->safeGet<ConnectivityMonitorService>(), second->safeGet<ConnectivityMonitorService>());
    // The date service is built by each container for itself, unlike the three shared services
    // above.
    EXPECT_NE(first->safeGet<DateService>(), second->safeGet<DateService>());
    // A storage object per container, over the one standard user defaults.
    auto firstStorage = std::dynamic_pointer_cast<QVFrameworkCoreLogic::UserDefaultsStorage>(
        first->safeGet<KeyedStorageService>());
    auto secondStorage = std::dynamic_pointer_cast<QVFrameworkCoreLogic::UserDefaultsStorage>(
        second->safeGet<KeyedStorageService>());
    // Stops here if either cast failed, since both pointers are dereferenced below.
    ASSERT_TRUE(firstStorage && secondStorage);
    EXPECT_NE(firstStorage, secondStorage);
    EXPECT_EQ(firstStorage->userDefaults(), secondStorage->userDefaults());
    // Within one container, a service resolves to one object.
    EXPECT_EQ(first->safeGet<DateService>(), first->safeGet<DateService>());
}

namespace {

// A host's clock that keeps its settings too: one object behind two contracts.
class DatedStorage final : public DateService, public KeyedStorageService {
public:
    Foundation::Date now() override { return Foundation::Date(42); }

    using KeyedStorageService::set;
    // This and the following overloads override the contract and pass the value on with its type
    // intact. The using-declaration keeps base overloads visible that these declarations would
    // otherwise hide.
    void set(std::optional<Foundation::AnyValue> value, const std::string& key) override
    {
        m_storage->set(value, key);
    }
    void set(std::int64_t value, const std::string& key) override { m_storage->set(value, key); }
    void set(float value, const std::string& key) override { m_storage->set(value, key); }
    void set(double value, const std::string& key) override { m_storage->set(value, key); }
    void set(bool value, const std::string& key) override { m_storage->set(value, key); }
    void removeObject(const std::string& key) override { m_storage->removeObject(key); }
    std::optional<Foundation::AnyValue> object(const std::string& key) const override
    {
        return m_storage->object(key);
    }
    std::optional<std::string> string(const std::string& key) const override
    {
        return m_storage->string(key);
    }
    std::int64_t integer(const std::string& key) const override { return m_storage->integer(key); }
    float float_(const std::string& key) const override { return m_storage->float_(key); }
    double double_(const std::string& key) const override { return m_storage->double_(key); }
    bool bool_(const std::string& key) const override { return m_storage->bool_(key); }
    // Reports success without involving m_storage.
    bool synchronize() override { return true; }

private:
    // Each DatedStorage has its own dictionary, so a value read back in the test must have been
    // written through the same object.
    std::shared_ptr<QVFrameworkCoreLogic::DictionaryStorage> m_storage
        = QVFrameworkCoreLogic::DictionaryStorage::create();
};

} // namespace

TEST(CoreLogicServiceProviderTests, OneObjectServesTheDateAndStorageContractsAsOneInstance)
{
    auto container = DefaultServiceContainer::create();
    auto instance = std::make_shared<DatedStorage>();
    // Registers the existing instance once for both types, so neither contract gets a factory that
    // could build a second object.
    container->register_(
        instance, std::vector { ServiceType::of<DateService>(), ServiceType::of<KeyedStorageService>() });

    auto dates = container->safeGet<DateService>();
    auto storage = container->safeGet<KeyedStorageService>();
    // The two contracts are separate base classes, and the container hands objects out through an
    // erased void pointer. That pointer must already be adjusted to the requested base, or the
    // second contract would be used through the wrong address.
    EXPECT_EQ(dates.get(), static_cast<DateService*>(instance.get()));
    EXPECT_EQ(storage.get(), static_cast<KeyedStorageService*>(instance.get()));
    // A dynamic_cast to const void* gives the address of the complete object, so the two compare
    // equal even where the base pointers differ.
    EXPECT_EQ(dynamic_cast<const void*>(dates.get()), dynamic_cast<const void*>(storage.get()));
    // The explicit std::int64_t selects the integer overload of set, matching the integer getter
    // used below.
    storage->set(std::int64_t { 7 }, "count");
    // Casts sideways from one contract to the other through the complete object, then reads the 7
    // that was written through the storage pointer.
    EXPECT_EQ(std::dynamic_pointer_cast<KeyedStorageService>(dates)->integer("count"), 7);
    EXPECT_EQ(dates->now(), Foundation::Date(42));
}
