/*
 * Checks text measuring, fonts, wrapping, labels and drawing, partly against fixed figures and
 * partly by comparing two routes to the same result. Strings are measured through attribute lists
 * built by two small helpers, and labels are then compared with those string sizes. Drawing tests
 * push an image context, draw into it, pop it and read the pixels back. Tests that change the text
 * size of the shared application reset it afterwards, because later expectations such as a
 * 17-point body font rely on the default.
 */
#include "Platform/UIKit/Application/Application.h"
#include "Platform/UIKit/Drawing/GraphicsContext.h"
#include "Platform/UIKit/Drawing/ImageContext.h"
#include "Platform/UIKit/Text/Font.h"
#include "Platform/UIKit/Text/Label.h"
#include "Platform/UIKit/Text/StringDrawing.h"
#include "Platform/UIKit/Text/TextLayout.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <string>

using namespace UIKit;
using CoreGraphics::Rect;
using CoreGraphics::Size;

namespace {

Attributes fontAttributes(std::shared_ptr<Font> font)
{
    return { { AttributedStringKey::font(), std::move(font) } };
}

// Builds attributes that differ from the plain font ones by a single paragraph style, so a test
// can vary the line break mode and hold everything else fixed.
Attributes withLineBreakMode(std::shared_ptr<Font> font, LineBreakMode mode)
{
    auto style = MutableParagraphStyle::create();
    style->setLineBreakMode(mode);
    // The mutable style is handed over as a shared pointer to its base class, the same type the
    // other paragraph style attributes here are stored under.
    return { { AttributedStringKey::font(), std::move(font) },
        { AttributedStringKey::paragraphStyle(), std::shared_ptr<ParagraphStyle>(style) } };
}

// The largest finite double stands for no limit. Infinity and not-a-number are different inputs
// and get their own cases in the height test.
constexpr double unbounded = std::numeric_limits<double>::max();
const std::string pangram = "The quick brown fox jumps over the lazy dog";

// How many pixels of the image are drawn on (alpha above a trace), inside and outside a rectangle
// of pixels.
struct Ink {
    std::size_t inside = 0;
    std::size_t outside = 0;
};
// The rectangle is half-open: a pixel at x equal to maxX counts as outside. It is in pixels, so a
// caller with a context scaled by 2 would have to double its points first.
Ink inkOf(const Image& image, Rect pixels)
{
    Ink ink;
    const Bitmap& bitmap = *image.cgImage();
    for (std::size_t y = 0; y < bitmap.height; ++y) {
        for (std::size_t x = 0; x < bitmap.width; ++x) {
            // Each pixel takes four bytes with alpha last, and rows follow each other without
            // padding. In a bitmap 10 wide, pixel (2, 1) has its alpha at (1 * 10 + 2) * 4 + 3 =
            // 51. Alpha below 16 counts as blank, so the faintest edge smoothing is not taken for
            // ink.
            if (bitmap.pixels[(y * bitmap.width + x) * 4 + 3] < 16)
                continue;
            bool in = double(x) >= pixels.minX() && double(x) < pixels.maxX() && double(y) >= pixels.minY()
                && double(y) < pixels.maxY();
            ++(in ? ink.inside : ink.outside);
        }
    }
    return ink;
}

} // namespace

// These figures pin the font set-up: DejaVu Sans from the private configuration, no metric hinting.
TEST(TextLayout, MeasuresFixedFiguresWithThePinnedFonts)
{
    // The height depends on the font and not on the characters: all four 40-point cases expect
    // 46.5625, whether the text is one bracket or ten characters, regular or bold.
    struct Case {
        const char* text;
        double pointSize;
        Font::Weight weight;
        double width;
        double height;
    };
    const Case cases[] = {
        { "12,345.678", 40, Font::Weight::regular, 229.023438, 46.5625 },
        { "\u00d7", 40, Font::Weight::regular, 33.515625, 46.5625 },
        { "(", 40, Font::Weight::regular, 15.605469, 46.5625 },
        { "12,345.678", 40, Font::Weight::bold, 253.046875, 46.5625 },
        { "Hello, world", 17, Font::Weight::regular, 100.708984, 19.789062 },
        { "Hello, world", 17, Font::Weight::bold, 115.233398, 19.789062 },
    };
    for (const Case& c : cases) {
        // The trace names the text and size in a failure message, since the cases share the same
        // two expectations.
        SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.pointSize));
        Size size = sizeWithAttributes(c.text, fontAttributes(Font::systemFont(c.pointSize, c.weight)));
        EXPECT_NEAR(size.width, c.width, 1e-5);
        EXPECT_NEAR(size.height, c.height, 1e-5);
    }
    // Empty text has no height either, not the height of one empty line. Callers that need room
    // for a line have to ask the font.
    EXPECT_EQ(sizeWithAttributes("", fontAttributes(Font::systemFont(17))), Size::zero());
}

// The figures fit together: 15.779785 above the baseline plus 4.009277 below it, with no leading,
// gives the line height 19.789062. The descender is negative, so it is subtracted.
TEST(TextLayout, FontMetricsComeFromTheFace)
{
    auto font = Font::systemFont(17);
    EXPECT_NEAR(font->ascender(), 15.779785, 1e-5);
    EXPECT_NEAR(font->descender(), -4.009277, 1e-5);
    EXPECT_EQ(font->leading(), 0);
    EXPECT_NEAR(font->lineHeight(), 19.789062, 1e-5);
    EXPECT_NEAR(font->capHeight(), 12.393066, 1e-5);
    EXPECT_NEAR(font->xHeight(), 9.296875, 1e-5);
    // Metrics grow in proportion to the size, and the bold face has the same line height as the
    // regular one: 34 points bold is exactly twice 17 points regular.
    EXPECT_NEAR(Font::boldSystemFont(34)->lineHeight(), 2 * font->lineHeight(), 1e-9);
}

TEST(TextLayout, NineWeightsMapOntoTwoFacesByOneRule)
{
    struct Case {
        Font::Weight weight;
        const char* name;
        bool bold;
    };
    // The last two cases are not named weights. 0.1 takes the name of regular, and -1 takes the
    // name of the lightest weight. The change of face falls between medium and semibold.
    const Case cases[] = {
        { Font::Weight::ultraLight, "System-UltraLight", false },
        { Font::Weight::thin, "System-Thin", false },
        { Font::Weight::light, "System-Light", false },
        { Font::Weight::regular, "System", false },
        { Font::Weight::medium, "System-Medium", false },
        { Font::Weight::semibold, "System-Semibold", true },
        { Font::Weight::bold, "System-Bold", true },
        { Font::Weight::heavy, "System-Heavy", true },
        { Font::Weight::black, "System-Black", true },
        { Font::Weight(0.1), "System", false },
        { Font::Weight(-1), "System-UltraLight", false },
    };
    double regularWidth = sizeWithAttributes("abc", fontAttributes(Font::systemFont(20))).width;
    double boldWidth = sizeWithAttributes("abc", fontAttributes(Font::boldSystemFont(20))).width;
    // If both faces measured the same, the width check in the loop could not tell them apart, so
    // the test stops here.
    ASSERT_GT(boldWidth, regularWidth);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto font = Font::systemFont(20, c.weight);
        EXPECT_EQ(font->fontName(), c.name);
        EXPECT_EQ(c.weight.usesBoldFace(), c.bold);
        // Exact equality is meant: weights sharing a face must give the identical width at one
        // size. Light text is therefore as wide as regular, though the font names differ.
        EXPECT_EQ(sizeWithAttributes("abc", fontAttributes(font)).width, c.bold ? boldWidth : regularWidth);
    }
}

TEST(TextLayout, TextStylesHaveThePlatformSizesPerCategory)
{
    struct Case {
        Font::TextStyle style;
        ContentSizeCategory category;
        double size;
    };
    // Not every style follows the category all the way down: caption2 is 11 points at small. An
    // unspecified category and an unknown name both fall back to 17, the size body has at large.
    const Case cases[] = {
        { Font::TextStyle::body, ContentSizeCategory::large(), 17 },
        { Font::TextStyle::body, ContentSizeCategory::extraSmall(), 14 },
        { Font::TextStyle::body, ContentSizeCategory::extraExtraExtraLarge(), 23 },
        { Font::TextStyle::body, ContentSizeCategory::accessibilityExtraExtraExtraLarge(), 53 },
        { Font::TextStyle::largeTitle, ContentSizeCategory::accessibilityMedium(), 44 },
        { Font::TextStyle::caption2, ContentSizeCategory::small(), 11 },
        { Font::TextStyle::footnote, ContentSizeCategory::extraLarge(), 15 },
        { Font::TextStyle::body, ContentSizeCategory::unspecified(), 17 },
        { Font::TextStyle::body, ContentSizeCategory("UICTContentSizeCategoryNew"), 17 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.category.rawValue());
        EXPECT_EQ(Font::preferredPointSize(c.style, c.category), c.size);
        EXPECT_EQ(Font::preferredFont(c.style, TraitCollection::withPreferredContentSizeCategory(c.category))
                      ->pointSize(),
            c.size);
    }
    // Without a collection (or with an unspecified category) the application's text size holds.
    Application::shared()->setPreferredContentSizeCategory(ContentSizeCategory::extraExtraLarge());
    // Two ways of giving no category must agree: no collection at all, and a collection whose
    // category is unset. Both take the application's extraExtraLarge, which makes body 21 points.
    EXPECT_EQ(Font::preferredFont(Font::TextStyle::body)->pointSize(), 21);
    EXPECT_EQ(Font::preferredFont(Font::TextStyle::body, TraitCollection {})->pointSize(), 21);
    // The application object is shared by all tests in the process, so the category must go back
    // before anything else asks for a preferred font.
    Application::shared()->reset();
    EXPECT_EQ(Font::preferredFont(Font::TextStyle::headline)->weight(), Font::Weight::semibold);
    EXPECT_EQ(Font::preferredFont(Font::TextStyle::headline)->textStyle(), Font::TextStyle::headline);
}

TEST(TextLayout, DescriptorsCarryTraitsAndAddedAttributesWin)
{
    auto headline = FontDescriptor::preferredFontDescriptor(Font::TextStyle::headline,
        TraitCollection::withPreferredContentSizeCategory(ContentSizeCategory::small()));
    EXPECT_EQ(headline.pointSize(), 15);
    // The traits are optional and are dereferenced below, so the test must stop here if they are
    // absent.
    ASSERT_TRUE(headline.fontAttributes().traits);
    EXPECT_EQ(headline.fontAttributes().traits->weight, Font::Weight::semibold);
    // Adding attributes yields another descriptor. The weight given here replaces semibold, while
    // the size, which is not given, carries over from the headline.
    auto heavy
        = headline.addingAttributes({ .traits = FontDescriptor::Traits { .weight = Font::Weight::heavy } });
    EXPECT_EQ(heavy.fontAttributes().traits->weight, Font::Weight::heavy);
    EXPECT_EQ(heavy.pointSize(), 15) << "attributes not added stay";
    EXPECT_EQ(Font::withDescriptor(heavy, 0)->pointSize(), 15) << "size 0 keeps the descriptor's";
    EXPECT_EQ(Font::withDescriptor(heavy, 30)->pointSize(), 30);
    EXPECT_EQ(Font::withDescriptor(heavy, 0)->fontName(), "System-Heavy");
    EXPECT_EQ(Font::boldSystemFont(12)->fontDescriptor().fontAttributes().traits->weight, Font::Weight::bold);
}

TEST(TextLayout, WrapsWithinAWidthAndKeepsOneLineOtherwise)
{
    auto font = Font::systemFont(17);
    // One unwrapped line of this text is over 300 points wide, so a limit of 100 forces it to
    // wrap.
    Size line = sizeWithAttributes(pangram, fontAttributes(font));
    EXPECT_NEAR(line.height, font->lineHeight(), 1e-9);
    EXPECT_GT(line.width, 300);

    Rect wrapped = boundingRectWithSize(
        pangram, { 100, unbounded }, StringDrawingOptions::usesLineFragmentOrigin, fontAttributes(font));
    EXPECT_LE(wrapped.width(), 100);
    // Five lines of 19.789062 make about 98.95 points. The height is the sum of the unrounded line
    // heights; rounding to whole points is left to labels.
    EXPECT_NEAR(wrapped.height(), 5 * font->lineHeight(), 1e-4);
    EXPECT_EQ(wrapped.origin, CoreGraphics::Point::zero());

    Rect oneLine
        = boundingRectWithSize(pangram, { 100, unbounded }, StringDrawingOptions::none, fontAttributes(font));
    EXPECT_NEAR(oneLine.height(), font->lineHeight(), 1e-9) << "without line-fragment origin: one line";
    EXPECT_NEAR(oneLine.minY(), -font->ascender(), 1e-9) << "from the baseline";

    struct Case {
        LineBreakMode mode;
        int lines;
        bool narrower;
    };
    // Both wrapping modes fill five lines; the others stay on one. Clipping still reports the full
    // width of the line, over 300, while the truncating modes report a width within the 100 asked
    // for.
    const Case cases[] = {
        { LineBreakMode::byWordWrapping, 5, true },
        { LineBreakMode::byCharWrapping, 5, true },
        { LineBreakMode::byClipping, 1, false },
        { LineBreakMode::byTruncatingTail, 1, true },
        { LineBreakMode::byTruncatingHead, 1, true },
        { LineBreakMode::byTruncatingMiddle, 1, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Rect rect = boundingRectWithSize(pangram, { 100, unbounded },
            StringDrawingOptions::usesLineFragmentOrigin, withLineBreakMode(font, c.mode));
        EXPECT_NEAR(rect.height(), c.lines * font->lineHeight(), 1e-4);
        // Comparing the two booleans checks both directions: a truncated line must fit within 100,
        // and a clipped one must exceed it.
        EXPECT_EQ(rect.width() <= 100, c.narrower);
    }
    // A word longer than the width breaks between characters even when wrapping by words.
    Rect word = boundingRectWithSize("1234567890123456789012345", { 60, unbounded },
        StringDrawingOptions::usesLineFragmentOrigin, fontAttributes(font));
    EXPECT_LE(word.width(), 60);
    // The 25 digits contain no space, so breaking at words alone would leave one line wider than
    // 60. More than two lines shows that the break fell inside the word.
    EXPECT_GT(word.height(), 2 * font->lineHeight());
}

// A height limit cuts whole lines: 2.5 line heights leave room for two. Zero, infinite and
// not-a-number heights mean no limit, and a negative width means no wrapping.
TEST(TextLayout, HeightLimitsTheLinesAndLengthsAreClampedBeforePango)
{
    auto font = Font::systemFont(17);
    auto lh = font->lineHeight();
    struct Case {
        const char* name;
        Size size;
        double height;
    };
    // Pango counts lengths in units of 1/1024 point held in an int, which ends near 2,097,151
    // points. 3e6 points would overflow it, so such lengths have to be clamped before they are
    // converted. Expected heights are multiples of the line height: five lines at width 100, one
    // when the width is out of the way.
    const Case cases[] = {
        { "two lines fit", { 100, 2.5 * lh }, 2 * lh },
        { "the first line always counts", { 100, 1 }, lh },
        { "largest finite height", { 100, unbounded }, 5 * lh },
        { "infinite height", { 100, std::numeric_limits<double>::infinity() }, 5 * lh },
        { "not-a-number height", { 100, std::nan("") }, 5 * lh },
        { "height past Pango's units", { 100, 3e6 }, 5 * lh },
        { "zero height", { 100, 0 }, 5 * lh },
        { "width past Pango's units", { 3e6, unbounded }, lh },
        { "largest finite width", { unbounded, unbounded }, lh },
        { "negative width", { -5, unbounded }, lh },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rect rect = boundingRectWithSize(
            pangram, c.size, StringDrawingOptions::usesLineFragmentOrigin, fontAttributes(font));
        EXPECT_NEAR(rect.height(), c.height, 1e-4);
    }
    // A size of 1e12 must measure exactly like the maximum font size, to within the tolerance.
    // Checking for a finite width as well catches an overflow on the way.
    Size huge = sizeWithAttributes("8", fontAttributes(Font::systemFont(1e12)));
    EXPECT_TRUE(std::isfinite(huge.width));
    EXPECT_NEAR(huge.height, Font::systemFont(TextSystem::maximumFontSize)->lineHeight(), 1e-3)
        << "font sizes are clamped too";
    // A negative size ends as a tiny font rather than an error or a mirrored one, so its height is
    // almost nothing.
    EXPECT_LT(sizeWithAttributes("8", fontAttributes(Font::systemFont(-3))).height, 0.01);
}

TEST(TextLayout, FontLeadingOptionAddsTheFontsLeading)
{
    // DejaVu Sans has no line gap, so the option changes nothing here; the metric says why.
    auto font = Font::systemFont(17);
    // The equality below holds only for a font whose leading is zero. With another font the two
    // rectangles could rightly differ, so this is asserted first.
    ASSERT_EQ(font->leading(), 0);
    auto options = StringDrawingOptions::usesLineFragmentOrigin | StringDrawingOptions::usesFontLeading;
    EXPECT_EQ(boundingRectWithSize(pangram, { 100, unbounded }, options, fontAttributes(font)),
        boundingRectWithSize(
            pangram, { 100, unbounded }, StringDrawingOptions::usesLineFragmentOrigin, fontAttributes(font)));
}

TEST(Label, SizesToItsTextInWholePoints)
{
    auto label = Label::create();
    EXPECT_EQ(label->intrinsicContentSize(), Size::zero()) << "no text";
    label->setText(pangram);
    Size one = label->intrinsicContentSize();
    double width = sizeWithAttributes(pangram, fontAttributes(label->font())).width;
    // Labels round both sides up. Rounding to nearest could leave a label a fraction narrower than
    // its text, which would then be truncated.
    EXPECT_EQ(one, (Size { std::ceil(width), std::ceil(label->font()->lineHeight()) }));
    // The height of 0 passed here is no limit. The label stays at one line because of its line
    // count, not because of the height.
    EXPECT_EQ(label->sizeThatFits({ 100, 0 }).height, one.height) << "one line by default";
    label->setNumberOfLines(0);
    Rect wrapped = boundingRectWithSize(pangram, { 100, unbounded },
        StringDrawingOptions::usesLineFragmentOrigin, fontAttributes(label->font()));
    // Zero lines means any number. Rounding is applied to the total and not to each line: at 17
    // points, five lines give 98.95 and so 99, where rounding each line first would give 100.
    EXPECT_EQ(label->sizeThatFits({ 100, 0 }).height, std::ceil(wrapped.height()));
    EXPECT_GT(wrapped.height(), 4 * label->font()->lineHeight());
    label->setNumberOfLines(2);
    EXPECT_EQ(label->sizeThatFits({ 100, 0 }).height, std::ceil(2 * label->font()->lineHeight()));
    EXPECT_LE(label->sizeThatFits({ 100, 0 }).width, 100);
}

TEST(Label, ShrinksItsFontToFitDownToTheMinimumScale)
{
    auto label = Label::create();
    label->setFont(Font::systemFont(40));
    label->setText("12,345.678");
    double full = sizeWithAttributes("12,345.678", fontAttributes(label->font())).width;
    // Half the text width plus half a point needs a scale of about 115.01 / 229.02 = 0.502. That
    // lies just above the minimum of 0.5 set below, so the result comes from fitting and not from
    // the limit.
    label->setFrame({ 0, 0, full / 2 + 0.5, 50 });
    EXPECT_EQ(label->fontScaleToFitBounds(), 1) << "no shrinking unless asked";

    label->setAdjustsFontSizeToFitWidth(true);
    label->setMinimumScaleFactor(0.5);
    double scale = label->fontScaleToFitBounds();
    // The tolerance leaves room for a search that stops slightly short of the best scale. The
    // check on the text rectangle below sets the firm bound: whatever the scale, the text must fit
    // the bounds.
    EXPECT_NEAR(scale, 0.5, 0.01);
    EXPECT_NEAR(label->displayedFont()->pointSize(), 20, 0.4);
    EXPECT_LE(label->textRect(label->bounds(), 1).width(), label->bounds().width());
    EXPECT_EQ(label->font()->pointSize(), 40) << "the font itself stays";

    label->setMinimumScaleFactor(0.75);
    // The width still asks for about 0.502, so the minimum now decides and the value is exact. The
    // text is then wider than the label and has to be cut.
    EXPECT_EQ(label->fontScaleToFitBounds(), 0.75) << "no smaller than the minimum";
    label->setFrame({ 0, 0, full + 1, 50 });
    EXPECT_EQ(label->fontScaleToFitBounds(), 1) << "a text that fits keeps its size";
}

TEST(Label, ATextCutShortIsAlignedByItsInk)
{
    // Ellipsized, a line still stands where its alignment puts it: the "…" of a right-aligned one
    // ends at the right edge, a left-aligned one starts at the left edge.
    struct Case {
        TextAlignment alignment;
        std::string text;
    };
    // The short "12" fits and serves as the uncut counterpart, so the right edge is checked with
    // and without an ellipsis.
    const Case cases[] = { { TextAlignment::right, "-2,469,135,780,246" }, { TextAlignment::right, "12" },
        { TextAlignment::left, "-2,469,135,780,246" } };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.text + (test.alignment == TextAlignment::right ? " right" : " left"));
        auto label = Label::create({ 0, 0, 96, 30 });
        label->setFont(Font::systemFont(17));
        label->setText(test.text);
        label->setTextAlignment(test.alignment);
        auto context = ImageContext::create({ 96, 30 });
        // Drawing takes no context argument; the label draws into the one pushed last. The pop
        // comes before the assertions, so a failed one cannot leave this context on the stack for
        // later tests.
        graphicsPushContext(*context);
        label->draw(label->bounds());
        graphicsPopContext();
        auto image = context->makeImage();
        const Bitmap& bitmap = *image->cgImage();
        // The search starts with the edges crossed, left at the full width and right at 0. If
        // nothing is drawn they stay that way, and the check that left is below right fails.
        std::size_t left = bitmap.width;
        std::size_t right = 0;
        for (std::size_t y = 0; y < bitmap.height; ++y)
            for (std::size_t x = 0; x < bitmap.width; ++x)
                if (bitmap.pixels[(y * bitmap.width + x) * 4 + 3] >= 128) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        ASSERT_LT(left, right);
        // The last column is 95, so ink must reach column 92 or beyond. The few columns of slack
        // on either side allow for the blank margin within a glyph.
        if (test.alignment == TextAlignment::right)
            EXPECT_GE(right, 96u - 4) << "ends at the right edge";
        else
            EXPECT_LE(left, 3u) << "starts at the left edge";
    }
}

TEST(Label, FollowsTheTextSizeUpToItsMaximum)
{
    auto label = Label::create();
    label->setFont(Font::preferredFont(Font::TextStyle::body));
    Application::shared()->setPreferredContentSizeCategory(ContentSizeCategory::accessibilityLarge());
    EXPECT_EQ(label->font()->pointSize(), 17) << "only when it adjusts";
    label->setAdjustsFontForContentSizeCategory(true);
    // The same font object is not set again: turning adjustment on is enough for the label to
    // report body at accessibilityLarge, 33 points instead of 17.
    EXPECT_EQ(label->font()->pointSize(), 33);
    label->setMaximumContentSizeCategory(ContentSizeCategory::extraLarge());
    // The application still asks for accessibilityLarge, but the maximum holds it at extraLarge,
    // which gives 19. The maximum is a cap and not a replacement, as the next step with small
    // shows.
    EXPECT_EQ(label->font()->pointSize(), 19);
    label->setTraitCollection(
        TraitCollection::withPreferredContentSizeCategory(ContentSizeCategory::small()));
    EXPECT_EQ(label->font()->pointSize(), 15) << "its own traits first";
    label->setFont(Font::boldSystemFont(30));
    EXPECT_EQ(label->font()->pointSize(), 30) << "a font without a text style stays";
    Application::shared()->reset();
}

TEST(Label, AKeptSizeIsThatOfALabelMeasuredAfresh)
{
    // A label measured once, then changed; it must measure as a new label with its settings does.
    struct Case {
        const char* change;
        std::function<void(Label&)> apply;
    };
    // The cases mix real changes with changes that leave the size alone, such as an equal font.
    // Both must end with the size a new label gives, whether the kept one is reused or measured
    // again.
    const Case cases[] = {
        { "nothing", [](Label&) {} },
        { "the same text again", [](Label& label) { label.setText("12,345.678"); } },
        { "another text", [](Label& label) { label.setText("9"); } },
        { "no text", [](Label& label) { label.setText(std::nullopt); } },
        { "another text measured, then a third",
            [](Label& label) {
                // Measuring in between replaces the kept size with that of "9". A label that
                // noticed the first change but not the second would answer with it for "77".
                label.setText("9");
                (void)label.sizeThatFits({ 0, 0 });
                label.setText("77");
            } },
        { "a smaller font measured, then the first font",
            [](Label& label) {
                label.setFont(Font::systemFont(20));
                (void)label.sizeThatFits({ 0, 0 });
                // The label is back at its first settings, but the size last measured belongs to
                // 20 points and must not be returned.
                label.setFont(Font::systemFont(40));
            } },
        { "an equal font", [](Label& label) { label.setFont(Font::systemFont(40)); } },
        { "a smaller font", [](Label& label) { label.setFont(Font::systemFont(20)); } },
        { "the bold face", [](Label& label) { label.setFont(Font::systemFont(40, Font::Weight::bold)); } },
        { "two lines", [](Label& label) { label.setNumberOfLines(2); } },
        { "clipping", [](Label& label) { label.setLineBreakMode(LineBreakMode::byClipping); } },
        { "centred", [](Label& label) { label.setTextAlignment(TextAlignment::center); } },
        { "an attributed text", [](Label& label) { label.setAttributedText(AttributedString("1")); } },
        { "a text style that follows the text size",
            [](Label& label) {
                label.setFont(Font::preferredFont(Font::TextStyle::body));
                label.setAdjustsFontForContentSizeCategory(true);
                (void)label.sizeThatFits({ 0, 0 });
                // No setter of the label is called after its last measurement. The change comes
                // from the application alone, so the label must notice that its font has become
                // another one.
                Application::shared()->setPreferredContentSizeCategory(
                    ContentSizeCategory::accessibilityLarge());
            } },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.change);
        auto label = Label::create();
        label->setFont(Font::systemFont(40));
        label->setText("12,345.678");
        (void)label->sizeThatFits({ 0, 0 });
        test.apply(*label);
        auto fresh = Label::create();
        // The new label receives the font as it stands now, already resolved for the current text
        // size, so it needs no adjustment setting of its own.
        fresh->setFont(label->font());
        fresh->setNumberOfLines(label->numberOfLines());
        fresh->setLineBreakMode(label->lineBreakMode());
        fresh->setTextAlignment(label->textAlignment());
        // Plain text is passed on as plain text where there is any. The attributed route is for a
        // label that was given an attributed text, and a label without text passes on the missing
        // value.
        if (auto attributed = label->attributedText(); attributed && !label->plainText())
            fresh->setAttributedText(attributed);
        else
            fresh->setText(label->plainText());
        // 0 sets no limit, 1000 leaves room to spare, and 60 is narrower than the text at 40
        // points. Asking for them in turn also checks that a size kept for one width is not
        // returned for another.
        for (double width : { 0.0, 1000.0, 60.0 })
            EXPECT_EQ(label->sizeThatFits({ width, 0 }), fresh->sizeThatFits({ width, 0 })) << width;
        // Done in each round, since the text size case would otherwise change what the labels of a
        // later case measure.
        Application::shared()->reset();
    }
}

TEST(ImageContext, DrawsTextWhereItsRectIsAndWritesAPNG)
{
    // Creation gives nothing for an empty side, a zero scale or an area too large to hold, so
    // callers must test the result before they use it.
    ASSERT_FALSE(ImageContext::create({ 0, 10 }));
    ASSERT_FALSE(ImageContext::create({ 10, 10 }, 0));
    ASSERT_FALSE(ImageContext::create({ 1e6, 1e6 }));

    auto context = ImageContext::create({ 320, 200 }, 2);
    ASSERT_TRUE(context);
    EXPECT_EQ(context->pixelWidth(), 640u);
    context->setFillColor({ 1, 1, 1, 1 });
    context->fillRect({ 0, 0, 320, 200 });
    graphicsPushContext(*context);
    auto red = Color::create(0.8, 0.1, 0.1, 1);
    auto centred = MutableParagraphStyle::create();
    centred->setAlignment(TextAlignment::center);
    drawInRect("12,345.678", { 10, 10, 300, 50 }, fontAttributes(Font::systemFont(40)));
    drawInRect(pangram, { 10, 70, 150, 60 },
        { { AttributedStringKey::font(), Font::boldSystemFont(17) },
            { AttributedStringKey::foregroundColor(), red },
            { AttributedStringKey::paragraphStyle(), std::shared_ptr<ParagraphStyle>(centred) } });
    auto label = Label::create({ 170, 70, 140, 40 });
    label->setFont(Font::systemFont(30));
    label->setText("1,234,567.89");
    label->setAdjustsFontSizeToFitWidth(true);
    label->setMinimumScaleFactor(0.5);
    label->setBackgroundColor(Color::create(0.9, 0.9, 1, 1));
    context->setFillColor({ 0.9, 0.9, 1, 1 });
    context->fillRect(label->frame());
    context->saveGState();
    // A label draws in its own bounds, which start at zero, so the origin is moved to its frame
    // first. Without the save and restore the moves would add up: the second label would land at
    // (180, 220), below the 200-point image.
    context->translateCTM(label->frame().minX(), label->frame().minY());
    label->draw(label->bounds());
    context->restoreGState();
    auto truncated = Label::create({ 10, 150, 200, 30 });
    truncated->setFont(Font::systemFont(17));
    truncated->setText(pangram);
    context->saveGState();
    context->translateCTM(10, 150);
    truncated->draw(truncated->bounds());
    context->restoreGState();
    graphicsPopContext();

    auto path = std::string(ORVANE_BINARY_DIR) + "/tests/UIKit/text-drawing.png";
    EXPECT_TRUE(context->writePNG(path));
    auto image = context->makeImage();
    ASSERT_TRUE(image && image->cgImage());
    EXPECT_EQ(image->scale(), 2);

    // Drawn text alone, on a transparent context: ink inside the text's rect (in pixels) and none outside.
    auto bare = ImageContext::create({ 200, 60 });
    graphicsPushContext(*bare);
    drawInRect("12,345.678", { 20, 5, 180, 50 }, fontAttributes(Font::systemFont(30)));
    graphicsPopContext();
    Size measured = sizeWithAttributes("12,345.678", fontAttributes(Font::systemFont(30)));
    // The unscaled context has one pixel per point, so points can be passed as pixels. At 30
    // points the text is about 171.77 by 34.92, which gives a rectangle of 173 by 36; the extra
    // pixel takes in smoothing at the far edges.
    Ink ink
        = inkOf(*bare->makeImage(), { 20, 5, std::ceil(measured.width) + 1, std::ceil(measured.height) + 1 });
    EXPECT_GT(ink.inside, 300u);
    EXPECT_EQ(ink.outside, 0u);
}

TEST(Label, MeasuresAgainWhateverChangesTheText)
{
    // A label remembers its last measurement; each change that sizes the text differently counts.
    auto label = UIKit::Label::create();
    label->setFont(UIKit::Font::systemFont(40));
    label->setText("12,345.678");
    CoreGraphics::Size wide = label->sizeThatFits({ 0, 0 });
    label->setText(std::nullopt);
    EXPECT_EQ(label->sizeThatFits({ 0, 0 }), (CoreGraphics::Size { 0, 0 }));
    label->setText("12,345.678");
    // 1000 is wider than the text, so the answer must equal the one without a limit.
    EXPECT_EQ(label->sizeThatFits({ 1000, 0 }), wide);
    EXPECT_LT(label->sizeThatFits({ 100, 0 }).width, wide.width) << "narrower than the text: truncated";
    label->setFont(UIKit::Font::systemFont(20));
    EXPECT_LT(label->sizeThatFits({ 0, 0 }).width, wide.width);
    label->setFont(UIKit::Font::systemFont(40, UIKit::Font::Weight::bold));
    // At 40 points the bold text is about 253 wide against 229 for the regular, so a size kept
    // from either earlier font would fail here.
    EXPECT_GT(label->sizeThatFits({ 0, 0 }).width, wide.width);
    label->setFont(UIKit::Font::systemFont(40));
    label->setNumberOfLines(0);
    EXPECT_GT(label->sizeThatFits({ 100, 0 }).height, wide.height) << "wrapped";
    label->setAttributedText(UIKit::AttributedString("12,345.678"));
    // The attributed text brings no font, so the label's 40-point font applies. Any number of
    // lines is still allowed, but without a width limit nothing wraps and the first size returns.
    EXPECT_EQ(label->sizeThatFits({ 0, 0 }), wide);
}
