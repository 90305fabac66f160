#pragma once

#include "OrvaneContracts/Assertions/AssertionCoordinator.h"
#include "Platform/Foundation/Coding/Data.h"
#include "Platform/Foundation/Dates/Date.h"
#include "QVFrameworkCoreLogic/Coding/DecoderType.h"
#include "QVFrameworkCoreLogic/Coding/EncoderType.h"

#include <concepts>
#include <cstdint>
#include <exception>
#include <map>
#include <optional>
#include <string>
#include <type_traits>

namespace QVFrameworkCoreLogic {

// The types coded wrapped as the one-entry dictionary {"v": value}, so that they too make a whole
// document: the signed and unsigned integers, single- and double-precision floats, strings, Booleans
// and dates. No other type counts, not even an optional of one of these.
template<class T>
concept CodingPrimitive = std::same_as<T, bool> || std::same_as<T, std::string> || std::same_as<T,
    Foundation::Date> || std::same_as<T, float> || std::same_as<T, double> || std::same_as<T,
    signed char> || std::same_as<T, short> || std::same_as<T, int> || std::same_as<T, long> || std::same_as<T,
    long long> || std::same_as<T, unsigned char> || std::same_as<T, unsigned short> || std::same_as<T,
    unsigned> || std::same_as<T, unsigned long> || std::same_as<T, unsigned long long>;

// The value's coded bytes (a primitive wrapped under "v"), or none when the encoder fails; the failure
// is reported to the assertion coordinator with "Failed to encode: " and the error's text.
template<class T, EncoderType E> std::optional<Foundation::Data> encode(const T& value, const E& encoder)
{
    try {
        if constexpr (CodingPrimitive<T>)
            return encoder.encode(std::map<std::string, T> { { "v", value } });
        else
            return encoder.encode(value);
    } catch (const std::exception& error) {
        OrvaneContracts::AssertionCoordinator::assertionFailure(
            std::string("Failed to encode: ") + error.what(), "QVFrameworkCoreLogic/Codable+Support", 62);
        return std::nullopt;
    }
}

// A T decoded from the bytes (a primitive unwrapped from under "v"), or none when the decoder fails
// or, for a primitive, the dictionary has no "v". Nothing is reported.
template<class T, DecoderType D> std::optional<T> decode(const Foundation::Data& data, const D& decoder)
{
    try {
        if constexpr (CodingPrimitive<T>) {
            auto wrapped = decoder.template decode<std::map<std::string, T>>(data);
            auto entry = wrapped.find("v");
            if (entry == wrapped.end())
                return std::nullopt;
            return entry->second;
        } else {
            return decoder.template decode<T>(data);
        }
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace QVFrameworkCoreLogic
