/*
 * Checks the text helpers for strings and labels: the defaults that short drawing and measuring
 * calls fill in, how labels are resized around their text, when text counts as truncated, and
 * which calls report being made off the main thread. The forwarding test swaps in a recording
 * tools object; the other tests do real drawing and measuring and compare pixels, sizes or frames.
 * The installed object is reached by free functions, so a scope object puts the recorder in and
 * takes it out again. Most expected sizes come from the font's line height or a second
 * measurement, not from fixed numbers.
 */
#include "Platform/Testing/MainActorReports.h"
#include "Platform/UIKit/Drawing/GraphicsContext.h"
#include "Platform/UIKit/Drawing/ImageContext.h"
#include "Platform/UIKit/Text/StringDrawing.h"
#include "QVFrameworkCoreUI/Text/NSStringDrawing.h"
#include "QVFrameworkCoreUI/Text/UILabelSizing.h"
#include "QVFrameworkCoreUI/Text/UILabelTools.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <thread>

using namespace QVFrameworkCoreUI;
using CoreGraphics::Rect;
using CoreGraphics::Size;
using UIKit::AttributedStringKey;
using UIKit::Color;
using UIKit::Font;
using UIKit::Label;
using UIKit::LineBreakMode;
using UIKit::TextAlignment;

namespace {

// Serves as the height limit when measuring, which leaves the width as the one constraint and lets
// text wrap onto as many lines as it needs.
constexpr double unbounded = std::numeric_limits<double>::max();
const std::string pangram = "The quick brown fox jumps over the lazy dog";

// Records what reaches the full forms, and draws nothing.
struct RecordingTools final : StringDrawingTools {
    // Keeps its own copy of the text and rect, because the string built from a literal such as "a"
    // is gone once the drawing call returns.
    struct Draw {
        std::string text;
        Rect rect;
        std::shared_ptr<Font> font;
        std::shared_ptr<Color> color;
        LineBreakMode mode;
        TextAlignment alignment;
    };
    // Mutable because the overrides are const and still have to append to these lists.
    mutable std::vector<Draw> draws;
    mutable std::vector<LineBreakMode> sizes;
    void qvDrawInRect(const std::string& text, const Rect& rect, const std::shared_ptr<Font>& font,
        const std::shared_ptr<Color>& color, LineBreakMode mode, TextAlignment alignment) const override
    {
        draws.push_back({ text, rect, font, color, mode, alignment });
    }
    // Notes the mode and then lets the base class measure, so the caller still gets a real size.
    Size qvSizeWithFont(const std::string& text, const std::shared_ptr<Font>& font, Size size,
        LineBreakMode mode) const override
    {
        sizes.push_back(mode);
        return StringDrawingTools::qvSizeWithFont(text, font, size, mode);
    }
};

// Ties the recorder to a scope. The destructor also runs when a failed ASSERT leaves the test
// early, so the recorder does not stay installed for the tests that follow.
struct InstalledTools {
    std::shared_ptr<RecordingTools> tools = std::make_shared<RecordingTools>();
    InstalledTools() { StringDrawingTools::install(tools); }
    ~InstalledTools() { StringDrawingTools::install(nullptr); }
};

// Makes a new context for each call, so two results differ only through what the closures draw.
// The context must be pushed before the closure runs, since the string calls take no context
// argument and draw into the current one.
std::vector<std::uint8_t> pixelsOf(const std::function<void()>& drawing)
{
    auto context = UIKit::ImageContext::create({ 120, 60 }, 2);
    UIKit::graphicsPushContext(*context);
    drawing();
    UIKit::graphicsPopContext();
    return context->makeImage()->cgImage()->pixels;
}

// Passing nullopt gives a label without text, which the tests use for the case where there is
// nothing to measure.
std::shared_ptr<Label> labelWithText(std::optional<std::string> text, Rect frame)
{
    auto label = Label::create(frame);
    label->setText(std::move(text));
    return label;
}

} // namespace

TEST(StringDrawing, ShortFormsSendTheFullFormWithTheirDefaults)
{
    InstalledTools installed;
    auto font = Font::systemFont(14);
    auto color = Color::create(1, 0, 0, 1);
    Rect rect { 1, 2, 30, 40 };
    // When colored is false, the full form is expected to receive a null color, whether the short
    // form left it out or the caller passed nullptr.
    struct Case {
        const char* name;
        std::function<void()> call;
        bool colored;
        LineBreakMode mode;
        TextAlignment alignment;
    };
    const Case cases[] = {
        { "qvDrawInRect:withFont:", [&] { qvDrawInRect("a", rect, font); }, false,
            LineBreakMode::byWordWrapping, TextAlignment::left },
        { "qvDrawInRect:withFont:color:", [&] { qvDrawInRect("a", rect, font, color); }, true,
            LineBreakMode::byWordWrapping, TextAlignment::left },
        { "qvDrawInRect:withFont:alignment:", [&] { qvDrawInRect("a", rect, font, TextAlignment::center); },
            false, LineBreakMode::byWordWrapping, TextAlignment::center },
        { "qvDrawInRect:withFont:lineBreakMode:",
            [&] { qvDrawInRect("a", rect, font, LineBreakMode::byClipping); }, false,
            LineBreakMode::byClipping, TextAlignment::left },
        { "qvDrawInRect:withFont:color:alignment:",
            [&] { qvDrawInRect("a", rect, font, color, TextAlignment::right); }, true,
            LineBreakMode::byWordWrapping, TextAlignment::right },
        { "qvDrawInRect:withFont:color:lineBreakMode:",
            [&] { qvDrawInRect("a", rect, font, color, LineBreakMode::byTruncatingTail); }, true,
            LineBreakMode::byTruncatingTail, TextAlignment::left },
        { "qvDrawInRect:withFont:color:lineBreakMode:alignment:",
            [&] {
                // The full form itself, with values that differ from the defaults, so a default
                // overriding an explicit mode or alignment would show up here.
                qvDrawInRect(
                    "a", rect, font, nullptr, LineBreakMode::byCharWrapping, TextAlignment::justified);
            },
            false, LineBreakMode::byCharWrapping, TextAlignment::justified },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One recorder serves all the cases, so the previous draw has to go before the count of
        // one means anything.
        installed.tools->draws.clear();
        c.call();
        // Must be an ASSERT: front() on an empty vector is undefined, so the test has to stop here
        // if nothing arrived.
        ASSERT_EQ(installed.tools->draws.size(), 1u);
        const auto& draw = installed.tools->draws.front();
        EXPECT_EQ(draw.rect, rect);
        // Shared pointers compare by address, so this demands the very same font object and not
        // merely an equal one.
        EXPECT_EQ(draw.font, font);
        EXPECT_EQ(draw.color, c.colored ? color : nullptr);
        EXPECT_EQ(draw.mode, c.mode);
        EXPECT_EQ(draw.alignment, c.alignment);
    }
    // The list of sizes is not cleared before this point. Comparing it whole therefore also shows
    // that none of the drawing cases measured through the recorder.
    qvSizeWithFont("a", font, { 100, 100 });
    qvSizeWithFont("a", font, { 100, 100 }, LineBreakMode::byClipping);
    EXPECT_EQ(installed.tools->sizes,
        (std::vector<LineBreakMode> { LineBreakMode::byWordWrapping, LineBreakMode::byClipping }));
}

TEST(StringDrawing, ShortAndFullFormsDrawTheSamePixels)
{
    auto font = Font::systemFont(14);
    Rect rect { 4, 4, 110, 50 };
    auto shortForm = pixelsOf([&] { qvDrawInRect(pangram, rect, font); });
    auto fullForm = pixelsOf([&] {
        qvDrawInRect(pangram, rect, font, nullptr, LineBreakMode::byWordWrapping, TextAlignment::left);
    });
    EXPECT_EQ(shortForm, fullForm);
    // Two blank images would be equal as well, so the comparison above proves something only if
    // the drawing left a mark.
    EXPECT_NE(shortForm, pixelsOf([] {})) << "something was drawn";
    // A different alignment has to change the pixels, which shows that the images are sensitive to
    // the arguments passed on.
    EXPECT_NE(shortForm, pixelsOf([&] { qvDrawInRect(pangram, rect, font, TextAlignment::right); }));
}

TEST(StringDrawing, MeasuresOneLineOrWrappedWithinASize)
{
    auto font = Font::systemFont(17);
    Size line = qvSizeWithFont(pangram, font);
    EXPECT_NEAR(line.height, font->lineHeight(), 1e-9);
    // The same text that took one line above now has to break to stay within 100 points, and needs
    // at least three lines.
    Size wrapped = qvSizeWithFont(pangram, font, { 100, unbounded });
    EXPECT_LE(wrapped.width, 100);
    EXPECT_GE(wrapped.height, 3 * font->lineHeight());
    // Holds only while the summed line heights are fractional. It pins that string measuring
    // returns the raw height, unlike heightForWidth, which rounds up.
    EXPECT_NE(wrapped.height, std::ceil(wrapped.height)) << "not rounded";
    // Clipping does not wrap, so the height stays at one line although the width limit is the same
    // 100.
    Size clipped = qvSizeWithFont(pangram, font, { 100, unbounded }, LineBreakMode::byClipping);
    EXPECT_NEAR(clipped.height, font->lineHeight(), 1e-9);
}

TEST(LabelSizing, ResizesKeepingTheTopLeftCorner)
{
    // The height of 5 is less than one line, so a call that does nothing cannot pass for one that
    // resizes.
    auto label = labelWithText("Hello, world", { 10, 20, 80, 5 });
    qvHeightToFit(*label);
    // The text is about 100.7 points wide in one line, as measured below, and the label just 80.
    // The height is still a single line, so it is not wrapped to the label's width here.
    EXPECT_EQ(label->frame(), (Rect { 10, 20, 80, label->font()->lineHeight() }));

    label->setFrame({ 10, 20, 80, 5 });
    qvWidthToFit(*label);
    EXPECT_NEAR(label->frame().width(), 100.708984, 1e-5) << "the pinned one-line width";
    EXPECT_EQ(label->frame().origin, (CoreGraphics::Point { 10, 20 }));
    EXPECT_EQ(label->frame().height(), 5);

    label->setText(pangram);
    label->setFrame({ 10, 20, 80, 5 });
    // The 100 limits the measuring and is not applied to the frame: the label keeps its width of
    // 80 and takes just the height found.
    qvSetHeightForTextInBounds(*label, { 100, unbounded });
    auto expected = UIKit::boundingRectWithSize(pangram, { 100, unbounded },
        UIKit::StringDrawingOptions::usesLineFragmentOrigin,
        { { AttributedStringKey::font(), label->font() } });
    EXPECT_EQ(label->frame(), (Rect { 10, 20, 80, expected.height() }));

    label->setFrame({ 10, 20, 80, 5 });
    // Differs from the call above in three ways: the height is rounded up, the width may become
    // smaller than the 100 given, and the label itself is switched to unlimited lines with word
    // wrapping.
    qvSizeToFitFixedWidth(*label, 100);
    EXPECT_EQ(label->frame().origin, (CoreGraphics::Point { 10, 20 }));
    EXPECT_EQ(label->frame().height(), std::ceil(expected.height()));
    EXPECT_LE(label->frame().width(), 100);
    EXPECT_EQ(label->numberOfLines(), 0);
    EXPECT_EQ(label->lineBreakMode(), LineBreakMode::byWordWrapping);

    auto empty = labelWithText(std::nullopt, { 10, 20, 80, 5 });
    qvSetHeightForTextInBounds(*empty, { 100, 100 });
    qvWidthToFit(*empty);
    EXPECT_EQ(empty->frame(), (Rect { 10, 20, 80, 5 })) << "nothing without text";
}

TEST(LabelSizing, MinimumFontSizeShrinksToHalf)
{
    auto label = labelWithText("12,345.678", { 0, 0, 10, 50 });
    label->setFont(Font::systemFont(40));
    double full = qvSizeWithFont("12,345.678", label->font()).width;
    // Slightly more than half the full width, so the needed scale lies just above the limit. If
    // the full width were 200, the label would be 100.25 wide, the scale 0.50125 and the font
    // about 20.05 points.
    label->setFrame({ 0, 0, full / 2 + 0.25, 50 });
    qvSetMinimumFontSizeToMinimum(*label);
    EXPECT_TRUE(label->adjustsFontSizeToFitWidth());
    EXPECT_EQ(label->minimumScaleFactor(), 0.5);
    EXPECT_NEAR(label->displayedFont()->pointSize(), 20, 0.2);
    // A quarter of the width would call for 10 points, but the scale stops at 0.5, which leaves 40
    // * 0.5 = 20.
    label->setFrame({ 0, 0, full / 4, 50 });
    EXPECT_EQ(label->displayedFont()->pointSize(), 20) << "never below half";
}

TEST(LabelTools, HeightForWidthIsWholeAndZeroForEmptyText)
{
    auto font = Font::systemFont(17);
    UIKit::Attributes keyed { { AttributedStringKey::font(), font } };
    for (const std::string& text : { std::string("a"), pangram, std::string("one\ntwo\nthree") }) {
        SCOPED_TRACE(text);
        double height = heightForWidth(100, text, keyed);
        EXPECT_EQ(height, std::ceil(height));
        EXPECT_GE(height, font->lineHeight());
        // The overload with string keys must find the font under "NSFont" and so reach the same
        // height as the typed key.
        EXPECT_EQ(
            heightForWidth(100, text, std::map<std::string, UIKit::AttributeValue> { { "NSFont", font } }),
            height)
            << "keys given as plain texts";
    }
    // The rounding happens once, on the total. With a line height of 20.3, three lines would give
    // 61, whereas rounding each line first would give 63.
    EXPECT_EQ(heightForWidth(100, "one\ntwo\nthree", keyed), std::ceil(3 * font->lineHeight()));
    // Empty text takes no height at all, not the height of one empty line.
    EXPECT_EQ(heightForWidth(100, "", keyed), 0);
}

TEST(LabelTools, TruncationComparesTheBoundsWithTheWrappedText)
{
    auto font = Font::systemFont(17);
    std::string text = "1234567890";
    // The labels below keep their default font, so this width suits them only as long as that font
    // measures like the 17-point system font.
    double width = qvSizeWithFont(text, font).width;
    double oneLine = font->lineHeight();
    struct Case {
        const char* name;
        std::optional<std::string> text;
        double width;
        bool truncated;
    };
    // The labels are exactly one line high, so wrapping onto a second line is what makes a text
    // count as truncated. The extra 0.01 keeps the fitting case clear of floating-point equality.
    const Case cases[] = {
        { "no text", std::nullopt, 10, false },
        { "fits its width", text, width + 0.01, false },
        { "one character too long", text + "1", width + 0.01, true },
        { "wraps to two lines", pangram, 100, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto label = labelWithText(c.text, { 0, 0, c.width, oneLine });
        EXPECT_EQ(isTextTruncated(*label), c.truncated);
    }
    // Same text and width as the last case, but with room for ten lines: the height decides the
    // answer, not the wrapping.
    auto tall = labelWithText(pangram, { 0, 0, 100, 10 * oneLine });
    EXPECT_FALSE(isTextTruncated(*tall));
}

TEST(LabelSizing, EntriesReportCallsOffTheMainThread)
{
    auto label = labelWithText("a", { 0, 0, 50, 20 });
    // A null file marks a call that is expected to report nothing on either thread.
    struct Case {
        const char* file;
        std::function<void()> call;
    };
    const Case cases[] = {
        { "QVFrameworkCoreUI/UILabel+Sizing", [&] { qvHeightToFit(*label); } },
        { "QVFrameworkCoreUI/UILabel+Sizing",
            [&] {
                qvSetHeightForTextInBounds(*label, { 50, 50 });
            } },
        { "QVFrameworkCoreUI/UILabel+Sizing", [&] { qvWidthToFit(*label); } },
        { "QVFrameworkCoreUI/UILabel+Sizing", [&] { qvSizeToFitFixedWidth(*label, 50); } },
        { "QVFrameworkCoreUI/UILabel+Sizing", [&] { qvSetMinimumFontSizeToMinimum(*label); } },
        { "QVFrameworkCoreUI/UILabel+Tools", [&] { heightForWidth(50, "a", UIKit::Attributes {}); } },
        { "QVFrameworkCoreUI/UILabel+Tools",
            [&] { heightForWidth(50, "a", std::map<std::string, UIKit::AttributeValue> {}); } },
        { "QVFrameworkCoreUI/UILabel+Tools", [&] { isTextTruncated(*label); } },
        { nullptr,
            [&] {
                qvSizeWithFont("a", label->font(), { 50, 50 });
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file ? c.file : "string measuring");
        // Created anew for each case, so the counts start at zero and do not carry over.
        Testing::MainActorReports reports;
        c.call();
        EXPECT_EQ(reports.count(), 0u) << "on the main thread";
        // Joining at once means the label is used by one thread at a time, and the report has been
        // made before it is counted.
        std::thread(c.call).join();
        if (c.file) {
            EXPECT_EQ(reports.count(c.file), 1u);
            // The total is checked as well as the count for the file, so an entry that works
            // through another checked entry must not add a second report.
            EXPECT_EQ(reports.count(), 1u);
        } else {
            EXPECT_EQ(reports.count(), 0u) << "string operations make no check";
        }
    }
}
