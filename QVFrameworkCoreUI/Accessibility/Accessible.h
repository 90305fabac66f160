#pragma once

// The contract of objects that carry accessibility properties, and its four shared operations,
// written only in terms of the eight properties. UIKit views fulfil it (their accessibility
// attributes); so does any object with the same members. None of it logs, throws or checks the
// thread: on a view it runs on the main thread as all view access does.

#include "QVFrameworkCoreUI/Accessibility/AXInfo.h"

#include <concepts>
#include <optional>
#include <string>

namespace QVFrameworkCoreUI {

template<class T>
concept Accessible
    = requires(T& object, std::optional<std::string> text, bool flag, UIKit::AccessibilityTraits traits)
{
    {
        object.accessibilityIdentifier()
        } -> std::convertible_to<std::optional<std::string>>;
    object.setAccessibilityIdentifier(text);
    {
        object.isAccessibilityElement()
        } -> std::convertible_to<bool>;
    object.setIsAccessibilityElement(flag);
    {
        object.accessibilityLabel()
        } -> std::convertible_to<std::optional<std::string>>;
    object.setAccessibilityLabel(text);
    {
        object.accessibilityHint()
        } -> std::convertible_to<std::optional<std::string>>;
    object.setAccessibilityHint(text);
    {
        object.accessibilityValue()
        } -> std::convertible_to<std::optional<std::string>>;
    object.setAccessibilityValue(text);
    {
        object.accessibilityTraits()
        } -> std::convertible_to<UIKit::AccessibilityTraits>;
    object.setAccessibilityTraits(traits);
    {
        object.accessibilityLanguage()
        } -> std::convertible_to<std::optional<std::string>>;
    object.setAccessibilityLanguage(text);
    {
        object.accessibilityElementsHidden()
        } -> std::convertible_to<bool>;
    object.setAccessibilityElementsHidden(flag);
};

// The trait mask changed in place: read once, changed on the copy, written back once.
template<Accessible T, class Change> void modifyAccessibilityTraits(T& object, Change change)
{
    UIKit::AccessibilityTraits traits = object.accessibilityTraits();
    change(traits);
    object.setAccessibilityTraits(traits);
}

// Writes the flag, the label, the hint and the value (an absent one clears the property) and the whole
// UIKit mask, in that order; the identifier, the language, hidden children and the declarative set
// are left alone.
template<Accessible T> void configureAX(T& object, const AXInfo& info)
{
    object.setIsAccessibilityElement(info.isAccessibilityElement());
    object.setAccessibilityLabel(info.label());
    object.setAccessibilityHint(info.hint());
    object.setAccessibilityValue(info.value());
    object.setAccessibilityTraits(info.traits().uiKit);
}

// Adds the traits the mask lacks (the mask keeps its value when it has them all).
template<Accessible T> void appendAXTraits(T& object, UIKit::AccessibilityTraits traits)
{
    modifyAccessibilityTraits(object, [traits](UIKit::AccessibilityTraits& current) {
        if ((traits & ~current) != 0)
            current |= traits;
    });
}

// Removes the traits the mask has (it keeps its value when it shares none).
template<Accessible T> void removeAXTraits(T& object, UIKit::AccessibilityTraits traits)
{
    modifyAccessibilityTraits(object, [traits](UIKit::AccessibilityTraits& current) {
        if ((traits & current) != 0)
            current &= ~traits;
    });
}

// No element, and what it contains hidden.
template<Accessible T> void disableAccessibility(T& object)
{
    object.setIsAccessibilityElement(false);
    object.setAccessibilityElementsHidden(true);
}

} // namespace QVFrameworkCoreUI
