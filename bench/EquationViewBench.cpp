// What an equation view adds to a key press: a host redraws it after every key with reloadData()
// and a layout pass. Each view benchmark runs for the one-line view and, with the prefix
// "Vertical", for the vertical view (the same frame, so its long equations wrap into many rows). Equations of
// about 10, 100 and 1000 items: operands 1 to 99 joined by + - x / in turn (so the cells' texts differ, as a
// user's do); each iteration presses a few keys that leave the equation as it was (two or four key presses
// per iteration, see the key lists below). "KeyPressAlone" is the engine's share, "KeyPressAndView" adds the
// reload and the layout pass after each key; their difference is the view's update per key.
// "KeptViewAfterLongEquation" does the same in a view that showed an equation of 2000 items before (a host
// keeps one view across equations, so the cells the long one left in the pool are handed out first); it
// should cost no more than "KeyPressAndView", the view made anew for the equation. "Chain" types a chain of
// operands from an empty equation, a redraw after every key: "perKey" over the whole chain,
// "firstTenthPerKey" and "lastTenthPerKey" over the keys of its first and last tenth of operands (the growth
// along it). "FreshView" builds a new view of the same equation and lays it out, what an update is compared
// with; "FreshViewColdText" does so with the text measurements forgotten first, as the first view of a
// process does; "FreshViewTeardown" times only the release of such a view. The "layouts" counter is the Pango
// layouts per key (per view for the fresh ones). "TextMeasurement" is one measurement of a number's
// text at the view's font, the unit the view's cost is compared with.
#include "Abacor/Device/ApplicationService.h"
#include "Abacor/Services/DefaultApplication.h"
#include "Abacor/Sources/Engine/Core/QVAbacor.h"
#include "Abacor/Sources/Engine/Core/QVAbacorState.h"
#include "Abacor/Text/QVCalculatorTextHelper.h"
#include "Abacor/Views/EquationView.h"
#include "Abacor/Views/EquationViewCell.h"
#include "Abacor/Views/EquationViewDataSource.h"
#include "Abacor/Views/VerticalEquationView.h"
#include "Platform/Foundation/Text/Locale.h"
#include "Platform/Testing/ScopedLocale.h"
#include "Platform/UIKit/Text/StringDrawing.h"
#include "Platform/UIKit/Text/TextLayout.h"
#include "Platform/UIKit/Text/TextMeasurementCache.h"
#include "bench/Smoke.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <string>
#include <vector>

namespace {

using namespace Abacor;

constexpr std::int64_t displayDigits = 16;

void setUpFramework()
{
    static bool done = [] {
        static const Testing::ScopedLocale locale("en_US"); // for the whole run
        QVCalculatorTextHelper::sharedInstance()->setConfiguration(
            CalculatorTextHelperConfiguration::create());
        QVCalculatorTextHelper::installTextSource();
        static auto application = DefaultApplication::create();
        setApplicationServiceProvider([] { return application; });
        return true;
    }();
    (void)done;
}

QVCalculatorOperatorType digitKey(std::int64_t digit)
{
    return static_cast<QVCalculatorOperatorType>(QVCalculatorOperatorTypeDigitZero + digit);
}

// Types the operand (1 to 99).
void typeOperand(QVAbacor& engine, std::int64_t operand)
{
    if (operand >= 10)
        engine.performOperatorType(digitKey(operand / 10), displayDigits);
    engine.performOperatorType(digitKey(operand % 10), displayDigits);
}

// An engine whose current equation has about `items` items: operands 1 to 99 (a fixed sequence)
// joined by + - x / in turn.
std::shared_ptr<QVAbacor> engineWithItems(std::int64_t items)
{
    static constexpr QVCalculatorOperatorType operators[]
        = { QVCalculatorOperatorTypeAddition, QVCalculatorOperatorTypeSubtraction,
              QVCalculatorOperatorTypeMultiplication, QVCalculatorOperatorTypeDivision };
    auto engine = QVAbacor::create();
    std::int64_t operand = 17;
    typeOperand(*engine, operand);
    for (std::int64_t index = 1; index + 1 < items; index += 2) {
        engine->performOperatorType(operators[(index / 2) % 4], displayDigits);
        operand = operand * 37 % 99 + 1;
        typeOperand(*engine, operand);
    }
    return engine;
}

// The time per key ("perKey", in seconds) and the layouts made per key since `before`.
void countPerKey(benchmark::State& state, std::uint64_t before, double keysPerIteration)
{
    double keys = static_cast<double>(state.iterations()) * keysPerIteration;
    state.counters["layouts"] = static_cast<double>(UIKit::TextSystem::layoutsMade() - before) / keys;
    state.counters["perKey"] = benchmark::Counter(
        keysPerIteration, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

enum class ViewKind { oneLine, vertical };

// A view of the kind with the standard cell, the frame and the cursor size of a phone's display.
struct BenchView {
    ViewKind kind;
    std::shared_ptr<EquationViewBase> view;

    EquationViewBase* operator->() const noexcept { return view.get(); }
};

BenchView makeView(ViewKind kind)
{
    auto cellClass = equationViewCellClass<EquationViewCell>();
    std::shared_ptr<EquationViewBase> view;
    switch (kind) {
    case ViewKind::oneLine:
        view = EquationView::create(cellClass, true);
        break;
    case ViewKind::vertical:
        view = VerticalEquationView::create(cellClass, true);
        break;
    }
    view->setFrame({ 0, 0, 375, 120 });
    view->setCursorViewDefaultSize({ 2, 96 });
    return { kind, std::move(view) };
}

// What a host does after a key: hands the current equation over, reloads, lays out and (the
// one-line view) scrolls to the last input; the vertical view keeps its bottom in sight itself.
// Not inlined, so that callgrind can count a key's redraw alone (--toggle-collect='*redraw*').
[[gnu::noinline]] void redraw(
    const BenchView& view, EquationViewDataSource& dataSource, const QVAbacor& engine)
{
    // The engine may replace its equation; the host hands the current one over each time.
    dataSource.setEquation(engine.engineState()->currentEquation());
    view->reloadData();
    view->layoutIfNeeded();
    switch (view.kind) {
    case ViewKind::oneLine:
        static_cast<EquationView&>(*view.view).scrollToLastInput(false);
        break;
    case ViewKind::vertical:
        break;
    }
}

using Keys = std::vector<QVCalculatorOperatorType>;

// The keys of an iteration; the equation is the same after them. "extend": a digit that extends
// the last number, then backspace. "appendAndRemove": + and a digit (two new items), then two
// backspaces; the cells the backspaces leave in the pool come before the others at the next
// reload, so the number cells take their neighbours' texts.
const Keys extendKeys { QVCalculatorOperatorTypeDigitFive, QVCalculatorOperatorTypeBackspace };
const Keys appendAndRemoveKeys { QVCalculatorOperatorTypeAddition, QVCalculatorOperatorTypeDigitFive,
    QVCalculatorOperatorTypeBackspace, QVCalculatorOperatorTypeBackspace };

void press(QVAbacor& engine, const Keys& keys, const std::function<void()>& after)
{
    for (QVCalculatorOperatorType key : keys) {
        engine.performOperatorType(key, displayDigits);
        after();
    }
}

void KeyPressAlone(benchmark::State& state, const Keys& keys)
{
    setUpFramework();
    auto engine = engineWithItems(state.range(0));
    const std::uint64_t before = UIKit::TextSystem::layoutsMade();
    for (auto _ : state) // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop's variable
        press(*engine, keys, [] {});
    countPerKey(state, before, static_cast<double>(keys.size()));
    state.counters["items"] = static_cast<double>(engine->engineState()->currentEquation()->items().size());
}

// The keys pressed in a view redrawn after each; `shownBefore` items of a longer equation shown first
// (0: none), whose cells stay in the pool.
void keyPressInView(benchmark::State& state, ViewKind kind, const Keys& keys, std::int64_t shownBefore)
{
    setUpFramework();
    auto view = makeView(kind);
    auto dataSource = EquationViewDataSource::create();
    view->setDataSource(dataSource);
    if (shownBefore > 0)
        redraw(view, *dataSource, *engineWithItems(shownBefore));
    auto engine = engineWithItems(state.range(0));
    auto after = [&] { redraw(view, *dataSource, *engine); };
    after();
    // A first round, so that the pool holds what the keys leave there.
    press(*engine, keys, after);
    const std::uint64_t before = UIKit::TextSystem::layoutsMade();
    for (auto _ : state) // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop's variable
        press(*engine, keys, after);
    countPerKey(state, before, static_cast<double>(keys.size()));
    state.counters["items"] = static_cast<double>(view->visibleCells().size());
    if (shownBefore > 0)
        state.counters["pooled"] = static_cast<double>(view->reusableCells().size());
}

void KeyPressAndView(benchmark::State& state, ViewKind kind, const Keys& keys)
{
    keyPressInView(state, kind, keys, 0);
}

void KeptViewAfterLongEquation(benchmark::State& state, ViewKind kind, const Keys& keys)
{
    keyPressInView(state, kind, keys, BenchSupport::fullOrSmoke<std::int64_t>(2000, 20));
}

// Types `operands` operands joined by + - x / in turn into a new engine and view, redrawing after
// every key; the keys of the first and of the last tenth of the operands are timed apart.
void Chain(benchmark::State& state, ViewKind kind)
{
    setUpFramework();
    static constexpr QVCalculatorOperatorType operators[]
        = { QVCalculatorOperatorTypeAddition, QVCalculatorOperatorTypeSubtraction,
              QVCalculatorOperatorTypeMultiplication, QVCalculatorOperatorTypeDivision };
    const std::int64_t operands = BenchSupport::fullOrSmoke<std::int64_t>(state.range(0), 10);
    const std::int64_t tenth = std::max<std::int64_t>(operands / 10, 1);
    using Clock = std::chrono::steady_clock;
    Clock::duration first {};
    Clock::duration last {};
    double keys = 0;
    double firstKeys = 0;
    double lastKeys = 0;
    std::size_t items = 0;
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop's variable
        state.PauseTiming();
        auto engine = QVAbacor::create();
        auto view = makeView(kind);
        auto dataSource = EquationViewDataSource::create();
        view->setDataSource(dataSource);
        state.ResumeTiming();
        std::int64_t operand = 17;
        for (std::int64_t index = 0; index < operands; ++index) {
            const bool inFirst = index < tenth;
            const bool inLast = index >= operands - tenth;
            const auto start = Clock::now();
            double pressed = 0;
            auto key = [&](QVCalculatorOperatorType type) {
                engine->performOperatorType(type, displayDigits);
                redraw(view, *dataSource, *engine);
                ++pressed;
            };
            if (index > 0)
                key(operators[(index - 1) % 4]);
            if (operand >= 10)
                key(digitKey(operand / 10));
            key(digitKey(operand % 10));
            operand = operand * 37 % 99 + 1;
            const auto spent = Clock::now() - start;
            keys += pressed;
            if (inFirst) {
                first += spent;
                firstKeys += pressed;
            }
            if (inLast) {
                last += spent;
                lastKeys += pressed;
            }
        }
        items = view->visibleCells().size();
        state.PauseTiming();
        view.view.reset();
        state.ResumeTiming();
    }
    auto perKey = [](Clock::duration spent, double count) {
        return std::chrono::duration<double>(spent).count() / std::max(count, 1.0);
    };
    state.counters["perKey"]
        = benchmark::Counter(keys, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["firstTenthPerKey"] = perKey(first, firstKeys);
    state.counters["lastTenthPerKey"] = perKey(last, lastKeys);
    state.counters["items"] = static_cast<double>(items);
}

void freshView(benchmark::State& state, ViewKind kind, bool forgetMeasurements)
{
    setUpFramework();
    auto engine = engineWithItems(state.range(0));
    std::size_t cells = 0;
    std::uint64_t layouts = 0;
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop's variable
        if (forgetMeasurements) {
            state.PauseTiming();
            UIKit::TextMeasurementCache::clear();
            state.ResumeTiming();
        }
        const std::uint64_t before = UIKit::TextSystem::layoutsMade();
        auto view = makeView(kind);
        auto dataSource = EquationViewDataSource::create();
        view->setDataSource(dataSource);
        redraw(view, *dataSource, *engine);
        layouts += UIKit::TextSystem::layoutsMade() - before;
        cells = view->visibleCells().size();
        // Its destruction is not part of the build.
        state.PauseTiming();
        view.view.reset();
        state.ResumeTiming();
    }
    state.counters["layouts"] = static_cast<double>(layouts) / static_cast<double>(state.iterations());
    state.counters["items"] = static_cast<double>(cells);
}

void FreshViewTeardown(benchmark::State& state, ViewKind kind)
{
    setUpFramework();
    auto engine = engineWithItems(state.range(0));
    std::size_t cells = 0;
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop's variable
        state.PauseTiming();
        auto view = makeView(kind);
        auto dataSource = EquationViewDataSource::create();
        view->setDataSource(dataSource);
        redraw(view, *dataSource, *engine);
        cells = view->visibleCells().size();
        state.ResumeTiming();
        view.view.reset();
        dataSource.reset();
    }
    state.counters["items"] = static_cast<double>(cells);
}

void FreshView(benchmark::State& state, ViewKind kind)
{
    freshView(state, kind, false);
}

void FreshViewColdText(benchmark::State& state, ViewKind kind)
{
    freshView(state, kind, true);
}

void TextMeasurement(benchmark::State& state)
{
    setUpFramework();
    auto font = UIKit::Font::systemFont(58);
    UIKit::Attributes attributes { { UIKit::AttributedStringKey::font(), font } };
    std::int64_t number = 0;
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop's variable
        auto size = UIKit::sizeWithAttributes(std::to_string(number++ % 100000), attributes);
        benchmark::DoNotOptimize(size);
    }
}

// The equation lengths every per-key benchmark runs at.
void equationLengths(benchmark::internal::Benchmark* run)
{
    run->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
}

// Every view benchmark, for each kind of view: the one-line view's under their own names, the
// vertical view's under the same names with "Vertical" in front.
[[maybe_unused]] const bool viewBenchmarksRegistered = [] {
    struct Kind {
        ViewKind kind;
        const char* prefix;
    };
    struct KeyList {
        const char* name;
        const Keys* keys;
    };
    for (const Kind& kind : { Kind { ViewKind::oneLine, "" }, Kind { ViewKind::vertical, "Vertical" } }) {
        auto name = [&](const std::string& benchmark) { return std::string(kind.prefix) + benchmark; };
        for (const KeyList& keys :
            { KeyList { "extend", &extendKeys }, KeyList { "appendAndRemove", &appendAndRemoveKeys } }) {
            benchmark::RegisterBenchmark(name(std::string("KeyPressAndView/") + keys.name).c_str(),
                KeyPressAndView, kind.kind, *keys.keys)
                ->Apply(equationLengths);
            benchmark::RegisterBenchmark(name(std::string("KeptViewAfterLongEquation/") + keys.name).c_str(),
                KeptViewAfterLongEquation, kind.kind, *keys.keys)
                ->Apply(equationLengths);
        }
        benchmark::RegisterBenchmark(name("Chain").c_str(), Chain, kind.kind)
            ->Arg(100)
            ->Arg(1000)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(name("FreshViewTeardown").c_str(), FreshViewTeardown, kind.kind)
            ->Apply(equationLengths);
        benchmark::RegisterBenchmark(name("FreshView").c_str(), FreshView, kind.kind)->Apply(equationLengths);
        benchmark::RegisterBenchmark(name("FreshViewColdText").c_str(), FreshViewColdText, kind.kind)
            ->Apply(equationLengths);
    }
    return true;
}();

} // namespace

BENCHMARK_CAPTURE(KeyPressAlone, extend, extendKeys)->Apply(equationLengths);
BENCHMARK_CAPTURE(KeyPressAlone, appendAndRemove, appendAndRemoveKeys)->Apply(equationLengths);
BENCHMARK(TextMeasurement)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
