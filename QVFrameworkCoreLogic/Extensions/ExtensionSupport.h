#pragma once

// What the collection extensions share: when a value counts as absent, how "nothing" is given back, how
// the platform's unsigned positions read, and when a stored value is text.

#include <any>
#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace QVFrameworkCoreLogic::Detail {

template<class T> struct IsOptional : std::false_type { };
template<class T> struct IsOptional<std::optional<T>> : std::true_type { };

template<class T> struct IsVariant : std::false_type { };
template<class... T> struct IsVariant<std::variant<T...>> : std::true_type { };

// Values that can stand for "no object" themselves: pointers (smart or raw) and optionals.
template<class T>
concept Nullable = std::is_pointer_v<T> || IsOptional<T>::value || requires(const T& value)
{
    {
        value == nullptr
        } -> std::convertible_to<bool>;
    typename T::element_type;
};

template<class T> bool isAbsent(const T& value)
{
    if constexpr (IsOptional<T>::value)
        return !value.has_value();
    else if constexpr (Nullable<T>)
        return value == nullptr;
    else
        return false;
}

// "Nothing" for an element of type T: a nullable element is given back as itself (empty for nothing),
// any other in an optional.
template<class T> using Absentable = std::conditional_t<Nullable<T>, T, std::optional<T>>;

// The platform's unsigned positions read as signed values of the same bits, so that the unsigned form
// of -1 is out of range like -1.
template<std::integral I> std::int64_t signedIndex(I index)
{
    if constexpr (std::is_unsigned_v<I>)
        return static_cast<std::int64_t>(static_cast<std::uint64_t>(index));
    else
        return static_cast<std::int64_t>(index);
}

// The text a stored value holds, if it is text: a string, or an optional, variant, any or JSON value
// that holds one.
template<class V> std::optional<std::string_view> textValue(const V& value)
{
    if constexpr (requires {
                      {
                          value.is_string()
                          } -> std::convertible_to<bool>;
                      value.template get_ref<const std::string&>();
                  }) {
        if (!value.is_string())
            return std::nullopt;
        return std::string_view(value.template get_ref<const std::string&>());
    } else if constexpr (std::is_same_v<V, std::string> || std::is_same_v<V, std::string_view>) {
        return std::string_view(value);
    } else if constexpr (std::is_same_v<V, const char*> || std::is_same_v<V, char*>) {
        if (!value)
            return std::nullopt;
        return std::string_view(value);
    } else if constexpr (IsOptional<V>::value) {
        if (!value)
            return std::nullopt;
        return textValue(*value);
    } else if constexpr (IsVariant<V>::value) {
        return std::visit([](const auto& held) { return textValue(held); }, value);
    } else if constexpr (std::is_same_v<V, std::any>) {
        if (const auto* text = std::any_cast<std::string>(&value))
            return std::string_view(*text);
        return std::nullopt;
    } else {
        return std::nullopt;
    }
}

} // namespace QVFrameworkCoreLogic::Detail
