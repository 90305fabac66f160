/*
 * Builds and switches layout constraints that place an item against a target area, a sibling view
 * or its parent, or give it a fixed size. Control narrows in steps: a superview form looks up the
 * parent, an area form turns a view and area type into a LayoutArea, and the generic form reads
 * the anchors, calls a builder and passes the result to setActive. Group pins gather their
 * constraints in a list first, so that they switch together. An item must already have its parent
 * when a superview form is called, and UIKit needs both items under a common ancestor before a
 * constraint between them becomes active.
 */
#pragma once

#include "QVFrameworkCoreUI/Layout/AnchorLayout.h"

namespace QVFrameworkCoreUI {

// Pins: each makes one constraint (or a group) between the item's anchors and a target's, switches
// it on or off as `active` says (a group with one batch activation or deactivation) and returns it.
// The target is any UILayoutAreaType, or, in the forms with a LayoutAreaType, a view's area
// (layoutArea(view, type)). A positive padding moves an edge inwards; in the single-relation forms
// the relation bounds the inset of every edge (bottom and trailing take the flipped relation), while
// the core pinEdges applies each of its relations as given. Leading takes the insets' left and
// trailing their right. No pin changes translatesAutoresizingMaskIntoConstraints. Main thread only.

// Single edges.
template<UILayoutAreaType Self, UILayoutAreaType Target>
Constraint pinTop(const Self& self, const Target& to, Float padding = 0,
    LayoutRelation relation = LayoutRelation::equal, bool active = true)
{
    // Y grows downwards, so padding 8 against a target top of 100 puts this top at 108. With
    // greaterThanOrEqual the top is at 108 or lower on screen, an inset of at least 8.
    return setActive(constraint(*self.topAnchor(), *to.topAnchor(), padding, relation), active);
}
template<UILayoutAreaType Self, UILayoutAreaType Target>
Constraint pinLeading(const Self& self, const Target& to, Float padding = 0,
    LayoutRelation relation = LayoutRelation::equal, bool active = true)
{
    // Leading follows the layout direction: the left edge in left-to-right layouts, the right edge
    // in right-to-left ones.
    return setActive(constraint(*self.leadingAnchor(), *to.leadingAnchor(), padding, relation), active);
}
template<UILayoutAreaType Self, UILayoutAreaType Target>
Constraint pinBottom(const Self& self, const Target& to, Float padding = 0,
    LayoutRelation relation = LayoutRelation::equal, bool active = true)
{
    // Moving a bottom edge inwards means a smaller y, so both the sign and the relation turn
    // round. Padding 8 with greaterThanOrEqual against a target bottom of 500 builds bottom <=
    // 492, which is again an inset of at least 8. Negating without flipping would turn the minimum
    // inset into a maximum.
    return setActive(
        constraint(*self.bottomAnchor(), *to.bottomAnchor(), -padding, flipped(relation)), active);
}
template<UILayoutAreaType Self, UILayoutAreaType Target>
Constraint pinTrailing(const Self& self, const Target& to, Float padding = 0,
    LayoutRelation relation = LayoutRelation::equal, bool active = true)
{
    // Same reversal as pinBottom: padding 8 with lessThanOrEqual builds trailing >= target
    // trailing - 8, an inset of at most 8.
    return setActive(
        constraint(*self.trailingAnchor(), *to.trailingAnchor(), -padding, flipped(relation)), active);
}

// In the area forms padding has no default, since the area type follows it. The type of the fourth
// argument separates the overloads: a LayoutAreaType leads here, a LayoutRelation to the generic
// form.
template<UILayoutAreaType Self>
Constraint pinTop(const Self& self, const UIKit::View& to, Float padding, LayoutAreaType area,
    LayoutRelation relation = LayoutRelation::equal, bool active = true)
{
    // The LayoutArea is a temporary that lives until the whole expression ends, by which time the
    // constraint has been built from its anchors. Being a LayoutArea and not a view, it selects
    // the generic form.
    return pinTop(self, layoutArea(to, area), padding, relation, active);
}
template<UILayoutAreaType Self>
Constraint pinLeading(const Self& self, const UIKit::View& to, Float padding, LayoutAreaType area,
    LayoutRelation relation = LayoutRelation::equal, bool active = true)
{
    return pinLeading(self, layoutArea(to, area), padding, relation, active);
}
template<UILayoutAreaType Self>
Constraint pinBottom(const Self& self, const UIKit::View& to, Float padding, LayoutAreaType area,
    LayoutRelation relation = LayoutRelation::equal, bool active = true)
{
    // Padding and relation go on unchanged because the generic form negates and flips them; doing
    // it here as well would cancel that out.
    return pinBottom(self, layoutArea(to, area), padding, relation, active);
}
template<UILayoutAreaType Self>
Constraint pinTrailing(const Self& self, const UIKit::View& to, Float padding, LayoutAreaType area,
    LayoutRelation relation = LayoutRelation::equal, bool active = true)
{
    return pinTrailing(self, layoutArea(to, area), padding, relation, active);
}

// Centres (always equal).
template<UILayoutAreaType Self, UILayoutAreaType Target>
ConstraintList pinCenter(
    const Self& self, const Target& in, CoreGraphics::Point offset = {}, bool active = true)
{
    // The list holds the horizontal centre first and the vertical one second, so callers can rely
    // on those positions. A positive offset.y moves the item down.
    ConstraintList constraints { constraint(*self.centerXAnchor(), *in.centerXAnchor(), offset.x,
                                     LayoutRelation::equal),
        constraint(*self.centerYAnchor(), *in.centerYAnchor(), offset.y, LayoutRelation::equal) };
    return setActive(constraints, active);
}
template<UILayoutAreaType Self>
ConstraintList pinCenter(const Self& self, const UIKit::View& in, CoreGraphics::Point offset,
    LayoutAreaType area, bool active = true)
{
    return pinCenter(self, layoutArea(in, area), offset, active);
}
// Fixes the x position and leaves the vertical one open. With offset 10 and a target centre at
// 160, the item's centre lies at 170.
template<UILayoutAreaType Self, UILayoutAreaType Target>
Constraint pinCenterHorizontal(const Self& self, const Target& in, Float offset = 0, bool active = true)
{
    return setActive(
        constraint(*self.centerXAnchor(), *in.centerXAnchor(), offset, LayoutRelation::equal), active);
}
// The vertical counterpart: it sets the y position alone, and a negative offset lifts the item
// above the target's centre.
template<UILayoutAreaType Self, UILayoutAreaType Target>
Constraint pinCenterVertical(const Self& self, const Target& in, Float offset = 0, bool active = true)
{
    return setActive(
        constraint(*self.centerYAnchor(), *in.centerYAnchor(), offset, LayoutRelation::equal), active);
}
template<UILayoutAreaType Self>
Constraint pinCenterHorizontal(
    const Self& self, const UIKit::View& in, Float offset, LayoutAreaType area, bool active = true)
{
    return pinCenterHorizontal(self, layoutArea(in, area), offset, active);
}
template<UILayoutAreaType Self>
Constraint pinCenterVertical(
    const Self& self, const UIKit::View& in, Float offset, LayoutAreaType area, bool active = true)
{
    return pinCenterVertical(self, layoutArea(in, area), offset, active);
}

// Sizes.
template<UILayoutAreaType Self, UILayoutAreaType Target>
Constraint pinWidth(const Self& self, const Target& with, Float multiplier = 1, Float extraWidth = 0,
    LayoutRelation relation = LayoutRelation::equal, bool active = true)
{
    // The target's width is multiplied first and the extra added afterwards: a target 320 wide
    // with multiplier 0.5 and extraWidth -16 gives 144. The relation is not flipped, because a
    // size has no inward direction.
    return setActive(
        constraint(*self.widthAnchor(), *with.widthAnchor(), multiplier, extraWidth, relation), active);
}
template<UILayoutAreaType Self, UILayoutAreaType Target>
Constraint pinHeight(const Self& self, const Target& with, Float multiplier = 1, Float extraHeight = 0,
    LayoutRelation relation = LayoutRelation::equal, bool active = true)
{
    return setActive(
        constraint(*self.heightAnchor(), *with.heightAnchor(), multiplier, extraHeight, relation), active);
}
// Multiplier and extra width must both be written out to reach the area argument; 1 and 0 stand
// for the plain width of the area.
template<UILayoutAreaType Self>
Constraint pinWidth(const Self& self, const UIKit::View& with, Float multiplier, Float extraWidth,
    LayoutAreaType area, LayoutRelation relation = LayoutRelation::equal, bool active = true)
{
    return pinWidth(self, layoutArea(with, area), multiplier, extraWidth, relation, active);
}
template<UILayoutAreaType Self>
Constraint pinHeight(const Self& self, const UIKit::View& with, Float multiplier, Float extraHeight,
    LayoutAreaType area, LayoutRelation relation = LayoutRelation::equal, bool active = true)
{
    return pinHeight(self, layoutArea(with, area), multiplier, extraHeight, relation, active);
}
// A number as second argument picks this form, since a Float offers no anchors and so fails the
// UILayoutAreaType constraint of the ratio form. No target is involved, so the item needs no
// parent or sibling.
template<UILayoutAreaType Self>
Constraint pinWidth(
    const Self& self, Float constant, LayoutRelation relation = LayoutRelation::equal, bool active = true)
{
    return setActive(constraintToConstant(*self.widthAnchor(), constant, relation), active);
}
template<UILayoutAreaType Self>
Constraint pinHeight(
    const Self& self, Float constant, LayoutRelation relation = LayoutRelation::equal, bool active = true)
{
    return setActive(constraintToConstant(*self.heightAnchor(), constant, relation), active);
}
// Width first, then height.
template<UILayoutAreaType Self>
ConstraintList pinSize(const Self& self, CoreGraphics::Size size,
    LayoutRelation relation = LayoutRelation::equal, bool active = true)
{
    // The same relation bounds both dimensions: lessThanOrEqual with 100 by 50 caps the width at
    // 100 and the height at 50, independently of each other.
    ConstraintList constraints { constraintToConstant(*self.widthAnchor(), size.width, relation),
        constraintToConstant(*self.heightAnchor(), size.height, relation) };
    return setActive(constraints, active);
}
// Makes two constraints to the same number, not a ratio between the sides. With an inequality the
// item may therefore end up not square: at most 44 each way allows 44 by 20.
template<UILayoutAreaType Self>
ConstraintList pinSingleSize(
    const Self& self, Float singleSize, LayoutRelation relation = LayoutRelation::equal, bool active = true)
{
    return pinSize(self, CoreGraphics::Size { singleSize, singleSize }, relation, active);
}

// Several edges. The core: top, leading, bottom, trailing, each unless excluded, each with its own
// relation unchanged; always switched as a group, an empty one too.
template<UILayoutAreaType Self, UILayoutAreaType Target>
ConstraintList pinEdges(const Self& self, const Target& to, const UIKit::EdgeInsets& padding,
    Edge excludeEdges, const RelationsAround& relations, bool active = true)
{
    // Excluded edges leave no gap in the list, so positions shift: without leading, index 1 is the
    // bottom constraint. Callers that pick constraints by index must allow for their own
    // exclusions.
    ConstraintList constraints;
    if (!excludeEdges.contains(Edge::top))
        constraints.push_back(constraint(*self.topAnchor(), *to.topAnchor(), padding.top, relations.top()));
    if (!excludeEdges.contains(Edge::leading))
        constraints.push_back(
            constraint(*self.leadingAnchor(), *to.leadingAnchor(), padding.left, relations.leading()));
    // The padding is negated here but the relation is not flipped. With bottom padding 8,
    // greaterThanOrEqual means bottom >= target bottom - 8, an inset of at most 8; a minimum inset
    // needs lessThanOrEqual in this slot.
    if (!excludeEdges.contains(Edge::bottom))
        constraints.push_back(
            constraint(*self.bottomAnchor(), *to.bottomAnchor(), -padding.bottom, relations.bottom()));
    if (!excludeEdges.contains(Edge::trailing))
        constraints.push_back(
            constraint(*self.trailingAnchor(), *to.trailingAnchor(), -padding.right, relations.trailing()));
    // setActive returns a reference to the local list; returning by value copies it before the
    // local goes away.
    return setActive(constraints, active);
}
// One relation for every inset: (top: r, leading: r, trailing: flipped, bottom: flipped).
template<UILayoutAreaType Self, UILayoutAreaType Target>
ConstraintList pinEdges(const Self& self, const Target& to, const UIKit::EdgeInsets& padding = {},
    Edge excludeEdges = Edge::none, LayoutRelation relation = LayoutRelation::equal, bool active = true)
{
    // The constructor takes top, leading, trailing, bottom, which is not the order in which the
    // core adds the edges. For greaterThanOrEqual this gives greater, greater, less, less, so
    // every padding becomes a minimum inset.
    RelationsAround relations(relation, relation, flipped(relation), flipped(relation));
    return pinEdges(self, to, padding, excludeEdges, relations, active);
}
// A plain LayoutRelation does not land here: RelationsAround's one-value constructor is explicit,
// so that call goes to the next overload, which flips the far edges. Passing
// RelationsAround(relation) by hand skips the flip.
template<UILayoutAreaType Self>
ConstraintList pinEdges(const Self& self, const UIKit::View& to, const UIKit::EdgeInsets& padding,
    LayoutAreaType area, Edge excludeEdges, const RelationsAround& relations, bool active = true)
{
    return pinEdges(self, layoutArea(to, area), padding, excludeEdges, relations, active);
}
template<UILayoutAreaType Self>
ConstraintList pinEdges(const Self& self, const UIKit::View& to, const UIKit::EdgeInsets& padding,
    LayoutAreaType area, Edge excludeEdges = Edge::none, LayoutRelation relation = LayoutRelation::equal,
    bool active = true)
{
    // Hands on the single relation, so the generic form does the flipping, and does it once.
    return pinEdges(self, layoutArea(to, area), padding, excludeEdges, relation, active);
}
// Top and bottom.
template<UILayoutAreaType Self>
ConstraintList pinEdgesVertical(const Self& self, const UIKit::View& to, Float padding = 0,
    LayoutAreaType area = LayoutAreaType::default_, LayoutRelation relation = LayoutRelation::equal,
    bool active = true)
{
    // The insets run top, left, bottom, right. The zeros for left and right go unused because
    // Edge::horizontal excludes leading and trailing, so the result holds top and then bottom.
    return pinEdges(
        self, to, UIKit::EdgeInsets { padding, 0, padding, 0 }, area, Edge::horizontal, relation, active);
}
// Leading and trailing.
template<UILayoutAreaType Self>
ConstraintList pinEdgesHorizontal(const Self& self, const UIKit::View& to, Float padding = 0,
    LayoutAreaType area = LayoutAreaType::default_, LayoutRelation relation = LayoutRelation::equal,
    bool active = true)
{
    // The mirror case: Edge::vertical excludes top and bottom, and the same padding serves the
    // left and right insets. The result holds leading and then trailing.
    return pinEdges(
        self, to, UIKit::EdgeInsets { 0, padding, 0, padding }, area, Edge::vertical, relation, active);
}
// Top and leading.
template<UILayoutAreaType Self>
ConstraintList pinLeadingTop(const Self& self, const UIKit::View& to, const UIKit::EdgeInsets& padding = {},
    LayoutAreaType area = LayoutAreaType::default_, LayoutRelation relation = LayoutRelation::equal,
    bool active = true)
{
    // Only padding.top and padding.left have an effect, as the other two edges are excluded. The
    // item's size stays open and must come from elsewhere, such as pinSize or its content.
    return pinEdges(self, to, padding, area, Edge { Edge::bottom, Edge::trailing }, relation, active);
}
// Top and trailing.
template<UILayoutAreaType Self>
ConstraintList pinTrailingTop(const Self& self, const UIKit::View& to, const UIKit::EdgeInsets& padding = {},
    LayoutAreaType area = LayoutAreaType::default_, LayoutRelation relation = LayoutRelation::equal,
    bool active = true)
{
    // Only padding.top and padding.right have an effect. The trailing relation is flipped on the
    // way, the top one is not.
    return pinEdges(self, to, padding, area, Edge { Edge::leading, Edge::bottom }, relation, active);
}

// Beside another view's area; the relation as given.
template<UILayoutAreaType Self>
Constraint pinAbove(const Self& self, const UIKit::View& other, Float padding = 0,
    LayoutAreaType area = LayoutAreaType::default_, LayoutRelation relation = LayoutRelation::equal,
    bool active = true)
{
    // Padding 8 over a view whose top is at 200 puts this bottom at 192. As the relation is not
    // flipped, lessThanOrEqual keeps a gap of at least 8 and greaterThanOrEqual one of at most 8.
    // topAnchor() refers into the temporary LayoutArea, so it has to be used within this
    // expression and not kept in a local reference.
    return setActive(
        constraint(*self.bottomAnchor(), *layoutArea(other, area).topAnchor(), -padding, relation), active);
}
template<UILayoutAreaType Self>
Constraint pinBelow(const Self& self, const UIKit::View& other, Float padding = 0,
    LayoutAreaType area = LayoutAreaType::default_, LayoutRelation relation = LayoutRelation::equal,
    bool active = true)
{
    // Here the padding is added, so greaterThanOrEqual is the relation for a minimum gap, the
    // reverse of pinAbove. Only the vertical position is set; horizontal placement needs its own
    // pins.
    return setActive(
        constraint(*self.topAnchor(), *layoutArea(other, area).bottomAnchor(), padding, relation), active);
}
template<UILayoutAreaType Self>
Constraint pinNextTo(const Self& self, const UIKit::View& other, Float padding = 0,
    LayoutAreaType area = LayoutAreaType::default_, LayoutRelation relation = LayoutRelation::equal,
    bool active = true)
{
    // Starts this item after the other's trailing edge: with that edge at 120 and padding 8,
    // leading lies at 128 in a left-to-right layout. greaterThanOrEqual makes the padding a
    // minimum gap.
    return setActive(
        constraint(*self.leadingAnchor(), *layoutArea(other, area).trailingAnchor(), padding, relation),
        active);
}
template<UILayoutAreaType Self>
Constraint pinBefore(const Self& self, const UIKit::View& other, Float padding = 0,
    LayoutAreaType area = LayoutAreaType::default_, LayoutRelation relation = LayoutRelation::equal,
    bool active = true)
{
    // Ends this item ahead of the other's leading edge. The constant is negated and the relation
    // kept, so lessThanOrEqual gives the minimum gap, as in pinAbove.
    return setActive(
        constraint(*self.trailingAnchor(), *layoutArea(other, area).leadingAnchor(), -padding, relation),
        active);
}

// Against the item's parent (a view's superview, a guide's owning view): the pins above with the
// parent's area as target. Without a parent nothing is made: null, or an empty list.
template<UILayoutAreaSuperViewProvider Self>
Constraint pinTopToSuperview(const Self& self, Float padding = 0,
    LayoutAreaType area = LayoutAreaType::default_, LayoutRelation relation = LayoutRelation::equal,
    bool active = true)
{
    // The overloads of superview in AnchorLayout.h choose between a view's superview and a guide's
    // owning view. The shared pointer keeps the parent alive while the pin is made. The parent is
    // read once, so an item moved to another parent later needs new pins.
    auto parent = superview(self);
    // Callers must test the result before handing it to setPriority or setIdentifier, which
    // dereference it.
    return parent ? pinTop(self, *parent, padding, area, relation, active) : nullptr;
}
template<UILayoutAreaSuperViewProvider Self>
Constraint pinLeadingToSuperview(const Self& self, Float padding = 0,
    LayoutAreaType area = LayoutAreaType::default_, LayoutRelation relation = LayoutRelation::equal,
    bool active = true)
{
    auto parent = superview(self);
    return parent ? pinLeading(self, *parent, padding, area, relation, active) : nullptr;
}
template<UILayoutAreaSuperViewProvider Self>
Constraint pinTrailingToSuperview(const Self& self, Float padding = 0,
    LayoutAreaType area = LayoutAreaType::default_, LayoutRelation relation = LayoutRelation::equal,
    bool active = true)
{
    auto parent = superview(self);
    // Padding stays positive and the relation unflipped here, since pinTrailing reverses both.
    return parent ? pinTrailing(self, *parent, padding, area, relation, active) : nullptr;
}
template<UILayoutAreaSuperViewProvider Self>
Constraint pinBottomToSuperview(const Self& self, Float padding = 0,
    LayoutAreaType area = LayoutAreaType::default_, LayoutRelation relation = LayoutRelation::equal,
    bool active = true)
{
    auto parent = superview(self);
    return parent ? pinBottom(self, *parent, padding, area, relation, active) : nullptr;
}
template<UILayoutAreaSuperViewProvider Self>
ConstraintList pinCenterToSuperview(const Self& self, CoreGraphics::Point offset = {},
    LayoutAreaType area = LayoutAreaType::default_, bool active = true)
{
    auto parent = superview(self);
    // An empty list, unlike a null constraint, can go straight into the list helpers: their loops
    // simply do nothing with it.
    return parent ? pinCenter(self, *parent, offset, area, active) : ConstraintList {};
}
template<UILayoutAreaSuperViewProvider Self>
Constraint pinCenterHorizontalToSuperview(
    const Self& self, Float offset = 0, LayoutAreaType area = LayoutAreaType::default_, bool active = true)
{
    auto parent = superview(self);
    return parent ? pinCenterHorizontal(self, *parent, offset, area, active) : nullptr;
}
template<UILayoutAreaSuperViewProvider Self>
Constraint pinCenterVerticalToSuperview(
    const Self& self, Float offset = 0, LayoutAreaType area = LayoutAreaType::default_, bool active = true)
{
    auto parent = superview(self);
    // The offset counts from the centre of the chosen area, which may differ from the parent's own
    // centre, for instance when its safe area is inset on one side only.
    return parent ? pinCenterVertical(self, *parent, offset, area, active) : nullptr;
}
// Spelled with a capital V, as the system spells them.
template<UILayoutAreaSuperViewProvider Self>
Constraint pinWidthToSuperView(const Self& self, Float multiplier = 1, Float extraWidth = 0,
    LayoutAreaType area = LayoutAreaType::default_, LayoutRelation relation = LayoutRelation::equal,
    bool active = true)
{
    auto parent = superview(self);
    // The size is tied to the chosen area: with layoutMargins, multiplier 1 matches the parent's
    // width less its horizontal margins.
    return parent ? pinWidth(self, *parent, multiplier, extraWidth, area, relation, active) : nullptr;
}
template<UILayoutAreaSuperViewProvider Self>
Constraint pinHeightToSuperView(const Self& self, Float multiplier = 1, Float extraHeight = 0,
    LayoutAreaType area = LayoutAreaType::default_, LayoutRelation relation = LayoutRelation::equal,
    bool active = true)
{
    auto parent = superview(self);
    return parent ? pinHeight(self, *parent, multiplier, extraHeight, area, relation, active) : nullptr;
}
// Passes the relations on as given, so the caller has to flip bottom and trailing for minimum or
// maximum insets, as the overload below does.
template<UILayoutAreaSuperViewProvider Self>
ConstraintList pinEdgesToSuperview(const Self& self, const UIKit::EdgeInsets& padding, LayoutAreaType area,
    Edge excludeEdges, const RelationsAround& relations, bool active = true)
{
    auto parent = superview(self);
    return parent ? pinEdges(self, *parent, padding, area, excludeEdges, relations, active)
                  : ConstraintList {};
}
template<UILayoutAreaSuperViewProvider Self>
ConstraintList pinEdgesToSuperview(const Self& self, const UIKit::EdgeInsets& padding = {},
    LayoutAreaType area = LayoutAreaType::default_, Edge excludeEdges = Edge::none,
    LayoutRelation relation = LayoutRelation::equal, bool active = true)
{
    // The flip is done here because the call that follows takes the form with a full
    // RelationsAround, which leaves relations alone. Passing the bare relation on would select
    // this overload again.
    RelationsAround relations(relation, relation, flipped(relation), flipped(relation));
    return pinEdgesToSuperview(self, padding, area, excludeEdges, relations, active);
}
template<UILayoutAreaSuperViewProvider Self>
ConstraintList pinEdgesVerticalToSuperview(const Self& self, Float padding = 0,
    LayoutAreaType area = LayoutAreaType::default_, LayoutRelation relation = LayoutRelation::equal,
    bool active = true)
{
    auto parent = superview(self);
    // Left and right stay open, so horizontal pins or a width can be combined with this one
    // without overlap.
    return parent ? pinEdgesVertical(self, *parent, padding, area, relation, active) : ConstraintList {};
}
template<UILayoutAreaSuperViewProvider Self>
ConstraintList pinEdgesHorizontalToSuperview(const Self& self, Float padding = 0,
    LayoutAreaType area = LayoutAreaType::default_, LayoutRelation relation = LayoutRelation::equal,
    bool active = true)
{
    auto parent = superview(self);
    // One padding serves both sides and the relation bounds both insets: greaterThanOrEqual with
    // 16 keeps at least 16 free at either end.
    return parent ? pinEdgesHorizontal(self, *parent, padding, area, relation, active) : ConstraintList {};
}
template<UILayoutAreaSuperViewProvider Self>
ConstraintList pinLeadingTopToSuperview(const Self& self, const UIKit::EdgeInsets& padding = {},
    LayoutAreaType area = LayoutAreaType::default_, LayoutRelation relation = LayoutRelation::equal,
    bool active = true)
{
    auto parent = superview(self);
    // The padding's bottom and right values are ignored, so one set of insets can be shared with
    // pins for other corners.
    return parent ? pinLeadingTop(self, *parent, padding, area, relation, active) : ConstraintList {};
}
template<UILayoutAreaSuperViewProvider Self>
ConstraintList pinTrailingTopToSuperview(const Self& self, const UIKit::EdgeInsets& padding = {},
    LayoutAreaType area = LayoutAreaType::default_, LayoutRelation relation = LayoutRelation::equal,
    bool active = true)
{
    auto parent = superview(self);
    // Returns top first and trailing second; padding.left and padding.bottom are ignored.
    return parent ? pinTrailingTop(self, *parent, padding, area, relation, active) : ConstraintList {};
}

} // namespace QVFrameworkCoreUI
