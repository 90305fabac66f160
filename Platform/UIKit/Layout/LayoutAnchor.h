#pragma once

#include "Platform/CoreGraphics/Point.h"
#include "Platform/UIKit/Layout/Constraint.h"

#include <array>
#include <compare>
#include <memory>
#include <string>

namespace UIKit {

class LayoutConstraint;
class View;

// The platform's relation values: -1 less than or equal, 0 equal, 1 greater than or equal. An integer
// at heart: any other value may be passed and counts as equal.
using LayoutRelation = Layout::Relation;

// How much a constraint matters: 1 to 1000, where 1000 is required.
struct LayoutPriority {
    float rawValue = 1000;

    constexpr LayoutPriority() = default;
    constexpr explicit LayoutPriority(float value) noexcept
        : rawValue(value)
    { }
    static constexpr LayoutPriority required() noexcept { return LayoutPriority(1000); }
    static constexpr LayoutPriority defaultHigh() noexcept { return LayoutPriority(750); }
    static constexpr LayoutPriority defaultLow() noexcept { return LayoutPriority(250); }
    static constexpr LayoutPriority fittingSizeLevel() noexcept { return LayoutPriority(50); }

    constexpr auto operator<=>(const LayoutPriority&) const = default;
};

// Raw values as the platform's.
enum class LayoutConstraintAxis { horizontal = 0, vertical = 1 };

// What an anchor stands for. Leading and trailing are left and right: the interface runs left to
// right here.
enum class LayoutAttribute {
    notAnAttribute,
    left,
    right,
    top,
    bottom,
    leading,
    trailing,
    width,
    height,
    centerX,
    centerY,
};
// A new attribute goes last, before this count moves; the tables by attribute are checked against
// it, and the switches over attributes name every case.
inline constexpr std::size_t layoutAttributeCount = static_cast<std::size_t>(LayoutAttribute::centerY) + 1;

// The attribute's name; "notAnAttribute" for a raw value outside the enumeration.
const char* description(LayoutAttribute attribute) noexcept;

class LayoutXAxisAnchor;
class LayoutYAxisAnchor;
class LayoutDimension;

// What constraints are made between: a view or a layout guide. Each has one anchor object per
// attribute (the same object on every read), and a rectangle in the bounds space of its container.
class LayoutItem {
public:
    virtual ~LayoutItem();
    LayoutItem(const LayoutItem&) = delete;
    LayoutItem& operator=(const LayoutItem&) = delete;

    std::shared_ptr<LayoutXAxisAnchor> leadingAnchor() const;
    std::shared_ptr<LayoutXAxisAnchor> trailingAnchor() const;
    std::shared_ptr<LayoutXAxisAnchor> leftAnchor() const;
    std::shared_ptr<LayoutXAxisAnchor> rightAnchor() const;
    std::shared_ptr<LayoutXAxisAnchor> centerXAnchor() const;
    std::shared_ptr<LayoutYAxisAnchor> topAnchor() const;
    std::shared_ptr<LayoutYAxisAnchor> bottomAnchor() const;
    std::shared_ptr<LayoutYAxisAnchor> centerYAnchor() const;
    std::shared_ptr<LayoutDimension> widthAnchor() const;
    std::shared_ptr<LayoutDimension> heightAnchor() const;

    // The view whose bounds space the item's rectangle is in: a view's superview, a guide's owning
    // view. None at the top of a tree, or for a guide not added to a view.
    virtual std::shared_ptr<View> layoutContainer() const = 0;
    // The view itself; null for a guide.
    virtual const View* layoutView() const noexcept { return nullptr; }
    // "UIView(0x...)", "UILayoutGuide(safeArea)", for reports.
    virtual std::string layoutDescription() const = 0;

protected:
    LayoutItem() = default;

private:
    template<class Anchor> std::shared_ptr<Anchor> anchor(LayoutAttribute attribute) const;
    mutable std::array<std::shared_ptr<class LayoutAnchor>, layoutAttributeCount> m_anchors;
};

// One attribute of one item. Known by identity: two anchors are equal when they are the same object.
// An anchor outlives its item only as a name: item() is null once the item is gone.
class LayoutAnchor : public std::enable_shared_from_this<LayoutAnchor> {
public:
    virtual ~LayoutAnchor() = default;
    LayoutAnchor(const LayoutAnchor&) = delete;
    LayoutAnchor& operator=(const LayoutAnchor&) = delete;

    LayoutItem* item() const noexcept { return m_item; }
    LayoutAttribute attribute() const noexcept { return m_attribute; }
    std::string description() const;

protected:
    LayoutAnchor(LayoutItem* item, LayoutAttribute attribute) noexcept
        : m_item(item)
        , m_attribute(attribute)
    { }
    std::shared_ptr<LayoutAnchor> sharedAnchor() const
    {
        return std::const_pointer_cast<LayoutAnchor>(shared_from_this());
    }

private:
    friend class LayoutItem;
    LayoutItem* m_item;
    LayoutAttribute m_attribute;
};

// The builders of anchors of one kind: a constraint can only join anchors of the same kind, so a
// horizontal edge never meets a vertical one or a size. They return inactive constraints:
// self relation other + constant.
template<class Self> class LayoutTypedAnchor : public LayoutAnchor {
public:
    std::shared_ptr<LayoutConstraint> constraintEqualTo(
        const Self& other, CoreGraphics::Float constant = 0) const;
    std::shared_ptr<LayoutConstraint> constraintLessThanOrEqualTo(
        const Self& other, CoreGraphics::Float constant = 0) const;
    std::shared_ptr<LayoutConstraint> constraintGreaterThanOrEqualTo(
        const Self& other, CoreGraphics::Float constant = 0) const;

protected:
    using LayoutAnchor::LayoutAnchor;
    std::shared_ptr<LayoutConstraint> make(LayoutRelation relation, const LayoutAnchor* other,
        double multiplier, CoreGraphics::Float constant) const;
};

class LayoutXAxisAnchor final : public LayoutTypedAnchor<LayoutXAxisAnchor> {
    friend class LayoutItem;
    using LayoutTypedAnchor::LayoutTypedAnchor;
};

class LayoutYAxisAnchor final : public LayoutTypedAnchor<LayoutYAxisAnchor> {
    friend class LayoutItem;
    using LayoutTypedAnchor::LayoutTypedAnchor;
};

// A width or a height: it can also be a multiple of another size, or a fixed size.
class LayoutDimension final : public LayoutTypedAnchor<LayoutDimension> {
public:
    // self relation other x multiplier + constant
    std::shared_ptr<LayoutConstraint> constraintEqualToMultiplier(
        const LayoutDimension& other, double multiplier, CoreGraphics::Float constant = 0) const;
    std::shared_ptr<LayoutConstraint> constraintLessThanOrEqualToMultiplier(
        const LayoutDimension& other, double multiplier, CoreGraphics::Float constant = 0) const;
    std::shared_ptr<LayoutConstraint> constraintGreaterThanOrEqualToMultiplier(
        const LayoutDimension& other, double multiplier, CoreGraphics::Float constant = 0) const;
    // self relation constant
    std::shared_ptr<LayoutConstraint> constraintEqualToConstant(CoreGraphics::Float constant) const;
    std::shared_ptr<LayoutConstraint> constraintLessThanOrEqualToConstant(CoreGraphics::Float constant) const;
    std::shared_ptr<LayoutConstraint> constraintGreaterThanOrEqualToConstant(
        CoreGraphics::Float constant) const;

private:
    friend class LayoutItem;
    using LayoutTypedAnchor::LayoutTypedAnchor;
};

extern template class LayoutTypedAnchor<LayoutXAxisAnchor>;
extern template class LayoutTypedAnchor<LayoutYAxisAnchor>;
extern template class LayoutTypedAnchor<LayoutDimension>;

} // namespace UIKit
