/*
 * Blinks a view by fading its alpha between 1 and 0 in a repeating, self-reversing animation,
 * through one static routine that startAnimation applies to the cursor itself and other views can
 * apply to theirs.
 */
#include "Abacor/Views/EquationCursorView.h"

#include "Platform/UIKit/Views/ViewCoding.h"

namespace Abacor {

std::shared_ptr<EquationCursorView> EquationCursorView::create(CoreGraphics::Rect frame)
{
    return std::shared_ptr<EquationCursorView>(new EquationCursorView(frame));
}

std::shared_ptr<EquationCursorView> EquationCursorView::initWithCoder(Foundation::KeyedUnarchiver&)
{
    UIKit::initWithCoderNotImplemented();
}

EquationCursorView::EquationCursorView(CoreGraphics::Rect frame)
    : UIKit::View(frame)
{ }

void EquationCursorView::startBlinking(const std::shared_ptr<UIKit::View>& view)
{
    // A blink already running is cleared and the alpha put back to 1 first, because the new
    // animation fades from the current alpha: starting from 0 there would be nothing to see.
    view->layer()->removeAllAnimations();
    view->setAlpha(1);
    std::weak_ptr<UIKit::View> weak = view;
    UIKit::View::animate(
        0.7, 0.3, UIKit::ViewAnimationOptions::repeat | UIKit::ViewAnimationOptions::autoreverse, [weak] {
            if (auto cursor = weak.lock())
                cursor->setAlpha(0);
        });
}

void EquationCursorView::startAnimation()
{
    startBlinking(std::static_pointer_cast<UIKit::View>(sharedView()));
}

void EquationCursorView::stopAnimation()
{
    layer()->removeAllAnimations();
}

} // namespace Abacor
