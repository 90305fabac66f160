#pragma once

#include <array>
#include <optional>
#include <type_traits>

namespace Swift {

// An enumeration with raw values lists its cases, in declaration order, by specialising this trait:
//   template<> struct CaseIterable<MyEnum> {
//       static constexpr std::array allCases { MyEnum::a, MyEnum::b };
//   };
// That gives it the checked `fromRaw`, `rawValue` and `allCases` below.
template<class E> struct CaseIterable;

template<class E> using RawValue = std::underlying_type_t<E>;

template<class E> constexpr RawValue<E> rawValue(E value) noexcept
{
    return static_cast<RawValue<E>>(value);
}

// The case with that raw value, or none when no case has it.
template<class E> constexpr std::optional<E> fromRaw(RawValue<E> raw) noexcept
{
    for (E value : CaseIterable<E>::allCases) {
        if (rawValue(value) == raw)
            return value;
    }
    return std::nullopt;
}

template<class E> constexpr const auto& allCases() noexcept
{
    return CaseIterable<E>::allCases;
}

} // namespace Swift
