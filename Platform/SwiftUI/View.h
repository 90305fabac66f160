#pragma once

// The declarative toolkit's view values. A view is a value: one of the toolkit's primitives (Text,
// Color, the stacks, scroll views, readers, conditional and modified content), or a type of the host
// with a `body()` that gives another view. Views are combined through AnyView, which erases their
// type and keeps the value; a ViewGraph evaluates a tree of them into ResolvedView nodes, lays them
// out and runs their actions. Nothing is drawn.

#include "Platform/CoreGraphics/Rect.h"
#include "Platform/SwiftUI/Accessibility.h"
#include "Platform/SwiftUI/Geometry.h"
#include "Platform/UIKit/Drawing/Color.h"

#include <any>
#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace SwiftUI {

class AnyView;
class ResolveContext;
struct ResolvedView;
struct NodeState;
template<class Key>
concept PreferenceKey = requires(typename Key::Value& value)
{
    {
        Key::defaultValue()
        } -> std::convertible_to<typename Key::Value>;
    Key::reduce(value, std::function<typename Key::Value()>());
};

// Where a scroll view stands: its content offset (the visible part's origin in the content), the
// content's size and its own.
struct ScrollGeometry {
    CoreGraphics::Point contentOffset;
    CoreGraphics::Size contentSize;
    CoreGraphics::Size containerSize;
    CoreGraphics::Rect visibleRect() const noexcept { return { contentOffset, containerSize }; }
    bool operator==(const ScrollGeometry&) const = default;
};

// A coordinate space a geometry reader measures in: the root's, the reader's own, or the one an
// enclosing view declared by name (the root's when none did).
class CoordinateSpace {
public:
    static CoordinateSpace global() { return CoordinateSpace(Kind::global, {}); }
    static CoordinateSpace local() { return CoordinateSpace(Kind::local, {}); }
    static CoordinateSpace named(std::string name) { return CoordinateSpace(Kind::named, std::move(name)); }

    enum class Kind { global, local, named };
    Kind kind() const noexcept { return m_kind; }
    const std::string& name() const noexcept { return m_name; }

private:
    CoordinateSpace(Kind kind, std::string name)
        : m_kind(kind)
        , m_name(std::move(name))
    { }
    Kind m_kind;
    std::string m_name;
};

// What a geometry reader's content is given: the reader's size and its frame in a coordinate space.
class GeometryProxy {
public:
    GeometryProxy(
        CoreGraphics::Rect globalFrame, std::vector<std::pair<std::string, CoreGraphics::Point>> spaces)
        : m_globalFrame(globalFrame)
        , m_spaces(std::move(spaces))
    { }
    CoreGraphics::Size size() const noexcept { return m_globalFrame.size; }
    CoreGraphics::Rect frameIn(const CoordinateSpace& space) const;

private:
    CoreGraphics::Rect m_globalFrame;
    // The named spaces of the enclosing views, outermost first, with their origins in the root's space.
    std::vector<std::pair<std::string, CoreGraphics::Point>> m_spaces;
};

// The handle a scroll view reader gives its content, for scrolling its scroll views from code. Two
// proxies are equal when they come from the same reader (the same place in the same graph).
class ScrollViewProxy {
public:
    explicit ScrollViewProxy(std::shared_ptr<const void> reader)
        : m_reader(std::move(reader))
    { }
    bool operator==(const ScrollViewProxy& other) const noexcept { return m_reader == other.m_reader; }

private:
    std::shared_ptr<const void> m_reader;
};

// The modifiers every view offers (the operations of the toolkit's View protocol). Each returns a new
// view that wraps the receiver.
template<class Self> class ViewModifiers {
public:
    // One accessibility element made from this view (accessibilityElement(children:)).
    AnyView accessibilityElement(
        AccessibilityChildBehavior children = AccessibilityChildBehavior::ignore) const;
    AnyView accessibilityLabel(std::string label) const;
    AnyView accessibilityHint(std::string hint) const;
    AnyView accessibilityValue(std::string value) const;
    AnyView accessibilityAddTraits(AccessibilityTraits traits) const;
    AnyView accessibilityRemoveTraits(AccessibilityTraits traits) const;
    // Hidden: this view and everything in it is no element.
    AnyView accessibilityHidden(bool hidden) const;
    // `content` placed over this view, sized as this view and aligned in it.
    AnyView overlay(AnyView content, Alignment alignment = Alignment::center()) const;
    // A fixed width or height (or both); the view is centred in that frame.
    AnyView frame(std::optional<double> width, std::optional<double> height) const;
    // Names this view's own space for the geometry readers inside it.
    AnyView coordinateSpace(std::string name) const;
    // Runs when the view comes into the graph (again after it left, or when its identity changed).
    AnyView onAppear(std::function<void()> action) const;
    // Gives the ancestors a value of the preference key.
    template<PreferenceKey Key> AnyView preference(typename Key::Value value) const;
    // Runs with the value of the key reduced over this view's subtree: with the first value, then
    // whenever it changes.
    template<PreferenceKey Key>
    AnyView onPreferenceChange(std::function<void(typename Key::Value)> action) const;
    // Observes the first scroll view in this view: `action` (old, new) runs whenever the value the
    // transform takes from its geometry changes (not for the first value).
    template<class T>
    AnyView onScrollGeometryChange(
        std::function<T(const ScrollGeometry&)> transform, std::function<void(T, T)> action) const;
    // A modifier of the host's: a type with `body(AnyView content)` giving a view.
    template<class Modifier> AnyView modifier(Modifier modifier) const;

private:
    AnyView self() const;
};

// A view of any type, with its type erased. Views are values; the copy is shared.
class AnyView : public ViewModifiers<AnyView> {
public:
    template<class V>
    requires(!std::same_as<std::remove_cvref_t<V>, AnyView>) explicit AnyView(V view)
        : m_view(std::make_shared<const V>(std::move(view)))
        , m_type(&typeid(V))
        , m_resolve(&resolveValue<V>)
    { }

    const std::type_info& type() const noexcept { return *m_type; }
    // The wrapped view when it is a V; none otherwise.
    template<class V> const V* as() const noexcept
    {
        return *m_type == typeid(V) ? static_cast<const V*>(m_view.get()) : nullptr;
    }

    // The toolkit's evaluation of the view (a ViewGraph calls it).
    ResolvedView resolve(const ResolveContext& context) const;

private:
    template<class V> static ResolvedView resolveValue(const void* view, const ResolveContext& context);

    std::shared_ptr<const void> m_view;
    const std::type_info* m_type;
    ResolvedView (*m_resolve)(const void*, const ResolveContext&);
};

// A type with a body: the host's views.
template<class V>
concept CompositeView = requires(const V& view)
{
    view.body();
};
// The toolkit's own views evaluate themselves.
template<class V>
concept PrimitiveView = requires(const V& view, const ResolveContext& context)
{
    {
        view.resolve(context)
        } -> std::same_as<ResolvedView>;
};

// What a node of the resolved tree does after each evaluation: the preference observer, the
// scroll-geometry observer. `state` is the node's, kept for as long as its identity stays.
class NodeObserver {
public:
    virtual ~NodeObserver() = default;
    virtual void observe(const ResolvedView& node, NodeState& state) const = 0;
};

// One evaluated view. `kind` names it: the primitives by their type ("Text", "Color", "HStack",
// "VStack", "ViewThatFits", "ScrollView", "ScrollViewReader", "GeometryReader", "EmptyView"),
// "Conditional" for conditional content, "Opaque" for a value the toolkit cannot evaluate, and each
// modifier by its operation ("accessibilityLabel", "overlay", "onAppear", ...). A modifier's node has
// the modified view as its first child. `identity` is the node's place in the tree, including its
// kind and, under a conditional, its branch: a view whose identity changes is a new view.
struct ResolvedView {
    std::string kind;
    std::string identity;
    // In the root's space, after layout.
    CoreGraphics::Rect frame;
    std::vector<ResolvedView> children;

    // What the view carries, by kind: a Text's text; the text of accessibilityLabel, -Hint and -Value;
    // the name of coordinateSpace.
    std::string text;
    // Stacks: the spacing asked for (none: the default, 8).
    std::optional<double> spacing;
    VerticalAlignment verticalAlignment = VerticalAlignment::center;
    HorizontalAlignment horizontalAlignment = HorizontalAlignment::center;
    // overlay
    Alignment alignment;
    // ScrollView: its axes; ViewThatFits: the axes it fits along.
    AxisSet axes;
    bool showsIndicators = true;
    // Conditional: true for the first branch.
    bool branch = false;
    // accessibilityAddTraits, accessibilityRemoveTraits
    AccessibilityTraits traits;
    // accessibilityElement
    AccessibilityChildBehavior childBehavior = AccessibilityChildBehavior::ignore;
    // accessibilityHidden
    bool hidden = false;
    // Color
    std::shared_ptr<UIKit::Color> color;
    // frame
    std::optional<double> width;
    std::optional<double> height;

    // For the graph: the appearance action, the content of a geometry reader (evaluated once the
    // reader is placed), a preference value and the observer.
    std::function<void()> appearAction;
    std::function<AnyView(const GeometryProxy&)> geometryContent;
    const std::type_info* preferenceKey = nullptr;
    std::any preferenceValue;
    std::shared_ptr<const NodeObserver> observer;
    // onScrollGeometryChange: the geometry of the first scroll view inside, after layout.
    std::optional<ScrollGeometry> scrollGeometry;

    // The first node of that kind in this subtree (this one included), depth first; none if absent.
    const ResolvedView* find(std::string_view kind) const;
    // Every node of that kind in this subtree, depth first.
    std::vector<const ResolvedView*> findAll(std::string_view kind) const;
    // The reduction of a preference key over this subtree, in tree order: its default when no view
    // in it gives a value.
    template<PreferenceKey Key> typename Key::Value preference() const;
};

// What a node keeps between evaluations while its identity stays.
struct NodeState {
    CoreGraphics::Point contentOffset;
    std::any lastValue;
    std::shared_ptr<const void> reader;
};

// The evaluation of one place of the tree: its identity, its environment and the graph that keeps
// state. Views call it from their resolve().
class ResolveContext {
public:
    ResolveContext(
        std::string path, EnvironmentValues environment, std::function<NodeState&(const std::string&)> state)
        : m_path(std::move(path))
        , m_environment(environment)
        , m_state(std::move(state))
    { }

    // A new node of this place.
    ResolvedView node(std::string kind) const;
    // Evaluates a child of `parent`, at its place `segment` among the parent's children.
    ResolvedView child(const ResolvedView& parent, const AnyView& view, std::string_view segment) const;
    // Evaluates the body of a view of the host's at this place (the host's type is part of the identity).
    ResolvedView body(const AnyView& body, std::string_view type) const;
    const EnvironmentValues& environment() const noexcept { return m_environment; }
    // The state of the node with that identity.
    NodeState& state(const std::string& identity) const { return m_state(identity); }

private:
    std::string m_path;
    EnvironmentValues m_environment;
    std::function<NodeState&(const std::string&)> m_state;
};

// A view that shows nothing.
struct EmptyView {
    ResolvedView resolve(const ResolveContext& context) const;
};

// Several views side by side in a list: a stack lays them out as its children; elsewhere they stand
// in a vertical stack.
struct TupleView : ViewModifiers<TupleView> {
    std::vector<AnyView> views;
    explicit TupleView(std::vector<AnyView> views)
        : views(std::move(views))
    { }
    ResolvedView resolve(const ResolveContext& context) const;
};

// The two-branch view of an `if`/`else` in a view builder: only the taken branch is kept, and the two
// branches are different views (a change of the condition replaces the subtree).
class ConditionalContent : public ViewModifiers<ConditionalContent> {
public:
    static ConditionalContent trueContent(AnyView view) { return ConditionalContent(true, std::move(view)); }
    static ConditionalContent falseContent(AnyView view)
    {
        return ConditionalContent(false, std::move(view));
    }

    bool isTrue() const noexcept { return m_isTrue; }
    const AnyView& content() const noexcept { return m_content; }
    ResolvedView resolve(const ResolveContext& context) const;

private:
    ConditionalContent(bool isTrue, AnyView content)
        : m_isTrue(isTrue)
        , m_content(std::move(content))
    { }
    bool m_isTrue;
    AnyView m_content;
};

// `if condition { first() } else { second() }`: only the taken builder runs.
template<class First, class Second> AnyView ifElse(bool condition, First first, Second second)
{
    return AnyView(condition ? ConditionalContent::trueContent(AnyView(first()))
                             : ConditionalContent::falseContent(AnyView(second())));
}

// A view with a modifier applied (ModifiedContent): the built-in modifiers and the host's.
class ViewModifierBase {
public:
    virtual ~ViewModifierBase() = default;
    virtual ResolvedView resolve(const ResolveContext& context, const AnyView& content) const = 0;
};

class ModifiedContent : public ViewModifiers<ModifiedContent> {
public:
    ModifiedContent(AnyView content, std::shared_ptr<const ViewModifierBase> modifier)
        : m_content(std::move(content))
        , m_modifier(std::move(modifier))
    { }
    const AnyView& content() const noexcept { return m_content; }
    // The host's modifier when it is an M; none otherwise.
    template<class M> const M* modifier() const noexcept;
    ResolvedView resolve(const ResolveContext& context) const
    {
        return m_modifier->resolve(context, m_content);
    }

private:
    AnyView m_content;
    std::shared_ptr<const ViewModifierBase> m_modifier;
};

namespace Detail {

// A built-in modifier: a node of its kind over the content, filled in by `fill`.
class BuiltinModifier final : public ViewModifierBase {
public:
    BuiltinModifier(std::string kind, std::function<void(ResolvedView&)> fill)
        : m_kind(std::move(kind))
        , m_fill(std::move(fill))
    { }
    ResolvedView resolve(const ResolveContext& context, const AnyView& content) const override;
    const std::string& kind() const noexcept { return m_kind; }

private:
    std::string m_kind;
    std::function<void(ResolvedView&)> m_fill;
};

template<class M> class HostModifier final : public ViewModifierBase {
public:
    explicit HostModifier(M modifier)
        : m_modifier(std::move(modifier))
    { }
    ResolvedView resolve(const ResolveContext& context, const AnyView& content) const override
    {
        return context.body(AnyView(m_modifier.body(content)), typeid(M).name());
    }
    const M& value() const noexcept { return m_modifier; }

private:
    M m_modifier;
};

AnyView modified(AnyView content, std::string kind, std::function<void(ResolvedView&)> fill);

template<PreferenceKey Key> class PreferenceObserver final : public NodeObserver {
public:
    explicit PreferenceObserver(std::function<void(typename Key::Value)> action)
        : m_action(std::move(action))
    { }
    void observe(const ResolvedView& node, NodeState& state) const override
    {
        auto value = node.children.front().template preference<Key>();
        auto* last = std::any_cast<typename Key::Value>(&state.lastValue);
        if (last && *last == value)
            return;
        state.lastValue = value;
        m_action(value);
    }

private:
    std::function<void(typename Key::Value)> m_action;
};

AnyView overlaid(AnyView content, AnyView overlay, Alignment alignment);

template<class T> class ScrollGeometryObserver final : public NodeObserver {
public:
    ScrollGeometryObserver(
        std::function<T(const ScrollGeometry&)> transform, std::function<void(T, T)> action)
        : m_transform(std::move(transform))
        , m_action(std::move(action))
    { }
    void observe(const ResolvedView& node, NodeState& state) const override
    {
        if (!node.scrollGeometry)
            return;
        T value = m_transform(*node.scrollGeometry);
        auto* last = std::any_cast<T>(&state.lastValue);
        if (!last) {
            state.lastValue = value;
            return;
        }
        if (*last == value)
            return;
        T previous = *last;
        state.lastValue = value;
        m_action(previous, value);
    }

private:
    std::function<T(const ScrollGeometry&)> m_transform;
    std::function<void(T, T)> m_action;
};

} // namespace Detail

// --- definitions that need the types above

template<class V> ResolvedView AnyView::resolveValue(const void* view, const ResolveContext& context)
{
    const V& value = *static_cast<const V*>(view);
    if constexpr (PrimitiveView<V>)
        return value.resolve(context);
    else if constexpr (CompositeView<V>)
        return context.body(AnyView(value.body()), typeid(V).name());
    else
        return context.node("Opaque");
}

inline ResolvedView AnyView::resolve(const ResolveContext& context) const
{
    return m_resolve(m_view.get(), context);
}

template<class M> const M* ModifiedContent::modifier() const noexcept
{
    auto* host = dynamic_cast<const Detail::HostModifier<M>*>(m_modifier.get());
    return host ? &host->value() : nullptr;
}

template<PreferenceKey Key> typename Key::Value ResolvedView::preference() const
{
    typename Key::Value value = Key::defaultValue();
    std::function<void(const ResolvedView&)> walk = [&](const ResolvedView& node) {
        if (node.preferenceKey && *node.preferenceKey == typeid(Key)) {
            const auto& given = std::any_cast<const typename Key::Value&>(node.preferenceValue);
            Key::reduce(value, [&given] { return given; });
        }
        for (const auto& child : node.children)
            walk(child);
    };
    walk(*this);
    return value;
}

template<class Self> AnyView ViewModifiers<Self>::self() const
{
    if constexpr (std::same_as<Self, AnyView>)
        return static_cast<const AnyView&>(*this);
    else
        return AnyView(static_cast<const Self&>(*this));
}

template<class Self>
AnyView ViewModifiers<Self>::accessibilityElement(AccessibilityChildBehavior children) const
{
    return Detail::modified(
        self(), "accessibilityElement", [children](ResolvedView& node) { node.childBehavior = children; });
}
template<class Self> AnyView ViewModifiers<Self>::accessibilityLabel(std::string label) const
{
    return Detail::modified(
        self(), "accessibilityLabel", [label = std::move(label)](ResolvedView& node) { node.text = label; });
}
template<class Self> AnyView ViewModifiers<Self>::accessibilityHint(std::string hint) const
{
    return Detail::modified(
        self(), "accessibilityHint", [hint = std::move(hint)](ResolvedView& node) { node.text = hint; });
}
template<class Self> AnyView ViewModifiers<Self>::accessibilityValue(std::string value) const
{
    return Detail::modified(
        self(), "accessibilityValue", [value = std::move(value)](ResolvedView& node) { node.text = value; });
}
template<class Self> AnyView ViewModifiers<Self>::accessibilityAddTraits(AccessibilityTraits traits) const
{
    return Detail::modified(
        self(), "accessibilityAddTraits", [traits](ResolvedView& node) { node.traits = traits; });
}
template<class Self> AnyView ViewModifiers<Self>::accessibilityRemoveTraits(AccessibilityTraits traits) const
{
    return Detail::modified(
        self(), "accessibilityRemoveTraits", [traits](ResolvedView& node) { node.traits = traits; });
}
template<class Self> AnyView ViewModifiers<Self>::accessibilityHidden(bool hidden) const
{
    return Detail::modified(
        self(), "accessibilityHidden", [hidden](ResolvedView& node) { node.hidden = hidden; });
}
template<class Self> AnyView ViewModifiers<Self>::overlay(AnyView content, Alignment alignment) const
{
    return Detail::overlaid(self(), std::move(content), alignment);
}
template<class Self>
AnyView ViewModifiers<Self>::frame(std::optional<double> width, std::optional<double> height) const
{
    return Detail::modified(self(), "frame", [width, height](ResolvedView& node) {
        node.width = width;
        node.height = height;
    });
}
template<class Self> AnyView ViewModifiers<Self>::coordinateSpace(std::string name) const
{
    return Detail::modified(
        self(), "coordinateSpace", [name = std::move(name)](ResolvedView& node) { node.text = name; });
}
template<class Self> AnyView ViewModifiers<Self>::onAppear(std::function<void()> action) const
{
    return Detail::modified(
        self(), "onAppear", [action = std::move(action)](ResolvedView& node) { node.appearAction = action; });
}
template<class Self>
template<PreferenceKey Key>
AnyView ViewModifiers<Self>::preference(typename Key::Value value) const
{
    return Detail::modified(self(), "preference", [value = std::move(value)](ResolvedView& node) {
        node.preferenceKey = &typeid(Key);
        node.preferenceValue = value;
    });
}
template<class Self>
template<PreferenceKey Key>
AnyView ViewModifiers<Self>::onPreferenceChange(std::function<void(typename Key::Value)> action) const
{
    auto observer = std::make_shared<const Detail::PreferenceObserver<Key>>(std::move(action));
    return Detail::modified(
        self(), "onPreferenceChange", [observer](ResolvedView& node) { node.observer = observer; });
}
template<class Self>
template<class T>
AnyView ViewModifiers<Self>::onScrollGeometryChange(
    std::function<T(const ScrollGeometry&)> transform, std::function<void(T, T)> action) const
{
    auto observer
        = std::make_shared<const Detail::ScrollGeometryObserver<T>>(std::move(transform), std::move(action));
    return Detail::modified(
        self(), "onScrollGeometryChange", [observer](ResolvedView& node) { node.observer = observer; });
}
template<class Self> template<class Modifier> AnyView ViewModifiers<Self>::modifier(Modifier modifier) const
{
    return AnyView(
        ModifiedContent(self(), std::make_shared<const Detail::HostModifier<Modifier>>(std::move(modifier))));
}

} // namespace SwiftUI
