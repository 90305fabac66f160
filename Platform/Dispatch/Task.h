#pragma once

#include "Platform/Dispatch/Queue.h"
#include "Platform/Dispatch/TaskLocal.h"

#include <atomic>
#include <concepts>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

namespace Dispatch {

namespace detail {

class TaskStateBase {
public:
    void cancel() noexcept { m_cancelled.store(true, std::memory_order_release); }
    bool isCancelled() const noexcept { return m_cancelled.load(std::memory_order_acquire); }

    // Waits until the operation has finished and gives what it threw, if anything. On the main
    // thread the main loop keeps running meanwhile, so a task that needs the main queue finishes.
    std::exception_ptr wait() const;
    void finish(std::exception_ptr error);

private:
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_finished;
    bool m_done = false;
    std::exception_ptr m_error;
    std::atomic<bool> m_cancelled { false };
};

template<class R> struct TaskState : TaskStateBase {
    std::conditional_t<std::is_void_v<R>, std::monostate, std::optional<R>> result;
};

// Marks the calling thread as running `state` for the life of the scope.
class CurrentTaskScope {
public:
    explicit CurrentTaskScope(const TaskStateBase* state) noexcept;
    ~CurrentTaskScope();
    CurrentTaskScope(const CurrentTaskScope&) = delete;
    CurrentTaskScope& operator=(const CurrentTaskScope&) = delete;

private:
    const TaskStateBase* m_previous;
};

template<class R, class F> void runTask(TaskState<R>& state, const TaskLocalBindings& bindings, F& operation)
{
    std::exception_ptr error;
    {
        TaskLocalScope locals(bindings);
        CurrentTaskScope current(&state);
        try {
            if constexpr (std::is_void_v<R>)
                operation();
            else
                state.result.emplace(operation());
        } catch (...) {
            error = std::current_exception();
        }
    }
    state.finish(std::move(error));
}

} // namespace detail

// Whether the task the calling thread is running has been cancelled (false outside any task).
bool isCurrentTaskCancelled() noexcept;

// A unit of asynchronous work with a result. Starting a task runs its operation on a queue (a
// global queue unless one is given; the main queue makes a main-actor task) with the task-local
// values of the code that started it, so an override bound around the start is seen inside, and
// by the tasks it starts in turn. A detached task starts with no task-local values bound, as a
// plain queue block does. Cancellation is cooperative: the operation runs all the same and may
// look at `isCurrentTaskCancelled()`. Copies of a Task refer to the same work.
template<class R = void> class Task {
public:
    template<class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, Task>)
        && std::invocable<std::decay_t<F>&> explicit Task(
            F&& operation, const std::shared_ptr<Queue>& queue = Queue::global())
        : Task(std::forward<F>(operation), queue, detail::currentTaskLocalBindings())
    { }

    template<class F>
    requires std::invocable < std::decay_t<F>
    & > static Task detached(F&& operation, const std::shared_ptr<Queue>& queue = Queue::global())
    {
        return Task(std::forward<F>(operation), queue, detail::TaskLocalBindings {});
    }

    // Waits for the operation and gives its result, or rethrows what it threw.
    R value() const
    {
        if (auto error = m_state->wait())
            std::rethrow_exception(error);
        if constexpr (!std::is_void_v<R>)
            return *m_state->result;
    }

    void cancel() const noexcept { m_state->cancel(); }
    bool isCancelled() const noexcept { return m_state->isCancelled(); }

private:
    template<class F>
    Task(F&& operation, const std::shared_ptr<Queue>& queue, detail::TaskLocalBindings bindings)
        : m_state(std::make_shared<detail::TaskState<R>>())
    {
        queue->async([state = m_state, bindings = std::move(bindings),
                         operation = std::decay_t<F>(std::forward<F>(operation))]() mutable {
            detail::runTask(*state, bindings, operation);
        });
    }

    std::shared_ptr<detail::TaskState<R>> m_state;
};

template<class F> Task(F&&) -> Task<std::invoke_result_t<std::decay_t<F>&>>;
template<class F> Task(F&&, const std::shared_ptr<Queue>&) -> Task<std::invoke_result_t<std::decay_t<F>&>>;

} // namespace Dispatch
