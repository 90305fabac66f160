/*
 * Checks service lookup in two layers: the override container bound to the current scope is asked
 * first, then the container behind the Services object. withDependencies lets a configure step
 * fill a container, binds it while the operation runs, hands back the operation's result and then
 * restores the earlier binding. Registering through Services goes to its own container even inside
 * a scope. Most tests register services that answer with a name, so the name that comes back tells
 * which layer served the lookup.
 */
#include "Platform/Dispatch/MainLoop.h"
#include "Platform/Dispatch/Queue.h"
#include "Platform/Dispatch/Task.h"
#include "QVFrameworkCoreLogic/Services/Services.h"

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
using OrvaneContracts::Service;
using OrvaneContracts::ServiceContainer;
using OrvaneContracts::ServiceIdentifier;
using OrvaneContracts::ServiceType;

namespace ServicesTests {

// P and Q look alike but are unrelated, so an instance of one cannot stand in for the other; the
// test of failing overrides relies on that. The enclosing namespace is part of the type names
// expected in debugDescription(), so renaming it breaks that test.
class P : public virtual Service {
public:
    virtual std::string name() const = 0;
};
class Q : public virtual Service {
public:
    virtual std::string name() const = 0;
};

// The name is chosen at registration and marks which registration answered a lookup.
class NamedP : public P {
public:
    explicit NamedP(std::string name)
        : m_name(std::move(name))
    { }
    std::string name() const override { return m_name; }

private:
    std::string m_name;
};
class NamedQ : public Q {
public:
    explicit NamedQ(std::string name)
        : m_name(std::move(name))
    { }
    std::string name() const override { return m_name; }

private:
    std::string m_name;
};

// A second identifier beside the default one. It shows up in descriptions as
// "\ServiceIdentifier.scoped".
inline constexpr ServiceIdentifier::Property scoped { "scoped", "scoped" };

} // namespace ServicesTests

using namespace ServicesTests;

namespace {

// Throws if neither layer can supply a P, so callers register one first unless the failure is what
// they are after.
auto named(const std::shared_ptr<Services>& services)
{
    return services->safeGet<P>()->name();
}

// Registers under P and not NamedP, because lookups ask for the interface.
auto registerP(const std::shared_ptr<DefaultServiceContainer>& container, std::string name)
{
    container->register_(std::make_shared<NamedP>(std::move(name)), ServiceType::of<P>());
}

// Turns the outcome of a lookup into text. The container's own error gives its bare reason, and
// any other standard exception gets a prefix, so the two cannot be confused in a comparison. The
// container's error is caught first so that the general handler does not take it.
std::string failureReason(const std::function<void()>& lookup)
{
    try {
        lookup();
    } catch (const DefaultServiceContainer::Error& error) {
        return error.reason();
    } catch (const std::exception& error) {
        return std::string("other failure: ") + error.what();
    }
    return "no failure";
}

} // namespace

// Eight threads ask for the default object and may race to create it. Each writes to its own
// element of a vector sized beforehand, so they need no lock, and the results are read only after
// the joins.
TEST(Services, DefaultIsOneObjectForTheProcess)
{
    std::vector<const Services*> seen(8);
    std::vector<std::thread> threads;
    for (auto& entry : seen)
        threads.emplace_back([&entry] { entry = Services::default_().get(); });
    for (auto& thread : threads)
        thread.join();
    for (auto* services : seen)
        EXPECT_EQ(services, Services::default_().get());
}

// The fallback is decided for each type: the override has a P but no Q, so one scope draws on both
// layers.
TEST(Services, OverrideFirstThenTheProcessWideContainer)
{
    auto services = Services::create();
    services->register_(std::make_shared<NamedP>("process-wide"), ServiceType::of<P>());
    services->register_(std::make_shared<NamedQ>("process-wide q"), ServiceType::of<Q>());

    auto inside = withDependencies([](auto& container) { registerP(container, "override"); },
        [&] { return std::pair(named(services), services->safeGet<Q>()->name()); });
    EXPECT_EQ(inside.first, "override");
    EXPECT_EQ(inside.second, "process-wide q")
        << "types the override lacks come from the process-wide container";
    EXPECT_EQ(named(services), "process-wide") << "after the scope";
}

// The bare reason, without "other failure: ", shows that the caller gets the container's error and
// not the runtime_error from the override's factory.
TEST(Services, WithNothingRegisteredTheFailureIsTheProcessWideContainers)
{
    auto services = Services::create();
    EXPECT_EQ(failureReason([&] { services->safeGet<P>(); }), "Unable to get P service.");
    // The override's own failure (here its factory's) is dropped for the process-wide one.
    auto reason = withDependencies(
        [](auto& container) {
            // Registering does not call the factory. It throws only when the lookup inside the
            // operation runs it, so the configure step succeeds.
            container->register_(ServiceType::of<P>(), [](ServiceContainer&) -> std::shared_ptr<NamedP> {
                throw std::runtime_error("override factory");
            });
        },
        [&] { return failureReason([&] { services->safeGet<P>(); }); });
    EXPECT_EQ(reason, "Unable to get P service.");
}

// A factory that throws, one that returns null and one that returns the wrong type are treated
// alike: the lookup moves on to the process-wide instance instead of failing.
TEST(Services, AFailingOverrideFallsBackToTheProcessWideInstance)
{
    auto services = Services::create();
    services->register_(std::make_shared<NamedP>("process-wide"), ServiceType::of<P>());
    struct Case {
        const char* name;
        ServiceContainer::AnyFactory factory;
    };
    const Case cases[] = {
        { "factory throws",
            [](ServiceContainer&) -> std::shared_ptr<Service> { throw std::runtime_error("no"); } },
        { "factory gives nothing", [](ServiceContainer&) -> std::shared_ptr<Service> { return nullptr; } },
        { "instance is no P",
            [](ServiceContainer&) -> std::shared_ptr<Service> { return std::make_shared<NamedQ>("q"); } },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        auto name = withDependencies(
            [&](auto& container) {
                // The type-erased form is needed because the factories return plain Service
                // pointers. The compiler cannot reject the NamedQ registered for P, so the
                // mismatch comes to light at lookup.
                container->registerErased({ { ServiceIdentifier::default_, ServiceType::of<P>() } },
                    ServiceType::of<NamedQ>(), test.factory);
            },
            [&] { return named(services); });
        EXPECT_EQ(name, "process-wide");
    }
}

// The name is looked up after the scope has ended, so a registration placed in the override would
// be gone by then.
TEST(Services, RegistrationsInsideAScopeGoToTheProcessWideContainer)
{
    auto services = Services::create();
    withDependencies(
        [](auto&) {}, [&] { services->register_(std::make_shared<NamedP>("kept"), ServiceType::of<P>()); });
    EXPECT_EQ(named(services), "kept");
}

// The exception from the configure step reaches the caller with its type unchanged, and the
// operation never starts.
TEST(Services, ConfigureFailingSkipsTheOperation)
{
    bool ran = false;
    EXPECT_THROW(withDependencies([](auto&) { throw std::logic_error("configure"); }, [&] { ran = true; }),
        std::logic_error);
    EXPECT_FALSE(ran);
}

// The lookup after the throw would still give "override" if the binding were undone only on a
// normal return.
TEST(Services, TheBindingIsRestoredWhenTheOperationThrows)
{
    auto services = Services::create();
    services->register_(std::make_shared<NamedP>("process-wide"), ServiceType::of<P>());
    EXPECT_THROW(withDependencies([](auto& container) { registerP(container, "override"); },
                     [] { throw std::runtime_error("operation"); }),
        std::runtime_error);
    EXPECT_EQ(named(services), "process-wide");
}

// The configure step gets a reference to the container pointer and may assign another one;
// whatever it holds afterwards is bound. No other container here has a P, so the lookup succeeds
// only through the prepared one.
TEST(Services, ConfigureMayReplaceTheContainer)
{
    auto services = Services::create();
    auto prepared = DefaultServiceContainer::create();
    registerP(prepared, "prepared");
    EXPECT_EQ(
        withDependencies([&](auto& container) { container = prepared; }, [&] { return named(services); }),
        "prepared");
}

// An inner scope does not inherit from the outer one. Its empty container is followed directly by
// the process-wide one, which gives "process-wide" in the middle; when it ends, the outer binding
// is back.
TEST(Services, NestedScopesReplaceTheOuterOverride)
{
    auto services = Services::create();
    services->register_(std::make_shared<NamedP>("process-wide"), ServiceType::of<P>());
    std::vector<std::string> seen;
    withDependencies([](auto& container) { registerP(container, "outer"); },
        [&] {
            seen.push_back(named(services));
            withDependencies([](auto&) {}, [&] { seen.push_back(named(services)); });
            seen.push_back(named(services));
        });
    EXPECT_EQ(seen, (std::vector<std::string> { "outer", "process-wide", "outer" }));
}

// The binding follows structured tasks, including a task started within a task. Detached tasks,
// blocks on a queue and new threads start without it and see the process-wide instance.
TEST(Services, TheOverrideReachesTasksStartedInsideButNotPlainBlocksOrOtherThreads)
{
    auto services = Services::create();
    services->register_(std::make_shared<NamedP>("process-wide"), ServiceType::of<P>());
    struct Seen {
        std::string task, nestedTask, detachedTask, queueBlock, otherThread;
    };
    // The lambdas may capture by reference because value(), get() and join() wait for each of them
    // before the operation returns.
    auto seen = withDependencies([](auto& container) { registerP(container, "override"); },
        [&] {
            Seen result;
            result.task = Dispatch::Task([&] { return named(services); }).value();
            result.nestedTask = Dispatch::Task([&] {
                return Dispatch::Task([&] { return named(services); }).value();
            }).value();
            result.detachedTask
                = Dispatch::Task<std::string>::detached([&] { return named(services); }).value();
            std::promise<std::string> fromBlock;
            Dispatch::Queue::global()->async([&] { fromBlock.set_value(named(services)); });
            result.queueBlock = fromBlock.get_future().get();
            std::thread([&] { result.otherThread = named(services); }).join();
            return result;
        });
    EXPECT_EQ(seen.task, "override");
    EXPECT_EQ(seen.nestedTask, "override");
    EXPECT_EQ(seen.detachedTask, "process-wide");
    EXPECT_EQ(seen.queueBlock, "process-wide");
    EXPECT_EQ(seen.otherThread, "process-wide");
}

// The lookup is held back until the scope is over, so "override" can come only from a binding that
// the task took when it started and that keeps the container alive.
TEST(Services, ATaskKeepsItsStartersOverrideAfterTheScopeHasEnded)
{
    auto services = Services::create();
    services->register_(std::make_shared<NamedP>("process-wide"), ServiceType::of<P>());
    std::promise<void> go;
    auto started = go.get_future().share();
    auto task = withDependencies([](auto& container) { registerP(container, "override"); },
        [&] {
            // The future is copied into the task, while services is captured by reference;
            // task.value() below waits for the task before either local goes away.
            return Dispatch::Task([&, started] {
                started.wait();
                return named(services);
            });
        });
    go.set_value();
    EXPECT_EQ(task.value(), "override");
}

// Nothing registers a P with services itself, so each name has to come from an override. Thread 3,
// for instance, must read back "3".
TEST(Services, ConcurrentScopesEachSeeTheirOwnContainer)
{
    auto services = Services::create();
    constexpr int threads = 6;
    std::latch together(threads);
    std::vector<std::string> seen(threads);
    std::vector<std::thread> workers;
    for (int i = 0; i < threads; ++i) {
        // i is captured by value, as the loop variable changes while the threads run.
        workers.emplace_back([&, i] {
            seen[i] = withDependencies([i](auto& container) { registerP(container, std::to_string(i)); },
                [&] {
                    // Holds the threads until all six scopes are bound. With a binding shared
                    // between threads, the lookups that follow would then find another thread's
                    // container.
                    together.arrive_and_wait();
                    std::string names;
                    for (int round = 0; round < 50; ++round)
                        names = named(services);
                    return names;
                });
        });
    }
    for (auto& worker : workers)
        worker.join();
    for (int i = 0; i < threads; ++i)
        EXPECT_EQ(seen[i], std::to_string(i));
}

// The override has no P, so the process-wide factory runs and is handed the process-wide
// container, where it finds "process-wide q". Overriding only a dependency therefore does not
// change a service built by a process-wide factory; that service has to be overridden too.
TEST(Services, FactoriesResolveFromTheContainerThatHoldsThem)
{
    auto services = Services::create();
    services->register_(std::make_shared<NamedQ>("process-wide q"), ServiceType::of<Q>());
    services->register_(ServiceType::of<P>(),
        [](ServiceContainer& container) { return std::make_shared<NamedP>(container.safeGet<Q>()->name()); });
    auto name = withDependencies(
        [](auto& container) {
            container->register_(std::make_shared<NamedQ>("override q"), ServiceType::of<Q>());
        },
        [&] { return named(services); });
    EXPECT_EQ(name, "process-wide q") << "the process-wide factory resolves from the process-wide container";
}

// P is in both containers and Q only in the override, so the count is 1 + 2 - 1 = 2.
TEST(Services, DescriptionsCoverTheUnionOfBothContainers)
{
    auto services = Services::create();
    services->register_(std::make_shared<NamedP>("p"), ServiceType::of<P>());
    EXPECT_EQ(services->description(), "Services instance with 1 types registered.");
    auto inside = withDependencies(
        [](auto& container) {
            // Registered with the static type P, so the override's entry is told apart from NamedP's.
            container->register_(
                std::shared_ptr<P>(std::make_shared<NamedP>("override")), ServiceType::of<P>());
            container->register_(std::make_shared<NamedQ>("q"), scoped, ServiceType::of<Q>());
        },
        [&] { return std::pair(services->description(), services->debugDescription()); });
    EXPECT_EQ(inside.first, "Services instance with 2 types registered.") << "P is counted once";
    // The doubled backslash in the literal stands for one in the text.
    EXPECT_NE(
        inside.second.find("ServicesTests::Q, identifier: \\ServiceIdentifier.scoped"), std::string::npos);
    EXPECT_NE(
        inside.second.find("ServicesTests::P, identifier: \\ServiceIdentifier.default) with instance type "
                           "[InstanceIdentifier(type: ServicesTests::P)]"),
        std::string::npos)
        << "the override's entry wins";
}

// Without a scope, repeated calls give the same empty container. A scope has a container of its
// own even when its configure step adds nothing.
TEST(Services, OutsideAnyScopeTheOverrideIsOneEmptyContainer)
{
    auto outside = Services::overrideContainer().get();
    EXPECT_EQ(outside, Services::overrideContainer().get());
    EXPECT_EQ(outside->description(), "Services instance with 0 types registered.");
    // Only the address leaves the scope. It is compared and not dereferenced, since the scope's
    // container may no longer exist.
    auto inside = withDependencies([](auto&) {}, [] { return Services::overrideContainer().get(); });
    EXPECT_NE(inside, outside);
}
