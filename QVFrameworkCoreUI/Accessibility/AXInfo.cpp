/*
 * Builds the description of an accessibility element: both constructors move the texts in and fold
 * the listed traits into one AXTraits through unionOf.
 */
#include "QVFrameworkCoreUI/Accessibility/AXInfo.h"

namespace QVFrameworkCoreUI {

namespace {
template<class List> AXTraits unionOf(const List& traits)
{
    // Starts from the defaults, so an empty list gives no traits, and a trait listed twice counts
    // once.
    AXTraits result;
    for (const auto& trait : traits) {
        result.uiKit |= trait.uiKit;
        // unionWith returns the joined set, so the result must be assigned back.
        result.declarativeUI = result.declarativeUI.unionWith(trait.declarativeUI);
    }
    return result;
}
} // namespace

AXInfo::AXInfo(std::string label, std::initializer_list<AXTraits> traits, std::optional<std::string> value,
    std::optional<std::string> hint, bool isAccessibilityElement)
    : m_label(std::move(label))
    , m_traits(unionOf(traits))
    , m_value(std::move(value))
    , m_hint(std::move(hint))
    , m_isAccessibilityElement(isAccessibilityElement)
{ }

AXInfo::AXInfo(std::string label, const std::vector<AXTraits>& traits, std::optional<std::string> value,
    std::optional<std::string> hint, bool isAccessibilityElement)
    : m_label(std::move(label))
    , m_traits(unionOf(traits))
    , m_value(std::move(value))
    , m_hint(std::move(hint))
    , m_isAccessibilityElement(isAccessibilityElement)
{ }

} // namespace QVFrameworkCoreUI
