#pragma once

// The declarative toolkit's side of the accessibility descriptions: the same AXInfo and AXTraits as
// the UIKit controls use, as modifiers of view values. Each operation returns a new view wrapping the
// receiver; the conditional ones build the toolkit's two-branch conditional view, whose branches are
// different views.

#include "Platform/SwiftUI/View.h"
#include "QVFrameworkCoreUI/Accessibility/AXInfo.h"

#include <optional>
#include <string>

namespace QVFrameworkCoreUI {

// One element with children ignored, then the hint and the value when present, the description's
// declarative traits added, and its label. The description's element flag and UIKit mask are not
// consulted: the declarative side always forms the element.
struct AXInfoViewModifier {
    AXInfo axInfo;
    SwiftUI::AnyView body(SwiftUI::AnyView content) const;
};

struct AddAccessibilityTraitsModifier {
    SwiftUI::AccessibilityTraits traits;
    SwiftUI::AnyView body(SwiftUI::AnyView content) const;
};

struct RemoveAccessibilityTraitsModifier {
    SwiftUI::AccessibilityTraits traits;
    SwiftUI::AnyView body(SwiftUI::AnyView content) const;
};

// configure(_:)
SwiftUI::AnyView configure(const SwiftUI::AnyView& view, const AXInfo& axInfo);
// With an accessibility hint (or value) when the text is present, else the view itself.
SwiftUI::AnyView conditionalHint(const SwiftUI::AnyView& view, const std::optional<std::string>& hint);
SwiftUI::AnyView conditionalValue(const SwiftUI::AnyView& view, const std::optional<std::string>& value);
// The declarative set of the traits, added or removed.
SwiftUI::AnyView appendAXTraits(const SwiftUI::AnyView& view, const AXTraits& traits);
SwiftUI::AnyView removeAXTraits(const SwiftUI::AnyView& view, const AXTraits& traits);
// One element, hidden: the view and all it contains are no elements.
SwiftUI::AnyView disableAccessibility(const SwiftUI::AnyView& view);
// The selected label when selected and present, else the label.
SwiftUI::AnyView conditionalAccessibilityLabel(const SwiftUI::AnyView& view, const std::string& label,
    const std::optional<std::string>& selectedLabel, bool isSelected);
// With the traits added when the condition holds, else the view itself.
SwiftUI::AnyView conditionalTrait(
    const SwiftUI::AnyView& view, bool condition, SwiftUI::AccessibilityTraits traits);

} // namespace QVFrameworkCoreUI
