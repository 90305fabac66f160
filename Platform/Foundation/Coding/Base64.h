#pragma once

#include "Platform/Foundation/Coding/Data.h"

#include <optional>
#include <string>
#include <string_view>

namespace Foundation {

// Standard Base64 (RFC 4648 alphabet, "=" padding), one line without breaks.
std::string base64EncodedString(const Data& data);

// The bytes of standard, padded Base64 text; none for any other character, a missing or misplaced
// padding, or a length that is not a multiple of four. Empty text gives empty data.
std::optional<Data> base64Decoded(std::string_view text);

} // namespace Foundation
