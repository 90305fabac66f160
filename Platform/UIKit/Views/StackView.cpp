/*
 * Keeps an ordered list of arranged views beside the ordinary subviews and turns it into frames.
 * Changes to the list or the settings only mark the layout as needed; layoutSubviews later
 * measures the views that are not hidden, shares out the room and sets their frames. The intrinsic
 * size is summed from the same measure, wantedSize. Insertion makes a view a subview if it is not
 * one, and willRemoveSubview drops a departing one from the list, which keeps the two in step.
 */
#include "Platform/UIKit/Views/StackView.h"

#include <algorithm>

namespace UIKit {

using CoreGraphics::Float;
using CoreGraphics::Size;

namespace {

// The size a view asks for: its intrinsic size, its current size in a dimension without one.
Size wantedSize(const View& view)
{
    Size size = view.intrinsicContentSize();
    Size current = view.bounds().size;
    // The current size is often what the last layout pass set, so a stretched view without an
    // intrinsic size asks for its stretched length next time.
    if (size.width == View::noIntrinsicMetric)
        size.width = current.width;
    if (size.height == View::noIntrinsicMetric)
        size.height = current.height;
    return size;
}

} // namespace

std::shared_ptr<StackView> StackView::create(
    std::vector<std::shared_ptr<View>> arrangedSubviews, CoreGraphics::Rect frame)
{
    auto stack = std::shared_ptr<StackView>(new StackView(frame));
    for (const auto& view : arrangedSubviews)
        stack->addArrangedSubview(view);
    return stack;
}

void StackView::addArrangedSubview(const std::shared_ptr<View>& view)
{
    insertArrangedSubview(view, m_arranged.size());
}

void StackView::insertArrangedSubview(const std::shared_ptr<View>& view, std::size_t index)
{
    if (!view || view.get() == this)
        return;
    // Erasing first turns a repeated insert into a move, with the index counted in the list
    // without the view: A inserted at 2 in [A, B, C] gives [B, C, A]. The clamp below lets
    // addArrangedSubview pass a size taken before the erase.
    std::erase(m_arranged, view);
    index = std::min(index, m_arranged.size());
    m_arranged.insert(m_arranged.begin() + static_cast<std::ptrdiff_t>(index), view);
    // A view that is already a subview keeps its place among the subviews, so front-to-back order
    // can differ from the arranged order. One coming from another stack leaves that stack's
    // arrangement through its willRemoveSubview.
    if (view->superview().get() != this)
        addSubview(view);
    setNeedsLayout();
    invalidateIntrinsicContentSize();
}

void StackView::removeArrangedSubview(const View* view)
{
    auto before = m_arranged.size();
    std::erase_if(m_arranged, [&](const std::shared_ptr<View>& arranged) { return arranged.get() == view; });
    // A view that was not arranged changes nothing, so no layout is asked for.
    if (m_arranged.size() != before) {
        setNeedsLayout();
        invalidateIntrinsicContentSize();
    }
}

void StackView::willRemoveSubview(const std::shared_ptr<View>& subview)
{
    removeArrangedSubview(subview.get());
    View::willRemoveSubview(subview);
}

void StackView::setAxis(LayoutConstraintAxis axis)
{
    m_axis = axis;
    setNeedsLayout();
}

void StackView::setDistribution(StackViewDistribution distribution)
{
    m_distribution = distribution;
    setNeedsLayout();
}

void StackView::setAlignment(StackViewAlignment alignment)
{
    m_alignment = alignment;
    setNeedsLayout();
}

void StackView::setSpacing(Float spacing)
{
    m_spacing = spacing;
    setNeedsLayout();
}

Size StackView::intrinsicContentSize() const
{
    bool horizontal = m_axis == LayoutConstraintAxis::horizontal;
    Float along = 0;
    Float across = 0;
    int shown = 0;
    for (const auto& view : m_arranged) {
        if (view->isHidden())
            continue;
        Size size = wantedSize(*view);
        along += horizontal ? size.width : size.height;
        across = std::max(across, horizontal ? size.height : size.width);
        ++shown;
    }
    // Gaps lie only between shown views: three at spacing 8 add 16, a single one adds none.
    if (shown > 1)
        along += m_spacing * (shown - 1);
    return horizontal ? Size { along, across } : Size { across, along };
}

void StackView::layoutSubviews()
{
    std::vector<View*> shown;
    for (const auto& view : m_arranged) {
        if (!view->isHidden())
            shown.push_back(view.get());
    }
    bool horizontal = m_axis == LayoutConstraintAxis::horizontal;
    auto bounds = this->bounds();
    Float length = horizontal ? bounds.size.width : bounds.size.height;
    Float thickness = horizontal ? bounds.size.height : bounds.size.width;
    std::vector<Float> lengths;
    std::vector<Float> thicknesses;
    Float wanted = 0;
    for (auto* view : shown) {
        Size size = wantedSize(*view);
        lengths.push_back(horizontal ? size.width : size.height);
        thicknesses.push_back(horizontal ? size.height : size.width);
        wanted += lengths.back();
    }
    std::size_t count = shown.size();
    // The test also keeps the unsigned count - 1 from wrapping when nothing is shown.
    Float gaps = count > 1 ? m_spacing * static_cast<Float>(count - 1) : 0;
    Float spacing = m_spacing;
    // Negative when the views and gaps need more than the stack has.
    Float leftover = length - wanted - gaps;
    // Dividing by count and calling lengths.back() both need at least one view.
    if (count > 0) {
        switch (m_distribution) {
        // Wanted lengths are ignored: 110 points, three views and spacing 10 give (110 - 20) / 3 =
        // 30 each.
        case StackViewDistribution::fillEqually:
            std::fill(lengths.begin(), lengths.end(),
                std::max<Float>(0, (length - gaps) / static_cast<Float>(count)));
            break;
        case StackViewDistribution::equalSpacing:
        case StackViewDistribution::equalCentering:
            // Three views of 20 at spacing 10 in 100 points leave 20 over, so each gap grows to
            // 20. With one view, or no room to spare, the last view takes the difference instead.
            if (count > 1 && leftover > 0)
                spacing += leftover / static_cast<Float>(count - 1);
            else
                lengths.back() = std::max<Float>(0, lengths.back() + leftover);
            break;
        case StackViewDistribution::fill:
        case StackViewDistribution::fillProportionally:
            // Views of 30 and 40 at spacing 10 in 100 points leave 20, making the last 60; in 60
            // points it shrinks to 20. It stops at 0, after which the views can run past the end.
            lengths.back() = std::max<Float>(0, lengths.back() + leftover);
            break;
        }
    }
    Float position = horizontal ? bounds.origin.x : bounds.origin.y;
    Float start = horizontal ? bounds.origin.y : bounds.origin.x;
    for (std::size_t i = 0; i < count; ++i) {
        // Capping at the thickness keeps the offset below from going negative. A view of 20 in a
        // thickness of 50 is offset by 15 when centred and by 30 when trailing.
        Float size
            = m_alignment == StackViewAlignment::fill ? thickness : std::min(thicknesses[i], thickness);
        Float offset = 0;
        if (m_alignment == StackViewAlignment::center)
            offset = (thickness - size) / 2;
        else if (m_alignment == StackViewAlignment::trailing
            || m_alignment == StackViewAlignment::lastBaseline)
            offset = thickness - size;
        if (horizontal)
            shown[i]->setFrame({ position, start + offset, lengths[i], size });
        else
            shown[i]->setFrame({ start + offset, position, size, lengths[i] });
        position += lengths[i] + spacing;
    }
    // Runs last, so that an installed layout engine is called with the new frames already set.
    View::layoutSubviews();
}

} // namespace UIKit
