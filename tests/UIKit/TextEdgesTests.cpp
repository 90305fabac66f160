// The text system with input a real app meets at the edges: long texts laid out in pieces, lines
// past Pango's units, trailing separators, right-to-left text, invalid UTF-8 and NULs.
#include "Platform/UIKit/Font.h"
#include "Platform/UIKit/GraphicsContext.h"
#include "Platform/UIKit/ImageContext.h"
#include "Platform/UIKit/Label.h"
#include "Platform/UIKit/StringDrawing.h"
#include "Platform/UIKit/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <pango/pangocairo.h>
#include <string>

using namespace UIKit;
using CoreGraphics::Rect;
using CoreGraphics::Size;

namespace {

constexpr double edgeUnboundedHeight = 1e300;

Attributes sizedFont(double size)
{
    return { { AttributedStringKey::font(), Font::systemFont(size) } };
}

AttributedString styledText(const std::string& text, double size, LineBreakMode mode, TextAlignment alignment)
{
    auto style = MutableParagraphStyle::create();
    style->setLineBreakMode(mode);
    style->setAlignment(alignment);
    return AttributedString(text,
        { { AttributedStringKey::font(), Font::systemFont(size) },
            { AttributedStringKey::paragraphStyle(), std::shared_ptr<ParagraphStyle>(style) } });
}

// What one Pango layout of the whole text gives: the first `lines` lines (0: all).
struct WholeLayout {
    Size size;
    int lines = 0;
    bool ellipsized = false;
};
WholeLayout wholeLayout(const std::string& text, double pointSize, double width, PangoWrapMode wrap,
    PangoEllipsizeMode ellipsize, int lines)
{
    PangoLayout* layout = pango_layout_new(TextSystem::pangoContext());
    PangoFontDescription* description = pango_font_description_new();
    pango_font_description_set_family(description, "DejaVu Sans");
    pango_font_description_set_absolute_size(description, pointSize * PANGO_SCALE);
    pango_layout_set_font_description(layout, description);
    pango_font_description_free(description);
    pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
    pango_layout_set_width(layout, static_cast<int>(std::lround(width * PANGO_SCALE)));
    pango_layout_set_wrap(layout, wrap);
    if (lines > 0 && ellipsize != PANGO_ELLIPSIZE_NONE) {
        pango_layout_set_height(layout, -lines);
        pango_layout_set_ellipsize(layout, ellipsize);
    }
    WholeLayout reference;
    PangoLayoutIter* iter = pango_layout_get_iter(layout);
    do {
        if (lines > 0 && reference.lines == lines)
            break;
        PangoRectangle logical;
        pango_layout_iter_get_line_extents(iter, nullptr, &logical);
        reference.size.width = std::max(reference.size.width, double(logical.width) / PANGO_SCALE);
        reference.size.height = double(logical.y + logical.height) / PANGO_SCALE;
        ++reference.lines;
    } while (pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);
    reference.ellipsized = pango_layout_is_ellipsized(layout);
    g_object_unref(layout);
    return reference;
}

std::string repeatedTo(const std::string& piece, std::size_t bytes)
{
    std::string text;
    while (text.size() < bytes)
        text += piece;
    text.resize(bytes);
    return text;
}

// The columns of the image with ink (alpha at least half).
struct InkColumns {
    std::size_t left = SIZE_MAX;
    std::size_t right = 0;
};
InkColumns inkColumnsOf(const Image& image)
{
    InkColumns columns;
    const Bitmap& bitmap = *image.cgImage();
    for (std::size_t y = 0; y < bitmap.height; ++y)
        for (std::size_t x = 0; x < bitmap.width; ++x)
            if (bitmap.pixels[(y * bitmap.width + x) * 4 + 3] >= 128) {
                columns.left = std::min(columns.left, x);
                columns.right = std::max(columns.right, x);
            }
    return columns;
}

} // namespace

// A long paragraph is laid out a few lines at a time; its lines break exactly where one layout of
// the whole paragraph breaks them.
TEST(TextEdges, ALongParagraphInPiecesBreaksAsOneLayoutDoes)
{
    struct Case {
        const char* name;
        std::string text;
        double width;
        LineBreakMode mode;
        int lines;
    };
    const Case cases[] = {
        { "words", repeatedTo("calculate the sum of twelve and seven, ", 12'000), 300,
            LineBreakMode::byWordWrapping, 0 },
        { "one unbroken run", repeatedTo("0123456789", 6'000), 300, LineBreakMode::byWordWrapping, 0 },
        { "characters", repeatedTo("twelve and seven ", 9'000), 120, LineBreakMode::byCharWrapping, 0 },
        { "narrow", repeatedTo("a few words here ", 7'000), 40, LineBreakMode::byWordWrapping, 0 },
        { "five lines, the last ellipsized", repeatedTo("calculate the sum ", 9'000), 300,
            LineBreakMode::byTruncatingTail, 5 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextLayout layout(styledText(c.text, 17, c.mode, TextAlignment::natural),
            { .width = c.width,
                .lineBreakMode = c.mode,
                .wrapsAlways = true,
                .maximumNumberOfLines = c.lines });
        WholeLayout reference = wholeLayout(c.text, 17, c.width,
            c.mode == LineBreakMode::byCharWrapping ? PANGO_WRAP_CHAR : PANGO_WRAP_WORD_CHAR,
            c.mode == LineBreakMode::byTruncatingTail ? PANGO_ELLIPSIZE_END : PANGO_ELLIPSIZE_NONE, c.lines);
        EXPECT_EQ(layout.lineCount(), reference.lines);
        EXPECT_NEAR(layout.size().width, reference.size.width, 1e-9);
        EXPECT_NEAR(layout.size().height, reference.size.height, 1e-6);
        EXPECT_EQ(layout.isTruncated(), c.lines > 0);
    }
}

// Lengths are summed in doubles: a line far past Pango's two million points measures exactly.
TEST(TextEdges, LinesPastPangosUnitsMeasureExactly)
{
    struct Case {
        std::size_t count;
        double pointSize;
    };
    const Case cases[] = { { 250'000, 17 }, { 20'000, 400 }, { 3'000, 10'000 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " x at " + std::to_string(c.pointSize));
        double one = sizeWithAttributes("x", sizedFont(c.pointSize)).width;
        Size size = sizeWithAttributes(std::string(c.count, 'x'), sizedFont(c.pointSize));
        EXPECT_DOUBLE_EQ(size.width, double(c.count) * one);
        EXPECT_NEAR(size.height, Font::systemFont(c.pointSize)->lineHeight(), 1e-3);
    }
    auto label = Label::create();
    label->setFont(Font::systemFont(400));
    label->setText(std::string(20'000, 'x'));
    double one = sizeWithAttributes("x", sizedFont(400)).width;
    EXPECT_EQ(label->intrinsicContentSize().width, std::ceil(20'000 * one));
    EXPECT_GT(label->intrinsicContentSize().width, 4.5e6);
}

// A separator that ends the text starts no line; an empty line takes the text's font, never the
// 12-point default.
TEST(TextEdges, TrailingSeparatorsAndEmptyLinesUseTheTextsFont)
{
    double line = Font::systemFont(40)->lineHeight();
    struct Case {
        std::string text;
        int lines;
    };
    const Case cases[] = { { "12\n", 1 }, { "12\r\n", 1 }, { "12\u2029", 1 }, { "\n", 1 }, { "\n\n", 2 },
        { "12\n\n", 2 }, { "12\n\n34", 3 }, { "\r", 1 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.text));
        Rect rect = boundingRectWithSize(c.text, { 300, edgeUnboundedHeight },
            StringDrawingOptions::usesLineFragmentOrigin, sizedFont(40));
        EXPECT_NEAR(rect.height(), c.lines * line, 1e-4);
    }
    auto label = Label::create();
    label->setFont(Font::systemFont(40));
    for (const char* text : { "\n", "12\n" }) {
        SCOPED_TRACE(::testing::PrintToString(std::string(text)));
        label->setText(text);
        EXPECT_EQ(label->intrinsicContentSize().height, std::ceil(line));
        TextLayout layout(AttributedString(text, sizedFont(40)),
            { .width = 300,
                .lineBreakMode = LineBreakMode::byTruncatingTail,
                .wrapsAlways = true,
                .maximumNumberOfLines = 1 });
        EXPECT_FALSE(layout.isTruncated()) << "one line holds it all";
    }
}

// Left and right mean left and right for right-to-left text too; natural follows the paragraph.
TEST(TextEdges, AlignmentMeansTheSameSideForRightToLeftText)
{
    struct Case {
        const char* name;
        std::string text;
        TextAlignment alignment;
        bool atLeft;
    };
    const std::string hebrew = "\u05e9\u05dc\u05d5\u05dd";
    const Case cases[] = {
        { "Hebrew left", hebrew, TextAlignment::left, true },
        { "Hebrew right", hebrew, TextAlignment::right, false },
        { "Hebrew natural", hebrew, TextAlignment::natural, false },
        { "Latin left", "abcd", TextAlignment::left, true },
        { "Latin right", "abcd", TextAlignment::right, false },
        { "Latin natural", "abcd", TextAlignment::natural, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool wraps : { false, true }) {
            SCOPED_TRACE(wraps ? "wrapped" : "one line");
            auto text = styledText(
                c.text, 17, wraps ? LineBreakMode::byWordWrapping : LineBreakMode::byClipping, c.alignment);
            auto context = ImageContext::create({ 200, 30 });
            graphicsPushContext(*context);
            draw(text, { 0, 0, 200, 30 });
            graphicsPopContext();
            InkColumns ink = inkColumnsOf(*context->makeImage());
            ASSERT_LT(ink.left, ink.right);
            if (c.atLeft)
                EXPECT_LE(ink.left, 3u);
            else
                EXPECT_GE(ink.right, 200u - 4);
        }
    }
}

// Text reaches Pango valid: an invalid byte or a NUL becomes U+FFFD and nothing after it is lost.
TEST(TextEdges, InvalidUtf8AndNulsAreReplacedAndTheRestKept)
{
    auto width = [](const std::string& text) { return sizeWithAttributes(text, sizedFont(17)).width; };
    struct Case {
        const char* name;
        std::string given;
        std::string measuredAs;
    };
    const Case cases[] = {
        { "a stray byte",
            "ab\xff"
            "cd",
            "ab\ufffd"
            "cd" },
        { "an embedded NUL", std::string("ab\0cd", 5),
            "ab\ufffd"
            "cd" },
        { "a cut sequence at the end", "ab\xe2\x80", "ab\ufffd\ufffd" },
        { "an overlong encoding",
            "a\xc0\xaf"
            "b",
            "a\ufffd\ufffd"
            "b" },
        { "a lone continuation byte",
            "\x80"
            "12",
            "\ufffd"
            "12" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(width(c.given), width(c.measuredAs));
        EXPECT_GT(width(c.given), width("ab") - 1e-9);
    }
    EXPECT_GT(width(std::string("ab\0cd", 5)), width("abcd")) << "the text after the NUL is kept";
}
