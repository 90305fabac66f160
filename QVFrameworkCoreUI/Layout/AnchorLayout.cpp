/*
 * Turns relations, view areas and anchors into UIKit layout constraints, then switches, tags and
 * searches them. The builders share one private selector, which maps a relation to the matching
 * anchor call and hands back an inactive constraint. The switching and tagging helpers change what
 * they are given and return the same reference, so a call can be wrapped around a builder, as the
 * pins do. No state is kept here between calls; it lives in the constraints and views passed in.
 */
#include "QVFrameworkCoreUI/Layout/AnchorLayout.h"

#include "Platform/Dispatch/MainActorCheck.h"

#include <string_view>

namespace QVFrameworkCoreUI {

using UIKit::LayoutConstraint;

namespace {

// Labels given to checkIsolated, one for each group of helpers that checks per element.
constexpr std::string_view relationsAroundFile = "QVFrameworkCoreUI/UIView+ConstraintRelationsAround";
constexpr std::string_view arrayFile = "QVFrameworkCoreUI/Array+NSLayoutConstraint";
constexpr std::string_view collectionFile = "QVFrameworkCoreUI/Collection+AutoLayout";

// Picks the builder by the relation's raw value: -1 less than or equal, 1 greater than or equal;
// any other value (0, or one out of range, the extremes of int included) picks equal. The value is
// compared, never shifted, so no value overflows.
template<class Less, class Equal, class Greater>
Constraint dispatch(LayoutRelation relation, Less less, Equal equal, Greater greater)
{
    // Just the chosen callable runs, so the other two make no constraint. The callables may
    // capture by reference because they run before this function returns.
    int raw = static_cast<int>(relation);
    if (raw == -1)
        return less();
    if (raw == 1)
        return greater();
    return equal();
}

} // namespace

// The check sits in the callback that runs before each entry, so an empty literal makes no check
// and gives equal on all four edges.
RelationsAround relationsAroundWithDictionaryLiteral(
    std::initializer_list<std::pair<RelationsAround::Attribute, LayoutRelation>> elements)
{
    return RelationsAroundLiteral::build(
        elements, [] { Dispatch::MainActor::checkIsolated(relationsAroundFile); });
}

// The result holds strong pointers to the eight anchors, but none to the view or guide they were
// read from.
LayoutArea layoutArea(const UIKit::View& view, LayoutAreaType type)
{
    switch (type) {
    case LayoutAreaType::safeArea:
        return LayoutArea(*view.safeAreaLayoutGuide());
    case LayoutAreaType::layoutMargins:
        return LayoutArea(*view.layoutMarginsGuide());
    case LayoutAreaType::readableContent:
        return LayoutArea(*view.readableContentGuide());
    case LayoutAreaType::default_:
        // default_ leaves the switch for the view's own anchors; a value that matches no case ends
        // up there too.
        break;
    }
    return LayoutArea(view);
}

LayoutArea defaultLayoutArea(const UIKit::View& view)
{
    return layoutArea(view, LayoutAreaType::default_);
}
LayoutArea safeLayoutArea(const UIKit::View& view)
{
    return layoutArea(view, LayoutAreaType::safeArea);
}
LayoutArea layoutMarginLayoutArea(const UIKit::View& view)
{
    return layoutArea(view, LayoutAreaType::layoutMargins);
}
LayoutArea readableContentLayoutArea(const UIKit::View& view)
{
    return layoutArea(view, LayoutAreaType::readableContent);
}

// Gives a reference where layoutArea gives an object that owns its anchors, so the view must
// outlive the use of the result.
const UIKit::LayoutItem& contentGuide(const UIKit::View& view, LayoutAreaType type)
{
    switch (type) {
    case LayoutAreaType::safeArea:
        return *view.safeAreaLayoutGuide();
    case LayoutAreaType::layoutMargins:
        return *view.layoutMarginsGuide();
    case LayoutAreaType::readableContent:
        return *view.readableContentGuide();
    case LayoutAreaType::default_:
        break;
    }
    return view;
}

// Constant 8 with greaterThanOrEqual builds self >= to + 8. Sign and relation are taken as
// written; a caller that insets a bottom or trailing edge negates and flips beforehand, as
// pinBottom does.
Constraint constraint(const UIKit::LayoutXAxisAnchor& self, const UIKit::LayoutXAxisAnchor& to,
    Float constant, LayoutRelation relation)
{
    return dispatch(
        relation, [&] { return self.constraintLessThanOrEqualTo(to, constant); },
        [&] { return self.constraintEqualTo(to, constant); },
        [&] { return self.constraintGreaterThanOrEqualTo(to, constant); });
}

Constraint constraint(const UIKit::LayoutYAxisAnchor& self, const UIKit::LayoutYAxisAnchor& to,
    Float constant, LayoutRelation relation)
{
    return dispatch(
        relation, [&] { return self.constraintLessThanOrEqualTo(to, constant); },
        [&] { return self.constraintEqualTo(to, constant); },
        [&] { return self.constraintGreaterThanOrEqualTo(to, constant); });
}

// The multiplier applies before the constant: with the other dimension at 200, multiplier 0.5 and
// constant 10, equal gives 110.
Constraint constraint(const UIKit::LayoutDimension& self, const UIKit::LayoutDimension& to, Float multiplier,
    Float constant, LayoutRelation relation)
{
    return dispatch(
        relation, [&] { return self.constraintLessThanOrEqualToMultiplier(to, multiplier, constant); },
        [&] { return self.constraintEqualToMultiplier(to, multiplier, constant); },
        [&] { return self.constraintGreaterThanOrEqualToMultiplier(to, multiplier, constant); });
}

Constraint constraintToConstant(const UIKit::LayoutDimension& self, Float constant, LayoutRelation relation)
{
    return dispatch(
        relation, [&] { return self.constraintLessThanOrEqualToConstant(constant); },
        [&] { return self.constraintEqualToConstant(constant); },
        [&] { return self.constraintGreaterThanOrEqualToConstant(constant); });
}

// The pointer is dereferenced at once, so it must not be null; the pins to a superview give null
// when there is no parent. The result is the reference passed in, so with a temporary argument it
// must be copied within the same expression, as the pins do by returning by value.
const Constraint& activate(const Constraint& constraint)
{
    constraint->setActive(true);
    return constraint;
}
const Constraint& deactivate(const Constraint& constraint)
{
    constraint->setActive(false);
    return constraint;
}
const Constraint& setActive(const Constraint& constraint, bool active)
{
    constraint->setActive(active);
    return constraint;
}
const Constraint& setIdentifier(const Constraint& constraint, std::string identifier)
{
    constraint->setIdentifier(std::move(identifier));
    return constraint;
}
const Constraint& setPriority(const Constraint& constraint, UIKit::LayoutPriority priority)
{
    constraint->setPriority(priority);
    return constraint;
}
// The explicit LayoutPriority picks the overload above; passing the bare float on would call this
// one again.
const Constraint& setPriority(const Constraint& constraint, float priority)
{
    return setPriority(constraint, UIKit::LayoutPriority(priority));
}

// Hands the whole list over in one call instead of switching the constraints one by one.
const ConstraintList& activateConstraints(const ConstraintList& constraints)
{
    LayoutConstraint::activate(constraints);
    return constraints;
}
const ConstraintList& deactivateConstraints(const ConstraintList& constraints)
{
    LayoutConstraint::deactivate(constraints);
    return constraints;
}
const ConstraintList& setActive(const ConstraintList& constraints, bool active)
{
    return active ? activateConstraints(constraints) : deactivateConstraints(constraints);
}

// The check is inside the loop, so an empty list passes without one.
const ConstraintList& setAutoLayoutIdentifiers(
    const ConstraintList& constraints, const std::string& identifier)
{
    for (const auto& constraint : constraints) {
        Dispatch::MainActor::checkIsolated(arrayFile);
        constraint->setIdentifier(identifier);
    }
    return constraints;
}
const ConstraintList& setAutoLayoutPriority(const ConstraintList& constraints, UIKit::LayoutPriority priority)
{
    for (const auto& constraint : constraints) {
        Dispatch::MainActor::checkIsolated(arrayFile);
        constraint->setPriority(priority);
    }
    return constraints;
}
const ConstraintList& setAutoLayoutPriority(const ConstraintList& constraints, float priority)
{
    return setAutoLayoutPriority(constraints, UIKit::LayoutPriority(priority));
}

// Matches by object identity, not by what an anchor describes, and returns a new list that shares
// the constraints with the old one.
ConstraintList constraintsContaining(const ConstraintList& constraints, const UIKit::LayoutAnchor& anchor)
{
    ConstraintList found;
    for (const auto& constraint : constraints) {
        Dispatch::MainActor::checkIsolated(arrayFile);
        // The continue keeps a constraint from being listed twice when both of its anchors are the
        // one sought.
        if (constraint->firstAnchor().get() == &anchor) {
            found.push_back(constraint);
            continue;
        }
        // A constraint can lack a second anchor, hence the null test before the comparison.
        if (const auto& second = constraint->secondAnchor(); second && second.get() == &anchor)
            found.push_back(constraint);
    }
    return found;
}
ConstraintList constraintsContaining(
    const ConstraintList& constraints, const UIKit::LayoutXAxisAnchor& anchor)
{
    // The cast to the base class selects the overload above; without it this overload would be the
    // best match and call itself without end.
    return constraintsContaining(constraints, static_cast<const UIKit::LayoutAnchor&>(anchor));
}
ConstraintList constraintsContaining(
    const ConstraintList& constraints, const UIKit::LayoutYAxisAnchor& anchor)
{
    return constraintsContaining(constraints, static_cast<const UIKit::LayoutAnchor&>(anchor));
}
ConstraintList constraintsContaining(const ConstraintList& constraints, const UIKit::LayoutDimension& anchor)
{
    return constraintsContaining(constraints, static_cast<const UIKit::LayoutAnchor&>(anchor));
}

// With the flag on, UIKit turns the view's frame and autoresizing mask into constraints of its
// own, which can conflict with the pins.
UIKit::View& disableTranslateAutoresizingMask(UIKit::View& view)
{
    view.setTranslatesAutoresizingMaskIntoConstraints(false);
    return view;
}

const ViewList& disableTranslateAutoresizingMask(const ViewList& views)
{
    for (const auto& view : views) {
        Dispatch::MainActor::checkIsolated(collectionFile);
        view->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return views;
}

// UIKit puts a later subview in front of an earlier one, so list order is also stacking order.
// Call this before the pins to a superview, which need the parent to be set.
const ViewList& add(const ViewList& views, UIKit::View& view)
{
    for (const auto& subview : views) {
        Dispatch::MainActor::checkIsolated(collectionFile);
        view.addSubview(subview);
    }
    return views;
}

} // namespace QVFrameworkCoreUI
