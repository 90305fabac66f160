/*
 * Searches view and controller hierarchies and adjusts a view's mask, subviews or frame. The
 * functions work on the hierarchy as it stands at the call, share no state and do not call one
 * another.
 */
#include "QVFrameworkCoreUI/Views/UIViewTools.h"

#include "Platform/QuartzCore/ShapeLayer.h"
#include "QVFrameworkCoreLogic/Device/IdiomTools.h"

#include <cmath>
#include <utility>
#include <vector>

namespace QVFrameworkCoreUI {

std::shared_ptr<UIKit::View> Detail::findSubview(
    const UIKit::View& view, const std::function<bool(const UIKit::View&)>& matches)
{
    // Depth first with an explicit stack of (view, next subview index), so a deep tree takes no
    // deep recursion.
    std::vector<std::pair<const UIKit::View*, std::size_t>> stack { { &view, 0 } };
    while (!stack.empty()) {
        // Both names refer into the stack, and emplace_back below may reallocate it. The index is
        // therefore advanced before the push, and neither is used after it.
        auto& [parent, index] = stack.back();
        const auto& subviews = parent->subviews();
        if (index >= subviews.size()) {
            stack.pop_back();
            continue;
        }
        const auto& subview = subviews[index++];
        if (matches(*subview))
            return subview;
        stack.emplace_back(subview.get(), 0);
    }
    return nullptr;
}

std::shared_ptr<UIKit::ViewController> parentViewController(const UIKit::View& view)
{
    Dispatch::MainActor::checkIsolated(ViewToolsFile::view);
    for (auto responder = view.next(); responder; responder = responder->next()) {
        if (auto controller = std::dynamic_pointer_cast<UIKit::ViewController>(responder))
            return controller;
    }
    return nullptr;
}

void applyRoundedCorners(UIKit::View& view, UIKit::RectCorner corners, CoreGraphics::Float radius)
{
    auto bounds = view.bounds();
    auto mask = QuartzCore::ShapeLayer::create();
    // A mask is placed in the layer's own coordinates, hence the bounds and not the frame.
    mask->setFrame(bounds);
    mask->setPath(UIKit::roundedRectPath(bounds, corners, { radius, radius }));
    view.layer()->setMask(std::move(mask));
}

UIKit::View& addSubviews(UIKit::View& view, const std::vector<std::shared_ptr<UIKit::View>>& subviews)
{
    for (const auto& subview : subviews) {
        Dispatch::MainActor::checkIsolated(ViewToolsFile::collection);
        view.addSubview(subview);
    }
    return view;
}

void setFrameToScreenScaledPoints(UIKit::View& view)
{
    double scale = QVFrameworkCoreLogic::IdiomTools::window()->scale();
    auto frame = view.frame();
    // Origin and size are rounded separately. At scale 2, an x of 10.3 becomes 20.6, then 20, then
    // 10; a width of 5.2 becomes 10.4, then 11, then 5.5.
    view.setFrame({ std::floor(frame.minX() * scale) / scale, std::floor(frame.minY() * scale) / scale,
        std::ceil(frame.width() * scale) / scale, std::ceil(frame.height() * scale) / scale });
}

std::shared_ptr<UIKit::ViewController> topPresentedViewController(
    const std::shared_ptr<UIKit::ViewController>& controller)
{
    Dispatch::MainActor::checkIsolated(ViewToolsFile::viewController);
    auto top = controller;
    // A null receiver skips the loop and comes back as null.
    while (top) {
        auto presented = top->presentedViewController();
        if (!presented)
            break;
        top = std::move(presented);
    }
    return top;
}

} // namespace QVFrameworkCoreUI
