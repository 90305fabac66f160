#pragma once

#include "Platform/CoreGraphics/Point.h"
#include "Platform/UIKit/Views/ContentSizeCategory.h"

#include <array>
#include <cstddef>
#include <functional>
#include <optional>

namespace QVFrameworkCoreUI {

// One of the seven design sizes that follow the user's text size, by its raw value in points.
class BaseFontSize {
public:
    static const BaseFontSize pt24;
    static const BaseFontSize pt36;
    static const BaseFontSize pt44;
    static const BaseFontSize pt45;
    static const BaseFontSize pt54;
    static const BaseFontSize pt60;
    static const BaseFontSize pt68;

    // The case whose raw value equals `rawValue` exactly; none for any other number.
    static std::optional<BaseFontSize> fromRaw(CoreGraphics::Float rawValue);
    static const std::array<BaseFontSize, 7>& allCases();

    constexpr CoreGraphics::Float rawValue() const noexcept { return m_rawValue; }
    constexpr bool operator==(const BaseFontSize&) const = default;

private:
    constexpr explicit BaseFontSize(CoreGraphics::Float rawValue)
        : m_rawValue(rawValue)
    { }
    CoreGraphics::Float m_rawValue;
};

inline constexpr BaseFontSize BaseFontSize::pt24 { 24 };
inline constexpr BaseFontSize BaseFontSize::pt36 { 36 };
inline constexpr BaseFontSize BaseFontSize::pt44 { 44 };
inline constexpr BaseFontSize BaseFontSize::pt45 { 45 };
inline constexpr BaseFontSize BaseFontSize::pt54 { 54 };
inline constexpr BaseFontSize BaseFontSize::pt60 { 60 };
inline constexpr BaseFontSize BaseFontSize::pt68 { 68 };

// The fixed table from a design size and a content size category to a point size. The table is a
// constant, so lookups allocate nothing and may run on any thread.
struct DynamicFontSizeScalingHelper {
    // Accessibility categories count as extraExtraExtraLarge; a category outside the seven standard
    // ones (unspecified, or unknown) gives the large entry, which is the base size.
    static CoreGraphics::Float getScaledFontSize(
        const BaseFontSize& base, const UIKit::ContentSizeCategory& category);
};

} // namespace QVFrameworkCoreUI

template<> struct std::hash<QVFrameworkCoreUI::BaseFontSize> {
    std::size_t operator()(const QVFrameworkCoreUI::BaseFontSize& size) const noexcept
    {
        return std::hash<CoreGraphics::Float> {}(size.rawValue());
    }
};
