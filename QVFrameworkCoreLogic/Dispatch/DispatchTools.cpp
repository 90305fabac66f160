#include "QVFrameworkCoreLogic/Dispatch/DispatchTools.h"

#include "Platform/Dispatch/Clock.h"
#include "Platform/Foundation/Runtime/RuntimeClass.h"

namespace QVFrameworkCoreLogic {

namespace {

const Foundation::RuntimeClassRegistration s_runtimeClass(
    "QVDispatchTools", [] { return DispatchTools::create(); });

const std::shared_ptr<Dispatch::Queue>& background()
{
    return Dispatch::Queue::global(Dispatch::QoS::default_);
}

std::shared_ptr<QVCancelledFlag> cancellable(
    const std::shared_ptr<Dispatch::Queue>& queue, double delay, Dispatch::Block block)
{
    auto flag = QVCancelledFlag::create();
    // The step holds the flag and the block until it has run.
    queue->asyncAfter(Dispatch::Clock::fromSeconds(delay), [flag, block = std::move(block)]() mutable {
        if (!flag->isCancelled())
            block();
    });
    return flag;
}

} // namespace

std::shared_ptr<DispatchTools> DispatchTools::create()
{
    return std::shared_ptr<DispatchTools>(new DispatchTools);
}

void DispatchTools::onMain(Dispatch::Block block)
{
    Dispatch::Queue::main()->async(std::move(block));
}

void DispatchTools::onMain(double delay, Dispatch::Block block)
{
    Dispatch::Queue::main()->asyncAfter(Dispatch::Clock::fromSeconds(delay), std::move(block));
}

void DispatchTools::onBackground(Dispatch::Block block)
{
    background()->async(std::move(block));
}

void DispatchTools::onBackground(double delay, Dispatch::Block block)
{
    background()->asyncAfter(Dispatch::Clock::fromSeconds(delay), std::move(block));
}

std::shared_ptr<QVCancelledFlag> DispatchTools::cancellableOnMain(double delay, Dispatch::Block block)
{
    return cancellable(Dispatch::Queue::main(), delay, std::move(block));
}

std::shared_ptr<QVCancelledFlag> DispatchTools::cancellableOnBackground(double delay, Dispatch::Block block)
{
    return cancellable(background(), delay, std::move(block));
}

} // namespace QVFrameworkCoreLogic
