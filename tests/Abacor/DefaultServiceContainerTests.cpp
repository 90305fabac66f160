// The framework's own container: registration by type alone, one cached instance per instance type,
// its three failures with their texts, descriptions, and the stop for a factory that re-enters it.
#include "Abacor/Services/DefaultServiceContainer.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

using namespace Abacor;

namespace {

// The virtual base leaves Both, which implements two service types, with a single Service part, so
// its conversion to Service stays unambiguous.
class Counter : public virtual Service {
public:
    virtual int value() const = 0;
};
class Named : public virtual Service {
public:
    virtual std::string name() const = 0;
};
// No class here implements this type, so a lookup of it has to end in a failure even when it is
// registered.
class Unused : public virtual Service { };

// One object behind two service types; its value 7, against the 8 of OtherCounter, tells which
// instance answered a lookup.
class Both final : public Counter, public Named {
public:
    int value() const override { return 7; }
    std::string name() const override { return "both"; }
};
// Implements Counter but not Named, which makes it the wrong instance type for a Named
// registration.
class OtherCounter final : public Counter {
public:
    int value() const override { return 8; }
};

// Runs the operation and gives back the text of the container's own error. Other exception types
// pass through to the test, and an operation that succeeds gives "(no failure)", which matches
// none of the expected texts.
std::string failureText(const std::function<void()>& operation)
{
    try {
        operation();
    } catch (const DefaultServiceContainer::Error& error) {
        return error.what();
    }
    return "(no failure)";
}

} // namespace

TEST(AbacorDefaultServiceContainerTests, BuildsAnInstanceOnceAndSharesItBetweenServiceTypes)
{
    auto container = DefaultServiceContainer::create();
    int built = 0;
    // The factory is registered once for both service types, and the counter it captures by
    // reference shows how often it runs.
    container->register_(
        { ServiceIdentifier::of<Counter>(), ServiceIdentifier::of<Named>() }, [&](ServiceContainer&) {
            ++built;
            return std::make_shared<Both>();
        });
    auto counter = container->safeGet<Counter>();
    EXPECT_EQ(counter, container->safeGet<Counter>());
    auto named = container->safeGet<Named>();
    // Counter and Named are unrelated bases at possibly different addresses, so both pointers are
    // cast back to Both before they are compared.
    EXPECT_EQ(dynamic_cast<Both*>(counter.get()), dynamic_cast<Both*>(named.get()));
    EXPECT_EQ(named->name(), "both");
    // Three lookups over two service types have run the factory once.
    EXPECT_EQ(built, 1);
}

TEST(AbacorDefaultServiceContainerTests, ASecondRegistrationOfAServiceTypeFailsAndKeepsTheFirst)
{
    auto container = DefaultServiceContainer::create();
    container->register_(std::make_shared<Both>(), { ServiceIdentifier::of<Counter>() });
    // The text names the instance type being refused, OtherCounter, and not Both, which is already
    // registered.
    EXPECT_EQ(failureText([&] {
        container->register_(std::make_shared<OtherCounter>(), { ServiceIdentifier::of<Counter>() });
    }),
        "The service type Counter already has instance type OtherCounter registered.\n"
        "Possible causes:\n"
        " - The same instance type is registered for the same service type at multiple locations\n"
        "Suggested fixes:\n"
        " - Remove one of the registration calls");
    EXPECT_EQ(container->safeGet<Counter>()->value(), 7);

    // Service types handled before the refused one in the same call stay registered; the refused
    // call's factory is not kept, so they give no instance.
    EXPECT_THROW(container->register_(std::make_shared<OtherCounter>(),
                     { ServiceIdentifier::of<Unused>(), ServiceIdentifier::of<Counter>() }),
        DefaultServiceContainer::Error);
    // The cast failure, in place of "Unable to get", shows that the entry for Unused was found and
    // that only its instance is lacking.
    EXPECT_EQ(failureText([&] { container->safeGet<Unused>(); }),
        "Failed to cast instance of OtherCounter to service type Unused\n"
        "Possible causes:\n"
        " - The registered service OtherCounter does not implement type Unused\n"
        "Suggested fixes:\n"
        " - Register the correct service for type Unused\n"
        " - Implement the type on the service");
}

TEST(AbacorDefaultServiceContainerTests, LookupFailures)
{
    auto container = DefaultServiceContainer::create();
    EXPECT_EQ(failureText([&] { container->safeGet<Counter>(); }),
        "Unable to get Counter service.\n"
        "Possible causes:\n"
        " - No service is registered for type Counter\n"
        "Suggested fixes:\n"
        " - Register a service for type Counter");

    // An instance type that does not implement the service type, and a factory that gives none.
    container->register_({ ServiceIdentifier::of<Named>() },
        [](ServiceContainer&) { return std::make_shared<OtherCounter>(); });
    // Only the start of the text is searched for, as the full wording is compared in the test
    // above.
    EXPECT_NE(
        failureText([&] { container->safeGet<Named>(); }).find("Failed to cast instance of OtherCounter"),
        std::string::npos);
    // The pointer is null, yet the failure names Both: the instance type comes from the factory's
    // declared return type, not from an object.
    container->register_(
        { ServiceIdentifier::of<Unused>() }, [](ServiceContainer&) { return std::shared_ptr<Both>(); });
    EXPECT_NE(failureText([&] { container->safeGet<Unused>(); }).find("Failed to cast instance of Both"),
        std::string::npos);

    // With no causes given, their heading is left out of the text too.
    DefaultServiceContainer::Error error("reason", {}, { "fix" });
    EXPECT_EQ(error.description(), "reason\nSuggested fixes:\n - fix");
    EXPECT_EQ(error.errorDescription(), error.description());
}

TEST(AbacorDefaultServiceContainerTests, AFactoryFailurePassesUnchangedAndNothingIsCached)
{
    auto container = DefaultServiceContainer::create();
    int calls = 0;
    container->register_(
        { ServiceIdentifier::of<Counter>() }, [&](ServiceContainer&) -> std::shared_ptr<Both> {
            // The first call throws and the second builds, so a cached failure would show up in
            // the lookup that follows.
            if (++calls == 1)
                throw std::runtime_error("not yet");
            return std::make_shared<Both>();
        });
    // The inner catch checks the text and throws again, so that EXPECT_THROW can check the type as
    // well. Both hold only if the container does not wrap the factory's exception in its own
    // error.
    EXPECT_THROW(
        {
            try {
                container->safeGet<Counter>();
            } catch (const std::runtime_error& error) {
                EXPECT_STREQ(error.what(), "not yet");
                throw;
            }
        },
        std::runtime_error);
    EXPECT_EQ(container->safeGet<Counter>()->value(), 7);
    // One failed call and one that built the instance.
    EXPECT_EQ(calls, 2);
}

TEST(AbacorDefaultServiceContainerTests, Descriptions)
{
    auto container = DefaultServiceContainer::create();
    EXPECT_EQ(container->description(), "Services instance with 0 types registered.");
    EXPECT_EQ(container->debugDescription(),
        "Registered services:\n\nThe following instances have been initialized:\n");

    container->register_(
        std::make_shared<Both>(), { ServiceIdentifier::of<Counter>(), ServiceIdentifier::of<Named>() });
    // After this lookup the second half of the debug text lists Both once, by instance type,
    // although two service types lead to it.
    container->safeGet<Named>();
    EXPECT_EQ(container->description(), "Services instance with 2 types registered.");
    const std::string registered = " with instance type [RegisteredServiceType(instanceType: "
                                   "ServiceIdentifier(type: (anonymous namespace)::Both))]";
    EXPECT_EQ(container->debugDescription(),
        "Registered services:\n"
        " - ServiceIdentifier(type: (anonymous namespace)::Counter)"
            + registered + "\n - ServiceIdentifier(type: (anonymous namespace)::Named)" + registered
            + "\nThe following instances have been initialized:\n"
              " - ServiceIdentifier(type: (anonymous namespace)::Both)");
}

TEST(AbacorDefaultServiceContainerTests, ATableMadeContainerServesItsEntries)
{
    auto source = DefaultServiceContainer::create();
    source->register_(std::make_shared<Both>(), { ServiceIdentifier::of<Counter>() });
    // Nothing is registered on the copy itself, so its answer of 7 comes through the tables taken
    // from the source.
    auto copy = DefaultServiceContainer::create(source->tables());
    EXPECT_EQ(copy->safeGet<Counter>()->value(), 7);
    EXPECT_EQ(source->description(), "Services instance with 1 types registered.");
}

// GoogleTest runs suites whose names end in DeathTest before the others, which is why these two
// tests have a suite of their own.
TEST(AbacorDefaultServiceContainerDeathTest, GetStopsTheProgramWithTheFailure)
{
    // Where safeGet throws, get ends the process with the same text plus a location. The expected
    // text is a regular expression, hence the escaped full stop.
    EXPECT_DEATH(DefaultServiceContainer::create()->get<Counter>(),
        "Fatal error: Unable to get Counter service\\.\n"
        "Possible causes:\n"
        " - No service is registered for type Counter\n"
        "Suggested fixes:\n"
        " - Register a service for type Counter: file Abacor/ServiceContainer, line 117");
}

TEST(AbacorDefaultServiceContainerDeathTest, AFactoryThatUsesItsOwnContainerStopsInsteadOfDeadlocking)
{
    // The container is made inside the statement, so it lives and stops in the child process that
    // the death test starts.
    EXPECT_DEATH(
        {
            auto container = DefaultServiceContainer::create();
            container->register_({ ServiceIdentifier::of<Named>() },
                [](ServiceContainer&) { return std::make_shared<Both>(); });
            container->register_({ ServiceIdentifier::of<Counter>() }, [](ServiceContainer& resolving) {
                // Named has a working factory and does not lead back to Counter, so there is no
                // cycle here. Using the container while one of its factories runs is enough for
                // the stop.
                resolving.safeGet<Named>();
                return std::make_shared<OtherCounter>();
            });
            container->safeGet<Counter>();
        },
        "Fatal error: Abacor::DefaultServiceContainer: a factory used the container that is running it");
}
