// Cost of handing work to the queues that every module uses.
#include "Platform/Dispatch/Queue.h"

#include <benchmark/benchmark.h>

// Times handing small blocks to a queue from one thread: blocking calls on a serial queue,
// asynchronous batches on one, and blocking barrier calls on a concurrent one.
static void BM_SerialSync(benchmark::State& state)
{
    auto queue = Dispatch::Queue::create("bench.serial");
    int value = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(queue->sync([&] { return ++value; }));
}
BENCHMARK(BM_SerialSync);

static void BM_SerialAsyncThenDrain(benchmark::State& state)
{
    auto queue = Dispatch::Queue::create("bench.serial");
    int value = 0;
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i)
            queue->async([&] { ++value; });
        // Blocks run in order, so this empty one returns after the 100 before it; without it, they
        // could still use value after it is gone.
        queue->sync([] {});
    }
    // Counts blocks, not batches: 10 iterations give 1000 items, so the factor must match the
    // inner loop's bound.
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_SerialAsyncThenDrain);

static void BM_ConcurrentBarrierWrite(benchmark::State& state)
{
    auto queue = Dispatch::Queue::create("bench.concurrent", Dispatch::Queue::Attributes::concurrent);
    int value = 0;
    // No other block is queued, so this measures a barrier that has nothing to wait for.
    for (auto _ : state)
        queue->sync([&] { ++value; }, Dispatch::WorkItemFlags::barrier);
}
BENCHMARK(BM_ConcurrentBarrierWrite);

BENCHMARK_MAIN();
