#pragma once

// A declarative view that lays its content out side by side when that fits the space offered along
// its axes and one above the other when it does not: a fitting view over a horizontal stack (tried
// first) and a vertical stack. The content builder is told which arrangement it builds; both are built
// at every evaluation. Needs iOS 16 or later.

#include "Platform/SwiftUI/View.h"

#include <concepts>
#include <functional>
#include <optional>

namespace QVFrameworkCoreUI {

class StackThatFits {
public:
    using Content = std::function<SwiftUI::AnyView(SwiftUI::Axis)>;

    // Each stack its own spacing (none: the toolkit's default). The builder takes the axis or nothing.
    template<class Builder>
    StackThatFits(SwiftUI::AxisSet in, SwiftUI::VerticalAlignment hStackAlignment,
        SwiftUI::HorizontalAlignment vStackAlignment, std::optional<double> horizontalSpacing,
        std::optional<double> verticalSpacing, Builder content)
        : m_axes(in)
        , m_hStackAlignment(hStackAlignment)
        , m_vStackAlignment(vStackAlignment)
        , m_horizontalSpacing(horizontalSpacing)
        , m_verticalSpacing(verticalSpacing)
        , m_content(wrap(std::move(content)))
    { }
    // One spacing for both stacks.
    template<class Builder>
    StackThatFits(SwiftUI::AxisSet in, SwiftUI::VerticalAlignment hStackAlignment,
        SwiftUI::HorizontalAlignment vStackAlignment, std::optional<double> spacing, Builder content)
        : StackThatFits(in, hStackAlignment, vStackAlignment, spacing, spacing, std::move(content))
    { }

    SwiftUI::AxisSet axes() const noexcept { return m_axes; }
    SwiftUI::VerticalAlignment hStackAlignment() const noexcept { return m_hStackAlignment; }
    SwiftUI::HorizontalAlignment vStackAlignment() const noexcept { return m_vStackAlignment; }
    std::optional<double> horizontalSpacing() const noexcept { return m_horizontalSpacing; }
    std::optional<double> verticalSpacing() const noexcept { return m_verticalSpacing; }

    // ViewThatFits(in: axes) { HStack { content(.horizontal) }; VStack { content(.vertical) } }
    SwiftUI::AnyView body() const;

private:
    template<class Builder> static Content wrap(Builder content)
    {
        if constexpr (std::invocable<Builder&, SwiftUI::Axis>)
            return [content = std::move(content)](
                       SwiftUI::Axis axis) { return SwiftUI::AnyView(content(axis)); };
        else
            return [content = std::move(content)](SwiftUI::Axis) { return SwiftUI::AnyView(content()); };
    }

    SwiftUI::AxisSet m_axes;
    SwiftUI::VerticalAlignment m_hStackAlignment;
    SwiftUI::HorizontalAlignment m_vStackAlignment;
    std::optional<double> m_horizontalSpacing;
    std::optional<double> m_verticalSpacing;
    Content m_content;
};

} // namespace QVFrameworkCoreUI
