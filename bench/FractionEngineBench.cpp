// Solving long fraction equations: time and the memory the result (steps included) holds, by the
// number of terms. The steps share their lists, so the memory grows in proportion to the terms.
// The counters: "peak_bytes" (most heap bytes live during one solve) and "bytes_per_term".
#include "FractionAbacor/Engine/FractionEngine.h"
#include "FractionAbacor/Equation/FractionEquation.h"
#include "FractionAbacor/Model/FractionOperand.h"
#include "FractionAbacor/Model/FractionOperator.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <malloc.h>
#include <new>

namespace {

std::atomic<std::size_t> live { 0 };
std::atomic<std::size_t> peak { 0 };

} // namespace

// Heap accounting for this program: every allocation's usable size, live and at its peak. The
// replaced operators pair malloc with free themselves, which the compiler cannot see.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size)
{
    void* block = std::malloc(size == 0 ? 1 : size);
    if (!block)
        throw std::bad_alloc();
    std::size_t now = live.fetch_add(malloc_usable_size(block)) + malloc_usable_size(block);
    std::size_t seen = peak.load();
    while (now > seen && !peak.compare_exchange_weak(seen, now)) { }
    return block;
}
void operator delete(void* block) noexcept
{
    if (!block)
        return;
    live.fetch_sub(malloc_usable_size(block));
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept
{
    operator delete(block);
}

namespace {

using namespace Abacor;
using Foundation::DecimalNumber;

// "1/2 + 1/3 × 3/4 − 5/6 ÷ 7/8 + ..." with `terms` operands of small parts: every operation is
// exact and every step is recorded.
std::shared_ptr<FractionEquation> longEquation(int terms)
{
    const FractionOperatorInput operators[] = { FractionOperatorInput::add, FractionOperatorInput::multiply,
        FractionOperatorInput::subtract, FractionOperatorInput::divide };
    FractionEquation::Components components;
    for (int index = 0; index < terms; ++index) {
        if (index > 0)
            components.push_back(std::make_shared<FractionOperator>(operators[index % 4]));
        components.push_back(std::make_shared<FractionOperand>(
            std::nullopt, DecimalNumber(1 + index % 5), DecimalNumber(2 + index % 3), false));
    }
    return FractionEquation::create(std::move(components));
}

void solveLongEquation(benchmark::State& state)
{
    auto terms = static_cast<int>(state.range(0));
    auto equation = longEquation(terms);
    FractionEngine engine;
    std::size_t peakBytes = 0;
    for (auto _ : state) {
        std::size_t before = live.load();
        peak.store(before);
        FractionEngineResult result = engine.solve(*equation);
        benchmark::DoNotOptimize(result);
        peakBytes = peak.load() - before;
    }
    state.counters["peak_bytes"] = static_cast<double>(peakBytes);
    state.counters["bytes_per_term"] = static_cast<double>(peakBytes) / terms;
}
BENCHMARK(solveLongEquation)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(8000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
