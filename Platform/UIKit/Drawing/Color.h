#pragma once

#include "Platform/CoreGraphics/Color.h"
#include "Platform/UIKit/Views/TraitCollection.h"

#include <functional>
#include <memory>
#include <optional>

namespace UIKit {

class Image;

// An immutable colour, shared by pointer as the platform's colour objects are. A colour is given by
// red, green, blue and alpha fractions (extended range: values outside 0...1 are kept as given), by
// hue, saturation and brightness, by a pattern image (which has no components), or by a provider that
// picks a colour for the traits it is shown with.
class Color : public std::enable_shared_from_this<Color> {
public:
    struct RGBA {
        double red = 0;
        double green = 0;
        double blue = 0;
        double alpha = 0;
        bool operator==(const RGBA&) const = default;
    };
    struct HSBA {
        double hue = 0;
        double saturation = 0;
        double brightness = 0;
        double alpha = 0;
        bool operator==(const HSBA&) const = default;
    };
    using Provider = std::function<std::shared_ptr<Color>(const TraitCollection&)>;

    static std::shared_ptr<Color> create(double red, double green, double blue, double alpha);
    // Hue, saturation and brightness are each clamped to 0...1 (NaN as 0).
    static std::shared_ptr<Color> createWithHue(
        double hue, double saturation, double brightness, double alpha);
    static std::shared_ptr<Color> createWithPatternImage(std::shared_ptr<Image> image);
    static std::shared_ptr<Color> createDynamic(Provider provider);

    // The components in the RGB model; none for a pattern colour. A dynamic colour answers for the
    // current traits.
    std::optional<RGBA> rgba() const;
    // The same in the HSB model (hue 0 for greys); none where rgba() is none.
    std::optional<HSBA> hsba() const;

    bool isDynamic() const { return static_cast<bool>(m_provider); }
    // The colour for those traits: a dynamic colour asks its provider, any other colour is itself.
    std::shared_ptr<Color> resolvedColor(const TraitCollection& traits) const;
    const std::shared_ptr<Image>& patternImage() const { return m_patternImage; }
    // The colour as drawing takes it, resolved for the current traits; a pattern colour, which has
    // no components, gives clear.
    CoreGraphics::Color cgColor() const;

private:
    struct Token {
        explicit Token() = default;
    };

public:
    // For the factories only (make_shared needs a public constructor).
    Color(Token, std::optional<RGBA> components, std::shared_ptr<Image> patternImage, Provider provider);

private:
    std::optional<RGBA> m_components;
    std::shared_ptr<Image> m_patternImage;
    Provider m_provider;
};

} // namespace UIKit
