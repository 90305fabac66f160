/*
 * Pairs UIKit trait bits with their declarative counterparts, so that one constant describes an
 * element to both UI stacks. The accessors return references to local statics that callers share;
 * AXInfo copies the values into its own union and leaves the constants unchanged.
 */
#include "QVFrameworkCoreUI/Accessibility/AXTraits.h"

namespace QVFrameworkCoreUI {

using SwiftUI::AccessibilityTraits;
namespace Trait = UIKit::AccessibilityTrait;

const AXTraits& AXTraits::staticText()
{
    // The braces follow the member order of AXTraits: UIKit mask first, declarative set second.
    static const AXTraits traits { Trait::staticText, AccessibilityTraits::isStaticText() };
    return traits;
}

const AXTraits& AXTraits::button()
{
    static const AXTraits traits { Trait::button, AccessibilityTraits::isButton() };
    return traits;
}

const AXTraits& AXTraits::header()
{
    static const AXTraits traits { Trait::header, AccessibilityTraits::isHeader() };
    return traits;
}

const AXTraits& AXTraits::selected()
{
    static const AXTraits traits { Trait::selected, AccessibilityTraits::isSelected() };
    return traits;
}

const AXTraits& AXTraits::link()
{
    static const AXTraits traits { Trait::link, AccessibilityTraits::isLink() };
    return traits;
}

const AXTraits& AXTraits::image()
{
    static const AXTraits traits { Trait::image, AccessibilityTraits::isImage() };
    return traits;
}

const AXTraits& AXTraits::searchField()
{
    static const AXTraits traits { Trait::searchField, AccessibilityTraits::isSearchField() };
    return traits;
}

const AXTraits& AXTraits::none()
{
    // Takes the member defaults, so joining it to other traits changes nothing.
    static const AXTraits traits {};
    return traits;
}

} // namespace QVFrameworkCoreUI
