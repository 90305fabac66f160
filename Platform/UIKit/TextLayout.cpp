/*
 * Lays out attributed text with Pango, measures it, and draws it line by line through cairo. Two
 * font faces are loaded into one configuration for the process, while each thread builds its own
 * font map and context over it on first use. A layout is complete once constructed: text, then
 * attributes, then measurement, which needs the leading taken from the attributes. Drawing relies
 * on the line count and alignment facts left by those steps. Font metrics come from the same
 * faces, read once as ratios and multiplied by the point size.
 */
#include "Platform/UIKit/TextLayout.h"

#include "Platform/Swift/FatalError.h"
#include "Platform/UIKit/Font.h"
#include "Platform/UIKit/ImageContext.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <fontconfig/fontconfig.h>
#include <hb-ot.h>
#include <mutex>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#ifndef ORVANE_FONT_DIRECTORY
#define ORVANE_FONT_DIRECTORY "/usr/share/fonts/truetype/dejavu"
#endif

namespace UIKit {

namespace {

constexpr const char* s_family = "DejaVu Sans";

// One configuration for the process, holding only the two faces. Fontconfig's configurations may be
// read from several threads; only the font maps over it are per thread.
FcConfig* fontConfiguration()
{
    // Built by whichever thread asks first and kept until the process ends, because the font maps
    // of all threads refer to it.
    static FcConfig* configuration = [] {
        FcConfig* config = FcConfigCreate();
        for (const char* file : { "DejaVuSans.ttf", "DejaVuSans-Bold.ttf" }) {
            auto path = std::filesystem::path(TextSystem::fontDirectory()) / file;
            // The configuration starts empty, so fonts installed on the machine are not
            // candidates; a face that cannot be added is a fatal error rather than a silent
            // substitution.
            if (!FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(path.c_str())))
                Swift::fatalError("the font " + path.string()
                    + " cannot be read (scripts/install-deps installs fonts-dejavu-core)");
        }
        return config;
    }();
    return configuration;
}

// Owns one reference to the font map and one to the context made from it. Copying is deleted
// because two copies would both release them.
struct ThreadTextSystem {
    PangoFontMap* fontMap = nullptr;
    PangoContext* context = nullptr;

    ThreadTextSystem()
    {
        fontMap = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
        // Set before any font is loaded, so that look-ups go to the two faces and not to the
        // machine's default configuration.
        pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(fontMap), fontConfiguration());
        // At 72 dots per inch one point is one unit of the drawing's coordinates.
        pango_cairo_font_map_set_resolution(PANGO_CAIRO_FONT_MAP(fontMap), 72);
        context = pango_font_map_create_context(fontMap);
        configure(context);
    }
    ~ThreadTextSystem()
    {
        g_object_unref(context);
        g_object_unref(fontMap);
    }
    ThreadTextSystem(const ThreadTextSystem&) = delete;
    ThreadTextSystem& operator=(const ThreadTextSystem&) = delete;

    // What keeps measurements independent of the surface: no hinting, fractional positions.
    static void configure(PangoContext* context)
    {
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        pango_cairo_context_set_font_options(context, options);
        // The context keeps a copy of the options, so they can be freed here.
        cairo_font_options_destroy(options);
        pango_cairo_context_set_resolution(context, 72);
        // With rounding left on, Pango would move glyphs to whole units and widths would no longer
        // grow in proportion to the font size.
        pango_context_set_round_glyph_positions(context, FALSE);
        pango_context_set_base_dir(context, PANGO_DIRECTION_LTR);
        // Fixed, so that the process's locale has no influence on the result.
        pango_context_set_language(context, pango_language_from_string("en-us"));
    }
};

// Only a tally: nothing is ordered by it, hence the relaxed operations.
std::atomic<std::uint64_t> s_layoutsMade { 0 };

ThreadTextSystem& threadTextSystem()
{
    // Made on the thread's first use and destroyed when the thread ends; a layout holds its own
    // reference to the context.
    thread_local ThreadTextSystem system;
    return system;
}

double clampedFontSize(double size)
{
    // NaN fails this comparison too, so it becomes 0 instead of passing through std::min.
    if (!(size > 0))
        return 0;
    return std::min(size, TextSystem::maximumFontSize);
}

// An absent length means no limit, and so does one that boundedLength rejects: zero, negative,
// NaN, infinite, or as large as maximumLength.
bool isBounded(const std::optional<double>& length)
{
    return length && TextSystem::boundedLength(*length);
}

// The caller owns the description and must free it.
PangoFontDescription* fontDescription(const Font& font, double scale)
{
    PangoFontDescription* description = pango_font_description_new();
    // The static variant keeps the pointer instead of copying the name, which is fine for a string
    // literal.
    pango_font_description_set_family_static(description, s_family);
    pango_font_description_set_weight(
        description, font.weight().usesBoldFace() ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    // Pango refuses a size of 0; the smallest it takes draws nothing visible either.
    double size = std::max(clampedFontSize(font.pointSize() * scale), 1.0 / PANGO_SCALE);
    // Pango counts sizes in 1/PANGO_SCALE of a unit, with PANGO_SCALE being 1024: 12 points at
    // scale 1.5 become 18, passed as 18432.
    pango_font_description_set_absolute_size(description, size * PANGO_SCALE);
    return description;
}

std::shared_ptr<Font> defaultFont()
{
    static const std::shared_ptr<Font> font = Font::systemFont(12);
    return font;
}

std::uint16_t colorChannel(double value)
{
    // NaN is replaced first because clamp would let it through and lround has no defined result
    // for it. A channel of 0.5 gives 32768, one of 1.7 gives 65535.
    return static_cast<std::uint16_t>(
        std::lround(std::clamp(std::isnan(value) ? 0.0 : value, 0.0, 1.0) * 65535));
}

PangoAlignment pangoAlignment(TextAlignment alignment)
{
    switch (alignment) {
    case TextAlignment::center:
        return PANGO_ALIGN_CENTER;
    case TextAlignment::right:
        return PANGO_ALIGN_RIGHT;
    // Every alignment other than centre and right, natural among them, is laid out from the left.
    default:
        return PANGO_ALIGN_LEFT;
    }
}

} // namespace

std::optional<double> TextSystem::boundedLength(double length)
{
    if (std::isfinite(length) && length > 0 && length < maximumLength)
        return length;
    return std::nullopt;
}

const char* TextSystem::fontDirectory()
{
    return ORVANE_FONT_DIRECTORY;
}

PangoContext* TextSystem::pangoContext()
{
    // Borrowed from the calling thread's text system, which this call creates if needed.
    return threadTextSystem().context;
}

std::uint64_t TextSystem::layoutsMade()
{
    return s_layoutsMade.load(std::memory_order_relaxed);
}

TextLayout::TextLayout(const AttributedString& text, const Options& options)
    : m_layout(pango_layout_new(threadTextSystem().context))
{
    s_layoutsMade.fetch_add(1, std::memory_order_relaxed);
    pango_layout_set_text(m_layout, text.string().data(), static_cast<int>(text.string().size()));
    // Must come before measure, which uses the leading and the fonts set here.
    applyAttributes(text, options);
    measure(options);
}

TextLayout::~TextLayout()
{
    g_object_unref(m_layout);
}

void TextLayout::applyAttributes(const AttributedString& text, const Options& options)
{
    PangoAttrList* list = pango_attr_list_new();
    std::shared_ptr<ParagraphStyle> paragraphStyle;
    const auto& runs = text.runs();
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const auto& run = runs[i];
        // Pango's indexes are byte offsets with an exclusive end: a run at 3 of length 4 covers 3
        // up to 7.
        auto start = static_cast<guint>(run.location);
        auto end = static_cast<guint>(run.location + run.length);
        std::shared_ptr<Font> font = defaultFont();
        std::shared_ptr<Color> color;
        for (const auto& [key, value] : run.attributes) {
            if (key == AttributedStringKey::font()) {
                // A null font or a value of another type leaves the default font in place.
                if (const auto* f = std::get_if<std::shared_ptr<Font>>(&value); f && *f)
                    font = *f;
            } else if (key == AttributedStringKey::foregroundColor()) {
                if (const auto* c = std::get_if<std::shared_ptr<Color>>(&value))
                    color = *c;
            } else if (key == AttributedStringKey::paragraphStyle() && i == 0) {
                // Alignment is a property of the whole Pango layout, so only the first run's
                // paragraph style counts.
                if (const auto* p = std::get_if<std::shared_ptr<ParagraphStyle>>(&value))
                    paragraphStyle = *p;
            }
        }
        // The spacing between lines is likewise uniform, and follows the first run's font.
        if (i == 0)
            m_leading = font->leading() * options.fontScale;
        PangoFontDescription* description = fontDescription(*font, options.fontScale);
        PangoAttribute* fontAttribute = pango_attr_font_desc_new(description);
        // The attribute has its own copy of the description; the attribute itself passes to the
        // list when inserted.
        pango_font_description_free(description);
        fontAttribute->start_index = start;
        fontAttribute->end_index = end;
        pango_attr_list_insert(list, fontAttribute);
        if (color) {
            auto components = color->cgColor();
            PangoAttribute* foreground = pango_attr_foreground_new(
                colorChannel(components.red), colorChannel(components.green), colorChannel(components.blue));
            foreground->start_index = start;
            foreground->end_index = end;
            pango_attr_list_insert(list, foreground);
            // Pango takes an alpha of 0 as unset and would paint a fully transparent colour
            // opaque. The minimum of 1 out of 65535 is invisible in practice.
            PangoAttribute* alpha
                = pango_attr_foreground_alpha_new(std::max<std::uint16_t>(colorChannel(components.alpha), 1));
            alpha->start_index = start;
            alpha->end_index = end;
            pango_attr_list_insert(list, alpha);
        }
    }
    pango_layout_set_attributes(m_layout, list);
    pango_attr_list_unref(list);
    if (paragraphStyle) {
        pango_layout_set_alignment(m_layout, pangoAlignment(paragraphStyle->alignment()));
        // The share of a line's spare room that goes to its left, for the cases where draw has to
        // align the line itself.
        m_alignmentFactor = paragraphStyle->alignment() == TextAlignment::center ? 0.5
            : paragraphStyle->alignment() == TextAlignment::right                ? 1
                                                                                 : 0;
    }
}

void TextLayout::measure(const Options& options)
{
    // Pango reports one line even for empty text, so the empty case is settled here with zero size
    // and no lines; draw then returns early.
    if (pango_layout_get_character_count(m_layout) == 0) {
        m_size = {};
        m_lineCount = 0;
        return;
    }
    // The clipping and truncating modes keep each paragraph on one line unless wrapsAlways is set.
    bool wraps = options.wrapsAlways || options.lineBreakMode == LineBreakMode::byWordWrapping
        || options.lineBreakMode == LineBreakMode::byCharWrapping;
    bool bounded = isBounded(options.width);
    if (bounded)
        pango_layout_set_width(m_layout, static_cast<int>(std::lround(*options.width * PANGO_SCALE)));
    // Both modes can break inside a word; the second does so only when the word does not fit on a
    // line by itself.
    pango_layout_set_wrap(m_layout,
        options.lineBreakMode == LineBreakMode::byCharWrapping ? PANGO_WRAP_CHAR : PANGO_WRAP_WORD_CHAR);
    PangoEllipsizeMode ellipsize = PANGO_ELLIPSIZE_NONE;
    switch (options.lineBreakMode) {
    case LineBreakMode::byTruncatingHead:
        ellipsize = PANGO_ELLIPSIZE_START;
        break;
    case LineBreakMode::byTruncatingMiddle:
        ellipsize = PANGO_ELLIPSIZE_MIDDLE;
        break;
    case LineBreakMode::byTruncatingTail:
        ellipsize = PANGO_ELLIPSIZE_END;
        break;
    default:
        break;
    }
    // Without a width there is no edge at which to cut a line.
    if (!bounded)
        ellipsize = PANGO_ELLIPSIZE_NONE;
    // A negative height is a number of lines per paragraph, a positive one a length in Pango
    // units. Wrapped, truncating text limited to three lines therefore gets -3, while a height
    // limit of 50 gets 51200.
    if (!wraps) {
        // One line per paragraph: Pango wraps whenever it has a width, unless it ellipsizes each
        // paragraph to one line (its height of -1).
        if (ellipsize == PANGO_ELLIPSIZE_NONE)
            pango_layout_set_width(m_layout, -1);
        pango_layout_set_height(m_layout, -1);
    } else if (ellipsize != PANGO_ELLIPSIZE_NONE) {
        // Pango ends the last allowed line with the ellipsis itself: the last of so many lines, or
        // the last that fits the height; with neither limit nothing is truncated.
        if (options.maximumNumberOfLines > 0)
            pango_layout_set_height(m_layout, -options.maximumNumberOfLines);
        else if (isBounded(options.maximumHeight))
            pango_layout_set_height(
                m_layout, static_cast<int>(std::lround(*options.maximumHeight * PANGO_SCALE)));
        else
            ellipsize = PANGO_ELLIPSIZE_NONE;
    }
    pango_layout_set_ellipsize(m_layout, ellipsize);
    if (options.usesFontLeading)
        pango_layout_set_spacing(m_layout, static_cast<int>(std::lround(m_leading * PANGO_SCALE)));

    // Read after the width is final, since the branch above may have removed it. With a width,
    // Pango's line positions already include the alignment.
    m_pangoAligns = pango_layout_get_width(m_layout) >= 0;
    int total = pango_layout_get_line_count(m_layout);
    // Pango's line limit applies to each paragraph, so text of several paragraphs can still exceed
    // the maximum; this caps the text as a whole.
    int counted = total;
    if (options.maximumNumberOfLines > 0)
        counted = std::min(counted, options.maximumNumberOfLines);
    double width = 0;
    double height = 0;
    PangoLayoutIter* iter = pango_layout_get_iter(m_layout);
    int index = 0;
    do {
        if (index >= counted)
            break;
        PangoRectangle logical;
        pango_layout_iter_get_line_extents(iter, nullptr, &logical);
        double bottom = double(logical.y + logical.height) / PANGO_SCALE;
        // The first line is kept even when it is taller than the limit. With lines ending at 14,
        // 28 and 42 and a limit of 30, the third is dropped, leaving two lines and a height of 28.
        // The small tolerance keeps a line whose bottom equals the limit but for rounding.
        if (index > 0 && isBounded(options.maximumHeight) && bottom > *options.maximumHeight + 1e-9) {
            counted = index;
            break;
        }
        width = std::max(width, double(logical.width) / PANGO_SCALE);
        height = bottom;
        ++index;
    } while (pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);
    m_lineCount = counted;
    m_size = { width, height };
    // Text is truncated when lines were left out here or when Pango put in an ellipsis.
    m_truncated = counted < total || pango_layout_is_ellipsized(m_layout);
}

void TextLayout::draw(CoreGraphics::Context& context, const CoreGraphics::Rect& box) const
{
    // Only an ImageContext provides a cairo context; on any other kind nothing is drawn.
    auto* imageContext = dynamic_cast<ImageContext*>(&context);
    if (!imageContext || m_lineCount == 0)
        return;
    cairo_t* cr = imageContext->cairoContextForDrawing();
    // Paired with the restore at the end, so the clip and the black source do not leak into later
    // drawing.
    cairo_save(cr);
    std::optional<double> boxWidth;
    if (isBounded(box.size.width))
        boxWidth = box.size.width;
    // Each side clips only if it is bounded; an unbounded one gets maximumLength in its place.
    // With neither bounded there is no clip.
    if (boxWidth || isBounded(box.size.height)) {
        double huge = TextSystem::maximumLength;
        cairo_rectangle(cr, box.origin.x, box.origin.y, boxWidth.value_or(huge),
            isBounded(box.size.height) ? box.size.height : huge);
        cairo_clip(cr);
    }
    CoreGraphics::Point origin = box.origin;
    // Text without a colour of its own is black, whatever the fill colour.
    cairo_set_source_rgb(cr, 0, 0, 0);
    PangoLayoutIter* iter = pango_layout_get_iter(m_layout);
    int index = 0;
    do {
        // The increment happens in the test, so below it the index counts from 1 and equals
        // m_lineCount on the last line drawn.
        if (index++ >= m_lineCount)
            break;
        PangoRectangle ink;
        PangoRectangle logical;
        pango_layout_iter_get_line_extents(iter, &ink, &logical);
        double baseline = double(pango_layout_iter_get_baseline(iter)) / PANGO_SCALE;
        double x = double(logical.x) / PANGO_SCALE;
        // Pango stretches an ellipsized line to the whole width, the room left after the ellipsis
        // included, and so leaves it unaligned: its ink is aligned instead (the ellipsis ends at the
        // right edge of a right-aligned line).
        if (!m_pangoAligns && boxWidth)
            x = (*boxWidth - double(logical.width) / PANGO_SCALE) * m_alignmentFactor;
        else if (m_pangoAligns && index == m_lineCount && pango_layout_is_ellipsized(m_layout))
            x += double(logical.x + logical.width - ink.x - ink.width) / PANGO_SCALE * m_alignmentFactor;
        // Cairo places a line by the left end of its baseline, not by its top.
        cairo_move_to(cr, origin.x + x, origin.y + baseline);
        pango_cairo_show_layout_line(cr, pango_layout_iter_get_line_readonly(iter));
    } while (pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);
    cairo_restore(cr);
}

// Font metrics come from the face's own tables through HarfBuzz, in proportion to the size.
namespace {
// Ratios to the font size: an ascender of 0.9 means 18 at 20 points. The descender is negative,
// below the baseline.
struct FaceMetrics {
    double ascender;
    double descender;
    double lineGap;
    double capHeight;
    double xHeight;
};

const FaceMetrics& faceMetrics(bool bold)
{
    static std::once_flag once;
    static FaceMetrics metrics[2];
    // Both faces are read on the first call from any thread; afterwards the array is only read, so
    // no lock is needed. Index 0 is the regular face, 1 the bold.
    std::call_once(once, [] {
        for (int face = 0; face < 2; ++face) {
            // The size of 100 cancels out when the positions are divided by the font's scale.
            auto font = Font::systemFont(100, face ? Font::Weight::bold : Font::Weight::regular);
            ThreadTextSystem& system = threadTextSystem();
            PangoFontDescription* description = fontDescription(*font, 1);
            PangoFont* pangoFont = pango_font_map_load_font(system.fontMap, system.context, description);
            pango_font_description_free(description);
            // Belongs to the Pango font, which must therefore stay referenced until the last
            // metric is read.
            hb_font_t* hbFont = pango_font_get_hb_font(pangoFont);
            int xScale = 0;
            int yScale = 0;
            hb_font_get_scale(hbFont, &xScale, &yScale);
            auto read = [&](hb_ot_metrics_tag_t tag) {
                // Starts at 0, so a metric the face does not have reads as 0.
                hb_position_t position = 0;
                hb_ot_metrics_get_position(hbFont, tag, &position);
                return double(position) / yScale;
            };
            // Faces with an older OS/2 table have no cap or x height there: the glyphs tell.
            auto glyphTop = [&](hb_codepoint_t character, double fromTable) {
                // A positive table value wins. Otherwise the height of the glyph's top above the
                // baseline is used, and if the glyph or its extents cannot be found, the table
                // value is returned after all.
                hb_codepoint_t glyph = 0;
                hb_glyph_extents_t extents {};
                if (fromTable > 0 || !hb_font_get_nominal_glyph(hbFont, character, &glyph)
                    || !hb_font_get_glyph_extents(hbFont, glyph, &extents))
                    return fromTable;
                return double(extents.y_bearing) / yScale;
            };
            metrics[face] = { read(HB_OT_METRICS_TAG_HORIZONTAL_ASCENDER),
                read(HB_OT_METRICS_TAG_HORIZONTAL_DESCENDER), read(HB_OT_METRICS_TAG_HORIZONTAL_LINE_GAP),
                glyphTop('H', read(HB_OT_METRICS_TAG_CAP_HEIGHT)),
                glyphTop('x', read(HB_OT_METRICS_TAG_X_HEIGHT)) };
            g_object_unref(pangoFont);
        }
    });
    return metrics[bold ? 1 : 0];
}
} // namespace

double Font::ascender() const
{
    // The clamp applied when laying out applies here too, so a zero, negative or NaN size yields
    // 0.
    return faceMetrics(m_weight.usesBoldFace()).ascender * clampedFontSize(m_pointSize);
}

double Font::descender() const
{
    return faceMetrics(m_weight.usesBoldFace()).descender * clampedFontSize(m_pointSize);
}

double Font::leading() const
{
    return faceMetrics(m_weight.usesBoldFace()).lineGap * clampedFontSize(m_pointSize);
}

double Font::lineHeight() const
{
    // Subtracting the negative descender adds the depth below the baseline: 15, -4 and a leading
    // of 1 make 20.
    return ascender() - descender() + leading();
}

double Font::capHeight() const
{
    return faceMetrics(m_weight.usesBoldFace()).capHeight * clampedFontSize(m_pointSize);
}

double Font::xHeight() const
{
    return faceMetrics(m_weight.usesBoldFace()).xHeight * clampedFontSize(m_pointSize);
}

} // namespace UIKit
