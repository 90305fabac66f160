// The text system with input a real app meets at the edges: long texts laid out in pieces, lines
// past Pango's units, trailing separators, right-to-left text, invalid UTF-8 and NULs.
#include "Platform/Swift/CHandlesPango.h"
#include "Platform/UIKit/Drawing/GraphicsContext.h"
#include "Platform/UIKit/Drawing/ImageContext.h"
#include "Platform/UIKit/Text/Font.h"
#include "Platform/UIKit/Text/Label.h"
#include "Platform/UIKit/Text/StringDrawing.h"
#include "Platform/UIKit/Text/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <initializer_list>
#include <pango/pangocairo.h>
#include <string>
#include <string_view>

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

// One Pango layout of the whole text in DejaVu Sans at the size, laid out within the width.
Swift::GObjectHandle<PangoLayout> dejaVuLayout(const std::string& text, double pointSize, double width)
{
    Swift::GObjectHandle<PangoLayout> layout(pango_layout_new(TextSystem::pangoContext()));
    Swift::PangoFontDescriptionHandle description(pango_font_description_new());
    pango_font_description_set_family(description.get(), "DejaVu Sans");
    pango_font_description_set_absolute_size(description.get(), pointSize * PANGO_SCALE);
    pango_layout_set_font_description(layout.get(), description.get());
    pango_layout_set_text(layout.get(), text.data(), static_cast<int>(text.size()));
    pango_layout_set_width(layout.get(), static_cast<int>(std::lround(width * PANGO_SCALE)));
    return layout;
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
    Swift::GObjectHandle<PangoLayout> handle = dejaVuLayout(text, pointSize, width);
    PangoLayout* layout = handle.get();
    pango_layout_set_wrap(layout, wrap);
    if (lines > 0 && ellipsize != PANGO_ELLIPSIZE_NONE) {
        pango_layout_set_height(layout, -lines);
        pango_layout_set_ellipsize(layout, ellipsize);
    }
    WholeLayout reference;
    Swift::PangoLayoutIterHandle iterHandle(pango_layout_get_iter(layout));
    PangoLayoutIter* iter = iterHandle.get();
    do {
        if (lines > 0 && reference.lines == lines)
            break;
        PangoRectangle logical;
        pango_layout_iter_get_line_extents(iter, nullptr, &logical);
        reference.size.width = std::max(reference.size.width, double(logical.width) / PANGO_SCALE);
        reference.size.height = double(logical.y + logical.height) / PANGO_SCALE;
        ++reference.lines;
    } while (pango_layout_iter_next_line(iter));
    reference.ellipsized = pango_layout_is_ellipsized(layout);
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

// The alpha of each column, summed over the rows.
std::vector<int> inkByColumn(const Image& image)
{
    const Bitmap& bitmap = *image.cgImage();
    std::vector<int> ink(bitmap.width, 0);
    for (std::size_t y = 0; y < bitmap.height; ++y)
        for (std::size_t x = 0; x < bitmap.width; ++x)
            ink[x] += bitmap.pixels[(y * bitmap.width + x) * 4 + 3];
    return ink;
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

// A short paragraph of printable ASCII is shaped alone once a layout has shown how its kind of
// paragraph lays out: it measures, stacks and draws exactly as one layout of the whole text has it.
TEST(TextEdges, ParagraphsShapedAloneMeasureAndDrawAsOneLayoutDoes)
{
    const std::string zeroWidthSpace = "\u200b";
    // Paragraphs of both kinds (with a letter and without), laid out by Pango, then one long enough
    // to end the layout they share: the paragraphs after it are shaped alone.
    std::string lead = "a\n1\n" + repeatedTo(zeroWidthSpace, 900) + "\n" + repeatedTo(zeroWidthSpace, 1'200);
    const char* const samples[] = { "AVATAR To Ty Wa", "fi fl ffi ffl", "12 + 7 = 19", "(x) [y] {z} <w>",
        "   padded   ", "Wa.Te,Yo;Vo", "~!@#$%^&*_+|`", "\"quoted\" 'text'", "0123456789", "x",
        "a line wider than the width, which wraps like any other and is laid out by Pango" };
    struct Case {
        const char* name;
        double pointSize;
        std::optional<double> width;
        LineBreakMode mode;
    };
    const Case cases[] = {
        { "words at 300", 17, 300, LineBreakMode::byWordWrapping },
        { "characters at 120", 40, 120, LineBreakMode::byCharWrapping },
        { "unbounded", 17, std::nullopt, LineBreakMode::byClipping },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto check = [&](const std::string& text) {
            TextLayout layout(
                AttributedString(text,
                    { { AttributedStringKey::font(), Font::systemFont(c.pointSize) },
                        { AttributedStringKey::foregroundColor(), Color::create(1, 0, 0, 1) } }),
                { .width = c.width, .lineBreakMode = c.mode });
            WholeLayout reference = wholeLayout(text, c.pointSize, c.width.value_or(-1),
                c.mode == LineBreakMode::byCharWrapping ? PANGO_WRAP_CHAR : PANGO_WRAP_WORD_CHAR,
                PANGO_ELLIPSIZE_NONE, 0);
            EXPECT_EQ(layout.lineCount(), reference.lines);
            EXPECT_NEAR(layout.size().width, reference.size.width, 1e-9);
            EXPECT_NEAR(layout.size().height, reference.size.height, 1e-6);
        };
        // Each alone, so that its width is the widest; then all of them, and again with paragraphs
        // of other text between them, many times over.
        std::string all = lead;
        std::string mixed = lead;
        for (const char* sample : samples) {
            SCOPED_TRACE(sample);
            check(lead + "\n" + sample);
            all += std::string("\n") + sample;
        }
        for (int round = 0; round < 20; ++round)
            for (const char* sample : samples)
                mixed += std::string("\n") + sample
                    + (round % 3 ? "" : "\n\u00e9t\u00e9 " + std::to_string(round));
        check(all);
        check(mixed);
    }

    // Drawn where one layout of the whole text draws it.
    std::string text = lead;
    for (const char* sample : samples)
        text += std::string("\n") + sample;
    double width = 300;
    double height
        = std::ceil(wholeLayout(text, 17, width, PANGO_WRAP_WORD_CHAR, PANGO_ELLIPSIZE_NONE, 0).size.height);
    auto drawn = ImageContext::create({ width, height }, 1);
    graphicsPushContext(*drawn);
    UIKit::draw(AttributedString(text, sizedFont(17)), { 0, 0, width, height });
    graphicsPopContext();
    auto expected = ImageContext::create({ width, height }, 1);
    {
        cairo_t* cr = expected->cairoContextForDrawing();
        Swift::GObjectHandle<PangoLayout> layout = dejaVuLayout(text, 17, width);
        pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
        cairo_set_source_rgb(cr, 0, 0, 0);
        pango_cairo_show_layout(cr, layout.get());
    }
    EXPECT_EQ(inkByColumn(*drawn->makeImage()), inkByColumn(*expected->makeImage()));
    EXPECT_GT(inkColumnsOf(*drawn->makeImage()).right, 100u) << "the lines shaped alone are drawn";
}

// After its first lines, a long paragraph of printable ASCII is broken from the widths of one
// shaping of it where those are what Pango measures, and by layouts elsewhere: its lines break,
// measure and draw as one layout of the whole paragraph has them.
TEST(TextEdges, ALongParagraphBrokenFromOneShapingBreaksAndDrawsAsOneLayoutDoes)
{
    struct Case {
        const char* name;
        std::string text;
        double pointSize;
        double width;
        LineBreakMode mode;
    };
    const Case cases[] = {
        { "words", repeatedTo("calculate the sum of twelve and seven, ", 3'000), 17, 300,
            LineBreakMode::byWordWrapping },
        { "words at an odd width", repeatedTo("calculate the sum of twelve and seven, ", 3'000), 17, 173.5,
            LineBreakMode::byWordWrapping },
        { "sums without a letter", repeatedTo("12 + 7 = 19, ", 3'000), 17, 97.25,
            LineBreakMode::byWordWrapping },
        { "digits by characters", repeatedTo("0123456789", 2'500), 17, 120, LineBreakMode::byCharWrapping },
        { "digits and words by characters", repeatedTo("0123456789 ", 2'500), 40, 333,
            LineBreakMode::byWordWrapping },
        { "breaks after hyphens and slashes", repeatedTo("one-two three/four five ", 3'000), 17, 150,
            LineBreakMode::byWordWrapping },
        { "runs of spaces", repeatedTo("ab   cd  efg    h ", 3'000), 17, 100, LineBreakMode::byWordWrapping },
        { "kerning pairs", repeatedTo("Wave To Ty AVA LT ", 3'000), 40, 400, LineBreakMode::byWordWrapping },
        { "words longer than a line now and then", repeatedTo("supercalifragilistic a b c d e f g ", 3'000),
            17, 90, LineBreakMode::byWordWrapping },
        { "one letter, hyphenated", std::string(3'000, 'x'), 17, 300, LineBreakMode::byWordWrapping },
        { "kerned letters, hyphenated", repeatedTo("AVATARWaveTo", 3'000), 40, 333.3,
            LineBreakMode::byWordWrapping },
        { "base64-like", repeatedTo("QmFzZTY0+/aGVsbG8gd29ybGQ/x9Kp+Zz0", 3'000), 17, 300,
            LineBreakMode::byWordWrapping },
        { "letters by characters", repeatedTo("AVATARWaveTo", 3'000), 17, 120,
            LineBreakMode::byCharWrapping },
        { "spaces after kerned letters", repeatedTo("AVA   To  Wy ", 3'000), 17, 100,
            LineBreakMode::byWordWrapping },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PangoWrapMode wrap = c.mode == LineBreakMode::byCharWrapping ? PANGO_WRAP_CHAR : PANGO_WRAP_WORD_CHAR;
        TextLayout layout(styledText(c.text, c.pointSize, c.mode, TextAlignment::natural),
            { .width = c.width, .lineBreakMode = c.mode });
        WholeLayout reference = wholeLayout(c.text, c.pointSize, c.width, wrap, PANGO_ELLIPSIZE_NONE, 0);
        EXPECT_EQ(layout.lineCount(), reference.lines);
        EXPECT_NEAR(layout.size().width, reference.size.width, 1e-9);
        EXPECT_NEAR(layout.size().height, reference.size.height, 1e-6);

        // Right-aligned, each line's width shows in where it is drawn.
        std::string shown = c.text.substr(0, 1'100);
        double height
            = std::ceil(wholeLayout(shown, c.pointSize, c.width, wrap, PANGO_ELLIPSIZE_NONE, 0).size.height);
        auto drawn = ImageContext::create({ c.width, height }, 1);
        graphicsPushContext(*drawn);
        UIKit::draw(styledText(shown, c.pointSize, c.mode, TextAlignment::right), { 0, 0, c.width, height });
        graphicsPopContext();
        auto expected = ImageContext::create({ c.width, height }, 1);
        cairo_t* cr = expected->cairoContextForDrawing();
        Swift::GObjectHandle<PangoLayout> wholeHandle = dejaVuLayout(shown, c.pointSize, c.width);
        PangoLayout* whole = wholeHandle.get();
        pango_layout_set_wrap(whole, wrap);
        pango_layout_set_alignment(whole, PANGO_ALIGN_RIGHT);
        cairo_set_source_rgb(cr, 0, 0, 0);
        pango_cairo_show_layout(cr, whole);
        // The same ink in each column (a baseline on a pixel's edge may round either way, which
        // moves a line's ink a whole pixel up or down, never sideways).
        EXPECT_EQ(inkByColumn(*drawn->makeImage()), inkByColumn(*expected->makeImage()));
    }
}

// Pango lets the spaces that end the text hang past the width, but not those before a separator:
// a paragraph ending with spaces breaks as one layout of the whole text breaks it, wherever the
// text's layouts and lines measured alone begin and end.
TEST(TextEdges, SpacesEndingAParagraphHangOnlyAtTheEndOfTheText)
{
    const std::string zeroWidthSpace = "\u200b";
    std::string lead = "a\n1\n" + repeatedTo(zeroWidthSpace, 900) + "\n" + repeatedTo(zeroWidthSpace, 1'200);
    double width = sizeWithAttributes("seven, AVA", sizedFont(17)).width + 2;
    // Wider than the width with its last space, not without.
    std::string spaced = "seven, AVA ";
    std::string longSpaced = repeatedTo("seven, AVA ", 1'496);
    const std::string texts[] = {
        lead + "\n" + spaced + "\nx",
        lead + "\n" + spaced,
        lead + "\nx\n" + spaced + "\n" + spaced + "\nAVA",
        longSpaced + "\nx",
        lead + "\n" + longSpaced,
        spaced + "\n" + longSpaced + "\n" + spaced,
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.substr(text.size() - std::min<std::size_t>(text.size(), 40)));
        for (LineBreakMode mode : { LineBreakMode::byWordWrapping, LineBreakMode::byCharWrapping }) {
            TextLayout layout(
                AttributedString(text, sizedFont(17)), { .width = width, .lineBreakMode = mode });
            WholeLayout reference = wholeLayout(text, 17, width,
                mode == LineBreakMode::byCharWrapping ? PANGO_WRAP_CHAR : PANGO_WRAP_WORD_CHAR,
                PANGO_ELLIPSIZE_NONE, 0);
            EXPECT_EQ(layout.lineCount(), reference.lines);
            EXPECT_NEAR(layout.size().width, reference.size.width, 1e-9);
            EXPECT_NEAR(layout.size().height, reference.size.height, 1e-6);
        }
    }
}

namespace {

// A text of random pieces: words, digits, spaces and tabs, combining marks, Arabic, Hebrew, emoji
// (with a joiner and a skin tone), and the four separators, some paragraphs past a few thousand
// bytes. The same seed gives the same texts.
std::string mixedText(std::uint64_t& state, std::size_t bytes, std::uint64_t piecesAParagraph)
{
    static const char* const pieces[]
        = { "calculate ", "the ", "sum ", "Wave ", "AVA ", "fi ", "12 + 7 = 19 ", "0123456789", "\t", "\t\t",
              "e\u0301", "a\u0308\u0323 ", "\u0645\u0631\u062d\u0628\u0627 ",
              "\u0627\u0644\u0633\u0644\u0627\u0645 ", "\u05e9\u05dc\u05d5\u05dd ", "\U0001F600",
              "\U0001F469\u200d\U0001F4BB", "\U0001F44D\U0001F3FD", "x", "   ", "\u00e9t\u00e9 " };
    static const char* const separators[] = { "\n", "\r\n", "\u2028", "\u2029" };
    auto next = [&](std::uint64_t bound) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return (state >> 33) % bound;
    };
    std::string text;
    while (text.size() < bytes) {
        if (next(piecesAParagraph) == 0)
            text += separators[next(4)];
        else
            text += pieces[next(std::size(pieces))];
    }
    return text;
}

// The parts one after another.
std::string joined(std::initializer_list<std::string_view> parts)
{
    std::string text;
    for (std::string_view part : parts)
        text.append(part);
    return text;
}

// Expects the text at 17 points to measure as one Pango layout of it does, on one line a paragraph
// (no width) or wrapped; where the text ends with a separator, Pango's empty line after it is left
// out.
void expectAsOneLayout(const std::string& text, std::optional<double> width)
{
    SCOPED_TRACE(width ? "wrapped at " + std::to_string(*width) : std::string("one line a paragraph"));
    TextLayout layout(AttributedString(text, sizedFont(17)),
        { .width = width,
            .lineBreakMode = width ? LineBreakMode::byWordWrapping : LineBreakMode::byClipping });
    Swift::GObjectHandle<PangoLayout> handle = dejaVuLayout(text, 17, width.value_or(-1));
    PangoLayout* whole = handle.get();
    pango_layout_set_wrap(whole, PANGO_WRAP_WORD_CHAR);
    int lines = pango_layout_get_line_count(whole);
    PangoLayoutLine* last = pango_layout_get_line_readonly(whole, lines - 1);
    if (lines > 1 && last->length == 0 && last->start_index == static_cast<int>(text.size()))
        --lines;
    double widest = 0;
    double bottom = 0;
    Swift::PangoLayoutIterHandle iterHandle(pango_layout_get_iter(whole));
    for (int line = 0; line < lines; ++line) {
        PangoRectangle logical;
        pango_layout_iter_get_line_extents(iterHandle.get(), nullptr, &logical);
        widest = std::max(widest, double(logical.width) / PANGO_SCALE);
        bottom = double(logical.y + logical.height) / PANGO_SCALE;
        pango_layout_iter_next_line(iterHandle.get());
    }
    EXPECT_EQ(layout.lineCount(), lines);
    EXPECT_NEAR(layout.size().width, widest, 1e-6);
    EXPECT_NEAR(layout.size().height, bottom, 1e-6);
}

} // namespace

// Texts of every kind of piece, long paragraphs and short, measure as one Pango layout of the whole
// text does, on one line a paragraph and wrapped at two widths (seeded: the same 150 texts every
// run).
TEST(TextEdges, RandomMixedTextsMeasureAsOneLayoutDoes)
{
    std::uint64_t state = 75;
    for (int round = 0; round < 150; ++round) {
        std::size_t bytes = round % 3 == 0 ? 3'000 : round % 3 == 1 ? 1'500 : 300;
        std::string text = mixedText(state, bytes, round % 2 ? 40 : 400);
        if (round % 5 == 0)
            text += round % 10 == 0 ? "\u2028" : "\n";
        SCOPED_TRACE("round " + std::to_string(round));
        expectAsOneLayout(text, std::nullopt);
        expectAsOneLayout(text, 300);
        expectAsOneLayout(text, 97.5);
    }
}

// Each separator ends a paragraph wherever it falls: in the text's first layout or past it, after
// a short paragraph or a long one, at the end of the text or before more.
TEST(TextEdges, SeparatorsEndParagraphsPastTheFirstLayoutAsInIt)
{
    std::string lead = repeatedTo("12 + 7 = 19\n", 1'300);
    // Paragraphs of both kinds laid out, then one long enough to end the layout they share: short
    // paragraphs after it are shaped alone.
    const std::string zeroWidthSpace = "\u200b";
    std::string shapedAloneLead
        = "a\n1\n" + repeatedTo(zeroWidthSpace, 900) + "\n" + repeatedTo(zeroWidthSpace, 1'200) + "\n";
    std::string longLine = repeatedTo("calculate the sum\t", 1'400);
    struct Case {
        const char* name;
        std::string text;
    };
    std::vector<Case> cases;
    for (const char* separator : { "\n", "\r\n", "\u2028", "\u2029" }) {
        std::string sep = separator;
        cases.push_back({ "short first", joined({ "abc", sep, "def" }) });
        cases.push_back({ "short at the end", joined({ "abc", sep }) });
        cases.push_back({ "past the first layout", joined({ lead, "abc", sep, "def" }) });
        cases.push_back({ "past the first layout, at the end", joined({ lead, "abc", sep }) });
        cases.push_back({ "two past the first layout", joined({ lead, "abc", sep, sep, "def", sep }) });
        cases.push_back({ "shaped alone", joined({ shapedAloneLead, "abc", sep, "def" }) });
        cases.push_back({ "shaped alone, at the end", joined({ shapedAloneLead, "abc", sep }) });
        cases.push_back(
            { "shaped alone, two", joined({ shapedAloneLead, "abc", sep, sep, "12", sep, "x" }) });
        cases.push_back({ "after a long line", joined({ longLine, sep, "def" }) });
        cases.push_back({ "after a long line, at the end", joined({ lead, longLine, sep }) });
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name
            + (" "
                + ::testing::PrintToString(
                    c.text.substr(c.text.size() - std::min<std::size_t>(c.text.size(), 8)))));
        expectAsOneLayout(c.text, std::nullopt);
        expectAsOneLayout(c.text, 300);
    }
}

// A label sized to a long line of marks and tabs, or to lines ending with U+2028, is as wide and
// high as one Pango layout of its text, rounded up: its last characters are not clipped.
TEST(TextEdges, ALabelSizedToALongMixedTextIsOneLayoutsSize)
{
    std::string marksAndTabs;
    for (int i = 0; marksAndTabs.size() < 1'500; ++i)
        marksAndTabs += i % 3 == 0 ? "e\u0301t\u00e9\t" : i % 3 == 1 ? "a\u0308\u0323 x\t\t" : "Wave AVA ";
    marksAndTabs += "END";
    struct Case {
        const char* name;
        std::string text;
        int lines;
    };
    const Case cases[] = {
        { "marks and tabs", marksAndTabs, 1 },
        { "lines ending with U+2028",
            joined({ repeatedTo("calculate the sum of twelve and seven, ", 1'100), "\u2028", marksAndTabs,
                "\u2028x" }),
            0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto label = Label::create();
        label->setFont(Font::systemFont(17));
        label->setNumberOfLines(c.lines);
        label->setText(c.text);
        Swift::GObjectHandle<PangoLayout> whole = dejaVuLayout(c.text, 17, -1);
        PangoRectangle logical;
        pango_layout_get_extents(whole.get(), nullptr, &logical);
        EXPECT_EQ(label->intrinsicContentSize(),
            (Size { std::ceil(double(logical.width) / PANGO_SCALE),
                std::ceil(double(logical.y + logical.height) / PANGO_SCALE) }));
    }
}
