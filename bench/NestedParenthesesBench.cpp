// What deeply nested parentheses cost the engine: n opening parentheses, a digit, n closing ones and
// "=" pressed as keys (every key solves the running value), the same with a sum at every level,
// one "=" on an equation restored with n opening parentheses and a digit (the closing ones are
// added by "="), and a saved state of n levels, open or closed, read and adopted (its shape checked
// and its equation solved again). The target: 16,000 levels typed in well under 2 s, a cost that
// grows in proportion to the depth; a saved state at the deepest the keys build read in under 1 s.
#include "Abacor/NumberInput/QVCalculatorOperatorNumberInput.h"
#include "Abacor/Operators/OpenParenthesesOperator.h"
#include "Abacor/Sources/Engine/Core/EquationShape.h"
#include "Abacor/Sources/Engine/Core/QVAbacor.h"
#include "Abacor/Sources/Engine/Core/QVAbacorState.h"
#include "Abacor/Sources/Engine/Core/QVCalculatorEquation.h"
#include "Platform/Foundation/Coding/KeyedArchiver.h"
#include "Platform/Foundation/Coding/KeyedUnarchiver.h"
#include "Platform/Foundation/Text/Locale.h"
#include "Platform/Testing/ScopedLocale.h"

#include <benchmark/benchmark.h>

namespace {

using namespace Abacor;

constexpr std::int64_t displayDigits = 16;

void press(QVAbacor& engine, QVCalculatorOperatorType key, std::int64_t times = 1)
{
    for (std::int64_t i = 0; i < times; ++i)
        engine.performOperatorType(key, displayDigits);
}

void TypedNesting(benchmark::State& state)
{
    const std::int64_t depth = state.range(0);
    auto engine = QVAbacor::create();
    while (state.KeepRunning()) {
        press(*engine, QVCalculatorOperatorTypeAllClear);
        press(*engine, QVCalculatorOperatorTypeParenthesesOpen, depth);
        press(*engine, QVCalculatorOperatorTypeDigitSeven);
        press(*engine, QVCalculatorOperatorTypeParenthesesClose, depth);
        press(*engine, QVCalculatorOperatorTypeResult);
        benchmark::DoNotOptimize(engine->result());
    }
    state.counters["levels"] = static_cast<double>(depth);
}

// Each bracket adds to what it holds: ((((7)+1)+1)+1), typed.
void TypedNestedSums(benchmark::State& state)
{
    const std::int64_t depth = state.range(0);
    auto engine = QVAbacor::create();
    while (state.KeepRunning()) {
        press(*engine, QVCalculatorOperatorTypeAllClear);
        press(*engine, QVCalculatorOperatorTypeParenthesesOpen, depth);
        press(*engine, QVCalculatorOperatorTypeDigitSeven);
        for (std::int64_t i = 0; i < depth; ++i) {
            press(*engine, QVCalculatorOperatorTypeParenthesesClose);
            press(*engine, QVCalculatorOperatorTypeAddition);
            press(*engine, QVCalculatorOperatorTypeDigitOne);
        }
        press(*engine, QVCalculatorOperatorTypeResult);
        benchmark::DoNotOptimize(engine->result());
    }
    state.counters["levels"] = static_cast<double>(depth);
}

// The items a restored state would hold: n "(" and a digit, open.
void RestoredNestingSolved(benchmark::State& state)
{
    const std::int64_t depth = state.range(0);
    auto engine = QVAbacor::create();
    while (state.KeepRunning()) {
        state.PauseTiming();
        EquationItems items;
        for (std::int64_t i = 0; i < depth; ++i)
            items.push_back(OpenParenthesesOperator::create());
        items.push_back(QVCalculatorOperatorNumberInput::create(Foundation::DecimalNumber(7)));
        auto equation = QVCalculatorEquation::calculatorEquationWithAbacor(engine);
        equation->removeAllItems();
        for (const auto& item : items)
            equation->insertItem(item, static_cast<std::int64_t>(equation->count()));
        engine->engineState()->setCurrentEquation(equation);
        state.ResumeTiming();
        press(*engine, QVCalculatorOperatorTypeResult);
        benchmark::DoNotOptimize(engine->result());
    }
    state.counters["levels"] = static_cast<double>(depth);
}

// The archive of n "(" and a digit typed, with the n ")" and "=" when `closed`; then that state read
// back and adopted by an engine.
void SavedNestingRead(benchmark::State& state)
{
    const std::int64_t depth = state.range(0);
    const bool closed = state.range(1) != 0;
    auto typed = QVAbacor::create();
    press(*typed, QVCalculatorOperatorTypeParenthesesOpen, depth);
    press(*typed, QVCalculatorOperatorTypeDigitSeven);
    if (closed) {
        press(*typed, QVCalculatorOperatorTypeParenthesesClose, depth);
        press(*typed, QVCalculatorOperatorTypeResult);
    }
    auto data = Foundation::KeyedArchiver::archivedData(typed->engineState());
    auto engine = QVAbacor::create();
    while (state.KeepRunning()) {
        auto read = Foundation::KeyedUnarchiver::unarchivedObjectOfClass<QVAbacorState>(
            data, QVAbacorState::archiveClasses());
        engine->setEngineState(read);
        benchmark::DoNotOptimize(engine->engineState()->currentEquation()->intermediateResult());
    }
    state.counters["levels"] = static_cast<double>(depth);
}

BENCHMARK(TypedNesting)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(TypedNestedSums)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(RestoredNestingSolved)
    ->Arg(1000)
    ->Arg(16000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(SavedNestingRead)
    ->Args({ 1000, 0 })
    ->Args({ EquationShape::maximumDepth, 0 })
    ->Args({ EquationShape::maximumDepth, 1 })
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    const Testing::ScopedLocale locale("en_US");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
