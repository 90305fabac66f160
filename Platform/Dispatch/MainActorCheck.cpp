#include "Platform/Dispatch/MainActorCheck.h"

#include "Platform/Dispatch/MainLoop.h"

#include <cstdio>
#include <memory>
#include <mutex>
#include <utility>

namespace Dispatch::MainActor {

namespace {

void writeToStandardError(const UnexpectedExecutorReport& report)
{
    std::fprintf(stderr, "warning: %s:%lld ran off the main thread; expected the %s executor\n",
        report.file.c_str(), static_cast<long long>(report.line), report.executor.c_str());
}

struct HandlerSlot {
    std::mutex mutex;
    std::shared_ptr<const UnexpectedExecutorHandler> handler;
};

HandlerSlot& handlerSlot()
{
    static HandlerSlot slot;
    return slot;
}

} // namespace

bool checkIsolated(std::string_view file, std::int64_t line)
{
    if (MainLoop::isMainThread())
        return true;
    std::shared_ptr<const UnexpectedExecutorHandler> handler;
    {
        auto& slot = handlerSlot();
        std::lock_guard lock(slot.mutex);
        handler = slot.handler;
    }
    UnexpectedExecutorReport report { std::string(file), line, executorName };
    if (handler)
        (*handler)(report);
    else
        writeToStandardError(report);
    return false;
}

UnexpectedExecutorHandler setUnexpectedExecutorHandler(UnexpectedExecutorHandler handler)
{
    auto replacement
        = handler ? std::make_shared<const UnexpectedExecutorHandler>(std::move(handler)) : nullptr;
    auto& slot = handlerSlot();
    std::lock_guard lock(slot.mutex);
    auto previous = std::exchange(slot.handler, std::move(replacement));
    return previous ? *previous : UnexpectedExecutorHandler();
}

} // namespace Dispatch::MainActor
