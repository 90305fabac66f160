// Decimal arithmetic, parsing and printing: Foundation::DecimalNumber side by side with GCC's
// built-in decimal128 (BID, in libgcc) on short operands (a few digits) and long ones (30 to 34
// digits, as many as decimal128 holds), each over 256 varied operand pairs taken in turn (random
// digits, signs and decimal places, the same for both sides), so that no one fast path decides. Run with
// --benchmark_repetitions=10 for medians. decimal128 is GCC's own (clang cannot compile <decimal/decimal>):
// built with clang, only our side runs.
#include "Platform/Foundation/Decimal/DecimalNumber.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#if defined(__GNUC__) && !defined(__clang__)
// Clang also defines __GNUC__, so the second test is what keeps it out of this branch. The macro
// is defined as 1 or 0 in both cases, and the #if lines below test its value.
#define DECIMAL_BENCH_PEER 1
#include <decimal/decimal>
#else
#define DECIMAL_BENCH_PEER 0
#endif

namespace {

using Foundation::DecimalNumber;

struct Pair {
    std::string left;
    std::string right;
};
using Operands = const std::vector<Pair>*;

// A number of `digits` random digits (no leading zero) with `places` of them after the point.
std::string randomNumber(std::mt19937& random, int digits, int places, bool negative)
{
    // The leading digit comes from 1 to 9, so the text has exactly `digits` significant digits and
    // is never zero. The divide benchmark depends on this, since the right operand is its divisor.
    std::uniform_int_distribution<int> digit(0, 9), first(1, 9);
    std::string text;
    for (int index = 0; index < digits; ++index)
        text += static_cast<char>('0' + (index == 0 ? first(random) : digit(random)));
    // `places` must not exceed `digits`, or the insert position would be negative. With 5 digits
    // and 3 places, 12345 becomes 12.345; with 3 and 3, 427 becomes 0.427, the zero being added so
    // that the text doesn't start with a point.
    int integer = digits - places;
    if (places > 0)
        text.insert(static_cast<std::size_t>(integer), integer == 0 ? "0." : ".");
    return (negative ? "-" : "") + text;
}

std::vector<Pair> pairs(bool long_)
{
    // The seeds are fixed, so repeated runs of one build measure the same operands and their
    // timings can be compared.
    std::mt19937 random(long_ ? 34 : 4);
    std::vector<Pair> result;
    for (int index = 0; index < 256; ++index) {
        auto one = [&] {
            int digits = long_ ? std::uniform_int_distribution<int>(30, 34)(random)
                               : std::uniform_int_distribution<int>(1, 6)(random);
            // The upper bound is capped by the digit count as well as by 3, which keeps the
            // precondition of randomNumber: a 2-digit value gets at most 2 places. The sign drawn
            // next is negative about one time in four.
            int places = std::uniform_int_distribution<int>(0, long_ ? digits : std::min(digits, 3))(random);
            return randomNumber(random, digits, places, random() % 4 == 0);
        };
        std::string left = one(), right = one();
        result.push_back({ left, right });
    }
    return result;
}

// Short: keypad values of 1 to 6 digits, up to 3 of them decimals. Long: 30 to 34 digits at any
// exponent, so that sums are rounded and products and quotients use the wide paths.
const std::vector<Pair> shortPairs = pairs(false);
const std::vector<Pair> longPairs = pairs(true);
// The addresses are compile-time constants, but the vectors are filled during static
// initialization, so they may be read only after that, as the benchmarks do once main runs them.
constexpr Operands shortOperands = &shortPairs;
constexpr Operands longOperands = &longPairs;

#if DECIMAL_BENCH_PEER
using Peer = std::decimal::decimal128;

// decimal128 has no text conversions: a plain reader over its own arithmetic (two integer chunks,
// scaled once), and a writer that reads the BID encoding.
Peer peerParse(std::string_view text)
{
    bool negative = !text.empty() && text[0] == '-';
    // The first 17 digits go to one chunk and the rest to the other. The zero in front of a pure
    // fraction counts as a digit too, so 0. followed by 34 digits leaves 18 for the second chunk,
    // which still fits a long long.
    long long chunks[2] = { 0, 0 };
    int digits = 0, fraction = 0;
    bool point = false;
    for (char c : text.substr(negative ? 1 : 0)) {
        if (c == '.') {
            point = true;
            continue;
        }
        if (c < '0' || c > '9')
            break;
        long long& chunk = digits < 17 ? chunks[0] : chunks[1];
        chunk = chunk * 10 + (c - '0');
        ++digits;
        fraction += point ? 1 : 0;
    }
    // `low` is how many digits the second chunk holds, and the first chunk is scaled up by that
    // many. For 20 digits with 5 after the point, `low` is 3, so the first chunk gets exponent -2
    // and the second -5. Up to 34 significant digits the sum is exact.
    int low = digits > 17 ? digits - 17 : 0;
    Peer value = std::decimal::make_decimal128(chunks[0], low - fraction);
    if (low)
        value += std::decimal::make_decimal128(chunks[1], -fraction);
    return negative ? -value : value;
}

std::string peerPrint(Peer value)
{
    std::uint64_t words[2];
    // On a little-endian machine words[1] is the high half: the sign in bit 63, then 14 exponent
    // bits with a bias of 6176, then the top 49 bits of the coefficient. The value must be finite.
    std::memcpy(words, &value, sizeof words);
    bool negative = words[1] >> 63;
    int exponent = static_cast<int>((words[1] >> 49) & 0x3fff) - 6176;
    Foundation::UInt128 coefficient
        = (static_cast<Foundation::UInt128>(words[1] & ((std::uint64_t { 1 } << 49) - 1)) << 64) | words[0];
    // A 113-bit coefficient has at most 35 decimal digits, so 40 places are enough. They are
    // stored lowest first, and the do-while gives zero its one digit.
    char digits[40];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + static_cast<int>(coefficient % 10));
        coefficient /= 10;
    } while (coefficient);
    std::string text = negative ? "-" : "";
    // This is where the point falls. 12345 with exponent -3 gives 2, so 12.345; 5 with exponent -3
    // gives -2, so two zeros follow the point, 0.005; 12 with exponent 3 gives 5, beyond the
    // digits, so no point is written and zeros are appended, 12000.
    int integerDigits = n + exponent;
    if (integerDigits <= 0) {
        text += "0.";
        text.append(static_cast<std::size_t>(-integerDigits), '0');
    }
    for (int i = n - 1; i >= 0; --i) {
        text += digits[i];
        if (i > 0 && n - i == integerDigits)
            text += '.';
    }
    if (exponent > 0)
        text.append(static_cast<std::size_t>(exponent), '0');
    return text;
}

// Operands are parsed before the loop, so only `op` and the cycling through pairs are timed.
// DoNotOptimize on both inputs keeps the compiler from computing results ahead of time, and on the
// result from dropping the work.
template<typename Op> void peer(benchmark::State& state, Operands operands, Op op)
{
    std::vector<std::pair<Peer, Peer>> values;
    for (const auto& pair : *operands)
        values.emplace_back(peerParse(pair.left), peerParse(pair.right));
    std::size_t next = 0;
    for (auto _ : state) {
        auto& [a, b] = values[next++ % values.size()];
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(b);
        Peer r = op(a, b);
        benchmark::DoNotOptimize(r);
    }
}

// Only the left operands are parsed, here and in oursParse, so both sides read the same texts.
void peerParseBench(benchmark::State& state, Operands operands)
{
    std::size_t next = 0;
    for (auto _ : state) {
        const std::string& text = (*operands)[next++ % operands->size()].left;
        benchmark::DoNotOptimize(text.data());
        Peer value = peerParse(text);
        benchmark::DoNotOptimize(value);
    }
}

void peerPrintBench(benchmark::State& state, Operands operands)
{
    std::vector<Peer> values;
    for (const auto& pair : *operands)
        values.push_back(peerParse(pair.left));
    std::size_t next = 0;
    for (auto _ : state) {
        Peer& value = values[next++ % values.size()];
        benchmark::DoNotOptimize(value);
        benchmark::DoNotOptimize(peerPrint(value));
    }
}
#endif

// This must keep the same loop shape as `peer`, or the difference in timings would include the
// harness.
template<typename Op> void ours(benchmark::State& state, Operands operands, Op op)
{
    std::vector<std::pair<DecimalNumber, DecimalNumber>> values;
    for (const auto& pair : *operands)
        values.emplace_back(DecimalNumber(pair.left), DecimalNumber(pair.right));
    std::size_t next = 0;
    for (auto _ : state) {
        auto& [a, b] = values[next++ % values.size()];
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(b);
        benchmark::DoNotOptimize(op(a, b));
    }
}

// One callable serves both sides. The decay strips the const reference from the parameter's type,
// without which the comparison would never match, and `if constexpr` discards the branch that the
// type doesn't support.
auto add = [](const auto& a, const auto& b) {
    if constexpr (std::is_same_v<std::decay_t<decltype(a)>, DecimalNumber>)
        return a.adding(b);
    else
        return a + b;
};
auto multiply = [](const auto& a, const auto& b) {
    if constexpr (std::is_same_v<std::decay_t<decltype(a)>, DecimalNumber>)
        return a.multiplying(b);
    else
        return a * b;
};
auto divide = [](const auto& a, const auto& b) {
    if constexpr (std::is_same_v<std::decay_t<decltype(a)>, DecimalNumber>)
        return a.dividing(b);
    else
        return a / b;
};

void oursParse(benchmark::State& state, Operands operands)
{
    std::size_t next = 0;
    for (auto _ : state) {
        const std::string& text = (*operands)[next++ % operands->size()].left;
        benchmark::DoNotOptimize(text.data());
        benchmark::DoNotOptimize(DecimalNumber(text));
    }
}

// Building the returned string is part of the time, as it is in peerPrintBench.
void oursPrint(benchmark::State& state, Operands operands)
{
    std::vector<DecimalNumber> values;
    for (const auto& pair : *operands)
        values.emplace_back(pair.left);
    std::size_t next = 0;
    for (auto _ : state) {
        DecimalNumber& value = values[next++ % values.size()];
        benchmark::DoNotOptimize(value);
        benchmark::DoNotOptimize(value.description());
    }
}

#if DECIMAL_BENCH_PEER
// `name` only labels the benchmark, while `op` is the callable passed on. Registering ours and the
// peer in turn puts their results next to each other.
#define DECIMAL_PAIR(name, op)                                                                               \
    BENCHMARK_CAPTURE(ours, name##_short, shortOperands, op);                                                \
    BENCHMARK_CAPTURE(peer, name##_short, shortOperands, op);                                                \
    BENCHMARK_CAPTURE(ours, name##_long, longOperands, op);                                                  \
    BENCHMARK_CAPTURE(peer, name##_long, longOperands, op)
BENCHMARK_CAPTURE(peerParseBench, short, shortOperands);
BENCHMARK_CAPTURE(peerParseBench, long, longOperands);
BENCHMARK_CAPTURE(peerPrintBench, short, shortOperands);
BENCHMARK_CAPTURE(peerPrintBench, long, longOperands);
#else
#define DECIMAL_PAIR(name, op)                                                                               \
    BENCHMARK_CAPTURE(ours, name##_short, shortOperands, op);                                                \
    BENCHMARK_CAPTURE(ours, name##_long, longOperands, op)
#endif

DECIMAL_PAIR(add, add);
DECIMAL_PAIR(multiply, multiply);
DECIMAL_PAIR(divide, divide);
BENCHMARK_CAPTURE(oursParse, short, shortOperands);
BENCHMARK_CAPTURE(oursParse, long, longOperands);
BENCHMARK_CAPTURE(oursPrint, short, shortOperands);
BENCHMARK_CAPTURE(oursPrint, long, longOperands);

} // namespace

// This defines main, so it has to stay outside the unnamed namespace.
BENCHMARK_MAIN();
