/*
 * Races an operation's reported outcome against a work item on the main queue. `executeOperation`
 * stores a promise and schedules the item; `success` and `failure` lead to `complete`, the item to
 * `timeOut`. Whichever first sets the completed flag under the mutex takes the stored promise, and
 * settles it after the lock is released.
 */
#include "QVFrameworkCoreLogic/Timers/ProcessCountdownTimer.h"

#include "Platform/Dispatch/Clock.h"
#include "Platform/Dispatch/Queue.h"

#include <cmath>
#include <limits>

namespace QVFrameworkCoreLogic {

const char* ProcessCountdownTimerError::what() const noexcept
{
    return m_case == timedOut ? "timedOut" : "operationFailed";
}

namespace {

// When a time-out of `seconds` falls due, or none when it never does.
std::optional<Dispatch::TimePoint> deadlineAfter(double seconds)
{
    if (std::isnan(seconds) || seconds < 0)
        seconds = 0;
    double nanoseconds = seconds * 1e9;
    Dispatch::TimePoint now = Dispatch::Clock::now();
    double room = static_cast<double>(
        std::numeric_limits<Dispatch::Clock::rep>::max() - now.time_since_epoch().count());
    // Infinite seconds stay infinite here and fail the comparison, so they end as no deadline
    // before the cast below could overflow.
    if (!(nanoseconds < room))
        return std::nullopt;
    return now + Dispatch::Duration(static_cast<Dispatch::Clock::rep>(nanoseconds));
}

std::exception_ptr errorPointer(ProcessCountdownTimerError error)
{
    return std::make_exception_ptr(error);
}

} // namespace

std::shared_ptr<ProcessCountdownTimer> ProcessCountdownTimer::create()
{
    return std::shared_ptr<ProcessCountdownTimer>(new ProcessCountdownTimer());
}

ProcessCountdownTimer::~ProcessCountdownTimer()
{
    // No lock is needed: the last owner is gone, so the item's weak pointer can no longer reach
    // this object.
    if (m_task)
        m_task->cancel();
    // A caller still waiting would otherwise get a broken promise instead of the timer's own error.
    if (m_continuation)
        m_continuation->set_exception(errorPointer(ProcessCountdownTimerError::operationFailed));
}

std::future<void> ProcessCountdownTimer::executeOperation(
    Operation operation, double timeout, std::function<void()> timedOut)
{
    std::promise<void> continuation;
    // Fetched first, because the promise is moved into the member below and is left without a
    // state.
    std::future<void> outcome = continuation.get_future();
    {
        std::lock_guard lock(m_mutex);
        // An outcome reported before the first run also uses up the timer.
        if (m_hasRun || m_isCompleted) {
            continuation.set_exception(errorPointer(ProcessCountdownTimerError::operationFailed));
            return outcome;
        }
        m_hasRun = true;
        m_continuation = std::move(continuation);
        if (auto deadline = deadlineAfter(timeout)) {
            // A weak pointer, since the timer owns the item: a strong one would make the two keep
            // each other alive.
            std::weak_ptr<ProcessCountdownTimer> weakSelf = weak_from_this();
            m_task = Dispatch::WorkItem::create([weakSelf, timedOut = std::move(timedOut)] {
                if (auto self = weakSelf.lock())
                    self->timeOut(timedOut);
            });
            // With a time-out of 0 the item may start at once; `timeOut` then blocks on the mutex
            // until the item and the promise are both in place.
            Dispatch::Queue::main()->asyncAfter(*deadline, m_task);
        }
    }
    // Outside the lock: the operation may report its outcome right away.
    try {
        if (operation)
            operation();
    } catch (...) {
        // Goes through the common path, so a throw after a reported success changes nothing.
        failure(ProcessCountdownTimerError::operationFailed);
    }
    return outcome;
}

void ProcessCountdownTimer::success()
{
    complete(std::nullopt);
}

void ProcessCountdownTimer::failure(ProcessCountdownTimerError error)
{
    complete(error);
}

void ProcessCountdownTimer::complete(std::optional<ProcessCountdownTimerError> error)
{
    std::optional<std::promise<void>> continuation;
    {
        std::lock_guard lock(m_mutex);
        if (m_isCompleted)
            return;
        m_isCompleted = true;
        // An item that has already started is stopped by the completed flag instead.
        if (m_task)
            m_task->cancel();
        continuation.swap(m_continuation);
    }
    // Empty when the outcome was reported before any execution.
    if (!continuation)
        return;
    if (error)
        continuation->set_exception(errorPointer(*error));
    else
        continuation->set_value();
}

void ProcessCountdownTimer::timeOut(const std::function<void()>& timedOut)
{
    std::optional<std::promise<void>> continuation;
    {
        std::lock_guard lock(m_mutex);
        if (m_isCompleted)
            return;
        m_isCompleted = true;
        continuation.swap(m_continuation);
    }
    // Called before the promise is settled, so a caller woken by the future finds the callback
    // already finished.
    if (timedOut)
        timedOut();
    if (continuation)
        continuation->set_exception(errorPointer(ProcessCountdownTimerError::timedOut));
}

} // namespace QVFrameworkCoreLogic
