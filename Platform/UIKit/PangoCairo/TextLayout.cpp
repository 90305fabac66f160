#include "Platform/UIKit/Text/TextLayout.h"

#include "Platform/Swift/CHandlesCairo.h"
#include "Platform/Swift/CHandlesPango.h"
#include "Platform/Swift/FatalError.h"
#include "Platform/UIKit/Drawing/ImageContext.h"
#include "Platform/UIKit/PangoCairo/GlyphLimits.h"
#include "Platform/UIKit/PangoCairo/PangoCairoDrawing.h"
#include "Platform/UIKit/Text/Font.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fontconfig/fontconfig.h>
#include <hb-ot.h>
#include <mutex>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>
#include <string_view>

namespace UIKit {

namespace {

constexpr const char* s_family = "DejaVu Sans";

// One configuration for the process, holding only the two faces. Fontconfig's configurations may be
// read from several threads; only the font maps over it are per thread.
FcConfig* fontConfiguration()
{
    static FcConfig* configuration = [] {
        FcConfig* config = FcConfigCreate();
        for (const char* file : { "DejaVuSans.ttf", "DejaVuSans-Bold.ttf" }) {
            auto path = std::filesystem::path(TextSystem::fontDirectory()) / file;
            if (!FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(path.c_str())))
                Swift::fatalError("the font " + path.string()
                    + " cannot be read (scripts/install-deps installs fonts-dejavu-core)");
        }
        return config;
    }();
    return configuration;
}

struct ThreadTextSystem {
    // The context goes first, then the font map.
    Swift::GObjectHandle<PangoFontMap> fontMap;
    Swift::GObjectHandle<PangoContext> context;

    ThreadTextSystem()
        : fontMap(pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT))
    {
        pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(fontMap.get()), fontConfiguration());
        pango_cairo_font_map_set_resolution(PANGO_CAIRO_FONT_MAP(fontMap.get()), 72);
        context.reset(pango_font_map_create_context(fontMap.get()));
        configure(context.get());
    }

    // What keeps measurements independent of the surface: no hinting, fractional positions.
    static void configure(PangoContext* context)
    {
        Swift::CairoFontOptionsHandle options(cairo_font_options_create());
        cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_antialias(options.get(), CAIRO_ANTIALIAS_GRAY);
        // The context keeps a copy.
        pango_cairo_context_set_font_options(context, options.get());
        pango_cairo_context_set_resolution(context, 72);
        pango_context_set_round_glyph_positions(context, FALSE);
        pango_context_set_base_dir(context, PANGO_DIRECTION_LTR);
        pango_context_set_language(context, pango_language_from_string("en-us"));
    }
};

ThreadTextSystem& threadTextSystem()
{
    thread_local ThreadTextSystem system;
    return system;
}

using TextSystem::clampedFontSize;

bool isBounded(const std::optional<double>& length)
{
    return length && TextSystem::boundedLength(*length);
}

Swift::PangoFontDescriptionHandle fontDescription(const Font& font, double scale)
{
    Swift::PangoFontDescriptionHandle description(pango_font_description_new());
    pango_font_description_set_family_static(description.get(), s_family);
    pango_font_description_set_weight(
        description.get(), font.weight().usesBoldFace() ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    // Pango refuses a size of 0; the smallest it takes draws nothing visible either.
    double size = std::max(clampedFontSize(font.pointSize() * scale), 1.0 / PANGO_SCALE);
    pango_font_description_set_absolute_size(description.get(), size * PANGO_SCALE);
    return description;
}

std::shared_ptr<Font> defaultFont()
{
    static const std::shared_ptr<Font> font = Font::systemFont(12);
    return font;
}

std::uint16_t colorChannel(double value)
{
    return static_cast<std::uint16_t>(
        std::lround(std::clamp(std::isnan(value) ? 0.0 : value, 0.0, 1.0) * 65535));
}

// A text run with what the layouts take from it, at byte offsets of the valid text.
struct StyledRun {
    std::size_t start = 0;
    std::size_t end = 0;
    std::shared_ptr<Font> font;
    std::shared_ptr<Color> color;
};

constexpr const char* s_replacement = "\xEF\xBF\xBD";

// Appends the text with each byte of an invalid sequence, and each NUL, replaced.
void appendValid(std::string& out, std::string_view in)
{
    const char* p = in.data();
    const char* end = p + in.size();
    while (p < end) {
        const gchar* validEnd = nullptr;
        g_utf8_validate(p, static_cast<gssize>(end - p), &validEnd);
        out.append(p, validEnd);
        p = validEnd;
        if (p < end) {
            out += s_replacement;
            ++p;
        }
    }
}

// The length of the paragraph separator at the index, 0 when there is none.
std::size_t separatorLength(const std::string& text, std::size_t i)
{
    char c = text[i];
    if (c == '\n')
        return 1;
    if (c == '\r')
        return i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
    if (c == '\xE2' && i + 2 < text.size() && text[i + 1] == '\x80'
        && (text[i + 2] == '\xA8' || text[i + 2] == '\xA9'))
        return 3;
    return 0;
}

struct Range {
    std::size_t start = 0;
    std::size_t end = 0;
    std::size_t size() const { return end - start; }
};

// The start of the character at or before the index.
std::size_t characterStart(const std::string& text, std::size_t i)
{
    while (i > 0 && i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
        --i;
    return i;
}

double points(int units)
{
    return double(units) / PANGO_SCALE;
}

bool isEllipsis(PangoLayoutLine* line)
{
    for (GSList* run = line->runs; run; run = run->next) {
        const auto* item = static_cast<PangoGlyphItem*>(run->data);
        if (item->item->analysis.flags & PANGO_ANALYSIS_FLAG_IS_ELLIPSIS)
            return true;
    }
    return false;
}

// The run that styles the byte at the index (the last one past the end).
std::size_t runAt(const std::vector<StyledRun>& runs, std::size_t index)
{
    auto found = std::upper_bound(
        runs.begin(), runs.end(), index, [](std::size_t i, const StyledRun& run) { return i < run.end; });
    return found == runs.end() ? runs.size() - 1 : static_cast<std::size_t>(found - runs.begin());
}

// Where a paragraph laid out in pieces may be cut between two pieces: where shaping each side alone
// gives what one shaping of both gives and, on one line, the tab stops after the cut stand where one
// layout has them. That is at a grapheme's start (a base and its marks, an emoji sequence stay
// whole) right after a tab or a space: Pango shapes a tab alone and ends it on a stop, so the piece
// after it starts on one (stops are a fixed distance apart from the line's start), and no lookup of
// the two faces joins a space to what follows it (Arabic letters after it take their initial forms
// either way). On one line, after a space only where no tab follows in the paragraph: the piece
// after it would start between stops (a wrapped piece starts at a line's start, where stops start).
// Where no such place comes within the most bytes a layout takes, the piece ends at the last
// grapheme start instead (its two sides are shaped apart). The characters' breaks are found the
// first time a cut is asked for.
class PieceCuts {
public:
    PieceCuts(const std::string& text, Range range, bool keepsTabStops)
        : m_text(text)
        , m_range(range)
        , m_known(range.start)
    {
        m_lastTab = range.start;
        for (std::size_t i = range.end; keepsTabStops && i > range.start; --i) {
            if (text[i - 1] == '\t') {
                m_lastTab = i;
                break;
            }
        }
    }

    // The end of the piece from the position: the last cut within `bytes` of it, else the first
    // within `most`, else the last grapheme start within `bytes` (at least a grapheme on).
    std::size_t end(std::size_t position, std::size_t bytes, std::size_t most)
    {
        findBreaksTo(position + std::max(bytes, most) + 1);
        std::size_t from = indexAt(position);
        std::size_t wanted = indexAt(position + bytes);
        std::size_t last = indexAt(position + most);
        auto after = std::upper_bound(m_cuts.begin(), m_cuts.end(), wanted);
        if (after != m_cuts.begin() && *(after - 1) > from)
            return m_starts[*(after - 1)];
        if (after != m_cuts.end() && *after <= last)
            return m_starts[*after];
        for (std::size_t i = wanted; i > from; --i) {
            if (m_attributes[i].is_cursor_position)
                return m_starts[i];
        }
        std::size_t next = from + 1;
        while (next < m_starts.size() && !m_attributes[next].is_cursor_position)
            ++next;
        return next < m_starts.size() ? m_starts[next] : m_range.end;
    }

private:
    // Finds the characters' breaks up to the byte (or the end), some thousands of bytes at a time:
    // each stretch is read from a little before it, so that the graphemes it starts with are whole.
    void findBreaksTo(std::size_t byte)
    {
        constexpr std::size_t stretch = 16'384;
        constexpr std::size_t lead = 64;
        while (m_known < std::min(byte, m_range.end)) {
            std::size_t from = characterStart(m_text, std::max(m_known, m_range.start + lead) - lead);
            std::size_t to = m_range.end;
            if (m_known + stretch < m_range.end)
                to = characterStart(m_text, m_known + stretch);
            const char* start = m_text.data() + from;
            auto chars = static_cast<std::size_t>(g_utf8_strlen(start, static_cast<gssize>(to - from)));
            std::vector<PangoLogAttr> attributes(chars + 1);
            pango_get_log_attrs(start, static_cast<int>(to - from), 0, pango_language_from_string("en-us"),
                attributes.data(), static_cast<int>(chars + 1));
            std::size_t k = 0;
            for (const char* p = start; p < m_text.data() + to; p = g_utf8_next_char(p), ++k) {
                auto at = static_cast<std::size_t>(p - m_text.data());
                if (at < m_known)
                    continue;
                m_starts.push_back(at);
                m_attributes.push_back(attributes[k]);
                if (isCut(m_starts.size() - 1))
                    m_cuts.push_back(m_starts.size() - 1);
            }
            m_known = to;
        }
    }

    // The index of the last character found that starts at or before the byte.
    std::size_t indexAt(std::size_t byte) const
    {
        auto found = std::upper_bound(m_starts.begin(), m_starts.end(), byte);
        return static_cast<std::size_t>(found - m_starts.begin()) - 1;
    }
    bool isCut(std::size_t i) const
    {
        if (i == 0 || !m_attributes[i].is_cursor_position)
            return false;
        char before = m_text[m_starts[i] - 1];
        return before == '\t' || (before == ' ' && m_starts[i] >= m_lastTab);
    }

    const std::string& m_text;
    Range m_range;
    // The characters are found up to here.
    std::size_t m_known = 0;
    std::vector<PangoLogAttr> m_attributes;
    // Each character's first byte.
    std::vector<std::size_t> m_starts;
    // Just past the paragraph's last tab (its start where it has none or tab stops do not matter).
    std::size_t m_lastTab = 0;
    // The characters a piece may start at, ascending.
    std::vector<std::size_t> m_cuts;
};

struct Shape {
    int width = -1;
    int height = -1;
    PangoEllipsizeMode ellipsize = PANGO_ELLIPSIZE_NONE;
};

// What every layout of one text shares.
struct LayoutStyle {
    double fontScale = 1;
    LineBreakMode lineBreakMode = LineBreakMode::byWordWrapping;
    // Between lines, in points (a whole number of Pango's units).
    double spacing = 0;
};

void insertAttributes(PangoAttrList* list, const StyledRun& run, double fontScale, guint start, guint end)
{
    PangoAttribute* fontAttribute = pango_attr_font_desc_new(fontDescription(*run.font, fontScale).get());
    fontAttribute->start_index = start;
    fontAttribute->end_index = end;
    pango_attr_list_insert(list, fontAttribute);
    if (!run.color)
        return;
    auto components = run.color->cgColor();
    PangoAttribute* foreground = pango_attr_foreground_new(
        colorChannel(components.red), colorChannel(components.green), colorChannel(components.blue));
    foreground->start_index = start;
    foreground->end_index = end;
    pango_attr_list_insert(list, foreground);
    PangoAttribute* alpha
        = pango_attr_foreground_alpha_new(std::max<std::uint16_t>(colorChannel(components.alpha), 1));
    alpha->start_index = start;
    alpha->end_index = end;
    pango_attr_list_insert(list, alpha);
}

// A Pango layout of the pieces of the text, one after another, with their runs' attributes, and the
// suffix in the attributes of the last piece's last byte.
Swift::GObjectHandle<PangoLayout> newLayout(const std::string& text, const std::vector<StyledRun>& runs,
    std::initializer_list<Range> pieces, const Shape& shape, const LayoutStyle& style,
    std::string_view suffix = {})
{
    Swift::GObjectHandle<PangoLayout> handle(pango_layout_new(threadTextSystem().context.get()));
    PangoLayout* layout = handle.get();
    std::string joined;
    Swift::PangoAttrListHandle list(pango_attr_list_new());
    std::size_t last = 0;
    for (const Range& piece : pieces) {
        auto offset = joined.size();
        joined.append(text, piece.start, piece.size());
        for (std::size_t r = runAt(runs, piece.start); r < runs.size() && runs[r].start < piece.end; ++r) {
            const StyledRun& run = runs[r];
            auto start = static_cast<guint>(std::max(run.start, piece.start) - piece.start + offset);
            auto end = static_cast<guint>(std::min(run.end, piece.end) - piece.start + offset);
            insertAttributes(list.get(), run, style.fontScale, start, end);
        }
        last = piece.end > piece.start ? piece.end - 1 : piece.start;
    }
    if (!suffix.empty()) {
        auto start = static_cast<guint>(joined.size());
        joined.append(suffix);
        insertAttributes(
            list.get(), runs[runAt(runs, last)], style.fontScale, start, static_cast<guint>(joined.size()));
    }
    pango_layout_set_text(layout, joined.data(), static_cast<int>(joined.size()));
    // The layout takes a reference to the list and a copy of the description.
    pango_layout_set_attributes(layout, list.get());
    // An empty line takes the font of the text where it is.
    pango_layout_set_font_description(
        layout, fontDescription(*runs[runAt(runs, last)].font, style.fontScale).get());
    pango_layout_set_wrap(layout,
        style.lineBreakMode == LineBreakMode::byCharWrapping ? PANGO_WRAP_CHAR : PANGO_WRAP_WORD_CHAR);
    pango_layout_set_width(layout, shape.width);
    pango_layout_set_height(layout, shape.height);
    pango_layout_set_ellipsize(layout, shape.ellipsize);
    if (style.spacing > 0)
        pango_layout_set_spacing(layout, static_cast<int>(std::lround(style.spacing * PANGO_SCALE)));
    return handle;
}

} // namespace

// The lines measured without a layout of their own (see aloneKind and WrappedAlone), each laid out
// on one line when drawn.
struct TextLayout::Deferred {
    std::string text;
    std::vector<StyledRun> runs;
    LayoutStyle style;
    struct Pending {
        std::size_t index = 0;
        Range text;
        // The line ends with the hyphen of a break inside a word (Pango's, as a character of the face).
        std::string_view hyphen;
    };
    // Each such line, in the order of the lines.
    std::vector<Pending> lines;
};

// Lays the text out layout by layout, counting lines as they come, until the limits leave the rest
// out.
class TextLayout::Builder {
public:
    Builder(TextLayout& result, const AttributedString& text, const Options& options)
        : m_result(result)
        , m_options(options)
    {
        collect(text);
        if (m_text.empty())
            return;
        m_bounded = isBounded(options.width);
        m_wraps = m_bounded
            && (options.wrapsAlways || options.lineBreakMode == LineBreakMode::byWordWrapping
                || options.lineBreakMode == LineBreakMode::byCharWrapping);
        if (m_bounded) {
            m_widthUnits = static_cast<int>(std::lround(*options.width * PANGO_SCALE));
            switch (options.lineBreakMode) {
            case LineBreakMode::byTruncatingHead:
                m_ellipsize = PANGO_ELLIPSIZE_START;
                break;
            case LineBreakMode::byTruncatingMiddle:
                m_ellipsize = PANGO_ELLIPSIZE_MIDDLE;
                break;
            case LineBreakMode::byTruncatingTail:
                m_ellipsize = PANGO_ELLIPSIZE_END;
                break;
            case LineBreakMode::byWordWrapping:
            case LineBreakMode::byCharWrapping:
            case LineBreakMode::byClipping:
                break;
            }
            // Wrapped lines end with an ellipsis only where lines are limited.
            if (m_wraps && options.maximumNumberOfLines <= 0 && !isBounded(options.maximumHeight))
                m_ellipsize = PANGO_ELLIPSIZE_NONE;
        }
        if (m_wraps || m_ellipsize != PANGO_ELLIPSIZE_NONE)
            result.m_layoutWidth = *options.width;
        // Whole units, as a layout spaces its lines: lines of separate layouts stand as one layout's.
        if (options.usesFontLeading)
            m_spacing = double(std::lround(m_leading * PANGO_SCALE)) / PANGO_SCALE;
        // Bytes per layout: few enough that no length in it passes Pango's units (a glyph is
        // taken as at most four of its font's sizes wide, a line as at most one and a half high).
        m_mostPieceBytes
            = std::max<std::size_t>(static_cast<std::size_t>(250'000 / std::max(m_largestFont, 1.0)), 16);
        m_pieceBytes = std::min<std::size_t>(m_mostPieceBytes, 1024);
        layOut();
    }

    Builder(const Builder&) = delete;
    Builder& operator=(const Builder&) = delete;

private:
    void collect(const AttributedString& text)
    {
        const auto& runs = text.runs();
        m_largestFont = clampedFontSize(12 * m_options.fontScale);
        for (std::size_t i = 0; i < runs.size(); ++i) {
            const auto& run = runs[i];
            StyledRun styled;
            styled.start = m_text.size();
            appendValid(m_text, std::string_view(text.string()).substr(run.location, run.length));
            styled.end = m_text.size();
            styled.font = defaultFont();
            for (const auto& [key, value] : run.attributes) {
                if (key == AttributedStringKey::font()) {
                    if (const auto* f = std::get_if<std::shared_ptr<Font>>(&value); f && *f)
                        styled.font = *f;
                } else if (key == AttributedStringKey::foregroundColor()) {
                    if (const auto* c = std::get_if<std::shared_ptr<Color>>(&value))
                        styled.color = *c;
                } else if (key == AttributedStringKey::paragraphStyle() && i == 0) {
                    if (const auto* p = std::get_if<std::shared_ptr<ParagraphStyle>>(&value); p && *p)
                        m_result.m_alignment = (*p)->alignment();
                }
            }
            if (i == 0)
                m_leading = styled.font->leading() * m_options.fontScale;
            m_largestFont
                = std::max(m_largestFont, clampedFontSize(styled.font->pointSize() * m_options.fontScale));
            m_runs.push_back(std::move(styled));
        }
    }

    std::size_t runAt(std::size_t index) const { return UIKit::runAt(m_runs, index); }

    PangoGlyphString* glyphString()
    {
        if (!m_glyphs)
            m_glyphs.reset(pango_glyph_string_new());
        return m_glyphs.get();
    }

    // A layout the TextLayout holds from here on (releaseLayouts lets go of it).
    PangoLayout* makeLayout(std::initializer_list<Range> pieces, const Shape& shape) const
    {
        Swift::GObjectHandle<PangoLayout> layout = newLayout(m_text, m_runs, pieces, shape,
            { .fontScale = m_options.fontScale,
                .lineBreakMode = m_options.lineBreakMode,
                .spacing = m_spacing });
        m_result.m_layouts.push_back(layout.get());
        return layout.release();
    }

    // Lets go of the layout made last, which is not kept.
    void dropLastLayout() const
    {
        Swift::GObjectHandle<PangoLayout> last(m_result.m_layouts.back());
        m_result.m_layouts.pop_back();
    }

    // A laid-out line before it is counted: where it starts and ends in the text.
    struct Candidate {
        Line line;
        Range text;
        std::size_t paragraph = 0;
        // Measured without a layout, ending with this hyphen (none: without one).
        std::string_view hyphen {};
    };

    // The layout's lines, placed with the layout's top at the given height; a layout of one
    // range maps text positions back.
    std::vector<Candidate> linesOf(PangoLayout* layout, double top, std::size_t textStart) const
    {
        std::vector<Candidate> lines;
        Swift::PangoLayoutIterHandle iterHandle(pango_layout_get_iter(layout));
        PangoLayoutIter* iter = iterHandle.get();
        do {
            PangoRectangle ink;
            PangoRectangle logical;
            pango_layout_iter_get_line_extents(iter, &ink, &logical);
            PangoLayoutLine* pangoLine = pango_layout_iter_get_line_readonly(iter);
            Candidate candidate;
            Line& line = candidate.line;
            line.pieces.push_back({ pangoLine, 0 });
            line.top = top + points(logical.y);
            line.bottom = top + points(logical.y) + points(logical.height);
            line.baseline = top + points(pango_layout_iter_get_baseline(iter));
            line.width = points(logical.width);
            line.trailingRoom = ink.width > 0 ? points(logical.x + logical.width - ink.x - ink.width) : 0;
            line.ellipsized = isEllipsis(pangoLine);
            line.rightToLeft = pangoLine->resolved_dir == PANGO_DIRECTION_RTL;
            candidate.text = { textStart + static_cast<std::size_t>(pangoLine->start_index),
                textStart + static_cast<std::size_t>(pangoLine->start_index + pangoLine->length) };
            lines.push_back(std::move(candidate));
        } while (pango_layout_iter_next_line(iter));
        return lines;
    }

    void layOut()
    {
        std::vector<Range> paragraphs;
        std::size_t start = 0;
        for (std::size_t i = 0; i < m_text.size();) {
            if (std::size_t length = separatorLength(m_text, i)) {
                paragraphs.push_back({ start, i });
                i += length;
                start = i;
            } else {
                ++i;
            }
        }
        // A separator that ends the text starts no line of its own.
        if (start < m_text.size() || paragraphs.empty())
            paragraphs.push_back({ start, m_text.size() });
        m_paragraphs = paragraphs;
        for (std::size_t i = 0; i < paragraphs.size() && !m_done;) {
            if (paragraphs[i].size() > m_pieceBytes) {
                layOutLongParagraph(i);
                nextLayout();
                ++i;
                continue;
            }
            if (auto alone = measureAlone(i, false)) {
                accept(placedAlone(i, *alone));
                nextLayout();
                ++i;
                continue;
            }
            // Short paragraphs share a layout, up to its bytes, until one that is measured alone.
            std::size_t j = i + 1;
            std::optional<Alone> nextAlone;
            while (j < paragraphs.size() && paragraphs[j].size() <= m_pieceBytes
                && paragraphs[j].end - paragraphs[i].start <= m_pieceBytes
                && !(nextAlone = measureAlone(j, true)))
                ++j;
            Range group { paragraphs[i].start, paragraphs[j - 1].end };
            Shape shape;
            if (m_wraps || m_ellipsize != PANGO_ELLIPSIZE_NONE)
                shape.width = m_widthUnits;
            if (m_ellipsize != PANGO_ELLIPSIZE_NONE) {
                shape.ellipsize = m_ellipsize;
                if (!m_wraps)
                    shape.height = -1;
                else if (m_options.maximumNumberOfLines > 0)
                    shape.height = -(m_options.maximumNumberOfLines - lineCount());
                else
                    shape.height = std::max(
                        1, static_cast<int>(std::lround((*m_options.maximumHeight - m_y) * PANGO_SCALE)));
            }
            std::size_t end = withSeparator(j - 1);
            PangoLayout* layout = makeLayout({ { group.start, end } }, shape);
            std::size_t paragraph = i;
            for (Candidate& candidate : linesOf(layout, m_y, group.start)) {
                if (end > group.end && candidate.text.start >= end)
                    break;
                while (paragraph + 1 < j && candidate.text.start >= paragraphs[paragraph + 1].start)
                    ++paragraph;
                candidate.paragraph = paragraph;
                learnAloneKind(candidate);
                if (!accept(std::move(candidate)))
                    break;
            }
            nextLayout();
            i = j;
            if (nextAlone && !m_done) {
                accept(placedAlone(i, *nextAlone));
                nextLayout();
                ++i;
            }
        }
        finish();
    }

    // Where Pango gives a whole paragraph one item on one line, its line is that item's glyphs:
    // printable ASCII in one run, left to right, has one script (Latin where it has a letter,
    // else Common), one font and one direction, so each such paragraph of a run is shaped alone
    // as the item of the first one a layout laid out, and takes that line's height. The kind of a
    // paragraph, or none where it is not such a paragraph (or its direction, which a paragraph
    // without a letter takes from the one before, is not known yet).
    std::optional<std::size_t> aloneKind(std::size_t paragraph, bool afterPending) const
    {
        const Range& range = m_paragraphs[paragraph];
        auto letters = asciiLetters(range);
        if (range.size() == 0 || m_ellipsize != PANGO_ELLIPSIZE_NONE || !letters)
            return std::nullopt;
        if (!*letters && (afterPending || (!m_result.m_lines.empty() && m_result.m_lines.back().rightToLeft)))
            return std::nullopt;
        return 2 * runAt(range.start) + (*letters ? 1 : 0);
    }

    // Where a layout of text up to the end of the paragraph ends: past its separator, if it has one,
    // where no ellipsis is to be placed. Pango wraps a paragraph that a separator follows (as one
    // layout of the whole text has it) otherwise than one that ends the text: it lets the spaces that
    // end it hang past the width. The line that follows the separator is not the paragraph's.
    std::size_t withSeparator(std::size_t paragraph) const
    {
        if (m_ellipsize != PANGO_ELLIPSIZE_NONE)
            return m_paragraphs[paragraph].end;
        return paragraph + 1 < m_paragraphs.size() ? m_paragraphs[paragraph + 1].start : m_text.size();
    }

    // Where the range is printable ASCII in one run: whether it has a letter.
    std::optional<bool> asciiLetters(const Range& range) const
    {
        if (range.size() > 0 && runAt(range.start) != runAt(range.end - 1))
            return std::nullopt;
        bool letters = false;
        for (std::size_t k = range.start; k < range.end; ++k) {
            auto c = static_cast<unsigned char>(m_text[k]);
            if (c < 0x20 || c > 0x7E)
                return std::nullopt;
            letters = letters || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        }
        return letters;
    }

    // The glyphs of the line's only run, if it has one.
    static const PangoGlyphItem* onlyRun(const Line& line)
    {
        PangoLayoutLine* pangoLine = line.pieces.front().line;
        return pangoLine->runs && !pangoLine->runs->next ? static_cast<PangoGlyphItem*>(pangoLine->runs->data)
                                                         : nullptr;
    }

    // A line of a layout that holds a whole paragraph of a kind in one run teaches that kind.
    void learnAloneKind(const Candidate& candidate)
    {
        const Range& range = m_paragraphs[candidate.paragraph];
        if (candidate.text.start != range.start || candidate.text.end != range.end)
            return;
        auto kind = aloneKind(candidate.paragraph, false);
        if (!kind || (*kind < m_aloneItems.size() && m_aloneItems[*kind]))
            return;
        const PangoGlyphItem* run = onlyRun(candidate.line);
        if (!run || run->item->length != static_cast<int>(range.size()) || run->item->analysis.level != 0)
            return;
        if (*kind >= m_aloneItems.size()) {
            m_aloneItems.resize(*kind + 1);
            m_aloneLines.resize(*kind + 1);
        }
        m_aloneItems[*kind].reset(pango_item_copy(run->item));
        m_aloneLines[*kind]
            = { candidate.line.baseline - candidate.line.top, candidate.line.bottom - candidate.line.top };
    }

    struct Alone {
        std::size_t kind = 0;
        int width = 0;
    };

    // The paragraph measured alone, its width in Pango's units, where it is of a known kind and fits
    // on one line.
    std::optional<Alone> measureAlone(std::size_t paragraph, bool afterPending)
    {
        auto kind = aloneKind(paragraph, afterPending);
        if (!kind || *kind >= m_aloneItems.size() || !m_aloneItems[*kind])
            return std::nullopt;
        const Range& range = m_paragraphs[paragraph];
        PangoItem* item = m_aloneItems[*kind].get();
        item->offset = 0;
        item->length = static_cast<int>(range.size());
        item->num_chars = static_cast<int>(range.size());
        PangoGlyphString* glyphs = glyphString();
        pango_shape_item(item, m_text.data() + range.start, item->length, nullptr, glyphs, PANGO_SHAPE_NONE);
        int width = pango_glyph_string_get_width(glyphs);
        if (m_wraps && width > m_widthUnits)
            return std::nullopt;
        return Alone { *kind, width };
    }

    // The line of a paragraph measured alone, at the current height; its Pango line is made when it
    // is drawn.
    Candidate placedAlone(std::size_t paragraph, const Alone& alone)
    {
        return placedAlone(m_paragraphs[paragraph], paragraph, m_aloneLines[alone.kind], alone.width);
    }

    // A line's baseline and bottom below its top.
    struct AloneLine {
        double baseline = 0;
        double height = 0;
    };
    Candidate placedAlone(Range text, std::size_t paragraph, const AloneLine& shape, std::int64_t width)
    {
        Candidate candidate;
        candidate.text = text;
        candidate.paragraph = paragraph;
        Line& line = candidate.line;
        line.top = m_y;
        line.baseline = m_y + shape.baseline;
        line.bottom = m_y + shape.height;
        line.width = double(width) / PANGO_SCALE;
        if (!m_result.m_deferred) {
            m_result.m_deferred = std::make_shared<TextLayout::Deferred>();
            m_result.m_deferred->style = { .fontScale = m_options.fontScale,
                .lineBreakMode = m_options.lineBreakMode,
                .spacing = m_spacing };
        }
        return candidate;
    }

    // A paragraph too long for one layout: wrapped a few lines at a time, each piece starting where
    // the previous one's last line did, or (unwrapped) measured piece by piece on one line.
    void layOutLongParagraph(std::size_t paragraph)
    {
        Range whole = m_paragraphs[paragraph];
        if (!m_wraps && m_ellipsize != PANGO_ELLIPSIZE_NONE) {
            Candidate line = ellipsizedLine(whole, paragraph);
            accept(std::move(line));
            nextLayout();
            return;
        }
        if (!m_wraps) {
            accept(unwrappedLine(whole, paragraph));
            nextLayout();
            return;
        }
        std::size_t position = whole.start;
        std::size_t bytes = std::min<std::size_t>(512, m_pieceBytes);
        std::unique_ptr<WrappedAlone> wrappedAlone;
        bool triedAlone = false;
        // A line the piece's end falls in is laid out again by the next piece, but one before it
        // ends where Pango ends it only where the end changes no shaping before it.
        PieceCuts cuts(m_text, whole, false);
        while (position < whole.end && !m_done) {
            std::size_t end = whole.end;
            if (position + bytes < whole.end)
                end = cuts.end(position, bytes, m_mostPieceBytes);
            std::size_t layoutEnd = end == whole.end ? withSeparator(paragraph) : end;
            PangoLayout* layout = makeLayout({ { position, layoutEnd } }, { .width = m_widthUnits });
            std::vector<Candidate> lines = linesOf(layout, m_y, position);

            while (layoutEnd > end && lines.size() > 1 && lines.back().text.start >= layoutEnd)
                lines.pop_back();
            if (end < whole.end && lines.size() < 2) {
                // Not yet one full line: a longer piece.
                bytes *= 2;
                dropLastLayout();
                continue;
            }
            std::size_t kept = end == whole.end ? lines.size() : lines.size() - 1;
            if (!triedAlone && end < whole.end) {
                triedAlone = true;
                wrappedAlone = prepareWrappedAlone(paragraph, lines.front());
            }
            for (std::size_t k = 0; k < kept && !m_done; ++k) {
                Candidate& candidate = lines[k];
                candidate.paragraph = paragraph;
                bool moreFollows = candidate.text.end < whole.end;
                if (moreFollows && m_ellipsize != PANGO_ELLIPSIZE_NONE && m_options.maximumNumberOfLines > 0
                    && lineCount() == m_options.maximumNumberOfLines - 1) {
                    // The last line allowed: the rest of the paragraph on it, ellipsized.
                    m_y = candidate.line.top;
                    accept(ellipsizedLine({ candidate.text.start, whole.end }, paragraph));
                    return;
                }
                accept(std::move(candidate));
            }
            if (m_done)
                break;
            if (end == whole.end)
                break;
            position = lines[kept].text.start;
            nextLayout(lines[kept - 1].line.bottom);
            if (wrappedAlone) {
                std::size_t from = position;
                position = breakAlone(paragraph, position, *wrappedAlone);
                if (position == whole.end || m_done)
                    break;
                // Where the layouts keep taking over at once, the widths are given up.
                wrappedAlone->refusals = position == from ? wrappedAlone->refusals + 1 : 0;
                if (wrappedAlone->refusals == 3)
                    wrappedAlone.reset();
            }
            // About eight lines a piece, however long a line is; two where the last line broke
            // between characters rather than at a word's end: Pango looks through the whole rest of
            // its text for a word's end before each such line.
            int attributeCount = 0;
            const PangoLogAttr* attributes = pango_layout_get_log_attrs_readonly(layout, &attributeCount);
            const char* layoutText = pango_layout_get_text(layout);
            auto breakIndex
                = g_utf8_pointer_to_offset(layoutText, layoutText + (position - lines.front().text.start));
            bool betweenCharacters = breakIndex < attributeCount && !attributes[breakIndex].is_line_break;
            std::size_t used = position - lines.front().text.start;
            bytes = std::clamp<std::size_t>((betweenCharacters ? 2 : 8) * used / kept, 64, m_pieceBytes);
        }
        nextLayout();
    }

    // A long paragraph of printable ASCII in one run, wrapped: after its first lines, which a layout
    // makes, its lines are found from the widths of one shaping of the paragraph (made a few
    // thousand bytes at a time), where that finds what Pango's line breaking would. Pango puts on a
    // line the whole rest of the paragraph where it fits, else up to its last word break (at a
    // space: then without the space's width) where that fits, else (words and characters) up to its
    // last character break that fits. A line's width is that of the text shaped alone: the widths of
    // the one shaping give it exactly where nothing joins the characters on either side of the
    // line's ends, which holds at a character that no rule of the font's lookups for the item names
    // (the space in Latin text; every printable ASCII character in Common text, the script of a
    // paragraph without a letter). Elsewhere, where a break would add a hyphen and where the
    // paragraph's last space might hang past the width, the layouts of a few lines take over from
    // that line on.
    struct WrappedAlone {
        Swift::PangoItemHandle item;
        AloneLine line;
        // By character: no lookup names its glyph.
        std::array<bool, 128> inert {};
        std::vector<PangoLogAttr> attributes;
        // The width before each byte, of the bytes shaped so far.
        std::vector<std::int64_t> offsets { 0 };
        // How many times in a row the layouts took over at once.
        int refusals = 0;
        // What a break inside a word adds, as Pango has it: the face's hyphen (U+2010, else '-')
        // and its advance.
        std::string_view hyphen;
        std::int64_t hyphenWidth = 0;
    };

    std::unique_ptr<WrappedAlone> prepareWrappedAlone(std::size_t paragraph, const Candidate& first)
    {
        const Range& range = m_paragraphs[paragraph];
        auto hasLetters = asciiLetters(range);
        if (m_ellipsize != PANGO_ELLIPSIZE_NONE || !hasLetters)
            return nullptr;
        bool letters = *hasLetters;
        const PangoGlyphItem* run = onlyRun(first.line);
        PangoScript script = letters ? PANGO_SCRIPT_LATIN : PANGO_SCRIPT_COMMON;
        if (!run || run->item->analysis.level != 0 || run->item->analysis.script != script
            || !run->item->analysis.font)
            return nullptr;
        auto alone = std::make_unique<WrappedAlone>();
        alone->item.reset(pango_item_copy(run->item));
        PangoItem* item = alone->item.get();
        item->analysis.flags &= ~PANGO_ANALYSIS_FLAG_NEED_HYPHEN;
        alone->line = { first.line.baseline - first.line.top, first.line.bottom - first.line.top };
        // The glyphs of the lookups a shaping of the item applies.
        hb_font_t* font = pango_font_get_hb_font(item->analysis.font);
        hb_face_t* face = hb_font_get_face(font);
        hb_segment_properties_t properties = HB_SEGMENT_PROPERTIES_DEFAULT;
        properties.direction = HB_DIRECTION_LTR;
        properties.script = letters ? HB_SCRIPT_LATIN : HB_SCRIPT_COMMON;
        properties.language = hb_language_from_string(pango_language_to_string(item->analysis.language), -1);
        Swift::HarfBuzzShapePlanHandle plan(
            hb_shape_plan_create_cached(face, &properties, nullptr, 0, nullptr));
        Swift::HarfBuzzSetHandle named(hb_set_create());
        Swift::HarfBuzzSetHandle lookups(hb_set_create());
        for (hb_tag_t table : { HB_OT_TAG_GSUB, HB_OT_TAG_GPOS }) {
            hb_set_clear(lookups.get());
            hb_ot_shape_plan_collect_lookups(plan.get(), table, lookups.get());
            for (hb_codepoint_t lookup = HB_SET_VALUE_INVALID; hb_set_next(lookups.get(), &lookup);)
                hb_ot_layout_lookup_collect_glyphs(
                    face, table, lookup, named.get(), named.get(), named.get(), named.get());
        }
        for (unsigned c = 0x20; c < 0x7F; ++c) {
            hb_codepoint_t glyph = 0;
            alone->inert[c] = hb_font_get_nominal_glyph(font, c, &glyph) && !hb_set_has(named.get(), glyph);
        }
        hb_codepoint_t hyphen = 0;
        if (hb_font_get_nominal_glyph(font, 0x2010, &hyphen))
            alone->hyphen = "\u2010";
        else if (hb_font_get_nominal_glyph(font, '-', &hyphen))
            alone->hyphen = "-";
        if (!alone->hyphen.empty())
            alone->hyphenWidth = hb_font_get_glyph_h_advance(font, hyphen);
        alone->attributes.resize(range.size() + 1);
        pango_get_log_attrs(m_text.data() + range.start, static_cast<int>(range.size()), 0,
            item->analysis.language, alone->attributes.data(), static_cast<int>(range.size() + 1));
        return alone;
    }

    // The paragraph's lines from the position on, while the widths find them; where the layouts take
    // over.
    std::size_t breakAlone(std::size_t paragraph, std::size_t position, WrappedAlone& alone)
    {
        const Range whole = m_paragraphs[paragraph];
        // Whether nothing joins the characters on either side of the byte's start.
        auto inertAt = [&](std::size_t at) {
            return at == whole.start || at == whole.end
                || alone.inert[static_cast<unsigned char>(m_text[at - 1])]
                || alone.inert[static_cast<unsigned char>(m_text[at])];
        };
        auto offset = [&](std::size_t at) {
            while (whole.start + alone.offsets.size() - 1 < at)
                shapeMore(whole, alone, inertAt);
            return alone.offsets[at - whole.start];
        };
        const PangoLogAttr* attributes = alone.attributes.data() - whole.start;
        // The width a line up to the byte would take, as Pango reckons it from the one shaping: a
        // break inside a word adds a hyphen, one after a space leaves the space out.
        auto widthOf = [&](std::size_t from, std::size_t to) {
            std::int64_t width = offset(to) - offset(from);
            if (to < whole.end && attributes[to].break_inserts_hyphen)
                width += alone.hyphenWidth;
            else if (to < whole.end && attributes[to - 1].is_white)
                width -= offset(to) - offset(to - 1);
            return width;
        };
        // A line's own width: its text shaped alone (with the hyphen where it breaks a word), which
        // the one shaping gives where nothing joins its ends to their neighbours.
        auto lineWidth = [&](std::size_t from, std::size_t to, bool hyphenated) {
            if (!hyphenated && inertAt(from) && inertAt(to))
                return widthOf(from, to);
            PangoItem* item = alone.item.get();
            item->offset = static_cast<int>(from - whole.start);
            item->length = static_cast<int>(to - from);
            item->num_chars = item->length;
            if (hyphenated)
                item->analysis.flags |= PANGO_ANALYSIS_FLAG_NEED_HYPHEN;
            PangoGlyphString* glyphs = glyphString();
            pango_shape_item(item, m_text.data() + whole.start, static_cast<int>(whole.size()), nullptr,
                glyphs, PANGO_SHAPE_NONE);
            item->analysis.flags &= ~PANGO_ANALYSIS_FLAG_NEED_HYPHEN;
            std::int64_t width = pango_glyph_string_get_width(glyphs);
            // Pango gives the space that ends a wrapped line no width.
            if (to < whole.end && attributes[to - 1].is_white)
                width -= offset(to) - offset(to - 1);
            return width;
        };
        bool wordsFirst = m_options.lineBreakMode != LineBreakMode::byCharWrapping;
        // Where the rest is wider than the width only by the space that ends the paragraph, Pango may
        // let that space hang (at the end of the text, or at a character break): its layouts say.
        bool endsWhite = attributes[whole.end - 1].is_white;
        while (position < whole.end) {
            std::int64_t rest = offset(whole.end) - offset(position);
            if (endsWhite && rest > m_widthUnits
                && rest - (offset(whole.end) - offset(whole.end - 1)) <= m_widthUnits)
                break;
            std::size_t end = 0;
            for (int pass = wordsFirst ? 0 : 1; pass < 2 && !end; ++pass) {
                for (std::size_t at = position + 1; at <= whole.end; ++at) {
                    if (widthOf(position, at) > m_widthUnits)
                        break;
                    if (at == whole.end
                        || (pass == 0 ? attributes[at].is_line_break : attributes[at].is_char_break))
                        end = at;
                }
            }
            bool hyphenated = end < whole.end && attributes[end].break_inserts_hyphen;
            if (!end || attributes[end].break_removes_preceding || (hyphenated && alone.hyphen.empty()))
                break;
            Candidate line
                = placedAlone({ position, end }, paragraph, alone.line, lineWidth(position, end, hyphenated));
            if (hyphenated)
                line.hyphen = alone.hyphen;
            if (!accept(std::move(line)))
                return whole.end;
            nextLayout();
            position = end;
        }
        return position;
    }

    // The widths of the next few thousand bytes, shaped as the item up to a byte whose start joins
    // nothing.
    template<class InertAt> void shapeMore(const Range& whole, WrappedAlone& alone, const InertAt& inertAt)
    {
        std::size_t from = whole.start + alone.offsets.size() - 1;
        std::size_t to = std::min(whole.end, from + 4096);
        while (to < whole.end && !inertAt(to))
            ++to;
        PangoItem* item = alone.item.get();
        item->offset = 0;
        item->length = static_cast<int>(to - from);
        item->num_chars = item->length;
        PangoGlyphString* glyphs = glyphString();
        pango_shape_item(item, m_text.data() + from, item->length, nullptr, glyphs, PANGO_SHAPE_NONE);
        std::vector<std::int64_t> widths(to - from, 0);
        for (int g = 0; g < glyphs->num_glyphs; ++g)
            widths[static_cast<std::size_t>(glyphs->log_clusters[g])] += glyphs->glyphs[g].geometry.width;
        for (std::int64_t width : widths)
            alone.offsets.push_back(alone.offsets.back() + width);
    }

    // The range on one line ellipsized within the width: of a long range, only as much of each end
    // as the ellipsis leaves in view reaches Pango.
    Candidate ellipsizedLine(Range range, std::size_t paragraph)
    {
        Shape shape { .width = m_widthUnits, .height = -1, .ellipsize = m_ellipsize };
        auto widerThanTheWidth = [&](Range part) {
            PangoLayout* layout = makeLayout({ part }, { .width = m_widthUnits });
            bool wider = pango_layout_get_line_count(layout) > 1;
            dropLastLayout();
            return wider;
        };
        std::size_t keep = 256;
        while (2 * keep < range.size()) {
            Range head { range.start, characterStart(m_text, range.start + keep) };
            Range tail { characterStart(m_text, range.end - keep), range.end };
            bool enough = (m_ellipsize == PANGO_ELLIPSIZE_START || widerThanTheWidth(head))
                && (m_ellipsize == PANGO_ELLIPSIZE_END || widerThanTheWidth(tail));
            if (enough) {
                PangoLayout* layout = m_ellipsize == PANGO_ELLIPSIZE_START ? makeLayout({ tail }, shape)
                    : m_ellipsize == PANGO_ELLIPSIZE_END                   ? makeLayout({ head }, shape)
                                                         : makeLayout({ head, tail }, shape);
                Candidate line = std::move(linesOf(layout, m_y, range.start).front());
                line.text = range;
                line.paragraph = paragraph;
                // Cut short by the pieces, the line ends with an ellipsis even where Pango's own
                // text would have.
                return line;
            }
            keep *= 4;
        }
        Candidate line = std::move(linesOf(makeLayout({ range }, shape), m_y, range.start).front());
        line.paragraph = paragraph;
        return line;
    }

    // The range on one line, laid out a piece at a time and the pieces put side by side.
    Candidate unwrappedLine(Range range, std::size_t paragraph)
    {
        Candidate result;
        result.text = range;
        result.paragraph = paragraph;
        Line& line = result.line;
        double ascent = 0;
        double descent = 0;
        PieceCuts cuts(m_text, range, true);
        for (std::size_t position = range.start; position < range.end;) {
            std::size_t end = range.end;
            if (position + m_pieceBytes < range.end)
                end = cuts.end(position, m_pieceBytes, m_mostPieceBytes);
            PangoLayout* layout = makeLayout({ { position, end } }, {});
            Candidate piece = std::move(linesOf(layout, 0, position).front());
            ascent = std::max(ascent, piece.line.baseline - piece.line.top);
            descent = std::max(descent, piece.line.bottom - piece.line.baseline);
            line.pieces.push_back({ piece.line.pieces.front().line, line.width });
            line.width += piece.line.width;
            line.trailingRoom = piece.line.trailingRoom;
            line.rightToLeft = line.rightToLeft || piece.line.rightToLeft;
            position = end;
        }
        line.top = m_y;
        line.baseline = m_y + ascent;
        line.bottom = m_y + ascent + descent;
        return result;
    }

    int lineCount() const { return static_cast<int>(m_result.m_lines.size()); }

    // Counts the line unless the limits leave it out, which ends the layout.
    bool accept(Candidate candidate)
    {
        if (m_done)
            return false;
        bool full = m_options.maximumNumberOfLines > 0 && lineCount() >= m_options.maximumNumberOfLines;
        bool tooLow = lineCount() > 0 && isBounded(m_options.maximumHeight)
            && candidate.line.bottom > *m_options.maximumHeight + 1e-9;
        if (full || tooLow) {
            m_truncated = true;
            if (tooLow && m_lastLong && m_ellipsize != PANGO_ELLIPSIZE_NONE && m_wraps) {
                // The line before was the last to fit: the rest of its paragraph goes on it.
                Range rest { m_lastText.start, m_paragraphs[m_lastParagraph].end };
                if (rest.end > m_lastText.end) {
                    double top = m_result.m_lines.back().top;
                    m_result.m_lines.pop_back();
                    m_y = top;
                    m_result.m_lines.push_back(ellipsizedLine(rest, m_lastParagraph).line);
                }
            }
            m_done = true;
            return false;
        }
        m_lastText = candidate.text;
        m_lastParagraph = candidate.paragraph;
        m_lastLong = m_paragraphs[candidate.paragraph].size() > m_pieceBytes;
        if (candidate.line.ellipsized)
            m_truncated = true;
        if (candidate.line.pieces.empty() && m_result.m_deferred)
            m_result.m_deferred->lines.push_back(
                { m_result.m_lines.size(), candidate.text, candidate.hyphen });
        m_result.m_lines.push_back(std::move(candidate.line));
        return true;
    }

    // The next layout starts a line's spacing below the last counted line (or the given bottom).
    void nextLayout(std::optional<double> bottom = std::nullopt)
    {
        if (bottom)
            m_y = *bottom + m_spacing;
        else if (!m_result.m_lines.empty())
            m_y = m_result.m_lines.back().bottom + m_spacing;
    }

    void finish()
    {
        double width = 0;
        for (const Line& line : m_result.m_lines)
            width = std::max(width, line.width);
        double height = m_result.m_lines.empty() ? 0 : m_result.m_lines.back().bottom;
        m_result.m_size = { width, height };
        m_result.m_truncated = m_result.m_truncated || m_truncated;
        if (m_result.m_deferred) {
            m_result.m_deferred->text = std::move(m_text);
            m_result.m_deferred->runs = std::move(m_runs);
        }
    }

    TextLayout& m_result;
    const Options& m_options;
    std::string m_text;
    std::vector<StyledRun> m_runs;
    std::vector<Range> m_paragraphs;
    double m_largestFont = 0;
    double m_leading = 0;
    double m_spacing = 0;
    std::size_t m_pieceBytes = 4096;
    // The most bytes a layout may take (its lengths stay within Pango's units).
    std::size_t m_mostPieceBytes = 4096;
    bool m_bounded = false;
    bool m_wraps = false;
    int m_widthUnits = -1;
    PangoEllipsizeMode m_ellipsize = PANGO_ELLIPSIZE_NONE;
    double m_y = 0;
    bool m_done = false;
    bool m_truncated = false;
    Range m_lastText;
    std::size_t m_lastParagraph = 0;
    bool m_lastLong = false;
    // By kind (see aloneKind): the item its paragraphs are shaped as, and their line's shape.
    std::vector<Swift::PangoItemHandle> m_aloneItems;
    std::vector<AloneLine> m_aloneLines;
    // The glyphs of the last shaping, reused: made the first time one is asked for.
    Swift::PangoGlyphStringHandle m_glyphs;
};

namespace { } // namespace

PangoContext* PangoCairoDrawing::pangoContext() const
{
    return threadTextSystem().context.get();
}

void TextLayout::build(const AttributedString& text, const Options& options)
{
    Builder builder(*this, text, options);
}

void TextLayout::releaseLayouts()
{
    // Each layout is held by the TextLayout's reference, given back here.
    for (PangoLayout* layout : m_layouts)
        Swift::GObjectHandle<PangoLayout>(layout).reset();
}

void TextLayout::drawLines(CoreGraphics::Context& context, const CoreGraphics::Rect& box) const
{
    auto* imageContext = dynamic_cast<ImageContext*>(&context);
    if (!imageContext || m_lines.empty())
        return;
    cairo_t* cr = imageContext->cairoContextForDrawing();
    if (!cr)
        return;
    cairo_save(cr);
    std::optional<double> boxWidth;
    if (isBounded(box.size.width))
        boxWidth = box.size.width;
    double huge = TextSystem::maximumLength;
    double clipWidth = boxWidth.value_or(huge);
    double clipHeight = isBounded(box.size.height) ? box.size.height : huge;
    if (boxWidth || isBounded(box.size.height)) {
        cairo_rectangle(cr, box.origin.x, box.origin.y, clipWidth, clipHeight);
        cairo_clip(cr);
    }
    // Lines align within the width Pango had, else the box's, else the widest line's.
    double alignWidth = m_layoutWidth.value_or(boxWidth.value_or(m_size.width));
    // Text without a colour of its own is black, whatever the fill colour.
    cairo_set_source_rgb(cr, 0, 0, 0);
    // The lines measured without a layout get one now, for this drawing.
    std::vector<Swift::GObjectHandle<PangoLayout>> deferredLayouts;
    std::size_t deferred = 0;
    for (std::size_t index = 0; index < m_lines.size(); ++index) {
        const Line& line = m_lines[index];
        if (line.top > clipHeight)
            break;
        double factor = 0;
        switch (m_alignment) {
        case TextAlignment::left:
            break;
        case TextAlignment::center:
            factor = 0.5;
            break;
        case TextAlignment::right:
            factor = 1;
            break;
        case TextAlignment::justified:
        case TextAlignment::natural:
            factor = line.rightToLeft ? 1 : 0;
            break;
        }
        double x = (alignWidth - line.width) * factor;
        // Pango stretches an ellipsized line to the whole width, the room left after the ellipsis
        // included: its ink is aligned instead (the ellipsis ends at the right edge of a
        // right-aligned line).
        if (line.ellipsized)
            x += line.trailingRoom * factor;
        for (const Line::Piece& piece : line.pieces) {
            if (x + piece.x > clipWidth)
                break;
            if (!glyphsAreDrawable(cr, piece.line))
                continue;
            cairo_move_to(cr, box.origin.x + x + piece.x, box.origin.y + line.baseline);
            pango_cairo_show_layout_line(cr, piece.line);
        }
        if (line.pieces.empty() && m_deferred) {
            const auto& pending = m_deferred->lines;
            while (deferred < pending.size() && pending[deferred].index < index)
                ++deferred;
            if (deferred < pending.size() && pending[deferred].index == index && x <= clipWidth) {
                deferredLayouts.push_back(newLayout(m_deferred->text, m_deferred->runs,
                    { pending[deferred].text }, {}, m_deferred->style, pending[deferred].hyphen));
                PangoLayoutLine* drawn = pango_layout_get_line_readonly(deferredLayouts.back().get(), 0);
                if (glyphsAreDrawable(cr, drawn)) {
                    cairo_move_to(cr, box.origin.x + x, box.origin.y + line.baseline);
                    pango_cairo_show_layout_line(cr, drawn);
                }
            }
        }
    }
    deferredLayouts.clear();
    cairo_restore(cr);
}

// Font metrics come from the face's own tables through HarfBuzz, in proportion to the size.
const DrawingLibrary::FaceMetrics& PangoCairoDrawing::faceMetrics(bool bold) const
{
    static std::once_flag once;
    static FaceMetrics metrics[2];
    std::call_once(once, [] {
        for (int face = 0; face < 2; ++face) {
            auto font = Font::systemFont(100, face ? Font::Weight::bold : Font::Weight::regular);
            ThreadTextSystem& system = threadTextSystem();
            Swift::GObjectHandle<PangoFont> pangoFont(pango_font_map_load_font(
                system.fontMap.get(), system.context.get(), fontDescription(*font, 1).get()));
            hb_font_t* hbFont = pango_font_get_hb_font(pangoFont.get());
            int xScale = 0;
            int yScale = 0;
            hb_font_get_scale(hbFont, &xScale, &yScale);
            auto read = [&](hb_ot_metrics_tag_t tag) {
                hb_position_t position = 0;
                hb_ot_metrics_get_position(hbFont, tag, &position);
                return double(position) / yScale;
            };
            // Faces with an older OS/2 table have no cap or x height there: the glyphs tell.
            auto glyphTop = [&](hb_codepoint_t character, double fromTable) {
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
        }
    });
    return metrics[bold ? 1 : 0];
}

} // namespace UIKit
