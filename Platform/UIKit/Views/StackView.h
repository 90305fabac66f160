#pragma once

#include "Platform/UIKit/Views/View.h"

#include <memory>
#include <vector>

namespace UIKit {

// Raw values as the platform's.
enum class StackViewDistribution {
    fill = 0,
    fillEqually = 1,
    fillProportionally = 2,
    equalSpacing = 3,
    equalCentering = 4
};
enum class StackViewAlignment {
    fill = 0,
    leading = 1,
    firstBaseline = 2,
    center = 3,
    trailing = 4,
    lastBaseline = 5
};

// Lines up its arranged subviews along an axis. Arranged subviews are also subviews (adding one adds
// it as a subview); removing one from the arrangement leaves it a subview, removing it from its
// superview takes it out of the arrangement too. Hidden arranged subviews take no room.
//
// Layout places frames: along the axis each view gets its intrinsic size (its current size where it
// has none), and the room left over (or missing) goes to the last view (fill and
// fillProportionally), is shared equally (fillEqually) or between the gaps (equalSpacing,
// equalCentering); across the axis the views fill the stack, or keep their size at the leading edge,
// centre or trailing edge (the baseline alignments are leading and trailing).
class StackView : public View {
public:
    static std::shared_ptr<StackView> create(std::vector<std::shared_ptr<View>> arrangedSubviews = {},
        CoreGraphics::Rect frame = CoreGraphics::Rect::zero());

    const std::vector<std::shared_ptr<View>>& arrangedSubviews() const noexcept { return m_arranged; }
    // At the end; a view already arranged moves there.
    void addArrangedSubview(const std::shared_ptr<View>& view);
    void insertArrangedSubview(const std::shared_ptr<View>& view, std::size_t index);
    void removeArrangedSubview(const View* view);

    LayoutConstraintAxis axis() const noexcept { return m_axis; }
    void setAxis(LayoutConstraintAxis axis);
    StackViewDistribution distribution() const noexcept { return m_distribution; }
    void setDistribution(StackViewDistribution distribution);
    StackViewAlignment alignment() const noexcept { return m_alignment; }
    void setAlignment(StackViewAlignment alignment);
    CoreGraphics::Float spacing() const noexcept { return m_spacing; }
    void setSpacing(CoreGraphics::Float spacing);

    void layoutSubviews() override;
    // Along the axis: the arranged views' intrinsic sizes and the spacing; across: the largest.
    CoreGraphics::Size intrinsicContentSize() const override;
    void willRemoveSubview(const std::shared_ptr<View>& subview) override;

protected:
    explicit StackView(CoreGraphics::Rect frame)
        : View(frame)
    { }

private:
    std::vector<std::shared_ptr<View>> m_arranged;
    LayoutConstraintAxis m_axis = LayoutConstraintAxis::horizontal;
    StackViewDistribution m_distribution = StackViewDistribution::fill;
    StackViewAlignment m_alignment = StackViewAlignment::fill;
    CoreGraphics::Float m_spacing = 0;
};

} // namespace UIKit
