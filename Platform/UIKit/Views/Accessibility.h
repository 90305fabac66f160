#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace UIKit {

// The platform's accessibility trait mask (UIAccessibilityTraits), with its raw bit values.
using AccessibilityTraits = std::uint64_t;
namespace AccessibilityTrait {
inline constexpr AccessibilityTraits none = 0;
inline constexpr AccessibilityTraits button = 1ull << 0;
inline constexpr AccessibilityTraits link = 1ull << 1;
inline constexpr AccessibilityTraits image = 1ull << 2;
inline constexpr AccessibilityTraits selected = 1ull << 3;
inline constexpr AccessibilityTraits playsSound = 1ull << 4;
inline constexpr AccessibilityTraits keyboardKey = 1ull << 5;
inline constexpr AccessibilityTraits staticText = 1ull << 6;
inline constexpr AccessibilityTraits summaryElement = 1ull << 7;
inline constexpr AccessibilityTraits notEnabled = 1ull << 8;
inline constexpr AccessibilityTraits updatesFrequently = 1ull << 9;
inline constexpr AccessibilityTraits searchField = 1ull << 10;
inline constexpr AccessibilityTraits startsMediaSession = 1ull << 11;
inline constexpr AccessibilityTraits adjustable = 1ull << 12;
inline constexpr AccessibilityTraits allowsDirectInteraction = 1ull << 13;
inline constexpr AccessibilityTraits causesPageTurn = 1ull << 14;
inline constexpr AccessibilityTraits header = 1ull << 16;
} // namespace AccessibilityTrait

// An action an assistive technology offers beside the element's default one (UIAccessibilityCustomAction):
// a name read to the user and a handler that answers whether it succeeded.
class AccessibilityCustomAction {
public:
    using Handler = std::function<bool(const AccessibilityCustomAction&)>;

    static std::shared_ptr<AccessibilityCustomAction> create(std::string name, Handler handler)
    {
        return std::shared_ptr<AccessibilityCustomAction>(
            new AccessibilityCustomAction(std::move(name), std::move(handler)));
    }

    const std::string& name() const noexcept { return m_name; }
    // Runs the handler; false when there is none.
    bool perform() const { return m_handler ? m_handler(*this) : false; }

private:
    AccessibilityCustomAction(std::string name, Handler handler)
        : m_name(std::move(name))
        , m_handler(std::move(handler))
    { }
    std::string m_name;
    Handler m_handler;
};

// The accessibility attributes an object of the interface carries (the platform's informal
// accessibility protocol): what assistive technologies read of it. Views have them; a plain view is
// no element and has no texts or traits until they are set. Main thread only, like the views.
class AccessibilityAttributes {
public:
    bool isAccessibilityElement() const noexcept { return m_isAccessibilityElement; }
    void setIsAccessibilityElement(bool value) noexcept { m_isAccessibilityElement = value; }
    const std::optional<std::string>& accessibilityIdentifier() const noexcept { return m_identifier; }
    void setAccessibilityIdentifier(std::optional<std::string> value) { m_identifier = std::move(value); }
    const std::optional<std::string>& accessibilityLabel() const noexcept { return m_label; }
    void setAccessibilityLabel(std::optional<std::string> value) { m_label = std::move(value); }
    const std::optional<std::string>& accessibilityHint() const noexcept { return m_hint; }
    void setAccessibilityHint(std::optional<std::string> value) { m_hint = std::move(value); }
    const std::optional<std::string>& accessibilityValue() const noexcept { return m_value; }
    void setAccessibilityValue(std::optional<std::string> value) { m_value = std::move(value); }
    AccessibilityTraits accessibilityTraits() const noexcept { return m_traits; }
    void setAccessibilityTraits(AccessibilityTraits traits) noexcept { m_traits = traits; }
    const std::optional<std::string>& accessibilityLanguage() const noexcept { return m_language; }
    void setAccessibilityLanguage(std::optional<std::string> value) { m_language = std::move(value); }
    // Whether the elements this object contains are hidden from assistive technologies.
    bool accessibilityElementsHidden() const noexcept { return m_elementsHidden; }
    void setAccessibilityElementsHidden(bool hidden) noexcept { m_elementsHidden = hidden; }
    const std::vector<std::shared_ptr<AccessibilityCustomAction>>& accessibilityCustomActions() const noexcept
    {
        return m_customActions;
    }
    void setAccessibilityCustomActions(std::vector<std::shared_ptr<AccessibilityCustomAction>> actions)
    {
        m_customActions = std::move(actions);
    }

protected:
    AccessibilityAttributes() = default;
    ~AccessibilityAttributes() = default;

private:
    bool m_isAccessibilityElement = false;
    bool m_elementsHidden = false;
    AccessibilityTraits m_traits = AccessibilityTrait::none;
    std::optional<std::string> m_identifier;
    std::optional<std::string> m_label;
    std::optional<std::string> m_hint;
    std::optional<std::string> m_value;
    std::optional<std::string> m_language;
    std::vector<std::shared_ptr<AccessibilityCustomAction>> m_customActions;
};

} // namespace UIKit
