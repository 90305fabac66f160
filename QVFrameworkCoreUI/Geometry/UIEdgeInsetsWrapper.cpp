/*
 * Forwards each static member to the matching insets function and registers the class under its
 * run-time name, so the arithmetic stays in one place.
 */
#include "QVFrameworkCoreUI/Geometry/UIEdgeInsetsWrapper.h"

#include "Platform/Foundation/Runtime/RuntimeClass.h"
#include "QVFrameworkCoreUI/Geometry/UIEdgeInsetsExtensions.h"

#include <memory>

namespace QVFrameworkCoreUI {

namespace {
// A namespace-scope constant, so registration happens during static initialisation without a call.
// The text must stay equal to the name that host code looks up.
const Foundation::RuntimeClassRegistration registration(
    "QVFrameworkCoreUI.UIEdgeInsetsWrapper", [] { return std::make_shared<UIEdgeInsetsWrapper>(); });
}

CoreGraphics::Float UIEdgeInsetsWrapper::verticalInsetsFrom(const UIKit::EdgeInsets& insets)
{
    return verticalInsets(insets);
}

CoreGraphics::Float UIEdgeInsetsWrapper::horizontalInsetsFrom(const UIKit::EdgeInsets& insets)
{
    return horizontalInsets(insets);
}

UIKit::EdgeInsets UIEdgeInsetsWrapper::screenScaleRoundWithInsets(const UIKit::EdgeInsets& insets)
{
    return screenScaleRound(insets);
}

// The argument order turns round here: the free function takes the insets first.
CoreGraphics::Float UIEdgeInsetsWrapper::substractWithWidth(
    CoreGraphics::Float width, const UIKit::EdgeInsets& insets)
{
    return substractWidth(insets, width);
}

CoreGraphics::Float UIEdgeInsetsWrapper::substractWithHeight(
    CoreGraphics::Float height, const UIKit::EdgeInsets& insets)
{
    return substractHeight(insets, height);
}

} // namespace QVFrameworkCoreUI
