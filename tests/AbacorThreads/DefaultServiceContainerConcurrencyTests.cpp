// The framework's container and lazy dependency used from many threads at once: one instance is
// built, every caller gets it, registrations and lookups do not tear the tables.
#include "Abacor/Services/LazyDependency.h"
#include "Abacor/Services/Services.h"

#include <atomic>
#include <gtest/gtest.h>
#include <latch>
#include <thread>
#include <vector>

using namespace Abacor;

namespace {

// Runs container lookups and registrations on several threads at once and checks which instance
// came back. Each test hands a body to the thread helper, which releases all threads together and
// joins them before returning. Bodies leave their results in atomics or in a vector slot of their
// own, and the test thread asserts on these after the join.
class Clock : public virtual Service {
public:
    virtual int now() const = 0;
};
class FixedClock final : public Clock {
public:
    int now() const override { return 12; }
};

// The threads hold `body` and `start` by reference, which holds only because every thread is
// joined before the return. `index` is copied, since the loop goes on changing it.
template<class Body> void onThreads(int count, Body body)
{
    std::latch start(count);
    std::vector<std::thread> threads;
    for (int index = 0; index < count; ++index)
        threads.emplace_back([&, index] {
            // Blocks until all `count` threads have arrived; without it an early thread could
            // finish before the last one is even created.
            start.arrive_and_wait();
            body(index);
        });
    for (auto& thread : threads)
        thread.join();
}

} // namespace

TEST(AbacorServicesConcurrencyTests, ConcurrentFirstLookupsShareOneInstance)
{
    auto container = DefaultServiceContainer::create();
    std::atomic<int> built { 0 };
    container->register_({ ServiceIdentifier::of<Clock>() }, [&](ServiceContainer&) {
        ++built;
        return std::make_shared<FixedClock>();
    });
    // Sized up front so that each thread writes only its own element and needs no lock.
    std::vector<std::shared_ptr<Clock>> seen(8);
    onThreads(8, [&](int index) { seen[index] = container->safeGet<Clock>(); });
    EXPECT_EQ(built.load(), 1);
    for (const auto& each : seen)
        EXPECT_EQ(each, seen.front());
}

TEST(AbacorServicesConcurrencyTests, RegistrationsAndLookupsFromManyThreads)
{
    auto services = Services::create();
    std::atomic<int> failures { 0 };
    onThreads(6, [&](int index) {
        if (index == 0) {
            services->register_(std::make_shared<FixedClock>(), { ServiceIdentifier::of<Clock>() });
            return;
        }
        for (int round = 0; round < 200; ++round) {
            // An exception leaving a thread's body would end the process, so the expected one is
            // caught here.
            try {
                services->safeGet<Clock>();
            } catch (const DefaultServiceContainer::Error&) {
                ++failures; // before the registration: not registered yet
            }
            (void)services->description();
        }
    });
    EXPECT_EQ(services->get<Clock>()->now(), 12);
    // Five threads look up 200 times each, so anything from 0 to 1000 failures is valid, depending
    // on when thread 0 registers.
    EXPECT_LE(failures.load(), 5 * 200);
}

TEST(AbacorServicesConcurrencyTests, ALazyDependencyReadFromManyThreadsResolvesOnce)
{
    auto services = Services::create();
    std::atomic<int> built { 0 };
    services->register_({ ServiceIdentifier::of<Clock>() }, [&](ServiceContainer&) {
        ++built;
        return std::make_shared<FixedClock>();
    });
    // One object shared by all eight threads, so their first reads compete.
    LazyDependency<Clock> clock(services);
    std::vector<std::shared_ptr<Clock>> seen(8);
    onThreads(8, [&](int index) { seen[index] = clock.wrappedValue(); });
    EXPECT_EQ(built.load(), 1);
    for (const auto& each : seen)
        EXPECT_EQ(each, seen.front());
}

TEST(AbacorServicesConcurrencyTests, EachThreadSeesOnlyItsOwnLocalContainer)
{
    auto services = Services::create();
    services->register_(std::make_shared<FixedClock>(), { ServiceIdentifier::of<Clock>() });
    // Resolved with no local container set; the odd threads must get this same instance.
    auto fallback = services->get<Clock>();
    std::vector<char> sawOwn(6); // not vector<bool>: its elements share words between threads
    onThreads(6, [&](int index) {
        auto local = DefaultServiceContainer::create();
        auto own = std::make_shared<FixedClock>();
        local->register_(own, { ServiceIdentifier::of<Clock>() });
        // Threads 0, 2 and 4 look up inside their own container while 1, 3 and 5 have set none, so
        // a container leaking across threads would give the wrong pointer.
        if (index % 2 == 0) {
            Services::localContainer().withValue(
                local, [&] { sawOwn[index] = services->get<Clock>() == own; });
        } else {
            sawOwn[index] = services->get<Clock>() == fallback;
        }
    });
    for (char each : sawOwn)
        EXPECT_TRUE(each);
}
