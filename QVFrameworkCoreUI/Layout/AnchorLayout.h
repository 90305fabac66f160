#pragma once

#include "Platform/Swift/OptionSet.h"
#include "Platform/Swift/StringRawRepresentable.h"
#include "Platform/UIKit/Layout/LayoutConstraint.h"
#include "Platform/UIKit/Layout/LayoutGuide.h"
#include "Platform/UIKit/Views/View.h"

#include <array>
#include <concepts>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace QVFrameworkCoreUI {

// The anchor layout vocabulary: relations, edge sets, the relations around a rectangle, the layout
// areas of a view, the contracts of what offers anchors and what has a parent, and the helpers that
// build, switch, tag and find constraints. Nothing here both makes a constraint and switches it on:
// the builders return inactive constraints (the pins, AnchorPins.h, do both). Main thread only; the
// per-element steps named below check it (a violation is reported and they go on).

using CoreGraphics::Float;
using UIKit::LayoutRelation;
using ViewList = std::vector<std::shared_ptr<UIKit::View>>;
using ConstraintList = UIKit::LayoutConstraintList;
using Constraint = std::shared_ptr<UIKit::LayoutConstraint>;

// lessThanOrEqual <-> greaterThanOrEqual; equal and every other value give equal.
constexpr LayoutRelation flipped(LayoutRelation relation) noexcept
{
    switch (relation) {
    case LayoutRelation::lessThanOrEqual:
        return LayoutRelation::greaterThanOrEqual;
    case LayoutRelation::greaterThanOrEqual:
        return LayoutRelation::lessThanOrEqual;
    case LayoutRelation::equal:
        break;
    }
    return LayoutRelation::equal;
}

// A set of edges, an integer bit set; a list of edges may stand for the set: Edge { Edge::top, ... }.
struct Edge : Swift::OptionSet<Edge, int> {
    constexpr Edge() = default;
    constexpr explicit Edge(int raw) noexcept
        : OptionSet { raw }
    { }
    constexpr Edge(std::initializer_list<Edge> edges) noexcept
    {
        for (Edge edge : edges)
            insert(edge);
    }

    static const Edge none, top, leading, bottom, trailing, vertical, horizontal, all;
};
inline constexpr Edge Edge::none { Edge(0) };
inline constexpr Edge Edge::top { Edge(1) };
inline constexpr Edge Edge::leading { Edge(2) };
inline constexpr Edge Edge::bottom { Edge(4) };
inline constexpr Edge Edge::trailing { Edge(8) };
inline constexpr Edge Edge::vertical { Edge(5) };
inline constexpr Edge Edge::horizontal { Edge(10) };
inline constexpr Edge Edge::all { Edge(15) };

// Four relations around a rectangle, one per edge.
class RelationsAround {
public:
    enum class Attribute { top, bottom, leading, trailing };

    constexpr explicit RelationsAround(LayoutRelation value) noexcept
        : RelationsAround(value, value, value, value)
    { }
    constexpr RelationsAround(
        LayoutRelation top, LayoutRelation leading, LayoutRelation trailing, LayoutRelation bottom) noexcept
        : m_top(top)
        , m_leading(leading)
        , m_trailing(trailing)
        , m_bottom(bottom)
    { }

    static const RelationsAround allLessThanOrEqual, allEqual, allGreaterThanOrEqual;

    constexpr LayoutRelation top() const noexcept { return m_top; }
    constexpr LayoutRelation leading() const noexcept { return m_leading; }
    constexpr LayoutRelation trailing() const noexcept { return m_trailing; }
    constexpr LayoutRelation bottom() const noexcept { return m_bottom; }
    constexpr bool operator==(const RelationsAround&) const = default;

private:
    LayoutRelation m_top, m_leading, m_trailing, m_bottom;
};
inline constexpr RelationsAround RelationsAround::allLessThanOrEqual { LayoutRelation::lessThanOrEqual };
inline constexpr RelationsAround RelationsAround::allEqual { LayoutRelation::equal };
inline constexpr RelationsAround RelationsAround::allGreaterThanOrEqual {
    LayoutRelation::greaterThanOrEqual
};

namespace RelationsAroundLiteral {
// All equal, then each entry in written order; `beforeEntry` runs before each entry is stored.
template<class BeforeEntry>
RelationsAround build(std::initializer_list<std::pair<RelationsAround::Attribute, LayoutRelation>> elements,
    BeforeEntry beforeEntry)
{
    LayoutRelation values[4] { LayoutRelation::equal, LayoutRelation::equal, LayoutRelation::equal,
        LayoutRelation::equal };
    for (const auto& [attribute, relation] : elements) {
        beforeEntry();
        values[static_cast<int>(attribute)] = relation;
    }
    using A = RelationsAround::Attribute;
    return RelationsAround(values[static_cast<int>(A::top)], values[static_cast<int>(A::leading)],
        values[static_cast<int>(A::trailing)], values[static_cast<int>(A::bottom)]);
}
} // namespace RelationsAroundLiteral

// The dictionary literal: all equal, then each entry in written order (a later one for the same key
// wins). Each entry checks the main thread ("QVFrameworkCoreUI/UIView+ConstraintRelationsAround").
RelationsAround relationsAroundWithDictionaryLiteral(
    std::initializer_list<std::pair<RelationsAround::Attribute, LayoutRelation>> elements);

// The four areas of a view.
enum class LayoutAreaType { default_, safeArea, layoutMargins, readableContent };

// Anything that offers the eight anchors: views, layout guides, LayoutArea.
template<class T>
concept UILayoutAreaType = requires(const T& area)
{
    // clang-format off
    { area.topAnchor() } -> std::convertible_to<std::shared_ptr<UIKit::LayoutYAxisAnchor>>;
    { area.leadingAnchor() } -> std::convertible_to<std::shared_ptr<UIKit::LayoutXAxisAnchor>>;
    { area.bottomAnchor() } -> std::convertible_to<std::shared_ptr<UIKit::LayoutYAxisAnchor>>;
    { area.trailingAnchor() } -> std::convertible_to<std::shared_ptr<UIKit::LayoutXAxisAnchor>>;
    { area.widthAnchor() } -> std::convertible_to<std::shared_ptr<UIKit::LayoutDimension>>;
    { area.heightAnchor() } -> std::convertible_to<std::shared_ptr<UIKit::LayoutDimension>>;
    { area.centerXAnchor() } -> std::convertible_to<std::shared_ptr<UIKit::LayoutXAxisAnchor>>;
    { area.centerYAnchor() } -> std::convertible_to<std::shared_ptr<UIKit::LayoutYAxisAnchor>>;
    // clang-format on
};

// The parent of a view is its superview, of a guide its owning view.
inline std::shared_ptr<UIKit::View> superview(const UIKit::View& view)
{
    return view.superview();
}
inline std::shared_ptr<UIKit::View> superview(const UIKit::LayoutGuide& guide)
{
    return guide.owningView();
}

template<class T>
concept UIParentViewProvider = requires(const T& item)
{
    {
        superview(item)
        } -> std::convertible_to<std::shared_ptr<UIKit::View>>;
};

template<class T>
concept UILayoutAreaSuperViewProvider = UILayoutAreaType<T> && UIParentViewProvider<T>;

// The eight anchors of one area, held strongly. Equal when all eight are the same anchors.
class LayoutArea {
public:
    LayoutArea(std::shared_ptr<UIKit::LayoutYAxisAnchor> topAnchor,
        std::shared_ptr<UIKit::LayoutXAxisAnchor> leadingAnchor,
        std::shared_ptr<UIKit::LayoutYAxisAnchor> bottomAnchor,
        std::shared_ptr<UIKit::LayoutXAxisAnchor> trailingAnchor,
        std::shared_ptr<UIKit::LayoutDimension> widthAnchor,
        std::shared_ptr<UIKit::LayoutDimension> heightAnchor,
        std::shared_ptr<UIKit::LayoutXAxisAnchor> centerXAnchor,
        std::shared_ptr<UIKit::LayoutYAxisAnchor> centerYAnchor)
        : m_top(std::move(topAnchor))
        , m_leading(std::move(leadingAnchor))
        , m_bottom(std::move(bottomAnchor))
        , m_trailing(std::move(trailingAnchor))
        , m_width(std::move(widthAnchor))
        , m_height(std::move(heightAnchor))
        , m_centerX(std::move(centerXAnchor))
        , m_centerY(std::move(centerYAnchor))
    { }
    explicit LayoutArea(const UIKit::View& view)
        : LayoutArea(ofLayoutAreaType(view))
    { }
    explicit LayoutArea(const UIKit::LayoutGuide& layoutGuide)
        : LayoutArea(ofLayoutAreaType(layoutGuide))
    { }
    // init(layoutAreaType:): the anchors in the contract's order.
    template<UILayoutAreaType T> static LayoutArea ofLayoutAreaType(const T& area)
    {
        auto top = area.topAnchor();
        auto leading = area.leadingAnchor();
        auto bottom = area.bottomAnchor();
        auto trailing = area.trailingAnchor();
        auto width = area.widthAnchor();
        auto height = area.heightAnchor();
        auto centerX = area.centerXAnchor();
        auto centerY = area.centerYAnchor();
        return LayoutArea(top, leading, bottom, trailing, width, height, centerX, centerY);
    }

    const std::shared_ptr<UIKit::LayoutYAxisAnchor>& topAnchor() const noexcept { return m_top; }
    const std::shared_ptr<UIKit::LayoutXAxisAnchor>& leadingAnchor() const noexcept { return m_leading; }
    const std::shared_ptr<UIKit::LayoutYAxisAnchor>& bottomAnchor() const noexcept { return m_bottom; }
    const std::shared_ptr<UIKit::LayoutXAxisAnchor>& trailingAnchor() const noexcept { return m_trailing; }
    const std::shared_ptr<UIKit::LayoutDimension>& widthAnchor() const noexcept { return m_width; }
    const std::shared_ptr<UIKit::LayoutDimension>& heightAnchor() const noexcept { return m_height; }
    const std::shared_ptr<UIKit::LayoutXAxisAnchor>& centerXAnchor() const noexcept { return m_centerX; }
    const std::shared_ptr<UIKit::LayoutYAxisAnchor>& centerYAnchor() const noexcept { return m_centerY; }
    void setWidthAnchor(std::shared_ptr<UIKit::LayoutDimension> anchor) { m_width = std::move(anchor); }
    void setHeightAnchor(std::shared_ptr<UIKit::LayoutDimension> anchor) { m_height = std::move(anchor); }
    void setCenterXAnchor(std::shared_ptr<UIKit::LayoutXAxisAnchor> anchor) { m_centerX = std::move(anchor); }
    void setCenterYAnchor(std::shared_ptr<UIKit::LayoutYAxisAnchor> anchor) { m_centerY = std::move(anchor); }

    bool operator==(const LayoutArea&) const = default;

private:
    std::shared_ptr<UIKit::LayoutYAxisAnchor> m_top;
    std::shared_ptr<UIKit::LayoutXAxisAnchor> m_leading;
    std::shared_ptr<UIKit::LayoutYAxisAnchor> m_bottom;
    std::shared_ptr<UIKit::LayoutXAxisAnchor> m_trailing;
    std::shared_ptr<UIKit::LayoutDimension> m_width;
    std::shared_ptr<UIKit::LayoutDimension> m_height;
    std::shared_ptr<UIKit::LayoutXAxisAnchor> m_centerX;
    std::shared_ptr<UIKit::LayoutYAxisAnchor> m_centerY;
};

// The areas of a view: the view itself for default_, else the guide the type names.
LayoutArea layoutArea(const UIKit::View& view, LayoutAreaType type);
LayoutArea defaultLayoutArea(const UIKit::View& view);
LayoutArea safeLayoutArea(const UIKit::View& view);
LayoutArea layoutMarginLayoutArea(const UIKit::View& view);
LayoutArea readableContentLayoutArea(const UIKit::View& view);
// The view itself for default_, else the named guide.
const UIKit::LayoutItem& contentGuide(const UIKit::View& view, LayoutAreaType type);

// Builders (inactive): self relation other + constant, the builder picked by relation + 1 (any value
// outside -1...1 builds the equal form).
Constraint constraint(const UIKit::LayoutXAxisAnchor& self, const UIKit::LayoutXAxisAnchor& to,
    Float constant, LayoutRelation relation);
Constraint constraint(const UIKit::LayoutYAxisAnchor& self, const UIKit::LayoutYAxisAnchor& to,
    Float constant, LayoutRelation relation);
// self relation other x multiplier + constant
Constraint constraint(const UIKit::LayoutDimension& self, const UIKit::LayoutDimension& to, Float multiplier,
    Float constant, LayoutRelation relation);
// self relation constant
Constraint constraintToConstant(const UIKit::LayoutDimension& self, Float constant, LayoutRelation relation);

// One constraint; each gives the constraint back.
const Constraint& activate(const Constraint& constraint);
const Constraint& deactivate(const Constraint& constraint);
const Constraint& setActive(const Constraint& constraint, bool active);
const Constraint& setIdentifier(const Constraint& constraint, std::string identifier);
const Constraint& setPriority(const Constraint& constraint, UIKit::LayoutPriority priority);
const Constraint& setPriority(const Constraint& constraint, float priority);

// A list of constraints; each gives the list back. The per-element steps of setAutoLayoutIdentifiers,
// setAutoLayoutPriority and constraintsContaining check the main thread
// ("QVFrameworkCoreUI/Array+NSLayoutConstraint").
const ConstraintList& activateConstraints(const ConstraintList& constraints);
const ConstraintList& deactivateConstraints(const ConstraintList& constraints);
const ConstraintList& setActive(const ConstraintList& constraints, bool active);
const ConstraintList& setAutoLayoutIdentifiers(
    const ConstraintList& constraints, const std::string& identifier);
const ConstraintList& setAutoLayoutPriority(
    const ConstraintList& constraints, UIKit::LayoutPriority priority);
const ConstraintList& setAutoLayoutPriority(const ConstraintList& constraints, float priority);
// In list order, every constraint whose first anchor is `anchor`, or else whose second anchor is.
ConstraintList constraintsContaining(const ConstraintList& constraints, const UIKit::LayoutAnchor& anchor);
ConstraintList constraintsContaining(
    const ConstraintList& constraints, const UIKit::LayoutXAxisAnchor& anchor);
ConstraintList constraintsContaining(
    const ConstraintList& constraints, const UIKit::LayoutYAxisAnchor& anchor);
ConstraintList constraintsContaining(const ConstraintList& constraints, const UIKit::LayoutDimension& anchor);

// Views. The collection forms check the main thread once per view
// ("QVFrameworkCoreUI/Collection+AutoLayout").
UIKit::View& disableTranslateAutoresizingMask(UIKit::View& view);
const ViewList& disableTranslateAutoresizingMask(const ViewList& views);
// Adds every view, in order, as a subview of `view`.
const ViewList& add(const ViewList& views, UIKit::View& view);

} // namespace QVFrameworkCoreUI

template<> struct Swift::CaseIterable<QVFrameworkCoreUI::RelationsAround::Attribute> {
    using A = QVFrameworkCoreUI::RelationsAround::Attribute;
    static constexpr std::array allCases { A::top, A::bottom, A::leading, A::trailing };
};
template<> struct Swift::StringRawValues<QVFrameworkCoreUI::RelationsAround::Attribute> {
    static constexpr std::string_view rawValue(QVFrameworkCoreUI::RelationsAround::Attribute value) noexcept
    {
        constexpr std::string_view texts[] = { "top", "bottom", "leading", "trailing" };
        return texts[static_cast<int>(value)];
    }
};
