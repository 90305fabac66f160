// What the one-line equation view adds to a key press: a host redraws it after every key with
// reloadData() and a layout pass. Equations of about 10, 100 and 1000 items (1+1+...+1); each
// iteration presses a digit that extends the last number and then backspace, so the equation stays
// the same from one iteration to the next (two key presses per iteration). "KeyPressAlone" is the
// engine's share, "KeyPressAndView" adds the reload and the layout pass after each key; their
// difference over the items is the view's cost per item. "TextMeasurement" is one measurement of
// a number's text at the view's font, the unit the view's cost is compared with.
#include "Abacor/Device/ApplicationService.h"
#include "Abacor/Services/DefaultApplication.h"
#include "Abacor/Sources/Engine/Core/QVAbacor.h"
#include "Abacor/Sources/Engine/Core/QVAbacorState.h"
#include "Abacor/Text/QVCalculatorTextHelper.h"
#include "Abacor/Views/EquationView.h"
#include "Abacor/Views/EquationViewCell.h"
#include "Abacor/Views/EquationViewDataSource.h"
#include "Platform/Foundation/Locale.h"
#include "Platform/UIKit/StringDrawing.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

using namespace Abacor;

constexpr std::int64_t displayDigits = 16;

void setUpFramework()
{
    static bool done = [] {
        Foundation::Locale::setCurrent(Foundation::Locale("en_US"));
        QVCalculatorTextHelper::sharedInstance()->setConfiguration(CalculatorTextHelperConfiguration::create());
        QVCalculatorTextHelper::installTextSource();
        static auto application = DefaultApplication::create();
        setApplicationServiceProvider([] { return application; });
        return true;
    }();
    (void)done;
}

// An engine whose current equation is 1+1+...+1 with about `items` items.
std::shared_ptr<QVAbacor> engineWithItems(std::int64_t items)
{
    auto engine = QVAbacor::create();
    engine->performOperatorType(QVCalculatorOperatorTypeDigitOne, displayDigits);
    for (std::int64_t index = 1; index + 1 < items; index += 2) {
        engine->performOperatorType(QVCalculatorOperatorTypeAddition, displayDigits);
        engine->performOperatorType(QVCalculatorOperatorTypeDigitOne, displayDigits);
    }
    return engine;
}

void pressPair(QVAbacor& engine, const std::function<void()>& after)
{
    engine.performOperatorType(QVCalculatorOperatorTypeDigitFive, displayDigits);
    after();
    engine.performOperatorType(QVCalculatorOperatorTypeBackspace, displayDigits);
    after();
}

void KeyPressAlone(benchmark::State& state)
{
    setUpFramework();
    auto engine = engineWithItems(state.range(0));
    for (auto _ : state)
        pressPair(*engine, [] { });
    state.counters["items"] = static_cast<double>(engine->engineState()->currentEquation()->items().size());
}

void KeyPressAndView(benchmark::State& state)
{
    setUpFramework();
    auto engine = engineWithItems(state.range(0));
    auto view = EquationView::create(equationViewCellClass<EquationViewCell>(), true);
    view->setFrame({ 0, 0, 375, 120 });
    view->setCursorViewDefaultSize({ 2, 96 });
    auto dataSource = EquationViewDataSource::create();
    view->setDataSource(dataSource);
    auto redraw = [&] {
        // The engine may replace its equation; the host hands the current one over each time.
        dataSource->setEquation(engine->engineState()->currentEquation());
        view->reloadData();
        view->layoutIfNeeded();
        view->scrollToLastInput(false);
    };
    redraw();
    for (auto _ : state)
        pressPair(*engine, redraw);
    state.counters["items"] = static_cast<double>(view->visibleCells().size());
}

void TextMeasurement(benchmark::State& state)
{
    setUpFramework();
    auto font = UIKit::Font::systemFont(58);
    UIKit::Attributes attributes { { UIKit::AttributedStringKey::font(), font } };
    std::int64_t number = 0;
    for (auto _ : state) {
        auto size = UIKit::sizeWithAttributes(std::to_string(number++ % 100000), attributes);
        benchmark::DoNotOptimize(size);
    }
}

} // namespace

BENCHMARK(KeyPressAlone)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(KeyPressAndView)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(TextMeasurement)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
