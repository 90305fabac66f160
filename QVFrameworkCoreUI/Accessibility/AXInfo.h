#pragma once

#include "QVFrameworkCoreUI/Accessibility/AXTraits.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace QVFrameworkCoreUI {

// The complete description of one accessibility element. An absent value or hint differs from an
// empty text.
class AXInfo {
public:
    // The traits are stored as their union (the masks OR-ed, the sets joined); no traits give none.
    explicit AXInfo(std::string label, std::initializer_list<AXTraits> traits = {},
        std::optional<std::string> value = std::nullopt, std::optional<std::string> hint = std::nullopt,
        bool isAccessibilityElement = true);
    AXInfo(std::string label, const std::vector<AXTraits>& traits,
        std::optional<std::string> value = std::nullopt, std::optional<std::string> hint = std::nullopt,
        bool isAccessibilityElement = true);

    const std::string& label() const noexcept { return m_label; }
    const AXTraits& traits() const noexcept { return m_traits; }
    const std::optional<std::string>& value() const noexcept { return m_value; }
    const std::optional<std::string>& hint() const noexcept { return m_hint; }
    bool isAccessibilityElement() const noexcept { return m_isAccessibilityElement; }

    bool operator==(const AXInfo&) const = default;

private:
    std::string m_label;
    AXTraits m_traits;
    std::optional<std::string> m_value;
    std::optional<std::string> m_hint;
    bool m_isAccessibilityElement;
};

} // namespace QVFrameworkCoreUI
