/*
 * Checks what the typed register_ and get forms of ServiceContainer do on top of its two erased
 * operations. RecordingContainer implements just those two: registrations are built at once and
 * stored for inspection, while lookups run a replaceable function that throws. The tests thereby
 * see which types, names and instances the typed forms pass on, and what becomes of an exception
 * thrown underneath.
 */
#include "OrvaneContracts/Services/Application.h"
#include "OrvaneContracts/Services/ServiceContainer.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using namespace OrvaneContracts;

namespace {

class P : public virtual Service { };
class Impl : public P { };

// A container that records what the typed operations hand to the two requirements, and fails its
// lookups with whatever it was told to throw.
class RecordingContainer final : public ServiceContainer {
public:
    struct Registration {
        RegistrationMap forTypes;
        std::string instanceType;
        std::shared_ptr<Service> built;
    };

    void registerErased(
        const RegistrationMap& forTypes, const ServiceType& instanceType, AnyFactory factory) override
    {
        // Refusal is checked before anything is stored, so a refused call leaves registrations as
        // they were.
        for (const auto& [identifier, type] : forTypes) {
            if (type.name() == refused)
                throw std::runtime_error("refused " + refused);
        }
        // Calls the factory now, with this container as the resolving one, so built holds the
        // instance straight away.
        registrations.push_back({ forTypes, instanceType.name(), factory(*this) });
    }
    std::shared_ptr<void> safeGetErased(const ServiceType&, ServiceIdentifier::KeyPath) override
    {
        // Throws in the tests here; the null return is reached only if a test sets a function that
        // returns.
        lookupFailure();
        return nullptr;
    }

    std::vector<Registration> registrations;
    std::string refused;
    std::function<void()> lookupFailure = [] { throw std::runtime_error("lookup failed"); };
};

class Q : public virtual Service { };
class R : public virtual Service { };

class Built : public P, public InitializableService {
public:
    explicit Built(ServiceContainer& services)
        : container(&services)
    { }
    ServiceContainer* container;
};

} // namespace

TEST(ServiceContainer, TheListFormRegistersInOrderAndStopsAtTheFirstRefusal)
{
    RecordingContainer container;
    // P passes and is recorded, R throws, and the exception ends the loop before Q: one entry
    // remains, under the default identifier.
    container.refused = "R";
    EXPECT_THROW(
        container.register_(std::vector { ServiceType::of<P>(), ServiceType::of<R>(), ServiceType::of<Q>() },
            [](ServiceContainer&) { return std::make_shared<Impl>(); }),
        std::runtime_error);
    ASSERT_EQ(container.registrations.size(), 1u) << "P stays registered, Q is never tried";
    const auto& registration = container.registrations[0];
    EXPECT_EQ(registration.instanceType, "Impl");
    ASSERT_EQ(registration.forTypes.size(), 1u);
    EXPECT_EQ(registration.forTypes.begin()->first, ServiceIdentifier::KeyPath(ServiceIdentifier::default_));
    EXPECT_EQ(registration.forTypes.begin()->second, ServiceType::of<P>());
}

TEST(ServiceContainer, InstanceFormsGiveTheOneInstanceAndTakeItsStaticType)
{
    RecordingContainer container;
    std::shared_ptr<P> instance = std::make_shared<Impl>();
    container.register_(instance, ServiceType::of<P>());
    // The recorder does not check that the instance serves the type, so registering it under Q
    // goes through here. Both entries must name the static type P, not Impl.
    container.register_(instance, ServiceType::of<Q>());
    ASSERT_EQ(container.registrations.size(), 2u);
    for (const auto& registration : container.registrations) {
        EXPECT_EQ(registration.instanceType, "P");
        // Service is a virtual base and may sit at another address than P, hence the cast before
        // comparing.
        EXPECT_EQ(registration.built.get(), static_cast<Service*>(instance.get()));
    }
}

TEST(ServiceContainer, InitializableFormsBuildWithTheResolvingContainer)
{
    RecordingContainer container;
    container.register_<Built>(ServiceType::of<P>());
    ASSERT_EQ(container.registrations.size(), 1u);
    EXPECT_EQ(container.registrations[0].instanceType, "Built");
    auto built = std::dynamic_pointer_cast<Built>(container.registrations[0].built);
    ASSERT_TRUE(built);
    EXPECT_EQ(built->container, &container);
}

TEST(ServiceContainer, AProvidersFailurePropagates)
{
    struct Failing : ServiceProvider {
        void register_(ServiceContainer&) override { throw std::invalid_argument("provider"); }
    } provider;
    RecordingContainer container;
    EXPECT_THROW(container.register_(provider), std::invalid_argument);
}

TEST(ServiceContainerDeathTest, GetStopsWithTheFailuresDescription)
{
    RecordingContainer container;
    // EXPECT_DEATH runs the statement in a child process, so the test goes on to the second case.
    // A std::exception gives its what() text; the int 42 has none and gives Unknown error.
    EXPECT_DEATH(
        container.get<P>(), "Fatal error: lookup failed: file OrvaneContracts/ServiceContainer, line 106");
    container.lookupFailure = [] { throw 42; };
    EXPECT_DEATH(container.get<Application>(), "Fatal error: Unknown error");
}
