#pragma once

// The suite's brief run of every benchmark: the ctest label bench-smoke runs each program once with
// ORVANE_BENCH_SMOKE=1 in the environment, and the benchmarks with large fixed sizes or counts take
// their least then, so that the run only shows that each still works. Nothing of it is timed.

#include <cstdlib>

namespace BenchSupport {

inline bool isSmokeRun()
{
    static const bool smoke = std::getenv("ORVANE_BENCH_SMOKE") != nullptr;
    return smoke;
}

// `full` in a real run, `smoke` in the suite's brief one.
template<class Value> Value fullOrSmoke(Value full, Value smoke)
{
    return isSmokeRun() ? smoke : full;
}

} // namespace BenchSupport
