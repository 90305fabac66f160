#pragma once

#include "Platform/Dispatch/Clock.h"

namespace Testing {

// Freezes the dispatch clock for the life of the object. `advance` moves it forward, firing the
// delayed work that falls due in deadline order and running the main queue after each one, so a
// test sees exactly what a real run would see after that much time, without sleeping.
class FakeClock {
public:
    FakeClock();
    ~FakeClock();
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    void advance(Dispatch::Duration by);
    void advanceSeconds(double seconds);
    Dispatch::TimePoint now() const;
};

} // namespace Testing
