/*
 * Switches the dispatch clock to fake time and back, telling the shared timers after each switch.
 */
#include "Platform/Testing/FakeClock.h"

#include "Platform/Dispatch/MainLoop.h"
#include "Platform/Dispatch/Timers.h"

namespace Testing {

FakeClock::FakeClock()
{
    Dispatch::Clock::enableFake();
    Dispatch::Timers::shared().clockChanged();
}

FakeClock::~FakeClock()
{
    Dispatch::Clock::disableFake();
    Dispatch::Timers::shared().clockChanged();
}

void FakeClock::advance(Dispatch::Duration by)
{
    // Blocks already waiting may set timers of their own, so they run before time moves.
    Dispatch::MainLoop::runUntilIdle();
    Dispatch::Timers::shared().advanceFakeClock(by, [] { Dispatch::MainLoop::runUntilIdle(); });
    Dispatch::MainLoop::runUntilIdle();
}

void FakeClock::advanceSeconds(double seconds)
{
    advance(Dispatch::Clock::fromSeconds(seconds));
}

Dispatch::TimePoint FakeClock::now() const
{
    return Dispatch::Clock::now();
}

} // namespace Testing
