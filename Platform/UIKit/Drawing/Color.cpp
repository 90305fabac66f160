/*
 * Builds each kind of colour through its own factory and reads them all back through one path.
 * rgba() is where the readers meet: hsba() and cgColor() start from it, so asking a provider for
 * the current traits, and finding that a pattern has no components, happens in one place. A colour
 * with a provider holds no components of its own and is worked out again at each call.
 */
#include "Platform/UIKit/Drawing/Color.h"

#include <algorithm>
#include <cmath>

namespace UIKit {

namespace {
double unit(double value)
{
    // NaN is caught first because every comparison with it is false, so clamp would hand it on and
    // createWithHue would cast it to int, which is undefined.
    return std::isnan(value) ? 0 : std::clamp(value, 0.0, 1.0);
}
} // namespace

Color::Color(Token, std::optional<RGBA> components, std::shared_ptr<Image> patternImage, Provider provider)
    : m_components(components)
    , m_patternImage(std::move(patternImage))
    , m_provider(std::move(provider))
{ }

std::shared_ptr<Color> Color::create(double red, double green, double blue, double alpha)
{
    return std::make_shared<Color>(Token {}, RGBA { red, green, blue, alpha }, nullptr, nullptr);
}

std::shared_ptr<Color> Color::createWithHue(double hue, double saturation, double brightness, double alpha)
{
    double h = unit(hue) * 6;
    double s = unit(saturation);
    double v = unit(brightness);
    double sector = std::floor(h);
    double f = h - sector;
    double p = v * (1 - s);
    double q = v * (1 - s * f);
    double t = v * (1 - s * (1 - f));
    RGBA rgba { 0, 0, 0, alpha };
    // Hue 1 gives h = 6, and the remainder brings it back to sector 0, the same red as hue 0. Hue
    // 0.25 at full saturation and brightness gives h = 1.5, so sector 1, f = 0.5, q = 0.5 and the
    // colour (0.5, 1, 0).
    switch (static_cast<int>(sector) % 6) {
    case 0:
        rgba = { v, t, p, alpha };
        break;
    case 1:
        rgba = { q, v, p, alpha };
        break;
    case 2:
        rgba = { p, v, t, alpha };
        break;
    case 3:
        rgba = { p, q, v, alpha };
        break;
    case 4:
        rgba = { t, p, v, alpha };
        break;
    default:
        rgba = { v, p, q, alpha };
        break;
    }
    return std::make_shared<Color>(Token {}, rgba, nullptr, nullptr);
}

std::shared_ptr<Color> Color::createWithPatternImage(std::shared_ptr<Image> image)
{
    return std::make_shared<Color>(Token {}, std::nullopt, std::move(image), nullptr);
}

std::shared_ptr<Color> Color::createDynamic(Provider provider)
{
    return std::make_shared<Color>(Token {}, std::nullopt, nullptr, std::move(provider));
}

std::shared_ptr<Color> Color::resolvedColor(const TraitCollection& traits) const
{
    if (m_provider) {
        // The answer may itself be dynamic, so it is resolved again with the same traits; the
        // chain has to end in a colour without a provider, or in null.
        if (auto resolved = m_provider(traits))
            return resolved->resolvedColor(traits);
        return nullptr;
    }
    return std::const_pointer_cast<Color>(shared_from_this());
}

std::optional<Color::RGBA> Color::rgba() const
{
    if (m_provider) {
        // What comes back has no provider, so the rgba() call on it returns its stored components
        // directly.
        auto resolved = resolvedColor(TraitCollection::current());
        return resolved ? resolved->rgba() : std::nullopt;
    }
    return m_components;
}

std::optional<Color::HSBA> Color::hsba() const
{
    auto components = rgba();
    if (!components)
        return std::nullopt;
    auto [r, g, b, a] = *components;
    double maximum = std::max({ r, g, b });
    double minimum = std::min({ r, g, b });
    double delta = maximum - minimum;
    HSBA hsba { 0, maximum == 0 ? 0 : delta / maximum, maximum, a };
    if (delta > 0) {
        double hue;
        // fmod keeps the sign, so a red with more blue than green comes out negative and is
        // wrapped below: (1, 0, 0.5) gives -0.5, then -0.083 after the division, then 0.917.
        if (maximum == r)
            hue = std::fmod((g - b) / delta, 6.0);
        else if (maximum == g)
            hue = (b - r) / delta + 2;
        else
            hue = (r - g) / delta + 4;
        hue /= 6;
        hsba.hue = hue < 0 ? hue + 1 : hue;
    }
    return hsba;
}

CoreGraphics::Color Color::cgColor() const
{
    auto components = rgba();
    if (!components)
        return CoreGraphics::Color::clear();
    return { components->red, components->green, components->blue, components->alpha };
}

} // namespace UIKit
