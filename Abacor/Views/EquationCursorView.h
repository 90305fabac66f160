#pragma once

#include "Abacor/AbacorExport.h"
#include "Platform/UIKit/Views/View.h"

#include <memory>

namespace Foundation {
class KeyedUnarchiver;
}

namespace Abacor {

// The blinking insertion mark of the equation views. It draws nothing of its own: the host gives it
// a background colour, the views its size and place. Built only in code.
// Only initWithCoder fails (it stops the program).
class ABACOR_EXPORT EquationCursorView : public UIKit::View {
public:
    static std::shared_ptr<EquationCursorView> create(CoreGraphics::Rect frame);
    // Stops: "init(coder:) has not been implemented".
    [[noreturn]] static std::shared_ptr<EquationCursorView> initWithCoder(Foundation::KeyedUnarchiver& coder);

    // Fully visible for 0.3 s, then fading out and in over 0.7 s each way, for ever; a running blink
    // starts again from full visibility. The animation holds the cursor weakly.
    void startAnimation();
    // Removes every animation of the layer; the alpha stays where it is.
    void stopAnimation();

    // The steps of startAnimation, for views that blink a cursor of theirs.
    static void startBlinking(const std::shared_ptr<UIKit::View>& view);

protected:
    explicit EquationCursorView(CoreGraphics::Rect frame);
};

} // namespace Abacor
