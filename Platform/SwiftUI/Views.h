#pragma once

// The toolkit's primitive views.

#include "Platform/SwiftUI/Binding.h"
#include "Platform/SwiftUI/View.h"

#include <functional>
#include <optional>
#include <string>

namespace SwiftUI {

// A line of text in the body font of the current text size, measured with the UIKit text system: one
// line at its ideal size, wrapped at the words within a narrower offered width.
struct Text : ViewModifiers<Text> {
    std::string content;
    explicit Text(std::string content)
        : content(std::move(content))
    { }
    ResolvedView resolve(const ResolveContext& context) const;
};

// The horizontal stack: its children side by side at their ideal widths, `spacing` apart (8 when
// none is given), aligned vertically. A TupleView content gives several children.
struct HStack : ViewModifiers<HStack> {
    VerticalAlignment alignment = VerticalAlignment::center;
    std::optional<double> spacing;
    AnyView content;
    HStack(VerticalAlignment alignment, std::optional<double> spacing, AnyView content)
        : alignment(alignment)
        , spacing(spacing)
        , content(std::move(content))
    { }
    ResolvedView resolve(const ResolveContext& context) const;
};

// The vertical stack: its children one above the other at their ideal heights.
struct VStack : ViewModifiers<VStack> {
    HorizontalAlignment alignment = HorizontalAlignment::center;
    std::optional<double> spacing;
    AnyView content;
    VStack(HorizontalAlignment alignment, std::optional<double> spacing, AnyView content)
        : alignment(alignment)
        , spacing(spacing)
        , content(std::move(content))
    { }
    ResolvedView resolve(const ResolveContext& context) const;
};

// Shows the first candidate whose ideal size fits the offered space along `axes`, else the last.
// Every candidate is evaluated; only the one shown stays in the resolved tree after layout.
struct ViewThatFits : ViewModifiers<ViewThatFits> {
    AxisSet axes;
    std::vector<AnyView> candidates;
    ViewThatFits(AxisSet axes, std::vector<AnyView> candidates)
        : axes(axes)
        , candidates(std::move(candidates))
    { }
    ResolvedView resolve(const ResolveContext& context) const;
};

// A scroll view: it takes the space offered, gives its content its ideal size along `axes`, and shows
// the content moved by its content offset, which the user's scrolling (ViewGraph::scroll) sets and
// which it keeps for as long as its identity stays.
struct ScrollView : ViewModifiers<ScrollView> {
    AxisSet axes = AxisSet::vertical();
    bool showsIndicators = true;
    AnyView content;
    ScrollView(AxisSet axes, bool showsIndicators, AnyView content)
        : axes(axes)
        , showsIndicators(showsIndicators)
        , content(std::move(content))
    { }
    ResolvedView resolve(const ResolveContext& context) const;
};

// Gives its content the proxy of the scroll views inside; the proxy is the same for as long as the
// reader's identity stays.
struct ScrollViewReader : ViewModifiers<ScrollViewReader> {
    std::function<AnyView(ScrollViewProxy)> content;
    explicit ScrollViewReader(std::function<AnyView(ScrollViewProxy)> content)
        : content(std::move(content))
    { }
    ResolvedView resolve(const ResolveContext& context) const;
};

// Takes the whole space offered and, once placed, builds its content from its geometry; the content
// is laid out in the reader's frame, from its top-left corner.
struct GeometryReader : ViewModifiers<GeometryReader> {
    std::function<AnyView(const GeometryProxy&)> content;
    explicit GeometryReader(std::function<AnyView(const GeometryProxy&)> content)
        : content(std::move(content))
    { }
    ResolvedView resolve(const ResolveContext& context) const;
};

} // namespace SwiftUI
