#pragma once

#include "Platform/UIKit/Views/ContentSizeCategory.h"
#include "Platform/UIKit/Views/TraitCollection.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace UIKit {

class FontDescriptor;

// An immutable font, shared by pointer as the platform's font objects are. Only the system font
// exists; it is drawn with DejaVu Sans (see TextSystem.h), which has a regular and a bold face: the
// platform's nine weights map onto them by one fixed rule (semibold and heavier are bold), so every
// machine measures a text alike. Preferred fonts take the platform's sizes for a text style and a
// content size category.
class Font {
public:
    enum class TextStyle {
        largeTitle,
        title1,
        title2,
        title3,
        headline,
        subheadline,
        body,
        callout,
        footnote,
        caption1,
        caption2
    };
    // How many text styles there are (a new one goes last): every table by text style has this many
    // rows.
    static constexpr std::size_t textStyleCount = static_cast<std::size_t>(TextStyle::caption2) + 1;

    // A weight, as the platform's: any number from -1 (lightest) to 1 (heaviest), with nine named ones.
    class Weight {
    public:
        constexpr explicit Weight(double rawValue)
            : m_rawValue(rawValue)
        { }
        static const Weight ultraLight;
        static const Weight thin;
        static const Weight light;
        static const Weight regular;
        static const Weight medium;
        static const Weight semibold;
        static const Weight bold;
        static const Weight heavy;
        static const Weight black;

        constexpr double rawValue() const noexcept { return m_rawValue; }
        // Whether DejaVu Sans Bold draws it.
        constexpr bool usesBoldFace() const noexcept { return m_rawValue >= 0.3; }
        constexpr auto operator<=>(const Weight&) const = default; // NOLINT(modernize-use-nullptr)

    private:
        double m_rawValue;
    };

    static std::shared_ptr<Font> systemFont(double pointSize, Weight weight = Weight::regular);
    static std::shared_ptr<Font> boldSystemFont(double pointSize);
    // The style's font at the application's text size.
    static std::shared_ptr<Font> preferredFont(TextStyle textStyle);
    // The style's font at the collection's text size (none, or an unspecified one: the application's).
    static std::shared_ptr<Font> preferredFont(
        TextStyle textStyle, const std::optional<TraitCollection>& traits);
    // UIFont(descriptor:size:): a size of 0 (or less) keeps the descriptor's own size.
    static std::shared_ptr<Font> withDescriptor(const FontDescriptor& descriptor, double pointSize);
    // The platform's size of a style at a category; `unspecified` and unknown categories are large.
    static double preferredPointSize(TextStyle textStyle, const ContentSizeCategory& category);

    // "System" for the regular weight, else "System-" and the weight's name ("System-Bold");
    // weights between the named ones are named after the nearest lighter one.
    const std::string& fontName() const { return m_fontName; }
    const std::string& familyName() const;
    double pointSize() const { return m_pointSize; }
    Weight weight() const { return m_weight; }
    // The text style the font was made for, when it came from one (dynamic type follows it).
    const std::optional<TextStyle>& textStyle() const { return m_textStyle; }
    std::shared_ptr<Font> withSize(double pointSize) const;
    FontDescriptor fontDescriptor() const;

    // Metrics in points (from the face's own tables, so fractional): ascender above the baseline,
    // descender below it (negative), leading between lines, and lineHeight = ascender - descender + leading.
    double ascender() const;
    double descender() const;
    double leading() const;
    double lineHeight() const;
    double capHeight() const;
    double xHeight() const;

private:
    struct Token {
        explicit Token() = default;
    };

public:
    Font(Token, double pointSize, Weight weight, std::optional<TextStyle> textStyle);

private:
    std::string m_fontName;
    double m_pointSize;
    Weight m_weight;
    std::optional<TextStyle> m_textStyle;
};

inline constexpr Font::Weight Font::Weight::ultraLight { -0.8 };
inline constexpr Font::Weight Font::Weight::thin { -0.6 };
inline constexpr Font::Weight Font::Weight::light { -0.4 };
inline constexpr Font::Weight Font::Weight::regular { 0 };
inline constexpr Font::Weight Font::Weight::medium { 0.23 };
inline constexpr Font::Weight Font::Weight::semibold { 0.3 };
inline constexpr Font::Weight Font::Weight::bold { 0.4 };
inline constexpr Font::Weight Font::Weight::heavy { 0.56 };
inline constexpr Font::Weight Font::Weight::black { 0.62 };

// What describes a font, as the platform's font descriptor: each attribute may be absent. Traits
// hold the weight (the platform's traits dictionary with its weight key).
class FontDescriptor {
public:
    struct Traits {
        std::optional<Font::Weight> weight;
        bool operator==(const Traits&) const = default;
    };
    struct Attributes {
        std::optional<std::string> family {};
        std::optional<double> size {};
        std::optional<Font::TextStyle> textStyle {};
        std::optional<Traits> traits {};
        bool operator==(const Attributes&) const = default;
    };

    FontDescriptor() = default;
    explicit FontDescriptor(Attributes attributes)
        : m_attributes(std::move(attributes))
    { }

    // The style's descriptor at the collection's text size (none or unspecified: the application's):
    // the system family, the style's size, and the style's own weight in its traits.
    static FontDescriptor preferredFontDescriptor(
        Font::TextStyle textStyle, const std::optional<TraitCollection>& traits = std::nullopt);

    const Attributes& fontAttributes() const { return m_attributes; }
    // The size attribute, 0 without one.
    double pointSize() const { return m_attributes.size.value_or(0); }
    // A descriptor whose attributes are these with `added`'s present ones put in their place (a
    // traits attribute replaces the whole traits attribute).
    FontDescriptor addingAttributes(const Attributes& added) const;

    bool operator==(const FontDescriptor&) const = default;

private:
    Attributes m_attributes;
};

} // namespace UIKit
