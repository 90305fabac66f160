// The framework's process-wide services: the local container that shadows the own one within a
// bound scope, the merged descriptions, and the lazily resolved dependency.
#include "Abacor/Services/LazyDependency.h"
#include "Abacor/Services/Services.h"

#include <gtest/gtest.h>

using namespace Abacor;

namespace {

// The interface the tests register and look up by. It inherits Service virtually, as Other does
// further down, so a class that implements both would still have one Service base.
class Greeter : public virtual Service {
public:
    virtual std::string greeting() const = 0;
};

class FixedGreeter final : public Greeter {
public:
    explicit FixedGreeter(std::string text)
        : m_text(std::move(text))
    { }
    std::string greeting() const override { return m_text; }

private:
    std::string m_text;
};

// Registers the greeter under Greeter, not under its own class, so a lookup for Greeter finds it.
// The text tells which container answered.
std::shared_ptr<DefaultServiceContainer> containerWith(const std::string& greeting)
{
    auto container = DefaultServiceContainer::create();
    container->register_(std::make_shared<FixedGreeter>(greeting), { ServiceIdentifier::of<Greeter>() });
    return container;
}

} // namespace

TEST(AbacorServicesTests, TheLocalContainerShadowsOnlyWithinItsScope)
{
    auto services = Services::create();
    services->register_(std::make_shared<FixedGreeter>("default"), { ServiceIdentifier::of<Greeter>() });
    // Both calls must give the same object, because withValue below is called on a separately
    // fetched one.
    EXPECT_EQ(Services::localContainer().get(), Services::localContainer().get());

    Services::localContainer().withValue(containerWith("local"), [&] {
        EXPECT_EQ(services->get<Greeter>()->greeting(), "local");
        // Both containers hold Greeter and the merge goes by type, so the count is 1 and not 2.
        EXPECT_EQ(services->description(), "Services instance with 1 types registered.");
    });
    // withValue has returned, so the binding is gone and the same lookup reaches the own container
    // again.
    EXPECT_EQ(services->get<Greeter>()->greeting(), "default");

    // What the local container cannot give comes from the own one.
    Services::localContainer().withValue(DefaultServiceContainer::create(),
        [&] { EXPECT_EQ(services->get<Greeter>()->greeting(), "default"); });
}

TEST(AbacorServicesTests, DescriptionsMergeTheLocalContainerWithoutChangingEither)
{
    // A second service type that the own container lacks, so the merge has something to add.
    class Other : public virtual Service { };
    class OtherService final : public Other { };
    auto services = Services::create();
    services->register_(std::make_shared<FixedGreeter>("default"), { ServiceIdentifier::of<Greeter>() });
    auto local = containerWith("local");
    local->register_(std::make_shared<OtherService>(), { ServiceIdentifier::of<Other>() });
    Services::localContainer().withValue(local, [&] {
        // Greeter, known to both sides, counts once and Other comes from the local side: 1 + 1 =
        // 2.
        EXPECT_EQ(services->description(), "Services instance with 2 types registered.");
        EXPECT_NE(services->debugDescription().find("Other"), std::string::npos);
    });
    EXPECT_EQ(services->description(), "Services instance with 1 types registered.");
    EXPECT_EQ(local->description(), "Services instance with 2 types registered.");
    EXPECT_EQ(Services::default_(), Services::default_());
}

TEST(AbacorServicesTests, LazyDependencyResolvesOnceOnFirstRead)
{
    auto services = Services::create();
    int built = 0;
    // Registers a factory instead of an instance. The counter shows when it runs and how often.
    services->register_({ ServiceIdentifier::of<Greeter>() }, [&](ServiceContainer&) {
        ++built;
        return std::make_shared<FixedGreeter>("hello");
    });
    LazyDependency<Greeter> dependency(services);
    // Neither the registration nor the construction of the dependency may run the factory; the
    // arrow on the next line is the first read.
    EXPECT_EQ(built, 0);
    EXPECT_EQ(dependency->greeting(), "hello");
    // Copied after the first read: both give the same pointer and built stays 1, so reading the
    // copy does not run the factory again.
    auto copy = dependency;
    EXPECT_EQ(copy.wrappedValue(), dependency.wrappedValue());
    EXPECT_EQ(built, 1);
}

TEST(AbacorServicesDeathTest, AMissingServiceStopsTheProgram)
{
    // The block runs in a child process whose error output is matched against a regular
    // expression, hence the escaped full stop. The location at the end is part of the match and
    // must change with the message.
    EXPECT_DEATH(
        {
            LazyDependency<Greeter> dependency(Services::create());
            dependency.wrappedValue();
        },
        "Fatal error: Unable to get Greeter service\\.\n"
        "Possible causes:\n"
        " - No service is registered for type Greeter\n"
        "Suggested fixes:\n"
        " - Register a service for type Greeter: file Abacor/ServiceContainer, line 117");
}

TEST(AbacorServicesDeathTest, AFactoryOfTheOwnContainerThatResolvesThroughServicesStops)
{
    // The factory ignores the container it is handed and goes back through services, entering the
    // container that is still running it. The inner get must stop the program, so the return is
    // not reached.
    EXPECT_DEATH(
        {
            auto services = Services::create();
            services->register_({ ServiceIdentifier::of<Greeter>() }, [services](ServiceContainer&) {
                services->get<Greeter>();
                return std::make_shared<FixedGreeter>("never");
            });
            services->get<Greeter>();
        },
        "a factory used the container that is running it");
}
