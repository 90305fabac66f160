// What reusing number formatters saves: a formatter reconfigured for every text against a new
// formatter for every text. And the calculator's decimal texts written from the decimal's digits
// (PlainDecimalWriter) against ICU's formatter writing the same texts, for the same numbers.
#include "Abacor/Text/PlainDecimalWriter.h"
#include "Abacor/Text/QVCalculatorTextHelper.h"
#include "Platform/Foundation/Text/NumberFormatter.h"
#include "Platform/Testing/ScopedLocale.h"

#include <benchmark/benchmark.h>
#include <random>
#include <vector>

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
    const Testing::ScopedLocale locale("en_US");
    NumberFormatter formatter;
    configure(formatter, 4);
    for (auto _ : state) // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop's variable
        benchmark::DoNotOptimize(formatter.string(std::string_view("1234567.891234")));
}
BENCHMARK(BM_FormatUnchanged);

// Reconfigured before every text, cycling through eight configurations.
void BM_FormatReconfigured(benchmark::State& state)
{
    const Testing::ScopedLocale locale("en_US");
    NumberFormatter formatter;
    int variant = 0;
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop's variable
        formatter.resetSettings();
        configure(formatter, variant++ % 8);
        benchmark::DoNotOptimize(formatter.string(std::string_view("1234567.891234")));
    }
}
BENCHMARK(BM_FormatReconfigured);

void BM_FormatWithNewFormatter(benchmark::State& state)
{
    const Testing::ScopedLocale locale("en_US");
    int variant = 0;
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop's variable
        NumberFormatter formatter;
        configure(formatter, variant++ % 8);
        benchmark::DoNotOptimize(formatter.string(std::string_view("1234567.891234")));
    }
}
BENCHMARK(BM_FormatWithNewFormatter);

void BM_Parse(benchmark::State& state)
{
    const Testing::ScopedLocale locale("en_US");
    NumberFormatter formatter;
    configure(formatter, 0);
    for (auto _ : state) // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop's variable
        benchmark::DoNotOptimize(formatter.number("1,234,567.891234"));
}
BENCHMARK(BM_Parse);

// Display values: 1 to 17 significant digits, up to 10 fraction digits, either sign.
const std::vector<Foundation::DecimalNumber>& displayValues()
{
    static const auto values = [] {
        std::mt19937_64 random(17);
        std::uniform_int_distribution<int> length(1, 17), place(-10, 0), sign(0, 1);
        std::vector<Foundation::DecimalNumber> all;
        for (int index = 0; index < 256; ++index) {
            Foundation::UInt128 mantissa = 0;
            for (int digit = length(random); digit > 0; --digit)
                mantissa = mantissa * 10 + random() % 10;
            all.emplace_back(mantissa, place(random), sign(random) == 1);
        }
        return all;
    }();
    return values;
}

// The helper's decimal formatter for the locale (0: en_US, 1: de_CH), at 0 to 16 fraction digits.
NumberFormatter displayFormatter(std::int64_t locale)
{
    const Testing::ScopedLocale current(locale == 0 ? "en_US" : "de_CH"); // the formatter keeps it
    NumberFormatter formatter = Abacor::QVCalculatorTextHelper::create()->createNumberFormatter();
    formatter.setNumberStyle(NumberFormatter::Style::decimal);
    formatter.setMinimumFractionDigits(0);
    formatter.setMaximumFractionDigits(16);
    return formatter;
}

void BM_DecimalTextByICU(benchmark::State& state)
{
    const NumberFormatter formatter = displayFormatter(state.range(0));
    const auto& values = displayValues();
    std::size_t next = 0;
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop's variable
        benchmark::DoNotOptimize(formatter.string(values[next].description()));
        next = (next + 1) % values.size();
    }
}
BENCHMARK(BM_DecimalTextByICU)->ArgName("de_CH")->Arg(0)->Arg(1);

void BM_DecimalTextByPlainWriter(benchmark::State& state)
{
    const auto writer = Abacor::PlainDecimalWriter::learn(displayFormatter(state.range(0)));
    if (!writer) {
        state.SkipWithError("no plain writer for the locale");
        return;
    }
    const auto& values = displayValues();
    std::size_t next = 0;
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop's variable
        benchmark::DoNotOptimize(writer->write(values[next], 0, 16));
        next = (next + 1) % values.size();
    }
}
BENCHMARK(BM_DecimalTextByPlainWriter)->ArgName("de_CH")->Arg(0)->Arg(1);

} // namespace

BENCHMARK_MAIN();
