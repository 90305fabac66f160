#pragma once

#include "OrvaneContracts/Assertions/AssertionCoordinator.h"
#include "Platform/Foundation/Coding/Data.h"
#include "Platform/Foundation/Coding/PropertyList.h"
#include "Platform/Foundation/Coding/PropertyListDecoder.h"
#include "Platform/Foundation/Coding/PropertyListEncoder.h"
#include "Platform/Foundation/Dates/Date.h"

#include <concepts>
#include <cstdint>
#include <exception>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>

namespace QVFrameworkCoreLogic {

// How keychain values are stored: a primitive (an integer of any width, a float, a double, a text, a
// Boolean or a date) as a binary property list of the one-entry dictionary {"v": value} (floats as
// reals, dates as dates); any other encodable value as its own property list (Foundation's
// property-list coder). A date the property-list library cannot hold as a date (outside the years
// 1933 to 2068) is stored as its seconds since 2001, a real, and read back from either form.
// An encoding failure tells the assertion hook "Failed to encode: " and the error's description.

template<class T>
concept KeychainPrimitive = std::same_as<T, bool> || std::same_as<T, std::string> || std::same_as<T,
    Foundation::Date> || std::floating_point<T> ||(std::integral<T> && !std::same_as<T, char>);

namespace KeychainValueCodingDetail {
void reportEncodingFailure(const std::exception& error);
// The bytes of {"v": value}; none (after telling the assertion hook) when it cannot be written.
std::optional<Foundation::Data> wrap(const Foundation::PropertyList& value);
// The "v" entry of a dictionary property list; none for anything else.
std::optional<Foundation::PropertyList> unwrap(const Foundation::Data& data);

template<class T> std::optional<Foundation::Data> encodeOther(const T& value)
{
    try {
        return Foundation::PropertyListEncoder().encode(value);
    } catch (const std::exception& error) {
        reportEncodingFailure(error);
        return std::nullopt;
    }
}

template<class T> std::optional<T> decodeOther(const Foundation::Data& data)
{
    try {
        return Foundation::PropertyListDecoder().decode<T>(data);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

template<class T> std::optional<T> primitive(const Foundation::PropertyList& value)
{
    if constexpr (std::same_as<T, bool>) {
        return value.boolean();
    } else if constexpr (std::same_as<T, std::string>) {
        if (const auto* text = value.string())
            return *text;
        return std::nullopt;
    } else if constexpr (std::same_as<T, Foundation::Date>) {
        if (auto date = value.date())
            return date;
        if (auto seconds = value.real())
            return Foundation::Date(*seconds);
        return std::nullopt;
    } else if constexpr (std::floating_point<T>) {
        if (auto real = value.real())
            return static_cast<T>(*real);
        if (auto integer = value.integer())
            return static_cast<T>(*integer);
        return std::nullopt;
    } else if constexpr (std::same_as<T, std::uint64_t> || std::same_as<T, unsigned long long>) {
        // Property lists keep 64 bits: an unsigned value above the signed range is stored by its bits.
        if (auto integer = value.integer())
            return static_cast<T>(*integer);
        return std::nullopt;
    } else {
        auto integer = value.integer();
        if (!integer)
            return std::nullopt;
        if constexpr (std::is_signed_v<T>) {
            if (*integer < std::numeric_limits<T>::min() || *integer > std::numeric_limits<T>::max())
                return std::nullopt;
        } else {
            if (*integer < 0 || static_cast<std::uint64_t>(*integer) > std::numeric_limits<T>::max())
                return std::nullopt;
        }
        return static_cast<T>(*integer);
    }
}
} // namespace KeychainValueCodingDetail

template<class T> std::optional<Foundation::Data> encodeKeychainValue(const T& value)
{
    if constexpr (KeychainPrimitive<T>) {
        if constexpr (std::same_as<T, std::uint64_t> || std::same_as<T, unsigned long long>)
            return KeychainValueCodingDetail::wrap(
                Foundation::PropertyList(static_cast<std::int64_t>(value)));
        else
            return KeychainValueCodingDetail::wrap(Foundation::PropertyList(value));
    } else {
        return KeychainValueCodingDetail::encodeOther(value);
    }
}

template<class T> std::optional<T> decodeKeychainValue(const Foundation::Data& data)
{
    if constexpr (KeychainPrimitive<T>) {
        auto value = KeychainValueCodingDetail::unwrap(data);
        if (!value)
            return std::nullopt;
        return KeychainValueCodingDetail::primitive<T>(*value);
    } else {
        return KeychainValueCodingDetail::decodeOther<T>(data);
    }
}

} // namespace QVFrameworkCoreLogic
