#pragma once

#include "Platform/Dispatch/MainActorCheck.h"
#include "Platform/UIKit/Drawing/BezierPath.h"
#include "Platform/UIKit/Views/View.h"
#include "Platform/UIKit/Presentation/ViewController.h"

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace QVFrameworkCoreUI {

// The texts the main-thread checks name their code by.
namespace ViewToolsFile {
inline constexpr std::string_view view = "QVFrameworkCoreUI/UIView+Tools";
inline constexpr std::string_view viewController = "QVFrameworkCoreUI/UIViewController+Tools";
inline constexpr std::string_view collection = "QVFrameworkCoreUI/Collection+AutoLayout";
} // namespace ViewToolsFile

namespace Detail {
std::shared_ptr<UIKit::View> findSubview(
    const UIKit::View& view, const std::function<bool(const UIKit::View&)>& matches);
}

// Depth first below the receiver, which is never tested itself: each direct subview in order is
// taken when it is a kind of T, else its own subtree is searched before the next sibling. None
// without a hit. Main thread.
template<class T> std::shared_ptr<UIKit::View> qvFindSubview(const UIKit::View& view)
{
    return Detail::findSubview(
        view, [](const UIKit::View& candidate) { return dynamic_cast<const T*>(&candidate) != nullptr; });
}

// The nearest superview (starting with the receiver's own) of type T; none at the top. Main thread.
template<class T> std::shared_ptr<T> findFirstSuperview(const UIKit::View& view)
{
    for (auto superview = view.superview(); superview; superview = superview->superview()) {
        if (auto found = std::dynamic_pointer_cast<T>(superview))
            return found;
    }
    return nullptr;
}

// Run-time entry `parentViewController`: the first view controller along the responder chain,
// starting with the receiver's next responder; none when the chain ends.
std::shared_ptr<UIKit::ViewController> parentViewController(const UIKit::View& view);

// Masks the view's layer to its current bounds with only `corners` rounded (radii radius, radius),
// replacing any earlier mask. The mask does not follow later changes of the bounds.
void applyRoundedCorners(UIKit::View& view, UIKit::RectCorner corners, CoreGraphics::Float radius);

// addSubview for each view in order (each checked for the main thread, naming
// "QVFrameworkCoreUI/Collection+AutoLayout"); gives the receiver, for chaining.
UIKit::View& addSubviews(UIKit::View& view, const std::vector<std::shared_ptr<UIKit::View>>& subviews);

// addLayoutGuide for each guide in order (each checked for the main thread, naming
// "QVFrameworkCoreUI/UIView+Tools"); gives the receiver. A template so that it serves any view type
// with addLayoutGuide.
template<class ViewType, class Guide>
ViewType& addLayoutGuides(ViewType& view, const std::vector<std::shared_ptr<Guide>>& guides)
{
    for (const auto& guide : guides) {
        Dispatch::MainActor::checkIsolated(ViewToolsFile::view);
        view.addLayoutGuide(guide);
    }
    return view;
}

// Snaps the frame to the screen's pixel grid (scale s of IdiomTools' window): the origin down to a
// whole pixel, the size up to whole pixels, so the result covers the frame it started from.
void setFrameToScreenScaledPoints(UIKit::View& view);

// Run-time entry `topPresentedViewController`: the end of the chain of presented controllers from
// the receiver (the receiver itself when it presents nothing).
std::shared_ptr<UIKit::ViewController> topPresentedViewController(
    const std::shared_ptr<UIKit::ViewController>& controller);

} // namespace QVFrameworkCoreUI
