#pragma once

#include "Abacor/AbacorExport.h"
#include "Platform/UIKit/Views/ContentSizeCategory.h"

#include <compare>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>

namespace Abacor {

// The base font sizes of the vertical equation view, chosen by device; the raw value is the size in
// points (30, 36, 44). Equality, order and hashing follow the raw value.
class ABACOR_EXPORT VerticalEquationBaseFontSize {
public:
    static const VerticalEquationBaseFontSize pt30;
    static const VerticalEquationBaseFontSize pt36;
    static const VerticalEquationBaseFontSize pt44;

    // The case of exactly that raw value; none for any other.
    static std::optional<VerticalEquationBaseFontSize> fromRaw(double rawValue);
    constexpr double rawValue() const noexcept { return m_rawValue; }

    constexpr auto operator<=>(const VerticalEquationBaseFontSize&) const = default;

private:
    constexpr explicit VerticalEquationBaseFontSize(double rawValue)
        : m_rawValue(rawValue)
    { }
    double m_rawValue;
};

inline constexpr VerticalEquationBaseFontSize VerticalEquationBaseFontSize::pt30 { 30 };
inline constexpr VerticalEquationBaseFontSize VerticalEquationBaseFontSize::pt36 { 36 };
inline constexpr VerticalEquationBaseFontSize VerticalEquationBaseFontSize::pt44 { 44 };

// The vertical equation view's font sizes by base size and the user's text-size category, one table
// made at construction and never changed. The seven ordinary categories have entries (the large one
// is the base size itself); the accessibility categories have none.
class ABACOR_EXPORT VerticalEquationViewScalingHelper {
public:
    using CategorySizes = std::map<UIKit::ContentSizeCategory, double>;
    using FontScaleMatrix = std::map<VerticalEquationBaseFontSize, CategorySizes>;

    VerticalEquationViewScalingHelper();

    const FontScaleMatrix& fontScaleMatrix() const noexcept { return m_fontScaleMatrix; }

private:
    FontScaleMatrix m_fontScaleMatrix;
};

} // namespace Abacor

template<> struct std::hash<Abacor::VerticalEquationBaseFontSize> {
    std::size_t operator()(const Abacor::VerticalEquationBaseFontSize& size) const noexcept
    {
        return std::hash<double>()(size.rawValue());
    }
};
