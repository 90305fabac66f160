/*
 * Turns a root view into a resolved, laid-out tree and answers queries about it. A pass resolves
 * the root, has Layout measure and place the nodes, stores the result as the current tree, drops
 * the state of vanished identities, and only then runs appearance actions and observers. Layout is
 * one recursive walk used in two modes: without an origin it only measures, with one it also
 * writes frames and whatever depends on position. State is keyed by identity string, so it
 * outlives the tree, which each pass replaces. Accessibility elements are derived from the stored
 * tree on request.
 */
#include "Platform/SwiftUI/ViewGraph.h"

#include "Platform/UIKit/Text/Font.h"
#include "Platform/UIKit/Text/StringDrawing.h"

#include <algorithm>
#include <limits>

namespace SwiftUI {

namespace {

using CoreGraphics::Point;
using CoreGraphics::Rect;
using CoreGraphics::Size;

// Used between the children of a stack whose node carries no spacing of its own.
constexpr double defaultSpacing = 8;
// What a flexible view (a colour, a geometry reader) is along a dimension that is offered nothing.
constexpr double defaultFlexibleLength = 10;

// The space a parent offers: none in a dimension means "your ideal size".
struct Proposal {
    std::optional<double> width;
    std::optional<double> height;
};

// Measures on one line first and wraps only when the offered width is smaller. With an ideal width
// of 120 and an offer of 80, the text is measured again inside 80 with unlimited height. The
// offered height is never consulted, so the result can be taller than the offer.
Size textSize(const std::string& text, const Proposal& proposal)
{
    UIKit::Attributes attributes { { UIKit::AttributedStringKey::font(),
        UIKit::Font::preferredFont(UIKit::Font::TextStyle::body) } };
    Size ideal = UIKit::sizeWithAttributes(text, attributes);
    if (!proposal.width || *proposal.width >= ideal.width)
        return ideal;
    Rect wrapped = UIKit::boundingRectWithSize(text, { *proposal.width, std::numeric_limits<double>::max() },
        UIKit::StringDrawingOptions::usesLineFragmentOrigin, attributes);
    // Caps the width at the offer, in case the measured rectangle comes out wider than it.
    return { std::min(wrapped.width(), *proposal.width), wrapped.height() };
}

// The free length may be negative when the content is larger than its container: centring 50 in 30
// gives -10, so the content overhangs by 10 on both sides.
double offsetFor(HorizontalAlignment alignment, double free)
{
    switch (alignment) {
    case HorizontalAlignment::leading:
        return 0;
    case HorizontalAlignment::center:
        return free / 2;
    case HorizontalAlignment::trailing:
        break;
    }
    return free;
}

double offsetFor(VerticalAlignment alignment, double free)
{
    switch (alignment) {
    case VerticalAlignment::top:
        return 0;
    case VerticalAlignment::center:
        return free / 2;
    case VerticalAlignment::bottom:
        break;
    }
    return free;
}

// Measures a node for a proposal and, given an origin, places it there: frames, scroll geometry,
// geometry readers' content, the fitting view's choice.
class Layout {
public:
    // The environment and the state lookup are kept because the content of geometry readers is
    // resolved in the middle of layout, not before it.
    Layout(EnvironmentValues environment, std::function<NodeState&(const std::string&)> state)
        : m_environment(environment)
        , m_state(std::move(state))
    { }

    // Both modes go through here, and a missing origin means measuring only, which leaves the
    // node's frame as it was. Containers usually call this twice per child, first for the size and
    // then with the position worked out from it, so nested containers are measured repeatedly.
    Size layout(ResolvedView& node, const Proposal& proposal, const std::optional<Point>& origin)
    {
        Size size = measureAndPlace(node, proposal, origin);
        if (origin)
            node.frame = { *origin, size };
        return size;
    }

private:
    Size measureAndPlace(ResolvedView& node, const Proposal& proposal, const std::optional<Point>& origin)
    {
        const std::string& kind = node.kind;
        if (kind == "Text")
            return textSize(node.text, proposal);
        if (kind == "Color")
            return flexible(proposal);
        // Handled before the check for empty children, because a reader gets its children only
        // when it is placed.
        if (kind == "GeometryReader") {
            Size size = flexible(proposal);
            if (origin)
                placeGeometryContent(node, { *origin, size });
            return size;
        }
        // Nodes without children stop here, which is what lets the code below take the front child
        // and compute the child count minus one.
        if (kind == "EmptyView" || kind == "Opaque" || node.children.empty())
            return {};
        if (kind == "HStack")
            return stack(node, Axis::horizontal, proposal, origin);
        if (kind == "VStack" || kind == "TupleView")
            return stack(node, Axis::vertical, proposal, origin);
        if (kind == "ViewThatFits")
            return fitting(node, proposal, origin);
        if (kind == "ScrollView")
            return scrollView(node, proposal, origin);
        if (kind == "overlay")
            return overlay(node, proposal, origin);
        if (kind == "frame")
            return frame(node, proposal, origin);
        // The named origin is visible only while the subtree is being placed, so geometry readers
        // inside can receive it and siblings cannot. A measuring call has no origin to record and
        // falls through to the plain child layout below.
        if (kind == "coordinateSpace" && origin) {
            m_spaces.emplace_back(node.text, *origin);
            Size size = layout(node.children.front(), proposal, origin);
            m_spaces.pop_back();
            return size;
        }
        // Modifiers, conditional content, readers: the size and place of the one child.
        return layout(node.children.front(), proposal, origin);
    }

    // Takes the offer in each dimension separately: an offered width of 200 with no height gives
    // 200 by 10. That is also what such a view gets in a vertical stack, which offers no height.
    static Size flexible(const Proposal& proposal)
    {
        return { proposal.width.value_or(defaultFlexibleLength),
            proposal.height.value_or(defaultFlexibleLength) };
    }

    // Measures the children, sums their lengths along the axis and keeps the largest across it,
    // then places them from those sizes. The node must have at least one child.
    Size stack(ResolvedView& node, Axis axis, const Proposal& proposal, const std::optional<Point>& origin)
    {
        bool horizontal = axis == Axis::horizontal;
        // Each child at its ideal length along the stack, within the offered length across it.
        Proposal childProposal = horizontal ? Proposal { std::nullopt, proposal.height }
                                            : Proposal { proposal.width, std::nullopt };
        double spacing = node.spacing.value_or(defaultSpacing);
        std::vector<Size> sizes;
        double along = 0;
        double across = 0;
        for (auto& child : node.children) {
            Size size = layout(child, childProposal, std::nullopt);
            along += horizontal ? size.width : size.height;
            across = std::max(across, horizontal ? size.height : size.width);
            sizes.push_back(size);
        }
        // There is one gap fewer than children. Lengths 10, 20 and 30 with spacing 8 give 60 + 16
        // = 76, and the children start at 0, 18 and 46.
        along += spacing * static_cast<double>(node.children.size() - 1);
        if (origin) {
            double cursor = 0;
            for (std::size_t i = 0; i < node.children.size(); ++i) {
                Point at = horizontal
                    ? Point { origin->x + cursor,
                          origin->y + offsetFor(node.verticalAlignment, across - sizes[i].height) }
                    : Point { origin->x + offsetFor(node.horizontalAlignment, across - sizes[i].width),
                          origin->y + cursor };
                // The same proposal as in the measuring loop, so that the placed size agrees with
                // the one the cursor advances by.
                layout(node.children[i], childProposal, at);
                cursor += (horizontal ? sizes[i].width : sizes[i].height) + spacing;
            }
        }
        return horizontal ? Size { along, across } : Size { across, along };
    }

    // Picks the first child whose ideal size fits the offer on the fitting axes; an axis without
    // an offer accepts any size. For widths 300, 180 and 90 in an offer of 200 the second is
    // chosen.
    Size fitting(ResolvedView& node, const Proposal& proposal, const std::optional<Point>& origin)
    {
        // Ideal sizes along the fitting axes, the offer across the others.
        Proposal ideal { node.axes.contains(Axis::horizontal) ? std::nullopt : proposal.width,
            node.axes.contains(Axis::vertical) ? std::nullopt : proposal.height };
        // The last candidate is the fallback when none fits, as with an offer of 50 in the example
        // above.
        std::size_t chosen = node.children.size() - 1;
        for (std::size_t i = 0; i < node.children.size(); ++i) {
            Size size = layout(node.children[i], ideal, std::nullopt);
            bool fitsWidth
                = !node.axes.contains(Axis::horizontal) || !proposal.width || size.width <= *proposal.width;
            bool fitsHeight
                = !node.axes.contains(Axis::vertical) || !proposal.height || size.height <= *proposal.height;
            if (fitsWidth && fitsHeight) {
                chosen = i;
                break;
            }
        }
        // Measuring must leave all candidates in place, since a later call may come with another
        // proposal and has to choose again.
        if (!origin)
            return layout(node.children[chosen], proposal, std::nullopt);
        // Only the candidate shown stays.
        ResolvedView shown = std::move(node.children[chosen]);
        // The chosen child was moved out first because clearing destroys the elements of the
        // vector.
        node.children.clear();
        node.children.push_back(std::move(shown));
        return layout(node.children.front(), proposal, origin);
    }

    // Offers the content no limit along the scrolling axes, so it takes its ideal length there.
    // The scroll view itself takes the offered size and falls back to the content's size in a
    // dimension without an offer.
    Size scrollView(ResolvedView& node, const Proposal& proposal, const std::optional<Point>& origin)
    {
        Proposal contentProposal { node.axes.contains(Axis::horizontal) ? std::nullopt : proposal.width,
            node.axes.contains(Axis::vertical) ? std::nullopt : proposal.height };
        ResolvedView& content = node.children.front();
        Size contentSize = layout(content, contentProposal, std::nullopt);
        Size size { proposal.width.value_or(contentSize.width),
            proposal.height.value_or(contentSize.height) };
        if (origin) {
            Point offset = m_state(node.identity).contentOffset;
            // Scrolling moves the content against the offset: with the origin at y 100 and an
            // offset of 30, the content is placed at y 70.
            layout(content, contentProposal, Point { origin->x - offset.x, origin->y - offset.y });
            node.scrollGeometry = ScrollGeometry { offset, contentSize, size };
        }
        return size;
    }

    // The first child alone decides the size; the second is offered that size and aligned within
    // it. It is therefore skipped while measuring, as it cannot change the result.
    Size overlay(ResolvedView& node, const Proposal& proposal, const std::optional<Point>& origin)
    {
        Size size = layout(node.children[0], proposal, origin);
        if (origin) {
            Proposal inside { size.width, size.height };
            Size overlaySize = layout(node.children[1], inside, std::nullopt);
            Point at { origin->x + offsetFor(node.alignment.horizontal, size.width - overlaySize.width),
                origin->y + offsetFor(node.alignment.vertical, size.height - overlaySize.height) };
            layout(node.children[1], inside, at);
        }
        return size;
    }

    // A fixed dimension replaces the offer and also the resulting size, whatever the child
    // answers; a free one passes the offer down and takes the child's length. The child is
    // centred: 60 wide in a frame of 100 starts 20 in. In a free dimension the difference is zero.
    Size frame(ResolvedView& node, const Proposal& proposal, const std::optional<Point>& origin)
    {
        Proposal inside { node.width ? node.width : proposal.width,
            node.height ? node.height : proposal.height };
        Size child = layout(node.children.front(), inside, std::nullopt);
        Size size { node.width.value_or(child.width), node.height.value_or(child.height) };
        if (origin) {
            layout(node.children.front(), inside,
                Point { origin->x + (size.width - child.width) / 2,
                    origin->y + (size.height - child.height) / 2 });
        }
        return size;
    }

    // Builds the content only now, because its closure needs the final frame and the enclosing
    // named spaces. The fresh subtree is laid out at once, which also serves readers nested in it.
    void placeGeometryContent(ResolvedView& node, const Rect& frame)
    {
        // Drops the content of an earlier placement, so that placing the node again does not add a
        // second child.
        node.children.clear();
        if (!node.geometryContent)
            return;
        // The content's identity is derived from the reader's, so state inside it is found again
        // on the next pass while the reader keeps its identity.
        ResolveContext context(node.identity + "/0.", m_environment, m_state);
        ResolvedView content = node.geometryContent(GeometryProxy(frame, m_spaces)).resolve(context);
        layout(content, Proposal { frame.size.width, frame.size.height }, frame.origin);
        node.children.push_back(std::move(content));
    }

    EnvironmentValues m_environment;
    std::function<NodeState&(const std::string&)> m_state;
    // A stack of the named coordinate spaces around the node being placed, innermost last.
    std::vector<std::pair<std::string, Point>> m_spaces;
};

// Lists the nodes parent first, then children in order. The pointers hold only while the tree is
// neither moved nor restructured.
void collect(ResolvedView& node, std::vector<ResolvedView*>& nodes)
{
    nodes.push_back(&node);
    for (auto& child : node.children)
        collect(child, nodes);
}

// Labels, hints and values replace one another, while trait changes accumulate: a trait added by
// an inner modifier and removed by an outer one ends up absent.
void applyOps(AccessibilityElement& element, const std::vector<const ResolvedView*>& ops)
{
    // Collected from the outside in; applied from the inside out, so that an outer one wins.
    for (auto it = ops.rbegin(); it != ops.rend(); ++it) {
        const ResolvedView& op = **it;
        if (op.kind == "accessibilityLabel")
            element.label = op.text;
        else if (op.kind == "accessibilityHint")
            element.hint = op.text;
        else if (op.kind == "accessibilityValue")
            element.value = op.text;
        else if (op.kind == "accessibilityAddTraits")
            element.traits = element.traits.unionWith(op.traits);
        else if (op.kind == "accessibilityRemoveTraits")
            element.traits = element.traits.subtracting(op.traits);
    }
}

// Walks the tree with the modifiers met so far. The list is passed by value, so what one branch
// adds does not reach its siblings.
void elements(
    const ResolvedView& node, std::vector<const ResolvedView*> ops, std::vector<AccessibilityElement>& out)
{
    const std::string& kind = node.kind;
    if (kind == "accessibilityHidden" && node.hidden)
        return;
    if (kind == "accessibilityLabel" || kind == "accessibilityHint" || kind == "accessibilityValue"
        || kind == "accessibilityAddTraits" || kind == "accessibilityRemoveTraits") {
        ops.push_back(&node);
        elements(node.children.front(), std::move(ops), out);
        return;
    }
    // The whole subtree becomes one element. Unless the behaviour is to combine, nothing is read
    // from the children and the element has only what the modifiers around it set.
    if (kind == "accessibilityElement" && node.childBehavior != AccessibilityChildBehavior::contain) {
        AccessibilityElement element;
        element.identity = node.identity;
        if (node.childBehavior == AccessibilityChildBehavior::combine) {
            std::vector<AccessibilityElement> inside;
            // Starts with no modifiers, since the outer ones belong to the merged element and are
            // applied to it afterwards. Inner labels "A" and "B" become "A, B" and traits are
            // united; inner values and hints are not carried over.
            elements(node.children.front(), {}, inside);
            for (const auto& child : inside) {
                if (child.label)
                    element.label = element.label ? *element.label + ", " + *child.label : *child.label;
                element.traits = element.traits.unionWith(child.traits);
            }
        }
        applyOps(element, ops);
        out.push_back(std::move(element));
        return;
    }
    if (kind == "Text") {
        AccessibilityElement element { node.text, std::nullopt, std::nullopt,
            AccessibilityTraits::isStaticText(), node.identity };
        applyOps(element, ops);
        out.push_back(std::move(element));
        return;
    }
    // A container: what is set on it goes to each element inside.
    for (const auto& child : node.children)
        elements(child, ops, out);
}

} // namespace

// The tree is complete when the constructor returns. No identity was present before, so every
// appearance action in the first tree runs during construction.
ViewGraph::ViewGraph(AnyView root, CoreGraphics::Size size, EnvironmentValues environment)
    : m_root(std::move(root))
    , m_size(size)
    , m_environment(environment)
{
    update();
}

void ViewGraph::update()
{
    // An action that asks for an update gets it after the running pass, not inside it (the pass walks
    // the tree the new one would replace); a few rounds at most, as the toolkit refuses endless ones.
    if (m_updating) {
        // Several requests during one pass collapse into a single further round.
        m_updateAgain = true;
        return;
    }
    m_updating = true;
    // Clears the flag even when a pass throws; otherwise each later update would return early.
    struct Guard {
        bool& flag;
        ~Guard() { flag = false; }
    } guard { m_updating };
    for (int round = 0; round < s_maximumRounds; ++round) {
        // Reset before the pass, so that only requests made during this round lead to another.
        m_updateAgain = false;
        pass();
        if (!m_updateAgain)
            break;
    }
}

// The order matters: the tree is stored and stale state removed before any action runs, so actions
// see the new tree through the public methods.
void ViewGraph::pass()
{
    auto state = [this](const std::string& identity) -> NodeState& { return this->state(identity); };
    ResolvedView tree = m_root.resolve(ResolveContext("", m_environment, state));
    Layout(m_environment, state).layout(tree, Proposal { m_size.width, m_size.height }, Point::zero());
    m_tree = std::move(tree);

    // These pointers stay valid through the loops below because an update requested by an action
    // is deferred, so the stored tree is not replaced meanwhile.
    std::vector<ResolvedView*> nodes;
    collect(m_tree, nodes);
    std::set<std::string> present;
    for (const auto* node : nodes)
        present.insert(node->identity);
    // Erasing returns the next iterator, which keeps the walk valid while entries are removed.
    for (auto it = m_states.begin(); it != m_states.end();)
        it = present.count(it->first) ? std::next(it) : m_states.erase(it);

    // Replaced before the actions run; the previous set decides which identities are new. A view
    // that leaves and later returns counts as new again.
    std::set<std::string> before = std::exchange(m_present, present);
    for (const auto* node : nodes) {
        if (node->appearAction && !before.count(node->identity))
            node->appearAction();
    }
    for (auto* node : nodes) {
        if (!node->observer)
            continue;
        // The modifier's node has no geometry of its own, so it is copied from the scroll view
        // found from it before the observer looks; without one it is empty.
        if (node->kind == "onScrollGeometryChange") {
            const ResolvedView* scrollView = node->find("ScrollView");
            node->scrollGeometry = scrollView ? scrollView->scrollGeometry : std::nullopt;
        }
        // Creates the state on first use. The reference survives insertions made by the observer's
        // action, as a map does not move its entries.
        node->observer->observe(*node, m_states[node->identity]);
    }
}

std::vector<AccessibilityElement> ViewGraph::accessibilityElements() const
{
    std::vector<AccessibilityElement> out;
    elements(m_tree, {}, out);
    return out;
}

// When called from an action, the offset is stored at once, but the layout follows it only in the
// next round.
void ViewGraph::scroll(const std::string& identity, CoreGraphics::Point contentOffset)
{
    bool found = false;
    for (const auto* node : m_tree.findAll("ScrollView"))
        found = found || node->identity == identity;
    // Returning here also keeps the lookup below from creating a state entry for an unknown
    // identity.
    if (!found)
        return;
    m_states[identity].contentOffset = contentOffset;
    update();
}

CoreGraphics::Point ViewGraph::contentOffset(const std::string& identity) const
{
    // Looks up without inserting, which a const method requires.
    auto it = m_states.find(identity);
    return it == m_states.end() ? CoreGraphics::Point::zero() : it->second.contentOffset;
}

void ViewGraph::setSize(CoreGraphics::Size size)
{
    m_size = size;
    update();
}

void ViewGraph::setEnvironment(EnvironmentValues environment)
{
    m_environment = environment;
    update();
}

} // namespace SwiftUI
