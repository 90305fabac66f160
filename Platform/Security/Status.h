#pragma once

#include <cstdint>

namespace Security {

// A keychain call's result, with the platform's values.
using OSStatus = std::int32_t;

inline constexpr OSStatus errSecSuccess = 0;
inline constexpr OSStatus errSecIO = -36; // the store could not be read or written
inline constexpr OSStatus errSecParam
    = -50; // the request is not allowed (for example, a refused combination)
inline constexpr OSStatus errSecNotAvailable = -25291; // no keychain is available
inline constexpr OSStatus errSecDuplicateItem = -25299;
inline constexpr OSStatus errSecItemNotFound = -25300;
inline constexpr OSStatus errSecDecode = -26275; // a stored value could not be opened

} // namespace Security
