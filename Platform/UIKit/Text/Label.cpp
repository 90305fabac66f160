/*
 * Shows a plain or an attributed text, measures it and draws it, shrinking the font to fit when
 * asked. The setters store a value and mark the label for redrawing, and those that can alter the
 * layout also drop a kept size. Measuring and drawing both start from the text with the label's
 * font and colour filled in, though a plain text is measured through a shared cache by its key
 * alone. Two results are kept between calls, the size without a width limit and the fitting scale,
 * and each is stored with what it must be checked against.
 */
#include "Platform/UIKit/Text/Label.h"

#include "Platform/UIKit/Drawing/GraphicsContext.h"
#include "Platform/UIKit/Text/TextLayout.h"
#include "Platform/UIKit/Text/TextMeasurementCache.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace UIKit {

using CoreGraphics::Rect;
using CoreGraphics::Size;

namespace {

// Fonts are immutable, so one object, made at first use, can serve all labels.
const std::shared_ptr<Font>& defaultLabelFont()
{
    static const std::shared_ptr<Font> font = Font::systemFont(17);
    return font;
}

// Label sizes are whole points, rounded up, as the platform's.
Size roundedUp(Size size)
{
    return { std::ceil(size.width), std::ceil(size.height) };
}

} // namespace

std::shared_ptr<Label> Label::create(Rect frame)
{
    return std::shared_ptr<Label>(new Label(frame));
}

Label::Label(Rect frame)
    : View(frame)
    , m_font(defaultLabelFont())
    , m_textColor(Color::create(0, 0, 0, 1))
{ }

std::optional<std::string> Label::text() const
{
    if (m_attributedText)
        return m_attributedText->string();
    return m_text;
}

// Each of the two text setters clears the other's value, so at most one of m_text and
// m_attributedText is set.
void Label::setText(std::optional<std::string> text)
{
    m_text = std::move(text);
    m_attributedText.reset();
    // The kept size names its text: it serves again when the same text comes back.
    textDidChange(false);
}

// A plain text comes back with the label's font, colour and alignment as attributes; no text at
// all gives nothing, unlike an empty text, which gives an empty attributed string.
std::optional<AttributedString> Label::attributedText() const
{
    if (m_attributedText)
        return m_attributedText;
    if (!m_text)
        return std::nullopt;
    return displayedText();
}

void Label::setAttributedText(std::optional<AttributedString> text)
{
    m_attributedText = std::move(text);
    m_text.reset();
    textDidChange();
}

// With adjusting on, a font made for a text style is rebuilt from that style at the current
// category, held down to the maximum category if there is one. Its size therefore comes from the
// style table and not from m_font, so a size set by withSize is not kept. A font without a text
// style is returned as it is.
std::shared_ptr<Font> Label::font() const
{
    if (!m_adjustsFontForContentSizeCategory || !m_font->textStyle())
        return m_font;
    TraitCollection traits = traitCollection();
    ContentSizeCategory category = traits.preferredContentSizeCategory;
    if (m_maximumContentSizeCategory != ContentSizeCategory::unspecified()
        && category > m_maximumContentSizeCategory)
        category = m_maximumContentSizeCategory;
    // The style brings its own weight, so the weight of the font that was set is put back over it:
    // a bold body font stays bold.
    auto descriptor
        = FontDescriptor::preferredFontDescriptor(
            *m_font->textStyle(), TraitCollection::withPreferredContentSizeCategory(category))
              .addingAttributes({ .traits = FontDescriptor::Traits { .weight = m_font->weight() } });
    return Font::withDescriptor(descriptor, 0);
}

void Label::setFont(std::shared_ptr<Font> font)
{
    // The old font is moved out first because it is still needed for the comparison below, after
    // m_font has its new value. Null brings back the 17-point default.
    auto old = std::move(m_font);
    if (font)
        m_font = std::move(font);
    else
        m_font = defaultLabelFont();
    // A measured size depends only on the font's size and weight (see sizeThatFits).
    textDidChange(m_font->pointSize() != old->pointSize() || m_font->weight() != old->weight());
}

void Label::setTextColor(std::shared_ptr<Color> color)
{
    m_textColor = color ? std::move(color) : Color::create(0, 0, 0, 1);
    setNeedsDisplay();
}

void Label::setTextAlignment(TextAlignment alignment)
{
    m_textAlignment = alignment;
    // The alignment is part of the measurement key, and a kept size is checked only against its
    // text, so it must be dropped here.
    m_unboundedTextSize.reset();
    setNeedsDisplay();
}

void Label::setLineBreakMode(LineBreakMode mode)
{
    m_lineBreakMode = mode;
    textDidChange();
}

void Label::setNumberOfLines(int lines)
{
    m_numberOfLines = std::max(lines, 0);
    textDidChange();
}

void Label::setAdjustsFontSizeToFitWidth(bool adjusts)
{
    m_adjustsFontSizeToFitWidth = adjusts;
    // The scale affects drawing and not sizeThatFits, so the kept size and the intrinsic size
    // stand.
    setNeedsDisplay();
}

void Label::setMinimumScaleFactor(double factor)
{
    // NaN is tested apart because std::clamp would let it through: its comparisons are all false.
    // The resulting 0 turns shrinking off.
    m_minimumScaleFactor = std::isnan(factor) ? 0 : std::clamp(factor, 0.0, 1.0);
    setNeedsDisplay();
}

void Label::setAdjustsFontForContentSizeCategory(bool adjusts)
{
    m_adjustsFontForContentSizeCategory = adjusts;
    textDidChange();
}

void Label::setMaximumContentSizeCategory(ContentSizeCategory category)
{
    m_maximumContentSizeCategory = std::move(category);
    textDidChange();
}

// Pass false only when the kept size stays right for its own text and settings. The intrinsic size
// is invalidated either way, since a new text may need another one.
void Label::textDidChange(bool sizeMayChange)
{
    if (sizeMayChange)
        m_unboundedTextSize.reset();
    invalidateIntrinsicContentSize();
    setNeedsDisplay();
}

AttributedString Label::displayedText() const
{
    auto font = this->font();
    if (m_attributedText) {
        // Runs without a font take the label's.
        AttributedString result;
        for (const auto& run : m_attributedText->runs()) {
            Attributes attributes = run.attributes;
            // try_emplace adds a value only where the run has none, so a run's own font and colour
            // win over the label's.
            attributes.try_emplace(AttributedStringKey::font(), font);
            attributes.try_emplace(AttributedStringKey::foregroundColor(), m_textColor);
            result.append(
                AttributedString(m_attributedText->string().substr(run.location, run.length), attributes));
        }
        return result;
    }
    auto style = MutableParagraphStyle::create();
    style->setAlignment(m_textAlignment);
    return AttributedString(m_text.value_or(""),
        { { AttributedStringKey::font(), font }, { AttributedStringKey::foregroundColor(), m_textColor },
            { AttributedStringKey::paragraphStyle(), std::shared_ptr<ParagraphStyle>(style) } });
}

// An attributed text is laid out at each call, as the cache key has room for just one font size
// and weight. A plain text is first measured without a limit, and again with the width only if it
// is too wide.
Size Label::sizeThatFits(Size size) const
{
    std::optional<double> width = TextSystem::boundedLength(size.width);
    if (m_attributedText) {
        TextLayout layout(displayedText(),
            { .width = width,
                .lineBreakMode = m_lineBreakMode,
                .wrapsAlways = true,
                .maximumNumberOfLines = m_numberOfLines });
        return roundedUp(layout.size());
    }
    auto font = this->font();
    // A lambda, so that the text is copied into a key only when the kept size cannot be used.
    auto key = [&] {
        return TextMeasurementCache::Key { .text = m_text.value_or(""),
            .pointSize = font->pointSize(),
            .weight = font->weight(),
            .alignment = m_textAlignment,
            .lineBreakMode = m_lineBreakMode,
            .wrapsAlways = true,
            .maximumNumberOfLines = m_numberOfLines };
    };
    // The size without a limit is kept until the text or a setting of the key changes (a size
    // depends on nothing but its key), unless the font follows the content size category (then
    // font() is chosen afresh from the traits at each call).
    const bool keepsSize = !m_adjustsFontForContentSizeCategory || !m_font->textStyle();
    const std::string_view text = m_text ? std::string_view(*m_text) : std::string_view();
    Size unbounded;
    // The text must be compared because setText leaves the kept size in place; the other settings
    // of the key drop it when they change.
    if (keepsSize && m_unboundedTextSize && m_unboundedTextSize->text == text) {
        unbounded = m_unboundedTextSize->size;
    } else {
        unbounded = TextMeasurementCache::size(key());
        if (keepsSize) {
            if (!m_unboundedTextSize)
                m_unboundedTextSize.emplace();
            m_unboundedTextSize->text.assign(text);
            m_unboundedTextSize->size = unbounded;
        }
    }
    // A text that fits the width on its lines is laid out as without a limit.
    if (!width || *width >= unbounded.width)
        return roundedUp(unbounded);
    auto bounded = key();
    bounded.width = width;
    return roundedUp(TextMeasurementCache::size(bounded));
}

Size Label::intrinsicContentSize() const
{
    return sizeThatFits({ 0, 0 });
}

double Label::fontScaleToFitBounds() const
{
    // A minimum of 0 means no shrinking, and a minimum of 1 leaves no room for it.
    if (!m_adjustsFontSizeToFitWidth || m_minimumScaleFactor <= 0 || m_minimumScaleFactor >= 1)
        return 1;
    AttributedString text = displayedText();
    const Size bounds = this->bounds().size;
    // Everything the search depends on is compared. Equal texts include equal fonts in their runs,
    // so a changed font or content size category also leads to a new search.
    if (m_fittingScale && m_fittingScale->text == text && m_fittingScale->bounds == bounds
        && m_fittingScale->lineBreakMode == m_lineBreakMode
        && m_fittingScale->numberOfLines == m_numberOfLines
        && m_fittingScale->minimumScaleFactor == m_minimumScaleFactor)
        return m_fittingScale->scale;
    // A single line is tested by its width alone; with other line counts the height of the bounds
    // limits it too.
    auto fits = [&](double scale) {
        TextLayout layout(text,
            { .width = TextSystem::boundedLength(bounds.width),
                .lineBreakMode = m_lineBreakMode,
                .wrapsAlways = true,
                .maximumNumberOfLines = m_numberOfLines,
                .maximumHeight
                = m_numberOfLines == 1 ? std::nullopt : TextSystem::boundedLength(bounds.height),
                .fontScale = scale });
        return !layout.isTruncated();
    };
    // The largest scale that fits, to a hundredth of a point or so; the smallest when none does.
    auto search = [&] {
        if (fits(1))
            return 1.0;
        double low = m_minimumScaleFactor;
        double high = 1;
        if (!fits(low))
            return low;
        // On entry low fits and high does not, and each halving keeps it so; returning low thus
        // gives a scale that was tested. From a minimum of 0.5, twelve steps leave a gap of 0.5 /
        // 4096, about 0.0001.
        for (int step = 0; step < 12; ++step) {
            double middle = (low + high) / 2;
            if (fits(middle))
                low = middle;
            else
                high = middle;
        }
        return low;
    };
    double scale = search();
    // The text may be moved away only now, since the search reads it by reference.
    m_fittingScale = FittingScale { std::move(text), bounds, m_lineBreakMode, m_numberOfLines,
        m_minimumScaleFactor, scale };
    return scale;
}

// Scales the label's own font; fonts set on runs of an attributed text are not reflected here.
std::shared_ptr<Font> Label::displayedFont() const
{
    double scale = fontScaleToFitBounds();
    auto font = this->font();
    return scale == 1 ? font : font->withSize(font->pointSize() * scale);
}

// The given bounds and line count limit the layout, while the scale is the one found for the
// label's own bounds. The result starts at the top left corner of the given bounds, whereas draw
// centres the text vertically.
Rect Label::textRect(const Rect& bounds, int numberOfLines) const
{
    TextLayout layout(displayedText(),
        { .width = TextSystem::boundedLength(bounds.width()),
            .lineBreakMode = m_lineBreakMode,
            .wrapsAlways = true,
            .maximumNumberOfLines = std::max(numberOfLines, 0),
            .maximumHeight = TextSystem::boundedLength(bounds.height()),
            .fontScale = fontScaleToFitBounds() });
    Size size = roundedUp(layout.size());
    return { bounds.minX(), bounds.minY(), size.width, size.height };
}

void Label::draw(Rect)
{
    CoreGraphics::Context* context = graphicsGetCurrentContext();
    if (!context)
        return;
    const Rect& bounds = this->bounds();
    TextLayout layout(displayedText(),
        { .width = TextSystem::boundedLength(bounds.width()),
            .lineBreakMode = m_lineBreakMode,
            .wrapsAlways = true,
            .maximumNumberOfLines = m_numberOfLines,
            .maximumHeight = TextSystem::boundedLength(bounds.height()),
            .fontScale = fontScaleToFitBounds() });
    // Centres the text by its unrounded height: a layout 20 high in bounds 50 high starts 15 below
    // their top.
    double top = bounds.minY() + (bounds.height() - layout.size().height) / 2;
    layout.draw(*context, { bounds.minX(), top, bounds.width(), layout.size().height });
}

} // namespace UIKit
