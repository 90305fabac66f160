/*
 * Hands out a layout item's anchors and builds constraints from them. An anchor is made when its
 * attribute is first read and stays in the item's slot, so later reads return the same object.
 * Each builder goes through make(), which passes shared pointers to the anchors on to
 * LayoutConstraint::create. Callers may hold an anchor longer than its item lives, so a dying item
 * clears the pointer in each of its anchors.
 */
#include "Platform/UIKit/Layout/LayoutAnchor.h"

#include "Platform/UIKit/Layout/ConstraintLayoutEngine.h"
#include "Platform/UIKit/Layout/LayoutConstraint.h"

namespace UIKit {

const char* description(LayoutAttribute attribute) noexcept
{
    // In enumeration order, since the raw value is the index: width is 7 and names[7].
    static constexpr auto names = std::to_array<const char*>({ "notAnAttribute", "left", "right", "top",
        "bottom", "leading", "trailing", "width", "height", "centerX", "centerY" });
    static_assert(names.size() == layoutAttributeCount);
    auto index = static_cast<std::size_t>(attribute);
    // A negative raw value turns into a huge index in the cast, so one comparison covers both
    // ends.
    return index < names.size() ? names[index] : names[0];
}

LayoutItem::~LayoutItem()
{
    // Comes before the anchors are cleared, so item() still gives this object during the call. The
    // derived part is already gone, though: the engine may use the address but not call the item's
    // pure virtual functions.
    if (auto* engine = ConstraintLayoutEngine::existing())
        engine->itemWillBeDestroyed(*this);
    // Slots of attributes that were never read are empty.
    for (auto& anchor : m_anchors) {
        if (anchor)
            anchor->m_item = nullptr;
    }
}

template<class Anchor> std::shared_ptr<Anchor> LayoutItem::anchor(LayoutAttribute attribute) const
{
    auto& slot = m_anchors[static_cast<std::size_t>(attribute)];
    // The constructors are protected, which rules out make_shared; LayoutItem gets in as a friend.
    // Ownership by a shared_ptr from the start is what lets make() call shared_from_this() later.
    if (!slot)
        slot = std::shared_ptr<Anchor>(new Anchor(const_cast<LayoutItem*>(this), attribute));
    // The cast is unchecked: it holds because each attribute is requested with a single Anchor
    // type in the getters below.
    return std::static_pointer_cast<Anchor>(slot);
}

// Leading and left have slots of their own, so their anchors are different objects and compare
// unequal by identity.
std::shared_ptr<LayoutXAxisAnchor> LayoutItem::leadingAnchor() const
{
    return anchor<LayoutXAxisAnchor>(LayoutAttribute::leading);
}
std::shared_ptr<LayoutXAxisAnchor> LayoutItem::trailingAnchor() const
{
    return anchor<LayoutXAxisAnchor>(LayoutAttribute::trailing);
}
std::shared_ptr<LayoutXAxisAnchor> LayoutItem::leftAnchor() const
{
    return anchor<LayoutXAxisAnchor>(LayoutAttribute::left);
}
std::shared_ptr<LayoutXAxisAnchor> LayoutItem::rightAnchor() const
{
    return anchor<LayoutXAxisAnchor>(LayoutAttribute::right);
}
std::shared_ptr<LayoutXAxisAnchor> LayoutItem::centerXAnchor() const
{
    return anchor<LayoutXAxisAnchor>(LayoutAttribute::centerX);
}
std::shared_ptr<LayoutYAxisAnchor> LayoutItem::topAnchor() const
{
    return anchor<LayoutYAxisAnchor>(LayoutAttribute::top);
}
std::shared_ptr<LayoutYAxisAnchor> LayoutItem::bottomAnchor() const
{
    return anchor<LayoutYAxisAnchor>(LayoutAttribute::bottom);
}
std::shared_ptr<LayoutYAxisAnchor> LayoutItem::centerYAnchor() const
{
    return anchor<LayoutYAxisAnchor>(LayoutAttribute::centerY);
}
std::shared_ptr<LayoutDimension> LayoutItem::widthAnchor() const
{
    return anchor<LayoutDimension>(LayoutAttribute::width);
}
std::shared_ptr<LayoutDimension> LayoutItem::heightAnchor() const
{
    return anchor<LayoutDimension>(LayoutAttribute::height);
}

std::string LayoutAnchor::description() const
{
    return (m_item ? m_item->layoutDescription() : std::string("(gone)")) + "."
        + UIKit::description(m_attribute);
}

template<class Self>
std::shared_ptr<LayoutConstraint> LayoutTypedAnchor<Self>::make(
    LayoutRelation relation, const LayoutAnchor* other, double multiplier, CoreGraphics::Float constant) const
{
    // Stays null when the constraint compares a size with a constant alone.
    std::shared_ptr<LayoutAnchor> second;
    if (other)
        second = std::const_pointer_cast<LayoutAnchor>(other->shared_from_this());
    return LayoutConstraint::create(sharedAnchor(), relation, std::move(second), multiplier, constant);
}

template<class Self>
std::shared_ptr<LayoutConstraint> LayoutTypedAnchor<Self>::constraintEqualTo(
    const Self& other, CoreGraphics::Float constant) const
{
    return make(LayoutRelation::equal, &other, 1, constant);
}
template<class Self>
std::shared_ptr<LayoutConstraint> LayoutTypedAnchor<Self>::constraintLessThanOrEqualTo(
    const Self& other, CoreGraphics::Float constant) const
{
    return make(LayoutRelation::lessThanOrEqual, &other, 1, constant);
}
template<class Self>
std::shared_ptr<LayoutConstraint> LayoutTypedAnchor<Self>::constraintGreaterThanOrEqualTo(
    const Self& other, CoreGraphics::Float constant) const
{
    return make(LayoutRelation::greaterThanOrEqual, &other, 1, constant);
}

// The header declares these instantiations extern, so the code for the members defined above is
// emitted here. Another anchor kind needs a line in both places.
template class LayoutTypedAnchor<LayoutXAxisAnchor>;
template class LayoutTypedAnchor<LayoutYAxisAnchor>;
template class LayoutTypedAnchor<LayoutDimension>;

// With other at 200, a multiplier of 0.5 and a constant of 8 ask for 108.
std::shared_ptr<LayoutConstraint> LayoutDimension::constraintEqualToMultiplier(
    const LayoutDimension& other, double multiplier, CoreGraphics::Float constant) const
{
    return make(LayoutRelation::equal, &other, multiplier, constant);
}
std::shared_ptr<LayoutConstraint> LayoutDimension::constraintLessThanOrEqualToMultiplier(
    const LayoutDimension& other, double multiplier, CoreGraphics::Float constant) const
{
    return make(LayoutRelation::lessThanOrEqual, &other, multiplier, constant);
}
std::shared_ptr<LayoutConstraint> LayoutDimension::constraintGreaterThanOrEqualToMultiplier(
    const LayoutDimension& other, double multiplier, CoreGraphics::Float constant) const
{
    return make(LayoutRelation::greaterThanOrEqual, &other, multiplier, constant);
}
std::shared_ptr<LayoutConstraint> LayoutDimension::constraintEqualToConstant(
    CoreGraphics::Float constant) const
{
    return make(LayoutRelation::equal, nullptr, 1, constant);
}
std::shared_ptr<LayoutConstraint> LayoutDimension::constraintLessThanOrEqualToConstant(
    CoreGraphics::Float constant) const
{
    return make(LayoutRelation::lessThanOrEqual, nullptr, 1, constant);
}
std::shared_ptr<LayoutConstraint> LayoutDimension::constraintGreaterThanOrEqualToConstant(
    CoreGraphics::Float constant) const
{
    return make(LayoutRelation::greaterThanOrEqual, nullptr, 1, constant);
}

} // namespace UIKit
