#pragma once

#include "Platform/SwiftUI/Accessibility.h"
#include "Platform/UIKit/Views/Accessibility.h"

namespace QVFrameworkCoreUI {

// One accessibility trait (or a union of traits) in both UI stacks' vocabularies at once: UIKit's
// mask and the declarative toolkit's set. Only AXInfo forms unions.
struct AXTraits {
    UIKit::AccessibilityTraits uiKit = UIKit::AccessibilityTrait::none;
    SwiftUI::AccessibilityTraits declarativeUI;

    bool operator==(const AXTraits&) const = default;

    // The shared constants, each made once, on first use, from any thread.
    static const AXTraits& staticText();
    static const AXTraits& button();
    static const AXTraits& header();
    static const AXTraits& selected();
    static const AXTraits& link();
    static const AXTraits& image();
    static const AXTraits& searchField();
    static const AXTraits& none();
};

} // namespace QVFrameworkCoreUI
