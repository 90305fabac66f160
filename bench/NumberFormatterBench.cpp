// What reusing number formatters saves: a formatter reconfigured for every text against a new
// formatter for every text.
#include "Platform/Foundation/NumberFormatter.h"

#include <benchmark/benchmark.h>

using Foundation::Locale;
using Foundation::NumberFormatter;

namespace {

void configure(NumberFormatter& formatter, int variant)
{
    formatter.setNumberStyle(
        variant % 2 ? NumberFormatter::Style::scientific : NumberFormatter::Style::decimal);
    formatter.setDecimalSeparator(".");
    formatter.setGroupingSeparator(",");
    formatter.setMinimumFractionDigits(0);
    formatter.setMaximumFractionDigits(variant);
    formatter.setRoundingMode(NumberFormatter::RoundingMode::halfUp);
}

void BM_FormatUnchanged(benchmark::State& state)
{
    Locale::setCurrent(Locale("en_US"));
    NumberFormatter formatter;
    configure(formatter, 4);
    for (auto _ : state)
        benchmark::DoNotOptimize(formatter.string(std::string_view("1234567.891234")));
}
BENCHMARK(BM_FormatUnchanged);

// Reconfigured before every text, cycling through eight configurations.
void BM_FormatReconfigured(benchmark::State& state)
{
    Locale::setCurrent(Locale("en_US"));
    NumberFormatter formatter;
    int variant = 0;
    for (auto _ : state) {
        formatter.resetSettings();
        configure(formatter, variant++ % 8);
        benchmark::DoNotOptimize(formatter.string(std::string_view("1234567.891234")));
    }
}
BENCHMARK(BM_FormatReconfigured);

void BM_FormatWithNewFormatter(benchmark::State& state)
{
    Locale::setCurrent(Locale("en_US"));
    int variant = 0;
    for (auto _ : state) {
        NumberFormatter formatter;
        configure(formatter, variant++ % 8);
        benchmark::DoNotOptimize(formatter.string(std::string_view("1234567.891234")));
    }
}
BENCHMARK(BM_FormatWithNewFormatter);

void BM_Parse(benchmark::State& state)
{
    Locale::setCurrent(Locale("en_US"));
    NumberFormatter formatter;
    configure(formatter, 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(formatter.number("1,234,567.891234"));
}
BENCHMARK(BM_Parse);

} // namespace

BENCHMARK_MAIN();
