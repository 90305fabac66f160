/*
 * Checks how DefaultServiceContainer registers, builds, shares and reports services. A
 * registration ties a pair of service type and identifier to an instance type; a lookup finds that
 * pair, takes or builds the instance for the instance type and identifier, and casts it to the
 * service type. Small interfaces and classes stand for services, some deliberately failing the
 * cast, and atomic counters show how often a factory ran. The later tests cover factories that
 * call back into the container, lookups from several threads, the descriptive texts and merging.
 */
#include "QVFrameworkCoreLogic/Services/DefaultServiceContainer.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <latch>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace QVFrameworkCoreLogic;
using OrvaneContracts::InitializableService;
using OrvaneContracts::Service;
using OrvaneContracts::ServiceContainer;
using OrvaneContracts::ServiceIdentifier;
using OrvaneContracts::ServiceProvider;
using OrvaneContracts::ServiceType;

namespace ContainerTests {

// Inherits Service virtually, as the other interfaces do, so an object that implements several of
// them has a single Service base and converts to it without ambiguity.
class P : public virtual Service {
public:
    virtual int number() const = 0;
};
class Q : public virtual Service {
public:
    virtual std::string text() const = 0;
};
// None of the classes below implements it, so a lookup of R reaches the cast and fails there
// whenever something is registered for it.
class R : public virtual Service { };
// Never registered in these tests; it is used to trigger the message for an unknown service.
class KeyedStorageService : public virtual Service { };

// Serves P and Q: one object, reached through two interfaces.
class Both : public P, public Q {
public:
    // The number tells apart objects made by different factories or registrations, which would
    // otherwise look alike.
    explicit Both(int number = 0)
        : m_number(number)
    { }
    int number() const override { return m_number; }
    std::string text() const override { return "both"; }

private:
    int m_number;
};
class OnlyP : public P {
public:
    int number() const override { return 7; }
};

// Built from the container that resolves it.
class Initialized : public P, public InitializableService {
public:
    // Keeps a plain pointer and no ownership: the container caches this object, so a shared
    // pointer back would keep both alive for good. The pointer is valid only while the container
    // lives.
    explicit Initialized(ServiceContainer& services)
        : m_services(&services)
    { }
    int number() const override { return 1; }
    ServiceContainer* services() const { return m_services; }

private:
    ServiceContainer* m_services;
};

// Deliberately not a container Error, so a test can see that a factory's exception arrives with
// its own type. The code shows that it is the very failure that was thrown.
struct FactoryFailure : std::runtime_error {
    explicit FactoryFailure(int code)
        : std::runtime_error("factory failed")
        , code(code)
    { }
    int code;
};

// The first string is the property's name, which decides whether two identifiers are the same; the
// second is the text it yields.
inline constexpr ServiceIdentifier::Property other { "other", "other" };
// Yields the same text as the default identifier, but is a different identifier.
inline constexpr ServiceIdentifier::Property alsoDefault { "alsoDefault", "default" };
// The default property made apart (as another library has it): the same identifier.
inline constexpr ServiceIdentifier::Property defaultMadeApart { "default", "default" };

} // namespace ContainerTests

using namespace ContainerTests;

namespace {

// The object behind a pointer to one of its interfaces.
const void* object(const std::shared_ptr<P>& p)
{
    // Casting to const void* gives the address of the complete object. The P and Q parts of one
    // Both can lie at different addresses, so their own pointers are no basis for a comparison.
    return dynamic_cast<const void*>(p.get());
}
const void* object(const std::shared_ptr<Q>& q)
{
    return dynamic_cast<const void*>(q.get());
}

// Runs `lookup`, expecting a container Error, and gives it.
template<class F> DefaultServiceContainer::Error containerError(F&& lookup)
{
    // Only a container Error is caught; any other exception goes on to the test, so a factory's
    // failure cannot pass for one of the container's.
    try {
        lookup();
    } catch (const DefaultServiceContainer::Error& error) {
        return error;
    }
    ADD_FAILURE() << "no container error";
    // Reached when the lookup threw nothing. The failure is already recorded, and the blank error
    // lets the caller go on to reason() without a special case.
    return DefaultServiceContainer::Error("", {}, {});
}

// Holds the counter by reference, so the counter must outlive each lookup that may run the
// factory. The lambda returns shared_ptr<Both>, and from that type the container knows the
// instance type before it calls the factory.
auto countingFactory(std::atomic<int>& calls, int number = 0)
{
    return [&calls, number](ServiceContainer&) {
        ++calls;
        return std::make_shared<Both>(number);
    };
}

} // namespace

TEST(DefaultServiceContainer, TwoLookupsGiveTheSameInstanceBuiltOnce)
{
    auto container = DefaultServiceContainer::create();
    std::atomic<int> calls { 0 };
    container->register_(ServiceType::of<P>(), countingFactory(calls));
    // Factories run on the first lookup and not on registration, which lets services be registered
    // in whatever order suits.
    EXPECT_EQ(calls, 0) << "registration builds nothing";
    auto first = container->safeGet<P>();
    auto second = container->safeGet<P>();
    ASSERT_TRUE(first);
    EXPECT_EQ(first, second);
    EXPECT_EQ(calls, 1);
}

TEST(DefaultServiceContainer, ServiceTypesOfOneInstanceTypeShareOneInstance)
{
    auto container = DefaultServiceContainer::create();
    std::atomic<int> calls { 0 };
    // Both pairs lead to the instance type Both under the default identifier. The lookup of Q
    // builds the object, and the lookup of P finds it already there.
    container->register_(std::vector { ServiceType::of<P>(), ServiceType::of<Q>() }, countingFactory(calls));
    auto q = container->safeGet<Q>();
    auto p = container->safeGet<P>();
    EXPECT_EQ(object(p), object(q));
    EXPECT_EQ(q->text(), "both");
    EXPECT_EQ(calls, 1);
}

TEST(DefaultServiceContainer, ALaterFactoryForTheSameInstanceTypeReplacesTheFactoryButNotABuiltInstance)
{
    std::atomic<int> first { 0 }, second { 0 };
    {
        SCOPED_TRACE("before any lookup: the second factory builds the shared instance");
        auto container = DefaultServiceContainer::create();
        container->register_(ServiceType::of<P>(), countingFactory(first, 1));
        // The factory belongs to the instance type and not to the service type. This call
        // therefore changes what P resolves to as well: P gives number 2, and the first factory
        // never runs.
        container->register_(ServiceType::of<Q>(), countingFactory(second, 2));
        EXPECT_EQ(container->safeGet<P>()->number(), 2);
        EXPECT_EQ(object(container->safeGet<P>()), object(container->safeGet<Q>()));
        EXPECT_EQ(first, 0);
        EXPECT_EQ(second, 1);
    }
    first = second = 0;
    {
        SCOPED_TRACE("after a lookup: the cached instance serves the new service type too");
        auto container = DefaultServiceContainer::create();
        container->register_(ServiceType::of<P>(), countingFactory(first, 1));
        auto p = container->safeGet<P>();
        // The instance built for P is cached under Both, so this factory is stored but not called,
        // and Q resolves to the same object.
        container->register_(ServiceType::of<Q>(), countingFactory(second, 2));
        EXPECT_EQ(object(container->safeGet<Q>()), object(p));
        EXPECT_EQ(first, 1);
        EXPECT_EQ(second, 0);
    }
}

TEST(DefaultServiceContainer, RegisteringAPairTwiceFailsAndKeepsTheEarlierEntries)
{
    auto container = DefaultServiceContainer::create();
    // The form taking a finished object needs no factory; its instance type is Both, the type of
    // the pointer passed in.
    container->register_(std::make_shared<Both>(1), ServiceType::of<P>());

    // The list form: R is registered before P is refused; nothing is undone.
    auto error = containerError([&] {
        // The list is worked through in order and not as one transaction. R goes in, then P is
        // refused, and the caller is left with the part done before the error.
        container->register_(std::vector { ServiceType::of<R>(), ServiceType::of<P>() },
            [](ServiceContainer&) { return std::make_shared<OnlyP>(); });
    });
    EXPECT_EQ(error.reason(),
        "The service type (key: \\ServiceIdentifier.default, value: ContainerTests::P) already has instance "
        "type "
        "OnlyP registered.");
    EXPECT_EQ(error.possibleCauses(),
        std::vector<std::string> {
            "The same instance type is registered for the same service type at multiple locations" });
    EXPECT_EQ(error.suggestedFixes(), std::vector<std::string> { "Remove one of the registration calls" });

    EXPECT_EQ(container->safeGet<P>()->number(), 1) << "the first registration of P stands";
    // R is registered (to OnlyP, which is no R): its lookup finds the registration and fails the cast.
    EXPECT_NE(
        containerError([&] { container->safeGet<R>(); }).reason().find("Failed to cast"), std::string::npos);
    // The two are P, from the first call, and R, from the list that failed halfway.
    EXPECT_EQ(container->description(), "Services instance with 2 types registered.");
}

TEST(DefaultServiceContainer, FailuresReadAsReasonCausesAndFixes)
{
    auto container = DefaultServiceContainer::create();
    // Compares the whole text, as line breaks, indentation and the order of reason, causes and
    // fixes are all part of what a reader of the message relies on.
    EXPECT_STREQ(containerError([&] { container->safeGet<ContainerTests::KeyedStorageService>(); }).what(),
        "Unable to get KeyedStorageService service.\n"
        "Possible causes:\n"
        " - No service is registered for type KeyedStorageService\n"
        "Suggested fixes:\n"
        " - Register a service for type KeyedStorageService");

    // Registering does not check that OnlyP implements R. The mismatch shows only at the lookup,
    // when the built object is cast.
    container->register_(ServiceType::of<R>(), [](ServiceContainer&) { return std::make_shared<OnlyP>(); });
    auto castFailure = containerError([&] { container->safeGet<R>(); });
    EXPECT_STREQ(castFailure.what(),
        "Failed to cast instance of OnlyP to service type R\n"
        "Possible causes:\n"
        " - The registered service OnlyP does not implement type R\n"
        "Suggested fixes:\n"
        " - Register the correct service for type R\n"
        " - Implement the type on the service");
    EXPECT_EQ(castFailure.errorDescription(), castFailure.description());
}

// The message can name OnlyP though no object exists, because the name comes from the factory's
// declared return type. The null is not cached, so the second lookup calls the factory again and
// calls equals the number of lookups.
TEST(DefaultServiceContainer, AFactoryThatGivesNothingFailsTheCastAndIsCalledAgainLater)
{
    auto container = DefaultServiceContainer::create();
    std::atomic<int> calls { 0 };
    container->register_(ServiceType::of<P>(), [&](ServiceContainer&) -> std::shared_ptr<OnlyP> {
        ++calls;
        return nullptr;
    });
    for (int lookup = 1; lookup <= 2; ++lookup) {
        EXPECT_EQ(containerError([&] { container->safeGet<P>(); }).reason(),
            "Failed to cast instance of OnlyP to service type P");
        EXPECT_EQ(calls, lookup);
    }
}

TEST(DefaultServiceContainer, AFactoryFailurePassesThroughUnchangedAndNothingIsCached)
{
    auto container = DefaultServiceContainer::create();
    std::atomic<int> calls { 0 };
    // The explicit return type is needed, since the container takes the instance type from it. The
    // factory throws on its first call only, so the second lookup shows that the container can
    // recover.
    container->register_(ServiceType::of<P>(), [&](ServiceContainer&) -> std::shared_ptr<Both> {
        if (++calls == 1)
            throw FactoryFailure(42);
        return std::make_shared<Both>(3);
    });
    try {
        container->safeGet<P>();
        FAIL() << "the factory's failure should reach the caller";
    } catch (const FactoryFailure& failure) {
        EXPECT_EQ(failure.code, 42);
    }
    // A cached instance would be listed with " - " directly after the heading line, so this search
    // finds something only if the failed attempt left an entry.
    EXPECT_EQ(container->debugDescription().find("initialized:\n - "), std::string::npos) << "nothing cached";
    EXPECT_EQ(container->safeGet<P>()->number(), 3);
    EXPECT_EQ(calls, 2);
}

TEST(DefaultServiceContainer, IdentifiersAreComparedByThePropertyTheyName)
{
    auto container = DefaultServiceContainer::create();
    container->register_(ServiceType::of<P>(), ServiceIdentifier::default_,
        [](ServiceContainer&) { return std::make_shared<Both>(1); });
    // Same service type and same instance type as above, but another identifier. Instances are
    // kept apart by identifier too, so the numbers 1 and 2 do not mix.
    container->register_(std::make_shared<Both>(2), other, ServiceType::of<P>());

    EXPECT_EQ(container->safeGet<P>()->number(), 1);
    EXPECT_EQ(container->safeGet<P>(other)->number(), 2);
    EXPECT_EQ(container->safeGet<P>(defaultMadeApart)->number(), 1);
    // Matching by name makes this the pair registered first, and a taken pair is refused even when
    // the identifier object is a different one.
    EXPECT_THROW(container->register_(std::make_shared<Both>(4), defaultMadeApart, ServiceType::of<P>()),
        DefaultServiceContainer::Error)
        << "the default pair is taken";
    // Same text "default", different property: not registered.
    EXPECT_EQ(
        containerError([&] { container->safeGet<P>(alsoDefault); }).reason(), "Unable to get P service.");
    EXPECT_EQ(containerError([&] { container->safeGet<Q>(other); }).reason(), "Unable to get Q service.");
}

TEST(DefaultServiceContainer, EveryRegistrationFormResolves)
{
    auto container = DefaultServiceContainer::create();
    auto instance = std::make_shared<Both>(5);
    // The same object is registered for P under other and, in the next call, for Q under the
    // default identifier. Both lookups must give back exactly this object and no copy.
    container->register_(instance, ServiceContainer::RegistrationMap { { other, ServiceType::of<P>() } });
    container->register_(instance, std::vector { ServiceType::of<Q>() });
    container->register_(ServiceContainer::RegistrationMap { { alsoDefault, ServiceType::of<Q>() } },
        [](ServiceContainer&) { return std::make_shared<Both>(6); });
    // No factory is passed here: the container itself builds Initialized, handing itself to the
    // constructor.
    container->register_<Initialized>(ServiceType::of<P>());
    // Initialized does not implement R, yet the call succeeds; as with a factory, the lookup is
    // what fails.
    container->register_<Initialized>(std::vector { ServiceType::of<R>() });

    EXPECT_EQ(object(container->safeGet<P>(other)), instance.get());
    EXPECT_EQ(object(container->safeGet<Q>()), instance.get());
    // The object made by the factory is not known beforehand, so two lookups are compared with
    // each other to show that it is kept.
    EXPECT_EQ(object(container->safeGet<Q>(alsoDefault)), object(container->safeGet<Q>(alsoDefault)));
    auto initialized = std::dynamic_pointer_cast<Initialized>(container->safeGet<P>());
    ASSERT_TRUE(initialized);
    EXPECT_EQ(initialized->services(), container.get()) << "built with the container resolving it";
    EXPECT_EQ(containerError([&] { container->safeGet<R>(); }).reason(),
        "Failed to cast instance of Initialized to service type R");
}

TEST(DefaultServiceContainer, AProviderRegistersThroughTheContainerAndItsFailurePropagates)
{
    struct Provider : ServiceProvider {
        // Receives the container only as the abstract ServiceContainer, so a provider does not
        // depend on the implementation.
        void register_(ServiceContainer& services) override
        {
            services.register_(
                ServiceType::of<P>(), [](ServiceContainer&) { return std::make_shared<OnlyP>(); });
        }
    } provider;
    auto container = DefaultServiceContainer::create();
    container->register_(provider);
    EXPECT_EQ(container->safeGet<P>()->number(), 7);
    // Running the provider twice registers the pair of P and the default identifier twice, and the
    // container's error comes out through the provider unchanged. rfind with position 0 tests
    // whether the reason starts with the given text.
    EXPECT_EQ(
        containerError([&] { container->register_(provider); }).reason().rfind("The service type", 0), 0u);
}

TEST(DefaultServiceContainer, AFactoryResolvesItsDependenciesThroughTheContainer)
{
    auto container = DefaultServiceContainer::create();
    // P is not registered yet at this point. That is fine because the inner lookup happens only
    // when the factory runs, after both registrations. OnlyP gives 7, so the Both made here holds
    // 7 + 1 = 8.
    container->register_(ServiceType::of<Q>(), [](ServiceContainer& services) {
        return std::make_shared<Both>(services.safeGet<P>()->number() + 1);
    });
    container->register_(ServiceType::of<P>(), [](ServiceContainer&) { return std::make_shared<OnlyP>(); });
    EXPECT_EQ(std::dynamic_pointer_cast<Both>(container->safeGet<Q>())->number(), 8);
}

TEST(DefaultServiceContainer, AFactoryThatNeedsItsOwnInstanceFailsInsteadOfWaitingOnItself)
{
    auto container = DefaultServiceContainer::create();
    std::atomic<int> calls { 0 };
    // P and Q share the instance type Both. Looking up P starts building it, and the factory's
    // request for Q needs that same unfinished object, so waiting for it would never end. The
    // inner lookup throws instead, and the error leaves through the factory to the outer caller.
    container->register_(
        std::vector { ServiceType::of<P>(), ServiceType::of<Q>() }, [&](ServiceContainer& services) {
            ++calls;
            services.safeGet<Q>(); // the instance being built
            return std::make_shared<Both>();
        });
    auto error = containerError([&] { container->safeGet<P>(); });
    EXPECT_EQ(error.reason(),
        "Unable to get Q service: its instance of Both is still being built by a factory that needs it.");
    EXPECT_EQ(calls, 1);
    // A second attempt must run the factory again. If the first had left its mark of an ongoing
    // construction behind, this lookup would fail without a call and the count would stay at 1.
    containerError([&] { container->safeGet<P>(); });
    EXPECT_EQ(calls, 2) << "nothing was cached, and no construction was left behind";
}

TEST(DefaultServiceContainer, AnOptionalLookupGivesNoneOnlyWhenNothingIsRegistered)
{
    // Separates an absent registration, which gives a null pointer, from the failures that an
    // optional lookup still has to throw.
    enum class Outcome { instance, none, factoryFailure, containerError };
    struct Case {
        const char* name;
        // Fills a fresh container for each case, so a registration from one row cannot reach the
        // next.
        std::function<void(DefaultServiceContainer&)> registerInto;
        ServiceIdentifier::KeyPath identifier;
        Outcome outcome;
    };
    const Case cases[] = {
        { "nothing registered", [](DefaultServiceContainer&) {}, ServiceIdentifier::default_, Outcome::none },
        { "registered under another identifier",
            [](DefaultServiceContainer& c) {
                c.register_(
                    ServiceType::of<P>(), other, [](ServiceContainer&) { return std::make_shared<OnlyP>(); });
            },
            ServiceIdentifier::default_, Outcome::none },
        { "registered",
            [](DefaultServiceContainer& c) {
                c.register_(
                    ServiceType::of<P>(), other, [](ServiceContainer&) { return std::make_shared<OnlyP>(); });
            },
            other, Outcome::instance },
        { "a factory that throws",
            [](DefaultServiceContainer& c) {
                c.register_(ServiceType::of<P>(),
                    [](ServiceContainer&) -> std::shared_ptr<OnlyP> { throw FactoryFailure(7); });
            },
            ServiceIdentifier::default_, Outcome::factoryFailure },
        { "a factory that needs a service nobody registered",
            [](DefaultServiceContainer& c) {
                // P itself is registered; the missing service is R, asked for by the factory. The
                // error must not be taken for "P is not registered" and turned into a null
                // pointer, which would hide a broken dependency.
                c.register_(ServiceType::of<P>(), [](ServiceContainer& services) {
                    services.safeGet<R>();
                    return std::make_shared<OnlyP>();
                });
            },
            ServiceIdentifier::default_, Outcome::containerError },
        { "a factory that gives nothing",
            [](DefaultServiceContainer& c) {
                // A registered factory that returns null counts as a failed cast, not as an absent
                // service, so the optional lookup throws here too.
                c.register_(ServiceType::of<P>(),
                    [](ServiceContainer&) -> std::shared_ptr<OnlyP> { return nullptr; });
            },
            ServiceIdentifier::default_, Outcome::containerError },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto container = DefaultServiceContainer::create();
        c.registerInto(*container);
        switch (c.outcome) {
        case Outcome::instance:
            EXPECT_EQ(container->optionalGet<P>(c.identifier)->number(), 7);
            break;
        case Outcome::none:
            EXPECT_EQ(container->optionalGet<P>(c.identifier), nullptr);
            break;
        case Outcome::factoryFailure:
            try {
                container->optionalGet<P>(c.identifier);
                ADD_FAILURE() << "the factory's failure should reach the caller";
            } catch (const FactoryFailure& failure) {
                EXPECT_EQ(failure.code, 7);
            }
            break;
        case Outcome::containerError:
            // Several different messages end up in this branch, so it checks only that a container
            // error arrived and has a reason.
            EXPECT_FALSE(containerError([&] { container->optionalGet<P>(c.identifier); }).reason().empty());
            break;
        }
    }
}

TEST(DefaultServiceContainer, ConcurrentFirstLookupsWaitForOneConstruction)
{
    auto container = DefaultServiceContainer::create();
    std::atomic<int> calls { 0 };
    std::promise<void> release;
    auto released = release.get_future().share();
    // The factory blocks until the main thread releases it, which holds the construction open
    // while other threads come looking for P or Q.
    container->register_(std::vector { ServiceType::of<P>(), ServiceType::of<Q>() }, [&](ServiceContainer&) {
        ++calls;
        released.wait();
        return std::make_shared<Both>();
    });

    constexpr int threads = 8;
    // The extra count is for the main thread, which joins the same latch. The factory is thus
    // released only after all eight threads have started. A slow thread may still find the
    // finished instance, and the checks hold for it as well.
    std::latch started(threads + 1);
    // Each thread writes only its own element, and the elements are read after the joins, so no
    // lock is needed.
    std::vector<const void*> seen(threads);
    std::vector<std::thread> lookups;
    lookups.reserve(threads);
    for (int i = 0; i < threads; ++i) {
        lookups.emplace_back([&, i] {
            started.arrive_and_wait();
            // Odd threads ask for P and even ones for Q, so waiting must work by instance and not
            // by service type.
            seen[i] = i % 2 ? object(container->safeGet<P>()) : object(container->safeGet<Q>());
        });
    }
    started.arrive_and_wait();
    release.set_value();
    for (auto& thread : lookups)
        thread.join();
    EXPECT_EQ(calls, 1);
    for (const void* instance : seen)
        EXPECT_EQ(instance, seen[0]);
}

TEST(DefaultServiceContainer, AConstructionDoesNotHoldUpLookupsOfOtherInstances)
{
    auto container = DefaultServiceContainer::create();
    std::promise<void> otherResolved;
    auto resolved = otherResolved.get_future().share();
    // If the container kept a lock while a factory runs, the lookup of Q could not finish and this
    // wait would run out. The time limit turns that into a failed expectation instead of a test
    // that hangs.
    container->register_(ServiceType::of<P>(), [&](ServiceContainer&) {
        // Waits (with a generous guard) for a lookup made on another thread while this one builds.
        EXPECT_EQ(resolved.wait_for(std::chrono::seconds(30)), std::future_status::ready);
        return std::make_shared<OnlyP>();
    });
    container->register_(ServiceType::of<Q>(), [](ServiceContainer&) { return std::make_shared<Both>(); });
    // The async policy forces a thread of its own. A deferred call would run only at get(), after
    // Q was resolved, and would prove nothing.
    auto building = std::async(std::launch::async, [&] { return container->safeGet<P>(); });
    EXPECT_EQ(container->safeGet<Q>()->text(), "both");
    otherResolved.set_value();
    EXPECT_EQ(building.get()->number(), 7);
}

// Each factory waits until the other has started before it asks for the other's service, so both
// constructions are surely under way and form a cycle. Neither thread can see the cycle from its
// own calls alone, so the container has to notice it across threads.
TEST(DefaultServiceContainer, FactoriesThatNeedEachOtherOnTwoThreadsFailInsteadOfDeadlocking)
{
    auto container = DefaultServiceContainer::create();
    std::promise<void> pStarted, qStarted;
    auto pBuilding = pStarted.get_future().share();
    auto qBuilding = qStarted.get_future().share();
    // A promise can be fulfilled only once, but a factory may run again after the other thread's
    // attempt has failed. Without these flags the second run would throw a future_error in place
    // of the container's error.
    std::once_flag pOnce, qOnce;
    container->register_(ServiceType::of<P>(), [&](ServiceContainer& services) {
        std::call_once(pOnce, [&] { pStarted.set_value(); });
        qBuilding.wait();
        services.safeGet<Q>();
        return std::make_shared<OnlyP>();
    });
    container->register_(ServiceType::of<Q>(), [&](ServiceContainer& services) {
        std::call_once(qOnce, [&] { qStarted.set_value(); });
        pBuilding.wait();
        services.safeGet<P>();
        return std::make_shared<Both>();
    });
    auto lookupP = std::async(std::launch::async, [&] { container->safeGet<P>(); });
    auto lookupQ = std::async(std::launch::async, [&] { container->safeGet<Q>(); });
    // get() rethrows what the lookup threw on its thread. Both lookups must fail, whichever of
    // them noticed the cycle first.
    EXPECT_THROW(lookupP.get(), DefaultServiceContainer::Error);
    EXPECT_THROW(lookupQ.get(), DefaultServiceContainer::Error);
}

TEST(DefaultServiceContainer, DescriptionsOfANewContainer)
{
    auto container = DefaultServiceContainer::create();
    EXPECT_EQ(container->description(), "Services instance with 0 types registered.");
    // With nothing registered the list is empty but the line break after it stays, which is where
    // the blank line comes from.
    EXPECT_EQ(container->debugDescription(),
        "Registered services:\n\nThe following instances have been initialized:\n");
}

TEST(DefaultServiceContainer, DebugDescriptionListsRegistrationsAndBuiltInstancesInOrder)
{
    auto container = DefaultServiceContainer::create();
    container->register_(std::vector { ServiceType::of<P>(), ServiceType::of<Q>() },
        [](ServiceContainer&) { return std::make_shared<Both>(); });
    container->register_(
        ServiceType::of<R>(), other, [](ServiceContainer&) { return std::make_shared<OnlyP>(); });
    // Only this lookup builds anything. Both is therefore listed as initialized, once although it
    // serves two types, while OnlyP is absent because R was never looked up.
    container->safeGet<Q>();
    // Counts the registered pairs, not the instances: P, Q and R give 3 although there are two
    // instance types.
    EXPECT_EQ(container->description(), "Services instance with 3 types registered.");
    EXPECT_EQ(container->debugDescription(),
        "Registered services:\n"
        " - TypeIdentifier(type: ContainerTests::P, identifier: \\ServiceIdentifier.default) with instance "
        "type "
        "[InstanceIdentifier(type: ContainerTests::Both)]\n"
        " - TypeIdentifier(type: ContainerTests::Q, identifier: \\ServiceIdentifier.default) with instance "
        "type "
        "[InstanceIdentifier(type: ContainerTests::Both)]\n"
        " - TypeIdentifier(type: ContainerTests::R, identifier: \\ServiceIdentifier.other) with instance "
        "type "
        "[InstanceIdentifier(type: ContainerTests::OnlyP)]\n"
        "The following instances have been initialized:\n"
        " - TypeIdentifier(type: ContainerTests::Both, identifier: \\ServiceIdentifier.default)");
}

// Two entries on each side with one pair in common, P under the default identifier, make 2 + 2 - 1
// = 3. For that pair the receiver wins, so P gives 2 and not 1. The merge yields a new container,
// and the counts and the base's P show that the sources keep their own entries.
TEST(DefaultServiceContainer, MergingPutsTheReceiversEntriesOverCopiesOfTheBase)
{
    auto base = DefaultServiceContainer::create();
    auto receiver = DefaultServiceContainer::create();
    base->register_(std::make_shared<Both>(1), ServiceType::of<P>());
    base->register_(std::make_shared<Both>(1), ServiceType::of<Q>());
    receiver->register_(std::make_shared<Both>(2), ServiceType::of<P>());
    receiver->register_(std::make_shared<OnlyP>(), other, ServiceType::of<P>());

    auto merged = receiver->merging(*base);
    EXPECT_EQ(merged->description(), "Services instance with 3 types registered.");
    EXPECT_EQ(merged->safeGet<P>()->number(), 2);
    // Every Both returns the same text, so this shows that Q was carried over from the base
    // without depending on which object serves it.
    EXPECT_EQ(merged->safeGet<Q>()->text(), "both");
    EXPECT_EQ(base->description(), "Services instance with 2 types registered.");
    EXPECT_EQ(receiver->description(), "Services instance with 2 types registered.");
    EXPECT_EQ(base->safeGet<P>()->number(), 1);
}

// googletest runs suites whose names end in DeathTest before the others, which keeps their child
// processes away from threads started by other tests.
TEST(DefaultServiceContainerDeathTest, GetStopsWithFatalErrorAndTheFailure)
{
    auto container = DefaultServiceContainer::create();
    // The call runs in a child process whose error output is matched against a regular expression,
    // hence the escaped dot. The expected text includes the file name and line number at the end,
    // so a change to the reported position has to be made here as well.
    EXPECT_DEATH(container->get<ContainerTests::KeyedStorageService>(),
        "Fatal error: Unable to get KeyedStorageService service\\.\n"
        "Possible causes:\n"
        " - No service is registered for type KeyedStorageService\n"
        "Suggested fixes:\n"
        " - Register a service for type KeyedStorageService: file OrvaneContracts/ServiceContainer, line "
        "106");
    // The throwing lookup reports the same failure and the program goes on.
    EXPECT_THROW(container->safeGet<ContainerTests::KeyedStorageService>(), DefaultServiceContainer::Error);
}
