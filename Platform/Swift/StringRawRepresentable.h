#pragma once

#include "Platform/Swift/RawRepresentable.h"

#include <concepts>
#include <optional>
#include <string_view>

namespace Swift {

// An enumeration whose raw values are texts lists its cases with CaseIterable (see
// RawRepresentable.h) and names their texts by specialising this trait:
//   template<> struct StringRawValues<MyEnum> {
//       static constexpr std::string_view rawValue(MyEnum value) { ... }
//   };
// That gives it `rawValue(e)` as a text and the checked `fromRaw<MyEnum>(text)`.
template<class E> struct StringRawValues;

template<class E>
concept StringRawRepresentable = requires(E value)
{
    {
        StringRawValues<E>::rawValue(value)
        } -> std::convertible_to<std::string_view>;
};

template<StringRawRepresentable E> constexpr std::string_view rawValue(E value) noexcept
{
    return StringRawValues<E>::rawValue(value);
}

// The case with exactly that text (case-sensitive, whole text), or none.
template<StringRawRepresentable E> constexpr std::optional<E> fromRaw(std::string_view raw) noexcept
{
    for (E value : CaseIterable<E>::allCases) {
        if (StringRawValues<E>::rawValue(value) == raw)
            return value;
    }
    return std::nullopt;
}

} // namespace Swift
