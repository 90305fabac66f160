/*
 * Checks the tasks that view controller transitions return: that they end, and that whoever awaits
 * them goes on exactly once. The fixture puts a root controller into a visible window; tests
 * present on it, advance the fake clock until the task is done and then look at the chain of
 * presented controllers. Small coroutines await a task and raise a counter, which makes a lost or
 * doubled resumption visible as a number. A capture of refusals tells a presentation that took
 * place from one that was turned down.
 */
#include "Platform/Dispatch/MainLoop.h"
#include "Platform/Testing/DiagnosticsCapture.h"
#include "Platform/Testing/FakeClock.h"
#include "Platform/UIKit/Views/Window.h"
#include "QVFrameworkCoreUI/Presentation/Transition.h"

#include <atomic>
#include <gtest/gtest.h>
#include <latch>
#include <memory>
#include <thread>
#include <vector>

using namespace QVFrameworkCoreUI;
using UIKit::ModalPresentationStyle;
using UIKit::ViewController;

namespace {

class TransitionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The root's view has to be in a window, since a presenter whose view is in none is
        // refused.
        window->setRootViewController(root);
        window->makeKeyAndVisible();
    }
    void TearDown() override { Dispatch::MainLoop::runUntilIdle(); }
    // Steps the clock at most 20 times by 0.1 s, so a task that does not end fails after 2 s of
    // fake time instead of hanging. A failed assertion returns from this helper alone, and the
    // calling test runs on.
    void finish(const TransitionTask& task)
    {
        for (int step = 0; step < 20 && !task.isDone(); ++step)
            clock.advanceSeconds(0.1);
        ASSERT_TRUE(task.isDone());
    }

    Testing::FakeClock clock;
    Testing::DiagnosticsCapture<UIKit::PresentationRefusal> refusals;
    std::shared_ptr<UIKit::Window> window = UIKit::Window::create({ 0, 0, 400, 800 });
    std::shared_ptr<ViewController> root = std::make_shared<ViewController>();
};

// Awaits `task` and counts how often it resumed.
TransitionTask awaitAndCount(TransitionTask task, int* resumed)
{
    // The task is a by-value parameter, so the coroutine frame holds it across the suspension even
    // when the caller passed a temporary. The counter is a plain pointer and must outlive the
    // coroutine.
    co_await task;
    ++*resumed;
}

TEST(TransitionValues, TheStaticAnimateMembers)
{
    const Transition::Animation crossDissolve { UIKit::ViewAnimationOptions::transitionCrossDissolve, 0.3 };
    EXPECT_EQ(static_cast<unsigned>(crossDissolve.options), 0x500000u);
    // Without arguments, animate() stands for a cross dissolve over 0.3 s, for presentations and
    // dismissals alike.
    EXPECT_EQ(Transition::Presentation::animate(), Transition::Presentation::animate(crossDissolve));
    EXPECT_NE(Transition::Presentation::animate(), Transition::Presentation::present());
    EXPECT_EQ(Transition::Dismissal::animate(), Transition::Dismissal::animate(crossDissolve));
    EXPECT_NE(Transition::Dismissal::animate(), Transition::Dismissal::dismiss());
}

TEST_F(TransitionTest, PresentWithoutAPresenterReturnsAtOnce)
{
    auto shown = std::make_shared<ViewController>();
    // With a null presenter there is nothing to wait for, so the task comes back done without a
    // clock step.
    auto task = Transition::present(shown, nullptr);
    EXPECT_TRUE(task.isDone());
    EXPECT_EQ(shown->presentingViewController(), nullptr);
}

TEST_F(TransitionTest, PresentAndDismissResumeTheCallerOnceEach)
{
    auto shown = std::make_shared<ViewController>();
    int resumed = 0;
    auto waiting = awaitAndCount(Transition::present(shown, root), &resumed);
    EXPECT_EQ(resumed, 0); // suspended, not blocked
    // Waits for the outer coroutine and not just the transition, so the counter has been raised by
    // the time it is read.
    finish(waiting);
    EXPECT_EQ(resumed, 1);
    EXPECT_EQ(root->presentedViewController(), shown);
    EXPECT_EQ(shown->modalPresentationStyle(), ModalPresentationStyle::fullScreen);

    auto dismissal = awaitAndCount(Transition::dismiss(shown), &resumed);
    finish(dismissal);
    EXPECT_EQ(resumed, 2);
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

// Nobody keeps the tasks: the transition and the awaiting coroutine run to their end all the same
// (their frames own what they need).
TEST_F(TransitionTest, DroppedTasksStillFinish)
{
    auto shown = std::make_shared<ViewController>();
    int resumed = 0;
    (void)awaitAndCount(Transition::present(shown, root), &resumed);
    // With no task left to ask, the loop watches the counter instead, under the same limit of 20
    // steps.
    for (int step = 0; step < 20 && resumed == 0; ++step)
        clock.advanceSeconds(0.1);
    EXPECT_EQ(resumed, 1);
    EXPECT_EQ(root->presentedViewController(), shown);
    EXPECT_FALSE(shown->isBeingPresented());

    (void)Transition::dismiss(shown);
    for (int step = 0; step < 20 && root->presentedViewController(); ++step)
        clock.advanceSeconds(0.1);
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

TEST_F(TransitionTest, ARefusedPresentationStillResumesOnce)
{
    auto outside = std::make_shared<ViewController>(); // its view is in no window
    int resumed = 0;
    auto waiting = awaitAndCount(Transition::present(std::make_shared<ViewController>(), outside), &resumed);
    finish(waiting);
    // Gives a second resumption the chance to run before the count is read.
    Dispatch::MainLoop::runUntilIdle();
    EXPECT_EQ(resumed, 1);
    EXPECT_EQ(refusals.count(), 1u);
}

TEST_F(TransitionTest, PresentBehindLeavesBehindUnderTheNewControllerAsItWas)
{
    auto shown = std::make_shared<ViewController>();
    auto behind = std::make_shared<ViewController>();
    behind->setModalPresentationStyle(ModalPresentationStyle::pageSheet);
    auto task = Transition::present(shown, root, behind);
    // The view of behind is transparent during the transition and has to be back at 1 once the
    // task is done.
    EXPECT_EQ(behind->view()->alpha(), 0);
    finish(task);
    EXPECT_EQ(root->presentedViewController(), behind);
    EXPECT_EQ(behind->presentedViewController(), shown);
    EXPECT_EQ(behind->view()->alpha(), 1);
    EXPECT_EQ(behind->modalPresentationStyle(), ModalPresentationStyle::pageSheet);
    EXPECT_EQ(refusals.count(), 0u);

    // Behind already above root: presented from the top of the chain, not refused.
    auto next = std::make_shared<ViewController>();
    // The chain is root, behind, shown by now, so next lands on shown even though root is passed
    // as the presenter.
    auto handedOver = Transition::present(next, root, behind);
    finish(handedOver);
    EXPECT_EQ(shown->presentedViewController(), next);
    EXPECT_EQ(refusals.count(), 0u);
}

TEST_F(TransitionTest, AnimateSizesTheViewToTheWindowAndRunsTheBlock)
{
    auto controller = std::make_shared<ViewController>();
    int ran = 0;
    // Frame and counter are checked before the clock moves, so the view must be sized and the
    // block run inside this call.
    auto task = Transition::animate(
        controller, window, { UIKit::ViewAnimationOptions::transitionCrossDissolve, 0.3 }, [&] { ++ran; });
    EXPECT_EQ(controller->view()->frame(), window->bounds());
    EXPECT_EQ(ran, 1);
    finish(task);
}

// Awaits `task` and counts its resumption, from any thread.
TransitionTask awaitAndCountShared(TransitionTask task, std::atomic<int>* resumed)
{
    co_await task;
    // Atomic, because the coroutine may resume on a worker while others raise the same counter.
    ++*resumed;
}

TEST_F(TransitionTest, SeveralWaitersAndCallbacksAllResumeOnce)
{
    auto shown = std::make_shared<ViewController>();
    auto task = Transition::present(shown, root);
    int resumed = 0;
    int called = 0;
    std::vector<TransitionTask> waiters;
    for (int waiter = 0; waiter < 3; ++waiter) {
        // Passing the task copies it, and the copies stand for one transition, so finishing the
        // original ends the wait of each copy.
        waiters.push_back(awaitAndCount(task, &resumed));
        task.onDone([&called] { ++called; });
    }
    EXPECT_EQ(resumed, 0);
    finish(task);
    Dispatch::MainLoop::runUntilIdle();
    EXPECT_EQ(resumed, 3) << "every waiter, not only the last";
    EXPECT_EQ(called, 3);
    for (const auto& waiter : waiters)
        EXPECT_TRUE(waiter.isDone());

    auto late = awaitAndCount(task, &resumed);
    // Registered after the end, the callback has to run inside this call, as the main loop is not
    // drained again before the check.
    task.onDone([&called] { ++called; });
    EXPECT_EQ(resumed, 4) << "an ended task is not waited for";
    EXPECT_EQ(called, 4);
    EXPECT_TRUE(late.isDone());
}

TEST_F(TransitionTest, WaitersFromOtherThreadsWhileItEndsAllResumeOnce)
{
    constexpr int threads = 4;
    constexpr int perThread = 25;
    auto shown = std::make_shared<ViewController>();
    auto task = Transition::present(shown, root);
    std::atomic<int> resumed { 0 };
    std::atomic<int> called { 0 };
    // Counts the four workers and the main thread, so that adding waiters and ending the task
    // begin together and can overlap.
    std::latch start(threads + 1);
    std::vector<std::thread> workers;
    workers.reserve(threads);
    for (int thread = 0; thread < threads; ++thread) {
        workers.emplace_back([&] {
            start.arrive_and_wait();
            for (int waiter = 0; waiter < perThread; ++waiter) {
                (void)awaitAndCountShared(task, &resumed);
                task.onDone([&called] { ++called; });
                (void)task.isDone();
            }
        });
    }
    start.arrive_and_wait();
    // If the assertion in finish fails, the test still goes on to the joins; a std::thread
    // destroyed while joinable would terminate the program.
    finish(task); // ends on the main thread while the workers add waiters
    for (auto& worker : workers)
        worker.join();
    // Drained after the joins, when the last waiter has been added, so that resumptions queued on
    // the main loop are counted too: 4 x 25 = 100 of each kind.
    Dispatch::MainLoop::runUntilIdle();
    EXPECT_EQ(resumed.load(), threads * perThread);
    EXPECT_EQ(called.load(), threads * perThread);
}

} // namespace
