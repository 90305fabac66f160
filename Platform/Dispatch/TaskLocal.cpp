#include "Platform/Dispatch/TaskLocal.h"

namespace Dispatch::detail {

namespace {
thread_local TaskLocalBindings t_bindings;
}

TaskLocalBindings currentTaskLocalBindings() noexcept
{
    return t_bindings;
}

TaskLocalBindings exchangeTaskLocalBindings(TaskLocalBindings bindings) noexcept
{
    return std::exchange(t_bindings, std::move(bindings));
}

const void* findTaskLocal(const void* key) noexcept
{
    // The list is immutable and kept alive by this thread's binding for the walk.
    for (const TaskLocalBinding* binding = t_bindings.get(); binding; binding = binding->next.get()) {
        if (binding->key == key)
            return binding->value.get();
    }
    return nullptr;
}

} // namespace Dispatch::detail
