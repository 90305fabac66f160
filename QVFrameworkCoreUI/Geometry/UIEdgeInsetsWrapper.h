#pragma once

#include "Platform/Foundation/Runtime/Object.h"
#include "Platform/UIKit/Views/EdgeInsets.h"

namespace QVFrameworkCoreUI {

// The insets operations for host code that reaches classes by run-time name
// ("QVFrameworkCoreUI.UIEdgeInsetsWrapper"); members are named by their run-time names. No state.
class UIEdgeInsetsWrapper : public Foundation::Object {
public:
    UIEdgeInsetsWrapper() = default;

    // top + bottom.
    static CoreGraphics::Float verticalInsetsFrom(const UIKit::EdgeInsets& insets);
    // left + right.
    static CoreGraphics::Float horizontalInsetsFrom(const UIKit::EdgeInsets& insets);
    static UIKit::EdgeInsets screenScaleRoundWithInsets(const UIKit::EdgeInsets& insets);
    // width - (left + right).
    static CoreGraphics::Float substractWithWidth(CoreGraphics::Float width, const UIKit::EdgeInsets& insets);
    // height - (top + bottom).
    static CoreGraphics::Float substractWithHeight(
        CoreGraphics::Float height, const UIKit::EdgeInsets& insets);
};

} // namespace QVFrameworkCoreUI
