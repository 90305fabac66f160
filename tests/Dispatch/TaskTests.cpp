/*
 * Runs operations as tasks and awaits them with value(), which waits for the result or rethrows
 * the failure. A task takes along the task-local values in force where it is started, a detached
 * one does not, and nothing of them stays behind on the thread that ran it. The tests read them
 * through requestName, whose default "none" marks a missing binding. Cancelling only sets a state
 * that the operation can ask for.
 */
#include "Platform/Dispatch/MainLoop.h"
#include "Platform/Dispatch/Queue.h"
#include "Platform/Dispatch/Task.h"
#include "Platform/Dispatch/TaskLocal.h"

#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

using namespace Dispatch;

namespace {
// Bindings belong to one TaskLocal object, so setting and reading must go through the same
// instance. The static is built once, on the first call, even if several threads make it.
const TaskLocal<std::string>& requestName()
{
    static const TaskLocal<std::string> local([] { return std::string("none"); });
    return local;
}
} // namespace

TEST(Task, GivesTheOperationsResultOrRethrowsItsFailure)
{
    Task answer([] { return 42; });
    EXPECT_EQ(answer.value(), 42);
    EXPECT_EQ(answer.value(), 42) << "the value can be read again";
    Task<void> failing([] { throw std::invalid_argument("task"); });
    EXPECT_THROW(failing.value(), std::invalid_argument);
    auto onQueue = Task([] { return std::this_thread::get_id(); }, Queue::create("task queue")).value();
    // Unlike a sync block, a task on a queue does not run on the thread that waits for it.
    EXPECT_NE(onQueue, std::this_thread::get_id());
}

TEST(Task, CarriesItsStartersTaskLocalValuesIntoItAndTheTasksItStarts)
{
    auto seen = requestName().withValue("outer", [] {
        struct {
            std::string task, nested, rebound, detached;
        } result;
        result.task = Task([] { return requestName().get(); }).value();
        result.nested = Task([] { return Task([] { return requestName().get(); }).value(); }).value();
        // The binding made inside this task hides the inherited "outer" from the task started
        // within it.
        result.rebound = Task([] {
            return requestName().withValue(
                "inner", [] { return Task([] { return requestName().get(); }).value(); });
        }).value();
        result.detached = Task<std::string>::detached([] { return requestName().get(); }).value();
        return result;
    });
    EXPECT_EQ(seen.task, "outer");
    EXPECT_EQ(seen.nested, "outer");
    EXPECT_EQ(seen.rebound, "inner");
    EXPECT_EQ(seen.detached, "none");
    EXPECT_EQ(Task([] { return requestName().get(); }).value(), "none");
}

TEST(Task, ALeftoverBindingDoesNotLeakIntoTheWorkerThreadsNextBlock)
{
    auto queue = Queue::create("serial");
    requestName().withValue("task", [&] { Task([] { return requestName().get(); }, queue).value(); });
    EXPECT_EQ(queue->sync([] { return requestName().get(); }), "none");
    // The sync read above ran on the test's thread. Only an async block looks at the queue's own
    // thread, where the task had "task" bound.
    std::promise<std::string> after;
    queue->async([&] { after.set_value(requestName().get()); });
    EXPECT_EQ(after.get_future().get(), "none");
}

TEST(Task, CancellationIsCooperative)
{
    std::promise<void> cancelled;
    auto ready = cancelled.get_future().share();
    // Holds the operation until cancel has been called; otherwise it could finish first and return
    // false.
    Task task([ready] {
        ready.wait();
        return isCurrentTaskCancelled();
    });
    EXPECT_FALSE(task.isCancelled());
    task.cancel();
    cancelled.set_value();
    EXPECT_TRUE(task.isCancelled());
    EXPECT_TRUE(task.value()) << "the operation still runs and sees the cancellation";
    EXPECT_FALSE(isCurrentTaskCancelled());
}

TEST(Task, AMainQueueTaskAwaitedOnTheMainThreadRunsThere)
{
    ASSERT_TRUE(MainLoop::isMainThread());
    Task onMain([] { return MainLoop::isMainThread(); }, Queue::main());
    EXPECT_TRUE(onMain.value()) << "waiting on the main thread keeps the main loop running";
}
