/*
 * Checks when the two service wrappers look up their service: `Dependency` while it is being
 * constructed, `LazyDependency` on its first read, after which it keeps that instance. The tests
 * fill a `Services` container with clocks or clock factories, and the number given by `now()`
 * tells which registration was used. The death tests pin the messages printed when no service is
 * registered and when a factory reads the wrapper that is waiting for it.
 */
#include "QVFrameworkCoreLogic/Services/Dependency.h"
#include "QVFrameworkCoreLogic/Services/LazyDependency.h"

#include <atomic>
#include <gtest/gtest.h>
#include <latch>
#include <memory>
#include <thread>
#include <vector>

using namespace QVFrameworkCoreLogic;
using OrvaneContracts::Service;
using OrvaneContracts::ServiceContainer;
using OrvaneContracts::ServiceIdentifier;
using OrvaneContracts::ServiceType;

namespace DependencyTests {

class Clock : public virtual Service {
public:
    virtual int now() const = 0;
};
class FixedClock : public Clock {
public:
    explicit FixedClock(int now)
        : m_now(now)
    { }
    int now() const override { return m_now; }

private:
    int m_now;
};
class Application : public virtual Service { };

inline constexpr ServiceIdentifier::Property secondClock { "secondClock", "secondClock" };

} // namespace DependencyTests

using namespace DependencyTests;

namespace {

// Registers the clock as `Clock` and not as `FixedClock`, because the wrappers in these tests ask
// for `Clock`.
std::shared_ptr<Services> servicesWithClock(
    int now, ServiceIdentifier::KeyPath identifier = ServiceIdentifier::default_)
{
    auto services = Services::create();
    services->register_(std::make_shared<FixedClock>(now), identifier, ServiceType::of<Clock>());
    return services;
}

} // namespace

TEST(Dependency, ResolvesWhenItIsMadeOverrideFirst)
{
    auto services = servicesWithClock(1);
    Dependency<Clock> clock(ServiceIdentifier::default_, services);
    EXPECT_EQ(clock->now(), 1);
    EXPECT_EQ(clock.keyPath(), ServiceIdentifier::KeyPath(ServiceIdentifier::default_));

    // The override registers a clock of 2 while the services passed in hold 1, and 2 wins, so the
    // scope is asked before the given services. The wrapper leaves the scope with its instance
    // already taken, which is why it still reads 2 here.
    auto overridden = withDependencies(
        [](auto& container) {
            container->register_(std::make_shared<FixedClock>(2), ServiceType::of<Clock>());
        },
        [&] { return Dependency<Clock>(ServiceIdentifier::default_, services); });
    EXPECT_EQ(overridden->now(), 2) << "resolved inside the scope, kept after it";
    EXPECT_EQ(Dependency<Clock>(secondClock, servicesWithClock(3, secondClock))->now(), 3);
}

TEST(LazyDependency, ResolvesOnTheFirstReadAndKeepsThatInstance)
{
    auto services = Services::create();
    std::atomic<int> built { 0 };
    services->register_(ServiceType::of<Clock>(), [&](ServiceContainer&) {
        ++built;
        // The clock carries the build count, so a second build would show as 2 in `now()` as well
        // as in `built`.
        return std::make_shared<FixedClock>(built.load());
    });
    LazyDependency<Clock> clock(ServiceIdentifier::default_, services);
    EXPECT_EQ(built, 0);
    auto first = clock.wrappedValue();
    // A registration made after the first read must not disturb the instance already kept.
    services->register_(std::make_shared<FixedClock>(9), secondClock, ServiceType::of<Clock>());
    EXPECT_EQ(clock.wrappedValue(), first);
    EXPECT_EQ(clock->now(), 1);
    EXPECT_EQ(built, 1);
}

TEST(LazyDependency, ServicesReplacedBeforeTheFirstReadAreUsed)
{
    LazyDependency<Clock> clock(ServiceIdentifier::default_, servicesWithClock(1));
    auto replacement = servicesWithClock(2);
    clock.setServices(replacement);
    EXPECT_EQ(clock.services(), replacement);
    EXPECT_EQ(clock->now(), 2);
    clock.setServices(servicesWithClock(3));
    EXPECT_EQ(clock->now(), 2) << "no effect after the first read";
}

TEST(LazyDependency, CopiesKeepTheirOwnValue)
{
    LazyDependency<Clock> original(ServiceIdentifier::default_, servicesWithClock(1));
    // Copied before either wrapper has resolved, so each resolves for itself: new services for the
    // copy give it 2 and leave the original at 1.
    LazyDependency<Clock> copy = original;
    copy.setServices(servicesWithClock(2));
    EXPECT_EQ(original->now(), 1);
    EXPECT_EQ(copy->now(), 2);
    LazyDependency<Clock> later = original;
    EXPECT_EQ(later.wrappedValue(), original.wrappedValue())
        << "a copy made after the read starts with its value";
}

TEST(LazyDependency, ConcurrentFirstReadsResolveOnce)
{
    auto services = Services::create();
    std::atomic<int> built { 0 };
    services->register_(ServiceType::of<Clock>(), [&](ServiceContainer&) {
        ++built;
        return std::make_shared<FixedClock>(5);
    });
    LazyDependency<Clock> clock(ServiceIdentifier::default_, services);
    constexpr int threads = 8;
    // Holds the readers back until all 8 have started, so that their first reads overlap as much
    // as possible.
    std::latch together(threads);
    // Sized up front so that each thread writes only its own element. That needs no lock, and the
    // joins below make the writes visible to the checks.
    std::vector<const Clock*> seen(threads);
    std::vector<std::thread> readers;
    for (int i = 0; i < threads; ++i) {
        readers.emplace_back([&, i] {
            together.arrive_and_wait();
            seen[i] = clock.wrappedValue().get();
        });
    }
    for (auto& reader : readers)
        reader.join();
    EXPECT_EQ(built, 1);
    for (auto* instance : seen)
        EXPECT_EQ(instance, seen[0]);
}

TEST(DependencyDeathTest, AMissingServiceStopsTheProgram)
{
    auto services = Services::create();
    // Matched as a regular expression, hence the escaped full stop.
    const char* expected = "Fatal error: Unable to get Application service\\.\n"
                           "Possible causes:\n"
                           " - No service is registered for type Application\n"
                           "Suggested fixes:\n"
                           " - Register a service for type Application";
    EXPECT_DEATH(Dependency<Application>(ServiceIdentifier::default_, services), expected);
    // Built outside `EXPECT_DEATH` because constructing the lazy wrapper without a registered
    // service must succeed; only the read stops the program.
    LazyDependency<Application> lazy(ServiceIdentifier::default_, services);
    EXPECT_DEATH(lazy.wrappedValue(), expected);
}

TEST(DependencyDeathTest, AFactoryReadingTheWrapperItResolvesForStopsInsteadOfHanging)
{
    auto services = Services::create();
    LazyDependency<Clock> clock(ServiceIdentifier::default_, services);
    // The factory holds the address of the wrapper, which already exists and has not resolved yet.
    // The outer read runs the factory, which reads the same wrapper again before it has a value,
    // so waiting for that value would never end.
    services->register_(ServiceType::of<Clock>(), [wrapper = &clock](ServiceContainer&) {
        return std::make_shared<FixedClock>(wrapper->wrappedValue()->now());
    });
    EXPECT_DEATH(clock.wrappedValue(), "Fatal error: LazyDependency read while it resolves its own service");
}
