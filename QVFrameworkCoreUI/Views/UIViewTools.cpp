#include "QVFrameworkCoreUI/Views/UIViewTools.h"

#include "Platform/QuartzCore/ShapeLayer.h"
#include "QVFrameworkCoreLogic/Device/IdiomTools.h"

#include <cmath>

namespace QVFrameworkCoreUI {

std::shared_ptr<UIKit::View> Detail::findSubview(
    const UIKit::View& view, const std::function<bool(const UIKit::View&)>& matches)
{
    for (const auto& subview : view.subviews()) {
        if (matches(*subview))
            return subview;
        if (auto found = findSubview(*subview, matches))
            return found;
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
    view.setFrame({ std::floor(frame.minX() * scale) / scale, std::floor(frame.minY() * scale) / scale,
        std::ceil(frame.width() * scale) / scale, std::ceil(frame.height() * scale) / scale });
}

std::shared_ptr<UIKit::ViewController> topPresentedViewController(const std::shared_ptr<UIKit::ViewController>& controller)
{
    Dispatch::MainActor::checkIsolated(ViewToolsFile::viewController);
    auto top = controller;
    while (top) {
        auto presented = top->presentedViewController();
        if (!presented)
            break;
        top = std::move(presented);
    }
    return top;
}

} // namespace QVFrameworkCoreUI
