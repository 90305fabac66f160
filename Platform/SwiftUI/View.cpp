/*
 * Evaluates view values into a tree of ResolvedView nodes. A view asks its ResolveContext for a
 * node, fills in what it carries, then evaluates its children through the same context, which
 * extends the parent's identity into each child's path. Identities therefore form from the root
 * down, and kept state is looked up by them. Frames stay unset here, and a geometry reader's
 * content is only stored, since both depend on layout.
 */
#include "Platform/SwiftUI/View.h"

#include "Platform/SwiftUI/Color.h"
#include "Platform/SwiftUI/Views.h"

namespace SwiftUI {

// Named spaces are stored outermost first, so the search runs backwards. The match's origin is
// subtracted: a global origin of (30, 50) in a space at (10, 20) gives (20, 30).
CoreGraphics::Rect GeometryProxy::frameIn(const CoordinateSpace& space) const
{
    switch (space.kind()) {
    case CoordinateSpace::Kind::local:
        return { CoreGraphics::Point::zero(), m_globalFrame.size };
    case CoordinateSpace::Kind::named:
        // The innermost enclosing view of that name.
        for (auto it = m_spaces.rbegin(); it != m_spaces.rend(); ++it) {
            if (it->first == space.name())
                return m_globalFrame.offsetBy(-it->second.x, -it->second.y);
        }
        return m_globalFrame;
    case CoordinateSpace::Kind::global:
        break;
    }
    return m_globalFrame;
}

const ResolvedView* ResolvedView::find(std::string_view wanted) const
{
    if (kind == wanted)
        return this;
    for (const auto& child : children) {
        if (const auto* found = child.find(wanted))
            return found;
    }
    return nullptr;
}

// The pointers, like the one from find(), point into this tree's own child vectors, so they hold
// only while the tree lives and those vectors are unchanged.
std::vector<const ResolvedView*> ResolvedView::findAll(std::string_view wanted) const
{
    std::vector<const ResolvedView*> found;
    std::function<void(const ResolvedView&)> walk = [&](const ResolvedView& node) {
        if (node.kind == wanted)
            found.push_back(&node);
        for (const auto& child : node.children)
            walk(child);
    };
    walk(*this);
    return found;
}

ResolvedView ResolveContext::node(std::string kind) const
{
    ResolvedView node;
    // Must come before the move below, which leaves `kind` unspecified.
    node.identity = m_path + kind;
    node.kind = std::move(kind);
    return node;
}

// `parent` must already have its identity. Under parent "VStack", segment "0" gives the path
// "VStack/0.", and a Text there becomes "VStack/0.Text".
ResolvedView ResolveContext::child(
    const ResolvedView& parent, const AnyView& view, std::string_view segment) const
{
    return view.resolve(
        ResolveContext(parent.identity + "/" + std::string(segment) + ".", m_environment, m_state));
}

// Adds no node of its own, only the type to the path: at "VStack/0." a type named "Card" whose
// body is a Text yields "VStack/0.Card.Text". Two host types with alike bodies thus keep separate
// state.
ResolvedView ResolveContext::body(const AnyView& body, std::string_view type) const
{
    return body.resolve(ResolveContext(m_path + std::string(type) + ".", m_environment, m_state));
}

namespace Detail {

ResolvedView BuiltinModifier::resolve(const ResolveContext& context, const AnyView& content) const
{
    ResolvedView node = context.node(m_kind);
    m_fill(node);
    // The content must be the first child: preference observers read their subtree from
    // children.front().
    node.children.push_back(context.child(node, content, "0"));
    return node;
}

AnyView modified(AnyView content, std::string kind, std::function<void(ResolvedView&)> fill)
{
    return AnyView(ModifiedContent(
        std::move(content), std::make_shared<const BuiltinModifier>(std::move(kind), std::move(fill))));
}

namespace {
// A class of its own because BuiltinModifier's fill receives only the node, not the context needed
// to evaluate a second view.
class OverlayModifier final : public ViewModifierBase {
public:
    OverlayModifier(AnyView overlay, Alignment alignment)
        : m_overlay(std::move(overlay))
        , m_alignment(alignment)
    { }
    ResolvedView resolve(const ResolveContext& context, const AnyView& content) const override
    {
        ResolvedView node = context.node("overlay");
        node.alignment = m_alignment;
        node.children.push_back(context.child(node, content, "0"));
        node.children.push_back(context.child(node, m_overlay, "1"));
        return node;
    }

private:
    AnyView m_overlay;
    Alignment m_alignment;
};
} // namespace

AnyView overlaid(AnyView content, AnyView overlay, Alignment alignment)
{
    return AnyView(ModifiedContent(
        std::move(content), std::make_shared<const OverlayModifier>(std::move(overlay), alignment)));
}

} // namespace Detail

ResolvedView EmptyView::resolve(const ResolveContext& context) const
{
    return context.node("EmptyView");
}

// Children are identified by position, so removing an earlier view shifts the later ones onto
// other identities.
ResolvedView TupleView::resolve(const ResolveContext& context) const
{
    ResolvedView node = context.node("TupleView");
    for (std::size_t i = 0; i < views.size(); ++i)
        node.children.push_back(context.child(node, views[i], std::to_string(i)));
    return node;
}

ResolvedView ConditionalContent::resolve(const ResolveContext& context) const
{
    ResolvedView node = context.node("Conditional");
    node.branch = m_isTrue;
    // The branch is part of the path, so a Text in either branch gets "T.Text" or "F.Text" and
    // does not inherit the other's state.
    node.children.push_back(context.child(node, m_content, m_isTrue ? "T" : "F"));
    return node;
}

ResolvedView Text::resolve(const ResolveContext& context) const
{
    ResolvedView node = context.node("Text");
    node.text = content;
    return node;
}

namespace {
// A stack's children: the views of a TupleView content, else the content itself.
ResolvedView stackNode(
    const ResolveContext& context, std::string kind, std::optional<double> spacing, const AnyView& content)
{
    ResolvedView node = context.node(std::move(kind));
    node.spacing = spacing;
    // Unwrapping puts the views directly under the stack, with no TupleView node between. The type
    // match is exact: a TupleView inside a modifier counts as one child.
    const auto* tuple = content.as<TupleView>();
    if (!tuple) {
        node.children.push_back(context.child(node, content, "0"));
        return node;
    }
    for (std::size_t i = 0; i < tuple->views.size(); ++i)
        node.children.push_back(context.child(node, tuple->views[i], std::to_string(i)));
    return node;
}
} // namespace

ResolvedView HStack::resolve(const ResolveContext& context) const
{
    ResolvedView node = stackNode(context, "HStack", spacing, content);
    node.verticalAlignment = alignment;
    return node;
}

ResolvedView VStack::resolve(const ResolveContext& context) const
{
    ResolvedView node = stackNode(context, "VStack", spacing, content);
    node.horizontalAlignment = alignment;
    return node;
}

// Evaluates every candidate and keeps them in order; none is chosen here.
ResolvedView ViewThatFits::resolve(const ResolveContext& context) const
{
    ResolvedView node = context.node("ViewThatFits");
    node.axes = axes;
    for (std::size_t i = 0; i < candidates.size(); ++i)
        node.children.push_back(context.child(node, candidates[i], std::to_string(i)));
    return node;
}

ResolvedView ScrollView::resolve(const ResolveContext& context) const
{
    ResolvedView node = context.node("ScrollView");
    node.axes = axes;
    node.showsIndicators = showsIndicators;
    node.children.push_back(context.child(node, content, "0"));
    return node;
}

ResolvedView ScrollViewReader::resolve(const ResolveContext& context) const
{
    ResolvedView node = context.node("ScrollViewReader");
    NodeState& state = context.state(node.identity);
    // Proxies compare by this pointer, so the token is made once per identity and reused. A new
    // one at each evaluation would make proxies of the same reader unequal; the 0 it holds is not
    // read.
    if (!state.reader)
        state.reader = std::make_shared<const int>(0);
    node.children.push_back(context.child(node, content(ScrollViewProxy(state.reader)), "0"));
    return node;
}

ResolvedView GeometryReader::resolve(const ResolveContext& context) const
{
    ResolvedView node = context.node("GeometryReader");
    node.geometryContent = content;
    return node;
}

// Replacing null here lets resolve() dereference m_color without a test.
Color::Color(std::shared_ptr<UIKit::Color> color)
    : m_color(color ? std::move(color) : UIKit::Color::create(0, 0, 0, 0))
{ }

Color::Color(double red, double green, double blue, double opacity)
    : m_color(UIKit::Color::create(red, green, blue, opacity))
{ }

Color::Resolved Color::resolve(const EnvironmentValues& environment) const
{
    UIKit::TraitCollection traits;
    traits.userInterfaceStyle = environment.colorScheme == ColorScheme::dark
        ? UIKit::UserInterfaceStyle::dark
        : UIKit::UserInterfaceStyle::light;
    return m_color->resolvedColor(traits)->rgba().value_or(Resolved {});
}

// Stores the colour unresolved, so a dynamic one can still pick its variant later through the
// overload taking an environment.
ResolvedView Color::resolve(const ResolveContext& context) const
{
    ResolvedView node = context.node("Color");
    node.color = m_color;
    return node;
}

} // namespace SwiftUI
