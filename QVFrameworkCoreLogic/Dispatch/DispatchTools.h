#pragma once

#include "Platform/Dispatch/Block.h"
#include "Platform/Dispatch/MainLoop.h"
#include "Platform/Dispatch/Queue.h"
#include "Platform/Foundation/Runtime/Object.h"
#include "QVFrameworkCoreLogic/Dispatch/QVCancelledFlag.h"

#include <memory>
#include <type_traits>

namespace QVFrameworkCoreLogic {

// Shortcuts for running work on the main queue or the default global queue, now or after a delay
// (seconds on the monotonic clock, from the moment of the call), optionally cancellable. Every
// operation is class-level; the run-time name "QVDispatchTools" makes objects without state.
class DispatchTools : public Foundation::Object {
public:
    static std::shared_ptr<DispatchTools> create();

    static void onMain(Dispatch::Block block);
    static void onMain(double delay, Dispatch::Block block);
    static void onBackground(Dispatch::Block block);
    static void onBackground(double delay, Dispatch::Block block);

    // The block runs after the delay unless the returned flag is cancelled before then.
    static std::shared_ptr<QVCancelledFlag> cancellableOnMain(double delay, Dispatch::Block block);
    static std::shared_ptr<QVCancelledFlag> cancellableOnBackground(double delay, Dispatch::Block block);

    // Runs `operation` on the main thread and returns its result; its error passes to the caller.
    // On the main thread it runs at once; elsewhere the caller waits while the main queue runs it, so
    // this must not be called from a thread the main thread is waiting for.
    template<class Operation> static std::invoke_result_t<Operation&> onMainSync(Operation&& operation);

private:
    DispatchTools() = default;
};

template<class Operation> std::invoke_result_t<Operation&> DispatchTools::onMainSync(Operation&& operation)
{
    if (Dispatch::MainLoop::isMainThread())
        return Dispatch::MainActor::assumeIsolated(operation);
    return Dispatch::Queue::main()->sync(
        [&]() -> std::invoke_result_t<Operation&> { return Dispatch::MainActor::assumeIsolated(operation); });
}

} // namespace QVFrameworkCoreLogic
