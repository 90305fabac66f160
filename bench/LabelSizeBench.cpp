// What a label's size costs against the bare Pango measurement under it, like with like:
// - "ChangingText": every question is a text not measured before (a number that counts up), so
//   the label lays it out; the bare side sets the same texts on one reused layout and reads its
//   extents. Their ratio is what the label adds to a real layout.
// - "SameText": the same text every time. The label answers from the measurement cache; the bare
//   side has no cache, so it lays the text out again each time (Pango forgets a layout's lines
//   when its text is set). This pair shows what the cache saves, not what the label adds.
// - "Shrinking": a label that shrinks its font to fit, asked for its scale with the same text and
//   bounds (as each draw does), against one Pango layout of that text.
#include "Platform/Swift/CHandlesPango.h"
#include "Platform/UIKit/Text/Font.h"
#include "Platform/UIKit/Text/Label.h"
#include "Platform/UIKit/Text/TextLayout.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <pango/pango.h>
#include <string>

namespace {

const char* const s_text = "-1,234,567.8"; // 12 characters, as a display shows a number

// The n-th of texts that never repeat within a run, shaped like s_text.
std::string changingText(std::int64_t n)
{
    const long long value = n;
    char text[32];
    std::snprintf(text, sizeof text, "-%lld,%03lld.8", value / 1000 + 1, value % 1000);
    return text;
}

std::shared_ptr<UIKit::Label> makeLabel()
{
    auto label = UIKit::Label::create({ 0, 0, 300, 60 });
    label->setFont(UIKit::Font::systemFont(40));
    label->setText(s_text);
    return label;
}

// A reused Pango layout in the label's face and size.
Swift::GObjectHandle<PangoLayout> makeBareLayout()
{
    Swift::GObjectHandle<PangoLayout> layout(pango_layout_new(UIKit::TextSystem::pangoContext()));
    Swift::PangoFontDescriptionHandle description(pango_font_description_from_string("DejaVu Sans"));
    pango_font_description_set_absolute_size(description.get(), 40 * PANGO_SCALE);
    pango_layout_set_font_description(layout.get(), description.get());
    return layout;
}

void countLayouts(benchmark::State& state, std::uint64_t before)
{
    state.counters["layouts"] = static_cast<double>(UIKit::TextSystem::layoutsMade() - before)
        / static_cast<double>(state.iterations());
}

void BM_LabelSizeThatFitsChangingText(benchmark::State& state)
{
    auto label = makeLabel();
    std::int64_t n = 0;
    const std::uint64_t before = UIKit::TextSystem::layoutsMade();
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop's variable
        label->setText(changingText(n++));
        benchmark::DoNotOptimize(label->sizeThatFits({ 300, 0 }));
    }
    countLayouts(state, before);
}
BENCHMARK(BM_LabelSizeThatFitsChangingText);

void BM_PangoReusedLayoutChangingText(benchmark::State& state)
{
    Swift::GObjectHandle<PangoLayout> handle = makeBareLayout();
    PangoLayout* layout = handle.get();
    std::int64_t n = 0;
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop's variable
        std::string text = changingText(n++);
        pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
        PangoRectangle logical;
        pango_layout_get_extents(layout, nullptr, &logical);
        benchmark::DoNotOptimize(logical);
    }
}
BENCHMARK(BM_PangoReusedLayoutChangingText);

void BM_LabelSizeThatFitsSameText(benchmark::State& state)
{
    auto label = makeLabel();
    const std::uint64_t before = UIKit::TextSystem::layoutsMade();
    for (auto _ : state) // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop's variable
        benchmark::DoNotOptimize(label->sizeThatFits({ 300, 0 }));
    countLayouts(state, before);
}
BENCHMARK(BM_LabelSizeThatFitsSameText);

void BM_LabelIntrinsicContentSizeSameText(benchmark::State& state)
{
    auto label = makeLabel();
    const std::uint64_t before = UIKit::TextSystem::layoutsMade();
    for (auto _ : state) // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop's variable
        benchmark::DoNotOptimize(label->intrinsicContentSize());
    countLayouts(state, before);
}
BENCHMARK(BM_LabelIntrinsicContentSizeSameText);

void BM_PangoReusedLayoutSameText(benchmark::State& state)
{
    Swift::GObjectHandle<PangoLayout> handle = makeBareLayout();
    PangoLayout* layout = handle.get();
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop's variable
        pango_layout_set_text(layout, s_text, -1);
        PangoRectangle logical;
        pango_layout_get_extents(layout, nullptr, &logical);
        benchmark::DoNotOptimize(logical);
    }
}
BENCHMARK(BM_PangoReusedLayoutSameText);

void BM_ShrinkingLabelScaleSameTextAndBounds(benchmark::State& state)
{
    // Too wide for 120 points at 40: the scale is searched for.
    auto label = UIKit::Label::create({ 0, 0, 120, 60 });
    label->setFont(UIKit::Font::systemFont(40));
    label->setText(s_text);
    label->setAdjustsFontSizeToFitWidth(true);
    label->setMinimumScaleFactor(0.3);
    const std::uint64_t before = UIKit::TextSystem::layoutsMade();
    for (auto _ : state) // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop's variable
        benchmark::DoNotOptimize(label->fontScaleToFitBounds());
    countLayouts(state, before);
}
BENCHMARK(BM_ShrinkingLabelScaleSameTextAndBounds);

} // namespace

BENCHMARK_MAIN();
