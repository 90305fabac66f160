/*
 * Checks which strategy an assertion reaches: the static operations use whatever the shared
 * coordinator holds at the moment of the call, while a coordinator made with its own strategy
 * keeps to that one. Recording strategies store each call as its kind, condition, message, file
 * and line, so whole call lists can be compared. The shared coordinator is process-wide state that
 * the tests here change, or expect to find in its default state.
 */
#include "OrvaneContracts/Assertions/AssertionCoordinator.h"
#include "tests/OrvaneContracts/RecordingAssertionStrategy.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace OrvaneContracts;

using OrvaneContractsTesting::SharedCoordinatorTest;
using Call = OrvaneContractsTesting::AssertionCall;
using OrvaneContractsTesting::RecordingStrategy;

TEST_F(SharedCoordinatorTest, StartsWithTheDefaultStrategyWhichDoesNothing)
{
    EXPECT_TRUE(std::dynamic_pointer_cast<DefaultAssertionStrategy>(
        AssertionCoordinator::default_()->assertionStrategy()));
    // Both a false condition and an outright failure must return here; a strategy that stopped the
    // process would end the test run.
    AssertionCoordinator::assert_(false, "ignored", "OrvaneContracts/Test", 1);
    AssertionCoordinator::assertionFailure("ignored", "OrvaneContracts/Test", 2);
    EXPECT_EQ(AssertionCoordinator::default_(), AssertionCoordinator::default_());
}

TEST_F(SharedCoordinatorTest, TheStaticOperationsReachTheSharedStrategyAsItIsAtTheCall)
{
    auto first = std::make_shared<RecordingStrategy>();
    auto second = std::make_shared<RecordingStrategy>();
    AssertionCoordinator::default_()->setAssertionStrategy(first);
    AssertionCoordinator::assert_(false, "must hold", "OrvaneContracts/OrvaneAnalyticsHelper", 15);
    // Replaced between two static calls, so each recorder shows only the calls made while it was
    // installed.
    AssertionCoordinator::default_()->setAssertionStrategy(second);
    AssertionCoordinator::assertionFailure("failed", "QVFrameworkCoreLogic/Codable+Support", 62);
    // A condition that holds is passed on as well, so it is the strategy that decides what to do
    // with true or false.
    AssertionCoordinator::assert_(true, "holds", "OrvaneContracts/OrvaneAnalyticsHelper", 32);

    EXPECT_EQ(first->calls,
        (std::vector<Call> {
            { "assert", false, "must hold", "OrvaneContracts/OrvaneAnalyticsHelper", 15 } }));
    // A failure has no condition of its own and is recorded with false.
    EXPECT_EQ(second->calls,
        (std::vector<Call> { { "failure", false, "failed", "QVFrameworkCoreLogic/Codable+Support", 62 },
            { "assert", true, "holds", "OrvaneContracts/OrvaneAnalyticsHelper", 32 } }));
}

TEST_F(SharedCoordinatorTest, AMadeCoordinatorUsesOnlyItsOwnStrategy)
{
    auto own = std::make_shared<RecordingStrategy>();
    auto shared = std::make_shared<RecordingStrategy>();
    auto coordinator = AssertionCoordinator::create(own);
    // The shared coordinator gets a recorder too, so a call that strayed there would show up in
    // the empty check below.
    AssertionCoordinator::default_()->setAssertionStrategy(shared);
    coordinator->strategiseAssert(false, "own", "OrvaneContracts/Test", 3);
    coordinator->strategiseAssertionFailure("own failure", "OrvaneContracts/Test", 4);
    EXPECT_EQ(own->calls.size(), 2u);
    EXPECT_TRUE(shared->calls.empty());
    EXPECT_EQ(coordinator->assertionStrategy(), own);
}

TEST_F(SharedCoordinatorTest, AStrategyMayReplaceItselfWhileItRuns)
{
    struct Replacing : AssertionStrategy {
        void strategiseAssertionFailure(std::string_view, StaticString, std::uint64_t) override
        {
            // This replaces the strategy whose method is still running. The test keeps no
            // reference to it, so the caller has to keep it alive until it returns, and must not
            // hold a lock that the setter needs.
            AssertionCoordinator::default_()->setAssertionStrategy(
                std::make_shared<DefaultAssertionStrategy>());
        }
        void strategiseAssert(bool, std::string_view, StaticString, std::uint64_t) override { }
    };
    AssertionCoordinator::default_()->setAssertionStrategy(std::make_shared<Replacing>());
    AssertionCoordinator::assertionFailure("replace", "OrvaneContracts/Test", 5);
    EXPECT_TRUE(std::dynamic_pointer_cast<DefaultAssertionStrategy>(
        AssertionCoordinator::default_()->assertionStrategy()));
}
