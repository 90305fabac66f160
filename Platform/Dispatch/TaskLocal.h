#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>

namespace Dispatch {

namespace detail {

// One binding of a task-local value. Bindings form an immutable list, innermost first, so a task
// can take its starter's whole set by copying one pointer and keep it however long it runs.
struct TaskLocalBinding {
    const void* key;
    std::shared_ptr<const void> value;
    std::shared_ptr<const TaskLocalBinding> next;
};
using TaskLocalBindings = std::shared_ptr<const TaskLocalBinding>;

// The bindings in force on the calling thread.
TaskLocalBindings currentTaskLocalBindings() noexcept;
// Installs `bindings` on the calling thread and gives the ones it replaces.
TaskLocalBindings exchangeTaskLocalBindings(TaskLocalBindings bindings) noexcept;
// The innermost value bound under `key` on the calling thread, or null.
const void* findTaskLocal(const void* key) noexcept;

// Installs a set of bindings for a scope and puts the former set back when the scope ends.
class TaskLocalScope {
public:
    explicit TaskLocalScope(TaskLocalBindings bindings) noexcept
        : m_previous(exchangeTaskLocalBindings(std::move(bindings)))
    { }
    ~TaskLocalScope() { exchangeTaskLocalBindings(std::move(m_previous)); }
    TaskLocalScope(const TaskLocalScope&) = delete;
    TaskLocalScope& operator=(const TaskLocalScope&) = delete;

private:
    TaskLocalBindings m_previous;
};

} // namespace detail

// A value bound for the duration of an operation: code running as part of that operation on the
// calling thread, and every task it starts (Dispatch::Task), reads the bound value; other threads
// and plain queue blocks read their own binding, or the default value when none is bound.
// Values are copied out on read, so T is normally a value or a shared pointer.
template<class T> class TaskLocal {
public:
    // `makeDefaultValue` runs once, on the first read that finds no binding.
    explicit TaskLocal(std::function<T()> makeDefaultValue)
        : m_makeDefaultValue(std::move(makeDefaultValue))
    { }
    TaskLocal(const TaskLocal&) = delete;
    TaskLocal& operator=(const TaskLocal&) = delete;

    T get() const
    {
        if (auto* bound = detail::findTaskLocal(this))
            return *static_cast<const T*>(bound);
        std::call_once(m_defaultOnce, [this] { m_defaultValue.emplace(m_makeDefaultValue()); });
        return *m_defaultValue;
    }

    // Binds `value` while `operation` runs, then restores the former binding, also when the
    // operation throws. Gives the operation's result.
    template<class F> std::invoke_result_t<F&> withValue(T value, F&& operation) const
    {
        auto binding = std::make_shared<const detail::TaskLocalBinding>(detail::TaskLocalBinding {
            this, std::make_shared<const T>(std::move(value)), detail::currentTaskLocalBindings() });
        detail::TaskLocalScope scope(std::move(binding));
        return operation();
    }

private:
    std::function<T()> m_makeDefaultValue;
    mutable std::once_flag m_defaultOnce;
    mutable std::optional<T> m_defaultValue;
};

} // namespace Dispatch
