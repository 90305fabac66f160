/*
 * Tracks the task each thread is running and lets callers wait for a task's end, with the error
 * and done flag passed under one mutex.
 */
#include "Platform/Dispatch/Task.h"

#include "Platform/Dispatch/MainLoop.h"

#include <chrono>

namespace Dispatch {

namespace {
thread_local const detail::TaskStateBase* t_currentTask = nullptr;
}

bool isCurrentTaskCancelled() noexcept
{
    return t_currentTask && t_currentTask->isCancelled();
}

namespace detail {

CurrentTaskScope::CurrentTaskScope(const TaskStateBase* state) noexcept
    : m_previous(std::exchange(t_currentTask, state))
{ }

CurrentTaskScope::~CurrentTaskScope()
{
    t_currentTask = m_previous;
}

std::exception_ptr TaskStateBase::wait() const
{
    if (MainLoop::isMainThread()) {
        // Locks only for the check, so m_mutex is free while runUntil runs blocks; a task on the
        // main queue needs it in finish.
        auto done = [this] {
            std::lock_guard lock(m_mutex);
            return m_done;
        };
        while (!MainLoop::runUntil(done, std::chrono::hours(1))) { }
    }
    std::unique_lock lock(m_mutex);
    m_finished.wait(lock, [this] { return m_done; });
    return m_error;
}

void TaskStateBase::finish(std::exception_ptr error)
{
    std::lock_guard lock(m_mutex);
    m_error = std::move(error);
    m_done = true;
    m_finished.notify_all();
}

} // namespace detail

} // namespace Dispatch
