/*
 * Checks that BridgedApplication hands its calls on to the application service it found when it
 * was created. A typical test prepares a FakeApplication, installs it through withApplication for
 * the length of a callback, creates the bridge inside that callback and compares what the bridge
 * reports with what the fake holds or has recorded. Death tests cover use away from the main
 * thread and creation without a service.
 */
#include "FakeApplication.h"
#include "Platform/Foundation/Runtime/RuntimeClass.h"
#include "QVFrameworkCoreLogic/Application/BridgedApplication.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

using namespace QVFrameworkCoreLogic;
using Fakes::FakeApplication;
using Fakes::withApplication;

namespace {

Foundation::URL url(const char* text)
{
    // Dereferenced without a check, so pass only texts that parse as a URL.
    return *Foundation::URL::fromString(text);
}

TEST(BridgedApplication, ForwardsTheFactsOfTheRegisteredService)
{
    auto application = FakeApplication::create();
    auto window = UIKit::Window::create({ 0, 0, 390, 844 });
    application->setWindow(window);
    application->setState(UIKit::ApplicationState::background);
    application->setOrientation(UIKit::InterfaceOrientation::landscapeLeft);
    application->allowOpening("calc://");
    withApplication(application, [&] {
        auto bridge = BridgedApplication::create();
        EXPECT_EQ(bridge->applicationWindow(), window);
        EXPECT_EQ(bridge->applicationState(), UIKit::ApplicationState::background);
        EXPECT_EQ(bridge->statusBarOrientation(), UIKit::InterfaceOrientation::landscapeLeft);
        EXPECT_TRUE(bridge->canOpenURL(url("calc://")));
        EXPECT_FALSE(bridge->canOpenURL(url("other://")));

        // The flag is read on both sides of the write: the fake shows that the setter reached the
        // service, the bridge that its getter reads the same state.
        EXPECT_FALSE(bridge->isIdleTimerDisabled());
        bridge->setIsIdleTimerDisabled(true);
        EXPECT_TRUE(application->isIdleTimerDisabled());
        EXPECT_TRUE(bridge->isIdleTimerDisabled());
    });
}

TEST(BridgedApplication, ResolvesTheServiceOnceWhenMade)
{
    auto first = FakeApplication::create();
    auto second = FakeApplication::create();
    second->setState(UIKit::ApplicationState::inactive);
    auto bridge = withApplication(first, [] { return BridgedApplication::create(); });
    // The bridge has outlived the scope in which first was registered. If it looked the service up
    // on each call, it would now report inactive from second.
    withApplication(second, [&] { EXPECT_EQ(bridge->applicationState(), UIKit::ApplicationState::active); });
}

TEST(BridgedApplication, OpenRequestsPassOptionsAndCompletionAsGiven)
{
    auto application = FakeApplication::create();
    // With a failing outcome, the single false collected at the end shows that the service's own
    // answer came through the completion.
    application->setOpenOutcome(false);
    withApplication(application, [&] {
        auto bridge = BridgedApplication::create();
        bridge->open(url("calc://"));
        std::vector<bool> outcomes;
        bridge->open(url("note://"), { { "universalLinksOnly", true } },
            [&](bool opened) { outcomes.push_back(opened); });
        bridge->open(url("mail://"), {}, nullptr);

        auto requests = application->openRequests();
        // A wrong count ends the lambda here, before the lines below index the vector.
        ASSERT_EQ(requests.size(), 3u);
        EXPECT_EQ(requests[0].url, "calc://");
        EXPECT_TRUE(requests[0].options.empty());
        EXPECT_FALSE(requests[0].hadCompletion);
        EXPECT_EQ(requests[1].url, "note://");
        EXPECT_EQ(requests[1].options.count("universalLinksOnly"), 1u);
        EXPECT_TRUE(requests[1].hadCompletion);
        EXPECT_FALSE(requests[2].hadCompletion); // an absent completion stays absent
        EXPECT_EQ(outcomes, std::vector<bool> { false });
    });
}

TEST(BridgedApplication, IsReachableByRunTimeName)
{
    auto application = FakeApplication::create();
    application->setState(UIKit::ApplicationState::inactive);
    withApplication(application, [&] {
        auto runtimeClass = Foundation::classFromString("QVFrameworkCoreLogic.BridgedApplication");
        ASSERT_TRUE(runtimeClass);
        EXPECT_EQ(runtimeClass->name(), "QVFrameworkCoreLogic.BridgedApplication");
        // The cast gives null if the name led to another class, and the assertion then stops
        // before the dereference.
        auto bridge = std::dynamic_pointer_cast<BridgedApplication>(runtimeClass->createInstance());
        ASSERT_NE(bridge, nullptr);
        EXPECT_EQ(bridge->applicationState(), UIKit::ApplicationState::inactive);
    });
}

TEST(BridgedApplication, IsMainThreadCode)
{
    const char* expected = "Incorrect actor executor assumption; Expected same executor as MainActor\\.";
    auto application = FakeApplication::create();
    EXPECT_DEATH(
        std::thread([&] { withApplication(application, [] { BridgedApplication::create(); }); }).join(),
        expected);
    // Made on the test's own thread, so that in the two statements below the method call itself
    // trips the check and not the creation.
    auto bridge = withApplication(application, [] { return BridgedApplication::create(); });
    EXPECT_DEATH(std::thread([&] { bridge->applicationState(); }).join(), expected);
    EXPECT_DEATH(std::thread([&] { bridge->open(url("calc://")); }).join(), expected);
}

TEST(BridgedApplication, AMissingServiceStopsTheProgram)
{
    EXPECT_DEATH(withDependencies([](auto&) {}, [] { BridgedApplication::create(); }),
        "Fatal error: Unable to get Application service\\.");
}

} // namespace
