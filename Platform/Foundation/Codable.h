#pragma once

#include "Platform/Foundation/Data.h"
#include "Platform/Foundation/Date.h"

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace Foundation {

class Encoder;
class Decoder;

// How a value type codes itself through an Encoder and a Decoder (the platform's Codable). By default
// through its members:
//   void encode(Encoder& encoder) const;
//   static T decode(Decoder& decoder);
// A type that cannot have members (one from elsewhere) specializes CodingTraits instead.
template<typename T> struct CodingTraits {
    static void encode(const T& value, Encoder& encoder) { value.encode(encoder); }
    static T decode(Decoder& decoder) { return T::decode(decoder); }
};

// The values a property list holds directly.
template<typename T>
concept CodingPrimitive
    = std::same_as<T, bool> || std::integral<T> || std::floating_point<T> || std::same_as<T,
        std::string> || std::same_as<T, Data> || std::same_as<T, Date>;

template<typename T> struct IsCodingVector : std::false_type { };
template<typename T> struct IsCodingVector<std::vector<T>> : std::true_type { };

} // namespace Foundation
