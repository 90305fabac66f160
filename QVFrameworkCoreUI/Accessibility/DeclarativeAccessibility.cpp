/*
 * Applies AXInfo and AXTraits to type-erased views. configure wraps a view in AXInfoViewModifier,
 * whose body chains the element, hint, value, traits and label; each step must work on the result
 * of the one before, because a modifier returns a new view and leaves its receiver as it was.
 * Traits are added or removed through two small modifiers that carry only the declarative set.
 */
#include "QVFrameworkCoreUI/Accessibility/DeclarativeAccessibility.h"

namespace QVFrameworkCoreUI {

using SwiftUI::AccessibilityChildBehavior;
using SwiftUI::AnyView;
using SwiftUI::ConditionalContent;

SwiftUI::AnyView AXInfoViewModifier::body(SwiftUI::AnyView content) const
{
    // The element is formed first, so that the hint, value, traits and label that follow describe
    // it and not the children it ignores.
    AnyView element = content.accessibilityElement(AccessibilityChildBehavior::ignore);
    AnyView hinted = conditionalHint(element, axInfo.hint());
    AnyView valued = conditionalValue(hinted, axInfo.value());
    return valued.modifier(AddAccessibilityTraitsModifier { axInfo.traits().declarativeUI })
        .accessibilityLabel(axInfo.label());
}

SwiftUI::AnyView AddAccessibilityTraitsModifier::body(SwiftUI::AnyView content) const
{
    return content.accessibilityAddTraits(traits);
}

SwiftUI::AnyView RemoveAccessibilityTraitsModifier::body(SwiftUI::AnyView content) const
{
    return content.accessibilityRemoveTraits(traits);
}

SwiftUI::AnyView configure(const SwiftUI::AnyView& view, const AXInfo& axInfo)
{
    return view.modifier(AXInfoViewModifier { axInfo });
}

SwiftUI::AnyView conditionalHint(const SwiftUI::AnyView& view, const std::optional<std::string>& hint)
{
    // Tests presence, not length: an empty hint is still applied. conditionalValue works the same
    // way.
    if (hint)
        return AnyView(ConditionalContent::trueContent(view.accessibilityHint(*hint)));
    return AnyView(ConditionalContent::falseContent(view));
}

SwiftUI::AnyView conditionalValue(const SwiftUI::AnyView& view, const std::optional<std::string>& value)
{
    if (value)
        return AnyView(ConditionalContent::trueContent(view.accessibilityValue(*value)));
    return AnyView(ConditionalContent::falseContent(view));
}

SwiftUI::AnyView appendAXTraits(const SwiftUI::AnyView& view, const AXTraits& traits)
{
    return view.modifier(AddAccessibilityTraitsModifier { traits.declarativeUI });
}

SwiftUI::AnyView removeAXTraits(const SwiftUI::AnyView& view, const AXTraits& traits)
{
    return view.modifier(RemoveAccessibilityTraitsModifier { traits.declarativeUI });
}

SwiftUI::AnyView disableAccessibility(const SwiftUI::AnyView& view)
{
    // Ignoring the children drops the elements inside; hiding then removes the single element that
    // replaced them.
    return view.accessibilityElement(AccessibilityChildBehavior::ignore).accessibilityHidden(true);
}

SwiftUI::AnyView conditionalAccessibilityLabel(const SwiftUI::AnyView& view, const std::string& label,
    const std::optional<std::string>& selectedLabel, bool isSelected)
{
    // A selected view without a selected label falls through to the ordinary label.
    if (isSelected && selectedLabel)
        return AnyView(ConditionalContent::trueContent(view.accessibilityLabel(*selectedLabel)));
    return AnyView(ConditionalContent::falseContent(view.accessibilityLabel(label)));
}

SwiftUI::AnyView conditionalTrait(
    const SwiftUI::AnyView& view, bool condition, SwiftUI::AccessibilityTraits traits)
{
    if (condition)
        return AnyView(ConditionalContent::trueContent(view.accessibilityAddTraits(traits)));
    // A false condition only adds nothing; traits the view already has stay.
    return AnyView(ConditionalContent::falseContent(view));
}

} // namespace QVFrameworkCoreUI
