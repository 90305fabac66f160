/*
 * Proves that Abacor's assertion coordinator and the one in OrvaneContracts are separate. At
 * compile time a concept shows that Abacor's gives no access to its strategy. At run time a
 * counting strategy, installed in the shared coordinator, must hear one of four assertions.
 */
#include "Abacor/Shared/AssertionCoordinator.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// Both overrides feed one counter and neither stops the program, so an assertion of either kind
// shows up in calls.
class CountingStrategy : public OrvaneContracts::AssertionStrategy {
public:
    void strategiseAssertionFailure(std::string_view, OrvaneContracts::StaticString, std::uint64_t) override
    {
        ++calls;
    }
    void strategiseAssert(bool, std::string_view, OrvaneContracts::StaticString, std::uint64_t) override
    {
        ++calls;
    }
    int calls = 0;
};

// The framework's copy offers its shared coordinator only: no way in to its strategy.
template<class Coordinator>
concept StrategyIsReachable
    = requires(Coordinator& coordinator, std::shared_ptr<OrvaneContracts::AssertionStrategy> strategy)
{
    coordinator.setAssertionStrategy(strategy);
}
|| requires(const Coordinator& coordinator)
{
    coordinator.assertionStrategy();
}
|| requires(std::shared_ptr<OrvaneContracts::AssertionStrategy> strategy)
{
    Coordinator::create(strategy);
};

// The concept holds as soon as one of its three accesses compiles, so its negation rules out all
// three.
static_assert(!StrategyIsReachable<Abacor::AssertionCoordinator>);
// The counter-check: the concept can be met, so the line above does not pass merely through a
// misspelt call.
static_assert(StrategyIsReachable<OrvaneContracts::AssertionCoordinator>);

} // namespace

TEST(AbacorAssertionCoordinator, IsTheFrameworksOwnAndIgnoresTheSharedFrameworksStrategy)
{
    // Untyped pointers let the addresses of two different classes be compared.
    const void* frameworks = Abacor::AssertionCoordinator::default_().get();
    const void* shared = OrvaneContracts::AssertionCoordinator::default_().get();
    EXPECT_NE(frameworks, shared);
    EXPECT_EQ(Abacor::AssertionCoordinator::default_(), Abacor::AssertionCoordinator::default_());

    // The shared coordinator outlives this test, so its strategy is kept here and put back before
    // the final check.
    auto previous = OrvaneContracts::AssertionCoordinator::default_()->assertionStrategy();
    auto counting = std::make_shared<CountingStrategy>();
    OrvaneContracts::AssertionCoordinator::default_()->setAssertionStrategy(counting);
    Abacor::AssertionCoordinator::assertionFailure(
        "Failed to register services: ", "Abacor/AbacorServicesCoordinator", 1);
    Abacor::AssertionCoordinator::assert_(false, "ignored", "Abacor/Test", 2);
    Abacor::AssertionCoordinator::default_()->strategiseAssertionFailure("ignored", "Abacor/Test", 3);
    OrvaneContracts::AssertionCoordinator::assertionFailure("heard", "OrvaneContracts/Test", 4);
    OrvaneContracts::AssertionCoordinator::default_()->setAssertionStrategy(previous);
    EXPECT_EQ(counting->calls, 1) << "only the shared frameworks' own assertion reached their strategy";
}
