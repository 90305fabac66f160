// What a label's size costs against the bare Pango measurement under it: the label builds its
// attributed text and a layout for every question, the bare measurement reuses one layout and only
// sets the text. The difference is what the label adds.
#include "Platform/UIKit/Font.h"
#include "Platform/UIKit/Label.h"
#include "Platform/UIKit/TextLayout.h"

#include <benchmark/benchmark.h>
#include <pango/pango.h>

namespace {

const char* const s_text = "-1,234,567.8"; // 12 characters, as a display shows a number

void BM_LabelSizeThatFits(benchmark::State& state)
{
    auto label = UIKit::Label::create({ 0, 0, 300, 60 });
    label->setFont(UIKit::Font::systemFont(40));
    label->setText(s_text);
    for (auto _ : state)
        benchmark::DoNotOptimize(label->sizeThatFits({ 300, 0 }));
}
BENCHMARK(BM_LabelSizeThatFits);

void BM_LabelIntrinsicContentSize(benchmark::State& state)
{
    auto label = UIKit::Label::create({ 0, 0, 300, 60 });
    label->setFont(UIKit::Font::systemFont(40));
    label->setText(s_text);
    for (auto _ : state)
        benchmark::DoNotOptimize(label->intrinsicContentSize());
}
BENCHMARK(BM_LabelIntrinsicContentSize);

void BM_PangoReusedLayout(benchmark::State& state)
{
    PangoLayout* layout = pango_layout_new(UIKit::TextSystem::pangoContext());
    PangoFontDescription* description = pango_font_description_from_string("DejaVu Sans");
    pango_font_description_set_absolute_size(description, 40 * PANGO_SCALE);
    pango_layout_set_font_description(layout, description);
    pango_font_description_free(description);
    for (auto _ : state) {
        pango_layout_set_text(layout, s_text, -1);
        PangoRectangle logical;
        pango_layout_get_extents(layout, nullptr, &logical);
        benchmark::DoNotOptimize(logical);
    }
    g_object_unref(layout);
}
BENCHMARK(BM_PangoReusedLayout);

} // namespace

BENCHMARK_MAIN();
