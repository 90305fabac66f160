/*
 * Checks that remembered text sizes are right and that they save work. Correctness is tested by
 * comparing each answer with a layout made directly or by a new label, and savings by reading the
 * count of layouts before and after a call. The cache belongs to a thread and labels on that
 * thread share it, so the order of calls matters: a direct layout must be made before the count is
 * read, or it would be counted too.
 */
#include "Platform/UIKit/Text/Label.h"
#include "Platform/UIKit/Text/StringDrawing.h"
#include "Platform/UIKit/Text/TextLayout.h"
#include "Platform/UIKit/Text/TextMeasurementCache.h"

#include <cmath>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <thread>

using namespace UIKit;
using CoreGraphics::Size;

namespace {

// What a label measures, set on it.
struct Settings {
    std::string text = "12,345.678";
    double pointSize = 40;
    Font::Weight weight = Font::Weight::regular;
    int lines = 1;
    LineBreakMode mode = LineBreakMode::byTruncatingTail;
    // 0 sets no limit on the width. It is not a property of the label, so the helper below leaves
    // it out and the tests pass it to sizeThatFits.
    double width = 0;
};

void apply(Label& label, const Settings& settings)
{
    label.setText(settings.text);
    label.setFont(Font::systemFont(settings.pointSize, settings.weight));
    label.setNumberOfLines(settings.lines);
    label.setLineBreakMode(settings.mode);
}

// The same text laid out directly, past every cache, rounded as a label rounds.
Size laidOut(const Settings& settings)
{
    // The options must mirror what a label passes for the same settings. If they drift apart, the
    // comparison fails though no size is stale.
    TextLayout layout(
        AttributedString(settings.text,
            { { AttributedStringKey::font(), Font::systemFont(settings.pointSize, settings.weight) } }),
        { .width = TextSystem::boundedLength(settings.width),
            .lineBreakMode = settings.mode,
            .wrapsAlways = true,
            .maximumNumberOfLines = settings.lines });
    return { std::ceil(layout.size().width), std::ceil(layout.size().height) };
}

// The counter only makes sense as a difference, so take the first reading directly before the call
// under test.
std::uint64_t layoutsSince(std::uint64_t before)
{
    return TextSystem::layoutsMade() - before;
}

} // namespace

TEST(TextMeasurementCache, ALabelsSizeFollowsEveryInputOfItsMeasurement)
{
    // One label through the steps, each changing one input of the one before, so a stale size
    // (the step before's) would show.
    struct Case {
        const char* change;
        Settings settings;
    };
    const Case cases[] = {
        { "the first text", {} },
        { "a longer text", { .text = "12,345.6789" } },
        { "a smaller font", { .text = "12,345.6789", .pointSize = 20 } },
        { "the bold face", { .text = "12,345.6789", .pointSize = 20, .weight = Font::Weight::bold } },
        { "a narrower width",
            { .text = "12,345.6789", .pointSize = 20, .weight = Font::Weight::bold, .width = 60 } },
        { "clipping",
            { .text = "12,345.6789",
                .pointSize = 20,
                .weight = Font::Weight::bold,
                .mode = LineBreakMode::byClipping,
                .width = 60 } },
        { "any number of lines",
            { .text = "12,345.6789",
                .pointSize = 20,
                .weight = Font::Weight::bold,
                .lines = 0,
                .mode = LineBreakMode::byClipping,
                .width = 60 } },
        { "the width back",
            { .text = "12,345.6789",
                .pointSize = 20,
                .weight = Font::Weight::bold,
                .lines = 0,
                .mode = LineBreakMode::byClipping } },
    };
    auto label = Label::create();
    std::optional<Size> previous;
    // The label is kept across the steps on purpose. A new one per step would have no earlier size
    // to return by mistake.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        apply(*label, c.settings);
        Size expected = laidOut(c.settings);
        EXPECT_EQ(label->sizeThatFits({ c.settings.width, 0 }), expected);
        if (previous) {
            // Guards the test itself: if two neighbouring steps had equal sizes, a stale answer
            // would pass unnoticed.
            EXPECT_NE(expected, *previous) << "the case must change the size to show a stale one";
        }
        previous = expected;

        // Another label with the same text and settings measures nothing again.
        auto other = Label::create();
        apply(*other, c.settings);
        std::uint64_t before = TextSystem::layoutsMade();
        EXPECT_EQ(other->sizeThatFits({ c.settings.width, 0 }), expected);
        // The first label has just measured these settings on this thread, so the second finds the
        // size and makes no layout at all.
        EXPECT_EQ(layoutsSince(before), 0U);
    }
}

TEST(TextMeasurementCache, StringSizesInOneFontAreSharedAndOthersMeasured)
{
    auto font = Font::systemFont(33);
    const std::string text = "987 654 321 shared";
    Attributes plain { { AttributedStringKey::font(), font } };
    Size direct
        = TextLayout(AttributedString(text, plain), { .lineBreakMode = LineBreakMode::byClipping }).size();
    // This call also puts the size into the cache, which the count of zero for the coloured text
    // below relies on.
    EXPECT_EQ(sizeWithAttributes(text, plain), direct);
    std::uint64_t before = TextSystem::layoutsMade();
    Attributes coloured { { AttributedStringKey::font(), font },
        { AttributedStringKey::foregroundColor(), Color::create(1, 0, 0, 1) } };
    EXPECT_EQ(sizeWithAttributes(text, coloured), direct) << "a colour does not change a size";
    EXPECT_EQ(layoutsSince(before), 0U);

    auto style = MutableParagraphStyle::create();
    style->setAlignment(TextAlignment::center);
    Attributes styled { { AttributedStringKey::font(), font },
        { AttributedStringKey::paragraphStyle(), std::shared_ptr<ParagraphStyle>(style) } };
    // Alignment moves text without resizing it. Only the size is checked here, not whether a
    // layout was made.
    EXPECT_EQ(sizeWithAttributes(text, styled), direct);
    EXPECT_EQ(sizeWithAttributes(text, {}),
        TextLayout(AttributedString(text), { .lineBreakMode = LineBreakMode::byClipping }).size())
        << "the default font of 12 points";
}

TEST(TextMeasurementCache, EachThreadHasItsOwnAndItStaysWithinItsCapacity)
{
    const TextMeasurementCache::Key key { .text = "thread 123", .pointSize = 21 };
    Size here = TextMeasurementCache::size(key);
    // Starts at 1 so that the expected 0 can only have been written by the thread.
    std::size_t elsewhereBefore = 1;
    Size elsewhere;
    // The thread writes to locals through references, so it must be joined before they are read.
    std::thread([&] {
        elsewhereBefore = TextMeasurementCache::count();
        elsewhere = TextMeasurementCache::size(key);
    }).join();
    EXPECT_EQ(elsewhereBefore, 0U) << "a new thread starts without sizes";
    EXPECT_EQ(elsewhere, here);

    TextMeasurementCache::clear();
    // The loop runs to the capacity inclusive and so adds one text more than fits. "n0" is the
    // oldest and has to make room, which the single new layout below confirms.
    for (std::size_t n = 0; n <= TextMeasurementCache::capacity; ++n)
        TextMeasurementCache::size({ .text = "n" + std::to_string(n) });
    EXPECT_EQ(TextMeasurementCache::count(), TextMeasurementCache::capacity);
    std::uint64_t before = TextSystem::layoutsMade();
    Size first = TextMeasurementCache::size({ .text = "n0" });
    EXPECT_EQ(layoutsSince(before), 1U) << "the least recently used size was forgotten";
    EXPECT_EQ(first, TextLayout(AttributedString("n0"), {}).size());

    // One character over the limit is the shortest text that is measured but not kept. Its size
    // must still be right.
    const std::string longText(TextMeasurementCache::longestCachedText + 1, '7');
    TextMeasurementCache::clear();
    Size measured = TextMeasurementCache::size({ .text = longText });
    EXPECT_EQ(measured, TextLayout(AttributedString(longText), {}).size());
    EXPECT_EQ(TextMeasurementCache::count(), 0U) << "long texts are not kept";
    TextMeasurementCache::clear();
}

TEST(TextMeasurementCache, AShrinkingLabelSearchesItsScaleOncePerTextAndBounds)
{
    // Each step changes one thing the scale depends on; the label answers what a new label with
    // the same settings answers, and asking again lays nothing out.
    struct Case {
        const char* change;
        std::string text;
        double width;
        double minimumScale;
        double pointSize;
    };
    const Case cases[] = {
        { "a text too wide", "12,345.678", 100, 0.3, 40 },
        { "a longer text", "12,345.67891", 100, 0.3, 40 },
        { "wider bounds", "12,345.67891", 150, 0.3, 40 },
        { "a higher minimum", "12,345.67891", 150, 0.9, 40 },
        { "a smaller font", "12,345.67891", 150, 0.3, 30 },
    };
    // Both labels go through the same setters in the same order, so a difference in scale can only
    // come from what the reused label remembers.
    auto configure = [](Label& label, const Case& c) {
        label.setFrame({ 0, 0, c.width, 50 });
        label.setFont(Font::systemFont(c.pointSize));
        label.setText(c.text);
        label.setAdjustsFontSizeToFitWidth(true);
        label.setMinimumScaleFactor(c.minimumScale);
    };
    auto label = Label::create();
    std::optional<double> previous;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        configure(*label, c);
        auto fresh = Label::create();
        configure(*fresh, c);
        double expected = fresh->fontScaleToFitBounds();
        EXPECT_EQ(label->fontScaleToFitBounds(), expected);
        if (previous) {
            // At 40 points the longer text needs less than 150 / 229 = 0.66 to fit, so a minimum
            // of 0.9 decides that step and changes the scale.
            EXPECT_NE(expected, *previous) << "the case must change the scale to show a stale one";
        }
        previous = expected;
        std::uint64_t before = TextSystem::layoutsMade();
        EXPECT_EQ(label->fontScaleToFitBounds(), expected);
        // The displayed font is the label's own size times the scale. It must reuse the scale
        // already found, since the layout count is read after this call too.
        EXPECT_EQ(label->displayedFont()->pointSize(), c.pointSize * expected);
        EXPECT_EQ(layoutsSince(before), 0U);
    }
}
