// The constraint layout pass on real views.
//
// A tree of 200 views (each parent has three children), each pinned to its parent on all four edges
// with paddings through anchors: laid out from scratch (views made, constraints activated, one layout
// pass), and laid out again after one constant changes (a leaf's padding: one view moves) or after
// the root is resized (every view moves).
//
// Shapes at 1,000, 3,000 and 5,000 views, each timing one step of the layout's life; the layout
// module's README says how each should grow:
// - FramePlacedContainers: containers placed by their frames, each holding one child pinned on its
//   four edges; every container is resized, then one layout pass.
// - PassAfterOneMove: flat views pinned to the root; one view's constant changes, then one pass.
// - DeactivateFlatViews: the constraints of every flat view deactivated, a view at a time.
// - IntrinsicSizeChanges: flat views with an intrinsic size; every size changes, then one pass.
// - RemoveFlatViews: every pinned flat view taken out of the root and destroyed.
// - Chain: siblings each placed after the one before; the first one's width changes, so every view
//   moves.
// - NestedTree: views each inside the one before, pinned to its edges; the root is resized, so
//   every view moves.
// - LayoutLoop (range: depth): a view at that depth marks itself and its superview for layout every
//   time it is laid out; one layoutIfNeeded (counters: the view's layouts and the loop reports).
#include "Platform/QuartzCore/Layer.h"
#include "Platform/Swift/Diagnostics.h"
#include "Platform/UIKit/Layout/ConstraintLayoutEngine.h"
#include "Platform/UIKit/Views/View.h"
#include "bench/Smoke.h"

#include <benchmark/benchmark.h>
#include <functional>
#include <memory>
#include <typeinfo>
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
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop's variable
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
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop's variable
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

// ---- shapes by size

// The suite's brief run takes one small size: the chains' and nested trees' set-up alone runs past a
// minute at 3,000 and 5,000.
void sizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgName("views")->Unit(benchmark::kMillisecond);
    if (BenchSupport::isSmokeRun()) {
        benchmark->Arg(100);
        return;
    }
    benchmark->Arg(1000)->Arg(3000)->Arg(5000);
}

LayoutConstraintList pin(View& view, View& to, double inset)
{
    LayoutConstraintList pins { view.topAnchor()->constraintEqualTo(*to.topAnchor(), inset),
        view.leadingAnchor()->constraintEqualTo(*to.leadingAnchor(), inset),
        view.bottomAnchor()->constraintEqualTo(*to.bottomAnchor(), -inset),
        view.trailingAnchor()->constraintEqualTo(*to.trailingAnchor(), -inset) };
    LayoutConstraint::activate(pins);
    return pins;
}

std::shared_ptr<View> placedView(View& parent)
{
    auto view = View::create();
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    parent.addSubview(view);
    return view;
}

// Flat views under one root, each at its own place with its own size.
struct Flat {
    std::shared_ptr<View> root = View::create({ 0, 0, 2000, 2000 });
    std::vector<std::shared_ptr<View>> views;
    std::vector<LayoutConstraintList> constraints;

    explicit Flat(int count, const std::function<std::shared_ptr<View>()>& make = {})
    {
        for (int i = 0; i < count; ++i) {
            auto view = make ? make() : View::create();
            view->setTranslatesAutoresizingMaskIntoConstraints(false);
            root->addSubview(view);
            double at = i % 1000;
            LayoutConstraintList list { view->topAnchor()->constraintEqualTo(*root->topAnchor(), at),
                view->leadingAnchor()->constraintEqualTo(*root->leadingAnchor(), at) };
            if (!make) {
                list.push_back(view->widthAnchor()->constraintEqualToConstant(10 + i % 7));
                list.push_back(view->heightAnchor()->constraintEqualToConstant(10 + i % 5));
            }
            LayoutConstraint::activate(list);
            constraints.push_back(std::move(list));
            views.push_back(std::move(view));
        }
        root->layoutIfNeeded();
    }
};

void BM_FramePlacedContainers(benchmark::State& state)
{
    auto root = View::create({ 0, 0, 2000, 2000 });
    std::vector<std::shared_ptr<View>> containers, children;
    std::vector<LayoutConstraintList> constraints;
    for (int i = 0; i < state.range(0); ++i) {
        int row = i / 100;
        auto container = View::create({ double(i % 100) * 20, double(row) * 20, 20, 20 });
        root->addSubview(container);
        auto child = placedView(*container);
        constraints.push_back(pin(*child, *container, 2));
        containers.push_back(std::move(container));
        children.push_back(std::move(child));
    }
    root->layoutIfNeeded();
    int flip = 0;
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop's variable
        flip ^= 1;
        for (const auto& container : containers)
            container->setBounds({ 0, 0, 20.0 + flip, 20 });
        root->layoutIfNeeded();
        benchmark::DoNotOptimize(children.back()->frame());
    }
    if (children.back()->frame().size.width != 16 + flip)
        state.SkipWithError("the children do not follow their containers");
}
BENCHMARK(BM_FramePlacedContainers)->Apply(sizes);

void BM_PassAfterOneMove(benchmark::State& state)
{
    Flat flat(static_cast<int>(state.range(0)));
    auto& moved = flat.constraints[flat.constraints.size() / 2][0];
    double base = moved->constant();
    int flip = 0;
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop's variable
        flip ^= 1;
        moved->setConstant(base + flip);
        flat.root->layoutIfNeeded();
        benchmark::DoNotOptimize(flat.views.back()->frame());
    }
    if (flat.views[flat.views.size() / 2]->frame().origin.y != base + flip)
        state.SkipWithError("the view did not move");
}
BENCHMARK(BM_PassAfterOneMove)->Apply(sizes)->Unit(benchmark::kMicrosecond);

void BM_DeactivateFlatViews(benchmark::State& state)
{
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop's variable
        state.PauseTiming();
        auto flat = std::make_unique<Flat>(static_cast<int>(state.range(0)));
        state.ResumeTiming();
        for (const auto& list : flat->constraints)
            LayoutConstraint::deactivate(list);
        state.PauseTiming();
        if (ConstraintLayoutEngine::shared()->itemCount() != 0)
            state.SkipWithError("the layout kept items");
        flat.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DeactivateFlatViews)->Apply(sizes);

class SizedView final : public View {
public:
    SizedView()
        : View(CoreGraphics::Rect {})
    { }
    CoreGraphics::Size intrinsicContentSize() const override { return size; }
    CoreGraphics::Size size { 10, 10 };
};

void BM_IntrinsicSizeChanges(benchmark::State& state)
{
    std::vector<SizedView*> sized;
    Flat flat(static_cast<int>(state.range(0)), [&] {
        auto view = std::make_shared<SizedView>();
        sized.push_back(view.get());
        return view;
    });
    int flip = 0;
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop's variable
        flip ^= 1;
        for (auto* view : sized) {
            view->size = { 10.0 + flip, 10 };
            view->invalidateIntrinsicContentSize();
        }
        flat.root->layoutIfNeeded();
        benchmark::DoNotOptimize(flat.views.back()->frame());
    }
    if (flat.views.back()->frame().size.width != 10 + flip)
        state.SkipWithError("the views do not take their sizes");
}
BENCHMARK(BM_IntrinsicSizeChanges)->Apply(sizes);

void BM_RemoveFlatViews(benchmark::State& state)
{
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop's variable
        state.PauseTiming();
        auto flat = std::make_unique<Flat>(static_cast<int>(state.range(0)));
        flat->constraints.clear();
        state.ResumeTiming();
        for (const auto& view : flat->views)
            view->removeFromSuperview();
        flat->views.clear();
        state.PauseTiming();
        if (ConstraintLayoutEngine::shared()->itemCount() != 0)
            state.SkipWithError("the layout kept items");
        flat.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RemoveFlatViews)->Apply(sizes);

void BM_Chain(benchmark::State& state)
{
    auto root = View::create({ 0, 0, 2000, 2000 });
    std::vector<std::shared_ptr<View>> views;
    LayoutConstraintList constraints;
    for (int i = 0; i < state.range(0); ++i) {
        auto view = placedView(*root);
        const View& before = views.empty() ? *root : *views.back();
        LayoutConstraintList list { view->topAnchor()->constraintEqualTo(*root->topAnchor()),
            view->heightAnchor()->constraintEqualToConstant(10),
            view->widthAnchor()->constraintEqualToConstant(2),
            views.empty() ? view->leadingAnchor()->constraintEqualTo(*root->leadingAnchor())
                          : view->leadingAnchor()->constraintEqualTo(*before.trailingAnchor()) };
        LayoutConstraint::activate(list);
        constraints.insert(constraints.end(), list.begin(), list.end());
        views.push_back(std::move(view));
    }
    root->layoutIfNeeded();
    const auto& firstWidth = constraints[2];
    int flip = 0;
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop's variable
        flip ^= 1;
        firstWidth->setConstant(2 + flip);
        root->layoutIfNeeded();
        benchmark::DoNotOptimize(views.back()->frame());
    }
    if (views.back()->frame().origin.x != 2.0 * double(views.size() - 1) + flip)
        state.SkipWithError("the chain did not move");
}
BENCHMARK(BM_Chain)->Apply(sizes);

void BM_NestedTree(benchmark::State& state)
{
    auto root = View::create({ 0, 0, 20000, 20000 });
    std::vector<std::shared_ptr<View>> views;
    std::vector<LayoutConstraintList> constraints;
    for (int i = 0; i < state.range(0); ++i) {
        View& parent = views.empty() ? *root : *views.back();
        auto view = placedView(parent);
        constraints.push_back(pin(*view, parent, 1));
        views.push_back(std::move(view));
    }
    root->layoutIfNeeded();
    int flip = 0;
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop's variable
        flip ^= 1;
        root->setFrame({ 0, 0, 20000.0 + flip, 20000 });
        root->layoutIfNeeded();
        benchmark::DoNotOptimize(views.back()->frame());
    }
    if (views.back()->frame().size.width != 20000 - 2 * double(views.size()) + flip)
        state.SkipWithError("the tree did not follow the root");
}
BENCHMARK(BM_NestedTree)->Apply(sizes);

// Marks itself and its superview for layout every time it is laid out.
class RestlessView final : public View {
public:
    RestlessView()
        : View(CoreGraphics::Rect {})
    { }
    void layoutSubviews() override
    {
        ++layouts;
        setNeedsLayout();
        if (auto parent = superview())
            parent->setNeedsLayout();
    }
    long layouts = 0;
};

void BM_LayoutLoop(benchmark::State& state)
{
    auto root = View::create({ 0, 0, 100, 100 });
    View* parent = root.get();
    for (int i = 1; i < state.range(0); ++i) {
        auto view = View::create({ 0, 0, 100, 100 });
        parent->addSubview(view);
        parent = view.get();
    }
    auto restless = std::make_shared<RestlessView>();
    parent->addSubview(restless);
    long reports = 0;
    auto counting = Swift::addDiagnosticsHandler([&](const Swift::Diagnostic& diagnostic) {
        if (diagnostic.detail.type() != typeid(QuartzCore::LayoutLoopReport))
            return false;
        ++reports;
        return true;
    });
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop's variable
        restless->setNeedsLayout();
        root->layoutIfNeeded();
    }
    Swift::removeDiagnosticsHandler(counting);
    state.counters["layouts"]
        = benchmark::Counter(double(restless->layouts), benchmark::Counter::kAvgIterations);
    state.counters["reports"] = benchmark::Counter(double(reports), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LayoutLoop)
    ->ArgName("depth")
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Arg(10)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
