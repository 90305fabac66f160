#pragma once

#include "QVFrameworkCoreLogic/Timers/ProcessCountdownTimerError.h"

#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>

namespace Dispatch {
class WorkItem;
}

namespace QVFrameworkCoreLogic {

// Runs an operation that finishes later (it reports its outcome through `success` or `failure`) and
// gives up after a time-out. The caller learns the outcome exactly once: success, the operation's
// failure, or the time-out. One timer serves one execution.
class ProcessCountdownTimer : public std::enable_shared_from_this<ProcessCountdownTimer> {
public:
    static std::shared_ptr<ProcessCountdownTimer> create();
    virtual ~ProcessCountdownTimer();
    ProcessCountdownTimer(const ProcessCountdownTimer&) = delete;
    ProcessCountdownTimer& operator=(const ProcessCountdownTimer&) = delete;

    using Operation = std::function<void()>;

    // Calls `operation` once, on this thread, and gives a future that completes when the outcome is
    // decided: normally on success, or throwing a ProcessCountdownTimerError: `operationFailed` when
    // the operation throws or reports failure, `timedOut` when `timeout` seconds pass first on the
    // dispatch clock (then `timedOut`, when given, is called first, on the main thread).
    // A negative or NaN time-out counts as 0; +infinity or one too large for the clock never times
    // out. A timer that has already run (or completed) fails at once with `operationFailed` and does
    // not call the operation.
    std::future<void> executeOperation(
        Operation operation, double timeout, std::function<void()> timedOut = {});

    // Declares the operation successful. From any thread; only the first outcome counts.
    void success();
    // Declares the operation failed with `error`. From any thread; only the first outcome counts.
    void failure(ProcessCountdownTimerError error);

protected:
    ProcessCountdownTimer() = default;

private:
    void timeOut(const std::function<void()>& timedOut);
    void complete(std::optional<ProcessCountdownTimerError> error);

    std::mutex m_mutex;
    std::shared_ptr<Dispatch::WorkItem> m_task;
    std::optional<std::promise<void>> m_continuation;
    bool m_isCompleted = false;
    bool m_hasRun = false;
};

} // namespace QVFrameworkCoreLogic
