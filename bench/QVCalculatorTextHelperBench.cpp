// What one display text costs: the shared formatters are set up afresh for every text, so a text
// costs a few lookups of already built ICU formatters, against building a formatter for it.
#include "Abacor/NumberInput/QVCalculatorOperatorNumberInput.h"
#include "Abacor/Text/QVCalculatorTextHelper.h"
#include "Platform/Foundation/Text/Locale.h"
#include "Platform/Testing/ScopedLocale.h"

#include <benchmark/benchmark.h>

using namespace Abacor;
using Foundation::DecimalNumber;

namespace {

// The number input's own text, as every typed key asks for it.
void BM_CurrentValue(benchmark::State& state)
{
    const Testing::ScopedLocale locale("en_US");
    auto input = QVCalculatorOperatorNumberInput::create(DecimalNumber("1234567.25"));
    for (auto _ : state) // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop's variable
        benchmark::DoNotOptimize(input->currentValue());
}
BENCHMARK(BM_CurrentValue);

// An equation item's text in scientific notation (two passes).
void BM_ScientificEquationText(benchmark::State& state)
{
    const Testing::ScopedLocale locale("en_US");
    auto input = QVCalculatorOperatorNumberInput::create(DecimalNumber("0.000000000001234567"));
    auto& helper = *QVCalculatorTextHelper::sharedInstance();
    for (auto _ : state) // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop's variable
        benchmark::DoNotOptimize(helper.getEquationTextForOperator(input.get()));
}
BENCHMARK(BM_ScientificEquationText);

// Texts of several budgets in turn, as an equation of different numbers writes them.
void BM_MixedBudgets(benchmark::State& state)
{
    const Testing::ScopedLocale locale("en_US");
    auto& helper = *QVCalculatorTextHelper::sharedInstance();
    const DecimalNumber numbers[] = { DecimalNumber("5.2"), DecimalNumber("123456789012"),
        DecimalNumber("0.000000001234"), DecimalNumber("-1234.5678") };
    std::size_t index = 0;
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop's variable
        const auto& number = numbers[index++ % 4];
        benchmark::DoNotOptimize(
            helper.formatDecimalNumber(number, 0, false, static_cast<std::int64_t>(9 + index % 3), 9, false));
    }
}
BENCHMARK(BM_MixedBudgets);

// The same text with formatters built for it, as making them per call would cost.
void BM_CurrentValueWithNewFormatters(benchmark::State& state)
{
    const Testing::ScopedLocale locale("en_US");
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop's variable
        auto helper = QVCalculatorTextHelper::create();
        Foundation::NumberFormatter measuring = helper->createNumberFormatter();
        Foundation::NumberFormatter decimal = helper->createNumberFormatter();
        measuring.setNumberStyle(Foundation::NumberFormatter::Style::decimal);
        measuring.setUsesGroupingSeparator(false);
        decimal.setNumberStyle(Foundation::NumberFormatter::Style::decimal);
        benchmark::DoNotOptimize(measuring.string(std::string_view("1234567.25")));
        benchmark::DoNotOptimize(decimal.string(std::string_view("1234567.25")));
    }
}
BENCHMARK(BM_CurrentValueWithNewFormatters);

} // namespace

BENCHMARK_MAIN();
