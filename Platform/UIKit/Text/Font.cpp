/*
 * Makes system fonts and their descriptors, and works out point sizes, names and metrics for them.
 * A preferred font passes through a descriptor: the text style and content size category pick a
 * size from a table, the style picks the weight, and the descriptor is then turned into a font.
 * The text style travels along in both directions, so that a font can later be made again for
 * another category. Metrics depend only on the weight's face and the point size.
 */
#include "Platform/UIKit/Text/Font.h"

#include "Platform/UIKit/Application/Application.h"
#include "Platform/UIKit/Drawing/DrawingLibrary.h"
#include "Platform/UIKit/Text/TextLayout.h"

#include <array>

namespace UIKit {

namespace {

// The table runs from heaviest to lightest and the first entry not above the weight wins, so the
// order must be kept. A weight of 0.35 misses bold (0.4) and stops at semibold (0.3).
std::string weightedFontName(Font::Weight weight)
{
    // Each named weight and what lies above it up to the next.
    static const std::array<std::pair<Font::Weight, const char*>, 9> names { {
        { Font::Weight::black, "System-Black" },
        { Font::Weight::heavy, "System-Heavy" },
        { Font::Weight::bold, "System-Bold" },
        { Font::Weight::semibold, "System-Semibold" },
        { Font::Weight::medium, "System-Medium" },
        { Font::Weight::regular, "System" },
        { Font::Weight::light, "System-Light" },
        { Font::Weight::thin, "System-Thin" },
        { Font::Weight::ultraLight, "System-UltraLight" },
    } };
    for (const auto& [named, name] : names) {
        if (weight >= named)
            return name;
    }
    // Reached by weights below the lightest named one, such as -0.9.
    return "System-UltraLight";
}

// The platform's point sizes of the text styles (rows, in TextStyle's order) for the content size
// categories from extraSmall to accessibilityExtraExtraExtraLarge (columns).
using TextStyleSizes = std::array<double, ContentSizeCategory::sizeCount>;
// A row is found by the enum value of its style, so rows and enumerators must stay in the same
// order; the assertion below checks only their number.
constexpr auto s_textStyleSizes = std::to_array<TextStyleSizes>({
    { 31, 32, 33, 34, 36, 38, 40, 44, 48, 52, 56, 60 }, // largeTitle
    { 25, 26, 27, 28, 30, 32, 34, 38, 43, 48, 53, 58 }, // title1
    { 19, 20, 21, 22, 24, 26, 28, 34, 39, 44, 50, 56 }, // title2
    { 17, 18, 19, 20, 22, 24, 26, 31, 37, 43, 49, 55 }, // title3
    { 14, 15, 16, 17, 19, 21, 23, 28, 33, 40, 47, 53 }, // headline
    { 12, 13, 14, 15, 17, 19, 21, 25, 30, 36, 42, 49 }, // subheadline
    { 14, 15, 16, 17, 19, 21, 23, 28, 33, 40, 47, 53 }, // body
    { 13, 14, 15, 16, 18, 20, 22, 26, 32, 38, 44, 51 }, // callout
    { 12, 12, 12, 13, 15, 17, 19, 23, 27, 33, 38, 44 }, // footnote
    { 11, 11, 11, 12, 14, 16, 18, 22, 26, 32, 37, 43 }, // caption1
    { 11, 11, 11, 11, 13, 15, 17, 20, 24, 29, 34, 40 }, // caption2
});
static_assert(s_textStyleSizes.size() == Font::textStyleCount, "sizes for every text style");
constexpr int s_largeColumn = 3;

Font::Weight textStyleWeight(Font::TextStyle textStyle)
{
    return textStyle == Font::TextStyle::headline ? Font::Weight::semibold : Font::Weight::regular;
}

// The application's category is asked for at each call, so a font made earlier keeps the size it
// was given then.
ContentSizeCategory categoryOf(const std::optional<TraitCollection>& traits)
{
    if (traits && traits->preferredContentSizeCategory != ContentSizeCategory::unspecified())
        return traits->preferredContentSizeCategory;
    return Application::shared()->preferredContentSizeCategory();
}

} // namespace

// Token is private to Font, so only Font's own members can name it, yet the constructor stays
// public for std::make_shared.
Font::Font(Token, double pointSize, Weight weight, std::optional<TextStyle> textStyle)
    : m_fontName(weightedFontName(weight))
    , m_pointSize(pointSize)
    , m_weight(weight)
    , m_textStyle(textStyle)
{ }

// Without a text style the font has a fixed size: a label that adjusts to the content size
// category leaves it as it is.
std::shared_ptr<Font> Font::systemFont(double pointSize, Weight weight)
{
    return std::make_shared<Font>(Token {}, pointSize, weight, std::nullopt);
}

std::shared_ptr<Font> Font::boldSystemFont(double pointSize)
{
    return systemFont(pointSize, Weight::bold);
}

double Font::preferredPointSize(TextStyle textStyle, const ContentSizeCategory& category)
{
    // A category without a size index falls back to column 3, which for body gives 17.
    auto column = category.sizeIndex().value_or(s_largeColumn);
    return s_textStyleSizes[static_cast<std::size_t>(textStyle)][static_cast<std::size_t>(column)];
}

std::shared_ptr<Font> Font::preferredFont(TextStyle textStyle)
{
    return preferredFont(textStyle, std::nullopt);
}

std::shared_ptr<Font> Font::preferredFont(TextStyle textStyle, const std::optional<TraitCollection>& traits)
{
    // The size 0 lets the descriptor's size from the table stand.
    return withDescriptor(FontDescriptor::preferredFontDescriptor(textStyle, traits), 0);
}

// Size, weight and text style are taken over; the family is not read. A body descriptor of size 17
// with a bold trait gives "System-Bold" at 17, while one without a weight gives the regular font.
std::shared_ptr<Font> Font::withDescriptor(const FontDescriptor& descriptor, double pointSize)
{
    const auto& attributes = descriptor.fontAttributes();
    double size = pointSize > 0 ? pointSize : descriptor.pointSize();
    Weight weight = Weight::regular;
    if (attributes.traits && attributes.traits->weight)
        weight = *attributes.traits->weight;
    return std::make_shared<Font>(Token {}, size, weight, attributes.textStyle);
}

const std::string& Font::familyName() const
{
    static const std::string family = "System";
    return family;
}

std::shared_ptr<Font> Font::withSize(double pointSize) const
{
    // The text style is kept although the size no longer need match it, so the result still counts
    // as a font that follows dynamic type.
    return std::make_shared<Font>(Token {}, pointSize, m_weight, m_textStyle);
}

// Passing the result to withDescriptor with size 0 gives back a font of the same weight, text
// style and (positive) size.
FontDescriptor Font::fontDescriptor() const
{
    return FontDescriptor({ .family = familyName(),
        .size = m_pointSize,
        .textStyle = m_textStyle,
        .traits = FontDescriptor::Traits { .weight = m_weight } });
}

FontDescriptor FontDescriptor::preferredFontDescriptor(
    Font::TextStyle textStyle, const std::optional<TraitCollection>& traits)
{
    return FontDescriptor({ .family = "System",
        .size = Font::preferredPointSize(textStyle, categoryOf(traits)),
        .textStyle = textStyle,
        .traits = Traits { .weight = textStyleWeight(textStyle) } });
}

// Works on a copy, so this descriptor stays unchanged; an absent attribute in `added` leaves the
// present one and cannot remove it.
FontDescriptor FontDescriptor::addingAttributes(const Attributes& added) const
{
    Attributes result = m_attributes;
    if (added.family)
        result.family = added.family;
    if (added.size)
        result.size = added.size;
    if (added.textStyle)
        result.textStyle = added.textStyle;
    if (added.traits)
        result.traits = added.traits;
    return FontDescriptor(std::move(result));
}

// Metrics come from the face's own tables (read by the drawing library), in proportion to the size.
namespace {
// There are two sets of metrics for all weights: medium (0.23) shares the regular face's, semibold
// (0.3) the bold face's.
const DrawingLibrary::FaceMetrics& fontFaceMetrics(Font::Weight weight)
{
    return DrawingLibrary::shared().faceMetrics(weight.usesBoldFace());
}
} // namespace

double Font::ascender() const
{
    // Metrics use the clamped size, whereas pointSize() returns the size as given, so the two may
    // part where the clamp takes effect.
    return fontFaceMetrics(m_weight).ascender * TextSystem::clampedFontSize(m_pointSize);
}

double Font::descender() const
{
    return fontFaceMetrics(m_weight).descender * TextSystem::clampedFontSize(m_pointSize);
}

double Font::leading() const
{
    return fontFaceMetrics(m_weight).lineGap * TextSystem::clampedFontSize(m_pointSize);
}

double Font::lineHeight() const
{
    // The descender is negative, so subtracting it adds its depth: 16, -4 and 1 make 21.
    return ascender() - descender() + leading();
}

double Font::capHeight() const
{
    return fontFaceMetrics(m_weight).capHeight * TextSystem::clampedFontSize(m_pointSize);
}

double Font::xHeight() const
{
    return fontFaceMetrics(m_weight).xHeight * TextSystem::clampedFontSize(m_pointSize);
}

} // namespace UIKit
