#pragma once

#include "Platform/SwiftUI/View.h"
#include "Platform/UIKit/Drawing/Color.h"

#include <memory>

namespace SwiftUI {

// The toolkit's colour, a view that fills the space offered. It holds a UIKit colour (a dynamic one
// stays dynamic), so the conversions both ways keep what it is: Color(uiColor) and uiColor(color).
class Color : public ViewModifiers<Color> {
public:
    // The components, alpha as the opacity.
    using Resolved = UIKit::Color::RGBA;

    // Color(_: UIColor). A null colour is clear.
    explicit Color(std::shared_ptr<UIKit::Color> color);
    Color(double red, double green, double blue, double opacity = 1);
    static Color clear() { return Color(0, 0, 0, 0); }

    const std::shared_ptr<UIKit::Color>& uiColor() const noexcept { return m_color; }
    // The components in that environment: a dynamic colour picks its variant for the colour scheme;
    // a colour without components (a pattern) is clear.
    Resolved resolve(const EnvironmentValues& environment) const;
    ResolvedView resolve(const ResolveContext& context) const;

private:
    std::shared_ptr<UIKit::Color> m_color;
};

// UIColor(_: Color): the UIKit colour the colour holds.
inline std::shared_ptr<UIKit::Color> uiColor(const Color& color)
{
    return color.uiColor();
}

} // namespace SwiftUI
