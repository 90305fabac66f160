/*
 * Checks the onboarding, consent and action-request contracts mostly through their default
 * behaviour, using small implementations that override as little as possible. For onboarding, a
 * view builder is wrapped in an action and its result is followed into a hosting controller. For
 * action requests, a recording service notes each call, and its outcome is followed back through
 * the return value or the completion. The completion forms run the handler away from the test's
 * thread, so those tests wait on a promise or run the main loop, and the recorded calls are
 * guarded by a mutex.
 */
#include "OrvaneContracts/ActionRequests/ActionRequesterHandlerObserver.h"
#include "OrvaneContracts/ActionRequests/ActionRequesterHandlerService.h"
#include "OrvaneContracts/ActionRequests/ActionRequesterResult.h"
#include "OrvaneContracts/Consent/ConsentRegulation.h"
#include "OrvaneContracts/Consent/ConsentStatus.h"
#include "OrvaneContracts/Consent/IdfaStatus.h"
#include "OrvaneContracts/Onboarding/OnboardingPresentable.h"
#include "OrvaneContracts/Onboarding/OnboardingPresentationAction.h"
#include "OrvaneContracts/Onboarding/OnboardingShouldShowStrategy.h"
#include "Platform/Dispatch/MainLoop.h"
#include "Platform/Foundation/Coding/JSONDecoder.h"
#include "Platform/Foundation/Coding/JSONEncoder.h"

#include <atomic>
#include <future>
#include <gtest/gtest.h>
#include <mutex>
#include <stdexcept>

using namespace OrvaneContracts;
using Action = OnboardingPresentationAction;

namespace {

struct WelcomeView {
    std::string title;
};

// Overrides nothing, so it shows the version that the contract itself supplies.
class DefaultVersionFlow : public OnboardingPresentable { };

class NamedVersionFlow : public OnboardingPresentable {
public:
    std::string version() const override { return "2024-spring"; }
};

class RecordingHandlerService : public ActionRequesterHandlerService {
public:
    using ActionRequesterHandlerService::handle;

    // The call is recorded before the outcome is chosen, so even a throwing one is noted. "open"
    // gives true, "crash" throws, and other actions, such as "close", give false.
    bool handle(const std::string& action, const std::optional<std::string>& origin) override
    {
        // Released by the guard on the throwing path too, so a test can still lock the mutex after
        // a "crash".
        std::lock_guard lock(mutex);
        calls.emplace_back(action, origin);
        if (action == "crash")
            throw std::runtime_error("no such screen");
        return action == "open";
    }

    std::mutex mutex;
    std::vector<std::pair<std::string, std::optional<std::string>>> calls;
};

// Overrides a single operation and leaves the others to the contract's own bodies.
class CountingObserver : public ActionRequesterHandlerObserver {
public:
    void didRequest(const std::string&, const std::string&) override { ++didRequests; }
    int didRequests = 0;
};

} // namespace

TEST(OnboardingPresentable, VersionIsDefaultUnlessTheFlowSaysOtherwise)
{
    DefaultVersionFlow plain;
    NamedVersionFlow named;
    // Called through the contract, as a host would, so this also proves that the override below is
    // reached by virtual dispatch.
    EXPECT_EQ(static_cast<OnboardingPresentable&>(plain).version(), "default");
    EXPECT_EQ(static_cast<OnboardingPresentable&>(named).version(), "2024-spring");
}

TEST(OnboardingPresentationAction, ActionResultOfTheEmptyTypeNeedsNoValue)
{
    // With std::monostate as the success type there is nothing to pass, so success() takes no
    // argument, unlike success(3) below.
    auto success = Action::ActionResult<std::monostate>::success();
    EXPECT_TRUE(success.isSuccess());
    EXPECT_FALSE(Action::ActionResult<std::monostate>::failure().isSuccess());
    EXPECT_EQ(Action::ActionResult<int>::success(3).successValue(), 3);
}

TEST(OnboardingPresentationAction, ViewIsHostedInAViewController)
{
    std::optional<Action::CompletionResult> ended;
    auto action = Action::view<WelcomeView>([](Action::Completion completion) {
        // Called before the view is returned, so `ended` is already set when the builder comes
        // back and no waiting is needed.
        completion(Action::CompletionResult::success);
        return Action::ActionResult<WelcomeView>::success(WelcomeView { "Welcome" });
    });
    // The first call fetches the builder and the second runs it with the completion that is to
    // reach the view's closure.
    auto result = action.viewControllerBuilder()([&](Action::CompletionResult r) { ended = r; });
    EXPECT_EQ(ended, Action::CompletionResult::success); // the completion reached the view's builder
    ASSERT_TRUE(result.isSuccess());
    // The view is wrapped twice, in an AnyView and then in a hosting controller, so the test
    // unwraps it in two steps and checks each for null before using it.
    auto hosting
        = std::dynamic_pointer_cast<SwiftUI::HostingController<SwiftUI::AnyView>>(*result.successValue());
    ASSERT_NE(hosting, nullptr);
    const WelcomeView* view = hosting->rootView().as<WelcomeView>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->title, "Welcome");
}

TEST(OnboardingPresentationAction, FailedViewGivesFailureAndNoViewController)
{
    auto action = Action::view<WelcomeView>(
        [](Action::Completion) { return Action::ActionResult<WelcomeView>::failure(); });
    auto result = action.viewControllerBuilder()([](Action::CompletionResult) {});
    EXPECT_FALSE(result.isSuccess());
    // Asking a failure for its value gives an empty optional, so no controller is made for a view
    // that was not built.
    EXPECT_EQ(result.successValue(), std::nullopt);
}

TEST(OnboardingPresentationActionDeathTest, ViewBuilderRunsOnlyOnTheMainThread)
{
    auto action = Action::view<WelcomeView>(
        [](Action::Completion) { return Action::ActionResult<WelcomeView>::failure(); });
    // The thread is started inside the death statement, so the abort ends only the child process
    // that GoogleTest makes for it. The message is matched so that a crash for another reason does
    // not pass.
    EXPECT_DEATH(std::thread([&] { action.viewControllerBuilder()([](Action::CompletionResult) {}); }).join(),
        "Incorrect actor executor assumption");
}

TEST(OnboardingShouldShowStrategy, CasesInOrder)
{
    auto custom = OnboardingShouldShowStrategy::custom([] { return true; });
    // The index is the position in the variant, so reordering its alternatives breaks these checks
    // even if each factory still works.
    EXPECT_EQ(custom.value().index(), 0u);
    EXPECT_TRUE(std::get<OnboardingShouldShowStrategy::Custom>(custom.value()).shouldShow());
    EXPECT_EQ(OnboardingShouldShowStrategy::firstLaunch().value().index(), 1u);
    EXPECT_EQ(OnboardingShouldShowStrategy::once().value().index(), 2u);
    EXPECT_EQ(OnboardingShouldShowStrategy::untilFinished().value().index(), 3u);
}

// The raw values are checked with the other enumerations' (RawValueEnumerationTests.cpp).
TEST(ConsentRegulation, Coding)
{
    Foundation::JSONEncoder encoder;
    // A regulation is written as its bare raw number: gdpr gives 1, and the list of none and ccpa
    // gives [0,2].
    EXPECT_EQ(Foundation::stringView(encoder.encode(ConsentRegulation::gdpr)), "1");
    EXPECT_EQ(Foundation::stringView(
                  encoder.encode(std::vector { ConsentRegulation::none, ConsentRegulation::ccpa })),
        "[0,2]");
    Foundation::JSONDecoder decoder;
    EXPECT_EQ(decoder.decode<ConsentRegulation>(Foundation::dataFromString("1")), ConsentRegulation::gdpr);
    // The last raw value used here is 2, so 3 names no case and decoding throws instead of falling
    // back to one.
    EXPECT_THROW(
        decoder.decode<ConsentRegulation>(Foundation::dataFromString("3")), Foundation::DecodingError);
    // The case's name as text is refused as well; only the number is accepted.
    EXPECT_THROW(
        decoder.decode<ConsentRegulation>(Foundation::dataFromString("\"gdpr\"")), Foundation::DecodingError);
}

TEST(IdfaStatus, RestrictedIsNotNotApplicable)
{
    EXPECT_NE(IdfaStatus::restricted, IdfaStatus::notApplicable);
}

TEST(ActionRequesterResult, HandledCarriesItsWork)
{
    int runs = 0;
    auto handled = ActionRequesterResult::handled([&] { ++runs; });
    // Making the result only stores the work. Had the factory run it too, the count below would be
    // 2 and not 1.
    std::get<ActionRequesterResult::Handled>(handled.value()).perform();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(std::holds_alternative<ActionRequesterResult::NotHandled>(
        ActionRequesterResult::notHandled().value()));
}

TEST(ActionRequesterHandlerObserver, UnimplementedOperationsDoNothing)
{
    CountingObserver observer;
    // The override of didRequest in the observer hides the list form of the same name, so the
    // calls go through the contract, where both forms are visible.
    ActionRequesterHandlerObserver& contract = observer;
    contract.willRequest("open", "settings");
    contract.willRequest({ { "open", "settings" } });
    contract.didRequest({ { "open", "settings" } });
    contract.didRequest("open", "settings");
    // Only the last call counts. The list form of didRequest does not pass its entries on to the
    // single form, or the count would be 2.
    EXPECT_EQ(observer.didRequests, 1);
}

TEST(ActionRequesterHandlerService, HandleWithoutOriginPassesNone)
{
    RecordingHandlerService service;
    // The form without an origin belongs to the contract and is visible here through the
    // using-declaration; it ends in the recorder's two-argument override.
    EXPECT_TRUE(service.handle("open"));
    EXPECT_FALSE(service.handle("close"));
    ASSERT_EQ(service.calls.size(), 2u);
    EXPECT_EQ(service.calls[0].second, std::nullopt);
}

TEST(ActionRequesterHandlerService, HandleWithCompletionRunsInTheBackground)
{
    auto service = std::make_shared<RecordingHandlerService>();
    std::promise<ActionRequesterHandlerService::HandleResult> completed;
    service->handle("open", std::string("banner"),
        [&](ActionRequesterHandlerService::HandleResult result) { completed.set_value(result); });
    // Blocks until the completion has run, which also keeps the promise alive for as long as the
    // completion refers to it.
    EXPECT_TRUE(completed.get_future().get().has_value());
    std::lock_guard lock(service->mutex);
    ASSERT_EQ(service->calls.size(), 1u);
    EXPECT_EQ(service->calls[0].first, "open");
    EXPECT_EQ(service->calls[0].second, "banner");
}

TEST(ActionRequesterHandlerService, HandleWithoutCompletionStillRunsTheHandler)
{
    auto service = std::make_shared<RecordingHandlerService>();
    service->handle("open", std::nullopt, nullptr);
    // With no completion there is nothing to signal the end, so the test watches the recorded
    // calls. The predicate takes the lock because the handler may be adding to them on another
    // thread.
    EXPECT_TRUE(Dispatch::MainLoop::runUntil([&] {
        std::lock_guard lock(service->mutex);
        return service->calls.size() == 1;
    }));
}

TEST(ActionRequesterHandlerService, AThrowingHandlerReachesTheCompletionAsAFailure)
{
    auto service = std::make_shared<RecordingHandlerService>();
    std::promise<ActionRequesterHandlerService::HandleResult> completed;
    service->handle("crash", std::nullopt,
        // Moved, not copied: the worker keeps no reference to the exception, so the last one is
        // released here (the exception pointer's count lives in the uninstrumented runtime, where
        // ThreadSanitizer cannot see it order the release).
        [&](ActionRequesterHandlerService::HandleResult result) { completed.set_value(std::move(result)); });
    auto result = completed.get_future().get();
    ASSERT_FALSE(result.has_value());
    try {
        // The failure holds an exception pointer, which can only be examined by throwing it again.
        // An exception of another type would pass the catch below and fail the test.
        std::rethrow_exception(result.error());
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "no such screen");
    }
}
