// A chain of plain views, each the only subview of the one before, at three depths so that the
// growth shows (the last, 100,000, far deeper than a recursion could follow):
// - LayoutAfterLeafMark: the leaf is marked for layout, then the root lays out.
// - WindowLayout: a chain just built (every view marked) goes into a window, which lays out.
// - Render: the root's snapshot (qvImageWithView), the leaf's colour showing through.
// - HitTest: the root's hit test at a point every view holds, which finds the leaf.
// - BuildBottomUp: the chain built from the leaf up, each new view taking the chain so far.
// Each grows with the depth, not its square.
#include "Platform/UIKit/Views/View.h"
#include "Platform/UIKit/Views/Window.h"
#include "QVFrameworkCoreUI/Images/ImageTools.h"
#include "bench/Smoke.h"

#include <benchmark/benchmark.h>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

using namespace UIKit;

struct DeepChain {
    std::shared_ptr<View> root;
    std::shared_ptr<View> leaf;
};

DeepChain topDownChain(std::size_t depth)
{
    DeepChain chain { View::create({ 0, 0, 20, 20 }), nullptr };
    chain.leaf = chain.root;
    for (std::size_t i = 1; i < depth; ++i) {
        auto child = View::create({ 0, 0, 20, 20 });
        chain.leaf->addSubview(child);
        chain.leaf = std::move(child);
    }
    chain.leaf->setBackgroundColor(Color::create(1, 0, 0, 1));
    return chain;
}

void deepSizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Arg(BenchSupport::fullOrSmoke(1'000, 10))
        ->Arg(BenchSupport::fullOrSmoke(10'000, 100))
        ->Arg(BenchSupport::fullOrSmoke(100'000, 1'000))
        ->Unit(benchmark::kMillisecond);
}

void setDepth(benchmark::State& state)
{
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * state.range(0)));
}

void BM_DeepLayoutAfterLeafMark(benchmark::State& state)
{
    auto chain = topDownChain(static_cast<std::size_t>(state.range(0)));
    chain.root->layoutIfNeeded();
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop's variable
        chain.leaf->setNeedsLayout();
        chain.root->layoutIfNeeded();
    }
    setDepth(state);
}
BENCHMARK(BM_DeepLayoutAfterLeafMark)->Apply(deepSizes);

void BM_DeepWindowLayout(benchmark::State& state)
{
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop's variable
        state.PauseTiming();
        auto chain = topDownChain(static_cast<std::size_t>(state.range(0)));
        auto window = Window::create({ 0, 0, 20, 20 });
        state.ResumeTiming();
        window->addSubview(chain.root);
        window->layoutIfNeeded();
        state.PauseTiming();
        chain = {};
        window.reset();
        state.ResumeTiming();
    }
    setDepth(state);
}
BENCHMARK(BM_DeepWindowLayout)->Apply(deepSizes);

void BM_DeepRender(benchmark::State& state)
{
    auto chain = topDownChain(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop's variable
        benchmark::DoNotOptimize(QVFrameworkCoreUI::qvImageWithView(*chain.root));
    setDepth(state);
}
BENCHMARK(BM_DeepRender)->Apply(deepSizes);

void BM_DeepHitTest(benchmark::State& state)
{
    auto chain = topDownChain(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop's variable
        auto hit = chain.root->hitTest({ 10, 10 });
        if (hit != chain.leaf)
            state.SkipWithError("the hit test missed the leaf");
        benchmark::DoNotOptimize(hit);
    }
    setDepth(state);
}
BENCHMARK(BM_DeepHitTest)->Apply(deepSizes);

void BM_DeepBuildBottomUp(benchmark::State& state)
{
    auto depth = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop's variable
        auto top = View::create({ 0, 0, 20, 20 });
        for (std::size_t i = 1; i < depth; ++i) {
            auto parent = View::create({ 0, 0, 20, 20 });
            parent->addSubview(top);
            top = std::move(parent);
        }
        state.PauseTiming();
        top.reset();
        state.ResumeTiming();
    }
    setDepth(state);
}
BENCHMARK(BM_DeepBuildBottomUp)->Apply(deepSizes);

} // namespace

BENCHMARK_MAIN();
