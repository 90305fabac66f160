#pragma once

#include <cstdint>

namespace SwiftUI {

// The toolkit's set of accessibility traits (AccessibilityTraits, a set algebra of named traits).
class AccessibilityTraits {
public:
    constexpr AccessibilityTraits() = default;

    static constexpr AccessibilityTraits isButton() noexcept { return AccessibilityTraits(1u << 0); }
    static constexpr AccessibilityTraits isHeader() noexcept { return AccessibilityTraits(1u << 1); }
    static constexpr AccessibilityTraits isSelected() noexcept { return AccessibilityTraits(1u << 2); }
    static constexpr AccessibilityTraits isLink() noexcept { return AccessibilityTraits(1u << 3); }
    static constexpr AccessibilityTraits isSearchField() noexcept { return AccessibilityTraits(1u << 4); }
    static constexpr AccessibilityTraits isImage() noexcept { return AccessibilityTraits(1u << 5); }
    static constexpr AccessibilityTraits playsSound() noexcept { return AccessibilityTraits(1u << 6); }
    static constexpr AccessibilityTraits isKeyboardKey() noexcept { return AccessibilityTraits(1u << 7); }
    static constexpr AccessibilityTraits isStaticText() noexcept { return AccessibilityTraits(1u << 8); }
    static constexpr AccessibilityTraits isSummaryElement() noexcept { return AccessibilityTraits(1u << 9); }
    static constexpr AccessibilityTraits updatesFrequently() noexcept
    {
        return AccessibilityTraits(1u << 10);
    }
    static constexpr AccessibilityTraits startsMediaSession() noexcept
    {
        return AccessibilityTraits(1u << 11);
    }
    static constexpr AccessibilityTraits allowsDirectInteraction() noexcept
    {
        return AccessibilityTraits(1u << 12);
    }
    static constexpr AccessibilityTraits causesPageTurn() noexcept { return AccessibilityTraits(1u << 13); }
    static constexpr AccessibilityTraits isModal() noexcept { return AccessibilityTraits(1u << 14); }
    static constexpr AccessibilityTraits isToggle() noexcept { return AccessibilityTraits(1u << 15); }

    constexpr bool isEmpty() const noexcept { return m_bits == 0; }
    constexpr bool contains(AccessibilityTraits other) const noexcept
    {
        return (m_bits & other.m_bits) == other.m_bits;
    }
    constexpr AccessibilityTraits unionWith(AccessibilityTraits other) const noexcept
    {
        return AccessibilityTraits(m_bits | other.m_bits);
    }
    constexpr AccessibilityTraits subtracting(AccessibilityTraits other) const noexcept
    {
        return AccessibilityTraits(m_bits & ~other.m_bits);
    }
    constexpr bool operator==(const AccessibilityTraits&) const = default;

private:
    constexpr explicit AccessibilityTraits(std::uint32_t bits)
        : m_bits(bits)
    { }
    std::uint32_t m_bits = 0;
};

// How an element made from a view treats the elements of its children.
enum class AccessibilityChildBehavior {
    ignore, // the children are no elements; the new one starts empty
    combine, // the children's labels, joined by ", ", and their traits make the new element
    contain, // the children stay elements inside a container
};

} // namespace SwiftUI
