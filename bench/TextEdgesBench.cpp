// Input at the edges, at three sizes each so that the growth shows: measuring long texts wrapped at
// 300 points (words, unbroken runs of digits, of one letter and of base64-like text, text of every
// kind, also one line a paragraph, short lines alike and all different), a view tree built as one deep chain,
// then searched with qvFindSubview, and a carousel given a huge itemPadding. Every case grows with the size,
// not its square; the carousel's does not grow at all (it lays out the cells in view).
#include "Platform/UIKit/Text/Font.h"
#include "Platform/UIKit/Text/StringDrawing.h"
#include "Platform/UIKit/Views/View.h"
#include "QVFrameworkCoreUI/Controls/InfiniteCarouselView.h"
#include "QVFrameworkCoreUI/Views/UIViewTools.h"
#include "bench/Smoke.h"

#include <benchmark/benchmark.h>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace {

std::string words(std::size_t bytes)
{
    static const std::string word[] = { "calculate ", "the ", "sum ", "of ", "twelve ", "and ", "seven, " };
    std::string text;
    for (std::size_t i = 0; text.size() < bytes; ++i)
        text += word[i % 7];
    text.resize(bytes);
    return text;
}

std::string unbroken(std::size_t bytes)
{
    std::string text;
    for (std::size_t i = 0; i < bytes; ++i)
        text += static_cast<char>('0' + i % 10);
    return text;
}

std::string letters(std::size_t bytes)
{
    return std::string(bytes, 'x');
}

// Letters of both cases, digits, '+' and '/', in no order that repeats soon (a linear congruential
// sequence's high bits), as an encoded attachment pasted in.
std::string base64Like(std::size_t bytes)
{
    static constexpr std::string_view alphabet
        = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    std::uint64_t state = 1;
    for (std::size_t i = 0; i < bytes; ++i) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        text += alphabet[(state >> 58) & 63];
    }
    return text;
}

// Text of every kind: accented letters (a base and its marks), tabs, kerned words, Arabic, an emoji
// sequence and sums, in paragraphs of about two kilobytes that end with U+2028.
std::string mixed(std::size_t bytes)
{
    static const char* const pieces[] = { "e\u0301t\u00e9\t", "a\u0308\u0323 x\t\t", "Wave AVA ",
        "\u0645\u0631\u062d\u0628\u0627 ", "\U0001F469\u200d\U0001F4BB ", "12 + 7 = 19 " };
    std::string text;
    for (std::size_t i = 1; text.size() < bytes; ++i)
        text += i % 150 == 0 ? "\u2028" : pieces[i % std::size(pieces)];
    return text;
}

std::string shortLines(std::size_t bytes)
{
    std::string text;
    while (text.size() < bytes)
        text += "12 + 7\n";
    text.resize(bytes);
    return text;
}

// Short lines that all differ ("1 + 7", "2 + 7", ...), so that nothing measured once stands for
// another line.
std::string distinctShortLines(std::size_t bytes)
{
    std::string text;
    for (std::size_t i = 1; text.size() < bytes; ++i)
        text += std::to_string(i) + " + 7\n";
    text.resize(bytes);
    return text;
}

void measure(benchmark::State& state, const std::string& text)
{
    UIKit::Attributes attributes { { UIKit::AttributedStringKey::font(), UIKit::Font::systemFont(17) } };
    for (auto _ : state) // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop's variable
        benchmark::DoNotOptimize(UIKit::boundingRectWithSize(
            text, { 300, 1e300 }, UIKit::StringDrawingOptions::usesLineFragmentOrigin, attributes));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_MeasureWords(benchmark::State& state)
{
    measure(state, words(static_cast<std::size_t>(state.range(0))));
}
// 128 KB, 512 KB and 1 MB (4, 16 and 32 KB in the suite's brief run).
void textSizes(benchmark::internal::Benchmark* benchmark)
{
    for (std::size_t kilobytes : { 128, 512, 1024 })
        benchmark->Arg(static_cast<std::int64_t>(BenchSupport::fullOrSmoke(kilobytes, kilobytes / 32) << 10));
    benchmark->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_MeasureWords)->Apply(textSizes);

void BM_MeasureUnbrokenRun(benchmark::State& state)
{
    measure(state, unbroken(static_cast<std::size_t>(state.range(0))));
}
BENCHMARK(BM_MeasureUnbrokenRun)->Apply(textSizes);

void BM_MeasureUnbrokenLetters(benchmark::State& state)
{
    measure(state, letters(static_cast<std::size_t>(state.range(0))));
}
BENCHMARK(BM_MeasureUnbrokenLetters)->Apply(textSizes);

void BM_MeasureUnbrokenBase64(benchmark::State& state)
{
    measure(state, base64Like(static_cast<std::size_t>(state.range(0))));
}
BENCHMARK(BM_MeasureUnbrokenBase64)->Apply(textSizes);

void BM_MeasureMixed(benchmark::State& state)
{
    measure(state, mixed(static_cast<std::size_t>(state.range(0))));
}
BENCHMARK(BM_MeasureMixed)->Apply(textSizes);

// The same text one line a paragraph: each paragraph is laid out in pieces cut after its tabs.
void BM_MeasureMixedOneLine(benchmark::State& state)
{
    std::string text = mixed(static_cast<std::size_t>(state.range(0)));
    UIKit::Attributes attributes { { UIKit::AttributedStringKey::font(), UIKit::Font::systemFont(17) } };
    for (auto _ : state) // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop's variable
        benchmark::DoNotOptimize(UIKit::sizeWithAttributes(text, attributes));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_MeasureMixedOneLine)->Apply(textSizes);

void BM_MeasureShortLines(benchmark::State& state)
{
    measure(state, shortLines(static_cast<std::size_t>(state.range(0))));
}
BENCHMARK(BM_MeasureShortLines)->Apply(textSizes);

void BM_MeasureDistinctShortLines(benchmark::State& state)
{
    measure(state, distinctShortLines(static_cast<std::size_t>(state.range(0))));
}
BENCHMARK(BM_MeasureDistinctShortLines)->Apply(textSizes);

class Leaf : public UIKit::View {
public:
    Leaf()
        : UIKit::View(CoreGraphics::Rect::zero())
    { }
};

// Builds a chain of that many views (each the only subview of the one before), finds the leaf at
// its end, and lets the chain go. Each add reads what the new view inherits from its superview
// alone and each layout mark stops at the first marked superview, so this grows linearly.
void BM_DeepTree(benchmark::State& state)
{
    auto depth = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop's variable
        auto root = UIKit::View::create({ 0, 0, 100, 100 });
        auto parent = root;
        for (std::size_t i = 1; i < depth; ++i) {
            auto child = UIKit::View::create({ 0, 0, 100, 100 });
            parent->addSubview(child);
            parent = child;
        }
        parent->addSubview(std::make_shared<Leaf>());
        benchmark::DoNotOptimize(QVFrameworkCoreUI::qvFindSubview<Leaf>(*root));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * depth));
}
BENCHMARK(BM_DeepTree)
    ->Arg(BenchSupport::fullOrSmoke(10'000, 100))
    ->Arg(BenchSupport::fullOrSmoke(30'000, 300))
    ->Arg(BenchSupport::fullOrSmoke(100'000, 1'000))
    ->Unit(benchmark::kMillisecond);

class CarouselCell : public UIKit::CollectionViewCell {
public:
    using ItemType = int;
    static constexpr std::string_view reuseIdentifier = "CarouselCell";
    static std::shared_ptr<CarouselCell> create()
    {
        return std::shared_ptr<CarouselCell>(new CarouselCell());
    }
    std::optional<int> item() const { return m_item; }
    void setItem(std::optional<int> item) { m_item = item; }

private:
    CarouselCell()
        : UIKit::CollectionViewCell(CoreGraphics::Rect::zero())
    { }
    std::optional<int> m_item;
};

// A 400-point carousel of three items given a data source of that padding and laid out: each pass
// makes the three cells in view, whatever the padding (past the most a data source takes, it is
// clamped).
void BM_CarouselPadding(benchmark::State& state)
{
    using Carousel = QVFrameworkCoreUI::InfiniteCarouselView<int, CarouselCell>;
    using Source = QVFrameworkCoreUI::InfiniteCarouselViewDataSource<int, CarouselCell>;
    auto carousel = Carousel::create({ 0, 0, 400, 200 });
    auto source = Source::create({ 10, 11, 12 });
    source->setItemPadding(state.range(0));
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop's variable
        carousel->setDataSource(source);
        carousel->layoutIfNeeded();
        benchmark::DoNotOptimize(carousel->collectionView()->visibleCells());
    }
}
BENCHMARK(BM_CarouselPadding)
    ->Arg(BenchSupport::fullOrSmoke(1'000, 10))
    ->Arg(BenchSupport::fullOrSmoke(100'000, 100))
    ->Arg(BenchSupport::fullOrSmoke(10'000'000, 1'000))
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
