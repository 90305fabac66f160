// The constraint layout pass on real views: a tree of 200 views (each parent has three children),
// each pinned to its parent on all four edges with paddings through anchors. Laid out from scratch
// (views made, constraints activated, one layout pass), and laid out again after one constant
// changes (a leaf's padding: one view moves) or after the root is resized (every view moves).
#include "Platform/UIKit/ConstraintLayoutEngine.h"
#include "Platform/UIKit/View.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace {

using namespace UIKit;

constexpr int viewCount = 200;

struct Tree {
    std::vector<std::shared_ptr<View>> views;
    LayoutConstraintList constraints;

    Tree()
    {
        views.push_back(View::create({ 0, 0, 2000, 4000 }));
        for (int i = 1; i < viewCount; ++i) {
            auto view = View::create();
            view->setTranslatesAutoresizingMaskIntoConstraints(false);
            const auto& parent = views[(i - 1) / 3];
            parent->addSubview(view);
            double padding = 1 + i % 4;
            LayoutConstraintList pins { view->topAnchor()->constraintEqualTo(*parent->topAnchor(), padding),
                view->leadingAnchor()->constraintEqualTo(*parent->leadingAnchor(), padding),
                view->bottomAnchor()->constraintEqualTo(*parent->bottomAnchor(), -padding),
                view->trailingAnchor()->constraintEqualTo(*parent->trailingAnchor(), -padding) };
            LayoutConstraint::activate(pins);
            constraints.insert(constraints.end(), pins.begin(), pins.end());
            views.push_back(std::move(view));
        }
        views[0]->layoutIfNeeded();
    }
};

void BM_LayoutFromScratch(benchmark::State& state)
{
    for (auto _ : state) {
        Tree tree;
        benchmark::DoNotOptimize(tree.views.back()->frame());
        state.PauseTiming();
        tree.constraints.clear();
        tree.views.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LayoutFromScratch)->Unit(benchmark::kMicrosecond);

// range(0): 0 a leaf's trailing padding, 1 the root's width.
void BM_LayoutAfterOneChange(benchmark::State& state)
{
    Tree tree;
    const auto& leaf = tree.constraints.back();
    double base = leaf->constant();
    int flip = 0;
    for (auto _ : state) {
        flip ^= 1;
        if (state.range(0) == 0)
            leaf->setConstant(base - flip);
        else
            tree.views[0]->setFrame({ 0, 0, 2000.0 + flip, 4000 });
        tree.views[0]->layoutIfNeeded();
        benchmark::DoNotOptimize(tree.views.back()->frame());
    }
    if (ConstraintLayoutEngine::shared()->itemCount() != viewCount)
        state.SkipWithError("the layout does not hold the tree");
}
BENCHMARK(BM_LayoutAfterOneChange)->ArgName("root")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
