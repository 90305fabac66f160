#pragma once

// A scroll view of the declarative toolkit that publishes its scroll offset into the host's binding
// and can hand the host its scroll proxy. From iOS 18 it observes the scroll geometry; before, it
// measures its content's frame with a geometry reader and a preference.

#include "Platform/CoreGraphics/Rect.h"
#include "Platform/SwiftUI/Binding.h"
#include "Platform/SwiftUI/View.h"

#include <functional>
#include <optional>
#include <string>

namespace QVFrameworkCoreUI {

class OffsetTrackingScrollViewConfiguration {
public:
    OffsetTrackingScrollViewConfiguration(
        std::string coordinateSpace, SwiftUI::AxisSet axis, bool showsIndicators)
        : m_coordinateSpace(std::move(coordinateSpace))
        , m_axis(axis)
        , m_showsIndicators(showsIndicators)
    { }
    // The name of the coordinate space the offset is measured in.
    const std::string& coordinateSpace() const noexcept { return m_coordinateSpace; }
    SwiftUI::AxisSet axis() const noexcept { return m_axis; }
    bool showsIndicators() const noexcept { return m_showsIndicators; }

private:
    std::string m_coordinateSpace;
    SwiftUI::AxisSet m_axis;
    bool m_showsIndicators;
};

// The content's frame in the named space; the later of two values wins.
struct ScrollViewOffsetPreferenceKey {
    using Value = CoreGraphics::Rect;
    static Value defaultValue() { return CoreGraphics::Rect::zero(); }
    static void reduce(Value& value, const std::function<Value()>& nextValue) { value = nextValue(); }
};

using ScrollViewProxyBinding = SwiftUI::Binding<std::optional<SwiftUI::ScrollViewProxy>>;

// The two bodies share their fields.
struct OffsetTrackingFields {
    SwiftUI::Binding<CoreGraphics::Point> scrollOffset;
    std::optional<ScrollViewProxyBinding> scrollViewProxy;
    OffsetTrackingScrollViewConfiguration configuration;
    SwiftUI::AnyView content;
};

// Before iOS 18: the offset is (-minX, -minY) of the content's frame in the named space, which an
// enclosing view declares.
struct LegacyImplementation : OffsetTrackingFields {
    SwiftUI::AnyView body() const;
};

// From iOS 18: the offset is the scroll geometry's content offset; the scroll view declares the
// named space itself.
struct ModernImplementation : OffsetTrackingFields {
    SwiftUI::AnyView body() const;
};

class OffsetTrackingScrollView {
public:
    // The builder runs once, here; its view is kept, the builder is not.
    template<class Builder>
    OffsetTrackingScrollView(SwiftUI::Binding<CoreGraphics::Point> scrollOffset,
        std::optional<ScrollViewProxyBinding> scrollViewProxy,
        OffsetTrackingScrollViewConfiguration configuration, Builder content)
        : m_fields { std::move(scrollOffset), std::move(scrollViewProxy), std::move(configuration),
            SwiftUI::AnyView(content()) }
    { }

    const SwiftUI::Binding<CoreGraphics::Point>& scrollOffset() const noexcept
    {
        return m_fields.scrollOffset;
    }
    const std::optional<ScrollViewProxyBinding>& scrollViewProxy() const noexcept
    {
        return m_fields.scrollViewProxy;
    }
    const SwiftUI::AnyView& content() const noexcept { return m_fields.content; }
    const OffsetTrackingScrollViewConfiguration& configuration() const noexcept
    {
        return m_fields.configuration;
    }

    // ModernImplementation from iOS 18.0, else LegacyImplementation.
    SwiftUI::AnyView body() const;

private:
    OffsetTrackingFields m_fields;
};

} // namespace QVFrameworkCoreUI
