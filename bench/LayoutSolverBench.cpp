// The layout solver on a tree of 200 views, each pinned to its parent on all four edges with
// paddings (796 constraints, plus 4 that fix the root: 800 on 800 variables), as a layout pass
// hands it over: solved from scratch, and re-solved after one constant changes (a leaf's padding,
// which moves one view, or the root's width, which moves every view). The second argument adds a
// priority-250 width wish to every view, which the pins overrule, so that the objective has work.
#include "Platform/UIKit/Layout/Solver.h"

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace {

using namespace UIKit::Layout;

constexpr int viewCount = 200;

struct Tree {
    struct View {
        Variable left, top, width, height;
    };
    std::vector<View> views;
    std::vector<Constraint> constraints;

    explicit Tree(bool wishes)
    {
        for (int i = 0; i < viewCount; ++i) {
            std::string name = "view" + std::to_string(i);
            views.push_back({ Variable(name + ".left"), Variable(name + ".top"), Variable(name + ".width"),
                Variable(name + ".height") });
        }
        const View& root = views[0];
        constraints.emplace_back(root.left, Relation::equal, 0);
        constraints.emplace_back(root.top, Relation::equal, 0);
        constraints.emplace_back(root.width, Relation::equal, 2000);
        constraints.emplace_back(root.height, Relation::equal, 4000);
        for (int i = 1; i < viewCount; ++i) {
            const View& view = views[i];
            const View& parent = views[(i - 1) / 3];
            double padding = 1 + i % 4;
            constraints.emplace_back(view.top, Relation::equal, parent.top + padding);
            constraints.emplace_back(view.left, Relation::equal, parent.left + padding);
            constraints.emplace_back(
                view.top + view.height, Relation::equal, parent.top + parent.height - padding);
            constraints.emplace_back(
                view.left + view.width, Relation::equal, parent.left + parent.width - padding);
            if (wishes)
                constraints.emplace_back(view.width, Relation::equal, 300, 250);
        }
    }

    // A constraint handle belongs to one solver at a time: each run makes its own.
    std::vector<Constraint> fresh() const
    {
        std::vector<Constraint> copies;
        copies.reserve(constraints.size());
        for (const Constraint& constraint : constraints) {
            copies.emplace_back(Expression(constraint.terms()), constraint.relation(), constraint.constant(),
                constraint.priority());
        }
        return copies;
    }
};

void addAll(Solver& solver, const std::vector<Constraint>& constraints, benchmark::State& state)
{
    for (const Constraint& constraint : constraints) {
        if (solver.addConstraint(constraint) != Status::ok)
            state.SkipWithError("a constraint was refused");
    }
}

void BM_SolveFromScratch(benchmark::State& state)
{
    Tree tree(state.range(0) != 0);
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<Constraint> constraints = tree.fresh();
        state.ResumeTiming();
        Solver solver;
        addAll(solver, constraints, state);
        benchmark::DoNotOptimize(solver.value(tree.views.back().width));
        state.PauseTiming();
        solver.removeAll();
        constraints.clear();
        state.ResumeTiming();
    }
    state.counters["constraints"] = static_cast<double>(tree.constraints.size());
}
BENCHMARK(BM_SolveFromScratch)->ArgName("wishes")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// range(0): 0 changes a leaf's leading padding, 1 the root's width. range(1): wishes.
void BM_ResolveAfterOneConstant(benchmark::State& state)
{
    Tree tree(state.range(1) != 0);
    Solver solver;
    addAll(solver, tree.constraints, state);
    const Constraint& changed = state.range(0) == 0
        ? tree.constraints[tree.constraints.size() - (state.range(1) ? 2 : 1)]
        : tree.constraints[2];
    double base = changed.constant();
    int flip = 0;
    for (auto _ : state) {
        flip ^= 1;
        if (solver.setConstant(changed, base + flip) != Status::ok)
            state.SkipWithError("the new constant was refused");
        benchmark::DoNotOptimize(solver.value(tree.views.back().width));
    }
}
BENCHMARK(BM_ResolveAfterOneConstant)
    ->ArgNames({ "root", "wishes" })
    ->ArgsProduct({ { 0, 1 }, { 0, 1 } })
    ->Unit(benchmark::kMicrosecond);

// What a layout pass adds on top: reading the 800 solved values into frames.
void BM_ReadAllValues(benchmark::State& state)
{
    Tree tree(false);
    Solver solver;
    addAll(solver, tree.constraints, state);
    for (auto _ : state) {
        double sum = 0;
        for (const Tree::View& view : tree.views)
            sum += solver.value(view.left) + solver.value(view.top) + solver.value(view.width)
                + solver.value(view.height);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ReadAllValues)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
